#pragma once

#include "RtfError.h"

#include <QByteArray>

class QTextCursor;
class QTextDocument;
class RtfSink;
struct RtfTables;

/** @short Reads RTF into a QTextDocument, or into any RtfSink.
 *
 * Reads what Windows rich-text controls, Word, LibreOffice and pandoc write: fonts with their
 * character sets, colours, character and paragraph formats, tables, hyperlink fields and
 * pictures. Any bytes are accepted: nesting, picture sizes and memory are bounded, and the
 * first problem met is reported while everything readable is kept. */
class RtfReader
{
public:
    struct Options
    {
        /// Decode pictures into images (for display); when false the document keeps the
        /// encoded bytes as resources, which is enough for text and for writing back.
        bool decodePictures = true;
        /// Groups nested deeper than this are skipped whole.
        int maxDepth = 1000;
        qint64 maxPicturePixels = 32LL * 1024 * 1024;
        qint64 maxTotalPicturePixels = 256LL * 1024 * 1024;
    };

    RtfReader();
    explicit RtfReader(const Options &options);

    /// Replaces the document's content with the RTF data; one step, not undoable.
    RtfError read(const QByteArray &data, QTextDocument *document);
    /// Inserts the RTF data at the cursor in place of its selection, as one undo step.
    RtfError insert(const QByteArray &data, QTextCursor &cursor);
    /// Hands the RTF data to a sink of the caller's (plain text, say), which was made over
    /// `tables`: the reader fills them with what the document defines as it reads.
    RtfError read(const QByteArray &data, RtfTables &tables, RtfSink &sink);

    /// The byte offset at which the reported error was met.
    qsizetype errorOffset() const { return m_errorOffset; }

    /// True when the data starts like an RTF document.
    static bool looksLikeRtf(const QByteArray &data);

private:
    RtfError run(const QByteArray &data, QTextCursor &cursor);

    Options m_options;
    qsizetype m_errorOffset = 0;
};
