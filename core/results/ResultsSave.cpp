// ResultsStore: saving a result so that nothing is lost or half-written, whatever fails.

#include "results/ResultsStore.h"

#include "files/Cp1251.h"
#include "files/IniFile.h"
#include "results/AnswersLog.h"
#include "results/SafeWrite.h"
#include "results/SaveFault.h"
#include "results/ShareLock.h"
#include "settings/TesterSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

// Why a shared file's lock could not be had: the folder refused it, or another computer
// kept it for the whole wait.
QString lockFailure(const ShareLock &lock, const QString &folder, const QString &lockPath)
{
    if (lock.error() != 0)
        return SaveFault::diagnose(folder, SaveFault::reason(lock.error()), lock.error());
    return QStringLiteral("файл занят другим компьютером (блокировка ") + QDir::toNativeSeparators(lockPath)
           + QStringLiteral(" не снята за %1 с)").arg(ShareLock::kWaitMs / 1000);
}

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

QString reportLine(const QString &reportPath) { return QStringLiteral(">>Сохранение в файл: ") + native(reportPath); }

// Whether the log holds `line` as a whole line of a whole record: a record cut short at the
// end (its writer killed between its bytes) may hold the line, and is cut back by the next
// append.
bool logHoldsLine(const QString &logPath, const QString &line)
{
    SafeWrite::freshSize(logPath);
    QFile file(logPath);
    if (line.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > ResultsLog::kMaxFileSize)
        return false;
    const QByteArray bytes = file.readAll();
    const qint64 whole = SafeWrite::wholeLogEnd(bytes.right(64 * 1024), bytes.size());
    return QByteArrayView(bytes).first(qsizetype(whole)).contains("\r\n" + cp1251::encode(line) + "\r\n");
}

const QString kRetry = ResultsStore::retryText();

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

QString ResultsStore::retryText()
{
    return QStringLiteral("\r\n\r\nРезультат не потерян: устраните причину и нажмите \"Сохранить\" еще раз.");
}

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
            return fail(SaveStatus::FolderError, folderErrorMessage() + QStringLiteral("\r\nПапка: ")
                                                     + native(where.resultsDir)
                                                     + QStringLiteral("\r\nПричина: сетевая папка отключена") + kRetry);
        QString failedDir, why;
        if (!makeFolders(where, request.testFolder, &failedDir, &why))
            return fail(SaveStatus::FolderError, folderErrorMessage() + QStringLiteral("\r\nПапка: ")
                                                     + native(failedDir) + QStringLiteral("\r\nПричина: ") + why
                                                     + kRetry);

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
            const QString cause =
                created == SafeWrite::Create::Exists ? SaveFault::reason(ELOOP) : SaveFault::reason(err);
            return fail(
                SaveStatus::ReportError,
                QStringLiteral("Ошибка сохранения результатов теста!\r\nНе удалось записать файл результата:\r\n")
                    + native(r.reportPath) + QStringLiteral("\r\nПричина: ") + cause + kRetry);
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
        return fail(
            SaveStatus::CounterError,
            saved + QStringLiteral("\r\nно не записан счетчик тестов за день:\r\n") + native(where.counterPath())
                + QStringLiteral("\r\nПричина: ") + counterWhy
                + (logged ? QString() : QStringLiteral("\r\nЗапись в журнал результатов тоже не добавлена: ") + logWhy)
                + kRetry);
    if (!logged)
        return fail(SaveStatus::LogError, saved + QStringLiteral("\r\nно запись не добавлена в журнал результатов:\r\n")
                                              + native(where.logPath()) + QStringLiteral("\r\nПричина: ") + logWhy
                                              + kRetry);

    // Last, the answers question by question: a save cut off before it is completed with
    // this line alone, never a second one.
    if (request.answersLine) {
        step(SaveStep::Answers);
        const QString key = AnswersLog::reportKey(where.resultsDir, r.reportPath);
        QString answersWhy;
        if (!appendAnswers(where.answersPath(), request.answersLine(key), key, completing, &answersWhy))
            return fail(SaveStatus::AnswersError,
                        saved + QStringLiteral("\r\nно ответы по вопросам не добавлены в файл:\r\n")
                            + native(where.answersPath()) + QStringLiteral("\r\nПричина: ") + answersWhy + kRetry);
    }
    r.pending = {};
    return r;
}

