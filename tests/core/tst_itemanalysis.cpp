// Covers the item analysis: small cases worked by hand, a class of 40 whose expected figures
// NumPy and SciPy computed (fixtures/analysis, with the script that made them), the flags,
// a test whose records changed between runs, the reader on damaged lines, and the exports.
#include "analysis/AnalysisExport.h"
#include "analysis/AnalysisModels.h"
#include "analysis/AnswerData.h"
#include "analysis/ItemAnalysis.h"
#include "Fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace Analysis;

namespace {

// A run of right/wrong radio questions 1..n: `answers` holds per question the answer taken
// (0 skipped); answer 1 is right. Its result is the share right.
Run run(const QString &name, const QList<int> &answers, const QString &saved = u"2026-03-05T10:00:00"_qs)
{
    Run r;
    r.report = name + u".rtf"_qs;
    r.name = name;
    r.saved = saved;
    r.scoring = u"none"_qs;
    for (int i = 0; i < answers.size(); ++i) {
        QuestionAnswer q;
        q.position = q.record = i + 1;
        q.kind = 'R';
        q.identity = 100 + i;
        q.key = 1;
        q.chosen = answers[i] ? quint8(1u << (answers[i] - 1)) : 0;
        q.outcome = answers[i] == 0 ? Outcome::Skipped : answers[i] == 1 ? Outcome::Right : Outcome::Wrong;
        q.seconds = 10 * (i + 1);
        for (int k = 0; k < 4; ++k)
            q.shown[k] = qint8(k + 1);
        r.questions << q;
        r.askable.set(size_t(i + 1));
    }
    return r;
}

bool near(double a, double b, double tolerance = 1e-9)
{
    return (std::isnan(a) && std::isnan(b)) || std::abs(a - b) <= tolerance;
}

} // namespace

class TestItemAnalysis : public QObject
{
    Q_OBJECT
private slots:
    void handWorked_data();
    void handWorked();
    void classOfFortyAgreesWithScipy();
    void flags_data();
    void flags();
    void changedRecordsCountOnlyTheirVersion();
    void readerSkipsWhatIsNotARun();
    void exports();
};

void TestItemAnalysis::handWorked_data()
{
    QTest::addColumn<QList<QList<int>>>("runs"); // per run, the answer to each question (1 right)
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("sd");
    QTest::addColumn<double>("alpha");
    QTest::addColumn<double>("facility1");
    QTest::addColumn<double>("discrimination1");
    QTest::addColumn<double>("upperLower1");
    const double nan = qQNaN();
    // Totals 3, 2, 1, 0: item variances 1/4 + 1/3 + 1/4, total variance 5/3, alpha 3/2 · (1 − 1/2);
    // item 1 (1,1,1,0) against the rest (2,1,0,0): r = 0.75 / √(0.75 · 2.75).
    QTest::newRow("Guttman 4 × 3") << QList<QList<int>>{{1, 1, 1}, {1, 1, 2}, {1, 2, 2}, {2, 2, 2}} << 50.0
                                   << std::sqrt(5000.0 / 2.7) << 0.75 << 0.75 << 0.75 / std::sqrt(0.75 * 2.75) << 1.0;
    // Two items that always agree: alpha 1; a skip counts as not right.
    QTest::newRow("parallel items, a skip") << QList<QList<int>>{{1, 1}, {0, 0}, {1, 1}, {3, 3}} << 50.0
                                            << std::sqrt(10000.0 / 3) << 1.0 << 0.5 << 1.0 << 1.0;
    // Everyone right: no spread, so neither alpha nor a correlation.
    QTest::newRow("no spread") << QList<QList<int>>{{1, 1}, {1, 1}, {1, 1}} << 100.0 << 0.0 << nan << 1.0 << nan << 0.0;
    // One run: no standard deviation, no groups.
    QTest::newRow("one run") << QList<QList<int>>{{1, 2}} << 50.0 << nan << nan << 1.0 << nan << nan;
}

