#include "banks/GiftWriter.h"

namespace {

QString number(double value)
{
    QString s = QString::number(value, 'f', 5);
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
        s.chop(1);
    return s;
}

// A plain text with [plain] in front where it would otherwise be read as HTML, as a format mark
// or, at the start of an answer, as a weight ("%50%").
QString text(const bank::Text &t)
{
    if (t.format == bank::TextFormat::Plain) {
        const QString s = GiftWriter::escape(t.text);
        const QString start = t.text.trimmed();
        const bool marked =
            t.text.contains(u'<') || t.text.contains(u'&') || start.startsWith(u'[') || start.startsWith(u'%');
        return marked ? u"[plain]"_qs + s : s;
    }
    return u"[html]"_qs + GiftWriter::escape(t.text);
}

QString feedback(const bank::Answer &a) { return a.feedback.isEmpty() ? QString() : u" #"_qs + text(a.feedback); }

// An answer (a choice, a check word, a matching pair's text) must not hold "->", which readers
// take for a matching pair whatever the other answers are, and GIFT has no escape for it: such
// a text goes as HTML, where ">" is "&gt;".
QString answerText(const bank::Text &t)
{
    if (t.format == bank::TextFormat::Plain && !t.text.contains(QStringLiteral("->")))
        return text(t);
    QString html =
        t.format == bank::TextFormat::Plain ? t.text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")) : t.text;
    return u"[html]"_qs + GiftWriter::escape(html.replace(QStringLiteral("->"), QStringLiteral("-&gt;")));
}

void writeQuestion(QString &out, const bank::Question &q)
{
    out += u"::"_qs + GiftWriter::escape(q.name) + u"::"_qs + text(q.text) + u'{';
    if (q.type == u"multichoice") {
        for (const bank::Answer &a : q.answers) {
            out += u"\n\t"_qs;
            if (q.single && a.fraction >= 100)
                out += u'=';
            else if (q.single && a.fraction == 0)
                out += u'~';
            else
                out += u"~%"_qs + number(a.fraction) + u'%';
            out += answerText(a.text) + feedback(a);
        }
        out += u'\n';
    } else if (q.type == u"matching") {
        for (const bank::Subquestion &s : q.subquestions)
            out += u"\n\t="_qs + answerText(s.text) + u" -> "_qs + GiftWriter::escape(s.answer);
        out += u'\n';
    } else if (q.type == u"shortanswer") {
        for (const bank::Answer &a : q.answers) {
            out += u"\n\t="_qs;
            if (a.fraction < 100)
                out += u'%' + number(a.fraction) + u'%';
            out += answerText(bank::Text{a.text.text, bank::TextFormat::Plain, {}});
        }
        out += u'\n';
    }
    out += u"}\n\n"_qs;
}

} // namespace

QString GiftWriter::escape(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
        case u'~':
        case u'=':
        case u'#':
        case u'{':
        case u'}':
        case u':':
            out += u'\\';
            out += c;
            break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': break;
        default: out += c;
        }
    }
    return out;
}

QByteArray GiftWriter::write(const bank::Bank &bank, const QStringList &comments)
{
    QString out;
    for (const QString &c : comments)
        out += u"// "_qs + QString(c).replace(u'\n', u' ') + u'\n';
    if (!comments.isEmpty())
        out += u'\n';
    QString category;
    for (const bank::Question &q : bank.questions) {
        if (q.category != category) {
            category = q.category;
            out += u"$CATEGORY: "_qs + escape(category) + u"\n\n"_qs;
        }
        writeQuestion(out, q);
    }
    return out.toUtf8();
}
