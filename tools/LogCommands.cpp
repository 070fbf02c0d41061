#include "LogCommands.h"

#include "results/ResultsLog.h"
#include "table/ResultsTableModel.h"

#include <algorithm>
#include <array>

namespace {

// Lines gathered into one text and handed to the stream in large pieces: a log of 100,000
// records is some 1.4 million cells, and a call into the stream for each costs more than the
// reading of the whole log.
class Lines
{
public:
    explicit Lines(QTextStream &out) : m_out(out) { m_text.reserve(kPiece + 4096); }
    ~Lines() { flush(); }
    QString &text() { return m_text; }
    void endLine(QStringView end)
    {
        m_text += end;
        if (m_text.size() >= kPiece)
            flush();
    }
    void flush()
    {
        m_out << m_text;
        m_text.resize(0);
    }

private:
    static constexpr qsizetype kPiece = 1 << 16;
    QTextStream &m_out;
    QString m_text;
};

bool needsQuotes(QStringView text)
{
    for (QChar c : text)
        if (c == u',' || c == u'"' || c == u'\n' || c == u';')
            return true;
    return false;
}

void appendCsvField(QString &line, QStringView text)
{
    if (!needsQuotes(text)) {
        line += text;
        return;
    }
    line += u'"';
    for (QChar c : text) {
        if (c == u'"')
            line += u'"';
        line += c;
    }
    line += u'"';
}

// A cell as the table shows it: the row number for column 0, else the field.
QStringView cellText(const ResultsLog &log, int row, int column, QString &number)
{
    if (column > 0)
        return log.cell(row, column);
    number.setNum(log.number(row));
    return number;
}

} // namespace

int logCommand(const QStringList &files, bool csv, QTextStream &out, QTextStream &err)
{
    ResultsLog log;
    int status = 0;
    for (const QString &file : files) {
        const ResultsLog::Error e = log.loadFile(file);
        if (!e)
            continue;
        err << e.message() << u"\n"_qs << e.detail() << Qt::endl;
        const bool unusable = e.kind == ResultsLog::ErrorKind::Missing || e.kind == ResultsLog::ErrorKind::Unreadable
                              || e.kind == ResultsLog::ErrorKind::TooLarge;
        status = std::max(status, unusable ? 2 : 1);
    }
    const QStringList &captions = ResultsTableModel::captions();
    QString number;
    Lines lines(out);
    QString &text = lines.text();
    if (csv) {
        // A spreadsheet takes UTF-8 only with the byte order mark.
        text += QChar(0xFEFF);
        for (int c = 0; c < ResultsLog::kColumns; ++c) {
            if (c > 0)
                text += u',';
            appendCsvField(text, captions[c]);
        }
        lines.endLine(u"\r\n");
        for (int r = 0; r < log.rowCount(); ++r) {
            for (int c = 0; c < ResultsLog::kColumns; ++c) {
                if (c > 0)
                    text += u',';
                appendCsvField(text, cellText(log, r, c, number));
            }
            lines.endLine(u"\r\n");
        }
        return status;
    }
    // Columns as wide as their longest text, up to 40 characters; longer texts are not cut.
    std::array<qsizetype, ResultsLog::kColumns> widths{};
    for (int c = 0; c < ResultsLog::kColumns; ++c) {
        qsizetype w = captions[c].size();
        for (int r = 0; r < log.rowCount(); ++r)
            w = std::max(w, cellText(log, r, c, number).size());
        widths[c] = std::min<qsizetype>(w, 40);
    }
    static const QString blanks(64, u' ');
    auto line = [&](auto cell) {
        const qsizetype start = text.size();
        for (int c = 0; c < ResultsLog::kColumns; ++c) {
            const QStringView t = cell(c);
            text += t;
            if (c + 1 < ResultsLog::kColumns)
                text += QStringView(blanks).first(std::max<qsizetype>(widths[c] - t.size(), 0) + 2);
        }
        // No blanks at the line's end.
        qsizetype end = text.size();
        while (end > start && text.at(end - 1).isSpace())
            --end;
        text.truncate(end);
        lines.endLine(u"\n");
    };
    line([&](int c) { return QStringView(captions[c]); });
    for (int r = 0; r < log.rowCount(); ++r)
        line([&](int c) { return cellText(log, r, c, number); });
    return status;
}
