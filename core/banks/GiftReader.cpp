/*
 * Turns GIFT bytes or text into bank questions. read first picks an encoding and decodes the file
 * one line at a time. Each line is cleaned of noncharacters and control characters, and its
 * escapes become placeholders. addLine gathers lines into m_current until a blank line, then
 * finish hands the block to readBlock. readBlock handles the category, title and braces, and
 * readAnswers chooses the question type and its reader. Errors go into m_error with a line worked
 * out from the block's first line, and a finished question goes to the sink or into the bank.
 */
#include "banks/GiftReader.h"

#include "files/Cp1251.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextDocumentFragment>

namespace {

// An escaped special character stands in the text as a noncharacter until the question has been
// taken apart, so that "\=" is never read as a marker. Noncharacters are not for interchange:
// the file's own are replaced on reading, so a placeholder never meets a character of the text.
constexpr char16_t kPlaceholder = 0xFDD0;
constexpr char16_t kPlaceholderEnd = 0xFDEF;
const QString kEscaped = QStringLiteral("\\:#={}~\n"); // what \x stands for; "n" is a line break

// Index k of the special character gives U+FDD0 + k, so "\=" (index 4 in the list) becomes U+FDD4.
QChar placeholder(qsizetype index) { return QChar(char16_t(kPlaceholder + index)); }

QString protect(QStringView s)
{
    // Same order as kEscaped. Only the last entry differs, so "\n" comes back from restore as a
    // line break rather than an "n".
    static const QString special = QStringLiteral("\\:#={}~n");
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // A backslash as the last character, or one before any other character, is kept as it is.
        if (c == u'\\' && i + 1 < s.size()) {
            const qsizetype k = special.indexOf(s[i + 1]);
            if (k >= 0) {
                out += placeholder(k);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString restore(QString s)
{
    for (QChar &c : s) {
        // Only the first kEscaped.size() noncharacters are placeholders. The rest of the range up
        // to kPlaceholderEnd is cleared only by sanitize.
        if (c.unicode() >= kPlaceholder && c.unicode() < kPlaceholder + kEscaped.size())
            c = kEscaped[c.unicode() - kPlaceholder];
    }
    return s;
}

// A line as the reader takes it: the file's own noncharacters and control characters (a NUL
// of a broken file) become U+FFFD, so they can neither pose as placeholders nor reach a test.
void sanitize(QString &line)
{
    for (QChar &c : line) {
        const char16_t u = c.unicode();
        if ((u >= kPlaceholder && u <= kPlaceholderEnd) || (u < 0x20 && u != u'\t'))
            c = QChar(QChar::ReplacementCharacter);
    }
}

// Picks the Russian plural form from the last one and two digits. 21 gives `one` (d = 1, h = 21),
// 3 gives `few`, and 12 gives `many`, since h = 12 falls in 12–14.
QString countText(qsizetype n, const QString &one, const QString &few, const QString &many)
{
    const qsizetype d = n % 10, h = n % 100;
    const QString &w = d == 1 && h != 11 ? one : d >= 2 && d <= 4 && (h < 12 || h > 14) ? few : many;
    return QString::number(n) + u' ' + w;
}

// A text with its optional format mark in front.
bank::Text formatted(const QString &raw)
{
    static const QRegularExpression mark(QStringLiteral("^\\[(html|moodle|plain|markdown)\\]"));
    bank::Text text;
    // With no mark, or with [moodle], the text stays MoodleAuto.
    text.format = bank::TextFormat::MoodleAuto;
    QString s = raw.trimmed();
    const QRegularExpressionMatch m = mark.match(s);
    if (m.hasMatch()) {
        const QString f = m.captured(1);
        text.format = f == u"html"       ? bank::TextFormat::Html
                      : f == u"plain"    ? bank::TextFormat::Plain
                      : f == u"markdown" ? bank::TextFormat::Markdown
                                         : bank::TextFormat::MoodleAuto;
        // The mark is cut before restore, so an escaped "\[" cannot be mistaken for one.
        s = s.mid(m.capturedLength()).trimmed();
    }
    // Placeholders turn back into the characters they stand for only here, once parsing has no
    // more use for them.
    text.text = restore(s);
    return text;
}

// Cuts "#feedback" off an answer; true when there was any.
bool cutFeedback(QString &s, bank::Text *feedback = nullptr)
{
    // An escaped "\#" is a placeholder by now, so the first '#' found always starts the feedback.
    const qsizetype hash = s.indexOf(u'#');
    if (hash < 0)
        return false;
    const bank::Text f = formatted(s.mid(hash + 1));
    if (feedback)
        *feedback = f;
    s.truncate(hash);
    // "x#" loses its '#' but returns false, because the feedback after it is empty.
    return !f.isEmpty();
}

struct Part
{
    QString text;
    int offset = 0; // of the text's first character in the block
    QChar marker; // the character that started it; null for the text before the first one
};

// Splits at every marker character. "=a~b" at offset 10 gives ("", 10, null), ("a", 11, '=') and
// ("b", 13, '~'). Each offset is where that part's text starts, and fail uses it to find the line.
QList<Part> split(const QString &s, int offset, QStringView markers)
{
    QList<Part> parts;
    Part current{QString(), offset, QChar()};
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (markers.contains(s[i])) {
            // The part before the first marker is always pushed, even when empty, and callers
            // decide whether to skip it.
            parts << current;
            current = Part{QString(), offset + int(i) + 1, s[i]};
        } else {
            current.text += s[i];
        }
    }
    parts << current;
    return parts;
}

} // namespace

GiftReader::Decision GiftReader::detectEncoding(QByteArrayView bytes)
{
    Decision d;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        d.bom = 3;
    } else if (bytes.startsWith("\xFF\xFE")) {
        d.encoding = Encoding::Utf16Le;
        d.bom = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        d.encoding = Encoding::Utf16Be;
        d.bom = 2;
    }
    // A byte order mark settles the question at once, and `bom` tells decode and read how many
    // bytes to skip.
    if (d.bom > 0)
        return d;
    // Without a mark: zero bytes on one side of most pairs are UTF-16 text.
    qsizetype zeroEven = 0, zeroOdd = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == 0)
            ++(i % 2 ? zeroOdd : zeroEven);
    }
    // UTF-16 needs zeros on one side of more than a quarter of all bytes, with the other side
    // under an eighth of that. For "ab" as 61 00 62 00, zeroOdd = 2 > 4/4 and 0·8 < 2, so it is
    // little-endian.
    if (bytes.size() >= 2 && std::max(zeroEven, zeroOdd) > bytes.size() / 4
        && std::min(zeroEven, zeroOdd) * 8 < std::max(zeroEven, zeroOdd)) {
        d.encoding = zeroOdd > zeroEven ? Encoding::Utf16Le : Encoding::Utf16Be;
        d.note = u"файл прочитан в кодировке "_qs + (zeroOdd > zeroEven ? u"UTF-16LE"_qs : u"UTF-16BE"_qs)
                 + u": метки кодировки в нём нет, она определена по нулевым байтам"_qs;
        return d;
    }
    // The whole file decides between UTF-8 and Windows-1251.
    qsizetype invalid = 0, sequences = 0;
    int line = 1, firstLine = 0;
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = b[i];
        if (c < 0x80) {
            line += c == '\n' ? 1 : 0;
            ++i;
            continue;
        }
        // Lead bytes C0, C1 and F5–FF have length 0, so they count as invalid.
        const int length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        bool ok = length > 0 && i + length <= n;
        for (int k = 1; ok && k < length; ++k)
            ok = (b[i + k] & 0xC0) == 0x80;
        // Second-byte limits leave out overlong three- and four-byte forms, UTF-16 surrogates (ED
        // A0–BF) and code points above U+10FFFF.
        if (ok && length >= 3) {
            const unsigned char c1 = b[i + 1];
            ok = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0) && !(c == 0xF0 && c1 < 0x90)
                 && !(c == 0xF4 && c1 >= 0x90);
        }
        if (ok) {
            ++sequences;
            i += length;
        } else {
            // firstLine counts only '\n', so in a file with bare '\r' breaks it can name an
            // earlier line.
            if (invalid++ == 0)
                firstLine = line;
            ++i;
        }
    }
    if (invalid == 0)
        return d;
    // More valid multibyte sequences than bad bytes still means UTF-8. For example, 40 Cyrillic
    // letters with 2 stray bytes are read as UTF-8, and the stray bytes are replaced when decoded.
    if (sequences > invalid) {
        d.note = u"в файле "_qs + countText(invalid, u"байт"_qs, u"байта"_qs, u"байтов"_qs)
                 + u", неверных в UTF-8 (первый в строке "_qs + QString::number(firstLine)
                 + u"): файл прочитан как UTF-8, эти байты заменены знаком «�»"_qs;
        return d;
    }
    d.encoding = Encoding::Cp1251;
    d.note = u"файл прочитан в кодировке Windows-1251: метки кодировки в нём нет, а как UTF-8 он не читается"_qs;
    return d;
}

