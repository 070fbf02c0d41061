/*
 * Carries out ShellActions' requests by turning paths and mail addresses into URLs for the
 * desktop's handlers, starting programs detached, and moving files to the home trash. Requests are
 * logged in m_calls, and in Record mode the desktop is never called, so tests read the log
 * instead. openPath, openUrl and openMail check their input and then share dispatch.
 * showInFileManager tries the file-manager service over D-Bus when built with it and otherwise
 * opens the parent folder. moveToTrash makes the trash folders first and checks the result
 * afterwards.
 */
#include "ShellActions.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrlQuery>

#ifdef VERITOR_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#endif

bool ShellActions::dispatch(const QString &action, const QUrl &url)
{
    // A local file is logged as a plain path and any other URL as its text, so tests can compare
    // paths directly. The entry is made before the mode check, so both modes log alike.
    m_calls.append({action, url.isLocalFile() ? url.toLocalFile() : url.toString()});
    if (m_mode == Mode::Record)
        return true;
    return QDesktopServices::openUrl(url);
}

bool ShellActions::openPath(const QString &path)
{
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists())
        return false;
    // The path is made absolute so that the URL and the logged path name the same file whatever
    // the current folder is.
    return dispatch(QStringLiteral("open"), QUrl::fromLocalFile(fi.absoluteFilePath()));
}

bool ShellActions::startProgram(const QString &program, const QStringList &arguments)
{
    // The arguments are logged apart from the program, the same way startDetached takes them, so
    // no shell splits or quotes them.
    m_calls.append({QStringLiteral("start"), program, arguments});
    if (m_mode == Mode::Record)
        return true;
    return QProcess::startDetached(program, arguments);
}

bool ShellActions::openUrl(const QUrl &url)
{
    // An empty or malformed URL is refused here and never logged, so the log holds only what would
    // have reached the desktop.
    if (!url.isValid() || url.isEmpty())
        return false;
    return dispatch(QStringLiteral("open"), url);
}

// Address a@b with subject Hi gives mailto:a@b?subject=Hi. An empty subject adds no query at all.
QUrl ShellActions::mailUrl(const QString &address, const QString &subject)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    if (!subject.isEmpty()) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("subject"), subject);
        url.setQuery(query);
    }
    return url;
}

bool ShellActions::openMail(const QString &address, const QString &subject)
{
    // An address of only spaces counts as none. The trimmed address goes into the URL, while the
    // subject is passed as given.
    if (address.trimmed().isEmpty())
        return false;
    return dispatch(QStringLiteral("mail"), mailUrl(address.trimmed(), subject));
}

bool ShellActions::showInFileManager(const QString &path)
{
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists())
        return false;
    const QUrl url = QUrl::fromLocalFile(fi.absoluteFilePath());
    // Record mode logs the file's own absolute path, the same target that a successful D-Bus call
    // records.
    if (m_mode == Mode::Record) {
        m_calls.append({QStringLiteral("show"), fi.absoluteFilePath()});
        return true;
    }
#ifdef VERITOR_HAVE_DBUS
    const QString service = QStringLiteral("org.freedesktop.FileManager1");
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The call is made only when the service is running or the bus can start it; otherwise the
    // folder fallback below is used at once.
    if (bus.isConnected() && bus.interface()) {
        const auto registered = bus.interface()->isServiceRegistered(service);
        const auto activatable = bus.interface()->activatableServiceNames();
        if ((registered.isValid() && registered.value())
            || (activatable.isValid() && activatable.value().contains(service))) {
            QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/FileManager1"),
                                                               service, QStringLiteral("ShowItems"));
            call << QStringList{url.toString()} << QString();
            // This blocks for up to 5000 ms. An error reply or a timeout falls through to opening
            // the folder.
            const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
            if (reply.type() == QDBusMessage::ReplyMessage) {
                m_calls.append({QStringLiteral("show"), fi.absoluteFilePath()});
                return true;
            }
        }
    }
#endif
    // Fallback: the folder holding the file opens without the file selected, and it is logged as
    // "open" with the folder rather than "show".
    return dispatch(QStringLiteral("open"), QUrl::fromLocalFile(fi.absolutePath()));
}

namespace {

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

// Makes a folder that the trash needs, owner-only as the freedesktop specifications ask.
bool makePrivateDir(const QString &path)
{
    if (QFileInfo(path).isDir())
        return true;
    const QString parent = QFileInfo(path).absolutePath();
    // The recursion climbs to the first existing ancestor. The parent != path test stops it at the
    // root, whose absolutePath is itself.
    if (parent != path && !makePrivateDir(parent))
        return false;
    // A failed mkdir still counts when the folder exists anyway. Only folders this call made get
    // owner-only permissions.
    if (!QDir().mkdir(path))
        return QFileInfo(path).isDir();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

} // namespace

QString ShellActions::homeTrashDir()
{
    // $XDG_DATA_HOME/Trash, or ~/.local/share/Trash when that is not set (or not absolute).
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
}

bool ShellActions::moveToTrash(const QString &path, QString *error)
{
    // Logged before any check, so even a refused request shows in the log.
    m_calls.append({QStringLiteral("trash"), path});
    // fail stores the reason only when the caller passed an error pointer, and it always returns
    // false, so each failure is a single return.
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo source(path);
    if (path.isEmpty() || !source.exists())
        return fail(QStringLiteral("Файл не найден: ") + native(path));
    QFile file(source.absoluteFilePath());
    if (m_mode == Mode::Record)
        return file.remove() || fail(file.errorString());

    // Qt's move counts on the home trash being there: without it (no ~/.local/share yet) it
    // made "files" and "info" in the current folder and called that the trash. So the home
    // trash is made first, and the move is checked afterwards.
    const QString trash = homeTrashDir();
    for (const QString &dir : {trash + QStringLiteral("/files"), trash + QStringLiteral("/info")})
        if (!makePrivateDir(dir))
            return fail(QStringLiteral("Не удалось создать папку корзины: ") + native(dir));
    if (!file.moveToTrash())
        return fail(QStringLiteral("Система не переместила файл в корзину: ") + file.errorString());
    // Where it went: <trash>/files/<name>, described by <trash>/info/<name>.trashinfo.
    const QFileInfo moved(file.fileName());
    const QDir filesDir = moved.absoluteDir();
    // Example: a file now at T/files/a.txt gives filesDir T/files, its parent T, and info
    // T/info/a.txt.trashinfo.
    const QString info = QFileInfo(filesDir.absolutePath()).absolutePath() + QStringLiteral("/info/") + moved.fileName()
                         + QStringLiteral(".trashinfo");
    // The source must be gone. The checks then require the file to sit under a folder named files,
    // with a regular info file beside it.
    const bool left = !QFileInfo::exists(source.absoluteFilePath());
    if (left && moved.exists() && filesDir.dirName() == QStringLiteral("files") && QFileInfo(info).isFile())
        return true;
    // Not a proper trash entry: the file goes back where it was.
    if (left && moved.exists())
        QFile::rename(moved.absoluteFilePath(), source.absoluteFilePath());
    // The message separates a file that left without a proper entry from one that never left its
    // folder.
    return fail(left ? QStringLiteral("Файл не попал в корзину (нет записи о нем в папке ") + native(trash)
                           + QStringLiteral(")")
                     : QStringLiteral("Файл остался в своей папке"));
}
