/*
 * Reads test.ini records into the editor's rows and turns a row's texts into typed values. readAll
 * calls read once for each record 1..99, and read uses key and defaults for every field.
 * countStatus and statusText summarise the rows for the status line. load works only on a row
 * already read, so it never touches the file.
 */
#include "editing/RecordRows.h"

#include "files/IniFile.h"

namespace RecordRows {

const Row &defaults()
{
    // The lambda runs once, on the first call. Every later call returns the same row.
    static const Row row = [] {
        Row r;
        r[Sts] = u"-"_qs;
        r[Cnt] = u"4"_qs;
        r[Flg] = u"-"_qs;
        // The range Vpr..Res covers VPR and OTV1..OTV8 (fields 3..11), so VPR itself is included
        // and defaults to "-".
        for (int f = Vpr; f < Res; ++f)
            r[f] = u"-"_qs;
        r[Res] = u"N"_qs;
        // The range Hei1..Sootv covers HEI1..HEI8 (fields 13..20), each with the answer height
        // "40".
        for (int f = Hei1; f < Sootv; ++f)
            r[f] = u"40"_qs;
        r[Sootv] = u"N"_qs;
        r[Hei0] = u"160"_qs;
        r[Bls] = u"0"_qs;
        return r;
    }();
    return row;
}

QString key(int field)
{
    switch (field) {
    case Sts: return u"STS"_qs;
    case Cnt: return u"CNT"_qs;
    case Flg: return u"FLG"_qs;
    case Vpr: return u"VPR"_qs;
    case Res: return u"RES"_qs;
    case Sootv: return u"SOOTV"_qs;
    case Hei0: return u"HEI0"_qs;
    case Bls: return u"BLS"_qs;
    default: break;
    }
    // Field 4 gives "OTV1" and field 11 gives "OTV8". A field outside both ranges and outside the
    // switch gives an empty key.
    if (field >= Otv1 && field < Res)
        return u"OTV"_qs + QString::number(field - Otv1 + 1);
    if (field >= Hei1 && field < Sootv)
        return u"HEI"_qs + QString::number(field - Hei1 + 1);
    return {};
}

Row read(const IniFile &ini, int number)
{
    const Row &def = defaults();
    const QString section = TestFolder::section(number);
    const QString vpr = ini.readString(section, u"VPR", def[Vpr]);
    // A record counts as present only when its VPR has at least 3 characters. Otherwise the whole
    // row is the defaults, whatever other keys the section holds. VPR is read once here and reused
    // in the loop.
    if (vpr.size() < 3)
        return def;
    Row row;
    for (int f = 0; f < kFields; ++f)
        row[f] = f == Vpr ? vpr : ini.readString(section, key(f), def[f]);
    return row;
}

QVector<Row> readAll(const QString &testIniPath)
{
    const IniFile ini(testIniPath);
    QVector<Row> rows;
    rows.reserve(kRecords);
    for (int n = 1; n <= kRecords; ++n)
        rows.append(read(ini, n));
    return rows;
}

StatusCount countStatus(const QVector<Row> &rows)
{
    StatusCount count;
    for (const Row &row : rows)
        ++(row[Sts] == u"+" ? count.on : count.off);
    return count;
}

QString statusText(const StatusCount &count)
{
    return u"Включено: "_qs + QString::number(count.on) + u" \r\nИсключено: "_qs + QString::number(count.off);
}

static int toInt(const QString &text, int def)
{
    int value = 0;
    // Falls back to def whenever the text does not parse, e.g. "" or "abc".
    return IniFile::parseInt(text, &value) ? value : def;
}

Loaded load(const Row &row)
{
    Loaded l;
    l.status = row[Sts] == u"+";
    l.count = toInt(row[Cnt], 8);
    const QString &flg = row[Flg];
    // Any other flag text, including the default "-", loads as F.
    l.kind = flg == u"R"   ? AnswerKind::R
             : flg == u"S" ? AnswerKind::S
             : flg == u"V" ? AnswerKind::V
             : flg == u"Z" ? AnswerKind::Z
                           : AnswerKind::F;
    // SOOTV must be exactly 8 characters. RES, below, only needs at least 8, so a longer RES is
    // kept as it is.
    l.sootv = row[Sootv].size() == 8 ? row[Sootv] : u"NNNNNNNN"_qs;
    l.vpr = row[Vpr];
    for (int k = 0; k < 8; ++k)
        l.otv[k] = row[Otv1 + k];
    l.res = row[Res].size() < 8 ? u"NNNNNNNN"_qs : row[Res];
    l.points = toInt(row[Bls], 0);
    // Index 0 is the question height (default 160); indexes 1..8 come from HEI1..HEI8 (default
    // 40).
    l.heights[0] = toInt(row[Hei0], 160);
    for (int k = 1; k <= 8; ++k)
        l.heights[k] = toInt(row[Hei1 + k - 1], 40);
    return l;
}

} // namespace RecordRows
