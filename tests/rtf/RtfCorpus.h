#pragma once

// The public corpus of real and hostile RTF files beside the project (never copied into it):
// where it is, and one row per file for a data-driven test.

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QtTest>

namespace RtfCorpus {

inline QString dir() { return qEnvironmentVariable("VERITOR_SHARED_DIR") + QStringLiteral("/corpus/rtf"); }

inline bool present() { return QFileInfo(dir()).isDir(); }

inline constexpr const char *kMissing = "the RTF corpus is not beside the project (VERITOR_SHARED_DIR/corpus/rtf)";

/// A column "path" and a row per file of the corpus, by name; none when it is absent.
inline void addRows()
{
    QTest::addColumn<QString>("path");
    if (!present())
        return;
    QDirIterator it(dir(), QDir::Files, QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.endsWith(QLatin1String("MANIFEST.txt")))
            paths.append(path);
    }
    paths.sort();
    for (const QString &path : std::as_const(paths))
        QTest::newRow(qPrintable(QDir(dir()).relativeFilePath(path))) << path;
}

} // namespace RtfCorpus