QString GiftReader::decode(const QByteArray &bytes)
{
    const Decision d = detectEncoding(bytes);
    // The byte order mark is sliced off, so the text does not start with U+FEFF.
    const QByteArrayView view = QByteArrayView(bytes).sliced(d.bom);
    switch (d.encoding) {
    case Encoding::Utf8: return QString::fromUtf8(view);
    case Encoding::Utf16Le: return QStringDecoder(QStringDecoder::Utf16LE).decode(view);
    case Encoding::Utf16Be: return QStringDecoder(QStringDecoder::Utf16BE).decode(view);
    case Encoding::Cp1251: return cp1251::decode(view);
    }
    return QString();
}

void GiftReader::begin()
{
    m_category.clear();
    m_error = {};
    m_current = Block();
    m_position = 0;
}

bank::ReadError GiftReader::read(QByteArray bytes, bank::Bank &bank)
{
    begin();
    const Decision d = detectEncoding(bytes);
    m_note = d.note;
    bool cp1251 = d.encoding == Encoding::Cp1251;
    qsizetype skip = d.bom;
    if (d.encoding == Encoding::Utf16Le || d.encoding == Encoding::Utf16Be) {
        // Taken to UTF-8 once; the lines below are read from that.
        bytes = decode(bytes).toUtf8();
        skip = 0;
    }
    const QByteArrayView all(bytes);
    const qsizetype n = all.size();
    int number = 0;
    // `<=` lets a final empty line after a trailing break go through addLine. The loop then ends
    // at the `end >= n` check.
    for (qsizetype pos = skip; pos <= n;) {
        qsizetype end = pos;
        while (end < n && all[end] != '\n' && all[end] != '\r')
            ++end;
        const QByteArrayView raw = all.sliced(pos, end - pos);
        // Each line is decoded on its own. This is why UTF-16, whose line breaks are two bytes
        // wide, is converted first.
        QString line = cp1251 ? cp1251::decode(raw) : QString::fromUtf8(raw);
        sanitize(line);
        if (!addLine(std::move(line), ++number, bank))
            return m_error;
        if (end >= n)
            break;
        // "\r\n" counts as one break, and a lone '\r' or '\n' as one each. Blank lines and line
        // numbers therefore match what an editor shows.
        pos = end + (all[end] == '\r' && end + 1 < n && all[end + 1] == '\n' ? 2 : 1);
        // Updated only between lines, so a sink watching position() sees where the next line
        // starts.
        m_position = pos;
    }
    m_position = n;
    // The last question needs no blank line after it: this flushes it. An error stored there is
    // returned.
    finish(bank);
    return m_error;
}