void TestItemAnalysis::handWorked()
{
    QFETCH(QList<QList<int>>, runs);
    QVector<Run> data;
    for (const QList<int> &answers : runs)
        data << run(u"r"_qs + QString::number(data.size()), answers);
    const Result r = analyse(data);
    QFETCH(double, mean);
    QFETCH(double, sd);
    QFETCH(double, alpha);
    QFETCH(double, facility1);
    QFETCH(double, discrimination1);
    QFETCH(double, upperLower1);
    QCOMPARE(r.summary.runs, runs.size());
    QVERIFY2(near(r.summary.mean, mean), qPrintable(QString::number(r.summary.mean)));
    QVERIFY2(near(r.summary.sd, sd), qPrintable(QString::number(r.summary.sd)));
    QVERIFY2(near(r.summary.alpha, alpha), qPrintable(QString::number(r.summary.alpha)));
    QVERIFY(r.summary.kr20 || std::isnan(alpha));
    if (!std::isnan(alpha))
        QVERIFY(near(r.summary.sem, sd * std::sqrt(1 - alpha)));
    const QuestionStat *q = r.question(1);
    QVERIFY(q);
    QVERIFY2(near(q->facility, facility1), qPrintable(QString::number(q->facility)));
    QVERIFY2(near(q->discrimination, discrimination1), qPrintable(QString::number(q->discrimination)));
    QVERIFY2(near(q->upperLower, upperLower1), qPrintable(QString::number(q->upperLower)));
}

// 40 runs of 12 questions (right/wrong, several right, points 0..3, some skips): every figure
// as NumPy and SciPy computed it (fixtures/analysis/make_fixture.py).
void TestItemAnalysis::classOfFortyAgreesWithScipy()
{
    const QString dir = qEnvironmentVariable("VERITOR_SOURCE_DIR") + u"/tests/core/fixtures/analysis/"_qs;
    ReadResult read;
    readFile(dir + u"answers.jsonl"_qs, {u"Физика"_qs, u"t1"_qs, {}, {}}, read);
    QCOMPARE(read.skippedLines, 0);
    QCOMPARE(read.runs.size(), 40);
    const Result r = analyse(read.runs);
    const QJsonObject e = QJsonDocument::fromJson(fixture::readAll(dir + u"expected.json"_qs)).object();
    const Summary &s = r.summary;
    const QList<QPair<const char *, double>> summary{
        {"mean", s.mean},        {"median", s.median}, {"sd", s.sd},   {"min", s.min},
        {"max", s.max},          {"alpha", s.alpha},   {"sem", s.sem}, {"groupSize", double(s.groupSize)},
        {"runs", double(s.runs)}};
    for (const auto &[name, value] : summary)
        QVERIFY2(near(value, e[QLatin1StringView(name)].toDouble(), 1e-9),
                 qPrintable(u"%1: %2, SciPy %3"_qs.arg(QLatin1StringView(name))
                                .arg(value)
                                .arg(e[QLatin1StringView(name)].toDouble())));
    QVERIFY(!s.kr20); // two questions give points 0..3
    QCOMPARE(s.alphaItems, 12);
    const QJsonArray questions = e["questions"].toArray();
    QCOMPARE(r.questions.size(), questions.size());
    for (const QJsonValue &v : questions) {
        const QJsonObject eq = v.toObject();
        const QuestionStat *q = r.question(eq["record"].toInt());
        QVERIFY(q);
        const QList<QPair<const char *, double>> figures{{"facility", q->facility},
                                                         {"sd", q->sd},
                                                         {"discrimination", q->discrimination},
                                                         {"upperLower", q->upperLower},
                                                         {"skipped", q->skippedShare},
                                                         {"medianSeconds", q->medianSeconds}};
        for (const auto &[name, value] : figures)
            QVERIFY2(near(value, eq[QLatin1StringView(name)].toDouble(), 1e-9),
                     qPrintable(u"question %1 %2: %3, SciPy %4"_qs.arg(q->record)
                                    .arg(QLatin1StringView(name))
                                    .arg(value)
                                    .arg(eq[QLatin1StringView(name)].toDouble())));
        QCOMPARE(q->answers.size(), 4);
        for (const QJsonValue &av : eq["answers"].toArray()) {
            const AnswerStat &a = q->answers[av["answer"].toInt() - 1];
            QVERIFY2(near(a.share, av["share"].toDouble()) && near(a.upperShare, av["upper"].toDouble())
                         && near(a.lowerShare, av["lower"].toDouble()),
                     qPrintable(u"question %1 answer %2"_qs.arg(q->record).arg(a.answer)));
        }
    }
}

