#pragma once
// @short Rules of the test's properties: comment, analysis type, save type, extra information, picture.

#include <QImage>
#include <QString>

// Each property lives in section AAA of test.ini and is written on its own by its command,
// only when it changed (the writes are TestFolder::writeProperty).
namespace TestPropsEdit {

// --- Description ---
inline constexpr const char16_t *kDescriptionChanged = u"Описание изменено";
inline constexpr const char16_t *kReopen = u"Текущий тест будет переоткрыт.";

// --- Comment: one line of at most 510 characters, "®" marking line breaks ---
inline constexpr int kCommentMax = 510;
inline constexpr QChar kLineMark{0x00AE};
// Every "®" becomes CR LF; a text without one is left alone.
QString lineBreaks(const QString &text);
// The entry as it is stored: its first 510 characters, trimmed.
QString cleanComment(const QString &entry);

// --- Analysis type (RAZB 0..3) ---
// The label of a type; types outside 1..3 read "Нет разбора".
QString analysisLabel(int type);
QString analysisHint();
inline constexpr const char16_t *kAnalysisUnchanged = u"Тип разбора не изменен!";
inline constexpr const char16_t *kAnalysisQuestion = u"Изменить тип разбора результата для данного теста?";

// --- Save type (TYPE 0..9) ---
// The save-type button's caption; types outside 0..9 are 0.
QString saveTypeCaption(int type);
// After a new save type was written: "Изменения сохранены", with the reminder to set the points
// mode when there is none and the type shows points or a result (4 and above).
QString saveTypeSaved(int pointsMode, int type);
inline constexpr const char16_t *kSaveTypeUnchanged = u"Тип теста не изменен";

// --- Additional information (DOPINF) ---
QString dopInfQuestion(bool checked);

// --- Picture (IMG 0..2) ---
inline constexpr const char16_t *kPictureNames[3] = {u"Встроенный", u"Стандартный", u"Собственный"};
QString pictureName(int type);
// Image.jpg of the program folder (type 1) or of the test folder (type 2).
QString standardPicturePath(const QString &programDir);
QString ownPicturePath(const QString &testFolder);
// What the main window shows for a picture type: type 1 or 2 with its loaded image, or type 0
// (show the built-in picture) when the type is another one, its file is missing or unreadable.
struct Shown
{
    int type = 0;
    QString name;
    QImage image; // null for type 0
};
Shown showPicture(int type, const QString &programDir, const QString &testFolder);

} // namespace TestPropsEdit
