#pragma once
// @short A question bank as GIFT and Moodle XML hold it, between the file and a test folder.
//
// Both readers fill these structures and both writers take them, so the mapping to and from
// test folders is written once. Texts stay in the format the bank gave them (HTML, plain,
// Markdown or Moodle's auto format) until they become RTF documents.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace bank {

enum class Format {
    Gift,
    MoodleXml
};

enum class TextFormat {
    Html,
    Plain,
    Markdown,
    MoodleAuto
};

// A picture or other file a text refers to as @@PLUGINFILE@@/path/name.
struct File
{
    QString path = QStringLiteral("/");
    QString name;
    QByteArray bytes;
};

struct Text
{
    QString text;
    TextFormat format = TextFormat::Html;
    QList<File> files;

    bool isEmpty() const { return text.trimmed().isEmpty(); }
};

struct Answer
{
    Text text;
    double fraction = 0; // percent of the question's grade: 100 fully right, may be negative
    Text feedback;
    double tolerance = 0; // numerical: accepted distance from the value
};

// One line of a matching question: a text with its answer, or an answer alone (a distractor).
struct Subquestion
{
    Text text;
    QString answer;
};

struct Question
{
    QString type; // Moodle's type name: multichoice, truefalse, matching, shortanswer, essay...
    QString name;
    QString category; // the category path in force, "$course$/Физика/Оптика"
    Text text;
    double defaultGrade = 1;
    bool single = true; // multichoice: one answer is chosen
    bool useCase = false; // shortanswer: case-sensitive
    bool hidden = false;
    QList<Answer> answers;
    QList<Subquestion> subquestions;
    Text responseTemplate; // essay: the text the typing box starts with
    bool hasFeedback = false;
    QString location; // where it was read: "строка 12" or "<question>, строка 12"
    QStringList problems; // what the reader could not take (broken pictures and the like)
};

struct Bank
{
    QList<Question> questions;
};

// The first error that made a file unreadable, with its place.
struct ReadError
{
    QString message; // empty when the file was read
    int line = 0;

    explicit operator bool() const { return !message.isEmpty(); }
};

// The last part of a category path ("$course$/top/Оптика" gives "Оптика"); "//" is a slash
// inside a name. Moodle's own roots ("$course$", "top", "Default for ...") give "".
QString categoryName(const QString &path);
// A name as one part of a category path: slashes doubled.
QString categoryPart(const QString &name);

} // namespace bank