void TestItemAnalysis::flags_data()
{
    QTest::addColumn<QList<QList<int>>>("runs");
    QTest::addColumn<int>("record");
    QTest::addColumn<QList<int>>("kinds"); // Flag::Kind of the record, in order
    QTest::addColumn<QString>("reason"); // the first reason
    QTest::addColumn<QList<int>>("nobody"); // wrong answers nobody chose
    // Question 1 sorts the class; question 2 is the one looked at.
    const QList<QList<int>> base{{1}, {1}, {1}, {1}, {2}, {2}, {2}, {2}};
    const auto with = [&](const QList<int> &second) {
        QList<QList<int>> runs = base;
        for (int i = 0; i < runs.size(); ++i)
            runs[i] << second[i];
        return runs;
    };
    QTest::newRow("everyone right") << with({1, 1, 1, 1, 1, 1, 1, 1}) << 2 << QList<int>{int(Flag::Kind::TooEasy)}
                                    << u"почти все ответили верно (100 %)"_qs << QList<int>{2, 3, 4};
    // The upper group (the first two, by question 1) chose 2 and 3, never the right 1.
    QTest::newRow("nobody right") << with({2, 3, 2, 3, 2, 3, 2, 3}) << 2
                                  << QList<int>{int(Flag::Kind::TooHard), int(Flag::Kind::DistractorBeatsKey),
                                                int(Flag::Kind::DistractorBeatsKey)}
                                  << u"почти никто не ответил верно (0 %)"_qs << QList<int>{4};
    QTest::newRow("the weak get it right, the strong choose 3")
        << with({3, 3, 3, 3, 1, 1, 1, 1}) << 2
        << QList<int>{int(Flag::Kind::NegativeDiscrimination), int(Flag::Kind::DistractorBeatsKey)}
        << u"отрицательная различающая способность (r = −1,00): сильные ученики отвечают хуже слабых"_qs
        << QList<int>{2, 4};
    QTest::newRow("weak discrimination") << with({1, 2, 1, 3, 1, 2, 1, 3}) << 2
                                         << QList<int>{int(Flag::Kind::LowDiscrimination)}
                                         << u"слабая различающая способность (r = 0,00 < 0,2)"_qs << QList<int>{4};
    QTest::newRow("a good question") << with({1, 1, 1, 1, 2, 3, 4, 2}) << 2 << QList<int>{} << QString()
                                     << QList<int>{};
}

void TestItemAnalysis::flags()
{
    QFETCH(QList<QList<int>>, runs);
    QFETCH(int, record);
    QFETCH(QList<int>, kinds);
    QFETCH(QString, reason);
    QFETCH(QList<int>, nobody);
    QVector<Run> data;
    for (const QList<int> &answers : runs)
        data << run(u"r"_qs + QString::number(data.size()), answers);
    const Result r = analyse(data);
    const QuestionStat *q = r.question(record);
    QVERIFY(q);
    QList<int> got;
    for (const Flag &f : q->flags)
        got << int(f.kind);
    QCOMPARE(got, kinds);
    if (!reason.isEmpty())
        QCOMPARE(q->flags[0].reason, reason);
    QList<int> unchosen;
    for (const AnswerStat &a : q->answers)
        if (a.nobody)
            unchosen << a.answer;
    QCOMPARE(unchosen, nobody);
    // The models show the same: the row is flagged with the reasons as its tooltip.
    QuestionsModel model;
    model.setResult(&r);
    const int row = int(
        std::find_if(r.questions.begin(), r.questions.end(), [&](const QuestionStat &s) { return s.record == record; })
        - r.questions.begin());
    QCOMPARE(model.data(model.index(row, QuestionsModel::Flags), FlaggedRole).toBool(), !kinds.isEmpty());
    QCOMPARE(model.data(model.index(row, QuestionsModel::Flags)).toString(), q->flagText());
}

// Question 1 changed after three runs and question 3 was added: question 1 is analysed on the
// two runs of its new version, question 2 on all five, and the difference is told.
void TestItemAnalysis::changedRecordsCountOnlyTheirVersion()
{
    QVector<Run> data;
    for (int i = 0; i < 5; ++i) {
        Run r = run(u"r"_qs + QString::number(i), i < 3 ? QList<int>{2, 1} : QList<int>{1, 1, 2},
                    u"2026-03-0%1T10:00:00"_qs.arg(i + 1));
        if (i >= 3)
            r.questions[0].identity = 999; // the new version of question 1
        data << r;
    }
    const Result r = analyse(data);
    QCOMPARE(r.question(1)->runs, 2);
    QCOMPARE(r.question(1)->otherVersion, 3);
    QCOMPARE(r.question(1)->facility, 1.0); // the old version's wrong answers are not counted
    QCOMPARE(r.question(2)->runs, 5);
    QCOMPARE(r.question(3)->runs, 2);
    QCOMPARE(r.versions.groups.size(), 2);
    QCOMPARE(r.versions.groups[0].runs, 2);
    QVERIFY(r.versions.groups[0].current());
    QCOMPARE(r.versions.groups[1].runs, 3);
    QCOMPARE(r.versions.groups[1].changed, QList<int>{1});
    QCOMPARE(r.versions.groups[1].added, QList<int>{3});
    QCOMPARE(r.versions.changed, QList<int>{1});
    QVERIFY2(r.versions.text().contains(u"Прежняя версия: 3 прохождения: вопрос 1 был другим (не учтён); "
                                        "вопроса 3 не было."_qs),
             qPrintable(r.versions.text()));
    // The test folder's own version given: question 1's old version is the current one.
    Options options;
    options.current = {{1, 100}, {2, 101}};
    const Result old = analyse(data, options);
    QCOMPARE(old.question(1)->runs, 3);
    QCOMPARE(old.versions.removed, QList<int>{3});
}

