#pragma once
// @short The five steps that extend a result report at its end.
//
// A report is only ever written at its end. The tester's report box carries these out on a
// rich-text document; tests record them. Line breaks inside texts are CR LF.

#include <QByteArray>
#include <QColor>
#include <QString>

class ReportSteps
{
public:
    virtual ~ReportSteps() = default;

    // S becomes the new last line: when the document is empty or ends with a line break,
    // S and a line break are appended; otherwise a line break and S. An empty S appends
    // one line break.
    virtual void addLine(const QString &text) = 0;
    // S is appended.
    virtual void write(const QString &text) = 0;
    // The current format for everything written after it. It also applies to the piece
    // written just before it (by addLine or write) when no other step came in between.
    virtual void setFormat(bool bold, bool italic, const QColor &colour) = 0;
    // Puts the writing position at the end: a following setFormat no longer reaches back.
    virtual void toEnd() = 0;
    // Appends an RTF fragment with its own formatting.
    virtual void pasteRtf(const QByteArray &rtf) = 0;
};

// The colours of the report.
namespace ReportColour {
inline const QColor black{0, 0, 0};
inline const QColor white{255, 255, 255};
inline const QColor green{0, 128, 0};
inline const QColor blue{0, 0, 255};
inline const QColor red{255, 0, 0};
inline const QColor maroon{128, 0, 0};
inline const QColor grey{128, 128, 128};
inline const QColor brown{128, 64, 0};
} // namespace ReportColour
