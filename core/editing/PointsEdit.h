#pragma once
// @short Rules of the points window: the points mode, the result texts and the sum bands.

#include "files/TestFolder.h"

#include <optional>
#include <QString>

// The test's points mode (BALLS of test.ini) is 0 no points, 1 a grade by percentage, 2 a sum
// of points in five bands. The five result texts DS1..DS5 and the four upper bounds BL1..BL4 of
// the bands live in section DESC of app.ini; the bands are 0..BL1, BL1+1..BL2, BL2+1..BL3,
// BL3+1..BL4 and BL4+1..9900 (99 questions of 100 points).
namespace PointsEdit {

inline constexpr int kMaxSum = 9900;

// Modes outside 0..2 are 0.
int normalMode(int mode);
// The points-mode button's caption: "Нет баллов", "Оценка", "Сумма баллов".
QString modeCaption(int mode);

// The spin limit of bound i (0..3): 9896 + i.
int boundMax(int i);
// Brings the bounds within 0..boundMax and tells whether they are all above 0 and rising.
bool isSum(std::array<int, 4> &bounds);
inline constexpr const char16_t *kSumRefusal =
    u"Для типа \"Сумма баллов\" значения должны быть больше 0 и увеличиваться!";

// The five heads of the preview: the sum bands or the grades 1..5.
QStringList heads(int mode, const std::array<int, 4> &bounds);
// "Просмотр": caption and text of the message window; nothing for mode 0 (a beep). For mode 2
// the bounds must be valid (brought within limits first), else only `refusal` is set.
struct Preview
{
    QString caption;
    QString text;
    QString refusal;
};
std::optional<Preview> preview(int mode, const ResultTexts &texts);

// "Сохранить": what the window does with the chosen mode and values against the test's mode
// and the values read when it opened. Refused and NoChanges come with their message.
struct Verdict
{
    enum Kind {
        Refused,
        NoChanges,
        Ask
    } kind = Ask;
    QString message;
};
Verdict check(int mode, int testMode, ResultTexts &texts, const ResultTexts &stored);
inline constexpr const char16_t *kSaveQuestion = u"Сохранить изменения?";

// Writes BALLS to section AAA of the test file when the mode changed, and each of the nine
// values of section DESC of app.ini that differs from `stored` (and only those).
bool save(const QString &testFile, const QString &folder, int mode, int testMode, const ResultTexts &texts,
          const ResultTexts &stored, QString *error = nullptr);

} // namespace PointsEdit
