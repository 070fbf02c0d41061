/*
 * Carries one test run from its question list to its end texts. prepare picks and caps the askable
 * question numbers, and start fixes the scoring and the clock. advance loads each question and its
 * caption, and recordAnswer judges the answer and writes its report block; tick counts the shown
 * seconds. finish adds the unreached questions, works out the percent, grade or band, and builds
 * the end texts and log tail that endMessage filters by save type.
 */
#include "run/TestRun.h"

#include "files/DateText.h"
#include "files/IniFile.h"
#include "results/ResultsStore.h"
#include "settings/TesterSettings.h"

#include <cstdlib>

namespace {

const QChar kBullet(0x2022); // "•", 0x95 in Windows-1251

QString num(int n) { return QString::number(n); }

} // namespace

RunOptions RunOptions::from(const TesterSettings &s)
{
    RunOptions o;
    o.limTime = s.limTime;
    o.cntTime = s.cntTime;
    o.limVpr = s.limVpr;
    o.arSort = s.arSort;
    o.exOtv = s.exOtv;
    o.skip = s.skip;
    o.qFormat = s.qFormat;
    o.blockRazb = s.blockRazb;
    o.persOwn = s.persOwn;
    o.ots = {s.ots1, s.ots2, s.ots3, s.ots4};
    return o;
}

// --- Start ---

QList<int> TestRun::askableNumbers(const IniFile &testIni)
{
    QList<int> numbers;
    // Keeps, in ascending order, each number from 1 to 99 whose record is askable; numbers without
    // an askable record are skipped.
    for (int n = 1; n <= 99; ++n)
        if (TestFolder::readRecord(testIni, n).askable())
            numbers.append(n);
    return numbers;
}

// Wipes every field of an earlier run first, so nothing carries over, and returns how many
// questions will be asked: 0 when the test has none askable.
int TestRun::prepare(const QString &folder, const TestProperties &test, int saveType, const RunOptions &options,
                     Clock &clock)
{
    *this = TestRun();
    m_folder = folder;
    m_test = test;
    m_saveType = saveType;
    m_options = options;
    m_numbers = askableNumbers(IniFile(TestFolder::filePath(folder, TestFolder::kTestIni)));
    if (m_numbers.isEmpty())
        return 0;
    // Shuffling comes before the cap, so a question limit picks a random subset rather than the
    // lowest numbers.
    if (options.arSort)
        shuffle(m_numbers, clock);
    // The limit applies only when it is positive and smaller than the list: with 25 askable
    // numbers, limVpr 10 gives 10, while 0 or 30 give 25.
    m_count = options.limVpr > 0 && options.limVpr < m_numbers.size() ? options.limVpr : int(m_numbers.size());
    return m_count;
}

QString TestRun::confirmationText() const
{
    // The verb form follows the last digit: 21 gives "Будет задан 21 вопрос.", while 11 or 12 give
    // "Будет задано".
    const bool one = m_count % 10 == 1 && m_count != 11;
    QString text = u"Будет задан"_qs + (one ? QString() : u"о"_qs) + u' ' + num(m_count) + u" вопрос"_qs
                   + pluralEnding(m_count) + u'.';
    if (m_options.limTime)
        text += u"\r\nЛимит времени: "_qs + num(m_options.cntTime) + u" мин."_qs;
    return text + u"\r\nНачать тест?"_qs;
}

void TestRun::start(const QDateTime &now)
{
    // Invalid scoring data never stop a run: scoring or the own bounds are switched off.
    m_score = RunScore();
    m_score.scoring = static_cast<Scoring>(m_test.balls); // 0..2 as read
    if (m_score.scoring == Scoring::Sum) {
        const ResultTexts texts = TestFolder::readResultTexts(m_folder);
        // The bounds are kept for finish, which looks up the band with them.
        m_sumBounds = texts.bl;
        if (!texts.boundsValid())
            m_score.scoring = Scoring::None;
    }
    m_ownPercents = m_options.persOwn;
    // Own percent bounds are kept only if all four lie in 1..99 and strictly rise; {50, 60, 60,
    // 80} falls back to the standard bounds.
    if (m_score.scoring == Scoring::Grade && m_ownPercents) {
        const auto &t = m_options.ots;
        for (int i = 0; i < 4; ++i)
            if (t[i] < 1 || t[i] > 99 || (i > 0 && t[i - 1] >= t[i]))
                m_ownPercents = false;
    }
    m_texts = EndTexts();
    m_startText = DateText::dateTime(now);
    m_logTail = m_startText;
    m_endState = 0;
    m_percent = m_grade = m_band = 0;
    m_finished = false;
    // -1 marks a clock not yet started, which elapsedText and remainingText show as "-".
    m_elapsed = m_prevElapsed = -1;
    // One second over the limit, because the first tick only starts the clock: with 5 minutes, 301
    // becomes 300 as elapsed goes from -1 to 0, and the 301st tick times out.
    m_remaining = m_options.limTime ? m_options.cntTime * 60 + 1 : 0;
    m_current = 0;
}

