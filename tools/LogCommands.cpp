#include "LogCommands.h"

#include "results/ResultsLog.h"
#include "table/ResultsTableModel.h"

#include <QFileInfo>

static QString csvField(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u';'))
        return text;
    QString quoted = text;
    quoted.replace(u"\""_qs, u"\"\""_qs);
    return u'"' + quoted + u'"';
}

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
    if (csv) {
        // A spreadsheet takes UTF-8 only with the byte order mark.
        out << QChar(0xFEFF);
        QStringList row;
        for (const QString &c : captions)
            row << csvField(c);
        out << row.join(u',') << u"\r\n"_qs;
        for (int r = 0; r < log.rowCount(); ++r) {
            row.clear();
            for (int c = 0; c < ResultsLog::kColumns; ++c)
                row << csvField(log.text(r, c));
            out << row.join(u',') << u"\r\n"_qs;
        }
        out.flush();
        return status;
    }
    QList<int> widths;
    for (int c = 0; c < ResultsLog::kColumns; ++c) {
        int w = int(captions[c].size());
        for (int r = 0; r < log.rowCount(); ++r)
            w = std::max(w, int(log.text(r, c).size()));
        widths << std::min(w, 40);
    }
    auto line = [&](auto cell) {
        QString text;
        for (int c = 0; c < ResultsLog::kColumns; ++c)
            text += cell(c).leftJustified(widths[c]) + (c + 1 < ResultsLog::kColumns ? u"  "_qs : QString());
        out << text.trimmed() << u'\n';
    };
    line([&](int c) { return captions[c]; });
    for (int r = 0; r < log.rowCount(); ++r)
        line([&](int c) { return log.text(r, c); });
    out.flush();
    return status;
}
