/*
 * Collects the relative log path of every results subfolder that holds a Table.log, sorted by
 * name.
 */
#include "results/DayLogs.h"

#include "results/ResultsLog.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace DayLogs {

QStringList list(const QString &resultsDir)
{
    const QString logName = QLatin1StringView(ResultsLog::kFileName);
    const QDir dir(resultsDir);
    QStringList entries;
    // Hidden folders are listed too, so a hidden day folder with a log is not missed.
    for (const QString &folder : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString entry = folder + u'/' + logName;
        if (QFileInfo(dir.filePath(entry)).isFile())
            entries.append(entry);
    }
    // Sorts ignoring case; names that differ only in case fall back to exact comparison, so the
    // order is fixed.
    std::sort(entries.begin(), entries.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return entries;
}

} // namespace DayLogs
