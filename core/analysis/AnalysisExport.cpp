/*
 * Turns analysis results into reports: a plain-text summary with an aligned question table, CSV
 * and JSON of the per-question statistics, and a per-run answer matrix as CSV or as a two-sheet
 * xlsx workbook written with libxlsxwriter. `Csv` collects UTF-8 rows, separating and quoting
 * fields itself. `recordsOf`, `answerTo`, `cellValue` and `cellAnswer` give `matrixCsv` and
 * `writeXlsx` the same columns and values. NaN stands for "no value" throughout: an empty CSV
 * field, a JSON null or an unwritten sheet cell. The text report fills its table through
 * `QuestionsModel`, so it uses that model's captions and cell texts.
 */
#include "analysis/AnalysisExport.h"

#include "analysis/AnalysisModels.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryFile>

#include <cmath>
#include <cstdio>
#include <xlsxwriter.h>

namespace Analysis {

namespace {

// ---------------------------------------------------------------- CSV

class Csv
{
public:
    Csv() { m_bytes = "\xEF\xBB\xBF"; } // a spreadsheet takes UTF-8 only with the byte order mark
    void text(const QString &t)
    {
        // Each field first adds the comma that separates it from the previous one.
        sep();
        // Quotes are doubled inside quoted text, e.g. `He said "hi"` becomes `"He said ""hi"""`. A
        // semicolon also triggers quoting, so a key list such as `2;4` stays one field.
        if (t.contains(u',') || t.contains(u'"') || t.contains(u'\n') || t.contains(u';') || t.contains(u'\r')) {
            QString quoted = t;
            quoted.replace(u'"', u"\"\""_qs);
            m_bytes += '"' + quoted.toUtf8() + '"';
        } else {
            m_bytes += t.toUtf8();
        }
    }
    void num(double v, int decimals = 4)
    {
        sep();
        if (!std::isnan(v))
            m_bytes += QByteArray::number(v, 'f', decimals).replace(QByteArray("-0.0000"), "0.0000");
    }
    void integer(int v)
    {
        sep();
        m_bytes += QByteArray::number(v);
    }
    void blank() { sep(); }
    void end()
    {
        m_bytes += "\r\n";
        // The next row starts without a leading comma.
        m_first = true;
    }
    QByteArray bytes() const { return m_bytes; }

private:
    void sep()
    {
        if (!m_first)
            m_bytes += ',';
        m_first = false;
    }
    QByteArray m_bytes;
    bool m_first = true;
};

QString keyText(const QuestionStat &q)
{
    // The numbers of the correct answers, e.g. answers 2 and 4 right give `"2;4"`.
    QStringList keys;
    for (const AnswerStat &a : q.answers)
        if (a.correct)
            keys << QString::number(a.answer);
    return keys.join(u';');
}

// NaN becomes null. Others round to four decimals, e.g. 0.123456 gives 0.1235.
QJsonValue jsonNumber(double v) { return std::isnan(v) ? QJsonValue() : QJsonValue(std::round(v * 10000) / 10000); }

// The records the runs were asked, in order.
QList<int> recordsOf(const QVector<Run> &runs)
{
    // `bitset::set` throws `std::out_of_range` for a record outside 0..99. Record 0 is marked but
    // never listed.
    std::bitset<100> seen;
    for (const Run &run : runs)
        for (const QuestionAnswer &q : run.questions)
            seen.set(size_t(q.record));
    QList<int> records;
    for (int r = 1; r <= 99; ++r)
        if (seen[size_t(r)])
            records << r;
    return records;
}

// A run's answer to a record, or nullptr.
const QuestionAnswer *answerTo(const Run &run, int record)
{
    // The first answer with that record, found by a linear scan.
    for (const QuestionAnswer &q : run.questions)
        if (q.record == record)
            return &q;
    return nullptr;
}

// The matrix cell value of an answer: NaN when there is none.
double cellValue(const QuestionAnswer *q)
{
    // No answer, an unasked question and an unverified outcome all leave the cell empty.
    if (!q || !q->asked() || q->outcome == Outcome::Unverified)
        return qQNaN();
    // Points count when the question has a maximum. For example, max 3 and points 2 give 2;
    // otherwise a right answer gives 1 and any other outcome 0.
    if (q->max > 0 && q->points >= 0)
        return q->points;
    return q->outcome == Outcome::Right ? 1 : 0;
}

QString cellAnswer(const QuestionAnswer *q)
{
    if (!q || !q->asked())
        return QString();
    if (q->outcome == Outcome::Skipped)
        return u"пропущен"_qs;
    return q->answerText();
}

// Their order is the order in which `matrixCsv` and `writeXlsx` write each run's leading fields.
const QStringList kRunCaptions{u"Дата сохранения"_qs, u"CompID"_qs, u"Участник"_qs, u"Группа"_qs, u"Отчет"_qs};
const QStringList kTotalCaptions{u"Задано"_qs, u"Верно"_qs, u"Неверно"_qs, u"Пропущено"_qs,
                                 u"Баллы"_qs,  u"Макс."_qs, u"Процент"_qs, u"Оценка"_qs};

// Every `'T'` becomes a space, turning a date-time joined by `'T'` into a readable one.
QString savedText(const Run &run) { return QString(run.saved).replace(u'T', u' '); }

} // namespace

// ---------------------------------------------------------------- text

QString statsText(const Result &r, const Scope &scope, const ReadResult &read)
{
    QStringList out;
    const Summary &s = r.summary;
    out << u"Тест: "_qs + scope.category + u" / "_qs + scope.test
               + (scope.title.isEmpty() ? QString() : u" «"_qs + scope.title + u'»');
    if (!scope.days.isEmpty())
        out << u"Дни: "_qs
                   + (scope.days.size() == 1 ? scope.days[0]
                                             : scope.days.first() + u" … "_qs + scope.days.last() + u" ("_qs
                                                   + QString::number(scope.days.size()) + u')');
    out << u"Прохождений: "_qs + QString::number(s.runs)
               + (read.skippedLines ? u" (нечитаемых строк пропущено: "_qs + QString::number(read.skippedLines) + u')'
                                    : QString());
    // Without runs, no statistic or table follows.
    if (s.runs == 0)
        return out.join(u'\n') + u"\nНет данных об ответах для этого теста.\n"_qs;
    out << u"Результат, %: среднее "_qs + number(s.mean, 1) + u"; медиана "_qs + number(s.median, 1) + u"; СО "_qs
               + number(s.sd, 1) + u"; мин. "_qs + number(s.min, 1) + u"; макс. "_qs + number(s.max, 1);
    out << u"Надежность: альфа Кронбаха"_qs + (s.kr20 ? u" (KR-20) "_qs : u" "_qs) + number(s.alpha)
               + u" по вопросам, заданным во всех прохождениях: "_qs + QString::number(s.alphaItems)
               + u"; ошибка измерения "_qs + number(s.sem, 1) + u" %"_qs;
    out << u"Верхняя и нижняя группы (27 %): по "_qs + QString::number(s.groupSize) + u" прохождений"_qs;
    QStringList bins;
    for (int b = 0; b < 10; ++b)
        bins << QString::number(b * 10) + u'–' + QString::number(b == 9 ? 100 : b * 10 + 9) + u": "_qs
                    + QString::number(r.histogram.bins[size_t(b)]);
    out << u"Распределение, %: "_qs + bins.join(u"; "_qs);
    if (r.histogram.hasBounds)
        out << u"Границы оценок, %: 2 — до "_qs + QString::number(r.histogram.bounds[0]) + u", 3 — до "_qs
                   + QString::number(r.histogram.bounds[1]) + u", 4 — до "_qs + QString::number(r.histogram.bounds[2])
                   + u", 5 — до "_qs + QString::number(r.histogram.bounds[3]) + u", выше — 5"_qs;
    if (const QString v = r.versions.text(); !v.isEmpty())
        out << v;
    out << QString();

    // The questions as a table with aligned columns.
    const QStringList captions = QuestionsModel::captions();
    QList<QStringList> rows{captions};
    QuestionsModel model;
    model.setResult(&r);
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < QuestionsModel::ColumnCount; ++c)
            cells << model.data(model.index(row, c)).toString();
        rows << cells;
    }
    // Widths come from every column but the last. Each column but the last is padded to its width
    // plus two, so a widest entry of 6 characters pads to 8.
    QList<qsizetype> widths(captions.size(), 0);
    for (const QStringList &row : rows)
        for (int c = 0; c < row.size() - 1; ++c)
            widths[c] = std::max(widths[c], row[c].size());
    for (const QStringList &row : rows) {
        QString line;
        for (int c = 0; c < row.size(); ++c)
            line += c + 1 < row.size() ? row[c].leftJustified(widths[c] + 2) : row[c];
        // Trimming drops the padding of empty trailing cells.
        out << line.trimmed();
    }

    // The answers of the choice questions.
    for (const QuestionStat &q : r.questions) {
        // Only questions with answer statistics get a breakdown.
        if (q.answers.isEmpty())
            continue;
        out << QString() << u"Вопрос "_qs + QString::number(q.record) + u" ("_qs + kindText(q.kind) + u"):"_qs;
        out << u"  ответ  верный  выбрали  верхняя  нижняя  замечание"_qs;
        // The line is trimmed to drop trailing padding, which also removes its indent, so the
        // indent is added again.
        for (const AnswerStat &a : q.answers)
            out << (u"  "_qs + QString::number(a.answer).leftJustified(7)
                    + (a.correct ? u"да"_qs : u""_qs).leftJustified(8) + percentText(a.share).leftJustified(9)
                    + percentText(a.upperShare).leftJustified(9) + percentText(a.lowerShare).leftJustified(8)
                    + AnswersModel::note(a))
                       .trimmed()
                       .prepend(u"  "_qs);
    }
    for (const QString &problem : read.problems)
        out << problem;
    return out.join(u'\n') + u'\n';
}

