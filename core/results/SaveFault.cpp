/*
 * Turns a failed save into a Russian sentence for the person at the computer. reason maps an errno
 * value to a fixed phrase, or to the system's text with the number. diagnose believes the write's
 * own errno for a full disk or a read-only file system. Otherwise it examines the folder with
 * statvfs and access, and uses fileSystemKind and isNetworkKind to decide whether free-space
 * figures count. fileSystemKind climbs to the nearest existing parent before asking statfs.
 */
#include "results/SaveFault.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// statfs f_type values compared by isNetworkKind; any kind not listed here counts as local, so its
// free-space figures are believed.
constexpr quint64 kFuse = 0x65735546, kNfs = 0x6969, kSmb = 0x517B, kCifs = 0xFF534D42, kSmb2 = 0xFE534D42,
                  kNcp = 0x564C, kCoda = 0x73757245, kAfs = 0x5346414F, kCeph = 0x00C36400;

QString systemText(int e)
{
    // Used for any errno without a phrase of its own, and keeps the number so an unfamiliar error
    // can still be told apart.
    return QString::fromLocal8Bit(std::strerror(e)) + QStringLiteral(" (код ") + QString::number(e) + u')';
}

} // namespace

QString SaveFault::reason(int e)
{
    switch (e) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return QStringLiteral("нет места на диске");
    case EROFS: return QStringLiteral("папка доступна только для чтения");
    case EACCES:
    case EPERM: return QStringLiteral("нет прав на запись в папку");
    case ENOTCONN:
    case ECONNABORTED:
    case ECONNRESET:
    case ECONNREFUSED:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ETIMEDOUT:
    case ESTALE:
    case EIO:
    case ENODEV:
    case ENXIO: return QStringLiteral("сетевая папка или диск недоступны");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("папка не найдена");
    case EEXIST: return QStringLiteral("такой файл уже существует");
    case ENAMETOOLONG: return QStringLiteral("слишком длинное имя файла");
    case EMFILE:
    case ENFILE: return QStringLiteral("открыто слишком много файлов");
    case ELOOP: return QStringLiteral("на месте файла стоит ссылка");
    default: return systemText(e);
    }
}

// The checks run in order: the write's errno for a full or read-only disk, then statvfs, the
// read-only flag, free space and rights. Only after all of these does it return `fallback`, and
// then the errno, or EIO's phrase when the write gave none.
QString SaveFault::diagnose(const QString &folder, const QString &fallback, int errnoValue)
{
    switch (errnoValue) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EROFS: return reason(errnoValue);
    default: break;
    }
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    struct statvfs vfs;
    // A statvfs failure is itself the answer, e.g. ENOENT for a missing folder gives "папка не
    // найдена".
    if (::statvfs(path.constData(), &vfs) != 0)
        return reason(errno);
    if (vfs.f_flag & ST_RDONLY)
        return reason(EROFS);
    // Free space is taken as the cause only where the file system's own figures can be
    // trusted: not on a share, whose client may know nothing of the server's disk.
    if (!isNetworkKind(fileSystemKind(folder)) && vfs.f_blocks > 0
        && (vfs.f_bavail == 0 || (vfs.f_favail == 0 && vfs.f_files > 0)))
        return reason(ENOSPC);
    // Search rights are needed too: without X_OK no file inside can be created, even with W_OK.
    if (::access(path.constData(), W_OK | X_OK) != 0)
        return reason(errno);
    if (!fallback.isEmpty())
        return fallback;
    return reason(errnoValue ? errnoValue : EIO);
}

quint64 SaveFault::fileSystemKind(const QString &folder)
{
    QString dir = QDir::cleanPath(QDir(folder).absolutePath());
    // Climbs by QFileInfo::path until the path stops changing ("/" stays "/"), so /mnt/share/a,
    // when missing, is measured at /mnt/share; at most 64 levels.
    for (int depth = 0; depth < 64 && !dir.isEmpty(); ++depth) {
        struct statfs fs;
        if (::statfs(QFile::encodeName(dir).constData(), &fs) == 0)
            return quint64(fs.f_type);
        if (errno != ENOENT && errno != ENOTDIR)
            return 0; // there, but unreachable: no kind to compare
        const QString parent = QFileInfo(dir).path();
        if (parent == dir)
            break;
        dir = parent;
    }
    return 0;
}

bool SaveFault::isNetworkKind(quint64 kind)
{
    for (quint64 k : {kFuse, kNfs, kSmb, kCifs, kSmb2, kNcp, kCoda, kAfs, kCeph})
        if (kind == k)
            return true;
    return false;
}
