// Covers the window "Анализ теста": it shows the figures veritool stats computes on the same
// days, a question chosen in the table or on the scatter shows its text and answers, the
// editor link starts Vericraft on the record, the analysis saves as RTF with its two charts
// and prints, the matrix exports; and the results table opens it for the chosen rows.
#include "../ui/Screenshot.h"
#include "AnalysisFixture.h"
#include "AnalysisForm.h"
#include "Fixture.h"
#include "RichTextBox.h"
#include "TableForm.h"

#include "analysis/AnalysisExport.h"
#include "results/ResultsLog.h"

#include <QChart>
#include <QChartView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScatterSeries>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

namespace af = analysisfixture;

namespace {

const QString kDay0 = u"2026-03-04"_qs;
const QString kDay1 = u"2026-03-05"_qs;
const QString kDay2 = u"2026-03-06"_qs;

// A program folder with the demo test and two days of runs: 30 pupils of 8А, then 12 of 8Б;
// the day before, 10 runs of an older version whose record 2 was another question.
struct Home
{
    QTemporaryDir dir;
    ScriptedServices services;

    Home()
    {
        services.clock.setNow(QDateTime(QDate(2026, 3, 6), QTime(15, 0)));
        const QString demo =
            qEnvironmentVariable("VERITOR_SOURCE_DIR") + u"/demo/home/Testes/"_qs + af::kCategory + u'/' + af::kTest;
        const QString test = path(u"Testes/"_qs + af::kCategory + u'/' + af::kTest);
        QDir().mkpath(test);
        for (const QFileInfo &f : QDir(demo).entryInfoList(QDir::Files))
            QFile::copy(f.filePath(), QDir(test).filePath(f.fileName()));
        write(kDay1, af::lines(kDay1, 30));
        write(kDay2, af::lines(kDay2, 12, 30, u"8Б"_qs));
        write(kDay0, af::lines(kDay0, 10, 50, u"8В"_qs).replace("\"id\":\"0000000e1002\"", "\"id\":\"0000000e9002\""));
    }
    QString path(const QString &rel) const { return dir.filePath(rel); }
    QString programDir() const { return dir.path() + u'/'; }
    void write(const QString &day, const QByteArray &bytes) const
    {
        QDir().mkpath(path(u"Results/"_qs + day));
        QFile f(path(u"Results/"_qs + day + u"/Answers.jsonl"_qs));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    AnalysisForm::Request request(const QStringList &days) const
    {
        AnalysisForm::Request r;
        r.resultsDir = path(u"Results"_qs);
        r.days = days;
        r.selection.category = af::kCategory;
        r.title = af::kTitle;
        return r;
    }
};

// What `veritool stats Results --test Физика/elektricheskij_tok --day …` prints with --json,
// and the versions text of its plain output.
QJsonObject veritoolStats(const Home &home, const QStringList &days, QString *versions)
{
    const Analysis::Selection selection{af::kCategory, af::kTest, {}, {}};
    const Analysis::ReadResult read = Analysis::readDays(home.path(u"Results"_qs), days, selection);
    const Analysis::Result result = Analysis::analyse(read.runs);
    *versions = result.versions.text();
    return QJsonDocument::fromJson(Analysis::statsJson(result, {af::kCategory, af::kTest, af::kTitle, days})).object();
}

QString figure(const QJsonValue &v, int decimals = 2)
{
    return Analysis::number(v.isDouble() ? v.toDouble() : qQNaN(), decimals);
}

QScatterSeries *pointsOf(AnalysisForm &form, bool flagged)
{
    for (QAbstractSeries *s : form.chartScatter->chart()->series())
        if (auto *points = qobject_cast<QScatterSeries *>(s);
            points && points->name() == (flagged ? u"с замечанием"_qs : u"вопрос"_qs))
            return points;
    return nullptr;
}

} // namespace

class TestAnalysisForm : public QObject
{
    Q_OBJECT

private slots:
    void sameFiguresAsVeritool_data();
    void sameFiguresAsVeritool();
    void choosingAQuestionShowsTextAndAnswers();
    void editorStartsOnTheRecord();
    void saveAndPrintWithCharts();
    void tableOpensTheChosenRowsTest();
};

void TestAnalysisForm::sameFiguresAsVeritool_data()
{
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<bool>("mixed");
    QTest::newRow("one day") << QStringList{kDay1} << false;
    QTest::newRow("two days") << QStringList{kDay1, kDay2} << false;
    QTest::newRow("an older version mixed in") << QStringList{kDay0, kDay1} << true;
}

void TestAnalysisForm::sameFiguresAsVeritool()
{
    QFETCH(QStringList, days);
    QFETCH(bool, mixed);
    Home home;
    AnalysisForm form(home.services.services(), home.programDir());
    QVERIFY(form.load(home.request(days)));
    form.show();
    QString versions;
    const QJsonObject stats = veritoolStats(home, days, &versions);
    QCOMPARE(versions.isEmpty(), !mixed);
    QCOMPARE(form.labVersions->isVisibleTo(&form), mixed);
    QCOMPARE(form.labVersions->text(), versions);
    const QJsonObject s = stats[u"summary"_qs].toObject();

    const QString summary = form.labSummary->text();
    QVERIFY2(summary.contains(u"Прохождений: <b>%1</b>"_qs.arg(s[u"runs"_qs].toInt())), qPrintable(summary));
    for (const char *key : {"mean", "median", "sd", "min", "max", "sem"})
        QVERIFY2(summary.contains(u"<b>"_qs + figure(s[QLatin1String(key)], 1) + u"</b>"_qs), key);
    QVERIFY(summary.contains(u"<b>"_qs + figure(s[u"alpha"_qs]) + u" (KR-20"_qs));

    const QJsonArray questions = stats[u"questions"_qs].toArray();
    QAbstractItemModel *table = form.tvQuestions->model();
    QCOMPARE(table->rowCount(), questions.size());
    const std::pair<int, const char *> columns[] = {{Analysis::QuestionsModel::Facility, "facility"},
                                                    {Analysis::QuestionsModel::Discrimination, "discrimination"},
                                                    {Analysis::QuestionsModel::UpperLower, "upperLower"}};
    for (int row = 0; row < questions.size(); ++row) {
        const QJsonObject q = questions[row].toObject();
        QCOMPARE(table->index(row, 0).data().toInt(), q[u"record"_qs].toInt());
        for (const auto &[column, key] : columns)
            QCOMPARE(table->index(row, column).data().toString(), figure(q[QLatin1String(key)]));
    }
    // The fixture's record 5 is flagged, and drawn in the flagged colour.
    QVERIFY(table->index(4, 0).data(Analysis::FlaggedRole).toBool());
    QVERIFY(table->index(4, 0).data(Qt::BackgroundRole).value<QColor>().isValid());
    QVERIFY(pointsOf(form, true)->count() >= 1);
    // Unchecked typing has no facility and no point.
    QCOMPARE(pointsOf(form, true)->count() + pointsOf(form, false)->count(), 5);
    screenshot::save(&form, u"analysisform-"_qs + days.join(u'+'));
}

void TestAnalysisForm::choosingAQuestionShowsTextAndAnswers()
{
    Home home;
    AnalysisForm form(home.services.services(), home.programDir());
    QVERIFY(form.load(home.request({kDay1})));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // A click on record 1's row.
    QTableView *questions = form.tvQuestions;
    const QRect cell = questions->visualRect(questions->model()->index(0, 1));
    QTest::mouseClick(questions->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(form.currentRecord(), 1);
    QVERIFY2(form.RxVopr->toPlainText().contains(u"измеряется сила тока"_qs), qPrintable(form.RxVopr->toPlainText()));
    QAbstractItemModel *answers = form.tvAnswers->model();
    QCOMPARE(answers->rowCount(), 4);
    // Answer 4 nobody chose: marked, with its note; answer 2 is the right one, with its text.
    QVERIFY(answers->index(3, 0).data(Analysis::FlaggedRole).toBool());
    QCOMPARE(answers->index(3, Analysis::AnswersModel::Note).data().toString(), u"Никто не выбрал"_qs);
    QVERIFY(answers->index(1, 0).data().toString().startsWith(u"2. "_qs));
    QVERIFY(answers->index(1, 0).data(Qt::BackgroundRole).value<QColor>().isValid());

    // A click on the point of record 5 on the scatter.
    const Analysis::QuestionStat *fifth = form.result().question(5);
    QVERIFY(fifth);
    emit pointsOf(form, true)->clicked(QPointF(fifth->facility, fifth->discrimination));
    QCOMPARE(form.currentRecord(), 5);
    QCOMPARE(form.tvQuestions->currentIndex().row(), 4);
    QVERIFY(form.labQuestion->text().startsWith(u"Вопрос 5"_qs));
    QCOMPARE(form.tvAnswers->model()->rowCount(), 2);
    // The upper group prefers the wrong answer 2.
    QCOMPARE(form.tvAnswers->model()->index(1, Analysis::AnswersModel::Note).data().toString(),
             u"Сильные выбирают чаще верного"_qs);

    // A typed question has no answer table; a record whose text is gone says so.
    form.selectQuestion(4);
    QCOMPARE(form.tvAnswers->model()->rowCount(), 0);
    QFile::remove(QDir(form.testFolder()).filePath(u"03_Vopr.rtf"_qs));
    form.selectQuestion(3);
    QVERIFY(form.RxVopr->toPlainText().startsWith(u"Текст вопроса не найден"_qs));
    screenshot::save(&form, u"analysisform-question"_qs);
}

void TestAnalysisForm::editorStartsOnTheRecord()
{
    Home home;
    // Vericraft as the analysis finds it on PATH when it is not beside the program.
    QTemporaryDir bin;
    const QString fake = bin.filePath(u"vericraft"_qs);
    fixture::writeCp1251(fake, u"#!/bin/sh\n"_qs);
    QFile(fake).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + oldPath);

    AnalysisForm form(home.services.services(), home.programDir());
    QVERIFY(form.load(home.request({kDay1})));
    form.selectQuestion(3);
    form.butEditor->click();
    qputenv("PATH", oldPath);

    const QList<ShellActions::Call> &calls = home.services.shell.calls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].action, u"start"_qs);
    QVERIFY2(calls[0].target.endsWith(u"/vericraft"_qs), qPrintable(calls[0].target));
    QCOMPARE(calls[0].arguments, (QStringList{u"--home"_qs, home.programDir(), u"--test"_qs,
                                              af::kCategory + u'/' + af::kTest, u"--record"_qs, u"3"_qs}));
    QVERIFY(home.services.dialogs.errors().isEmpty());

    // A test that is not in this home's Testes (results from elsewhere): said, nothing started.
    QFile::remove(QDir(form.testFolder()).filePath(u"test.ini"_qs));
    QVERIFY(!form.openInEditor());
    QCOMPARE(calls.size(), 1);
    QVERIFY(home.services.dialogs.last()->text.startsWith(u"Тест не найден"_qs));
}