// ---------------------------------------------------------------- CSV and JSON

QByteArray statsCsv(const Result &r)
{
    Csv csv;
    for (const QString &c :
         {u"Вопрос"_qs, u"Тип"_qs, u"Ответов"_qs, u"Другой версии"_qs, u"Трудность"_qs, u"СО"_qs, u"Различение r"_qs,
          u"Индекс 27%"_qs, u"Пропустили"_qs, u"Время, с (медиана)"_qs, u"Верные ответы"_qs, u"Замечания"_qs})
        csv.text(c);
    // Eight answers with three shares each add 24 columns after the twelve fixed ones.
    for (int k = 1; k <= 8; ++k)
        for (const QString &part : {u"выбрали"_qs, u"верхняя"_qs, u"нижняя"_qs})
            csv.text(u"Ответ "_qs + QString::number(k) + u": "_qs + part);
    csv.end();
    for (const QuestionStat &q : r.questions) {
        csv.integer(q.record);
        csv.text(q.kind ? QString(QChar(q.kind)) : QString());
        csv.integer(q.runs);
        csv.integer(q.otherVersion);
        csv.num(q.facility);
        csv.num(q.sd);
        csv.num(q.discrimination);
        csv.num(q.upperLower);
        csv.num(q.skippedShare);
        csv.num(q.medianSeconds, 1);
        csv.text(keyText(q));
        csv.text(q.flagText());
        // Answers past the eighth are not written. Missing ones leave blank triples so every row
        // keeps the header's columns.
        for (int k = 0; k < 8; ++k) {
            if (k < q.answers.size()) {
                csv.num(q.answers[k].share);
                csv.num(q.answers[k].upperShare);
                csv.num(q.answers[k].lowerShare);
            } else {
                csv.blank();
                csv.blank();
                csv.blank();
            }
        }
        csv.end();
    }
    return csv.bytes();
}

