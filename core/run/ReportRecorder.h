#pragma once
// @short ReportSteps that only record: the steps as a trace, and the text with its formats.
//
// For tests of report composition. The text follows the rules of the steps: addLine puts its
// text on a line of its own, setFormat reaches back to the piece just written. Line breaks
// are kept as "\n"; a pasted RTF fragment appears as its bytes (Latin-1), unformatted.

#include "run/ReportSteps.h"

#include <optional>
#include <QList>
#include <QStringList>

class ReportRecorder : public ReportSteps
{
public:
    struct Format
    {
        bool bold = true; // the report box's base font is bold
        bool italic = false;
        QColor colour = ReportColour::black;
        bool operator==(const Format &) const = default;
        // "b #800000", "#000000", "bi #ff0000".
        QString toString() const;
    };
    struct Piece
    {
        QString text;
        Format format;
        bool rtf = false;
    };

    void addLine(const QString &text) override;
    void write(const QString &text) override;
    void setFormat(bool bold, bool italic, const QColor &colour) override;
    void toEnd() override;
    void pasteRtf(const QByteArray &rtf) override;

    // One entry per step: addLine("…"), write("…"), setFormat(b #800000), toEnd(), pasteRtf("…").
    const QStringList &trace() const { return m_trace; }
    const QList<Piece> &pieces() const { return m_pieces; }
    // The document's text.
    QString text() const;
    // The text with a mark "⟨b #800000⟩" wherever the format changes.
    QString marked() const;
    // The format of the first piece that contains `needle`, if any.
    std::optional<Format> formatOf(const QString &needle) const;
    void clear();

private:
    void append(const QString &text, bool rtf);

    QList<Piece> m_pieces;
    QStringList m_trace;
    Format m_format;
    bool m_reachBack = false; // the last step wrote a piece that a format step still reaches
};
