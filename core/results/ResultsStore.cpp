/*
 * Builds the paths of one test's results on one day, creates those folders, reads and writes this
 * computer's day counter in result.ini, and composes report names, save lines, messages and the
 * save-type texts. Location's path methods nest: the day folder sits under the results folder,
 * then the category folder, then the test folder. The day's log and answers files sit at the day
 * level, and the counter file sits at the test level. tryMkDir creates the levels from the outside
 * in. The save in ResultsSave.cpp builds on these helpers and on writeCounter.
 */
#include "results/ResultsStore.h"

#include "files/DateText.h"
#include "files/IniFile.h"
#include "results/AnswersLog.h"
#include "results/SafeWrite.h"
#include "results/SaveFault.h"
#include "results/ShareLock.h"
#include "settings/TesterSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A folder name the store may create: one plain level, never an empty name or a way out.
bool plainName(const QString &name)
{
    // Rejects dot names and separators, so each Location field adds exactly one folder level below
    // its parent. For example, "a/b" or ".." fails, and tryMkDir then returns false before
    // anything is created.
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\');
}

bool ensureDir(const QString &dir)
{
    // Another computer may make the same folder at the same moment: its mkdir winning is fine.
    if (QFileInfo(dir).isDir() || SafeWrite::makeFolder(dir))
        return true;
    // A fresh QFileInfo with caching off asks the file system again. A folder that another
    // computer made after our makeFolder failed is then still seen as present.
    QFileInfo again(dir);
    again.setCaching(false);
    return again.isDir();
}

// The three marks [123] of save types 2..9: counts, points, result text.
struct Marks
{
    bool counts, points, result;
};

Marks marksOf(int code)
{
    // Indexed by save code, with each row holding counts, points and result. Rows 0, 1 and 9 have
    // all three marks and row 2 has none. For example, code 7 ([+-+]) gives {true, false, true}.
    static constexpr Marks table[10] = {
        {true, true, true},   {true, true, true},  {false, false, false}, {true, false, false}, {false, true, false},
        {false, false, true}, {true, true, false}, {true, false, true},   {false, true, true},  {true, true, true},
    };
    // Codes outside 0..9 fall back to row 0, so the table is never read out of range.
    return table[code >= 0 && code <= 9 ? code : 0];
}

} // namespace

// --- Location ---

QString ResultsStore::Location::dayDir() const { return SettingsPaths::dirPath(resultsDir) + day + u'/'; }

QString ResultsStore::Location::categoryDir() const { return dayDir() + category + u'/'; }

QString ResultsStore::Location::testResultDir() const { return categoryDir() + test + u'/'; }

QString ResultsStore::Location::logPath() const { return dayDir() + QLatin1StringView(ResultsLog::kFileName); }

QString ResultsStore::Location::answersPath() const { return dayDir() + QLatin1StringView(AnswersLog::kFileName); }

QString ResultsStore::Location::counterPath() const { return testResultDir() + QLatin1StringView(kCounterFile); }

QString ResultsStore::Location::subPath() const { return category + u'/' + test; }

// --- folders and counter ---

bool ResultsStore::tryMkDir(const Location &where, const QString &testFolder)
{
    // Invalid input fails here before the disk is touched: an empty results folder or any day,
    // category or test name that is not a single plain level.
    if (where.resultsDir.isEmpty() || !plainName(where.day) || !plainName(where.category) || !plainName(where.test))
        return false;
    // Goes from the outer folder inward, because each ensureDir makes only one level and needs its
    // parent. The test result folder comes only after the test's own folder is confirmed to still
    // exist.
    if (!ensureDir(SettingsPaths::dirPath(where.resultsDir)) || !ensureDir(where.dayDir())
        || !ensureDir(where.categoryDir()))
        return false;
    if (!QFileInfo(testFolder).isDir())
        return false;
    return ensureDir(where.testResultDir());
}

QString ResultsStore::counterKey(int compId) { return QStringLiteral("LST") + QString::number(compId); }

int ResultsStore::readDayCounter(const Location &where, int compId)
{
    // Gives 0 when result.ini or the key is missing, so the first save of the day takes number 1.
    return IniFile(where.counterPath()).readInt(u"MAIN", counterKey(compId), 0);
}

bool ResultsStore::writeDayCounter(const Location &where, int compId, int value, QString *error)
{
    // Computers that save the same test at once each rewrite result.ini for their own key;
    // without the lock one rewrite can replace the file another has just written, and the
    // lost key would later send that computer onto an existing report's name.
    ShareLock lock(where.counterPath() + QStringLiteral(".lock"));
    if (!lock.held()) {
        if (error)
            *error = lock.error() ? SaveFault::reason(lock.error()) : QStringLiteral("файл занят другим компьютером");
        return false;
    }
    // Refreshes the file's size before writeCounter reads it. The rewrite then starts from the
    // current content, and the keys other computers just wrote are kept.
    SafeWrite::freshSize(where.counterPath());
    return writeCounter(where, compId, value, error);
}

