// Veritor, the tester: a pupil takes a test here.

#include "Services.h"
#include "SingleInstance.h"
#include "StartForm.h"
#include "TesterContext.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

#include "ProgramStart.h"
#include "Version.h"

// Starts the tester: it builds the Qt application, installs the Russian Qt texts and reads the
// options --home, --test and --exam (help and version end the run inside process). It then takes
// the lock shared with the editor, so a second start ends with status 0 before any window appears.
// The context's braces follow its field order (folder, identity, settings, start stamp, two flags,
// services), so a new field placed before services shifts them; examForced is set afterwards. The
// start window starts up first and then chooses the --test test, if one is given, before the event
// loop runs.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Veritor"_qs);
    QApplication::setApplicationVersion(QStringLiteral(VERITOR_VERSION));

    QTranslator qtRussian;
    ProgramStart::installRussianQtTexts(qtRussian);

    QCommandLineParser args;
    args.setApplicationDescription(u"Veritor — тестирование знаний"_qs);
    args.addHelpOption();
    args.addVersionOption();
    args.addOption({u"home"_qs, u"Папка программы: настройки, тесты, результаты."_qs, u"ПАПКА"_qs});
    args.addOption({u"test"_qs, u"Выбрать тест при запуске: КАТЕГОРИЯ/ПАПКА."_qs, u"ТЕСТ"_qs});
    args.addOption({u"exam"_qs, u"Режим экзамена, что бы ни было в настройках (сеанс \"Veritor — экзамен\")."_qs});
    args.process(app);

    // The tester and the editor share one lock: a second start ends silently.
    SingleInstance instance(QLatin1String(SingleInstance::kTesterAndEditor));
    if (!instance.tryLock())
        return 0;

    QApplication::setStartDragDistance(4);
    DesktopServices desktop;
    TesterContext ctx{ProgramStart::programFolder(args.value(u"home"_qs)),
                      {},
                      {},
                      StartStamp::at(desktop.clock.now()),
                      false,
                      false,
                      desktop.services()};
    ctx.examForced = args.isSet(u"exam"_qs);
    StartForm start(ctx);
    start.startUp();
    if (args.isSet(u"test"_qs))
        start.chooseTest(args.value(u"test"_qs));
    return app.exec();
}