// Lines cut short, damaged, of another test, of a later version, or not runs at all: the
// reader counts and skips them, and takes the rest.
void TestItemAnalysis::readerSkipsWhatIsNotARun()
{
    const QByteArray good =
        R"({"format":"veritor-answers","version":1,"report":"d/c/t/r1.rtf","category":"c","test":"t","questions":[{"pos":1,"rec":5,"kind":"R","key":[2],"chosen":[2],"result":"right","seconds":7}],"askable":[5]})";
    const QByteArray other = QByteArray(good).replace(R"("test":"t")", R"("test":"u")");
    const QByteArray later = QByteArray(good).replace(R"("version":1)", R"("version":2)");
    const QByteArray badQuestion = QByteArray(good).replace(R"("rec":5)", R"("rec":"5")");
    const QByteArray bytes = good + "\n" + other + "\nnot json at all\n" + later + "\n" + badQuestion + "\n\x01\xff{\n"
                             + "{\"format\":\"veritor-answers\"}\n" + good.left(40);
    ReadResult read;
    readBytes(bytes, {u"c"_qs, u"t"_qs, {}, {}}, read);
    QCOMPARE(read.runs.size(), 1);
    QCOMPARE(read.skippedLines, 5); // the other test's line is left, not skipped; the torn end is waited for
    const Run &r = read.runs[0];
    QCOMPARE(r.questions.size(), 1);
    QCOMPARE(r.questions[0].record, 5);
    QCOMPARE(r.questions[0].outcome, Outcome::Right);
    QCOMPARE(r.questions[0].key, quint8(2));
    QVERIFY(r.askable[5] && !r.askable[4]);
    // Random bytes never crash it.
    QByteArray noise(4096, '\0');
    for (int round = 0; round < 200; ++round) {
        for (char &c : noise)
            c = char(QRandomGenerator::global()->bounded(256));
        ReadResult any;
        readBytes(good + "\n" + noise.left(round * 20) + "\n" + good + "\n", {}, any);
        QVERIFY(any.runs.size() >= 1);
    }
}

// The matrix: a row per run, per question the value and the answer taken, the totals; the
// workbook is a zip (the format of .xlsx) written whole in place.
void TestItemAnalysis::exports()
{
    QVector<Run> data{run(u"Иванов"_qs, {1, 2}), run(u"Петров, Пётр"_qs, {0, 1})};
    data[0].right = 1;
    data[0].answered = 2;
    const QByteArray csv = matrixCsv(data);
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    const QList<QByteArray> lines = csv.mid(3).split('\n');
    QCOMPARE(lines[0], QByteArray("Дата сохранения,CompID,Участник,Группа,Отчет,В1,В1 ответ,В2,В2 ответ,Задано,Верно,"
                                  "Неверно,Пропущено,Баллы,Макс.,Процент,Оценка\r"));
    QCOMPARE(lines[1], QByteArray("2026-03-05 10:00:00,0,Иванов,,Иванов.rtf,1,1,0,2,2,1,0,0,,,50,\r"));
    QCOMPARE(lines[2],
             QByteArray("2026-03-05 10:00:00,0,\"Петров, Пётр\",,\"Петров, Пётр.rtf\",0,пропущен,1,1,0,0,0,0,,,50,\r"));

    const Result r = analyse(data);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"9а.xlsx"_qs);
    QString error;
    QVERIFY2(writeXlsx(path, data, r, {u"Физика"_qs, u"t1"_qs, u"Проверка"_qs, {}}, &error), qPrintable(error));
    QVERIFY(fixture::readAll(path).startsWith("PK\x03\x04"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary file left
    QVERIFY(!writeXlsx(dir.filePath(u"нет/такой/папки.xlsx"_qs), data, r, {}, &error));
    QVERIFY(error.contains(u"не удалось создать файл"_qs));

    const QJsonObject json = QJsonDocument::fromJson(statsJson(r, {u"Физика"_qs, u"t1"_qs, {}, {}})).object();
    QCOMPARE(json["summary"]["runs"].toInt(), 2);
    QCOMPARE(json["questions"].toArray().size(), 2);
    QVERIFY(statsCsv(r).split('\n').size() == 4); // the header, two questions, the end
}

QTEST_GUILESS_MAIN(TestItemAnalysis)
#include "tst_itemanalysis.moc"
