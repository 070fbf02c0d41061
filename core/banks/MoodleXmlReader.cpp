/*
 * Parses a Moodle XML bank into bank::Question values, either appending each to the bank or
 * handing it to a sink that can stop the read. read drives one QXmlStreamReader over a buffer,
 * refuses a DTD that declares entities and any root other than <quiz>, then dispatches each
 * <question>. A category question only updates m_category, which every later question takes until
 * the next one; other questions are filled element by element through readText, readAnswer,
 * readSubquestion, readFile and readFeedback. Broken pictures are kept as problems on their
 * question, while an XML error ends the read with its line and the element open there.
 */
#include "banks/MoodleXmlReader.h"

#include <QBuffer>
#include <QScopeGuard>
#include <QStringList>

namespace {

// An unknown format name falls back to Html; an absent attribute gives an empty view, which counts
// as MoodleAuto.
bank::TextFormat textFormat(QStringView name)
{
    if (name == u"html")
        return bank::TextFormat::Html;
    if (name == u"plain_text")
        return bank::TextFormat::Plain;
    if (name == u"markdown")
        return bank::TextFormat::Markdown;
    if (name.isEmpty() || name == u"moodle_auto_format")
        return bank::TextFormat::MoodleAuto;
    return bank::TextFormat::Html;
}

// Base64 as Moodle writes it, in lines and with blanks around; anything else is refused.
bool decodeBase64(QString text, QByteArray *bytes)
{
    // Blanks and line breaks are dropped first so wrapped lines decode, and the length check
    // counts only real characters: "QUJD" passes, while "QUJ" is refused even if the decoder would
    // accept it.
    text.remove(u' ').remove(u'\n').remove(u'\r').remove(u'\t');
    // Characters outside Latin-1 become '?', which is not base64, so the abort option makes them
    // fail. An empty result is refused too, so an empty element counts as broken.
    const auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result || result.decoded.isEmpty() || text.size() % 4 != 0)
        return false;
    *bytes = result.decoded;
    return true;
}

// The element open at the place of an error: the file is read again up to it.
QString elementAtError(const QByteArray &bytes)
{
    // A second reader starts from the beginning and keeps a stack of open names, stopping at the
    // first error; the top of the stack is the innermost element open there. An error before any
    // element gives an empty name.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&buffer);
    QStringList open;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.hasError())
            break;
        if (xml.isStartElement())
            open << xml.name().toString();
        else if (xml.isEndElement() && !open.isEmpty())
            open.removeLast();
    }
    return open.isEmpty() ? QString() : open.last();
}

// Only two error kinds get their own wording; the caller appends the reader's errorString in every
// case.
QString xmlErrorText(QXmlStreamReader::Error error)
{
    switch (error) {
    case QXmlStreamReader::PrematureEndOfDocumentError: return u"файл обрывается, не все элементы закрыты"_qs;
    case QXmlStreamReader::NotWellFormedError: return u"разметка XML нарушена"_qs;
    default: return u"ошибка XML"_qs;
    }
}

} // namespace

// Callers take this before readElementText, so the line is where the element starts, not where it
// ends.
QString MoodleXmlReader::place() const
{
    return u"<"_qs + m_xml.name().toString() + u">, строка "_qs + QString::number(m_xml.lineNumber());
}

