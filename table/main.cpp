// Veritally, the results table: the day's results of every workstation, live.

#include "Services.h"
#include "SingleInstance.h"
#include "TableForm.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

// The program folder: --home, else VERITOR_HOME, else the folder of the executable.
static QString programFolder(const QCommandLineParser &args)
{
    QString dir = args.value(u"home"_qs);
    if (dir.isEmpty())
        dir = qEnvironmentVariable("VERITOR_HOME");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath();
    dir = QDir(dir).absolutePath();
    return dir.endsWith(QDir::separator()) ? dir : dir + QDir::separator();
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Veritally"_qs);
    // Going to the notification area hides the last window; that is no reason to quit.
    QApplication::setQuitOnLastWindowClosed(false);

    QTranslator qtRussian;
    if (qtRussian.load(QLocale(QLocale::Russian), u"qtbase"_qs, u"_"_qs,
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtRussian);

    QCommandLineParser args;
    args.setApplicationDescription(u"Veritally — таблица результатов тестов за день"_qs);
    args.addHelpOption();
    args.addOption({u"home"_qs, u"Папка программы: TabOpt.ini, Results, Save, sound."_qs, u"ПАПКА"_qs});
    args.process(app);

    // One copy per computer: a second start ends silently.
    SingleInstance instance(QLatin1String(SingleInstance::kTable));
    if (!instance.tryLock())
        return 0;

    DesktopServices desktop;
    TableForm table(desktop.services(), programFolder(args));
    QObject::connect(&table, &TableForm::closed, &app, &QApplication::quit);
    table.startUp();
    table.show();
    return app.exec();
}
