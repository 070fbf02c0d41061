/*
 * Decides which table rows may have their status switched, and writes the chosen statuses to
 * test.ini. apply passes the selection through qualifies when switching on, then writes all STS
 * keys through one IniFile and one save. Only after that save succeeds does it change the caller's
 * rows.
 */
#include "editing/StatusSwitch.h"

#include "files/IniFile.h"

#include <algorithm>

namespace StatusSwitch {

namespace {

int number(const QString &text)
{
    int value = 0;
    // A CNT that is not a number counts as 0.
    return IniFile::parseInt(text, &value) ? value : 0;
}

} // namespace

bool qualifies(const RecordRows::Row &row)
{
    using namespace RecordRows;
    const int count = number(row[Cnt]);
    // Above 8 answers, or a VPR of 2 characters or fewer, fails for every kind. V and Z need only
    // these checks.
    if (count > 8 || row[Vpr].size() <= 2)
        return false;
    const QString &kind = row[Flg];
    if (kind == u"V" || kind == u"Z")
        return true;
    if (kind == u"S") {
        const QString &sootv = row[Sootv];
        if (count < 1 || sootv.size() != 8)
            return false;
        // Only the first `count` characters must be lines '0'..'?'. With count 3, "012NNNNN"
        // qualifies and "0N2NNNNN" does not.
        return std::all_of(sootv.begin(), sootv.begin() + count, [](QChar c) { return c >= u'0' && c <= u'?'; });
    }
    if (kind == u"F" || kind == u"R") {
        const QString &res = row[Res];
        if (count < 2 || res.size() != 8)
            return false;
        const auto correct = res.count(u'V');
        // RES "VNVNNNNN" has two V marks, so it qualifies as F but not as R.
        return kind == u"F" ? correct >= 1 : correct == 1;
    }
    return false;
}

QString question(bool on, int selected)
{
    QString text = (on ? u"Включить"_qs : u"ВЫключить"_qs) + u" статус для выделенных ("_qs + QString::number(selected)
                   + u" шт.) строчек?"_qs;
    if (on)
        text += u"\r\nВопросы с описанием меньше 3-х симв. и с некорректно поставленными "
                "флажками/соответствиями - игнорируются!"_qs;
    return text;
}

Result apply(const QString &testIniPath, QVector<RecordRows::Row> &rows, const QList<int> &selected, bool on)
{
    Result result;
    const QString target = on ? u"+"_qs : u"-"_qs;
    // The selection is sorted and de-duplicated, so each record is written once and `switched`
    // lists indexes in table order.
    QList<int> order = selected;
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end()), order.end());
    for (const int i : order) {
        // Out-of-range indexes and rows already at the target status are skipped.
        if (i < 0 || i >= rows.size() || rows[i][RecordRows::Sts] == target)
            continue;
        if (on && !qualifies(rows[i]))
            continue;
        result.switched.append(i);
    }
    if (result.switched.isEmpty())
        return result;
    IniFile ini(testIniPath);
    for (const int i : result.switched)
        ini.writeString(TestFolder::section(i + 1), u"STS", target);
    // On a failed save `switched` is emptied and the rows are not touched.
    if (!ini.save(&result.error)) {
        result.ok = false;
        result.switched.clear();
        return result;
    }
    for (const int i : result.switched)
        rows[i][RecordRows::Sts] = target;
    return result;
}

} // namespace StatusSwitch
