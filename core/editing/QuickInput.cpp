/*
 * Splits one rich text into per-answer lines and writes them to the ticked answers of one record.
 * check() and question() gate the save; apply() then walks answers 1..8, gives the i-th ticked
 * answer line i through line(), writes its RTF file at once through QSaveFile after dropLastPar,
 * and gathers the OTVk and HEIk keys in one IniFile saved once at the end. A failed file write
 * stops the loop, but the keys gathered before it are still saved; a failed ini save clears the
 * list of written answers.
 */
#include "editing/QuickInput.h"

#include "files/IniFile.h"
#include "files/TestFolder.h"
#include "RtfPicture.h"
#include "RtfWriter.h"

#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace QuickInput {

// Counts the true entries among the eight answer boxes.
int Choice::ticked() const { return static_cast<int>(std::count(answers.begin(), answers.end(), true)); }

int lineCount(const QTextDocument &text)
{
    const int blocks = text.blockCount();
    // A document always has at least one block, and a last block of length 1 holds only its
    // separator, so "a\nb\n" (3 blocks) gives 2 lines and an empty document gives 0.
    return text.lastBlock().length() <= 1 ? blocks - 1 : blocks;
}

QString check(const Choice &choice, int lines)
{
    // All three "what to change" boxes are off.
    if (!choice.heights && !choice.descriptions && !choice.texts)
        return u"Сняты все флажки \"что изменять\""_qs;
    const int n = choice.ticked();
    if (n == 0)
        return u"Не установлены флажки ответов"_qs;
    // The line count matters only for descriptions and texts; a height-only change passes with any
    // number of lines.
    if (choice.changesLines() && n != lines)
        return u"Для смены описания и/или текста RTF: \rчисло строк должно быть равно числу установленных флажков ответов"_qs;
    return {};
}

QString question(const Choice &choice, int number)
{
    QString list;
    if (choice.heights)
        list += u"высоты, "_qs;
    if (choice.descriptions)
        list += u"описания, "_qs;
    if (choice.texts)
        list += u"текста RTF, "_qs;
    // The trailing comma of the last item becomes '?', e.g. "высоты, описания, " becomes "высоты,
    // описания? ".
    if (list.endsWith(u", "))
        list[list.size() - 2] = u'?';
    return u"Сохранить изменения "_qs + list + u"\r"_qs + u"Внимание! Редактируются ответы вопроса  \""_qs
           + QString::number(number) + u"\""_qs;
}

std::unique_ptr<QTextDocument> line(const QTextDocument &text, int index)
{
    auto out = std::make_unique<QTextDocument>();
    // The default font is copied so characters without their own font look as they did in the
    // source.
    out->setDefaultFont(text.defaultFont());
    const QTextBlock block = text.findBlockByNumber(index);
    // An index past the last block yields an empty document, not a failure.
    if (!block.isValid())
        return out;
    // The pictures of the line travel with it: their images and the bytes they were read from.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        if (!format.isImageFormat())
            continue;
        const QString name = format.toImageFormat().name();
        const QUrl url(name);
        const QVariant image = text.resource(QTextDocument::ImageResource, url);
        if (image.isValid())
            out->addResource(QTextDocument::ImageResource, url, image);
        // The original bytes sit under their own resource type and a URL derived from the image
        // name, so they need a second lookup.
        const QUrl original = RtfPicture::originalUrl(name);
        const QVariant bytes = text.resource(RtfPicture::OriginalResource, original);
        if (bytes.isValid())
            out->addResource(RtfPicture::OriginalResource, original, bytes);
    }
    QTextCursor from(block);
    // The selection runs from the block's start to its end without the separator, so the copy adds
    // no extra paragraph.
    from.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCursor to(out.get());
    to.insertFragment(from.selection());
    // A piece of one paragraph brings its characters' formats but not the paragraph's.
    to.setBlockFormat(block.blockFormat());
    to.setBlockCharFormat(block.charFormat());
    return out;
}

