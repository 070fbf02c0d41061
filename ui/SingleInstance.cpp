#include "SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One message is one line: the text in UTF-8, percent-encoded so that a newline in a file name
// cannot end it early. The holder answers "ok" once it has taken the message.
constexpr char kAck[] = "ok\n";

// The user at the other end of a connected local socket; -1 when it cannot be told.
qint64 peerUid(qintptr descriptor)
{
#ifdef SO_PEERCRED
    struct ucred cred
    { };
    socklen_t size = sizeof cred;
    if (descriptor >= 0 && ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0)
        return qint64(cred.uid);
#else
    Q_UNUSED(descriptor);
#endif
    return -1;
}

// A socket file of this user, not a link to one: a channel made by anyone else is not used.
bool ownSocket(const QString &path)
{
    struct stat st
    { };
    const QByteArray native = QFile::encodeName(path);
    return ::lstat(native.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid();
}

} // namespace

SingleInstance::SingleInstance(const QString &name, const QString &folder)
{
    QString dir = folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : folder;
    if (dir.isEmpty())
        dir = QDir::tempPath();
    m_path = QDir(dir).filePath(name + QStringLiteral(".lock"));
    m_channel = QDir(dir).filePath(name + QStringLiteral(".sock"));
    m_lock = std::make_unique<QLockFile>(m_path);
    // Never stale by age: a program may run for days. A lock whose process is gone is
    // stale whatever its age, and QLockFile removes it on tryLock().
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    m_server.reset(); // closing the server removes its socket file
}

bool SingleInstance::tryLock()
{
    if (m_lock->isLocked())
        return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    return m_lock->tryLock(0);
}

bool SingleInstance::isLocked() const { return m_lock->isLocked(); }

bool SingleInstance::listen(std::function<void(const QString &)> receive)
{
    if (!isLocked())
        return false;
    if (m_server)
        return true;
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, a socket file left by a holder that crashed is ours to replace.
    QLocalServer::removeServer(m_channel);
    if (!server->listen(m_channel))
        return false;
    QLocalServer *s = server.get();
    QObject::connect(s, &QLocalServer::newConnection, s, [s, receive] {
        while (QLocalSocket *socket = s->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (peerUid(socket->socketDescriptor()) != qint64(::getuid())) {
                socket->abort();
                continue;
            }
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, receive] {
                while (socket->canReadLine()) {
                    const QByteArray line = socket->readLine(SingleInstance::kMessageMax + 2).trimmed();
                    socket->write(kAck);
                    socket->flush();
                    receive(QString::fromUtf8(QByteArray::fromPercentEncoding(line)));
                }
                if (socket->bytesAvailable() > SingleInstance::kMessageMax)
                    socket->abort(); // no line end in sight: not one of ours
            });
        }
    });
    m_server = std::move(server);
    return true;
}

bool SingleInstance::send(const QString &message, int timeoutMs) const
{
    const QByteArray line = message.toUtf8().toPercentEncoding() + '\n';
    if (line.size() > kMessageMax)
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    // The holder may have taken the lock a moment ago and not opened its channel yet.
    while (true) {
        if (ownSocket(m_channel)) {
            QLocalSocket socket;
            socket.connectToServer(m_channel);
            if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime())))) {
                socket.write(line);
                if (!socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
                    return false;
                while (!socket.canReadLine()
                       && socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) { }
                return socket.canReadLine() && socket.readLine() == kAck;
            }
        }
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
}