bank::ReadError GiftReader::readText(const QString &source, bank::Bank &bank)
{
    begin();
    m_note.clear();
    const QStringView all(source);
    const qsizetype n = all.size();
    int number = 0;
    for (qsizetype pos = 0; pos <= n;) {
        qsizetype end = pos;
        while (end < n && all[end] != u'\n' && all[end] != u'\r')
            ++end;
        QString line = all.sliced(pos, end - pos).toString();
        sanitize(line);
        if (!addLine(std::move(line), ++number, bank))
            return m_error;
        if (end >= n)
            break;
        pos = end + (all[end] == u'\r' && end + 1 < n && all[end + 1] == u'\n' ? 2 : 1);
    }
    finish(bank);
    return m_error;
}

// A comment inside a question keeps its line as a blank, so that lines still count.
bool GiftReader::addLine(QString line, int number, bank::Bank &bank)
{
    const QStringView trimmed = QStringView(line).trimmed();
    // A blank or whitespace-only line ends the question being gathered. It returns false if that
    // question fails or the sink stops.
    if (trimmed.isEmpty())
        return finish(bank);
    // Comment lines before any text add nothing, so the block's line becomes that of its first
    // real line.
    if (m_current.text.isEmpty())
        m_current.line = number;
    else
        m_current.text += u'\n';
    // After the first line, a comment line still adds its '\n'. fail counts those breaks to find
    // the line.
    if (!trimmed.startsWith(u"//"))
        m_current.text += protect(line);
    return true;
}