QByteArray statsJson(const Result &r, const Scope &scope)
{
    const Summary &s = r.summary;
    QJsonObject summary{{"runs", s.runs},
                        {"mean", jsonNumber(s.mean)},
                        {"median", jsonNumber(s.median)},
                        {"sd", jsonNumber(s.sd)},
                        {"min", jsonNumber(s.min)},
                        {"max", jsonNumber(s.max)},
                        {"alpha", jsonNumber(s.alpha)},
                        {"kr20", s.kr20},
                        {"alphaItems", s.alphaItems},
                        {"sem", jsonNumber(s.sem)},
                        {"groupSize", s.groupSize}};
    QJsonArray bins;
    for (int b : r.histogram.bins)
        bins.append(b);
    QJsonObject histogram{{"bins", bins}};
    // Present only when the histogram has grade bounds.
    if (r.histogram.hasBounds)
        histogram["gradeBounds"] =
            QJsonArray{r.histogram.bounds[0], r.histogram.bounds[1], r.histogram.bounds[2], r.histogram.bounds[3]};
    const auto ints = [](const QList<int> &list) {
        QJsonArray a;
        for (int v : list)
            a.append(v);
        return a;
    };
    QJsonArray groups;
    for (const Versions::Group &g : r.versions.groups)
        groups.append(QJsonObject{{"runs", g.runs},
                                  {"current", g.current()},
                                  {"changed", ints(g.changed)},
                                  {"added", ints(g.added)},
                                  {"removed", ints(g.removed)}});
    QJsonArray questions;
    for (const QuestionStat &q : r.questions) {
        QJsonArray answers;
        for (const AnswerStat &a : q.answers)
            answers.append(QJsonObject{{"answer", a.answer},
                                       {"correct", a.correct},
                                       {"chosen", a.chosen},
                                       {"share", jsonNumber(a.share)},
                                       {"upperShare", jsonNumber(a.upperShare)},
                                       {"lowerShare", jsonNumber(a.lowerShare)},
                                       {"note", AnswersModel::note(a)}});
        QJsonArray flags;
        for (const Flag &f : q.flags)
            flags.append(f.reason);
        questions.append(QJsonObject{{"record", q.record},
                                     {"kind", q.kind ? QString(QChar(q.kind)) : QString()},
                                     {"runs", q.runs},
                                     {"otherVersion", q.otherVersion},
                                     {"facility", jsonNumber(q.facility)},
                                     {"sd", jsonNumber(q.sd)},
                                     {"discrimination", jsonNumber(q.discrimination)},
                                     {"upperLower", jsonNumber(q.upperLower)},
                                     {"skipped", jsonNumber(q.skippedShare)},
                                     {"medianSeconds", jsonNumber(q.medianSeconds)},
                                     {"answers", answers},
                                     {"flags", flags}});
    }
    QJsonArray days;
    for (const QString &d : scope.days)
        days.append(d);
    const QJsonObject all{{"category", scope.category},
                          {"test", scope.test},
                          {"title", scope.title},
                          {"days", days},
                          {"summary", summary},
                          {"histogram", histogram},
                          {"versions", QJsonObject{{"groups", groups},
                                                   {"changed", ints(r.versions.changed)},
                                                   {"added", ints(r.versions.added)},
                                                   {"removed", ints(r.versions.removed)},
                                                   {"text", r.versions.text()}}},
                          {"questions", questions}};
    return QJsonDocument(all).toJson(QJsonDocument::Indented);
}

