/*
 * Implements the veritool stats and answers commands over a results folder. parse turns the
 * arguments into a Request: it checks each flag, splits the test into category and folder, and
 * settles the list of days. Each command then has Analysis::readDays gather the runs and writes
 * its report as raw bytes to stdout. status prints the reading problems and sets the exit status:
 * 2 for a refused request, 1 when there are no runs or some lines were unreadable, otherwise 0.
 */
#include "StatsCommands.h"

#include "analysis/AnalysisExport.h"
#include "analysis/AnswerData.h"
#include "analysis/ItemAnalysis.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>
#include <unistd.h>

namespace {

// What both commands take: the results folder, the test, the days, computers and groups.
struct Request
{
    QString resultsDir;
    Analysis::Selection selection;
    QStringList days;
    // Empty means the plain-text report for stats and CSV for answers.
    QString format; // "", "csv", "json", "xlsx"
    QString outputFile;
    bool force = false;
    QString error;
};

// formats lists the output flags this command accepts, without their dashes; --force is known only
// where xlsx is among them.
Request parse(const QStringList &args, const QStringList &formats)
{
    Request r;
    static const QRegularExpression dayPattern(u"^\\d{4}-\\d{2}-\\d{2}$"_qs);
    QString from, to;
    QStringList days;
    // fail stores the reason and returns r as it stands; callers look only at error.
    const auto fail = [&r](const QString &why) {
        r.error = why;
        return r;
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Consumes the next argument by advancing i. At the end of the list it returns an empty
        // string and leaves i where it is.
        const auto value = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
        if (a == u"--test") {
            const QString test = value();
            if (!test.contains(u'/'))
                return fail(u"--test: нужно КАТЕГОРИЯ/ПАПКА_ТЕСТА: "_qs + test);
            // Splits at the last slash, so "A/B/C" gives category "A/B" and test "C".
            r.selection.category = test.section(u'/', 0, -2);
            r.selection.test = test.section(u'/', -1);
        } else if (a == u"--day" || a == u"--from" || a == u"--to") {
            const QString day = value();
            if (!dayPattern.match(day).hasMatch())
                return fail(a + u": день пишется ГГГГ-ММ-ДД: "_qs + day);
            if (a == u"--day")
                days << day;
            else if (a == u"--from")
                from = day;
            else
                to = day;
        } else if (a == u"--comp") {
            bool ok = false;
            const int id = value().toInt(&ok);
            if (!ok || id < 1 || id > 99)
                return fail(u"--comp: CompID от 1 до 99"_qs);
            r.selection.compIds << id;
        } else if (a == u"--group") {
            r.selection.groups << value();
        } else if (a.startsWith(u"--") && formats.contains(a.mid(2))) {
            if (!r.format.isEmpty())
                return fail(u"можно выбрать только один вид вывода"_qs);
            r.format = a.mid(2);
            // --xlsx takes the following argument as its file; --csv and --json take none.
            if (r.format == u"xlsx")
                r.outputFile = value();
        } else if (a == u"--force" && formats.contains(u"xlsx"_qs)) {
            r.force = true;
        } else if (!a.startsWith(u"--") && r.resultsDir.isEmpty()) {
            r.resultsDir = a;
        } else {
            return fail(u"неизвестный аргумент: "_qs + a);
        }
    }
    if (r.resultsDir.isEmpty())
        return fail(u"не указана папка результатов"_qs);
    if (!QFileInfo(r.resultsDir).isDir())
        return fail(u"папка результатов не найдена: "_qs + QDir::toNativeSeparators(r.resultsDir));
    if (r.selection.test.isEmpty())
        return fail(u"не указан тест: --test КАТЕГОРИЯ/ПАПКА_ТЕСТА"_qs);
    if (r.format == u"xlsx" && r.outputFile.isEmpty())
        return fail(u"--xlsx: не указан файл"_qs);
    // The days: those named, or the day folders between --from and --to (all when neither).
    if (!days.isEmpty()) {
        // Named --day values win, and --from and --to are then ignored.
        r.days = days;
    } else {
        // The fixed-width ГГГГ-ММ-ДД form makes plain string comparison follow calendar order, so
        // the bounds are inclusive string tests.
        for (const QString &day : Analysis::dayFolders(r.resultsDir))
            if ((from.isEmpty() || day >= from) && (to.isEmpty() || day <= to))
                r.days << day;
        if (r.days.isEmpty())
            return fail(u"в папке результатов нет дней"_qs
                        + (from.isEmpty() && to.isEmpty() ? QString() : u" в этом промежутке"_qs));
    }
    return r;
}

int refuse(const QString &why, QTextStream &err)
{
    err << u"Ошибка: "_qs << why << Qt::endl;
    return 2;
}

// Raw bytes to stdout (CSV keeps its byte order mark and CR LF).
void write(const QByteArray &bytes, QTextStream &out)
{
    // Flushes the QTextStream first so anything it buffered comes out before these bytes, which
    // bypass its encoding.
    out.flush();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

Analysis::Scope scopeOf(const Request &r, const Analysis::ReadResult &read)
{
    // The title is taken from the last run read.
    Analysis::Scope scope{r.selection.category, r.selection.test, QString(), r.days};
    if (!read.runs.isEmpty())
        scope.title = read.runs.last().title;
    return scope;
}

// Status 1 when there were no runs or unreadable lines, so a script notices.
int status(const Analysis::ReadResult &read, QTextStream &err)
{
    for (const QString &p : read.problems)
        err << p << Qt::endl;
    if (read.runs.isEmpty()) {
        err << u"Нет данных об ответах для этого теста в выбранные дни (Answers.jsonl)."_qs << Qt::endl;
        return 1;
    }
    if (read.skippedLines > 0)
        err << u"Пропущено нечитаемых строк: "_qs << read.skippedLines << Qt::endl;
    // Problems give status 1 even when runs were found and the report was printed.
    return read.skippedLines > 0 || !read.problems.isEmpty() ? 1 : 0;
}

} // namespace

int statsCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const Request r = parse(args, {u"csv"_qs, u"json"_qs});
    if (!r.error.isEmpty())
        return refuse(r.error, err);
    const Analysis::ReadResult read = Analysis::readDays(r.resultsDir, r.days, r.selection);
    const Analysis::Result result = Analysis::analyse(read.runs);
    const Analysis::Scope scope = scopeOf(r, read);
    if (r.format == u"csv")
        write(Analysis::statsCsv(result), out);
    else if (r.format == u"json")
        write(Analysis::statsJson(result, scope), out);
    else
        write(Analysis::statsText(result, scope, read).toUtf8(), out);
    // The report is written before the status is worked out, so partial data still reaches stdout.
    return status(read, err);
}

int answersCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const Request r = parse(args, {u"csv"_qs, u"xlsx"_qs});
    if (!r.error.isEmpty())
        return refuse(r.error, err);
    // QFileInfo::exists follows links, so a dangling symlink would pass it; the isSymLink test
    // refuses that case too unless --force is given.
    if (r.format == u"xlsx" && !r.force && (QFileInfo::exists(r.outputFile) || QFileInfo(r.outputFile).isSymLink()))
        return refuse(u"файл уже есть (--force, чтобы заменить): "_qs + QDir::toNativeSeparators(r.outputFile), err);
    const Analysis::ReadResult read = Analysis::readDays(r.resultsDir, r.days, r.selection);
    if (r.format == u"xlsx") {
        QString why;
        // A failed write is refused with status 2, and nothing goes to stdout.
        if (!Analysis::writeXlsx(r.outputFile, read.runs, Analysis::analyse(read.runs), scopeOf(r, read), &why))
            return refuse(u"книга не записана: "_qs + why, err);
    } else {
        write(Analysis::matrixCsv(read.runs), out);
    }
    return status(read, err);
}