QString TestRun::headerText(int compId, int dayNumber) const
{
    const RunOptions &o = m_options;
    QString scoring;
    switch (m_score.scoring) {
    case Scoring::Grade:
        if (m_ownPercents)
            scoring = QStringLiteral("<Оценка. Свои проценты оценки> [до %1;  до %2;  до %3;  до %4;  до 100]")
                          .arg(o.ots[0])
                          .arg(o.ots[1])
                          .arg(o.ots[2])
                          .arg(o.ots[3]);
        else
            scoring = u"<Оценка. Стандартные проценты оценки>"_qs;
        break;
    case Scoring::Sum: scoring = u"<Сумма баллов>"_qs; break;
    case Scoring::None: scoring = u"<Нет подсчета>"_qs; break;
    }
    const QStringList lines{
        u"Начало теста: "_qs + m_startText,
        u"Номер теста за день <увеличивается только после сохранения>: "_qs + num(dayNumber),
        u"CompID: "_qs + num(compId) + u";  Лимит времени теста: "_qs
            + (o.limTime ? num(o.cntTime) + u" мин."_qs : u"<Нет лимита>"_qs) + u";  Лимит вопросов: "_qs
            + num(o.limVpr),
        u"Кнопка \"Пропустить\": "_qs + (o.skip ? u"<Видна>"_qs : u"<Не видна>"_qs) + u";  Перемешивание вопросов: "_qs
            + (o.arSort ? u"<Включено>"_qs : u"<Снято>"_qs),
        QString(),
        u"Тип теста: "_qs + ResultsStore::buttonCaption(m_saveType, m_test.balls),
        u"Формат результата: "_qs + (o.qFormat ? u"<Короткий>"_qs : u"<Полный>"_qs),
        u"Подсчет баллов: "_qs + scoring,
    };
    return lines.join(u"\r\n"_qs);
}

ReportStyle TestRun::reportStyle() const { return ReportStyle{m_options.qFormat, m_test.razb, m_options.blockRazb}; }

// --- Questions ---

Judgement TestRun::recordAnswer(const Capture &capture, ReportComposer &report, const ReportComposer::BoxRtf &box)
{
    PointsTable table;
    if (Judge::needsPointsTable(m_score, m_question))
        table = TestFolder::readPointsTable(m_folder, m_question.number);
    Judgement j = Judge::judge(m_score, m_question, capture, table);
    j.position = m_current;
    // Seconds since the previous answer; prevElapsed starts at -1, so a first answer given at
    // elapsed 12 counts 13 seconds.
    j.thinkSeconds = m_elapsed - m_prevElapsed;
    m_prevElapsed = m_elapsed;

    // The answers' descriptions are read as the block is written, for the analysis.
    std::array<QString, 8> answers;
    // The answer descriptions are read from the test only when this judgement and style produce an
    // analysis; otherwise empty strings go to the report.
    if (!ReportComposer::analysisText(j, reportStyle(), answers).isEmpty()) {
        const QuestionRecord record = TestFolder::readRecord(m_folder, m_question.number);
        for (int k = 0; k < 8; ++k)
            answers[k] = TestFolder::convertLineMarks(record.otv[k]);
    }
    report.question(j, reportStyle(), m_question.description, answers, box);
    return j;
}

