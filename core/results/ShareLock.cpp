#include "results/ShareLock.h"

#include "results/SafeWrite.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The marks of the locks this process holds now: a lock of this process whose mark is not
// here was left behind (ShareLock::abandon, as a killed process leaves it).
QMutex heldMutex;
QSet<QByteArray> &heldMarks()
{
    static QSet<QByteArray> marks;
    return marks;
}

QByteArray bootId()
{
    static const QByteArray id = [] {
        QFile f(u"/proc/sys/kernel/random/boot_id"_qs);
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
    }();
    return id;
}

QByteArray field(const QByteArray &owner, const char *key)
{
    const QByteArray mark = QByteArray(key) + '=';
    for (const QByteArray &line : owner.split('\n'))
        if (line.startsWith(mark))
            return line.mid(mark.size());
    return QByteArray();
}

// Whether the holder ran on this computer in this boot and is gone.
bool holderGone(const QByteArray &owner)
{
    if (owner.isEmpty() || bootId().isEmpty() || field(owner, "boot") != bootId())
        return false;
    bool ok = false;
    const qint64 pid = field(owner, "pid").toLongLong(&ok);
    if (!ok || pid <= 0)
        return false;
    if (pid == ::getpid()) {
        const QMutexLocker locker(&heldMutex);
        return !heldMarks().contains(field(owner, "mark"));
    }
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// Removes a file or an empty folder; retried for a while when it is busy (on SMB a file
// another computer has open cannot be deleted). True when it is gone.
bool removeRetrying(const QByteArray &name, bool folder)
{
    const QDeadlineTimer deadline(2000);
    int pause = 2;
    for (;;) {
        if ((folder ? ::rmdir(name.constData()) : ::unlink(name.constData())) == 0 || errno == ENOENT)
            return true;
        if ((errno != EBUSY && errno != ETXTBSY && errno != ENOTEMPTY) || deadline.hasExpired())
            return false;
        QThread::msleep(pause + QRandomGenerator::global()->bounded(pause));
        pause = std::min(pause * 2, 100);
    }
}

enum class Seen { Gone, Present };

// The lock's owner text. Gone when there is no lock any more; an empty text when the lock
// is there without its owner (its maker died before writing it, or is writing it now). An
// old lock that is a plain file is read as its own owner text.
QByteArray readOwner(const QByteArray &lock, Seen *seen)
{
    *seen = Seen::Present;
    int fd = ::open((lock + "/owner").constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOTDIR)
        fd = ::open(lock.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        struct stat st;
        if (::stat(lock.constData(), &st) != 0 && errno == ENOENT)
            *seen = Seen::Gone;
        return QByteArray();
    }
    QByteArray text(1024, Qt::Uninitialized);
    const ssize_t n = ::read(fd, text.data(), size_t(text.size()));
    ::close(fd);
    text.resize(n > 0 ? qsizetype(n) : 0);
    return text;
}

} // namespace

QByteArray ShareLock::holderId()
{
    return "host=" + QSysInfo::machineHostName().toUtf8() + "\nboot=" + bootId() + "\npid="
        + QByteArray::number(qint64(::getpid())) + '\n';
}

ShareLock::ShareLock(const QString &path, int waitMs)
    : m_path(path)
{
    const QByteArray dir = QFile::encodeName(path);
    QElapsedTimer waited;
    waited.start();
    QByteArray seen;
    QElapsedTimer seenFor, lastLook; // how long `seen` has held it; when it was last read
    for (;;) {
        if (::mkdir(dir.constData(), 0777) == 0) {
            if (SafeWrite::sharedByGroup(QFileInfo(path).absolutePath()))
                ::chmod(dir.constData(), 02775);
            const QByteArray mark = QByteArray::number(QRandomGenerator::global()->generate64(), 36);
            m_owner = holderId() + "time=" + QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toLatin1()
                + "\nmark=" + mark + '\n';
            {
                const QMutexLocker locker(&heldMutex);
                heldMarks().insert(mark);
            }
            const int fd = ::open((dir + "/owner").constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd >= 0) {
                SafeWrite::shareFile(fd, path);
                // A holder without its owner text still holds: waiters judge it by time.
                [[maybe_unused]] const ssize_t n = ::write(fd, m_owner.constData(), size_t(m_owner.size()));
                ::close(fd);
            }
            m_held = true;
            return;
        }
        if (errno != EEXIST) {
            m_error = errno;
            return;
        }
        // Taken. The owner is read now and then, not at every try: on a share each read is
        // a round trip, and a file being read cannot be deleted by its holder.
        if (!lastLook.isValid() || lastLook.elapsed() >= 500) {
            lastLook.start();
            Seen state;
            const QByteArray owner = readOwner(dir, &state);
            if (state == Seen::Gone)
                continue;
            if (!seenFor.isValid() || owner != seen) {
                seen = owner;
                seenFor.start();
            }
            if ((holderGone(owner) || seenFor.elapsed() >= kStaleMs) && tryBreak(owner)) {
                seenFor.invalidate();
                continue;
            }
        }
        if (waited.elapsed() >= waitMs)
            return;
        QThread::msleep(2 + QRandomGenerator::global()->bounded(8));
    }
}

ShareLock::~ShareLock()
{
    release();
}

void ShareLock::release()
{
    if (!m_held)
        return;
    m_held = false;
    {
        const QMutexLocker locker(&heldMutex);
        heldMarks().remove(field(m_owner, "mark"));
    }
    const QByteArray dir = QFile::encodeName(m_path);
    Seen state;
    // A lock broken as stale (this holder was too slow) belongs to someone else now.
    if (readOwner(dir, &state) != m_owner)
        return;
    if (removeRetrying(dir + "/owner", false))
        removeRetrying(dir, true);
}

bool ShareLock::tryBreak(const QByteArray &seenOwner)
{
    const QByteArray dir = QFile::encodeName(m_path);
    const QByteArray breaker = dir + ".break";
    if (::mkdir(breaker.constData(), 0777) != 0) {
        // Another waiter is breaking it; one that died doing so leaves its folder, which
        // is cleared once it is older than a stale lock.
        struct stat st;
        if (errno == EEXIST && ::stat(breaker.constData(), &st) == 0
            && QDateTime::currentSecsSinceEpoch() - st.st_mtime > 2 * kStaleMs / 1000)
            ::rmdir(breaker.constData());
        return false;
    }
    bool broken = true;
    Seen state;
    const QByteArray now = readOwner(dir, &state);
    if (state == Seen::Present && now == seenOwner) {
        struct stat st;
        const bool isFolder = ::lstat(dir.constData(), &st) == 0 && S_ISDIR(st.st_mode);
        broken = isFolder ? removeRetrying(dir + "/owner", false) && removeRetrying(dir, true)
                          : removeRetrying(dir, false);
    }
    ::rmdir(breaker.constData());
    return broken;
}
