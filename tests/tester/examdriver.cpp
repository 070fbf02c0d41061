// examdriver: the tester on a real X display, for exam_x11_test.sh to try leaving a run with real
// key and pointer events. The questions the tester asks are answered Yes; the run is driven by
// the keys the script sends to the question window.
//
// examdriver --home DIR --test CATEGORY/FOLDER [--exam] [--boxes]
// Output, one line each, flushed: "RUN" when the question window is up and (in exam mode) holds
// the session, "Q n" when question n is shown, "M text" a message, then at the run's end one
// "EXAM line" per line exam mode adds to the report and "END". A line "STOP" on the input asks
// the question window to stop the run, as its stop command does; "QUIT" ends the driver. With
// --boxes the tester's own message boxes come up (Qt's), else every question is answered Yes;
// "ACTIVE title" tells the window that has the focus whenever it changes.

#include "ExamLock.h"
#include "QtDialogs.h"
#include "Services.h"
#include "StartForm.h"
#include "TesterContext.h"
#include "TestForm.h"

#include <QApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <unistd.h>

namespace {

void say(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Once set (the run has begun, with --boxes), questions are asked in Qt's own boxes.
Dialogs *g_boxes = nullptr;

class YesDialogs : public ScriptedDialogs
{
protected:
    void showMessage(Icon, const QString &, const QString &text) override
    {
        say(u"M "_qs + QString(text).replace(u"\r\n"_qs, u" | "_qs).replace(u'\r', u" | "_qs));
    }
    Answer askQuestion(const QString &title, const QString &text, Buttons buttons, Icon icon, Answer def) override
    {
        return g_boxes ? g_boxes->question(title, text, buttons, icon, def) : Answer::Yes;
    }
    void showMessageWindow(const QString &, const QString &) override { }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto value = [&](const QString &name) { return args.value(args.indexOf(name) + 1); };
    const QString home = QDir::cleanPath(value(u"--home"_qs)) + u'/';

    YesDialogs dialogs;
    SoundPlayer sound{SoundPlayer::Output::Silent};
    ShellActions shell{ShellActions::Mode::Record};
    QtDialogs boxes{shell, sound};
    SystemClock clock;
    RecordingPrinting printing;
    TesterContext ctx{
        home, {}, {}, StartStamp::at(clock.now()), false, false, Services{dialogs, sound, shell, clock, printing}};
    ctx.examForced = args.contains(u"--exam"_qs);
    StartForm form(ctx);
    form.startUp(0);
    if (!form.chooseTest(value(u"--test"_qs)))
        return 3;
    form.setParticipant({u"Экзамен Проверка"_qs, u"<ручн>"_qs});
    TestForm *t = form.testForm();
    QObject::connect(t, &TestForm::finished, &app, [&] {
        for (const QString &line : form.examLog().reportLines())
            say(u"EXAM "_qs + line);
        say(u"END"_qs);
        QTimer::singleShot(300, &app, &QCoreApplication::quit);
    });

    int shown = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &app, [&] {
        if (!t->running())
            return;
        if (shown == 0 && t->isActiveWindow())
            say(u"RUN"_qs);
        if (shown != form.run().current() && t->isActiveWindow()) {
            shown = form.run().current();
            say(u"Q "_qs + QString::number(shown));
        }
    });
    watch.start(50);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        const QByteArray command(buffer, int(n));
        if (command.contains("STOP"))
            t->requestStop();
        if (command.contains("QUIT"))
            QCoreApplication::exit(0);
    });

    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &app, [](QWindow *w) {
        if (w)
            say(u"ACTIVE "_qs + w->title());
    });

    form.startRequest();
    if (!t->isVisible())
        return 3;
    if (args.contains(u"--boxes"_qs))
        g_boxes = &boxes;
    return app.exec();
}
