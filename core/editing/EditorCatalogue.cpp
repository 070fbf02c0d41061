/*
 * Builds the editor's chooser by listing the category directories under the tests directory and,
 * beneath each, its folders. A folder counts as a test only when its test.ini is a file; it then
 * takes the next running number and its DESC.
 */
#include "editing/EditorCatalogue.h"

#include "files/Catalogue.h"
#include "files/IniFile.h"
#include "files/TestFolder.h"

#include <algorithm>
#include <QDir>
#include <QFileInfo>

namespace EditorCatalogue {

QVector<Row> scan(const QString &testsDir)
{
    QVector<Row> rows;
    QStringList categories = QDir(testsDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    // Names are ordered first without regard to case, then by a plain comparison to break ties.
    // Names differing only in case, like b and B, therefore always sort the same way.
    std::sort(categories.begin(), categories.end(), [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    int number = 0;
    for (const QString &category : std::as_const(categories)) {
        // The category row comes before its folders and has the folder " ", which isCategory()
        // tests for.
        rows.append({category, u" "_qs, 0, {}});
        const QDir dir(QDir(testsDir).filePath(category));
        const QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
        for (const QString &folder : folders) {
            Row row{category, folder, 0, {}};
            const QString ini = testIniPath(testsDir, row);
            if (QFileInfo(ini).isFile()) {
                row.number = ++number;
                row.description = IniFile(ini).readString(u"AAA", u"DESC");
                if (row.description.isEmpty())
                    row.description = Catalogue::missingDescription();
            }
            rows.append(row);
        }
    }
    return rows;
}

QString testIniPath(const QString &testsDir, const Row &row)
{
    return QDir(testsDir).filePath(row.category + u'/' + row.folder + u'/' + QLatin1String(TestFolder::kTestIni));
}

} // namespace EditorCatalogue
