/*
 * Removes a whole record or one answer from the test folder and brings the editor's grid row and
 * RecordState in line with it. deleteRecord leaves the file work to TestFolder::eraseRecord and
 * resets the row only after it reports success. deleteAnswer rewrites SOOTV, OTVk and HEIk in one
 * ini save and changes the row and state only after that save succeeds, then removes the answer's
 * RTF file.
 */
#include "editing/RecordRemoval.h"

#include "files/IniFile.h"

#include <QFile>

namespace RecordRemoval {

using namespace RecordRows;

QString recordQuestion()
{
    return u"Удалить вопрос?\r\nВнимание: все данные текущего вопроса будет НЕ восстановить!"_qs;
}

QString answerQuestion(int k)
{
    return u"Удалить данные ответа "_qs + QString::number(k)
           + u"?\r\nВнимание: файл RTF, описание и высоту этого ответа будет НЕ восстановить!"_qs;
}

QString Deleted::message() const
{
    // E.g. "Удалено 3 файлов RTF из 5 найденных."
    return u"Удалено "_qs + QString::number(deleted) + u" файлов RTF из "_qs + QString::number(found)
           + u" найденных."_qs;
}

Deleted deleteRecord(const QString &folder, int number, Row &row, RecordState &state)
{
    Deleted result;
    const TestFolder::EraseResult erased = TestFolder::eraseRecord(folder, number);
    // On failure the row and state stay untouched.
    if (!erased.ok) {
        result.error = erased.message;
        return result;
    }
    result.ok = true;
    result.deleted = erased.deleted;
    result.found = erased.found;
    row[Sts] = u"-"_qs;
    row[Cnt] = u"4"_qs;
    row[Flg] = u"-"_qs;
    row[Res] = u"NNNNNNNN"_qs;
    row[Sootv] = u"NNNNNNNN"_qs;
    row[Bls] = u"0"_qs;
    // Every field from Vpr up to, but not including, Res becomes "-"; this depends on the order of
    // the row's fields.
    for (int f = Vpr; f < Res; ++f)
        row[f] = u"-"_qs;
    // listLoaded is cleared so the next check reads the list again.
    state.listLoaded = false;
    state.list.orig = false;
    return result;
}

bool deleteAnswer(const QString &folder, int number, int k, Row &row, RecordState &state, QString *error)
{
    // An answer number outside 1..8 returns false without setting an error.
    if (k < 1 || k > 8)
        return false;
    const QString section = TestFolder::section(number);
    IniFile ini(TestFolder::filePath(folder, TestFolder::kTestIni));
    QString sootv = state.sootv;
    // SOOTV is rewritten only when answer k had a match; a string that is not 8 characters long is
    // left alone.
    const bool matched = sootv.size() == 8 && sootv[k - 1] != u'N';
    if (matched) {
        sootv[k - 1] = u'N';
        ini.writeString(section, u"SOOTV", sootv);
    }
    ini.deleteKey(section, u"OTV"_qs + QString::number(k));
    ini.deleteKey(section, u"HEI"_qs + QString::number(k));
    // When the save fails, the row, the state and the RTF file stay as they were.
    if (!ini.save(error))
        return false;
    if (matched) {
        state.sootv = sootv;
        row[Sootv] = sootv;
    }
    row[Otv1 + k - 1] = u"-"_qs;
    row[Hei1 + k - 1] = u"40"_qs;
    // heights is indexed by answer number, with index 0 for the question.
    state.heights[k] = 40;
    // A text that is not there is not reported.
    QFile::remove(TestFolder::answerTextPath(folder, number, k));
    return true;
}

} // namespace RecordRemoval