void TestAnalysisForm::saveAndPrintWithCharts()
{
    Home home;
    AnalysisForm form(home.services.services(), home.programDir());
    QVERIFY(form.load(home.request({kDay1})));

    const QString rtf = home.path(u"analysis.rtf"_qs);
    const QString csv = home.path(u"answers.csv"_qs);
    const QString xlsx = home.path(u"answers.xlsx"_qs);
    home.services.dialogs.text(rtf).yes().text(csv).text(xlsx);
    QCOMPARE(form.saveReport(), rtf);
    // The suggested place is the folder Save of the program.
    QVERIFY(home.services.dialogs.calls().first().text.startsWith(home.path(u"Save/Анализ_"_qs)));
    QFile file(rtf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("{\\rtf"));
    QCOMPARE(bytes.count("\\pngblip"), 2);
    RichTextBox back;
    back.setRtf(bytes);
    const QString text = back.toPlainText();
    QVERIFY(text.contains(af::kTitle));
    QVERIFY(text.contains(u"Никто не выбрал"_qs));

    home.services.printing.setPdfFile(home.path(u"print.pdf"_qs));
    QVERIFY(form.printReport());
    QCOMPARE(home.services.printing.jobs().size(), 1);
    QCOMPARE(home.services.printing.jobs()[0].title, u"Анализ теста"_qs);
    QVERIFY(QFileInfo(home.path(u"print.pdf"_qs)).size() > 10000); // the charts are in it
    if (const QString shots = qEnvironmentVariable("VERITOR_SCREENSHOT_DIR"); !shots.isEmpty())
        QFile::copy(home.path(u"print.pdf"_qs), QDir(shots).filePath(u"analysisform-print.pdf"_qs));

    QCOMPARE(form.exportCsv(), csv);
    QFile c(csv);
    QVERIFY(c.open(QIODevice::ReadOnly));
    const QByteArray matrix = c.readAll();
    QVERIFY(matrix.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(matrix.count("\r\n"), 31); // the header and 30 runs
    QCOMPARE(form.exportXlsx(), xlsx);
    QFile x(xlsx);
    QVERIFY(x.open(QIODevice::ReadOnly));
    QVERIFY(x.read(2) == "PK");
    QVERIFY(home.services.dialogs.errors().isEmpty());
}

void TestAnalysisForm::tableOpensTheChosenRowsTest()
{
    Home home;
    // The day's log: three runs of the test (two computers of 8А, one of 8Б) and one of another.
    QByteArray log = ResultsLog::header();
    const auto add = [&](int id, const QString &group, const QString &title) {
        ResultsLog::Record r{id,
                             u"Ученик"_qs,
                             group,
                             af::kCategory,
                             title,
                             u">>Сохранение в файл: a.rtf\r\n>>Дата"_qs,
                             u"6/6•3•2•0•1•\r\n05.03.2026 9:00:00/9:07:00, 7 мин•60%•3•"_qs};
        log += "\r\n" + ResultsLog::recordBytes(r);
    };
    add(1, u"8А"_qs, af::kTitle);
    add(2, u"8А"_qs, af::kTitle);
    add(3, u"8А"_qs, u"Оптика"_qs);
    add(16, u"8Б"_qs, af::kTitle);
    QFile f(home.path(u"Results/2026-03-06/Table.log"_qs));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(log);
    f.close();

    TableForm table(home.services.services(), home.programDir(), TrayIcon::Mode::Simulated);
    table.startUp();
    table.setMode(TableForm::Mode::View);
    table.openLogEntries({u"2026-03-05/Table.log"_qs, u"2026-03-06/Table.log"_qs});
    QCOMPARE(table.daysShown(), (QStringList{kDay1, kDay2}));

    // No row chosen: a beep, no window. A test without per-answer data: said.
    QVERIFY(!table.showAnalysis());
    table.lv->setCurrentIndex(table.model()->index(2, 0));
    QVERIFY(!table.showAnalysis());
    QVERIFY(home.services.dialogs.last()->text.contains(u"\"Оптика\" нет сохраненных ответов"_qs));

    // One row: the whole test over the days shown.
    table.lv->setCurrentIndex(table.model()->index(0, 0));
    AnalysisForm::Request request;
    QVERIFY(table.analysisRequest(request));
    QCOMPARE(request.selection.category, af::kCategory);
    QCOMPARE(request.title, af::kTitle);
    QVERIFY(request.selection.compIds.isEmpty() && request.selection.groups.isEmpty());
    int shown = 0;
    QTimer::singleShot(0, &table, [&] {
        shown = table.analysisForm()->result().summary.runs;
        table.analysisForm()->reject();
    });
    QTest::keyClick(&table, Qt::Key_F7);
    QCOMPARE(shown, 42);

    // Rows 1 and 4 (with the other test's row between): their computers and groups only.
    QItemSelectionModel *selection = table.lv->selectionModel();
    selection->select(table.model()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(table.model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QVERIFY(table.analysisRequest(request));
    QCOMPARE(request.selection.compIds, (QList<int>{1, 16}));
    QCOMPARE(request.selection.groups, (QStringList{u"8А"_qs, u"8Б"_qs}));
    QTimer::singleShot(0, &table, [&] {
        shown = table.analysisForm()->result().summary.runs;
        table.analysisForm()->reject();
    });
    QVERIFY(table.showAnalysis());
    // Computers 1 and 16 of groups 8А and 8Б: pupils 0 and 15 of day 1, pupil 30 of day 2
    // (computer 16 saved none).
    QCOMPARE(shown, 3);
}

QTEST_MAIN(TestAnalysisForm)
#include "tst_analysisform.moc"
