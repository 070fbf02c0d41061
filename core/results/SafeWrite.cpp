#include "results/SafeWrite.h"

#include "results/ResultsLog.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool SafeWrite::readAt(int fd, QByteArray &into, qint64 at)
{
    qsizetype done = 0;
    while (done < into.size()) {
        const ssize_t n = ::pread(fd, into.data() + done, size_t(into.size() - done), off_t(at + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool SafeWrite::writeAll(int fd, const QByteArray &bytes, qint64 at)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = at < 0 ? ::write(fd, p, size_t(left)) : ::pwrite(fd, p, size_t(left), off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        p += n;
        left -= n;
        if (at >= 0)
            at += n;
    }
    return true;
}

namespace {

bool writeAndSync(int fd, const QByteArray &bytes, int &err)
{
    if (!SafeWrite::writeAll(fd, bytes) || ::fdatasync(fd) != 0) {
        err = errno;
        return false;
    }
    return true;
}

// The unnamed temporary file of Linux: nothing is left behind whatever happens before it
// gets its name. Returns -1 with errno set when the file system has none.
int openUnnamed(const QByteArray &dir)
{
#ifdef O_TMPFILE
    return ::open(dir.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
#else
    errno = EOPNOTSUPP;
    return -1;
#endif
}

// Hidden temporary names of one target: ".NAME.tmpXXXXXX". Left over only when a process
// was killed between making one and naming the file; the next write of the name clears them.
QString tempPrefix(const QString &path) { return u'.' + QFileInfo(path).fileName() + QStringLiteral(".tmp"); }

void removeLeftovers(const QString &path)
{
    const QDir dir = QFileInfo(path).absoluteDir();
    const QStringList left = dir.entryList({tempPrefix(path) + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : left)
        QFile::remove(dir.filePath(name));
}

SafeWrite::Create createNamed(const QString &path, const QByteArray &bytes, int &err)
{
    using SafeWrite::Create;
    removeLeftovers(path);
    const QByteArray target = QFile::encodeName(path);
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = QFile::encodeName(QFileInfo(path).absolutePath() + u'/' + tempPrefix(path)
                                 + QString::number(QRandomGenerator::global()->generate(), 36));
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        err = errno;
        return Create::Failed;
    }
    SafeWrite::shareFile(fd, QFileInfo(path).absolutePath());
    const bool written = writeAndSync(fd, bytes, err);
    ::close(fd);
    if (!written) {
        ::unlink(temp.constData());
        return Create::Failed;
    }
    // A hard link fails when the name is taken; where there are none, a rename that refuses
    // to replace; where even that is missing, a look before an ordinary rename.
    Create result = Create::Done;
    if (::link(temp.constData(), target.constData()) != 0) {
        const int linkErr = errno;
        if (linkErr == EEXIST) {
            result = Create::Exists;
        } else if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) {
            return Create::Done;
        } else if (errno == EEXIST) {
            result = Create::Exists;
        } else if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
            err = errno;
            result = Create::Failed;
        } else {
            struct stat st;
            if (::lstat(target.constData(), &st) == 0)
                result = Create::Exists;
            else if (::rename(temp.constData(), target.constData()) == 0)
                return Create::Done;
            else {
                err = errno;
                result = Create::Failed;
            }
        }
    }
    ::unlink(temp.constData());
    return result;
}

} // namespace

bool SafeWrite::sharedByGroup(const QString &folder)
{
    struct stat st;
    return ::stat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISGID);
}

void SafeWrite::shareFile(int fd, const QString &folder)
{
    if (fd >= 0 && sharedByGroup(folder))
        ::fchmod(fd, 0664);
}

void SafeWrite::shareFile(const QString &path)
{
    if (sharedByGroup(QFileInfo(path).absolutePath()))
        ::chmod(QFile::encodeName(path).constData(), 0664);
}

bool SafeWrite::makeFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(QDir::cleanPath(path));
    if (::mkdir(name.constData(), 0777) != 0)
        return false;
    // chmod, not the mode of mkdir: the umask would take the group's write access away.
    if (sharedByGroup(QFileInfo(QDir::cleanPath(path)).absolutePath()))
        ::chmod(name.constData(), 02775);
    return true;
}

SafeWrite::Create SafeWrite::createNew(const QString &path, const QByteArray &bytes, int *error)
{
    int err = 0;
    const QString folder = QFileInfo(path).absolutePath();
    const QByteArray dir = QFile::encodeName(folder);
    Create result = Create::Failed;
    const int fd = openUnnamed(dir);
    if (fd >= 0) {
        shareFile(fd, folder);
        if (writeAndSync(fd, bytes, err)) {
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_FOLLOW)
                == 0)
                result = Create::Done;
            else if (errno == EEXIST)
                result = Create::Exists;
            else if (errno == ENOENT && !QFileInfo::exists(u"/proc/self/fd"_qs))
                result = createNamed(path, bytes, err); // no /proc: name a temporary file instead
            else
                err = errno;
        }
        ::close(fd);
    } else if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
        result = createNamed(path, bytes, err); // FUSE, SMB and older file systems
    } else {
        err = errno;
    }
    if (result == Create::Done)
        syncFolder(folder);
    if (error)
        *error = err;
    return result;
}

