/*
 * Stamps a log file with one stat() and compares it with the stamp remembered at the last reload;
 * the encoded path is cached so repeat checks skip encoding.
 */
#include "results/LogWatch.h"

#include <QFile>

#include <sys/stat.h>

namespace {

LogWatch::Stamp statStamp(const char *path)
{
    struct stat st;
    if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return LogWatch::Stamp();
    LogWatch::Stamp s;
    s.size = qint64(st.st_size);
    // Nanoseconds since the epoch: 5 s and 7 ns give 5000000007.
    s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.inode = quint64(st.st_ino);
    return s;
}

} // namespace

LogWatch::Stamp LogWatch::stampOf(const QString &path) { return statStamp(QFile::encodeName(path).constData()); }

const QByteArray &LogWatch::native(const QString &path) const
{
    if (path != m_path || (m_native.isEmpty() && !path.isEmpty())) {
        m_path = path;
        m_native = QFile::encodeName(path);
    }
    return m_native;
}

LogWatch::Stamp LogWatch::stampOfNative(const QByteArray &native) const { return statStamp(native.constData()); }

LogWatch::Check LogWatch::check(const QString &path, bool force)
{
    Check c;
    const Stamp now = stampOfNative(native(path));
    // The stamp is cleared here, so a file still missing at the next check is reported vanished
    // but not changed.
    if (!now.exists()) {
        c.changed = m_stamp.exists();
        c.vanished = true;
        m_stamp = Stamp();
        return c;
    }
    c.changed = now != m_stamp;
    if (!c.changed && !force)
        return c;
    m_stamp = now;
    c.reload = true;
    return c;
}