bank::ReadError MoodleXmlReader::read(const QByteArray &bytes, bank::Bank &bank)
{
    // Through a device the reader decodes the file a piece at a time; given the bytes, it would
    // decode them whole into a second copy twice their size.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // clear drops the state of an earlier read, and the category and stop flag are reset below, so
    // one reader can read several files.
    m_xml.clear();
    m_xml.setDevice(&buffer);
    // The buffer is local, so every return path detaches it and m_xml is left with no pointer to a
    // destroyed device.
    const auto detach = qScopeGuard([this] { m_xml.setDevice(nullptr); });
    m_category.clear();
    m_stopped = false;
    // Only the prolog is read here, so an entity-declaring DTD is refused before any of its
    // entities are expanded in the content.
    while (!m_xml.atEnd() && !m_xml.isStartElement()) {
        m_xml.readNext();
        if (m_xml.isDTD() && !m_xml.entityDeclarations().isEmpty()) {
            const int line = int(m_xml.lineNumber());
            return {u"строка "_qs + QString::number(line)
                        + u": в файле объявлены сущности (<!ENTITY>); в банках Moodle XML их не бывает, "
                          "такой файл не читается"_qs,
                    line};
        }
    }
    // An input with no element at all skips this block and is judged by the error check below.
    if (m_xml.isStartElement()) {
        if (m_xml.name() != u"quiz") {
            return {u"корневой элемент <"_qs + m_xml.name().toString() + u">, строка "_qs
                        + QString::number(m_xml.lineNumber()) + u": это не банк Moodle XML (нужен <quiz>)"_qs,
                    int(m_xml.lineNumber())};
        }
        // readNextStartElement returns false at </quiz> or on an error; m_stopped is set when the
        // sink declines a question.
        while (!m_stopped && m_xml.readNextStartElement()) {
            if (m_xml.name() == u"question")
                readQuestion(bank);
            else
                m_xml.skipCurrentElement();
        }
    }
    // A stop is reported before any XML error, as an interruption.
    if (m_stopped)
        return {u"чтение прервано"_qs, int(m_xml.lineNumber())};
    if (m_xml.hasError()) {
        const int line = int(m_xml.lineNumber());
        // The file is parsed a second time only on this error path.
        const QString element = elementAtError(bytes);
        QString message = u"строка "_qs + QString::number(line);
        if (!element.isEmpty())
            message += u", элемент <"_qs + element + u'>';
        message += u": "_qs + xmlErrorText(m_xml.error()) + u" ("_qs + m_xml.errorString() + u')';
        return {message, line};
    }
    return {};
}

QString MoodleXmlReader::childText()
{
    QString text;
    // Only the first <text> counts; everything else is skipped, which leaves the reader on this
    // element's end tag.
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"text" && text.isEmpty())
            text = m_xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else
            m_xml.skipCurrentElement();
    }
    return text;
}

// Called on a <question> start tag and returns on its end tag, so the loop in read continues with
// the next sibling.
void MoodleXmlReader::readQuestion(bank::Bank &bank)
{
    const QString type = m_xml.attributes().value(QLatin1String("type")).toString();
    if (type == u"category") {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"category")
                m_category = childText().trimmed();
            else
                m_xml.skipCurrentElement();
        }
        return;
    }
    bank::Question q;
    q.type = type;
    q.category = m_category;
    // Built at the start tag, so the location names the line where the question begins.
    q.location = u"<question type=\""_qs + type + u"\">, строка "_qs + QString::number(m_xml.lineNumber());
    QString oldImage;
    bank::File oldPicture;
    // A repeated name or questiontext overwrites the earlier one; answers and subquestions
    // accumulate in document order.
    while (m_xml.readNextStartElement()) {
        const QStringView name = m_xml.name();
        if (name == u"name") {
            q.name = childText().simplified();
        } else if (name == u"questiontext") {
            q.text = readText(q);
        } else if (name == u"defaultgrade") {
            bool ok = false;
            // An unparsable grade leaves the question's default grade unchanged.
            const double grade = m_xml.readElementText().trimmed().toDouble(&ok);
            if (ok)
                q.defaultGrade = grade;
        } else if (name == u"hidden") {
            q.hidden = m_xml.readElementText().trimmed() == u"1";
        } else if (name == u"single") {
            const QString v = m_xml.readElementText().trimmed();
            // The comparison is case-sensitive: only "true" or "1" give true.
            q.single = v == u"true" || v == u"1";
        } else if (name == u"usecase") {
            q.useCase = m_xml.readElementText().trimmed() == u"1";
        } else if (name == u"answer") {
            readAnswer(q);
        } else if (name == u"subquestion") {
            readSubquestion(q);
        } else if (name == u"responsetemplate") {
            q.responseTemplate = readText(q);
        } else if (name == u"generalfeedback" || name == u"correctfeedback" || name == u"partiallycorrectfeedback"
                   || name == u"incorrectfeedback" || name == u"hint") {
            readFeedback(q);
        } else if (name == u"image") {
            oldImage = m_xml.readElementText().trimmed();
        } else if (name == u"image_base64") {
            const QString where = place();
            if (!decodeBase64(m_xml.readElementText(), &oldPicture.bytes))
                q.problems << u"рисунок ("_qs + where + u"): неверные данные base64, рисунок не перенесён"_qs;
        } else {
            m_xml.skipCurrentElement();
        }
    }
    // Moodle 1.9 kept one picture of the question outside its text; it goes under the text.
    if (!oldPicture.bytes.isEmpty()) {
        oldPicture.name = oldImage.isEmpty() ? QStringLiteral("image") : oldImage.section(u'/', -1);
        q.text.files << oldPicture;
        const QString img = u"<img src=\"@@PLUGINFILE@@/"_qs + oldPicture.name.toHtmlEscaped() + u"\">"_qs;
        if (q.text.format == bank::TextFormat::Plain || q.text.format == bank::TextFormat::Markdown) {
            q.text.text = q.text.text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
            q.text.format = bank::TextFormat::Html;
        }
        q.text.text += u"<br>"_qs + img;
    }
    // A question cut short by an XML error is dropped and never reaches the sink.
    if (m_xml.hasError())
        return;
    // The sink receives the question by move; declining it sets m_stopped, which the loop in read
    // checks before the next question.
    if (!m_sink)
        bank.questions << q;
    else if (!m_sink(std::move(q)))
        m_stopped = true;
}

