/*
 * Serves an item analysis to Qt views through two flat table models: QuestionsModel has one row
 * per entry of a Result's questions, and AnswersModel has one row per answer of a single
 * QuestionStat. Each model only keeps a pointer, swapped inside a model reset so attached views
 * drop their rows and ask again. Each data call answers DisplayRole with Russian text and
 * ValueRole with the raw figure from the same column switch, so sorting and export can use numbers
 * while the view shows words. RecordRole, FlaggedRole and the row-wide roles are answered before
 * the column is looked at.
 */
#include "analysis/AnalysisModels.h"

#include <cmath>

namespace Analysis {

// Any letter outside the five known kinds, including 0 for a question that was never reached,
// falls through to the dash.
QString kindText(char kind)
{
    switch (kind) {
    case 'F': return u"выбор нескольких"_qs;
    case 'R': return u"выбор одного"_qs;
    case 'S': return u"соответствие"_qs;
    case 'Z': return u"ввод слова"_qs;
    case 'V': return u"свободный ввод"_qs;
    }
    return u"—"_qs;
}

// ---------------------------------------------------------------- questions

QuestionsModel::QuestionsModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

// The reset brackets the pointer swap so a view never reads old row counts through the new
// pointer; nullptr leaves an empty table.
void QuestionsModel::setResult(const Result *result)
{
    beginResetModel();
    m_result = result;
    endResetModel();
}

const QuestionStat *QuestionsModel::questionAt(int row) const
{
    // Checks the row here so data() can pass any index; a null result or a row out of range gives
    // nullptr, which data() turns into an empty QVariant.
    return m_result && row >= 0 && row < m_result->questions.size() ? &m_result->questions[row] : nullptr;
}

int QuestionsModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent would be a child level, which a flat table does not have, so it gets no rows.
    return parent.isValid() || !m_result ? 0 : int(m_result->questions.size());
}

int QuestionsModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QStringList QuestionsModel::captions()
{
    return {u"№"_qs,           u"Тип"_qs,        u"Ответов"_qs,  u"Трудность"_qs, u"СО"_qs, u"Различение r"_qs,
            u"Индекс 27 %"_qs, u"Пропустили"_qs, u"Время, с"_qs, u"Замечания"_qs};
}

QVariant QuestionsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return captions().value(section);
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole) {
        // Built once; value() below gives an empty string for a section past the last, so no range
        // check is needed.
        static const QStringList tips{
            u"Номер вопроса в файле теста"_qs,
            u"Вид ответа"_qs,
            u"Сколько прохождений дошли до вопроса (его текущей версии)"_qs,
            u"Доля верных ответов (или средняя доля баллов)"_qs,
            u"Стандартное отклонение оценки за вопрос"_qs,
            u"Корреляция вопроса с суммой остальных вопросов; меньше 0,2 — вопрос плохо различает"_qs,
            u"Доля верных в лучших 27 % минус доля верных в худших 27 %"_qs,
            u"Доля пропустивших вопрос"_qs,
            u"Медиана времени на вопрос, секунд"_qs,
            u"Почему на вопрос стоит взглянуть"_qs};
        return tips.value(section);
    }
    return {};
}

QVariant QuestionsModel::data(const QModelIndex &index, int role) const
{
    const QuestionStat *q = questionAt(index.row());
    if (!q)
        return {};
    // These roles concern the whole row and are answered for every column before the column
    // switch.
    if (role == RecordRole)
        return q->record;
    if (role == FlaggedRole)
        return !q->flags.isEmpty();
    if (role == Qt::ToolTipRole)
        return q->flags.isEmpty() ? QVariant() : QVariant(q->flagText());
    // The two text columns (kind and flags) align left, all the figures right.
    if (role == Qt::TextAlignmentRole)
        return index.column() == Flags || index.column() == Kind ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                                 : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // Only display and value roles reach the column switch; any other role gets nothing.
    if (role != Qt::DisplayRole && role != ValueRole)
        return {};
    const bool value = role == ValueRole;
    switch (index.column()) {
    case Record: return q->record;
    // ValueRole gives the letter itself, e.g. "R", while display gives the word, e.g. "выбор
    // одного".
    case Kind: return value ? QVariant(QString(QChar(q->kind))) : QVariant(kindText(q->kind));
    // With runs 40 and otherVersion 3 the cell shows "40 (+3 др. версии)"; ValueRole gives just
    // 40, so sorting ignores the other versions.
    case Runs:
        return value ? QVariant(q->runs)
                     : QVariant(QString::number(q->runs)
                                + (q->otherVersion ? u" (+"_qs + QString::number(q->otherVersion) + u" др. версии)"_qs
                                                   : QString()));
    case Facility: return value ? QVariant(q->facility) : QVariant(number(q->facility));
    case Sd: return value ? QVariant(q->sd) : QVariant(number(q->sd));
    case Discrimination: return value ? QVariant(q->discrimination) : QVariant(number(q->discrimination));
    case UpperLower: return value ? QVariant(q->upperLower) : QVariant(number(q->upperLower));
    case Skipped: return value ? QVariant(q->skippedShare) : QVariant(percentText(q->skippedShare));
    // The median time is shown with no decimals.
    case Seconds: return value ? QVariant(q->medianSeconds) : QVariant(number(q->medianSeconds, 0));
    case Flags: return q->flagText();
    }
    return {};
}

// ---------------------------------------------------------------- answers

AnswersModel::AnswersModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

// Same reset as setResult; nullptr empties the table.
void AnswersModel::setQuestion(const QuestionStat *question)
{
    beginResetModel();
    m_question = question;
    endResetModel();
}

int AnswersModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_question ? 0 : int(m_question->answers.size());
}

int AnswersModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QStringList AnswersModel::captions()
{
    return {u"Ответ"_qs, u"Верный"_qs, u"Выбрали"_qs, u"Верхняя группа"_qs, u"Нижняя группа"_qs, u"Замечание"_qs};
}

QString AnswersModel::note(const AnswerStat &a)
{
    // upperFavourite is tested first, so an answer with both marks gets only that note.
    if (a.upperFavourite)
        return u"Сильные выбирают чаще верного"_qs;
    if (a.nobody)
        return u"Никто не выбрал"_qs;
    return QString();
}

QVariant AnswersModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return captions().value(section);
    return {};
}

QVariant AnswersModel::data(const QModelIndex &index, int role) const
{
    if (!m_question || index.row() < 0 || index.row() >= m_question->answers.size())
        return {};
    const AnswerStat &a = m_question->answers[index.row()];
    // Every answer row carries its question's record, so a selection here can be traced back to
    // the question.
    if (role == RecordRole)
        return m_question->record;
    // Flagged exactly when note() would be non-empty.
    if (role == FlaggedRole)
        return a.nobody || a.upperFavourite;
    if (role != Qt::DisplayRole && role != ValueRole)
        return {};
    const bool value = role == ValueRole;
    switch (index.column()) {
    case Answer: return a.answer;
    // Display shows "да" for a correct answer and leaves the cell blank otherwise, so only correct
    // answers stand out.
    case Correct: return value ? QVariant(a.correct) : QVariant(a.correct ? u"да"_qs : QString());
    case Share: return value ? QVariant(a.share) : QVariant(percentText(a.share));
    case Upper: return value ? QVariant(a.upperShare) : QVariant(percentText(a.upperShare));
    case Lower: return value ? QVariant(a.lowerShare) : QVariant(percentText(a.lowerShare));
    case Note: return note(a);
    }
    return {};
}

} // namespace Analysis
