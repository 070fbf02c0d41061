/*
 * Supplies the texts, checks and line edits of the list window in its two modes, and moves the
 * list to and from a record's section of app.ini through TestFolder. Check words need at least one
 * filled line and a matching list two. The window keeps a QStringList of lines, and saveRefusal()
 * uses filledCount() to decide whether save() may write it.
 */
#include "ChoiceListEdit.h"

#include "files/TestFolder.h"

namespace ChoiceListEdit {

Texts texts(bool checkWords)
{
    if (checkWords)
        return {u"Составить список проверочных слов (от 1 до 16 строк)"_qs, u"Чувствительность к регистру"_qs,
                u"Если снят (рекоменд.) - введенное тестируемым слово \"ель\" при проверочном слове \"Ель\" будет "
                u"считаться правильным.\r\nУстановлен - ожидается именно ввод \"Ель\" (в результаты выводится надпись "
                u"<чувствительность к регистру>)"_qs,
                u"Сохранить список проверочных строк?"_qs, 1};
    return {u"Составить список соответствий (от 2 до 16 строк)"_qs, u"Проверять на совпадение"_qs,
            u"Если установлен - при прохождении теста будет проверка, чтобы все\r\nвыбранные ответы из списка были "
            u"разными (проверка по номерам списка)"_qs,
            u"Сохранить список соответствий?\r\nПустые строки будут удалены! Проверьте ВСЕ соответствия после "
            u"сохранения!"_qs,
            2};
}

// Trimmed before cutting so leading spaces do not use up the 200 characters, and again after so a
// cut ending in spaces leaves none. For example, a 250-character entry that starts with 10 spaces
// keeps the next 200 characters.
QString cleanEntry(const QString &entry) { return entry.trimmed().left(kLineMax).trimmed(); }

QString replaceRefusal(const QStringList &lines, int selected, const QString &entry)
{
    if (selected < 0 || selected >= lines.size())
        return u"Ошибка! Выберите строку в списке"_qs;
    const QString line = cleanEntry(entry);
    if (line.isEmpty())
        return u"Ошибка! Пустая строка"_qs;
    if (line == lines[selected])
        return u"Не найдено изменений для выделенной строки"_qs;
    return {};
}

void deleteLine(QStringList &lines, int index)
{
    if (index < 0 || index >= lines.size())
        return;
    lines.removeAt(index);
    // The empty line appended at the end keeps the list at its length, so the window still shows
    // all its rows.
    lines.append(QString());
}

QString importPrompt(int current) { return u"от 1 до 99, кроме "_qs + QString::number(current); }

int importNumber(const QString &entry, int current)
{
    bool ok = false;
    const int n = entry.trimmed().toInt(&ok);
    if (!ok || n == current || n < 1 || n > 99)
        return 0;
    return n;
}

QStringList importLines(const QString &folder, int number)
{
    return TestFolder::readChoiceList(folder, number, Reading::Tester).lines;
}

QString importedMessage(int number)
{
    return u"Импортированы соответствия из вопроса номер "_qs + TestFolder::section(number);
}

int filledCount(const QStringList &lines)
{
    int n = 0;
    for (const QString &line : lines)
        n += line.trimmed().isEmpty() ? 0 : 1;
    return n;
}

QString saveRefusal(const QStringList &lines, bool checkWords)
{
    // minLines comes from the mode's texts, 1 for check words and 2 for a matching list, so the
    // check agrees with the message below.
    if (filledCount(lines) >= texts(checkWords).minLines)
        return {};
    return u"Ошибка! В списке должно быть не меньше "_qs + (checkWords ? u"1 строки!"_qs : u"2 строк!"_qs);
}

bool save(const QString &folder, int number, const QStringList &lines, bool orig, QString *error)
{
    ChoiceList list;
    for (int i = 0; i < kLines; ++i)
        list.lines[i] = i < lines.size() ? lines[i] : QString();
    list.orig = orig;
    return TestFolder::writeChoiceList(folder, number, list, error);
}

} // namespace ChoiceListEdit
