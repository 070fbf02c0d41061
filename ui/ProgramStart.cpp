#include "ProgramStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ProgramStart {

QString programFolder(const QString &homeOption)
{
    QString dir = homeOption;
    if (dir.isEmpty())
        dir = qEnvironmentVariable("VERITOR_HOME");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath();
    dir = QDir(dir).absolutePath();
    return dir.endsWith(QDir::separator()) ? dir : dir + QDir::separator();
}

void installRussianQtTexts(QTranslator &translator)
{
    if (translator.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}

} // namespace ProgramStart
