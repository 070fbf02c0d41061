#pragma once
// @short The state of one test run: its question list, clock, counters, totals and end texts.
//
// The start window prepares and starts a run; the question window then drives it question by
// question (recordAnswer for the answer on screen, advance to the next one) and ticks its
// clock; at the end the run totals the points and composes the end texts and the log tail.
// Files of the test folder are read when the run needs them, as the tester always did: a
// record when it is shown, the points table when it is judged, the result texts at the end.
//
// The question window's move to the next question (after an answer, a confirmed skip, a
// confirmed stop or the end of time) is:
//     if (run.questionOnScreen()) run.recordAnswer(capture, composer, boxRtf);
//     clear the controls;
//     switch (run.advance(composer, clock)) { Ended: run.finish(now), end message; ... }
// A modal box may return after the time ran out and ended the run: check finished().

#include "clock/Clock.h"
#include "files/TestFolder.h"
#include "run/Judge.h"
#include "run/QuestionSetup.h"
#include "run/ReportComposer.h"
#include "run/RunTexts.h"

#include <array>
#include <QDateTime>
#include <QList>
#include <QString>
#include <utility>

class IniFile;
struct TesterSettings;

// The tester's settings that shape a run.
struct RunOptions
{
    bool limTime = false; // LIMTIME: the run has a time limit of cntTime minutes
    int cntTime = 20; // CNTTIME
    int limVpr = 50; // LIMVPR: most questions asked (0: all)
    bool arSort = false; // ARSORT: questions shuffled
    bool exOtv = false; // EXOTV: answers shuffled
    bool skip = false; // SKIP: the skip button is shown
    bool qFormat = false; // QFORMAT: short result format
    bool blockRazb = false; // BLOCKRAZB: no analysis in reports
    bool persOwn = false; // PERSOWN: own grade bounds ots
    std::array<int, 4> ots{19, 39, 59, 79};

    static RunOptions from(const TesterSettings &settings);
};

class TestRun
{
public:
    // The texts and the shuffle of RunTexts, under the names the windows know.
    static QString pluralEnding(int n) { return RunTexts::pluralEnding(n); }
    static QString durationText(int seconds) { return RunTexts::durationText(seconds); }
    template<typename List>
    static void shuffle(List &list, Clock &clock)
    {
        RunTexts::shuffle(list, clock);
    }

    // --- Start ---

    // Records 1..99 of test.ini that a run asks: status "+", a description of 3 or more
    // characters and a known answer kind.
    static QList<int> askableNumbers(const IniFile &testIni);
    // Starts afresh on the test in `folder`: the question list (shuffled when the options say
    // so) and the count to ask. saveType is the type chosen for this run. Returns the count;
    // 0 means there is no question to ask.
    int prepare(const QString &folder, const TestProperties &test, int saveType, const RunOptions &options,
                Clock &clock);
    // "Будет задано 3 вопроса.\r\nЛимит времени: 20 мин.\r\nНачать тест?"
    QString confirmationText() const;
    // After the confirmation: the scoring checks, counters at 0, the clock, the log tail.
    void start(const QDateTime &now);
    // The header lines of the report; dayNumber is today's saved results of the test + 1.
    QString headerText(int compId, int dayNumber) const;
    ReportStyle reportStyle() const;

    // --- Questions ---

    // A question is on screen: moving on judges it (not after a stop or the end of time).
    bool questionOnScreen() const { return m_current >= 1 && m_current <= 99; }
    // Judges the answer on screen and writes its block into the report.
    Judgement recordAnswer(const Capture &capture, ReportComposer &report, const ReportComposer::BoxRtf &box);
    enum class Next {
        Question,
        ReadError,
        Ended
    };
    // Moves to the next position and loads its record into question(). A record that fails
    // its checks switches scoring off and writes the read-error line; the window shows
    // "Ошибка чтения вопроса!" and goes on. Ended: call finish().
    Next advance(ReportComposer &report, Clock &clock);
    const QuestionState &question() const { return m_question; }
    QuestionSetup::Error readError() const { return m_error; }
    // The text of the typing box right after loading (trimmed here).
    void setInitialTyping(const QString &text) { m_question.initialTyping = text.trimmed(); }
    // "Вопрос  2  из  10" with the points note.
    QString questionCaption() const { return m_caption; }

    // --- Clock and stop ---

    // One second passed. True when the time limit ran out: the next load ends the run.
    bool tick();
    // The participant confirmed the stop: the next load ends the run without judging.
    void stop() { m_current = 300; }
    // The status-bar panels: "-" until the first tick.
    QString elapsedText() const;
    QString remainingText() const;

    // --- End ---

    // Totals, grade or band, result text, the end texts and the log tail at time `now`.
    void finish(const QDateTime &now);
    // What the end message shows, as far as the save type lets the participant see it.
    QString endMessage() const;
    bool finished() const { return m_finished; }

    // --- State ---

    const QString &folder() const { return m_folder; }
    const TestProperties &test() const { return m_test; }
    const RunOptions &options() const { return m_options; }
    int saveType() const { return m_saveType; }
    const QList<int> &numbers() const { return m_numbers; }
    int count() const { return m_count; }
    int current() const { return m_current; }
    const RunScore &score() const { return m_score; }
    bool ownPercents() const { return m_ownPercents; }
    const std::array<int, 4> &sumBounds() const { return m_sumBounds; }
    int elapsed() const { return m_elapsed; }
    int remaining() const { return m_remaining; }
    const QString &startText() const { return m_startText; }
    int endState() const { return m_endState; } // 1 all answered, 2 time ran out, 0 stopped
    int percent() const { return m_percent; }
    int grade() const { return m_grade; }
    int band() const { return m_band; }
    const EndTexts &texts() const { return m_texts; }
    // The two lines for Table.log, CR LF between them.
    const QString &logTail() const { return m_logTail; }

private:
    void addUnreached();

    QString m_folder;
    TestProperties m_test;
    RunOptions m_options;
    int m_saveType = 0;
    QList<int> m_numbers;
    int m_count = 0;
    int m_current = 0;
    RunScore m_score;
    bool m_ownPercents = false;
    std::array<int, 4> m_sumBounds{};
    int m_elapsed = -1, m_prevElapsed = -1, m_remaining = 0;
    QString m_startText;
    QuestionState m_question;
    QuestionSetup::Error m_error = QuestionSetup::Error::None;
    QString m_caption;
    int m_endState = 0;
    int m_percent = 0, m_grade = 0, m_band = 0;
    bool m_resultShown = false;
    bool m_finished = false;
    EndTexts m_texts;
    QString m_logTail;
};
