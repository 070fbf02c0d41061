#pragma once
// @short The test folder: test.ini, app.ini, Ballstab.ini and the question and answer texts.
//
// The tester reads a test folder and never writes it; the editor writes it. Where the two
// read a value differently (defaults of missing keys), the reader is chosen with `Reading`.

#include <array>
#include <QString>
#include <QStringList>

class IniFile;

enum class Reading {
    Tester,
    Editor
};

enum class AnswerKind {
    None,
    F,
    R,
    S,
    V,
    Z
};

AnswerKind answerKindFromFlag(QStringView flg);
QChar answerKindLetter(AnswerKind kind);

// The save type of a test (TYPE 0..9): how a result is saved and what the participant sees.
struct SaveType
{
    int code = 0;
    bool autoSave() const { return code > 0; }
    bool allVisible() const { return code == 0 || code == 1; }
    // The three marks [123] of codes 2..9; codes 0 and 1 show everything.
    bool showCounts() const;
    bool showPoints() const;
    bool showResultText() const;
    static QString shortCaption(int code);
};

struct TestProperties
{
    QString desc;
    QString comm;
    int img = 0;
    int razb = 1;
    int balls = 0;
    int type = 0;
    bool dopinf = false;
};

struct QuestionRecord
{
    int number = 0;
    QString sts, vpr, cnt, flg, res, sootv, bls;
    std::array<QString, 8> otv; // answer descriptions; empty when the key is missing
    std::array<int, 9> hei{}; // HEI0..HEI8 as read (clamped by height())

    bool exists() const { return vpr.size() >= 3; }
    AnswerKind kind() const { return answerKindFromFlag(flg); }
    // Asked in a test run: status "+", a description of 3 or more characters, a known kind.
    bool askable() const { return sts == u"+" && exists() && kind() != AnswerKind::None; }
    // Height of answer box k (1..8): values under 12 or over 500 become 40.
    int answerHeight(int k) const;
    // Height of the question group: HEI0 plus its frame, 160 plus the frame when outside 30..520.
    int questionHeight(int frame) const;
    // Answer k (1..8) is marked correct in RES.
    bool correct(int k) const { return res.size() == 8 && res[k - 1] == u'V'; }
    // The list line (0..15) that answer k must be matched with, or -1 when not set.
    int matchLine(int k) const;
    int answerCount() const; // CNT as an integer, 0 when not a number
    int points() const; // BLS as an integer, 0 when not a number
};

struct ChoiceList
{
    QStringList lines = QStringList(16); // STV0..STV15, empty when missing
    bool orig = false; // STVORIG
    // The lines offered in a matching box: all of them but the empty ones at the end.
    QStringList offered() const;
    int nonEmptyCount() const;
};

struct ResultTexts
{
    std::array<QString, 5> ds; // DS1..DS5
    std::array<int, 4> bl{}; // BL1..BL4
    // Sum bands are usable when every bound is 1..9899 and they rise strictly.
    bool boundsValid() const;
};

struct PointsTable
{
    std::array<int, 8> points{}; // BLSTBL1..BLSTBL8
};

namespace TestFolder {

// File names inside a test folder.
inline constexpr const char *kTestIni = "test.ini";
inline constexpr const char *kAppIni = "app.ini";
inline constexpr const char *kPointsIni = "Ballstab.ini";
inline constexpr const char *kImage = "Image.jpg";

QString section(int number); // "01".."99"
QString filePath(const QString &folder, const char *name);
QString questionTextPath(const QString &folder, int number);
QString answerTextPath(const QString &folder, int number, int k);

// Every ® (0xAE in Windows-1251) becomes a line break, CR LF.
QString convertLineMarks(QString text);

TestProperties readProperties(const QString &folder, Reading reading = Reading::Tester);
TestProperties readProperties(const IniFile &testIni, Reading reading = Reading::Tester);
QuestionRecord readRecord(const IniFile &testIni, int number, Reading reading = Reading::Tester);
QuestionRecord readRecord(const QString &folder, int number, Reading reading = Reading::Tester);
ChoiceList readChoiceList(const QString &folder, int number, Reading reading = Reading::Tester);
ResultTexts readResultTexts(const QString &folder);
int readPoints(const IniFile &pointsIni, int number, int k, Reading reading = Reading::Tester);
PointsTable readPointsTable(const QString &folder, int number, Reading reading = Reading::Tester);

// --- Writes of the editor ---

// Creates categoryFolder/folderName with a test.ini holding DESC, COMM, IMG, RAZB, DOPINF.
// Fails when the folder or its test.ini already exists, or on any write error.
bool createTest(const QString &categoryFolder, const QString &description, const QString &folderName,
                QString *error = nullptr);
bool writeProperty(const QString &folder, const QString &key, const QString &value, QString *error = nullptr);
// STS, CNT, FLG, RES, SOOTV, BLS of the record, in this order.
bool writeRecordKeys(const QString &folder, const QuestionRecord &record, QString *error = nullptr);
// Erases section NN of test.ini and app.ini and deletes the nine texts of the record.
struct EraseResult
{
    bool ok = false;
    int deleted = 0;
    int found = 0;
    QString message;
};
EraseResult eraseRecord(const QString &folder, int number);
// Deletes OTVk and HEIk, sets SOOTV character k to "N" and deletes the answer's text.
bool clearAnswer(const QString &folder, int number, int k, QString *error = nullptr);
// Non-empty lines first as STV0.., then empty keys up to STV15, then STVORIG.
bool writeChoiceList(const QString &folder, int number, const ChoiceList &list, QString *error = nullptr);
// Writes only the keys whose values differ from `old`.
bool writeResultTexts(const QString &folder, const ResultTexts &texts, const ResultTexts &old,
                      QString *error = nullptr);
bool writePointsTable(const QString &folder, int number, const PointsTable &table, QString *error = nullptr);

} // namespace TestFolder