// Ends the question being gathered, if any; false on an error or when the sink stops.
bool GiftReader::finish(bank::Bank &bank)
{
    Block block = std::move(m_current);
    // m_current is reset before parsing, so a reader called again after an error starts clean.
    m_current = Block();
    if (QStringView(block.text).trimmed().isEmpty())
        return true;
    return !readBlock(block, bank);
}

bool GiftReader::take(bank::Question &q, bank::Bank &bank)
{
    if (!m_sink) {
        bank.questions << q;
        return true;
    }
    if (m_sink(std::move(q)))
        return true;
    // The error carries the block's first line. The read functions return it, even though
    // readBlock ignores take's result.
    m_error = {u"чтение прервано"_qs, m_block.line};
    return false;
}

void GiftReader::fail(int offset, const QString &message)
{
    const int line = m_block.line + int(QStringView(m_block.text).left(offset).count(u'\n'));
    m_error = {u"строка "_qs + QString::number(line) + u": "_qs + message, line};
}

bank::ReadError GiftReader::readBlock(const Block &block, bank::Bank &bank)
{
    m_block = block;
    const QString &t = block.text;
    qsizetype pos = 0;
    while (pos < t.size() && t[pos].isSpace())
        ++pos;
    // Leading whitespace is skipped, so an indented category line still counts.
    if (QStringView(t).mid(pos).startsWith(u"$CATEGORY:")) {
        qsizetype end = t.indexOf(u'\n', pos);
        if (end < 0)
            end = t.size();
        // 10 is the length of "$CATEGORY:". The path applies to every later question until the
        // next category line.
        m_category = restore(t.mid(pos + 10, end - pos - 10)).trimmed();
        // A question right under the category line, without a blank line between them.
        if (end < t.size() && !QStringView(t).mid(end).trimmed().isEmpty()) {
            // The rest keeps its leading '\n', so its first line is the category's line plus the
            // breaks before it. readBlock's line counting then stays right.
            const Block rest{t.mid(end), block.line + int(QStringView(t).left(end).count(u'\n'))};
            return readBlock(rest, bank);
        }
        return {};
    }

    bank::Question q;
    q.category = m_category;
    // The location points at the first non-blank character, not at the block's first line.
    q.location = u"строка "_qs + QString::number(block.line + int(QStringView(t).left(pos).count(u'\n')));
    if (QStringView(t).mid(pos).startsWith(u"::")) {
        const qsizetype end = t.indexOf(QStringLiteral("::"), pos + 2);
        if (end < 0) {
            fail(int(pos), u"не закрыто название вопроса: нет второго «::»"_qs);
            return m_error;
        }
        q.name = restore(t.mid(pos + 2, end - pos - 2)).simplified();
        pos = end + 2;
    }
    const qsizetype open = t.indexOf(u'{', pos);
    // A '}' before the first '{', or with no '{' at all, is refused before the block is looked
    // for.
    qsizetype close = t.indexOf(u'}', pos);
    if (close >= 0 && (open < 0 || close < open)) {
        fail(int(close), u"«}» без открывающей «{»"_qs);
        return m_error;
    }
    if (open < 0) {
        // Text without an answer block: a description, not a question.
        q.type = QStringLiteral("description");
        q.text = formatted(t.mid(pos));
        take(q, bank);
        return m_error;
    }
    // close is searched again from after '{', because the first '}' may have come before '{' in a
    // search started at pos.
    close = t.indexOf(u'}', open + 1);
    if (close < 0) {
        fail(int(open), u"не закрыт блок ответов: нет «}» после «{»"_qs);
        return m_error;
    }
    if (const qsizetype inner = t.indexOf(u'{', open + 1); inner >= 0 && inner < close) {
        fail(int(inner), u"«{» внутри блока ответов: блок не может содержать другой блок"_qs);
        return m_error;
    }
    if (const qsizetype second = t.indexOf(u'{', close + 1); second >= 0) {
        fail(int(second), u"второй блок ответов: в вопросе может быть только один блок «{...}»"_qs);
        return m_error;
    }
    if (const qsizetype stray = t.indexOf(u'}', close + 1); stray >= 0) {
        fail(int(stray), u"«}» без открывающей «{»"_qs);
        return m_error;
    }
    const QString before = t.mid(pos, open - pos);
    const QString after = t.mid(close + 1);
    // Text after the block makes a missing-word question: the block leaves a gap.
    q.text = formatted(after.trimmed().isEmpty() ? before : before + u"_____"_qs + after);
    // open + 1 is where the answers start in the block text. The offsets of the parts below then
    // point into the whole block for fail.
    if (!readAnswers(q, t.mid(open + 1, close - open - 1), int(open) + 1))
        return m_error;
    take(q, bank);
    return m_error;
}

