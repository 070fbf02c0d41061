#include "banks/MoodleXmlWriter.h"

#include <QXmlStreamWriter>

namespace {

// Seven decimals with trailing zeros and the point trimmed: 100 gives "100", and 33.33333333 gives
// "33.3333333".
QString number(double value)
{
    QString s = QString::number(value, 'f', 7);
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
        s.chop(1);
    return s;
}

// Only Plain is converted; Markdown and auto-format text is returned unchanged even though callers
// label it html. An empty plain text gives an empty body, so no CDATA is written.
QString html(const bank::Text &t)
{
    if (t.format != bank::TextFormat::Plain)
        return t.text;
    if (t.text.isEmpty())
        return QString();
    return u"<p>"_qs + t.text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")) + u"</p>"_qs;
}

void writeTextBody(QXmlStreamWriter &w, const bank::Text &t)
{
    w.writeStartElement(u"text"_qs);
    const QString body = html(t);
    if (!body.isEmpty())
        w.writeCDATA(body);
    w.writeEndElement();
    // The files are siblings of <text> inside the enclosing element, not children of it.
    for (const bank::File &f : t.files) {
        w.writeStartElement(u"file"_qs);
        w.writeAttribute(u"name"_qs, f.name);
        w.writeAttribute(u"path"_qs, f.path);
        w.writeAttribute(u"encoding"_qs, u"base64"_qs);
        w.writeCharacters(QString::fromLatin1(f.bytes.toBase64()));
        w.writeEndElement();
    }
}

void writeText(QXmlStreamWriter &w, const QString &element, const bank::Text &t)
{
    w.writeStartElement(element);
    w.writeAttribute(u"format"_qs, u"html"_qs);
    writeTextBody(w, t);
    w.writeEndElement();
}

void writeEmptyFeedback(QXmlStreamWriter &w, const QString &element = u"feedback"_qs)
{
    writeText(w, element, bank::Text{});
}

void writeQuestion(QXmlStreamWriter &w, const bank::Question &q)
{
    w.writeStartElement(u"question"_qs);
    w.writeAttribute(u"type"_qs, q.type);
    w.writeStartElement(u"name"_qs);
    w.writeTextElement(u"text"_qs, q.name);
    w.writeEndElement();
    writeText(w, u"questiontext"_qs, q.text);
    // General feedback is always written empty, whatever the question held.
    writeEmptyFeedback(w, u"generalfeedback"_qs);
    w.writeTextElement(u"defaultgrade"_qs, number(q.defaultGrade));
    w.writeTextElement(u"hidden"_qs, q.hidden ? u"1"_qs : u"0"_qs);
    if (q.type == u"multichoice") {
        w.writeTextElement(u"single"_qs, q.single ? u"true"_qs : u"false"_qs);
        w.writeTextElement(u"shuffleanswers"_qs, u"true"_qs);
        w.writeTextElement(u"answernumbering"_qs, u"abc"_qs);
        for (const bank::Answer &a : q.answers) {
            w.writeStartElement(u"answer"_qs);
            w.writeAttribute(u"fraction"_qs, number(a.fraction));
            w.writeAttribute(u"format"_qs, u"html"_qs);
            writeTextBody(w, a.text);
            writeText(w, u"feedback"_qs, a.feedback);
            w.writeEndElement();
        }
    } else if (q.type == u"matching") {
        w.writeTextElement(u"shuffleanswers"_qs, u"true"_qs);
        for (const bank::Subquestion &s : q.subquestions) {
            w.writeStartElement(u"subquestion"_qs);
            w.writeAttribute(u"format"_qs, u"html"_qs);
            writeTextBody(w, s.text);
            w.writeStartElement(u"answer"_qs);
            w.writeTextElement(u"text"_qs, s.answer);
            w.writeEndElement();
            w.writeEndElement();
        }
    } else if (q.type == u"shortanswer") {
        w.writeTextElement(u"usecase"_qs, q.useCase ? u"1"_qs : u"0"_qs);
        for (const bank::Answer &a : q.answers) {
            w.writeStartElement(u"answer"_qs);
            w.writeAttribute(u"fraction"_qs, number(a.fraction));
            w.writeAttribute(u"format"_qs, u"moodle_auto_format"_qs);
            w.writeTextElement(u"text"_qs, a.text.text);
            // Short answers are written with empty feedback even when the answer carries some.
            writeEmptyFeedback(w);
            w.writeEndElement();
        }
    } else if (q.type == u"essay") {
        w.writeTextElement(u"responseformat"_qs, u"editor"_qs);
        w.writeTextElement(u"responserequired"_qs, u"1"_qs);
        w.writeTextElement(u"responsefieldlines"_qs, u"15"_qs);
        w.writeTextElement(u"attachments"_qs, u"0"_qs);
        writeText(w, u"responsetemplate"_qs, q.responseTemplate);
    }
    w.writeEndElement();
}

} // namespace

QByteArray MoodleXmlWriter::write(const bank::Bank &bank)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(u"quiz"_qs);
    QString category;
    for (const bank::Question &q : bank.questions) {
        // Categories are grouped only between neighbours, so a category that comes back after
        // another is written again. Because category starts empty, questions with an empty
        // category at the start get no category element.
        if (q.category != category) {
            category = q.category;
            w.writeStartElement(u"question"_qs);
            w.writeAttribute(u"type"_qs, u"category"_qs);
            w.writeStartElement(u"category"_qs);
            w.writeTextElement(u"text"_qs, category);
            w.writeEndElement();
            w.writeEndElement();
        }
        // The location goes out as an XML comment just before its question.
        if (!q.location.isEmpty())
            w.writeComment(u' ' + q.location + u' ');
        writeQuestion(w, q);
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}
