// storesaver: one home's saves into a results folder, as the tester makes them, for
// tst_savefaults to run from two homes at once through two mounts of one share.
//
// storesaver RESULTS_DIR COMPID COUNT START_MSEC [--raw | --plain] [--journal DIR] [--day DAY]
// Waits until START_MSEC (epoch milliseconds), then saves results of one test until its day
// counter reaches COUNT (COUNT saves from a fresh folder). With
// --raw it only appends COUNT records to Table.log as ResultsLog::append does, without the
// lock; with --plain, COUNT lines of 320 bytes to "plain.txt" with open(O_APPEND) and one
// write each: what the file system itself does with appends from two clients. With
// --journal, the computer's run journal is written into DIR before each save, as the tester
// keeps it, and removed once the save is done (kept with --keep-journal). --day names the
// day folder (2026-03-05 by default). Prints "saved N" and exits 0,
// or the failure; "report N" is printed as each report is named (for a kill mid-save). A
// journal left in DIR by a run killed mid-save is completed first. Every save also appends its
// line of per-answer data to Answers.jsonl.

#include "results/AnswersLog.h"
#include "results/ResultsLog.h"
#include "results/ResultsStore.h"
#include "run/RunJournal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5)
        return 2;
    const QString results = QDir::cleanPath(args[1]) + u'/';
    const int compId = args[2].toInt();
    const int count = args[3].toInt();
    const qint64 start = args[4].toLongLong();
    const bool raw = args.contains(u"--raw"_qs);
    const bool plain = args.contains(u"--plain"_qs);
    const auto option = [&](const QString &name) {
        const qsizetype at = args.indexOf(name);
        return at > 0 && at + 1 < args.size() ? args[at + 1] : QString();
    };
    const QString journalDir = option(u"--journal"_qs);
    const bool keepJournal = args.contains(u"--keep-journal"_qs);
    const QString day = option(u"--day"_qs).isEmpty() ? u"2026-03-05"_qs : option(u"--day"_qs);
    const ResultsStore::Location where{results, day, u"Физика"_qs, u"t1"_qs};
    const QString testFolder = results + u"../Testes/Физика/t1/"_qs;
    QDir().mkpath(testFolder);
    if (raw || plain)
        QDir().mkpath(where.dayDir()); // a save makes its folders itself
    while (QDateTime::currentMSecsSinceEpoch() < start)
        QThread::msleep(1);

    if (plain) {
        const QByteArray path = QFile::encodeName(results + u"plain.txt"_qs);
        for (int i = 1; i <= count; ++i) {
            const QByteArray line = QByteArray::number(compId) + '-' + QByteArray::number(i).rightJustified(6, '0')
                                    + ' ' + QByteArray(311, char('a' + compId)) + '\n';
            const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
            if (fd < 0 || ::write(fd, line.constData(), size_t(line.size())) != line.size()) {
                std::perror("plain append");
                return 1;
            }
            ::close(fd);
        }
        std::printf("saved %d\n", count);
        return 0;
    }
    const auto sample = [&](int i) {
        ResultsLog::Record record;
        record.compId = compId;
        record.name = u"Ученик "_qs + QString::number(i);
        record.group = u"<ручн>"_qs;
        record.category = where.category;
        record.title = u"Проверка"_qs;
        record.tail = u"4/4•3•1•0•0•\r\n05.03.2026 9:00:00/9:05:00, 5 мин  0 сек •75%, 30/40•4•"_qs;
        return record;
    };
    if (raw) {
        int refused = 0;
        for (int i = 1; i <= count; ++i) {
            ResultsLog::Record record = sample(i);
            record.saveLines = u">>Сохранение в файл: raw "_qs + QString::number(compId) + u'-' + QString::number(i)
                               + u"\r\n>>Дата и время сохранения: 05.03.2026 9:05:00"_qs;
            // Without the lock two writers meet at one end: the append's read-back finds it
            // out and cuts its record back. Counted, not fatal: this mode shows what the lock
            // is for.
            if (!ResultsLog::append(where.logPath(), record))
                ++refused;
        }
        std::printf("saved %d, refused %d\n", count - refused, refused);
        return 0;
    }

    // Saves until the day counter reaches COUNT. A journal left by a run of this program that
    // was killed mid-save completes that save first, as the tester does at its next start.
    const QString journalPath = journalDir.isEmpty() ? QString() : RunJournal::filePath(journalDir, compId);
    ResultsStore::Pending pending;
    if (!journalPath.isEmpty()) {
        QString why;
        const auto left = RunJournal::read(journalPath, &why);
        if (left && left->state == RunJournal::State::Saving)
            pending = left->save;
        else if (!left && QFileInfo::exists(journalPath))
            std::fprintf(stderr, "journal unreadable: %s\n", qPrintable(why));
    }
    int counter = ResultsStore::readDayCounter(where, compId);
    std::vector<qint64> times;
    QElapsedTimer clock;
    while (counter < count || pending.isSet()) {
        const int i = pending.isSet() ? pending.number : counter + 1;
        RunJournal journal;
        journal.compId = compId;
        journal.testFolder = testFolder;
        journal.participantName = u"Ученик "_qs + QString::number(i);
        journal.started = QDateTime(QDate(2026, 3, 5), QTime(9, 0, 0));
        journal.numbers = {1};
        journal.count = 1;
        journal.state = RunJournal::State::Finished;
        if (!journalPath.isEmpty()) {
            QString why;
            if (!journal.write(journalPath, &why)) {
                std::fprintf(stderr, "journal %d: %s\n", i, qPrintable(why));
                return 1;
            }
        }
        clock.start();
        ResultsStore::SaveRequest request;
        request.onReportNamed = [&](const ResultsStore::Pending &p) {
            if (!journalPath.isEmpty()) {
                journal.state = RunJournal::State::Saving;
                journal.save = p;
                journal.write(journalPath);
            }
            std::printf("report %d\n", p.number);
            std::fflush(stdout);
        };
        request.where = where;
        request.testFolder = testFolder;
        request.compId = compId;
        request.counter = counter;
        request.now = QDateTime(QDate(2026, 3, 5), QTime(9, 5, 0));
        request.log = sample(i);
        request.pending = pending;
        // A line of per-answer data of some kilobytes, as a run of 30 questions gives.
        request.answersLine = [&](const QString &key) {
            return R"({"format":"veritor-answers",)" + AnswersLog::reportField(key) + R"(,"pad":")"
                   + QByteArray(4000, char('a' + compId % 26)) + R"("})";
        };
        const auto result = ResultsStore::save(request, [&](const QString &lines) {
            return "{\\rtf1\\ansi " + lines.toUtf8().toPercentEncoding() + "\\par " + QByteArray(2000, 'x') + "}";
        });
        if (!result.ok()) {
            std::fprintf(stderr, "save %d: %s\n", i, qPrintable(result.message));
            return 1;
        }
        times.push_back(clock.nsecsElapsed() / 1000);
        counter = std::max(counter, result.counter);
        pending = {};
        if (!journalPath.isEmpty() && !keepJournal)
            QFile::remove(journalPath);
    }
    std::sort(times.begin(), times.end());
    std::printf("saved %d, median %.1f ms\n", count, times.empty() ? 0.0 : times[times.size() / 2] / 1000.0);
    return 0;
}
