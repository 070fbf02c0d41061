// crashdriver: the tester, headless, taking test runs one after another on a home folder, for
// tst_crash to kill at random moments. Every answer of run r at position p is drawn from the
// seed, r and p alone, so that whoever reads the reports can tell what each answer had to be.
// A journal found at the start is taken up (every question is answered "yes").
//
// crashdriver --home DIR --seed N --runs R
// Output, one line each, flushed: "UP", "B r" a run begins, "R r k" the journal holds run r in
// progress with k answers and is about to be taken up, "G r c" run r goes on after c answers,
// "A r p a" answer a (0: skipped) given at position p and journaled, "S r" the last
// answer is about to be given (the save follows), "V r" saved, "M text" a message shown,
// "DONE" after run R. Exit status 0, or 3 when a run could not start, 4 when a save failed.
// With --tear-log PERMILLE [--tear-after N], the log append after N whole ones (0 by default)
// writes that share of its record's bytes (at least one, never all), says "T", and the
// driver kills itself with SIGKILL while it holds the log's lock.
// With --tear-answers PERMILLE, the first append to Answers.jsonl writes that share of its
// line's bytes (none for 0, the whole line for 1000), says "U", and the driver kills itself
// the same way: the report and its record are saved, its journal still says "saving".

#include "CrashAnswer.h"
#include "results/AnswersLog.h"
#include "results/ResultsLog.h"
#include "run/RunJournal.h"
#include "Services.h"
#include "StartForm.h"
#include "TesterContext.h"
#include "TestForm.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

void say(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Yes to every question; messages are told on the output.
class YesDialogs : public ScriptedDialogs
{
protected:
    void showMessage(Icon, const QString &title, const QString &text) override
    {
        say(u"M "_qs + title + u": "_qs + QString(text).replace(u"\r\n"_qs, u" | "_qs));
    }
    Answer askQuestion(const QString &, const QString &, Buttons, Icon, Answer) override { return Answer::Yes; }
    void showMessageWindow(const QString &, const QString &) override { }
};

int tearPermille = 0;
int appendsBeforeTear = 0;

void tearAppend(int fd, const QByteArray &bytes, qint64 at)
{
    if (appendsBeforeTear-- > 0)
        return;
    const qsizetype part = std::clamp<qsizetype>(bytes.size() * tearPermille / 1000, 1, bytes.size() - 1);
    if (::pwrite(fd, bytes.constData(), size_t(part), off_t(at)) != part || ::fdatasync(fd) != 0)
        std::abort();
    say(u"T"_qs);
    ::raise(SIGKILL);
}

int tearAnswersPermille = 0;

void tearAnswers(int fd, const QByteArray &bytes, qint64 at)
{
    const qsizetype part = std::clamp<qsizetype>(bytes.size() * tearAnswersPermille / 1000, 0, bytes.size());
    if (part > 0 && (::pwrite(fd, bytes.constData(), size_t(part), off_t(at)) != part || ::fdatasync(fd) != 0))
        std::abort();
    say(u"U"_qs);
    ::raise(SIGKILL);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto value = [&](const QString &name) { return args.value(args.indexOf(name) + 1); };
    const QString home = QDir::cleanPath(value(u"--home"_qs)) + u'/';
    const quint64 seed = value(u"--seed"_qs).toULongLong();
    const int runs = value(u"--runs"_qs).toInt();
    if (args.contains(u"--tear-log"_qs)) {
        tearPermille = value(u"--tear-log"_qs).toInt();
        appendsBeforeTear = args.contains(u"--tear-after"_qs) ? value(u"--tear-after"_qs).toInt() : 0;
        ResultsLog::beforeAppendWrite = tearAppend;
    }
    if (args.contains(u"--tear-answers"_qs)) {
        tearAnswersPermille = value(u"--tear-answers"_qs).toInt();
        AnswersLog::beforeAppendWrite = tearAnswers;
    }

    YesDialogs dialogs;
    SoundPlayer sound{SoundPlayer::Output::Silent};
    ShellActions shell{ShellActions::Mode::Record};
    SystemClock clock;
    RecordingPrinting printing;
    // One day folder for every start, whenever the driver runs.
    TesterContext ctx{home,
                      {},
                      {},
                      StartStamp::at(QDateTime(QDate(2026, 3, 5), QTime(9, 0, 0))),
                      false,
                      false,
                      Services{dialogs, sound, shell, clock, printing}};
    StartForm form(ctx);
    form.startUp(0);
    say(u"UP"_qs);
    // A run in progress in the journal is resumed (one whose last answer was journaled before
    // its end was ends at once and is saved).
    for (const QString &name : QDir(home + u"Results"_qs).entryList({u"CompID_*-Run.journal"_qs}, QDir::Files))
        if (const auto found = RunJournal::read(home + u"Results/"_qs + name);
            found && found->state == RunJournal::State::Running)
            say(u"R "_qs + found->participantName.section(u' ', 1) + u' ' + QString::number(found->answers.size()));
    form.offerJournal();
    TestForm *t = form.testForm();
    if (t->isVisible())
        say(u"G "_qs + form.participant().name.section(u' ', 1) + u' ' + QString::number(form.run().current() - 1));
    else if (!form.choosingView() && form.butSave->isEnabled())
        return 4; // an ended run restored and its save failed

    for (;;) {
        if (!t->isVisible()) {
            form.setChoosingView(true);
            form.comDir->setCurrentIndex(0);
            form.comb->setCurrentIndex(0);
            const int r = form.dayCounter() + 1;
            if (r > runs)
                break;
            form.setParticipant({u"Ученик "_qs + QString::number(r), u"<ручн>"_qs});
            form.startRequest();
            if (!t->isVisible())
                return 3;
            say(u"B "_qs + QString::number(r));
        }
        const QString r = form.participant().name.section(u' ', 1);
        while (t->isVisible()) {
            const TestRun &run = form.run();
            const int p = run.current();
            const int a = crashAnswer(seed, r.toInt(), p, run.question().answerCount);
            const bool last = p == run.count();
            if (last)
                say(u"S "_qs + r);
            if (a == 0) {
                QTest::keyClick(t, Qt::Key_Pause);
            } else {
                QTest::keyClick(t, Qt::Key(Qt::Key_0 + a));
                QTest::keyClick(t, Qt::Key_F9);
            }
            say(u"A "_qs + r + u' ' + QString::number(p) + u' ' + QString::number(a));
            if (last) {
                if (form.butSave->isEnabled())
                    return 4;
                say(u"V "_qs + r);
            }
        }
    }
    say(u"DONE"_qs);
    return 0;
}
