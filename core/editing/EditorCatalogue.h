#pragma once
// @short The editor's test chooser list: every category and every folder in it, tests numbered.

#include <QString>
#include <QVector>

namespace EditorCatalogue {

// One row of the chooser. A category row has no folder (folder " ") and no number; a folder
// row has its category and folder name, and, when the folder holds test.ini, a running number
// (1, 2, ... over the whole list) and the test's description.
struct Row
{
    QString category;
    QString folder; // " " for a category row
    int number = 0; // 0: not a test
    QString description; // DESC, or the read-error text when it is missing or empty

    bool isCategory() const { return folder == u" "; }
};

// Categories sorted by name without regard to case, each followed by its folders in the order
// the file system lists them.
QVector<Row> scan(const QString &testsDir);

// testsDir + category + "/" + folder + "/test.ini".
QString testIniPath(const QString &testsDir, const Row &row);

} // namespace EditorCatalogue
