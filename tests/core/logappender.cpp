// Appends records to a Table.log as a save does (under the log's lock), for the test of
// several workstations saving at once.
// Usage: logappender PATH COMPID COUNT START_MSECS_SINCE_EPOCH
// Waits until the start time so that every copy begins together, then appends COUNT
// records whose fields tell who wrote them; exits with 1 when any append failed.
#include "results/ResultsLog.h"
#include "results/ResultsStore.h"

#include <cstdio>
#include <QCoreApplication>
#include <QDateTime>
#include <QThread>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: logappender PATH COMPID COUNT START_MSECS\n");
        return 2;
    }
    const QString path = args[1];
    const int compId = args[2].toInt();
    const int count = args[3].toInt();
    const qint64 start = args[4].toLongLong();
    while (QDateTime::currentMSecsSinceEpoch() < start)
        QThread::usleep(200);

    // Long records make a torn or interleaved write easy to see.
    const QString padding(1500, u'ж');
    for (int i = 0; i < count; ++i) {
        ResultsLog::Record r;
        r.compId = compId;
        r.name = QStringLiteral("Участник %1-%2 ").arg(compId).arg(i) + padding;
        r.group = QStringLiteral("9А");
        r.category = QStringLiteral("Физика");
        r.title = QStringLiteral("Тест %1").arg(i);
        r.saveLines = QStringLiteral(">>Сохранение в файл: /r/CompID_%1-Num_%2.rtf\r\n>>Дата и время сохранения: "
                                     "05.03.2026 9:07:02")
                          .arg(compId)
                          .arg(i);
        r.tail = QStringLiteral("%1/20•1•2•3•4•\r\n05.03.2026 9:00:00/9:07:00, 7 мин•%1%, %1/20•5•").arg(i);
        QString error;
        if (!ResultsStore::appendRecord(path, r, false, &error)) {
            std::fprintf(stderr, "append failed: %s\n", qPrintable(error));
            return 1;
        }
    }
    return 0;
}
