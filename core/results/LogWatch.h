#pragma once
// @short Tells whether a log file changed since it was last loaded, from one stat() and no read.
//
// The stamp of a file is its size, modification time (to the nanosecond) and inode as one
// stat() call gives them. Comparing the size as well as the time catches two records
// appended within one tick of a coarse file-system clock, and the inode catches a file
// that was replaced by another one.

#include <QByteArray>
#include <QString>

class LogWatch
{
public:
    struct Stamp
    {
        qint64 size = -1; // -1: no such file
        qint64 mtimeNs = 0;
        quint64 inode = 0;

        bool exists() const { return size >= 0; }
        bool operator==(const Stamp &) const = default;
    };

    // The stamp of a file now; a missing file, or anything but a regular file, has none.
    static Stamp stampOf(const QString &path);

    struct Check
    {
        bool changed = false; // the stamp differs from the remembered one: blink
        bool reload = false; // read the file (changed, or forced)
        bool vanished = false; // the file is gone: empty the table
    };

    // A missing file: changed when a stamp was remembered, which is forgotten; vanished.
    // Otherwise changed when its stamp differs from the remembered one; an unchanged file
    // is reloaded only when forced. A file to be reloaded has its stamp remembered.
    Check check(const QString &path, bool force);

    // Whether the file's stamp is still the one check() remembered: a file that changed
    // while it was being read is worth reading again.
    bool unchangedSinceCheck(const QString &path) const { return stampOf(path) == m_stamp; }

    void forget() { m_stamp = Stamp(); }
    bool hasStamp() const { return m_stamp.exists(); }
    Stamp stamp() const { return m_stamp; }

private:
    Stamp m_stamp;
    // The last path asked about and its encoded form, so that a tick costs one stat().
    mutable QString m_path;
    mutable QByteArray m_native;

    const QByteArray &native(const QString &path) const;
    Stamp stampOfNative(const QByteArray &native) const;
};
