/*
 * Decides what the points window shows and saves: it normalises the mode, clamps and validates the
 * four band bounds, builds the five preview heads and the preview text, judges a save against the
 * values read at opening, and writes only what changed. isSum() both validates and rewrites its
 * array, so check() leaves clamped bounds in the caller's texts while preview() works on a copy.
 * save() writes BALLS to the test file first and stops on failure before any result text is
 * written.
 */
#include "PointsEdit.h"

#include "files/IniFile.h"

#include <algorithm>

namespace PointsEdit {

int normalMode(int mode) { return mode < 0 || mode > 2 ? 0 : mode; }

QString modeCaption(int mode)
{
    switch (normalMode(mode)) {
    case 1: return u"Оценка"_qs;
    case 2: return u"Сумма баллов"_qs;
    default: return u"Нет баллов"_qs;
    }
}

// 9900 - 4 + i gives 9896..9899, so four strictly rising bounds always fit under kMaxSum; with
// bound 3 at 9899 the last band is 9900 alone.
int boundMax(int i) { return kMaxSum - 4 + i; }

bool isSum(std::array<int, 4> &bounds)
{
    // Clamping happens before the check and stays in the array, e.g. {-5, 10, 20, 30} becomes {0,
    // 10, 20, 30} and is then refused because bound 0 is not above 0.
    for (int i = 0; i < 4; ++i)
        bounds[i] = std::clamp(bounds[i], 0, boundMax(i));
    for (int i = 0; i < 4; ++i) {
        if (bounds[i] <= 0)
            return false;
        // Bounds must rise strictly: {10, 10, 20, 30} is refused because bound 0 is not below
        // bound 1.
        if (i > 0 && bounds[i - 1] >= bounds[i])
            return false;
    }
    return true;
}

QStringList heads(int mode, const std::array<int, 4> &b)
{
    if (mode == 2) {
        const auto n = [](int v) { return QString::number(v); };
        // Each band starts one above the previous bound: {10, 20, 30, 40} gives 0..10, 11..20,
        // 21..30, 31..40 and 41..9900.
        return {u"От 0 до "_qs + n(b[0]) + u" баллов"_qs,
                u"От "_qs + n(b[0] + 1) + u" до "_qs + n(b[1]) + u" баллов"_qs,
                u"От "_qs + n(b[1] + 1) + u" до "_qs + n(b[2]) + u" баллов"_qs,
                u"От "_qs + n(b[2] + 1) + u" до "_qs + n(b[3]) + u" баллов"_qs,
                u"От "_qs + n(b[3] + 1) + u" до 9900(max) баллов"_qs};
    }
    QStringList grades;
    // Any mode other than 2, mode 0 included, gets the five grade heads.
    for (int g = 1; g <= 5; ++g)
        grades << u"Итог теста на оценку "_qs + QString::number(g);
    return grades;
}

std::optional<Preview> preview(int mode, const ResultTexts &texts)
{
    if (mode != 1 && mode != 2)
        return std::nullopt;
    // A copy, so the caller's bounds stay as entered even when isSum() clamps them.
    std::array<int, 4> bounds = texts.bl;
    if (mode == 2 && !isSum(bounds))
        return Preview{{}, {}, QString::fromUtf16(kSumRefusal)};
    const QStringList h = heads(mode, bounds);
    // One entry a memo line: each line of the window's memo ends in a line break.
    QString text;
    for (int i = 0; i < 5; ++i)
        text += h[i] + u":\r\n\r\n"_qs + texts.ds[i] + u"\r\n\r\n"_qs;
    return Preview{mode == 2 ? u"Сумма баллов"_qs : u"Оценка"_qs, text, {}};
}

Verdict check(int mode, int testMode, ResultTexts &texts, const ResultTexts &stored)
{
    if (mode == 2 && !isSum(texts.bl))
        return {Verdict::Refused, QString::fromUtf16(kSumRefusal)};
    // For mode 2 the comparison sees the bounds already clamped by isSum(); other modes compare
    // them as entered.
    if (mode == testMode && texts.ds == stored.ds && texts.bl == stored.bl)
        return {Verdict::NoChanges, u"Не найдено изменений"_qs};
    return {Verdict::Ask, QString::fromUtf16(kSaveQuestion)};
}

bool save(const QString &testFile, const QString &folder, int mode, int testMode, const ResultTexts &texts,
          const ResultTexts &stored, QString *error)
{
    // BALLS is written only when the mode changed, and a failed write returns before app.ini is
    // touched.
    if (mode != testMode && !IniFile::write(testFile, u"AAA", u"BALLS", QString::number(mode), error))
        return false;
    // Mode-only changes end here with success and no write to app.ini.
    if (texts.ds == stored.ds && texts.bl == stored.bl)
        return true;
    return TestFolder::writeResultTexts(folder, texts, stored, error);
}

} // namespace PointsEdit
