#pragma once
// @short Rules of the matching list / check words window: its texts, line edits, import, save.

#include <QString>
#include <QStringList>

// The window edits the 16 lines of a record's ChoiceList: matching lines for a matching
// question, check words for a checked typed-text question. Nothing is written until save().
namespace ChoiceListEdit {

inline constexpr int kLines = 16;
inline constexpr int kLineMax = 200;

// What the window shows and asks in its two modes.
struct Texts
{
    QString caption;
    QString switchCaption;
    QString switchHint;
    QString saveQuestion;
    int minLines = 2;
};
Texts texts(bool checkWords);

// The entry as it becomes a line: trimmed, cut to 200 characters, trimmed again.
QString cleanEntry(const QString &entry);
// Why line `selected` (-1: none) may not take the entry, or empty when it may take
// cleanEntry(entry).
QString replaceRefusal(const QStringList &lines, int selected, const QString &entry);
// Every line after `index` moves up by one and the last line becomes empty.
void deleteLine(QStringList &lines, int index);
inline constexpr const char16_t *kDeleteQuestion =
    u"Удалить выделенную строку?\r\nВнимание: После сохранения соответствия нужно будет переустановить!";

// Import from another record (also used by the per-answer points window): the prompt of the
// number box, and the number typed, or 0 when it is the current record, out of 1..99 or not a
// number (the window then only beeps).
QString importPrompt(int current);
int importNumber(const QString &entry, int current);
// STV0..STV15 of the record's section of app.ini as they are stored (not cut).
QStringList importLines(const QString &folder, int number);
QString importedMessage(int number);

// Lines that count: not empty after trimming (the same lines save() writes).
int filledCount(const QStringList &lines);
// Why the list may not be saved (too few lines), or empty.
QString saveRefusal(const QStringList &lines, bool checkWords);
// Writes the filled lines in their order as STV0, STV1, ..., empty values for the keys after
// them up to STV15, then STVORIG, into the record's section of app.ini.
bool save(const QString &folder, int number, const QStringList &lines, bool orig, QString *error = nullptr);

} // namespace ChoiceListEdit