// ---------------------------------------------------------------- the matrix

QByteArray matrixCsv(const QVector<Run> &runs)
{
    const QList<int> records = recordsOf(runs);
    Csv csv;
    for (const QString &c : kRunCaptions)
        csv.text(c);
    // Two columns per asked record: the cell value and the answer text.
    for (int rec : records) {
        csv.text(u"В"_qs + QString::number(rec));
        csv.text(u"В"_qs + QString::number(rec) + u" ответ"_qs);
    }
    for (const QString &c : kTotalCaptions)
        csv.text(c);
    csv.end();
    for (const Run &run : runs) {
        csv.text(savedText(run));
        csv.integer(run.compId);
        csv.text(run.name);
        csv.text(run.group);
        csv.text(run.report);
        for (int rec : records) {
            const QuestionAnswer *q = answerTo(run, rec);
            const double v = cellValue(q);
            // Zero decimals, so points are printed as whole numbers.
            csv.num(v, 0);
            csv.text(cellAnswer(q));
        }
        csv.integer(run.answered);
        csv.integer(run.right);
        csv.integer(run.wrong);
        csv.integer(run.skipped);
        // A negative value means unknown and leaves the field empty.
        run.points >= 0 ? csv.integer(run.points) : csv.blank();
        run.max >= 0 ? csv.integer(run.max) : csv.blank();
        csv.num(run.result(), 0);
        run.grade > 0 ? csv.integer(run.grade) : csv.blank();
        csv.end();
    }
    return csv.bytes();
}

