#include "ShellActions.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QUrlQuery>

#ifdef VERITOR_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#endif

bool ShellActions::dispatch(const QString &action, const QUrl &url)
{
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
    return dispatch(QStringLiteral("open"), QUrl::fromLocalFile(fi.absoluteFilePath()));
}

bool ShellActions::openUrl(const QUrl &url)
{
    if (!url.isValid() || url.isEmpty())
        return false;
    return dispatch(QStringLiteral("open"), url);
}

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
    if (m_mode == Mode::Record) {
        m_calls.append({QStringLiteral("show"), fi.absoluteFilePath()});
        return true;
    }
#ifdef VERITOR_HAVE_DBUS
    const QString service = QStringLiteral("org.freedesktop.FileManager1");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && bus.interface()) {
        const auto registered = bus.interface()->isServiceRegistered(service);
        const auto activatable = bus.interface()->activatableServiceNames();
        if ((registered.isValid() && registered.value())
            || (activatable.isValid() && activatable.value().contains(service))) {
            QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/FileManager1"),
                                                               service, QStringLiteral("ShowItems"));
            call << QStringList{url.toString()} << QString();
            const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
            if (reply.type() == QDBusMessage::ReplyMessage) {
                m_calls.append({QStringLiteral("show"), fi.absoluteFilePath()});
                return true;
            }
        }
    }
#endif
    return dispatch(QStringLiteral("open"), QUrl::fromLocalFile(fi.absolutePath()));
}

bool ShellActions::moveToTrash(const QString &path, QString *error)
{
    m_calls.append({QStringLiteral("trash"), path});
    QFile file(path);
    if (!file.exists()) {
        if (error)
            *error = QStringLiteral("Файл не найден: ") + path;
        return false;
    }
    if (m_mode == Mode::Record ? !file.remove() : !file.moveToTrash()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
