#include "banks/GiftReader.h"

#include "files/Cp1251.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// An escaped special character stands in the text as a private-use character until the
// question has been taken apart, so that "\=" is never read as a marker.
constexpr char16_t kPlaceholder = 0xE000;

QString protect(QStringView s)
{
    static const QString special = QStringLiteral("\\:#={}~");
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\\' && i + 1 < s.size()) {
            const QChar next = s[i + 1];
            if (special.contains(next)) {
                out += QChar(char16_t(kPlaceholder + next.unicode()));
                ++i;
                continue;
            }
            if (next == u'n') {
                out += QChar(char16_t(kPlaceholder + u'\n'));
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
        if (c.unicode() >= kPlaceholder && c.unicode() < kPlaceholder + 0x80)
            c = QChar(char16_t(c.unicode() - kPlaceholder));
    }
    return s;
}

// A text with its optional format mark in front.
bank::Text formatted(const QString &raw)
{
    static const QRegularExpression mark(QStringLiteral("^\\[(html|moodle|plain|markdown)\\]"));
    bank::Text text;
    text.format = bank::TextFormat::MoodleAuto;
    QString s = raw.trimmed();
    const QRegularExpressionMatch m = mark.match(s);
    if (m.hasMatch()) {
        const QString f = m.captured(1);
        text.format = f == u"html" ? bank::TextFormat::Html
                      : f == u"plain" ? bank::TextFormat::Plain
                      : f == u"markdown" ? bank::TextFormat::Markdown
                                         : bank::TextFormat::MoodleAuto;
        s = s.mid(m.capturedLength()).trimmed();
    }
    text.text = restore(s);
    return text;
}

// Cuts "#feedback" off an answer; true when there was any.
bool cutFeedback(QString &s, bank::Text *feedback = nullptr)
{
    const qsizetype hash = s.indexOf(u'#');
    if (hash < 0)
        return false;
    const bank::Text f = formatted(s.mid(hash + 1));
    if (feedback)
        *feedback = f;
    s.truncate(hash);
    return !f.isEmpty();
}

struct Part
{
    QString text;
    int offset = 0; // of the text's first character in the block
    QChar marker;   // the character that started it; null for the text before the first one
};

QList<Part> split(const QString &s, int offset, QStringView markers)
{
    QList<Part> parts;
    Part current{QString(), offset, QChar()};
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (markers.contains(s[i])) {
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

QString GiftReader::decode(const QByteArray &bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (utf8.hasError())
        text = cp1251::decode(view);
    return text;
}

bank::ReadError GiftReader::read(const QByteArray &bytes, bank::Bank &bank)
{
    return readText(decode(bytes), bank);
}

bank::ReadError GiftReader::readText(const QString &source, bank::Bank &bank)
{
    m_category.clear();
    m_error = {};
    QString text = source;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    const QStringList lines = text.split(u'\n');
    Block block;
    // A comment inside a question keeps its line as a blank, so that lines still count.
    for (qsizetype i = 0; i <= lines.size(); ++i) {
        const QString line = i < lines.size() ? lines[i] : QString();
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty()) {
            if (!block.text.trimmed().isEmpty()) {
                const bank::ReadError error = readBlock(block, bank);
                if (error)
                    return error;
            }
            block = Block();
            continue;
        }
        if (block.text.isEmpty())
            block.line = int(i) + 1;
        else
            block.text += u'\n';
        if (!trimmed.startsWith(u"//"))
            block.text += protect(line);
    }
    return {};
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
    if (QStringView(t).mid(pos).startsWith(u"$CATEGORY:")) {
        qsizetype end = t.indexOf(u'\n', pos);
        if (end < 0)
            end = t.size();
        m_category = restore(t.mid(pos + 10, end - pos - 10)).trimmed();
        // A question right under the category line, without a blank line between them.
        if (end < t.size() && !QStringView(t).mid(end).trimmed().isEmpty()) {
            const Block rest{t.mid(end), block.line + int(QStringView(t).left(end).count(u'\n'))};
            return readBlock(rest, bank);
        }
        return {};
    }

    bank::Question q;
    q.category = m_category;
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
    qsizetype close = t.indexOf(u'}', pos);
    if (close >= 0 && (open < 0 || close < open)) {
        fail(int(close), u"«}» без открывающей «{»"_qs);
        return m_error;
    }
    if (open < 0) {
        // Text without an answer block: a description, not a question.
        q.type = QStringLiteral("description");
        q.text = formatted(t.mid(pos));
        bank.questions << q;
        return {};
    }
    close = t.indexOf(u'}', open + 1);
    if (close < 0) {
        fail(int(open), u"не закрыт блок ответов: нет «}» после «{»"_qs);
        return m_error;
    }
    const QString before = t.mid(pos, open - pos);
    const QString after = t.mid(close + 1);
    // Text after the block makes a missing-word question: the block leaves a gap.
    q.text = formatted(after.trimmed().isEmpty() ? before : before + u"_____"_qs + after);
    if (!readAnswers(q, t.mid(open + 1, close - open - 1), int(open) + 1))
        return m_error;
    bank.questions << q;
    return {};
}

bool GiftReader::readAnswers(bank::Question &q, const QString &block, int offset)
{
    QString answers = block;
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
    q.single = answers.contains(u'=');
    for (const Part &part : split(answers, offset, u"~=")) {
        QString s = part.text.trimmed();
        if (part.marker.isNull() && s.isEmpty())
            continue;
        bank::Answer a;
        a.fraction = part.marker == u'=' ? 100 : 0;
        if (!takeWeight(s, part.offset, &a.fraction))
            return false;
        if (cutFeedback(s, &a.feedback))
            q.hasFeedback = true;
        a.text = formatted(s);
        q.answers << a;
    }
    return true;
}

bool GiftReader::readPairs(bank::Question &q, const QString &answers, int offset)
{
    for (const Part &part : split(answers, offset, u"=")) {
        if (part.marker.isNull() && part.text.trimmed().isEmpty())
            continue;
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
        sub.answer = restore(answer).trimmed();
        q.subquestions << sub;
    }
    return true;
}

bool GiftReader::readWords(bank::Question &q, const QString &answers, int offset)
{
    for (const Part &part : split(answers, offset, u"=")) {
        QString s = part.text.trimmed();
        if (s.isEmpty())
            continue;
        bank::Answer a;
        a.fraction = 100;
        if (!takeWeight(s, part.offset, &a.fraction))
            return false;
        if (cutFeedback(s, &a.feedback))
            q.hasFeedback = true;
        a.text = formatted(s);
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
        a.fraction = part.marker == u'~' ? 0 : 100;
        if (!takeWeight(s, part.offset, &a.fraction))
            return false;
        if (cutFeedback(s, &a.feedback))
            q.hasFeedback = true;
        s = restore(s).trimmed();
        if (s.isEmpty())
            continue; // feedback for any other answer
        double low = 0, high = 0;
        bool ok1 = false, ok2 = true;
        if (s.contains(QStringLiteral(".."))) {
            low = s.section(QStringLiteral(".."), 0, 0).trimmed().toDouble(&ok1);
            high = s.section(QStringLiteral(".."), 1).trimmed().toDouble(&ok2);
        } else if (s.contains(u':')) {
            const double value = s.section(u':', 0, 0).trimmed().toDouble(&ok1);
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
        a.text.text = QString::number((low + high) / 2, 'g', 15);
        a.text.format = bank::TextFormat::Plain;
        a.tolerance = (high - low) / 2;
        q.answers << a;
    }
    return true;
}
