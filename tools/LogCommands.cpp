#include "LogCommands.h"

#include "LogOutput.h"
#include "results/ResultsLog.h"
#include "table/ResultsTableModel.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

// The logs are read twice and kept nowhere: first for the columns' widths (and the errors),
// then for the lines themselves, each field going from the file's bytes to the output. A log
// of 100,000 records is 29 MB; holding it, or its rows, cost more than reading it again.

namespace {

using Widths = std::array<qsizetype, ResultsLog::kColumns>;

int digits(int number)
{
    int n = 1;
    while (number >= 10) {
        number /= 10;
        ++n;
    }
    return n;
}

// First pass: how wide each column is. A field is as wide as its bytes (Windows-1251 has one
// character per byte).
class Measure : public ResultsLog::FieldSink
{
public:
    explicit Measure(Widths &widths)
        : m_widths(widths)
    { }
    int next = 1;

    void row(int number) override
    {
        m_widths[0] = std::max<qsizetype>(m_widths[0], digits(number));
        next = number + 1;
    }
    void fields(int first, const QByteArrayView *fields, int count) override
    {
        for (int f = 0; f < count; ++f)
            m_widths[first + f] = std::max(m_widths[first + f], fields[f].size());
    }

private:
    Widths &m_widths;
};

// Second pass: the rows as aligned text. A row is written as its lines come; the cells a
// record cut short did not reach would only be blanks, which end no line.
class TextRows : public ResultsLog::FieldSink
{
public:
    TextRows(LogOutput &out, const Widths &widths)
        : m_out(out)
        , m_widths(widths)
    { }
    ~TextRows() override { endRow(); }
    int next = 1;

    void row(int number) override
    {
        endRow();
        m_out.beginLine(true);
        m_out.appendNumber(number);
        m_open = true;
        m_last = digits(number);
        next = number + 1;
    }
    void fields(int first, const QByteArrayView *fields, int count) override
    {
        for (int f = 0; f < count; ++f) {
            m_out.appendBlanks(std::max<qsizetype>(m_widths[first + f - 1] - m_last, 0) + 2);
            m_out.appendCp1251(fields[f]);
            m_last = fields[f].size();
        }
    }
    void endRow()
    {
        if (m_open)
            m_out.endLine("\n");
        m_open = false;
    }

private:
    LogOutput &m_out;
    const Widths &m_widths;
    bool m_open = false;
    qsizetype m_last = 0; // width of the last cell written
};

// The rows as CSV, in one pass: every row has all its cells, empty where a record was cut.
class CsvRows : public ResultsLog::FieldSink
{
public:
    explicit CsvRows(LogOutput &out)
        : m_out(out)
    { }
    ~CsvRows() override { endRow(); }
    int next = 1;

    void row(int number) override
    {
        endRow();
        m_out.beginLine(false);
        m_out.appendNumber(number);
        m_column = 1;
        next = number + 1;
    }
    void fields(int first, const QByteArrayView *fields, int count) override
    {
        for (int f = 0; f < count; ++f) {
            m_out.appendUtf8(",");
            m_out.appendCsvCp1251(fields[f]);
        }
        m_column = first + count;
    }
    void endRow()
    {
        if (m_column == 0)
            return;
        for (; m_column < ResultsLog::kColumns; ++m_column)
            m_out.appendUtf8(",");
        m_out.endLine("\r\n");
        m_column = 0;
    }

private:
    LogOutput &m_out;
    int m_column = 0; // the next column; 0 outside a row
};

// Prints a file's error; returns the exit status it calls for.
int report(const ResultsLog::Error &e, QTextStream &err)
{
    if (!e)
        return 0;
    err << e.message() << u"\n"_qs << e.detail() << Qt::endl;
    const bool unusable = e.kind == ResultsLog::ErrorKind::Missing || e.kind == ResultsLog::ErrorKind::Unreadable
                          || e.kind == ResultsLog::ErrorKind::TooLarge;
    return unusable ? 2 : 1;
}

int csvLog(const QStringList &files, LogOutput &out, QTextStream &err)
{
    const QStringList &captions = ResultsTableModel::captions();
    out.beginLine(false);
    out.appendUtf8("\xEF\xBB\xBF"); // a spreadsheet takes UTF-8 only with the byte order mark
    for (int c = 0; c < ResultsLog::kColumns; ++c) {
        if (c > 0)
            out.appendUtf8(",");
        out.appendCsvText(captions[c]);
    }
    out.endLine("\r\n");
    int status = 0;
    CsvRows rows(out);
    for (const QString &file : files) {
        const ResultsLog::Error e = ResultsLog::scanFile(file, rows, rows.next);
        rows.endRow();
        if (e) {
            out.flush(); // the rows before the error come before its message
            status = std::max(status, report(e, err));
        }
    }
    return status;
}

} // namespace

int logCommand(const QStringList &files, bool csv, QTextStream &out, QTextStream &err)
{
    out.flush();
    LogOutput output(fileno(stdout));
    if (csv)
        return csvLog(files, output, err);

    // Columns as wide as their longest text, up to 40 characters; longer texts are not cut.
    const QStringList &captions = ResultsTableModel::captions();
    Widths widths{};
    for (int c = 0; c < ResultsLog::kColumns; ++c)
        widths[c] = captions[c].size();
    int status = 0;
    std::vector<qint64> sizes; // what the first pass read of each file
    Measure measure(widths);
    for (const QString &file : files) {
        qint64 read = 0;
        status = std::max(status, report(ResultsLog::scanFile(file, measure, measure.next, -1, &read), err));
        sizes.push_back(read);
    }
    for (qsizetype &w : widths)
        w = std::min<qsizetype>(w, 40);

    output.beginLine(true);
    for (int c = 0; c < ResultsLog::kColumns; ++c) {
        if (c > 0)
            output.appendBlanks(std::max<qsizetype>(widths[c - 1] - captions[c - 1].size(), 0) + 2);
        output.appendText(captions[c]);
    }
    output.endLine("\n");
    TextRows rows(output, widths);
    for (qsizetype i = 0; i < files.size(); ++i) {
        ResultsLog::scanFile(files[i], rows, rows.next, sizes[size_t(i)]);
        rows.endRow();
    }
    return status;
}