bool GiftReader::readAnswers(bank::Question &q, const QString &block, int offset)
{
    QString answers = block;
    // "####" general feedback is cut first, so it cannot make the answers look numerical.
    const qsizetype general = answers.indexOf(QStringLiteral("####"));
    if (general >= 0) {
        if (!formatted(answers.mid(general + 4)).isEmpty())
            q.hasFeedback = true;
        answers.truncate(general);
    }
    const QString trimmed = answers.trimmed();
    if (trimmed.isEmpty()) {
        q.type = QStringLiteral("essay");
        return true;
    }
    // The order of checks decides the type. '#' first means numerical, then any '~' means
    // multichoice even with "->", '=' together with "->" means matching, then TRUE/FALSE, and
    // anything else is short answer.
    if (trimmed.startsWith(u'#')) {
        q.type = QStringLiteral("numerical");
        const qsizetype hash = answers.indexOf(u'#');
        return readNumbers(q, answers.mid(hash + 1), offset + int(hash) + 1);
    }
    if (answers.contains(u'~')) {
        q.type = QStringLiteral("multichoice");
        return readChoices(q, answers, offset);
    }
    if (answers.contains(u'=') && answers.contains(QStringLiteral("->"))) {
        q.type = QStringLiteral("matching");
        return readPairs(q, answers, offset);
    }
    QString check = trimmed;
    // The feedback is cut only when '#' is not first. The T/F words are matched with case, so
    // "true" becomes a short answer.
    if (check.indexOf(u'#') > 0)
        check = check.left(check.indexOf(u'#')).trimmed();
    static const QStringList yes{QStringLiteral("T"), QStringLiteral("TRUE")};
    static const QStringList no{QStringLiteral("F"), QStringLiteral("FALSE")};
    if (yes.contains(check) || no.contains(check)) {
        q.type = QStringLiteral("truefalse");
        const bool right = yes.contains(check);
        QString rest = trimmed;
        if (cutFeedback(rest))
            q.hasFeedback = true;
        bank::Answer t, f;
        t.text.text = QStringLiteral("true");
        t.fraction = right ? 100 : 0;
        f.text.text = QStringLiteral("false");
        f.fraction = right ? 0 : 100;
        t.text.format = f.text.format = bank::TextFormat::Plain;
        q.answers << t << f;
        return true;
    }
    q.type = QStringLiteral("shortanswer");
    return readWords(q, answers, offset);
}

bool GiftReader::takeWeight(QString &text, int offset, double *fraction)
{
    if (!text.startsWith(u'%'))
        return true;
    const qsizetype end = text.indexOf(u'%', 1);
    if (end < 0) {
        fail(offset, u"не закрыт вес ответа: нет второго «%»"_qs);
        return false;
    }
    bool ok = false;
    const double value = text.mid(1, end - 1).trimmed().toDouble(&ok);
    if (!ok) {
        fail(offset, u"вес ответа «"_qs + restore(text.left(end + 1)) + u"» — не число"_qs);
        return false;
    }
    if (value < -100 || value > 100) {
        fail(offset, u"вес ответа «"_qs + restore(text.left(end + 1)) + u"» вне пределов от −100% до 100%"_qs);
        return false;
    }
    *fraction = value;
    text = text.mid(end + 1).trimmed();
    return true;
}

bool GiftReader::readChoices(bank::Question &q, const QString &answers, int offset)
{
    // A single '=' anywhere makes the question single-answer.
    q.single = answers.contains(u'=');
    for (const Part &part : split(answers, offset, u"~=")) {
        QString s = part.text.trimmed();
        // Only the empty text before the first marker is skipped. An empty "~" answer is still
        // added.
        if (part.marker.isNull() && s.isEmpty())
            continue;
        bank::Answer a;
        // '=' starts at 100 and '~' at 0. A "%w%" weight replaces either.
        a.fraction = part.marker == u'=' ? 100 : 0;
        if (!takeWeight(s, part.offset, &a.fraction))
            return false;
        // For "%50%Paris#close" the weight gives 50 and the text becomes "Paris". The feedback
        // "close" is stored in the answer.
        cutFeedback(s, &a.feedback); // the import decides whether it is carried
        a.text = formatted(s);
        q.answers << a;
    }
    return true;
}

