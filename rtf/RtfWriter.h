#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

class QTextBlock;
class QTextDocument;
class QTextFrame;
class QTextTable;
class QTextCharFormat;
class QTextImageFormat;

/** @short Writes a QTextDocument as RTF that Windows rich-text controls, Word and LibreOffice
 * read with the same text, formats, colours, alignment and pictures.
 *
 * The output is in the style of a Windows rich-text control: code page 1251, fonts marked
 * with the Cyrillic character set, text outside ASCII as \'hh in Windows-1251 and everything
 * else as \uN, pictures as \pngblip (JPEG pictures that were read as such stay \jpegblip). */
class RtfWriter
{
public:
    QByteArray write(const QTextDocument *document);

private:
    void collectTables(const QTextDocument *document);
    void writeHeader();
    void writeFrame(const QTextFrame *frame, bool inTable);
    void writeTable(const QTextTable *table);
    void writeBlock(const QTextBlock &block, bool inTable, const char *end);
    void writeCharFormat(int formatIndex, const QTextCharFormat &format);
    void writeText(QStringView text);
    void writePicture(const QTextImageFormat &format);
    int fontIndex(const QTextCharFormat &format);
    int colorIndex(unsigned rgb);

    const QTextDocument *m_document = nullptr;
    QByteArray m_out;
    QHash<QString, int> m_fonts;
    QList<QString> m_fontNames;
    QHash<unsigned, int> m_colors;
    QList<unsigned> m_colorList;
    QHash<int, QByteArray> m_formatCodes; ///< RTF for each character format of the document
    QString m_defaultFamily;
};
