#include "results/ShareLock.h"

#include "results/SafeWrite.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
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
// here was left behind (as a killed process leaves it).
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
        // EIO: a FUSE SMB client's answer while another computer is at the same name.
        if ((errno != EBUSY && errno != ETXTBSY && errno != EIO) || deadline.hasExpired())
            return false;
        QThread::msleep(pause + QRandomGenerator::global()->bounded(pause));
        pause = std::min(pause * 2, 100);
    }
}

enum class Seen {
    Gone,
    Present,
    NoOwner
};

// The lock's owner text. Gone when there is no lock any more; NoOwner when the lock folder
// is there without its owner file (its maker is about to write it, or died first), or when
// the client only thinks it is there. An old lock that is a plain file is read as its own
// owner text.
QByteArray readOwner(const QByteArray &lock, Seen *seen)
{
    *seen = Seen::Present;
    int fd = ::open((lock + "/owner").constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOTDIR)
        fd = ::open(lock.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        struct stat st;
        if (::stat(lock.constData(), &st) != 0 && errno == ENOENT)
            *seen = Seen::Gone;
        else if (e == ENOENT)
            *seen = Seen::NoOwner;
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
    return "host=" + QSysInfo::machineHostName().toUtf8() + "\nboot=" + bootId()
           + "\npid=" + QByteArray::number(qint64(::getpid())) + '\n';
}

ShareLock::ShareLock(const QString &path, int waitMs)
    : m_path(path)
{
    const QByteArray dir = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    QElapsedTimer waited;
    waited.start();
    QByteArray seen;
    QElapsedTimer seenFor, lastLook; // how long `seen` has held it; when it was last read
    QElapsedTimer failingFor; // how long the share has answered with passing errors
    // What a share answers for a moment while another computer holds or removes a name (SMB:
    // "delete pending" comes back as an I/O error, even for a look at the folder around
    // it; sshfs makes a folder, then looks at it, and says ENOENT when it went meanwhile):
    // waited out, up to a few seconds in a row, since a share that is gone keeps answering
    // so. Other errors (no rights, read-only, no folder) are the answer at once.
    const auto passing = [&](int e) {
        struct stat st;
        const bool maybe = e == EIO || e == EBUSY || e == ESTALE || e == EAGAIN
                           || (e == ENOENT && ::stat(folder.constData(), &st) == 0);
        if (!failingFor.isValid())
            failingFor.start();
        if (maybe && failingFor.elapsed() < std::min(waitMs, 5000))
            return true;
        m_error = e;
        return false;
    };
    for (;;) {
        // The lock is made whole under a name of its own, then renamed into place: a rename
        // reaches the server whatever the client remembers of the name (sshfs answers mkdir
        // of a name it saw a moment ago from its cache), and the server refuses it while the
        // lock is there with its owner file in it.
        if (m_mine.isEmpty() && !prepare()) {
            if (!passing(errno))
                return;
            QThread::msleep(5 + QRandomGenerator::global()->bounded(20));
            continue;
        }
        if (::rename(m_mine.constData(), dir.constData()) == 0) {
            m_mine.clear();
            m_held = true;
            m_heldFor.start();
            const QMutexLocker locker(&heldMutex);
            heldMarks().insert(field(m_owner, "mark"));
            return;
        }
        if (errno == ENOENT) {
            // Ours was cleared away as a leftover, or the folder went; a FUSE SMB client may
            // also say so of a name that is still there, which must not be left behind.
            dropMine();
            if (!passing(ENOENT))
                return;
            continue;
        }
        failingFor.invalidate();
        // Taken. The owner is read now and then, not at every try: on a share each read is
        // a round trip, and a file being read cannot be deleted by its holder.
        if (!lastLook.isValid() || lastLook.elapsed() >= 100) {
            lastLook.start();
            Seen state;
            const QByteArray owner = readOwner(dir, &state);
            if (state == Seen::Gone)
                continue;
            // A lock folder without its owner is a release or a break half done (or a name
            // a client only remembers): nobody holds it, and removing it fails once a lock
            // with its owner has been renamed there.
            if (state == Seen::NoOwner && (::rmdir(dir.constData()) == 0 || errno == ENOENT))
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
        if (waited.elapsed() >= waitMs) {
            dropMine();
            return;
        }
        QThread::msleep(2 + QRandomGenerator::global()->bounded(8));
    }
}

bool ShareLock::prepare()
{
    const QByteArray mark = QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    m_mine =
        QFile::encodeName(m_path) + '.' + bootId().left(8) + '.' + QByteArray::number(qint64(::getpid())) + '.' + mark;
    if (::mkdir(m_mine.constData(), 0777) != 0) {
        m_mine.clear();
        return false;
    }
    if (SafeWrite::sharedByGroup(QFileInfo(m_path).absolutePath()))
        ::chmod(m_mine.constData(), 02775);
    m_owner = holderId() + "time=" + QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toLatin1()
              + "\nmark=" + mark + '\n';
    const int fd = ::open((m_mine + "/owner").constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    bool written = fd >= 0;
    if (written) {
        SafeWrite::shareFile(fd, m_path);
        written = ::write(fd, m_owner.constData(), size_t(m_owner.size())) == m_owner.size();
        ::close(fd);
    }
    if (!written) {
        const int e = errno;
        dropMine();
        errno = e;
        return false;
    }
    return true;
}

void ShareLock::dropMine()
{
    if (m_mine.isEmpty())
        return;
    if (removeRetrying(m_mine + "/owner", false))
        removeRetrying(m_mine, true);
    m_mine.clear();
}

void ShareLock::clearLeftovers()
{
    // Locks being made by processes that were killed: those of this computer's boot whose
    // process is gone, and any a minute old (a wait is far shorter). Called on release, when
    // this process is making none.
    const QFileInfo info(m_path);
    const QDir folder = info.absoluteDir();
    const QString prefix = info.fileName() + u'.';
    const QStringList names = folder.entryList({prefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QStringList parts = name.mid(prefix.size()).split(u'.');
        if (parts.size() != 3)
            continue; // not one being made (the breakers' folder)
        const QByteArray full = QFile::encodeName(folder.filePath(name));
        bool gone = false;
        if (parts[0].toLatin1() == bootId().left(8)) {
            const qint64 pid = parts[1].toLongLong();
            // This process's own are left from a making that could not be undone at once
            // (the share answered an error): none is being made while a lock is released.
            gone = pid > 0 && (pid == ::getpid() || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH));
        } else {
            struct stat st;
            gone = ::stat(full.constData(), &st) == 0 && QDateTime::currentSecsSinceEpoch() - st.st_mtime > 60;
        }
        if (gone && removeRetrying(full + "/owner", false))
            removeRetrying(full, true);
    }
}

ShareLock::~ShareLock() { release(); }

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
    // A lock broken as stale (this holder was too slow) belongs to someone else now; before
    // kStaleMs no waiter can have judged it so (this process is alive), and the look, a
    // round trip on a share, is spared.
    if (m_heldFor.elapsed() >= kStaleMs / 2 && readOwner(dir, &state) != m_owner)
        return;
    if (removeRetrying(dir + "/owner", false))
        removeRetrying(dir, true);
    // Looking for leftovers costs a listing of the folder, a round trip on a share: at a
    // process's first release of each lock (one started again after a crash clears what it
    // left, of Table.log's lock as of result.ini's) and then at most every 10 s per lock.
    static QHash<QString, QElapsedTimer> lastClear;
    static QMutex clearMutex;
    const QMutexLocker locker(&clearMutex);
    QElapsedTimer &last = lastClear[m_path];
    if (!last.isValid() || last.elapsed() >= 10000) {
        last.start();
        clearLeftovers();
    }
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
        broken =
            isFolder ? removeRetrying(dir + "/owner", false) && removeRetrying(dir, true) : removeRetrying(dir, false);
    }
    ::rmdir(breaker.constData());
    return broken;
}