bool GiftReader::readPairs(bank::Question &q, const QString &answers, int offset)
{
    // Only '=' separates pairs, so '-' and '>' in "->" cannot cut a pair apart.
    for (const Part &part : split(answers, offset, u"=")) {
        if (part.marker.isNull() && part.text.trimmed().isEmpty())
            continue;
        // The first "->" in a part splits the prompt from its answer. Any later "->" stays in the
        // answer.
        const qsizetype arrow = part.text.indexOf(QStringLiteral("->"));
        if (arrow < 0) {
            fail(part.offset, u"в паре сопоставления нет «->»"_qs);
            return false;
        }
        bank::Subquestion sub;
        sub.text = formatted(part.text.left(arrow));
        QString answer = part.text.mid(arrow + 2);
        if (cutFeedback(answer))
            q.hasFeedback = true;
        // The right-hand side is plain text, so restore is applied without format handling.
        sub.answer = restore(answer).trimmed();
        q.subquestions << sub;
    }
    return true;
}

bool GiftReader::readWords(bank::Question &q, const QString &answers, int offset)
{
    for (const Part &part : split(answers, offset, u"=")) {
        QString s = part.text.trimmed();
        // Empty parts are skipped wherever they stand. Every check word starts fully right at 100.
        if (s.isEmpty())
            continue;
        bank::Answer a;
        a.fraction = 100;
        if (!takeWeight(s, part.offset, &a.fraction))
            return false;
        cutFeedback(s, &a.feedback);
        // A check word marked [html] is HTML text (the writer marks so a word holding "->").
        a.text = formatted(s);
        if (a.text.format == bank::TextFormat::Html)
            a.text.text = QTextDocumentFragment::fromHtml(a.text.text).toPlainText();
        a.text.format = bank::TextFormat::Plain;
        q.answers << a;
    }
    return true;
}

bool GiftReader::readNumbers(bank::Question &q, const QString &answers, int offset)
{
    for (const Part &part : split(answers, offset, u"=~")) {
        QString s = part.text.trimmed();
        if (s.isEmpty())
            continue;
        bank::Answer a;
        // The part before the first marker counts as a right answer, just as an '=' part does.
        a.fraction = part.marker == u'~' ? 0 : 100;
        if (!takeWeight(s, part.offset, &a.fraction))
            return false;
        cutFeedback(s, &a.feedback);
        s = restore(s).trimmed();
        // An answer holding only feedback, as in "=%0%#text", gives feedback for any other number
        // and is not stored.
        if (s.isEmpty()) {
            q.hasFeedback = q.hasFeedback || !a.feedback.isEmpty(); // feedback for any other answer
            continue;
        }
        double low = 0, high = 0;
        bool ok1 = false, ok2 = true;
        // ".." is tested before ':'. "1..5" gives low 1 and high 5, and the answer is stored as 3
        // with tolerance 2.
        if (s.contains(QStringLiteral(".."))) {
            low = s.section(QStringLiteral(".."), 0, 0).trimmed().toDouble(&ok1);
            high = s.section(QStringLiteral(".."), 1).trimmed().toDouble(&ok2);
        } else if (s.contains(u':')) {
            const double value = s.section(u':', 0, 0).trimmed().toDouble(&ok1);
            // The tolerance's sign is dropped, so "3:-0.5" and "3:0.5" both give 2.5..3.5.
            const double tolerance = std::abs(s.section(u':', 1).trimmed().toDouble(&ok2));
            low = value - tolerance;
            high = value + tolerance;
        } else {
            low = high = s.toDouble(&ok1);
        }
        if (!ok1 || !ok2) {
            fail(part.offset, u"неверное число в ответе «"_qs + s + u"»"_qs);
            return false;
        }
        // A midpoint at 15 significant digits keeps values such as 0.1 from printing as long
        // binary expansions.
        a.text.text = QString::number((low + high) / 2, 'g', 15);
        a.text.format = bank::TextFormat::Plain;
        a.tolerance = (high - low) / 2;
        q.answers << a;
    }
    return true;
}
