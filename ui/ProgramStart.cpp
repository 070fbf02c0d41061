/*
 * Startup helpers that find the program's home folder and set up Russian texts. programFolder
 * tries the choices in order: option, environment, run in place, installed. In the installed case
 * it reads the classroom home from home.conf and, through createHomeFrom and copyTree, fills a
 * missing home from the installed demo home. installRussianQtTexts sets the default locale and
 * loads Qt's own translations.
 */
#include "ProgramStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTextStream>
#include <QTranslator>

#include <cstdio>

namespace ProgramStart {

namespace {

QString withSeparator(const QString &path)
{
    const QString dir = QDir(path).absolutePath();
    // The separator is appended only when the path does not already end with one.
    return dir.endsWith(QDir::separator()) ? dir : dir + QDir::separator();
}

// "Home=PATH" from veritor/home.conf of the XDG configuration folders; empty when none says.
QString classroomHome()
{
    const QString conf =
        QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("veritor/home.conf"));
    QFile file(conf);
    if (conf.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    while (!in.atEnd()) {
        // Lines are trimmed and the key matches in any case, so " home = /srv/v " is accepted.
        const QString line = in.readLine().trimmed();
        const qsizetype equals = line.indexOf(u'=');
        if (line.startsWith(u'#') || equals < 0)
            continue;
        if (line.left(equals).trimmed().compare(QLatin1String("Home"), Qt::CaseInsensitive) == 0) {
            const QString path = line.mid(equals + 1).trimmed();
            // The first Home line decides: a relative value gives an empty result, and later lines
            // are not read.
            return QDir::isAbsolutePath(path) ? path : QString();
        }
    }
    return {};
}

bool copyTree(const QString &from, const QString &to, QString *error)
{
    QDir source(from);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    // The destination root is made first, so an empty source still yields an empty folder.
    if (!QDir().mkpath(to)) {
        *error = QDir::toNativeSeparators(to);
        return false;
    }
    while (it.hasNext()) {
        const QString path = it.next();
        // relativeFilePath keeps the folder structure: with from "/d", "/d/tests/a.txt" goes to to
        // + "/tests/a.txt".
        const QString target = to + QDir::separator() + source.relativeFilePath(path);
        const bool ok = it.fileInfo().isDir() ? QDir().mkpath(target) : QFile::copy(path, target);
        if (!ok) {
            *error = QDir::toNativeSeparators(target);
            return false;
        }
        if (!it.fileInfo().isDir())
            QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    }
    return true;
}

} // namespace

QString installedDemoHome(const QString &executableFolder)
{
    const QString demo = QDir(executableFolder).absoluteFilePath(QStringLiteral("../share/veritor/home"));
    return QFileInfo(demo).isDir() ? QDir::cleanPath(demo) : QString();
}

bool createHomeFrom(const QString &demoHome, const QString &home, QString *error)
{
    QString failed;
    // An existing path, whether a file or a folder, is left untouched and counts as success.
    if (QFileInfo::exists(home))
        return true;
    const QString parent = QFileInfo(QDir::cleanPath(home)).absolutePath();
    // The process id in the name keeps two programs starting at once from sharing one temporary
    // folder.
    const QString temporary =
        parent + QStringLiteral("/.veritor-home-") + QString::number(QCoreApplication::applicationPid());
    // Any folder already under this name is removed, so the copy starts empty.
    QDir(temporary).removeRecursively();
    bool ok = QDir().mkpath(parent) && copyTree(demoHome, temporary, &failed);
    if (ok && !QDir().rename(temporary, home))
        ok = QFileInfo::exists(home); // another program made it at the same moment
    if (!ok) {
        QDir(temporary).removeRecursively();
        // failed is set only by copyTree, so a failed parent mkpath or rename gives the message
        // without the bracketed part.
        if (error)
            *error = u"Не удалось создать домашнюю папку "_qs + QDir::toNativeSeparators(home)
                     + (failed.isEmpty() ? QString() : u" (ошибка записи: "_qs + failed + u')');
    }
    return ok;
}

QString programFolder(const QString &homeOption, const QString &executableFolder)
{
    // The option wins over everything else and is not checked for existence.
    if (!homeOption.isEmpty())
        return withSeparator(homeOption);
    const QString fromEnvironment = qEnvironmentVariable("VERITOR_HOME");
    if (!fromEnvironment.isEmpty())
        return withSeparator(fromEnvironment);
    const QString demo = installedDemoHome(executableFolder);
    if (demo.isEmpty())
        return withSeparator(executableFolder);

    QString home = classroomHome();
    if (home.isEmpty())
        home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/veritor");
    QString error;
    if (!createHomeFrom(demo, home, &error))
        std::fprintf(stderr, "%s\n", qPrintable(error));
    return withSeparator(home);
}

QString programFolder(const QString &homeOption)
{
    // applicationDirPath needs the application object to exist.
    return programFolder(homeOption, QCoreApplication::applicationDirPath());
}

void installRussianQtTexts(QTranslator &translator)
{
    // The whole interface is Russian, whatever the account's locale (LANG=C.UTF-8 on many
    // installs): dates, numbers and sizes in Qt's own dialogs follow it too.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // Looks for qtbase_ plus the Russian locale's name in Qt's translations folder. If loading
    // fails, the translator is not installed and Qt's dialogs keep their built-in texts.
    if (translator.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}

} // namespace ProgramStart