bool ResultsStore::raiseDayCounter(const Location &where, int compId, int atLeast, QString *reason)
{
    const QString path = where.counterPath();
    const QString lockPath = path + QStringLiteral(".lock");
    ShareLock lock(lockPath);
    if (!lock.held()) {
        if (reason)
            *reason = lockFailure(lock, where.testResultDir(), lockPath);
        return false;
    }
    // Other computers' keys are rewritten with ours: a file that is there but cannot be
    // read must not be replaced by one with our key alone, nor read by its old size.
    SafeWrite::freshSize(path);
    QFile probe(path);
    if (probe.exists() && !probe.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = SaveFault::diagnose(where.testResultDir(), probe.errorString());
        return false;
    }
    probe.close();
    if (readDayCounter(where, compId) >= atLeast)
        return true;
    return writeCounter(where, compId, atLeast, reason);
}

bool ResultsStore::logHasReport(const QString &logPath, const QString &reportPath)
{
    return logHoldsLine(logPath, reportLine(reportPath));
}

bool ResultsStore::appendRecord(const QString &logPath, const ResultsLog::Record &record, bool skipIfLogged,
                                QString *reason)
{
    const QString dayDir = QFileInfo(logPath).absolutePath();
    const QString lockPath = logPath + QStringLiteral(".lock");
    // Never without the lock: only its holder may judge the end of the log (the bytes of
    // another computer's append in progress would look like a record cut short), and two
    // writers at once would put their records at the same end.
    ShareLock lock(lockPath);
    if (!lock.held()) {
        if (reason)
            *reason = lockFailure(lock, dayDir, lockPath);
        return false;
    }
    if (skipIfLogged && logHoldsLine(logPath, record.saveLines.section(QStringLiteral("\r\n"), 0, 0)))
        return true;
    const bool existed = QFileInfo::exists(logPath);
    QString error;
    int code = 0;
    if (ResultsLog::append(logPath, record, &error, &code)) {
        if (!existed)
            SafeWrite::syncFolder(dayDir);
        return true;
    }
    // An empty log is never whole (its creator writes the header with its record): made by an
    // append that failed, it is taken away.
    if (!existed && QFileInfo(logPath).size() == 0)
        QFile::remove(logPath);
    if (reason)
        *reason = SaveFault::diagnose(dayDir, error, code);
    return false;
}

bool ResultsStore::appendAnswers(const QString &path, const QByteArray &line, const QString &reportKey,
                                 bool skipIfThere, QString *reason)
{
    const QString dayDir = QFileInfo(path).absolutePath();
    const QString lockPath = path + QStringLiteral(".lock");
    ShareLock lock(lockPath);
    if (!lock.held()) {
        if (reason)
            *reason = lockFailure(lock, dayDir, lockPath);
        return false;
    }
    if (skipIfThere && AnswersLog::holds(path, reportKey))
        return true;
    const bool existed = QFileInfo::exists(path);
    QString error;
    int code = 0;
    if (AnswersLog::append(path, line, &error, &code)) {
        if (!existed)
            SafeWrite::syncFolder(dayDir);
        return true;
    }
    if (!existed && QFileInfo(path).size() == 0)
        QFile::remove(path);
    if (reason)
        *reason = SaveFault::diagnose(dayDir, error, code);
    return false;
}

// The caller has asked result.ini's size of the server (SafeWrite::freshSize) under the lock.
bool ResultsStore::writeCounter(const Location &where, int compId, int value, QString *reason)
{
    IniFile ini(where.counterPath());
    ini.writeString(u"MAIN", counterKey(compId), QString::number(value));
    int err = 0;
    if (SafeWrite::replace(where.counterPath(), ini.toBytes(), &err))
        return true;
    if (reason)
        *reason = SaveFault::diagnose(where.testResultDir(), SaveFault::reason(err), err);
    return false;
}