TestRun::Next TestRun::advance(ReportComposer &report, Clock &clock)
{
    m_question.key.fill(0);
    ++m_current;
    // Positions run from 1 to m_count; the step past the last one ends the run.
    if (m_current > m_count)
        return Next::Ended;
    m_caption = u"Вопрос  "_qs + num(m_current) + u"  из  "_qs + num(m_count);

    // A position with no number gives 0, which skips the file reads and hands a default record to
    // load.
    const int number = m_numbers.value(m_current - 1, 0);
    QuestionRecord record;
    ChoiceList choices;
    if (number >= 1 && number <= 99) {
        record = TestFolder::readRecord(m_folder, number);
        const AnswerKind kind = record.kind();
        if (kind == AnswerKind::S || kind == AnswerKind::Z)
            choices = TestFolder::readChoiceList(m_folder, number);
    }
    record.number = number;
    m_error = QuestionSetup::load(m_question, record, choices, m_options.exOtv, clock);
    m_question.loadFailed = m_error != QuestionSetup::Error::None;
    // A question that cannot be loaded switches scoring off for the rest of the run, and the
    // report gets a read-error line in its place.
    if (m_question.loadFailed) {
        m_score.scoring = Scoring::None;
        report.readError(m_current);
        return Next::ReadError;
    }

    // The points note of the caption.
    if (m_score.scoring != Scoring::None) {
        // An unverified typed answer is worth nothing. -1 on a radio question means the points
        // depend on the answer given, so the caption names no fixed figure.
        int max = m_question.typed() && !m_question.verified ? 0 : record.points();
        if (max == -1 && m_question.kind == QuestionKind::Radio) {
            m_caption += u".  Баллы начисляются в зависимости от ответа"_qs;
        } else {
            // Anything outside 1..100, including -1 on a non-radio question, counts as 0 and
            // raises the zero-points flag that finish turns into a warning.
            if (max < 1 || max > 100) {
                max = 0;
                m_score.zeroPoints = true;
            }
            if (max > 0)
                m_caption += u".  Баллов за ответ: "_qs + num(max);
        }
        m_score.questionMax = max;
    }
    return Next::Question;
}

// --- Clock ---

bool TestRun::tick()
{
    if (!questionOnScreen() || m_finished)
        return false;
    ++m_elapsed;
    if (m_options.limTime) {
        --m_remaining;
        if (m_remaining < 1) {
            // 200 marks a time-out for finish; returning true tells the caller the run is over.
            m_current = 200;
            return true;
        }
    }
    return false;
}

QString TestRun::elapsedText() const { return m_elapsed < 0 ? u"-"_qs : durationText(m_elapsed); }

QString TestRun::remainingText() const
{
    return !m_options.limTime || m_elapsed < 0 ? u"-"_qs : durationText(m_remaining);
}

// --- End ---

void TestRun::addUnreached()
{
    // The questions never reached still count towards the maximum (they gain nothing);
    // the one on screen when the time ran out or the run was stopped is among them.
    if (m_score.answered >= m_count || m_score.scoring == Scoring::None)
        return;
    const IniFile testIni(TestFolder::filePath(m_folder, TestFolder::kTestIni));
    const IniFile pointsIni(TestFolder::filePath(m_folder, TestFolder::kPointsIni));
    // The positions after the answered ones are the unreached questions; the loop stops as soon as
    // scoring has been switched off.
    for (int p = m_score.answered + 1; p <= m_count && m_score.scoring != Scoring::None; ++p) {
        const QuestionRecord record = TestFolder::readRecord(testIni, m_numbers.value(p - 1, 0));
        if (record.flg == u"V")
            continue;
        const int bls = record.points();
        // A radio question scored by table needs a result string of exactly 8 characters with a
        // single V. A V at index 2 makes answer 3 the correct one; any other shape switches
        // scoring off.
        if (bls == -1 && record.flg == u"R") {
            const int correct = int(record.res.indexOf(u'V')) + 1;
            if (record.res.size() != 8 || record.res.count(u'V') != 1) {
                m_score.scoring = Scoring::None;
                break;
            }
            PointsTable table;
            for (int k = 1; k <= 8; ++k)
                table.points[k - 1] = TestFolder::readPoints(pointsIni, record.number, k);
            const Judge::TablePoints t = Judge::tablePoints(table, correct, correct);
            if (!t.valid)
                m_score.scoring = Scoring::None;
            else
                m_score.maxPoints += t.max;
        } else if (bls <= 0 || bls > 100) {
            m_score.zeroPoints = true;
        } else {
            m_score.maxPoints += bls;
        }
    }
}