void keepLines(QTextDocument &text, int n)
{
    // Block n - 1 is the last one kept; for n ≤ 0 block 0 is looked up only so that validity can
    // be tested.
    const QTextBlock last = text.findBlockByNumber(std::max(0, n - 1));
    // Nothing is dropped when the text has n blocks or fewer.
    if (!last.isValid() || n >= text.blockCount())
        return;
    QTextCursor cursor(&text);
    // The cut starts at the end of block n - 1, just before its separator, so the separator and
    // every later block go; e.g. with 3 blocks and n = 2, block 2 and the break before it are
    // removed. For n ≤ 0 the cut starts at 0 and empties the text.
    cursor.setPosition(n <= 0 ? 0 : last.position() + last.length() - 1);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

QString description(const QString &plain)
{
    QString text = plain;
    text.remove(QChar::ObjectReplacementCharacter); // pictures have no text
    text = text.trimmed();
    if (text.isEmpty())
        return u"<НЕТ ОПИСАНИЯ>"_qs;
    // E.g. 300 characters give 252 plus "..." (255 in all); 255 characters are kept whole.
    if (text.size() >= 256)
        return text.left(252) + u"..."_qs;
    return text;
}

QByteArray dropLastPar(QByteArray rtf)
{
    // Splitting on LF alone keeps any CR on its line, and join('\n') restores the same breaks.
    QList<QByteArray> lines = rtf.split('\n'); // each keeps its CR
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        QByteArray &l = lines[i];
        const qsizetype end = l.endsWith('\r') ? l.size() - 1 : l.size();
        // A line shorter than 4 characters before its CR cannot hold "\par".
        if (end < 4)
            continue; // (a negative start would search from the end)
        // The first search starts at end - 4 so that a match ends at or before the line's end; the
        // step stops after position 0 instead of searching from -1.
        for (qsizetype at = l.lastIndexOf("\\par", end - 4); at >= 0;
             at = at > 0 ? l.lastIndexOf("\\par", at - 1) : -1) {
            // Only a "\par" at the line's end or followed by a backslash counts, so "\pard" and
            // "\parskip" are skipped.
            if (at + 4 != end && l[at + 4] != '\\')
                continue;
            l.remove(at, 4);
            // A line left with only whitespace, such as its CR, is removed as well.
            if (l.trimmed().isEmpty())
                lines.removeAt(i);
            return lines.join('\n');
        }
    }
    // With no qualifying "\par", the bytes come back unchanged.
    return rtf;
}

Result apply(const QString &folder, int number, const QTextDocument &text, const Choice &choice)
{
    Result result;
    const QString section = TestFolder::section(number);
    IniFile ini(TestFolder::filePath(folder, TestFolder::kTestIni));
    // A height of 0 means no HEIk key is written.
    const int height = choice.heights ? choice.height : 0;
    bool keysChanged = false;
    // rank is the index of the line for the next ticked answer; it advances only on ticked
    // answers.
    int rank = 0;
    for (int k = 1; k <= 8; ++k) {
        if (!choice.answers[k - 1])
            continue;
        Written w;
        w.answer = k;
        if (choice.changesLines()) {
            const std::unique_ptr<QTextDocument> own = line(text, rank);
            if (choice.texts) {
                const QString path = TestFolder::answerTextPath(folder, number, k);
                const QByteArray bytes = dropLastPar(RtfWriter().write(own.get()));
                QSaveFile file(path);
                // A failed open, a short write or a failed commit all count as failure.
                if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
                    result.ok = false;
                    result.error = u"Не удалось записать файл: "_qs + path;
                    break; // the keys of the answers written before it are still saved
                }
            }
            if (choice.descriptions) {
                w.description = description(own->toPlainText());
                ini.writeString(section, u"OTV"_qs + QString::number(k), w.description);
                keysChanged = true;
            }
        }
        ++rank;
        // HEIk is written only when heights were chosen.
        if (height > 0) {
            w.height = height;
            ini.writeInt(section, u"HEI"_qs + QString::number(k), height);
            keysChanged = true;
        }
        result.written.append(w);
    }
    // One rewrite of test.ini for every answer's keys.
    QString error;
    // When no key changed, test.ini is not rewritten.
    if (keysChanged && !ini.save(&error)) {
        // An earlier file-write error is kept in preference to the save error.
        if (result.ok)
            result.error = error;
        result.ok = false;
        result.written.clear(); // no answer's keys reached the file
    }
    return result;
}

} // namespace QuickInput
