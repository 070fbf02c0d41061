#pragma once
// @short The rows of the editor's question table: 99 records as the texts of their keys.

#include "editing/RecordState.h"
#include "files/TestFolder.h"

#include <array>
#include <QString>
#include <QVector>

class IniFile;

// A row holds 24 fields, the texts of a record's keys in this order: STS, CNT, FLG, VPR,
// OTV1..OTV8, RES, HEI1..HEI8, SOOTV, HEI0, BLS. The table is the editor's copy of all records:
// test.ini is read when a test is opened, and every later write puts its values into the row.
namespace RecordRows {

inline constexpr int kRecords = 99;
inline constexpr int kFields = 24;
enum Field {
    Sts = 0,
    Cnt = 1,
    Flg = 2,
    Vpr = 3,
    Otv1 = 4,
    Res = 12,
    Hei1 = 13,
    Sootv = 21,
    Hei0 = 22,
    Bls = 23
};
using Row = std::array<QString, kFields>;

// The row of an absent record: "-", "4", "-", "-", "-"×8, "N", "40"×8, "N", "160", "0".
const Row &defaults();
// The key of field f ("STS", "OTV3", "HEI0", ...).
QString key(int field);
// Record `number` as the table shows it: the defaults unless its VPR has 3 or more characters.
Row read(const IniFile &testIni, int number);
// All 99 rows of a test.ini.
QVector<Row> readAll(const QString &testIniPath);

// Records switched on (field 0 exactly "+") and the others.
struct StatusCount
{
    int on = 0;
    int off = 0;
};
StatusCount countStatus(const QVector<Row> &rows);
// "Включено: " + on + " \r\nИсключено: " + off.
QString statusText(const StatusCount &count);

// What loading a row puts into the editor panel and the record working state.
struct Loaded
{
    bool status = false;
    int count = 8; // 8 when CNT is not a number; the panel's limits bring it to 1..8
    AnswerKind kind = AnswerKind::F; // anything but R, S, V, Z loads as flags
    QString sootv; // "NNNNNNNN" unless exactly 8 characters
    QString vpr;
    std::array<QString, 8> otv;
    QString res; // "NNNNNNNN" when shorter than 8 characters
    int points = 0; // 0 when not a number
    std::array<int, 9> heights{}; // 160 / 40 when not a number
};
Loaded load(const Row &row);

} // namespace RecordRows