bool writeXlsx(const QString &path, const QVector<Run> &runs, const Result &result, const Scope &scope, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // Written beside under a temporary name and renamed into place, so a reader never finds
    // half a workbook.
    const QFileInfo target(path);
    QString temporary;
    {
        QTemporaryFile file(target.absoluteDir().filePath(u".XXXXXX.xlsx"_qs));
        // The block only reserves a unique name in the target's folder. Auto-remove is off so the
        // file survives closing, and staying in the same folder keeps the later rename on one file
        // system.
        file.setAutoRemove(false);
        if (!file.open())
            return fail(u"не удалось создать файл в папке "_qs + QDir::toNativeSeparators(target.absolutePath())
                        + u": "_qs + file.errorString());
        temporary = file.fileName();
    }
    const QByteArray name = QFile::encodeName(temporary);
    // `workbook_new` takes the path in the local file-name encoding. The workbook is written to
    // that file when closed.
    lxw_workbook *book = workbook_new(name.constData());
    if (!book) {
        QFile::remove(temporary);
        return fail(u"не удалось начать книгу"_qs);
    }
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    format_set_text_wrap(bold);
    lxw_format *whole = workbook_add_format(book);
    format_set_num_format(whole, "0");
    lxw_format *two = workbook_add_format(book);
    format_set_num_format(two, "0.00");
    lxw_format *share = workbook_add_format(book);
    format_set_num_format(share, "0%");
    lxw_format *flagged = workbook_add_format(book);
    format_set_bg_color(flagged, 0xFFE4B5);

    // Converts text to UTF-8 for libxlsxwriter. A null format leaves the cell unformatted.
    const auto str = [](lxw_worksheet *sheet, int row, int col, const QString &text, lxw_format *format = nullptr) {
        worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(col), text.toUtf8().constData(), format);
    };
    // A NaN value leaves the cell empty rather than writing a number.
    const auto num = [](lxw_worksheet *sheet, int row, int col, double v, lxw_format *format) {
        if (!std::isnan(v))
            worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(col), v, format);
    };

    // Sheet 1: one row per run.
    lxw_worksheet *answers = workbook_add_worksheet(book, "Ответы");
    const QList<int> records = recordsOf(runs);
    int col = 0;
    for (const QString &c : kRunCaptions)
        str(answers, 0, col++, c, bold);
    for (int rec : records) {
        str(answers, 0, col++, u"В"_qs + QString::number(rec), bold);
        str(answers, 0, col++, u"В"_qs + QString::number(rec) + u" ответ"_qs, bold);
    }
    for (const QString &c : kTotalCaptions)
        str(answers, 0, col++, c, bold);
    // Keeps the caption row and the first three columns (date, CompID, participant) in view while
    // scrolling.
    worksheet_freeze_panes(answers, 1, 3);
    worksheet_set_column(answers, 0, 0, 19, nullptr);
    worksheet_set_column(answers, 2, 2, 24, nullptr);
    worksheet_set_column(answers, 4, 4, 40, nullptr);
    int row = 1;
    for (const Run &run : runs) {
        col = 0;
        str(answers, row, col++, savedText(run));
        num(answers, row, col++, run.compId, whole);
        str(answers, row, col++, run.name);
        str(answers, row, col++, run.group);
        str(answers, row, col++, run.report);
        for (int rec : records) {
            const QuestionAnswer *q = answerTo(run, rec);
            num(answers, row, col++, cellValue(q), whole);
            str(answers, row, col++, cellAnswer(q));
        }
        for (int v : {run.answered, run.right, run.wrong, run.skipped})
            num(answers, row, col++, v, whole);
        num(answers, row, col++, run.points >= 0 ? run.points : qQNaN(), whole);
        num(answers, row, col++, run.max >= 0 ? run.max : qQNaN(), whole);
        // The `"0%"` format multiplies by 100 when shown, so a result of 75 is written as 0.75 to
        // display 75%.
        num(answers, row, col++, run.result() / 100, share);
        num(answers, row, col++, run.grade > 0 ? run.grade : qQNaN(), whole);
        ++row;
    }

    // Sheet 2: the item analysis.
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Анализ");
    const Summary &s = result.summary;
    str(sheet, 0, 0, u"Тест"_qs, bold);
    str(sheet, 0, 1,
        scope.category + u" / "_qs + scope.test + (scope.title.isEmpty() ? QString() : u" «"_qs + scope.title + u'»'));
    const QList<QPair<QString, double>> figures{{u"Прохождений"_qs, s.runs},
                                                {u"Среднее, %"_qs, s.mean},
                                                {u"Медиана, %"_qs, s.median},
                                                {u"СО, %"_qs, s.sd},
                                                {u"Мин., %"_qs, s.min},
                                                {u"Макс., %"_qs, s.max},
                                                {s.kr20 ? u"Альфа Кронбаха (KR-20)"_qs : u"Альфа Кронбаха"_qs, s.alpha},
                                                {u"Ошибка измерения, %"_qs, s.sem}};
    row = 1;
    for (const auto &[caption, value] : figures) {
        str(sheet, row, 0, caption);
        // The first figure is the run count and is shown whole; the others get two decimals.
        num(sheet, row, 1, value, row == 1 ? whole : two);
        ++row;
    }
    if (const QString v = result.versions.text(); !v.isEmpty())
        str(sheet, row++, 0, v);
    ++row;
    const QStringList captions = QuestionsModel::captions();
    const int header = row;
    for (int c = 0; c < captions.size(); ++c)
        str(sheet, row, c, captions[c], bold);
    ++row;
    for (const QuestionStat &q : result.questions) {
        lxw_format *mark = q.flags.isEmpty() ? nullptr : flagged;
        num(sheet, row, 0, q.record, whole);
        str(sheet, row, 1, kindText(q.kind));
        num(sheet, row, 2, q.runs, whole);
        num(sheet, row, 3, q.facility, two);
        num(sheet, row, 4, q.sd, two);
        num(sheet, row, 5, q.discrimination, two);
        num(sheet, row, 6, q.upperLower, two);
        num(sheet, row, 7, q.skippedShare, share);
        num(sheet, row, 8, q.medianSeconds, whole);
        str(sheet, row, 9, q.flagText(), mark);
        ++row;
    }
    // Freezes everything down to the question caption row, the summary figures included, plus the
    // first column.
    worksheet_freeze_panes(sheet, lxw_row_t(header + 1), 1);
    worksheet_set_column(sheet, 0, 0, 22, nullptr);
    worksheet_set_column(sheet, 9, 9, 60, nullptr);
    ++row;
    const QStringList answerCaptions = AnswersModel::captions();
    for (const QuestionStat &q : result.questions) {
        if (q.answers.isEmpty())
            continue;
        str(sheet, row++, 0, u"Вопрос "_qs + QString::number(q.record) + u" ("_qs + kindText(q.kind) + u')', bold);
        for (int c = 0; c < answerCaptions.size(); ++c)
            str(sheet, row, c, answerCaptions[c], bold);
        ++row;
        for (const AnswerStat &a : q.answers) {
            num(sheet, row, 0, a.answer, whole);
            str(sheet, row, 1, a.correct ? u"да"_qs : QString());
            num(sheet, row, 2, a.share, share);
            num(sheet, row, 3, a.upperShare, share);
            num(sheet, row, 4, a.lowerShare, share);
            // A non-empty note gets the highlight colour, as flagged questions do above.
            str(sheet, row, 5, AnswersModel::note(a), AnswersModel::note(a).isEmpty() ? nullptr : flagged);
            ++row;
        }
    }

    // Closing writes the whole workbook and frees it. On failure the temporary file is removed so
    // nothing half-written stays behind.
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        QFile::remove(temporary);
        return fail(u"книга не записана: "_qs + QString::fromUtf8(lxw_strerror(closed)));
    }
    // rename() puts the new file in place of an old one at once.
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        // The workbook stays complete only under its temporary name, so that file is removed and
        // the old target is left as it was.
        QFile::remove(temporary);
        return fail(u"не удалось переименовать файл в "_qs + QDir::toNativeSeparators(path));
    }
    return true;
}

} // namespace Analysis
