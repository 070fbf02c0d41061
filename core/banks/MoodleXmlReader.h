#pragma once
// @short Reads Moodle XML question banks (<quiz> of <question type="...">) with their pictures.
//
// Every question keeps its type name, texts with their formats, answers with fractions,
// matching pairs, default grade and category; pictures come from the <file encoding="base64">
// elements of each text (and from Moodle 1.9's <image_base64>). A file that is not well-formed
// XML, or whose root is not <quiz>, is refused with the element and line of the first error.
// Problems inside one question (a picture whose base64 is broken) are kept with the question,
// with their element and line, for the import to report. A document type that declares
// entities is refused: Moodle never writes one, and its expansion is how a small file asks for
// gigabytes.

#include "banks/Bank.h"

#include <functional>
#include <QByteArray>
#include <QXmlStreamReader>

class MoodleXmlReader
{
public:
    // Each question as it is read; false stops the reading. Without a sink they go into the bank.
    using Sink = std::function<bool(bank::Question &&)>;
    void setSink(Sink sink) { m_sink = std::move(sink); }

    bank::ReadError read(const QByteArray &bytes, bank::Bank &bank);
    qint64 position() const { return m_xml.characterOffset(); }

private:
    void readQuestion(bank::Bank &bank);
    bank::Text readText(bank::Question &q);
    void readAnswer(bank::Question &q);
    void readSubquestion(bank::Question &q);
    void readFile(bank::Question &q, bank::Text &text);
    bool readFeedback(bank::Question &q);
    QString childText(); // the <text> inside the current element, the rest skipped
    QString place() const;

    QXmlStreamReader m_xml;
    QString m_category;
    Sink m_sink;
    bool m_stopped = false;
};
