#pragma once
// Small helpers for tests that build test folders and settings files on disk.

#include "files/Cp1251.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace fixture {

// Writes text as Windows-1251 bytes, creating the folders on the way.
inline bool writeCp1251(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(cp1251::encode(text)) >= 0;
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace fixture
