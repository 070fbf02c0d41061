/*
 * Holds the points window's rules and messages, and reads and writes its eight values through
 * TestFolder's points table for the record's section.
 */
#include "AnswerPoints.h"

#include "editing/RecordChecks.h"

#include <algorithm>

namespace AnswerPoints {

int singleMax(const Values &values)
{
    // One rule for this window and the record's save.
    return RecordChecks::singleMaximum(values);
}

void clamp(Values &values)
{
    // Out-of-range values go to the nearest end: -5 becomes 0 and 140 becomes 100.
    for (int &v : values)
        v = std::clamp(v, 0, 100);
}

QString openRefusal(AnswerKind kind)
{
    // Only radio-button records take per-answer points, so R gives an empty refusal.
    if (kind == AnswerKind::R)
        return {};
    return u"Для каждого ответа баллы можно установить только при выборе \"Радиокнопки\""_qs;
}

QString saveQuestion(int correct)
{
    return u"Сохранить баллы для КАЖДОГО ответа данного вопроса?\rНомер правильного: "_qs + QString::number(correct);
}

QString importedMessage(int number)
{
    return u"Импортированы баллы из вопроса номер "_qs + TestFolder::section(number);
}

Values read(const QString &folder, int number)
{
    return TestFolder::readPointsTable(folder, number, Reading::Editor).points;
}

bool save(const QString &folder, int number, const Values &values, QString *error)
{
    PointsTable table;
    table.points = values;
    return TestFolder::writePointsTable(folder, number, table, error);
}

} // namespace AnswerPoints
