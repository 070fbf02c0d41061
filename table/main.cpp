// Veritally, the results table: the day's results of every workstation, live.

#include "Services.h"
#include "SingleInstance.h"
#include "TableForm.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include "ProgramStart.h"
#include "Version.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Veritally"_qs);
    QApplication::setApplicationVersion(QStringLiteral(VERITOR_VERSION));
    // Going to the notification area hides the last window; that is no reason to quit.
    QApplication::setQuitOnLastWindowClosed(false);

    QTranslator qtRussian;
    ProgramStart::installRussianQtTexts(qtRussian);

    QCommandLineParser args;
    args.setApplicationDescription(u"Veritally — таблица результатов тестов за день"_qs);
    args.addHelpOption();
    args.addVersionOption();
    args.addOption({u"home"_qs, u"Папка программы: TabOpt.ini, Results, Save, sound."_qs, u"ПАПКА"_qs});
    args.process(app);

    // One copy per computer: a second start ends silently.
    SingleInstance instance(QLatin1String(SingleInstance::kTable));
    if (!instance.tryLock())
        return 0;

    DesktopServices desktop;
    TableForm table(desktop.services(), ProgramStart::programFolder(args.value(u"home"_qs)));
    QObject::connect(&table, &TableForm::closed, &app, &QApplication::quit);
    table.startUp();
    table.show();
    return app.exec();
}
