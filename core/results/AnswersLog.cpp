#include "results/AnswersLog.h"

#include "results/SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

QString AnswersLog::reportKey(const QString &resultsDir, const QString &reportPath)
{
    return QDir(resultsDir).relativeFilePath(reportPath);
}

QByteArray AnswersLog::reportField(const QString &key)
{
    // The key written as QJsonDocument writes a string, so that it matches the line's bytes.
    const QByteArray object = QJsonDocument(QJsonObject{{"report", key}}).toJson(QJsonDocument::Compact);
    return object.mid(1, object.size() - 2);
}

qint64 AnswersLog::wholeEnd(QByteArrayView bytes) { return bytes.lastIndexOf('\n') + 1; }

bool AnswersLog::holds(const QString &path, const QString &key)
{
    SafeWrite::freshSize(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const QByteArrayView whole = QByteArrayView(bytes).first(wholeEnd(bytes));
    return whole.contains(reportField(key));
}

bool AnswersLog::append(const QString &path, const QByteArray &line, QString *error, int *code)
{
    const QByteArray name = QFile::encodeName(path);
    int err = 0;
    const auto fail = [&](int fd, qint64 cutTo) {
        err = err ? err : errno;
        if (fd >= 0) {
            if (cutTo >= 0 && ::ftruncate(fd, off_t(cutTo)) != 0)
                err = err ? err : errno;
            ::close(fd);
        }
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(err));
        if (code)
            *code = err;
        return false;
    };
    if (line.contains('\n')) {
        errno = EINVAL;
        return fail(-1, -1);
    }
    const int fd = SafeWrite::openLog(name);
    if (fd < 0)
        return fail(-1, -1);
    qint64 size = SafeWrite::freshSize(fd);
    if (size < 0)
        return fail(fd, -1);
    if (size == 0)
        SafeWrite::shareFile(fd, QFileInfo(path).absolutePath());
    if (size > 0) {
        // A line cut short at the end: back to the LF before it (lines are far shorter than
        // the tail read; a longer one is cut at the tail's start).
        QByteArray tail(std::min<qint64>(size, 4 * 1024 * 1024), Qt::Uninitialized);
        if (!SafeWrite::readAt(fd, tail, size - tail.size()))
            return fail(fd, -1);
        const qint64 end = size - tail.size() + wholeEnd(tail);
        if (end < size) {
            if (::ftruncate(fd, off_t(end)) != 0)
                return fail(fd, -1);
            size = end;
        }
    }
    const QByteArray bytes = line + '\n';
    if (beforeAppendWrite)
        beforeAppendWrite(fd, bytes, size);
    if (!SafeWrite::writeAll(fd, bytes, size) || ::fdatasync(fd) != 0)
        return fail(fd, size);
    // Read back: a client that put the bytes elsewhere, or lost some, is found out here.
    QByteArray back(bytes.size(), Qt::Uninitialized);
    if (SafeWrite::freshSize(fd) != size + bytes.size() || !SafeWrite::readAt(fd, back, size) || back != bytes) {
        err = EIO;
        return fail(fd, size);
    }
    ::close(fd);
    return true;
}
