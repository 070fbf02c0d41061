#pragma once
// @short Table models of an item analysis for a window: the questions, and the answers of one question.
//
//     Analysis::ReadResult data = Analysis::readDays(resultsDir, days, {category, test});
//     Analysis::Result result = Analysis::analyse(data.runs);
//     QuestionsModel questions;  questions.setResult(&result);   // one row per record
//     AnswersModel answers;      answers.setQuestion(result.question(record));
//
// Display texts are Russian with decimal commas ("—" where a figure cannot be had); the raw
// figure of a cell is under ValueRole, the record number of a row under RecordRole, and
// FlaggedRole tells a row (or answer) that needs a look; its reasons are the tooltip.
// The models keep a pointer: the result must outlive them, or be set again.

#include "analysis/ItemAnalysis.h"

#include <QAbstractTableModel>

namespace Analysis {

enum Role {
    ValueRole = Qt::UserRole + 1, // double (NaN when not had), or int
    RecordRole, // int record number
    FlaggedRole // bool
};

class QuestionsModel : public QAbstractTableModel
{
public:
    enum Column {
        Record, // "№"
        Kind, // "Тип"
        Runs, // "Ответов"
        Facility, // "Трудность"
        Sd, // "СО"
        Discrimination, // "Различение r"
        UpperLower, // "Индекс 27 %"
        Skipped, // "Пропустили"
        Seconds, // "Время, с"
        Flags, // "Замечания"
        ColumnCount
    };
    explicit QuestionsModel(QObject *parent = nullptr);
    void setResult(const Result *result);
    const QuestionStat *questionAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    static QStringList captions();

private:
    const Result *m_result = nullptr;
};

class AnswersModel : public QAbstractTableModel
{
public:
    enum Column {
        Answer, // "Ответ"
        Correct, // "Верный"
        Share, // "Выбрали"
        Upper, // "Верхняя группа"
        Lower, // "Нижняя группа"
        Note, // "Замечание"
        ColumnCount
    };
    explicit AnswersModel(QObject *parent = nullptr);
    // The answers of a choice question (F, R); none for others or nullptr.
    void setQuestion(const QuestionStat *question);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    static QStringList captions();
    // "Никто не выбрал", "Сильные выбирают чаще верного", or "".
    static QString note(const AnswerStat &answer);

private:
    const QuestionStat *m_question = nullptr;
};

// The kind of a question as a word: "выбор одного", "выбор нескольких", "соответствие",
// "ввод слова", "свободный ввод".
QString kindText(char kind);

} // namespace Analysis
