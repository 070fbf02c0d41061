/*
 * Implements the rules behind each test property command as free functions: text cleaning for the
 * comment, labels and messages for the analysis and save types and the extra-information flag, and
 * the picture lookup that showPicture builds from the two path helpers, falling back to the
 * built-in type 0.
 */
#include "TestPropsEdit.h"

#include "files/TestFolder.h"

#include <QDir>
#include <QFileInfo>

namespace TestPropsEdit {

QString lineBreaks(const QString &text)
{
    if (!text.contains(kLineMark))
        return text;
    return TestFolder::convertLineMarks(text);
}

// Cut first, then trimmed, so the stored text can be shorter than 510 characters when the cut ends
// in spaces.
QString cleanComment(const QString &entry) { return entry.left(kCommentMax).trimmed(); }

QString analysisLabel(int type)
{
    switch (type) {
    case 1: return u"Неполный разбор"_qs;
    case 2: return u"Полный разбор"_qs;
    case 3: return u"Подробный разбор"_qs;
    default: return u"Нет разбора"_qs;
    }
}

QString analysisHint()
{
    return u"Тип разбора результата для текущего теста.\r\n0: Нет разбора\r\n1: Неполный (для ошибочных ответов)\r\n"
           u"2: Полный (все описания подряд)\r\n3: Подробный (описания к правильным + неполный разбор)"_qs;
}

// Types outside 0..9 are mapped to 0 before the lookup.
QString saveTypeCaption(int type) { return SaveType::shortCaption(type < 0 || type > 9 ? 0 : type); }

QString saveTypeSaved(int pointsMode, int type)
{
    QString text = u"Изменения сохранены"_qs;
    // pointsMode 0 with type 5 appends the reminder after a bare CR; type 3 gets no reminder.
    if (pointsMode == 0 && type >= 4)
        text += u"\rУстановите подсчет баллов."_qs;
    return text;
}

QString dopInfQuestion(bool checked)
{
    return (checked ? u"Снять"_qs : u"Установить"_qs) + u" флажок дополнительной информации для данного теста?"_qs;
}

// The index is clamped, so −1 or 3 reads "Встроенный".
QString pictureName(int type) { return QString::fromUtf16(kPictureNames[type >= 0 && type <= 2 ? type : 0]); }

QString standardPicturePath(const QString &programDir)
{
    if (programDir.isEmpty())
        return {};
    return TestFolder::filePath(programDir, TestFolder::kImage);
}

QString ownPicturePath(const QString &testFolder)
{
    if (testFolder.isEmpty())
        return {};
    return TestFolder::filePath(testFolder, TestFolder::kImage);
}

Shown showPicture(int type, const QString &programDir, const QString &testFolder)
{
    Shown shown;
    if (type == 1 || type == 2) {
        const QString path = type == 1 ? standardPicturePath(programDir) : ownPicturePath(testFolder);
        // The load can fail on an unreadable file; the image is then reset so the fallback to type
        // 0 carries a null image.
        if (!path.isEmpty() && QFileInfo(path).isFile() && shown.image.load(path)) {
            shown.type = type;
            shown.name = pictureName(type);
            return shown;
        }
        shown.image = QImage();
    }
    shown.name = pictureName(0);
    return shown;
}

} // namespace TestPropsEdit
