// ResultsStore: saving a result so that nothing is lost or half-written, whatever fails.

#include "results/ResultsStore.h"

#include "files/Cp1251.h"
#include "files/IniFile.h"
#include "results/SafeWrite.h"
#include "results/SaveFault.h"
#include "settings/TesterSettings.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A lock file beside a shared file, taken for one short rewrite or append. Short random
// waits, since a whole class may queue; a lock that cannot be had in time (a stale one of a
// computer that died) does not stop the save, and a folder where no lock can be made at all
// (read-only, gone) is not waited for: the write itself then says why.
class ShortLock
{
public:
    explicit ShortLock(const QString &path)
        : m_lock(path)
    {
        m_lock.setStaleLockTime(10000);
        const QDeadlineTimer deadline(5000);
        while (!(m_held = m_lock.tryLock(0))) {
            if (m_lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
                break;
            QThread::msleep(2 + QRandomGenerator::global()->bounded(8));
        }
    }
    bool held() const { return m_held; }

private:
    QLockFile m_lock;
    bool m_held = false;
};

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString reportLine(const QString &reportPath)
{
    return QStringLiteral(">>Сохранение в файл: ") + native(reportPath);
}

void syncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fdatasync(fd);
        ::close(fd);
    }
}

// Whether the log holds `line` as a whole line.
bool logHoldsLine(const QString &logPath, const QString &line)
{
    QFile file(logPath);
    if (line.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > ResultsLog::kMaxFileSize)
        return false;
    return file.readAll().contains("\r\n" + cp1251::encode(line) + "\r\n");
}

const QString kRetry = QStringLiteral("\r\n\r\nРезультат не потерян: устраните причину и нажмите \"Сохранить\" еще раз.");

// TryMkDir, telling which folder failed and why.
bool makeFolders(const ResultsStore::Location &where, const QString &testFolder, QString *failed, QString *why)
{
    if (ResultsStore::tryMkDir(where, testFolder))
        return true;
    const QStringList dirs{SettingsPaths::dirPath(where.resultsDir), where.dayDir(), where.categoryDir()};
    for (const QString &dir : dirs) {
        if (QFileInfo(dir).isDir())
            continue;
        *failed = dir;
        const QString parent = QFileInfo(QDir::cleanPath(dir)).path();
        *why = QFileInfo(parent).isDir() ? SaveFault::diagnose(parent)
                                         : QStringLiteral("папка не найдена: ") + native(parent);
        return false;
    }
    if (!QFileInfo(testFolder).isDir()) {
        *failed = testFolder;
        *why = QStringLiteral("папка теста не найдена");
        return false;
    }
    *failed = where.testResultDir();
    *why = SaveFault::diagnose(where.categoryDir());
    return false;
}

} // namespace