bool SafeWrite::replace(const QString &path, const QByteArray &bytes, int *error)
{
    removeLeftovers(path);
    const QString folder = QFileInfo(path).absolutePath();
    const QByteArray target = QFile::encodeName(path);
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = QFile::encodeName(folder + u'/' + tempPrefix(path)
                                 + QString::number(QRandomGenerator::global()->generate(), 36));
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    int err = 0;
    bool ok = fd >= 0;
    if (!ok)
        err = errno;
    if (ok) {
        shareFile(fd, folder);
        ok = writeAndSync(fd, bytes, err);
        ::close(fd);
    }
    if (ok) {
        // EEXIST and EBUSY: the old file is open on another computer of an SMB share (EIO
        // while that computer is closing or replacing it).
        QDeadlineTimer deadline(5000);
        int pause = 5;
        while (::rename(temp.constData(), target.constData()) != 0) {
            err = errno;
            if ((err != EEXIST && err != EBUSY && err != ETXTBSY && err != EIO) || deadline.hasExpired()) {
                ok = false;
                break;
            }
            QThread::msleep(pause + QRandomGenerator::global()->bounded(pause));
            pause = std::min(pause * 2, 200);
        }
    }
    if (!ok) {
        if (fd >= 0)
            ::unlink(temp.constData());
        if (error)
            *error = err;
        return false;
    }
    syncFolder(folder);
    return true;
}

namespace {

qint64 statxSize(int dirFd, const char *path, int flags)
{
    struct statx st;
    if (::statx(dirFd, path, flags | AT_STATX_FORCE_SYNC, STATX_SIZE, &st) == 0)
        return qint64(st.stx_size);
    if (errno != ENOSYS && errno != EINVAL)
        return -1;
    struct stat old; // a kernel without statx
    const int r = (flags & AT_EMPTY_PATH) ? ::fstat(dirFd, &old) : ::stat(path, &old);
    return r == 0 ? qint64(old.st_size) : -1;
}

} // namespace

int SafeWrite::openLog(const QByteArray &name)
{
    int fd = -1;
    for (int attempt = 0; attempt < 20 && fd < 0; ++attempt) {
        fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST)
            fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
        if (fd >= 0 || (errno != EEXIST && errno != ENOENT))
            break;
        ::usleep(50000);
    }
    return fd;
}

qint64 SafeWrite::freshSize(int fd) { return statxSize(fd, "", AT_EMPTY_PATH); }

qint64 SafeWrite::freshSize(const QString &path) { return statxSize(AT_FDCWD, QFile::encodeName(path).constData(), 0); }

void SafeWrite::syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

namespace {

// Where the log should end, by its last bytes alone.
qint64 logEnd(const QByteArray &tail, qint64 size)
{
    const QByteArray &header = ResultsLog::header();
    const qint64 base = size - tail.size();
    if (size == 0)
        return 0;
    // The creator writes the header and its record at once: a header cut short goes whole.
    if (base == 0 && size < header.size())
        return header.startsWith(tail) ? 0 : size;

    const qsizetype sep = tail.lastIndexOf("\r\n\r\n");
    if (sep < 0)
        return size; // nothing in reach to measure by
    static const QByteArray table("[TABLE]\r\n");
    qsizetype start = sep + 4;
    qint64 cut = base + sep + 2; // a record cut short goes with the empty line before it
    if (QByteArrayView(tail).sliced(start).startsWith(table)) {
        start += table.size();
        cut = 0; // no whole record after the header: the creator's write was cut short
        if (base != 0)
            return size;
    }
    qsizetype pos = start;
    int lines = 0;
    while (lines < 5) {
        const qsizetype end = tail.indexOf("\r\n", pos);
        if (end < 0)
            break;
        pos = end + 2;
        ++lines;
    }
    if (lines < 5)
        return cut;
    if (pos == tail.size())
        return size;
    // A whole record, then a piece without a line end: an empty line cut short.
    return tail.indexOf("\r\n", pos) < 0 ? base + pos : size;
}

// The file offset of the first damaged record in the whole part of a tail, or -1.
qint64 firstDamage(const QByteArray &tail, qint64 base, qint64 end)
{
    const QByteArrayView whole = QByteArrayView(tail).first(qsizetype(std::max<qint64>(end - base, 0)));
    // From the header when the tail holds the file's start; else from the first record that
    // begins in reach (after an empty line), read as if it followed the header.
    qsizetype from = 0;
    QByteArray text;
    if (base == 0) {
        text = whole.toByteArray();
    } else {
        const qsizetype sep = whole.indexOf("\r\n\r\n");
        if (sep < 0)
            return -1;
        from = sep + 4;
        text = "[TABLE]\r\n" + whole.sliced(from).toByteArray();
    }
    ResultsLog log;
    const ResultsLog::Error e = log.load(text);
    if (!e || e.line < 1)
        return -1;
    // Line e.line of the text: in the tail, the line so many lines after `from`.
    qsizetype pos = from;
    for (int line = base == 0 ? 1 : 2; line < e.line && pos >= 0; ++line) {
        pos = whole.indexOf('\n', pos);
        if (pos >= 0)
            ++pos;
    }
    return pos < 0 ? -1 : base + pos;
}

} // namespace

qint64 SafeWrite::wholeLogEnd(const QByteArray &tail, qint64 size, qint64 *damagedAt)
{
    const qint64 end = logEnd(tail, size);
    if (damagedAt)
        *damagedAt = firstDamage(tail, size - tail.size(), end);
    return end;
}
