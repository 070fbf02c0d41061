#pragma once
// @short The report of selected results-table rows: pieces in three fonts, as rich text or plain text.
//
// A report is a list of pieces, each appended at the end of the text with its own font:
// captions in font 1, values in font 2, the CompID caption, rulers, blank lines and the
// closing lines in font 3. The rich-text report and the text report come from the same
// pieces, so their texts are equal; the text report simply has no fonts.

#include "table/TableOptions.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

class QTextDocument;
class ResultsLog;

class TableReport
{
public:
    enum class Kind {
        Rtf,
        Text
    };
    enum class Role {
        Caption,
        Value,
        Other
    }; // font 1, 2, 3

    struct Piece
    {
        QString text; // CR LF between lines
        Role role = Role::Other;
        bool operator==(const Piece &) const = default;
    };

    // One row of the results table, columns 1 to 13.
    struct Row
    {
        QString compId, name, group, category, title;
        QString asked, right, wrong, skipped, typed;
        QString times, result, grade;
        static Row fromLog(const ResultsLog &log, int row);
    };

    static constexpr const char *kSaveFolder = "Save";

    // The pieces of the report of these rows, in the given order. now: the creation stamp.
    static QVector<Piece> compose(const QVector<Row> &rows, bool withCompId, const QDateTime &now);
    // All pieces joined: the text report as it is saved (before encoding).
    static QString plainText(const QVector<Piece> &pieces);
    // Replaces the document's content with the pieces, each in its font and colour. Without
    // fonts (a text report) every piece takes the document's default format.
    static void write(QTextDocument *doc, const QVector<Piece> &pieces,
                      const std::array<ReportFont, TableOptions::kFonts> *fonts);

    // "VQ2026-12-14_09-05-31.rtf" or ".txt".
    static QString fileName(const QDateTime &now, Kind kind);
    // The folder Save of the program folder, created (one level) when missing; empty when
    // it neither exists nor can be made. No trailing separator.
    static QString ensureSaveFolder(const QString &programDir);
    // Writes a new file; an existing file is never touched (false, error empty). A write that
    // fails removes what it began.
    static bool writeNew(const QString &path, const QByteArray &bytes, QString *error = nullptr);
};
