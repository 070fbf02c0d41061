#pragma once
// @short The window "Анализ теста": the item analysis of one test's runs, with its charts.
//
// Opened from the results table for the test of the chosen row over the days shown (and,
// when several rows of it are chosen, only their computers and groups). It reads the days'
// Answers.jsonl and analyses them as `veritool stats` does (core/analysis), then shows:
// the summary on top (and what differs when runs of older versions of the test are mixed
// in), a histogram of the percentages with the grade bounds, facility against
// discrimination per question (a click on a point chooses the question), the questions
// table and, for the chosen question, its text as the tester shows it and its answers'
// table. "Открыть в редакторе" starts Vericraft at that record; the analysis is saved as
// RTF (charts as pictures) or printed, and the per-answer matrix exported as CSV or .xlsx.
// AnalysisForm.cpp builds the window and shows the result; AnalysisFormReport.cpp makes the
// document, saves, prints and exports.

#include "analysis/AnalysisExport.h"
#include "analysis/AnalysisModels.h"
#include "Services.h"

#include <memory>
#include <QDialog>

class QChart;
class QChartView;
class QLabel;
class QPushButton;
class QScatterSeries;
class QSplitter;
class QTableView;
class QTextDocument;
class RichTextBox;

class AnalysisForm : public QDialog
{
    Q_OBJECT
public:
    // What to analyse: the runs of a test over some days of a results folder.
    struct Request
    {
        QString resultsDir;
        QStringList days; // day folders; empty: every day there
        Analysis::Selection selection; // category and test folder name, computers, groups
        // The test as the results log names it, when the folder name is not known: the
        // folder is that of the latest run of this title in the category.
        QString title;
    };

    static inline const QString kCaption = QStringLiteral("Анализ теста");

    AnalysisForm(const Services &services, const QString &programDir, QWidget *parent = nullptr);
    ~AnalysisForm() override;

    // Reads and analyses; false (nothing shown) when the days hold no run of the test.
    bool load(const Request &request);
    const Analysis::Result &result() const { return m_result; }
    const Analysis::ReadResult &data() const { return m_data; }
    const Analysis::Scope &scope() const { return m_scope; }

    // The question shown below the table; 0 none.
    int currentRecord() const { return m_record; }
    void selectQuestion(int record);
    // The test's folder in the program folder's Testes ("…/Testes/Физика/el_tok/").
    QString testFolder() const;

    // "Открыть в редакторе": starts Vericraft on the test at the chosen record.
    bool openInEditor();
    // Where Vericraft is: beside this program, in the build tree's editor folder, or on PATH.
    static QString editorProgram();
    // The analysis as a document for printing and RTF: summary, charts as pictures, the
    // questions, and the answers of every choice question.
    std::unique_ptr<QTextDocument> reportDocument() const;
    // Asks for a file and writes the analysis as RTF; the path written, or empty.
    QString saveReport();
    bool printReport();
    // Asks for a file and writes the per-answer matrix; the path written, or empty.
    QString exportCsv();
    QString exportXlsx();

    // The charts, made from the result (a fresh chart each call).
    QChart *makeHistogram() const;
    QChart *makeScatter() const;

    QLabel *labSummary = nullptr;
    QLabel *labVersions = nullptr;
    QChartView *chartHist = nullptr;
    QChartView *chartScatter = nullptr;
    QTableView *tvQuestions = nullptr;
    RichTextBox *RxVopr = nullptr;
    QLabel *labQuestion = nullptr;
    QTableView *tvAnswers = nullptr;
    QPushButton *butEditor = nullptr;
    QPushButton *butSave = nullptr;
    QPushButton *butPrint = nullptr;
    QPushButton *butCsv = nullptr;
    QPushButton *butXlsx = nullptr;
    QPushButton *butClose = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void showResult();
    void showScatter();
    void questionChosen(const QModelIndex &index);
    void scatterClicked(const QPointF &point);
    QString summaryText() const;
    QString answerText(int record, int answer) const;
    QString saveStart(const QString &extension) const;

    Services m_services;
    QString m_programDir;
    Request m_request;
    Analysis::ReadResult m_data;
    Analysis::Result m_result;
    Analysis::Scope m_scope;
    Analysis::QuestionsModel *m_questions = nullptr;
    Analysis::AnswersModel *m_answers = nullptr;
    int m_record = 0;
    QScatterSeries *m_chosenPoint = nullptr;
};