void TestRun::finish(const QDateTime &now)
{
    // End state 1 for a run that went past its last question (positions never exceed 100), 2 for
    // the time-out mark 200, and 0 from 250 up.
    m_endState = m_current < 150 ? 1 : m_current < 250 ? 2 : 0;

    // Totals.
    addUnreached();
    RunScore &s = m_score;
    // With no points to reach, no percent can be worked out, so scoring is dropped.
    if (s.scoring != Scoring::None && s.maxPoints <= 0)
        s.scoring = Scoring::None;
    m_percent = m_grade = m_band = 0;
    QString result;
    if (s.scoring != Scoring::None) {
        m_percent = Judge::percent(s.gained, s.maxPoints);
        const ResultTexts texts = TestFolder::readResultTexts(m_folder);
        if (s.scoring == Scoring::Grade) {
            m_grade = Judge::grade(m_percent, m_ownPercents ? m_options.ots : Judge::kStandardBounds);
            result = m_grade == 0 ? u"<ОШИБКА ОПРЕДЕЛЕНИЯ ОЦЕНКИ>"_qs : texts.ds[m_grade - 1];
        } else {
            m_band = Judge::band(s.gained, m_sumBounds);
            result = texts.ds[m_band - 1];
        }
    }

    // The end texts and the log tail.
    EndTexts &t = m_texts;
    t = EndTexts();
    t.summary = u"Получены ответы на "_qs + num(s.answered) + u" вопрос"_qs + pluralEnding(s.answered) + u" из "_qs
                + num(m_count);
    // Start date and time, then the time of the end alone: "05.03.2026 9:07:02/9:08:03".
    m_logTail = m_startText + u'/' + DateText::time(now.time()) + u", "_qs + elapsedText();
    t.summary += u"\r\nВремя начала/завершения, длительность: "_qs + m_logTail;
    // m_logTail is rebuilt with the counts in front. For example, 12 of 20 answered, with 10
    // right, 2 wrong, 1 skipped, none unverifiable and 61 seconds, gives "12/20•10•2•1•0•", then
    // CRLF and the times ending in "1 мин  1 сек •".
    m_logTail = num(s.answered) + u'/' + num(m_count) + kBullet + num(s.right) + kBullet + num(s.wrong) + kBullet
                + num(s.skipped) + kBullet + num(s.unverifiable) + kBullet + u"\r\n"_qs + m_logTail + kBullet;
    t.counts = u"\r\nПравильных ответов: "_qs + num(s.right) + u"\r\nНеправильных ответов: "_qs + num(s.wrong);
    if (m_options.skip)
        t.counts += u"\r\nИз них пропущенных: "_qs + num(s.skipped);
    t.counts += u"\r\nНепроверяемый ввод с клавиатуры: "_qs + num(s.unverifiable);
    if (s.scoring != Scoring::None) {
        t.points = u"Вы набрали "_qs + num(s.gained) + u" балл"_qs + pluralEnding(s.gained) + u"  [max="_qs
                   + num(s.maxPoints) + u']';
        // A scored run appends the percent, gained/max and the grade, with "-" for a sum test's
        // grade; an unscored run appends "-•-•" for both fields.
        m_logTail += num(m_percent) + u"%, "_qs + num(s.gained) + u'/' + num(s.maxPoints) + kBullet;
        if (s.scoring == Scoring::Grade) {
            t.points += u"\r\nОценка: "_qs + num(m_grade);
            m_logTail += num(m_grade) + kBullet;
        } else {
            m_logTail += u'-' + QString(kBullet);
        }
        // Questions worth zero points, unanswered questions or skips make the result provisional:
        // a grade gets an asterisk note, and the summary lists each reason.
        const bool unanswered = s.answered != m_count;
        if (s.zeroPoints || unanswered || s.skipped > 0) {
            if (s.scoring == Scoring::Grade)
                t.points += u"*\r\n*Итоговую оценку выставит учитель"_qs;
            t.summary += u"\r\n\r\n<Внимание!>"_qs;
            if (s.zeroPoints)
                t.summary += u"\r\n -> Были вопросы с нулевым начислением баллов"_qs;
            if (unanswered)
                t.summary += u"\r\n -> Не получены ответы на все вопросы"_qs;
            if (s.skipped > 0)
                t.summary += u"\r\n -> Были пропущенные вопросы"_qs;
        }
        t.result = result;
    } else {
        m_logTail += u'-' + QString(kBullet) + u'-' + kBullet;
    }

    // The end message shows the result with its caption only when the save type lets it be
    // seen; the final block of the report takes the result text as it is then.
    const SaveType type{m_saveType};
    // Save types with a code below 2 always show the result; higher codes show it only when their
    // type allows the result text.
    m_resultShown = !t.result.isEmpty() && (type.code < 2 || type.showResultText());
    if (m_resultShown)
        t.result = u"\r\nИтог теста:  "_qs + t.result;
    m_finished = true;
}

QString TestRun::endMessage() const
{
    const SaveType type{m_saveType};
    const bool all = type.code < 2; // manual save and plain autosave show everything
    QStringList parts{m_texts.summary};
    if (all || type.showCounts())
        parts.append(m_texts.counts);
    if (!m_texts.points.isEmpty() && (all || type.showPoints()))
        parts.append(u"\r\n"_qs + m_texts.points);
    if (m_resultShown)
        parts.append(m_texts.result);
    return parts.join(u"\r\n"_qs);
}