ResultsStore::SaveResult ResultsStore::save(const SaveRequest &request, const ReportWriter &report)
{
    SaveResult r;
    r.counter = request.counter;
    const Location &where = request.where;
    const auto step = [&](SaveStep s) {
        if (request.beforeStep)
            request.beforeStep(s);
    };
    const auto fail = [&](SaveStatus status, const QString &message) {
        r.status = status;
        r.message = message;
        return r;
    };

    Pending pending = request.pending;
    const bool completing = pending.isSet() && QFileInfo(pending.reportPath).isFile();
    if (!completing) {
        step(SaveStep::Folders);
        // A share that dropped leaves its empty mount point: writing there would hide the
        // results under the share once it is back.
        const quint64 kind = SaveFault::fileSystemKind(where.resultsDir);
        if (SaveFault::isNetworkKind(request.expectedKind) && kind != 0 && kind != request.expectedKind)
            return fail(SaveStatus::FolderError,
                        folderErrorMessage() + QStringLiteral("\r\nПапка: ") + native(where.resultsDir)
                            + QStringLiteral("\r\nПричина: сетевая папка отключена") + kRetry);
        QString failedDir, why;
        if (!makeFolders(where, request.testFolder, &failedDir, &why))
            return fail(SaveStatus::FolderError, folderErrorMessage() + QStringLiteral("\r\nПапка: ") + native(failedDir)
                                                     + QStringLiteral("\r\nПричина: ") + why + kRetry);

        const int number = request.counter + 1;
        r.reportPath = where.testResultDir() + reportFileName(request.compId, number);
        if (QFileInfo::exists(r.reportPath))
            return fail(SaveStatus::ReportExists, reportExistsMessage(r.reportPath));
        r.saveLines = saveLines(r.reportPath, request.now);
        const QByteArray rtf = report ? report(r.saveLines) : QByteArray();
        pending = {r.reportPath, r.saveLines, number};
        if (request.onReportNamed)
            request.onReportNamed(pending);

        step(SaveStep::Report);
        int err = 0;
        const SafeWrite::Create created = SafeWrite::createNew(r.reportPath, rtf, &err);
        if (created == SafeWrite::Create::Exists && QFileInfo::exists(r.reportPath))
            return fail(SaveStatus::ReportExists, reportExistsMessage(r.reportPath));
        if (created != SafeWrite::Create::Done) {
            const QString why = created == SafeWrite::Create::Exists ? SaveFault::reason(ELOOP) : SaveFault::reason(err);
            return fail(SaveStatus::ReportError,
                        QStringLiteral("Ошибка сохранения результатов теста!\r\nНе удалось записать файл результата:\r\n")
                            + native(r.reportPath) + QStringLiteral("\r\nПричина: ") + why + kRetry);
        }
    } else {
        r.reportPath = pending.reportPath;
        r.saveLines = pending.saveLines;
    }
    r.pending = pending;

    // The counter first: once the report exists, its number must never be given again.
    step(SaveStep::Counter);
    QString counterWhy;
    const bool counted = raiseDayCounter(where, request.compId, pending.number, &counterWhy);
    if (counted)
        r.counter = std::max(request.counter, pending.number);

    step(SaveStep::Log);
    ResultsLog::Record record = request.log;
    record.compId = request.compId;
    record.saveLines = pending.saveLines;
    QString logWhy;
    const bool logged = appendRecord(where.logPath(), record, completing, &logWhy);

    const QString saved = QStringLiteral("Результат теста сохранен в файл:\r\n") + native(r.reportPath);
    if (!counted)
        return fail(SaveStatus::CounterError,
                    saved + QStringLiteral("\r\nно не записан счетчик тестов за день:\r\n") + native(where.counterPath())
                        + QStringLiteral("\r\nПричина: ") + counterWhy
                        + (logged ? QString() : QStringLiteral("\r\nЗапись в журнал результатов тоже не добавлена: ") + logWhy)
                        + kRetry);
    if (!logged)
        return fail(SaveStatus::LogError, saved + QStringLiteral("\r\nно запись не добавлена в журнал результатов:\r\n")
                                              + native(where.logPath()) + QStringLiteral("\r\nПричина: ") + logWhy + kRetry);
    r.pending = {};
    return r;
}

bool ResultsStore::raiseDayCounter(const Location &where, int compId, int atLeast, QString *reason)
{
    const QString path = where.counterPath();
    ShortLock lock(path + QStringLiteral(".lock"));
    // Other computers' keys are rewritten with ours: a file that is there but cannot be
    // read must not be replaced by one with our key alone.
    QFile probe(path);
    if (probe.exists() && !probe.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = SaveFault::diagnose(where.testResultDir(), probe.errorString());
        return false;
    }
    probe.close();
    if (readDayCounter(where, compId) >= atLeast)
        return true;
    QString error;
    if (IniFile::write(path, u"MAIN", counterKey(compId), QString::number(atLeast), &error)) {
        SafeWrite::syncFolder(where.testResultDir());
        return true;
    }
    if (reason)
        *reason = SaveFault::diagnose(where.testResultDir(), error);
    return false;
}

bool ResultsStore::logHasReport(const QString &logPath, const QString &reportPath)
{
    return logHoldsLine(logPath, reportLine(reportPath));
}

bool ResultsStore::appendRecord(const QString &logPath, const ResultsLog::Record &record, bool skipIfLogged,
                                QString *reason)
{
    const QString dayDir = QFileInfo(logPath).absolutePath();
    ShortLock lock(logPath + QStringLiteral(".lock"));
    // Only the lock's holder may judge the end of the log: without it, the bytes of another
    // computer's append in progress would look like a record cut short.
    if (lock.held()) {
        SafeWrite::trimLog(logPath);
        // An empty log is never whole (its creator writes the header with its record):
        // made by an append that failed on a full disk, it would keep the next one waiting.
        if (QFileInfo::exists(logPath) && QFileInfo(logPath).size() == 0)
            QFile::remove(logPath);
    }
    if (skipIfLogged && logHoldsLine(logPath, record.saveLines.section(QStringLiteral("\r\n"), 0, 0)))
        return true;
    const bool existed = QFileInfo::exists(logPath);
    QString error;
    if (ResultsLog::append(logPath, record, &error)) {
        syncFile(logPath);
        if (!existed)
            SafeWrite::syncFolder(dayDir);
        return true;
    }
    // Cut back what the failed append left: half a record on a full disk, or an empty file.
    if (lock.held()) {
        SafeWrite::trimLog(logPath);
        if (!existed && QFileInfo(logPath).size() == 0)
            QFile::remove(logPath);
    }
    if (reason)
        *reason = SaveFault::diagnose(dayDir, error);
    return false;
}
