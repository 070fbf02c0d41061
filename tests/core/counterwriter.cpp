// Raises one computer's day counter in a shared result.ini, for the test of several
// workstations saving the same test at once.
// Usage: counterwriter RESULTS_DIR COMPID COUNT START_MSECS_SINCE_EPOCH
// Writes LST<COMPID> = 1 .. COUNT under RESULTS_DIR/day/category/test; exits with 1 when a
// write failed.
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
        std::fprintf(stderr, "usage: counterwriter RESULTS_DIR COMPID COUNT START_MSECS\n");
        return 2;
    }
    const ResultsStore::Location where{args[1], QStringLiteral("day"), QStringLiteral("category"),
                                       QStringLiteral("test")};
    const int compId = args[2].toInt();
    const int count = args[3].toInt();
    const qint64 start = args[4].toLongLong();
    while (QDateTime::currentMSecsSinceEpoch() < start)
        QThread::usleep(200);
    for (int value = 1; value <= count; ++value) {
        QString error;
        if (!ResultsStore::writeDayCounter(where, compId, value, &error)) {
            std::fprintf(stderr, "write failed: %s\n", qPrintable(error));
            return 1;
        }
    }
    return 0;
}