// --- names and texts ---

QString ResultsStore::reportFileName(int compId, int number)
{
    // For example, compId 3 and number 7 give "CompID_03-Num_07.rtf". Numbers from 100 up take
    // three digits.
    return QString::asprintf("CompID_%2.2d-Num_%2.2d.rtf", compId, number);
}

QString ResultsStore::saveLines(const QString &reportPath, const QDateTime &now)
{
    // The first line must stay identical to reportLine in ResultsSave.cpp. logHoldsLine searches
    // the log for that line to tell whether a save was already recorded.
    return QStringLiteral(">>Сохранение в файл: ") + QDir::toNativeSeparators(reportPath)
           + QStringLiteral("\r\n>>Дата и время сохранения: ") + DateText::dateTime(now);
}

QString ResultsStore::savedParagraph(const QString &saveLines) { return QStringLiteral("\r\n") + saveLines; }

QString ResultsStore::testFolderParagraph(const QString &testFolder)
{
    return QStringLiteral("\r\n[Папка теста: ") + QDir::toNativeSeparators(testFolder) + QStringLiteral(" ]\r\n");
}

QString ResultsStore::folderErrorMessage()
{
    return QStringLiteral("Ошибка сохранения результатов теста!\r\nПроверьте в настройках папку для сохранения.");
}

QString ResultsStore::reportExistsMessage(const QString &path)
{
    return QStringLiteral("Ошибка сохранения! Такой файл существует:\r\n") + QDir::toNativeSeparators(path);
}

// --- save types ---

QStringList ResultsStore::chooserEntries()
{
    return {
        QStringLiteral("Ручное сохранение. Все результаты видны. Есть кнопка \"Сохранить\" <все следующие типы - "
                       "сохраняют результаты>"),
        QStringLiteral("Автосохранение. После завершения теста все результаты видны <все следующие типы - скрывают "
                       "файл результата>"),
        QStringLiteral("[---] Опрос. Показать только информацию о сохранении результатов."),
        QStringLiteral("[+--] Стандартный. Показать только число верных/неверных ответов."),
        QStringLiteral("[-+-] Только набранные баллы. <Если нет подсчета баллов в тесте - определяется как тип Опрос>"),
        QStringLiteral("[--+] Только итог. <Если нет подсчета баллов в тесте - определяется как тип Опрос>"),
        QStringLiteral("[++-] Станд, набранные баллы. <Если нет подсчета баллов в тесте - определяется как тип "
                       "Стандартный>"),
        QStringLiteral("[+-+] Станд, итог. <Если нет подсчета баллов в тесте - определяется как тип Стандартный>"),
        QStringLiteral("[-++] Набранные баллы, итог. <Если нет подсчета баллов в тесте - определяется как тип Опрос>"),
        QStringLiteral("[+++] Станд, набранные баллы, итог. <Если нет подсчета баллов в тесте - определяется как тип "
                       "Стандартный>"),
    };
}

QString ResultsStore::chooserCaption() { return QStringLiteral("Выбрать тип сохранения теста"); }

QString ResultsStore::chooserLegend()
{
    return QStringLiteral("Флажки типов сохранения теста [123]: \r\n"
                          "1) Показывать число правильных/неправильных ответов\r\n"
                          "2) Показывать число набранных баллов и для типа подсчета \"Оценка\" - оценку \r\n"
                          "3) Показывать итоги теста (если есть в тесте)");
}

int ResultsStore::displayedCode(int code, bool scored)
{
    // Scored tests, codes 0..3 and out-of-range codes are shown as they are.
    if (scored || code < 4 || code > 9)
        return code;
    // Only the counts mark decides. For example, code 8 ([-++]) becomes 2 and code 7 ([+-+])
    // becomes 3.
    return marksOf(code).counts ? 3 : 2;
}

QString ResultsStore::buttonCaption(int code, int balls)
{
    // Out-of-range codes are treated as manual saving.
    if (code < 0 || code > 9)
        code = 0;
    if (code == 0)
        return QStringLiteral("Ручное сохранение");
    if (code == 1)
        return QStringLiteral("Автосохранение");
    const Marks m = marksOf(code);
    // Without scoring (balls 0), or without a points or result mark, only counts decides. Code 3
    // gives "Стандартный" and code 2 gives "Опрос".
    if (balls == 0 || (!m.points && !m.result))
        return m.counts ? QStringLiteral("Стандартный") : QStringLiteral("Опрос");
    static const char16_t *const captions[] = {u"Только набр. баллы", u"Только итог",
                                               u"Станд, набр. баллы", u"Станд, итог",
                                               u"Набр. баллы, итог",  u"Станд, набр. баллы, итог"};
    // Codes 4..9 map to entries 0..5. Codes 2 and 3 never reach this line, because they have
    // neither a points nor a result mark.
    return QString::fromUtf16(captions[code - 4]);
}

// The save itself is in ResultsSave.cpp.