bank::Text MoodleXmlReader::readText(bank::Question &q)
{
    bank::Text text;
    text.format = textFormat(m_xml.attributes().value(QLatin1String("format")));
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"text")
            text.text = m_xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        else if (m_xml.name() == u"file")
            readFile(q, text);
        else
            m_xml.skipCurrentElement();
    }
    return text;
}

void MoodleXmlReader::readFile(bank::Question &q, bank::Text &text)
{
    bank::File file;
    file.name = m_xml.attributes().value(QLatin1String("name")).toString();
    const QString path = m_xml.attributes().value(QLatin1String("path")).toString();
    // The path is stored only when given, so a missing attribute keeps the File default.
    if (!path.isEmpty())
        file.path = path;
    const QString encoding = m_xml.attributes().value(QLatin1String("encoding")).toString();
    const QString where = place();
    const QString data = m_xml.readElementText();
    // A file that is not base64 or fails to decode is reported and left out, while the rest of the
    // question is still read.
    if (encoding != u"base64") {
        q.problems << u"файл «"_qs + file.name + u"» ("_qs + where + u"): кодировка «"_qs + encoding
                          + u"» не поддерживается, файл не перенесён"_qs;
        return;
    }
    if (!decodeBase64(data, &file.bytes)) {
        q.problems << u"файл «"_qs + file.name + u"» ("_qs + where + u"): неверные данные base64, файл не перенесён"_qs;
        return;
    }
    text.files << file;
}

void MoodleXmlReader::readAnswer(bank::Question &q)
{
    bank::Answer answer;
    // A missing or unparsable fraction reads as 0.
    answer.fraction = m_xml.attributes().value(QLatin1String("fraction")).toDouble();
    answer.text.format = textFormat(m_xml.attributes().value(QLatin1String("format")));
    while (m_xml.readNextStartElement()) {
        const QStringView name = m_xml.name();
        if (name == u"text") {
            answer.text.text = m_xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (name == u"file") {
            readFile(q, answer.text);
        } else if (name == u"feedback") {
            answer.feedback = readText(q); // the import decides whether it is carried
        } else if (name == u"tolerance") {
            // The sign is dropped, so "-0.5" gives a tolerance of 0.5.
            answer.tolerance = std::abs(m_xml.readElementText().trimmed().toDouble());
        } else {
            m_xml.skipCurrentElement();
        }
    }
    q.answers << answer;
}

void MoodleXmlReader::readSubquestion(bank::Question &q)
{
    bank::Subquestion sub;
    sub.text.format = textFormat(m_xml.attributes().value(QLatin1String("format")));
    while (m_xml.readNextStartElement()) {
        const QStringView name = m_xml.name();
        if (name == u"text")
            sub.text.text = m_xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        else if (name == u"file")
            readFile(q, sub.text);
        else if (name == u"answer")
            sub.answer = childText().trimmed();
        else
            m_xml.skipCurrentElement();
    }
    q.subquestions << sub;
}

// Only the fact that some feedback is non-empty is kept; its text is discarded, although files
// inside it are still decoded and their problems recorded.
bool MoodleXmlReader::readFeedback(bank::Question &q)
{
    const bank::Text text = readText(q);
    if (text.isEmpty())
        return false;
    q.hasFeedback = true;
    return true;
}
