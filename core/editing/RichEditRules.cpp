/*
 * Implements the rich-text editor's decisions as stateless functions over strings and numbers.
 * They cover height limits and defaults, file paths and captions, and the matching character in
 * SOOTV. They also make the matching check before saving, the change summary and the cleaned
 * clipboard text. The window passes in what it shows and acts on what comes back.
 */
#include "editing/RichEditRules.h"

#include "files/IniFile.h"

namespace RichEditRules {

int boxWidth(int part) { return part == 0 ? kQuestionWidth : kAnswerWidth; }

int standardHeight(int part) { return part == 0 ? 160 : 40; }

int openingHeight(int stored, int part)
{
    // Stored 8 for an answer opens at 40; 500 stays 500.
    return stored < kMinHeight || stored > kMaxHeight ? standardHeight(part) : stored;
}

std::optional<int> enteredHeight(const QString &entry)
{
    int value = 0;
    // A non-number becomes 0, which is below 12 and is therefore rejected.
    if (!IniFile::parseInt(entry.trimmed(), &value))
        value = 0;
    if (value < kMinHeight || value > kMaxHeight)
        return std::nullopt;
    return value;
}

QString partTextPath(const QString &folder, int number, int part)
{
    // Found without regard to case: a folder copied from Windows may hold 01_VOPR.RTF.
    return part == 0 ? TestFolder::questionTextPath(folder, number) : TestFolder::answerTextPath(folder, number, part);
}

QString windowCaption(const QString &path) { return u"Редактор файла: "_qs + path; }

QString saveHint(const QString &path) { return u"Сохранить изменения описания, высоты и в файле:\r"_qs + path; }

QString statText(int number, int part)
{
    if (part == 0)
        return u"Вопрос: "_qs + TestFolder::section(number);
    return u"Ответ: "_qs + QString::number(part) + u" (вопр."_qs + TestFolder::section(number) + u")"_qs;
}

QString favouriteHint(int height, bool quickInput)
{
    return u"Избранная высота = "_qs + QString::number(height) + u"\r\n"_qs + QChar(0x2022) + u' '
           + (quickInput ? u"Выбрать и установить высоту: Shift + клик"_qs
                         : u"Запомнить текущую высоту: Shift + клик"_qs);
}

QString descriptionFromPanel(const QString &panelText) { return panelText == u"-" ? QString() : panelText; }

int matchingLine(const QString &sootv, int k)
{
    if (k < 1 || k > sootv.size())
        return -1;
    const char16_t c = sootv[k - 1].unicode();
    return c >= u'0' && c <= u'?' ? c - u'0' : -1;
}

QString withMatchingLine(QString sootv, int k, int line)
{
    if (k >= 1 && k <= sootv.size() && line >= 0 && line <= 15)
        sootv[k - 1] = QChar(u'0' + line);
    return sootv;
}

MatchingCheck checkMatching(int part, bool panelShown, const QString &sootv, int selectedLine, bool selectedLineEmpty)
{
    MatchingCheck check;
    check.sootv = sootv;
    // The question, and an answer whose panel is hidden, return changed and ask false, with sootv
    // exactly as given.
    if (part == 0 || !panelShown)
        return check;
    // The string is reset before indexing, so sootv[part - 1] is within range for part 1..8.
    if (check.sootv.size() != 8)
        check.sootv = u"NNNNNNNN"_qs;
    if (selectedLine >= 0) {
        check.changed = check.sootv[part - 1] != QChar(u'0' + selectedLine);
        check.ask = selectedLineEmpty;
    } else {
        check.ask = true;
    }
    return check;
}

QString normalisedDescription(const QString &description, int part)
{
    const QString d = description.trimmed();
    // For the question, 1 or 2 characters count as no description. For an answer, any non-empty
    // text is kept.
    if (d.isEmpty() || (part == 0 && d.size() < 3))
        return QString::fromUtf16(kNoDescription);
    return d;
}

bool typingBoxPart(AnswerKind kind, int part) { return kind == AnswerKind::Z && part == 1; }

QString changeList(const ChangeInput &in)
{
    QString text;
    if (in.description != in.initialDescription)
        text += u"Описание изменено. "_qs;
    if (in.height != in.storedHeight)
        text += u"Высота изменена. "_qs;
    if (in.textChanged)
        text += u"Текст редактора изменен. "_qs;
    if (in.matchingChanged)
        text += u"Соответствия изменены. "_qs;
    // The typing-box warning goes in front only when the list is not empty.
    if (!text.isEmpty() && typingBoxPart(in.kind, in.part))
        text.prepend(u"Внимание! Для типа \"Проверяемый ввод текста\", ПОЛЕ ВВОДА - пустое!\r\n"_qs);
    return text;
}

QString clipboardDescription(const QString &clipboard)
{
    QString text = clipboard.trimmed();
    // 300 characters become 252 plus "..." (255 in all); 255 characters stay whole. Trimming comes
    // first, so only inner control characters end up as blanks.
    if (text.size() >= 256)
        text = text.left(252) + u"..."_qs;
    for (QChar &c : text)
        if (c.unicode() < 32)
            c = u' ';
    return text;
}

QString clipboardQuestion(const QString &proposed)
{
    return u"Текст в буфере обмена:\r\n"_qs + proposed + u"\r\n"_qs + u"Установить его в описание?"_qs;
}

QString previewText(const QString &description) { return TestFolder::convertLineMarks(description.trimmed()); }

} // namespace RichEditRules
