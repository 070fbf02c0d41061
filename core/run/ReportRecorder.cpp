/*
 * Carries out the report steps without a document. Each step is added to m_trace as one text line.
 * The written text is kept as pieces, each holding the text, the format current when it was
 * written, and whether it came from RTF. While m_reachBack is set, setFormat rewrites the last
 * piece's format, mirroring how the rich-text document restyles the last inserted range. text,
 * marked and formatOf read the pieces back for comparisons.
 */
#include "run/ReportRecorder.h"

namespace {

// Only CR LF pairs become "\n"; a lone CR is kept as it is.
QString lines(QString text) { return text.replace(u"\r\n"_qs, u"\n"_qs); }

QString quoted(const QString &text) { return u'"' + lines(text) + u'"'; }

} // namespace

QString ReportRecorder::Format::toString() const
{
    QString flags;
    if (bold)
        flags += u'b';
    if (italic)
        flags += u'i';
    const QString name = colour.name();
    return flags.isEmpty() ? name : flags + u' ' + name;
}

void ReportRecorder::append(const QString &text, bool rtf)
{
    m_pieces.append(Piece{text, m_format, rtf});
    // Only plain text can be reached back. An RTF piece clears the flag, just as toEnd does.
    m_reachBack = !rtf;
}

void ReportRecorder::addLine(const QString &text)
{
    m_trace.append(u"addLine("_qs + quoted(text) + u')');
    const QString all = this->text();
    const QString line = lines(text);
    // Decides from all the text so far. After "abc", addLine("x") appends "\nx"; after "abc\n" it
    // appends "x\n".
    append(all.isEmpty() || all.endsWith(u'\n') ? line + u'\n' : u'\n' + line, false);
}

void ReportRecorder::write(const QString &text)
{
    m_trace.append(u"write("_qs + quoted(text) + u')');
    append(lines(text), false);
}

void ReportRecorder::setFormat(bool bold, bool italic, const QColor &colour)
{
    m_format = Format{bold, italic, colour};
    m_trace.append(u"setFormat("_qs + m_format.toString() + u')');
    // A format step with nothing to reach changes only the format for later pieces.
    if (m_reachBack && !m_pieces.isEmpty())
        m_pieces.last().format = m_format;
}

void ReportRecorder::toEnd()
{
    m_trace.append(u"toEnd()"_qs);
    m_reachBack = false;
}

void ReportRecorder::pasteRtf(const QByteArray &rtf)
{
    m_trace.append(u"pasteRtf("_qs + quoted(QString::fromLatin1(rtf)) + u')');
    append(QString::fromLatin1(rtf), true);
}

QString ReportRecorder::text() const
{
    QString all;
    for (const Piece &p : m_pieces)
        all += p.text;
    return all;
}

QString ReportRecorder::marked() const
{
    QString all;
    std::optional<Format> last;
    for (const Piece &p : m_pieces) {
        if (p.text.isEmpty())
            continue;
        // RTF resets the last format, so the next plain piece always gets a mark, even if its
        // format equals the one before the RTF.
        if (p.rtf) { // keeps its own formatting
            all += p.text;
            last.reset();
            continue;
        }
        if (!last || !(*last == p.format)) {
            all += u'⟨' + p.format.toString() + u'⟩';
            last = p.format;
        }
        all += p.text;
    }
    return all;
}

std::optional<ReportRecorder::Format> ReportRecorder::formatOf(const QString &needle) const
{
    const QString n = lines(needle);
    for (const Piece &p : m_pieces)
        if (p.text.contains(n))
            return p.format;
    return std::nullopt;
}

void ReportRecorder::clear()
{
    m_pieces.clear();
    m_trace.clear();
    m_format = Format();
    m_reachBack = false;
}
