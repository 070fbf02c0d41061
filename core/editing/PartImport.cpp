/*
 * Loads the preview of an import from the open test's files and question-table rows, and gives the
 * small rules the import window applies with it.
 */
#include "editing/PartImport.h"

#include "files/IniFile.h"
#include "files/TestFolder.h"

#include <QFileInfo>

namespace PartImport {

bool load(const QString &folder, const QVector<RecordRows::Row> &rows, const QString &testDescription, int record,
          int part, Source *source, QString *error)
{
    record = std::clamp(record, 1, 99);
    part = std::clamp(part, 0, 8);
    const QString file =
        part == 0 ? TestFolder::questionTextPath(folder, record) : TestFolder::answerTextPath(folder, record, part);
    if (!QFileInfo(file).isFile()) {
        if (error)
            *error = u"Не найден файл RTF с заданными установками."_qs;
        return false;
    }
    // A record beyond the rows that were read falls back to the default row, so the description
    // and height still have a source.
    const RecordRows::Row &row = record <= rows.size() ? rows[record - 1] : RecordRows::defaults();
    Source s;
    s.record = record;
    s.part = part;
    s.file = file;
    s.description = row[RecordRows::Vpr + part];
    // The question's height is read from Hei0; an answer's from the Res field offset by its part
    // number.
    const QString stored = row[part == 0 ? RecordRows::Hei0 : RecordRows::Res + part];
    int value = 0;
    // For example, a stored "abc" gives a height of 40 for answer 3 and 160 for the question.
    s.height = IniFile::parseInt(stored, &value) ? QString::number(value) : QString::number(part == 0 ? 160 : 40);
    s.label = testDescription + u";  Вопрос: "_qs + QString::number(record);
    if (part > 0)
        s.label += u"; Ответ: "_qs + QString::number(part);
    *source = s;
    return true;
}

int height(const QString &field)
{
    int value = 0;
    return IniFile::parseInt(field, &value) ? value : 40;
}

bool crossesKinds(int sourcePart, int targetPart) { return (sourcePart == 0) != (targetPart == 0); }

} // namespace PartImport
