/*
 * Implements the veritool check command, which reads a test folder the way a test run loads it.
 * checkCommand reads test.ini and the points file and prints the description and scoring mode. It
 * then walks records 1 to 99; for each one that exists, checkRecord replays the question setup
 * with a FixedClock and collects the problems a run would meet. Record problems and test-level
 * problems are counted together with a missing-question case. Exit 0 means none were found, 1
 * means some were, and 2 means test.ini is absent.
 */
#include "TestCommands.h"

#include "clock/Clock.h"
#include "files/Catalogue.h"
#include "files/IniFile.h"
#include "files/TestFolder.h"
#include "run/Judge.h"
#include "run/QuestionSetup.h"

#include <QDir>
#include <QFileInfo>

namespace {

// One record as a test run meets it.
struct RecordReport
{
    QString state; // asked, reserve, or why it is not asked
    QStringList problems;
};

RecordReport checkRecord(const QString &folder, const IniFile &testIni, const IniFile &pointsIni,
                         const TestProperties &props, int number)
{
    RecordReport report;
    const QuestionRecord record = TestFolder::readRecord(testIni, number);
    // For a record that cannot be asked, the state names the reason when sts is not "+" or the
    // answer type is unknown; otherwise the state stays empty.
    if (!record.askable()) {
        if (record.sts != u"+")
            report.state = u"в резерве (статус \""_qs + record.sts + u"\")"_qs;
        else if (record.kind() == AnswerKind::None)
            report.state = u"не задаётся: неизвестный тип ответа FLG=\""_qs + record.flg + u'"';
        return report;
    }
    report.state = u"будет задан"_qs;
    QuestionState q;
    FixedClock clock;
    // Only S and Z answers read a choice list; other kinds load with an empty one.
    const bool needsList = record.kind() == AnswerKind::S || record.kind() == AnswerKind::Z;
    const ChoiceList choices = needsList ? TestFolder::readChoiceList(folder, number) : ChoiceList();
    const QuestionSetup::Error error = QuestionSetup::load(q, record, choices, false, clock);
    if (error != QuestionSetup::Error::None) {
        report.problems << u"ошибка чтения вопроса: "_qs + QuestionSetup::errorText(error)
                               + u" (в тесте будет показано \"Ошибка чтения вопроса!\", подсчёт баллов отключится)"_qs;
        // After a load error the remaining checks are skipped, since the run would not score this
        // question.
        return report;
    }
    if (!QFileInfo::exists(TestFolder::questionTextPath(folder, number)))
        report.problems << u"нет файла текста вопроса "_qs
                               + QFileInfo(TestFolder::questionTextPath(folder, number)).fileName();
    if (record.kind() == AnswerKind::Z && choices.nonEmptyCount() == 0)
        report.problems << u"нет ни одного проверочного слова: ответ не будет проверяться"_qs;
    // No points are checked when the test does no scoring or the answer kind is V.
    if (props.balls == 0 || record.kind() == AnswerKind::V)
        return report;
    const int bls = record.points();
    // An R answer with BLS -1 scores from the table: one row per possible pick, with up to 8
    // values read from the points file.
    if (bls == -1 && record.kind() == AnswerKind::R) {
        PointsTable table;
        for (int k = 1; k <= 8; ++k)
            table.points[k - 1] = TestFolder::readPoints(pointsIni, number, k);
        // The correct answer is the 1-based position of the first 1 in the key; for example, key
        // {0,0,1,…} gives 3.
        const int correct = int(std::find(q.key.begin(), q.key.end(), 1) - q.key.begin()) + 1;
        // Each possible pick is tested, and only the first invalid one is reported.
        for (int picked = 1; picked <= q.answerCount; ++picked) {
            if (!Judge::tablePoints(table, picked, correct).valid) {
                report.problems << u"таблица баллов Ballstab.ini неверна (ответ "_qs + QString::number(picked)
                                       + u"): подсчёт баллов отключится"_qs;
                break;
            }
        }
    } else if (bls < 1 || bls > 100) {
        report.problems << u"нет начисления баллов за ответ (BLS="_qs + record.bls + u')';
    }
    return report;
}

} // namespace

int checkCommand(const QString &testFolder, QTextStream &out, QTextStream &err)
{
    const QString folder = QDir(testFolder).absolutePath() + u'/';
    const IniFile testIni(TestFolder::filePath(folder, TestFolder::kTestIni));
    if (!testIni.existed()) {
        err << u"В папке нет файла test.ini, это не папка теста: "_qs << QDir::toNativeSeparators(testFolder)
            << Qt::endl;
        return 2;
    }
    const IniFile pointsIni(TestFolder::filePath(folder, TestFolder::kPointsIni));
    const TestProperties props = TestFolder::readProperties(testIni);
    QStringList testProblems;
    out << u"Тест: "_qs << (props.desc.isEmpty() ? Catalogue::missingDescription() : props.desc) << Qt::endl;
    if (props.desc.isEmpty())
        testProblems << u"нет описания теста (DESC)"_qs;
    // Indexed by props.balls, read as 0 none, 1 grade, 2 sum of points.
    static const char16_t *const scoring[3] = {u"нет", u"оценка", u"сумма баллов"};
    out << u"Подсчёт баллов: "_qs << QString::fromUtf16(scoring[props.balls]) << u";  тип сохранения: "_qs
        << SaveType::shortCaption(props.type) << Qt::endl;
    // Only the sum-of-points mode uses the BL1..BL4 bounds.
    if (props.balls == 2) {
        const ResultTexts texts = TestFolder::readResultTexts(folder);
        if (!texts.boundsValid())
            testProblems << u"неверные границы суммы баллов BL1..BL4 ("_qs + QString::number(texts.bl[0]) + u", "_qs
                                + QString::number(texts.bl[1]) + u", "_qs + QString::number(texts.bl[2]) + u", "_qs
                                + QString::number(texts.bl[3])
                                + u"): нужны числа 1..9899 по возрастанию; подсчёт баллов отключится"_qs;
    }

    // The count starts with the test-level problems found so far.
    int asked = 0, problems = int(testProblems.size());
    for (int n = 1; n <= 99; ++n) {
        const QuestionRecord record = TestFolder::readRecord(testIni, n);
        if (!record.exists())
            continue;
        const RecordReport r = checkRecord(folder, testIni, pointsIni, props, n);
        // A record counts as asked by comparing its state with the exact text checkRecord sets for
        // that case.
        if (r.state == u"будет задан")
            ++asked;
        out << u"Запись "_qs << TestFolder::section(n) << u" ["_qs << record.flg << u"] "_qs << record.vpr << u": "_qs
            << r.state << Qt::endl;
        for (const QString &p : r.problems)
            out << u"    ! "_qs << p << Qt::endl;
        problems += int(r.problems.size());
    }
    // Test-level problems are printed after all records, although they were counted first.
    for (const QString &p : testProblems)
        out << u"! "_qs << p << Qt::endl;
    // With no askable record the test cannot start, and this counts as one more problem.
    if (asked == 0) {
        out << u"! Не найдено вопросов: тест нельзя начать"_qs << Qt::endl;
        ++problems;
    }
    out << u"Задаваемых вопросов: "_qs << asked << u";  проблем: "_qs << problems << Qt::endl;
    return problems == 0 ? 0 : 1;
}
