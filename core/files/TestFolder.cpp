/*
 * Maps the questions and settings of a test folder to plain structs, and writes the editor's
 * changes back. test.ini holds section AAA with the test properties and one section per question,
 * named by its two-digit number. app.ini holds each question's choice list and the result texts in
 * DESC. Ballstab.ini holds the points of each answer. Each reader loads the INI anew, fills
 * defaults that depend on Reading and clamps values out of range; each writer loads the file,
 * changes only its own keys and saves it whole, so other keys are kept.
 */
#include "files/TestFolder.h"

#include "files/CaselessPath.h"
#include "files/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Only a one-letter flag counts: "FF", an empty flag or a lowercase "f" each give None.
AnswerKind answerKindFromFlag(QStringView flg)
{
    if (flg.size() != 1)
        return AnswerKind::None;
    switch (flg[0].unicode()) {
    case 'F': return AnswerKind::F;
    case 'R': return AnswerKind::R;
    case 'S': return AnswerKind::S;
    case 'V': return AnswerKind::V;
    case 'Z': return AnswerKind::Z;
    default: return AnswerKind::None;
    }
}

QChar answerKindLetter(AnswerKind kind)
{
    // Indexed by the enumerator's value: None is 0 and gives "-", and F..Z are 1..5 in the order
    // of the enum.
    static const char letters[] = "-FRSVZ";
    return QChar::fromLatin1(letters[int(kind)]);
}

// Marks [123] of codes 2..9, one column per mark.
static constexpr bool kMarks[10][3] = {
    {true, true, true},   {true, true, true},  {false, false, false}, {true, false, false}, {false, true, false},
    {false, false, true}, {true, true, false}, {true, false, true},   {false, true, true},  {true, true, true},
};

// Codes outside 0..9 show nothing. For example, code 3 reads the row {true, false, false}, so only
// the counts are shown.
bool SaveType::showCounts() const { return code >= 0 && code <= 9 && kMarks[code][0]; }
bool SaveType::showPoints() const { return code >= 0 && code <= 9 && kMarks[code][1]; }
bool SaveType::showResultText() const { return code >= 0 && code <= 9 && kMarks[code][2]; }

QString SaveType::shortCaption(int code)
{
    static const char16_t *const captions[10] = {
        u"Ручное сохранение", u"Автосохранение",     u"Опрос",       u"Стандартный",       u"Только набр. баллы",
        u"Только итог",       u"Станд, набр. баллы", u"Станд, итог", u"Набр. баллы, итог", u"Станд, набр. баллы, итог",
    };
    // Any code outside 0..9 gives an empty caption.
    return code >= 0 && code <= 9 ? QString::fromUtf16(captions[code]) : QString();
}

int QuestionRecord::answerHeight(int k) const
{
    // k indexes hei directly, so answer k uses HEIk. For example, HEI3 = 8 gives 40, while HEI3 =
    // 120 stays 120.
    const int h = hei[k];
    return h < 12 || h > 500 ? 40 : h;
}

int QuestionRecord::questionHeight(int frame) const
{
    // The frame is added before the range check. With a frame of 15, HEI0 = 20 gives 35 and is
    // kept, while HEI0 = 10 gives 25 and falls back to 160 + 15 = 175.
    const int h = hei[0] + frame;
    return h < 30 || h > 520 ? 160 + frame : h;
}

int QuestionRecord::matchLine(int k) const
{
    // SOOTV holds one character per answer; any other length means that no answer has a line set.
    if (sootv.size() != 8)
        return -1;
    // The character minus 48 ('0'): '0'..'9' give 0..9 and ':'..'?' give 10..15. 'N' gives 30,
    // which is out of range, so -1.
    const int line = sootv[k - 1].unicode() - 48;
    return line >= 0 && line <= 15 ? line : -1;
}

int QuestionRecord::answerCount() const
{
    int n = 0;
    return IniFile::parseInt(cnt, &n) ? n : 0;
}

int QuestionRecord::points() const
{
    int n = 0;
    return IniFile::parseInt(bls, &n) ? n : 0;
}

QStringList ChoiceList::offered() const
{
    qsizetype n = lines.size();
    // Only empty lines at the end are dropped; an empty line between filled ones stays, so list
    // indexes still match the STV numbers.
    while (n > 0 && lines[n - 1].isEmpty())
        --n;
    return lines.mid(0, n);
}

int ChoiceList::nonEmptyCount() const
{
    return int(std::count_if(lines.begin(), lines.end(), [](const QString &l) { return !l.isEmpty(); }));
}

bool ResultTexts::boundsValid() const
{
    // Each bound must lie in 1..9899 and exceed the one before it. For example, 10, 20, 20, 30
    // fails at the third bound, because 20 >= 20.
    for (int i = 0; i < 4; ++i) {
        if (bl[i] < 1 || bl[i] > 9899)
            return false;
        if (i > 0 && bl[i - 1] >= bl[i])
            return false;
    }
    return true;
}

namespace TestFolder {

// Zero-padded to two digits: 7 gives "07" and 12 gives "12"; 100 would give "100".
QString section(int number) { return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')); }

// The files of a test are found whatever the case of their names ("TEST.INI", "01_VOPR.RTF");
// a file that does not exist yet gets the name as written here.
QString filePath(const QString &folder, const char *name)
{
    return CaselessPath::find(folder, QString::fromLatin1(name));
}

QString questionTextPath(const QString &folder, int number)
{
    return CaselessPath::find(folder, section(number) + u"_Vopr.rtf"_qs);
}

QString answerTextPath(const QString &folder, int number, int k)
{
    return CaselessPath::find(folder, section(number) + u"_Otv"_qs + QString::number(k) + u".rtf"_qs);
}

// The argument is a copy, so the caller's string is left unchanged.
QString convertLineMarks(QString text) { return text.replace(QChar(0x00AE), QStringLiteral("\r\n")); }

TestProperties readProperties(const IniFile &ini, Reading reading)
{
    TestProperties p;
    const auto aaa = u"AAA";
    p.desc = ini.readString(aaa, u"DESC");
    p.comm = ini.readString(aaa, u"COMM");
    // An IMG of 3 is read as 0.
    p.img = ini.readInt(aaa, u"IMG", 0);
    if (p.img == 3)
        p.img = 0;
    // A missing RAZB reads as 1 for the tester and as 0 for the editor; a value outside 0..3
    // becomes 0 for both.
    p.razb = ini.readInt(aaa, u"RAZB", reading == Reading::Tester ? 1 : 0);
    if (p.razb < 0 || p.razb > 3)
        p.razb = 0;
    // BALLS outside 0..2, and TYPE outside 0..9 below, fall back to 0 in the same way.
    p.balls = ini.readInt(aaa, u"BALLS", 0);
    if (p.balls < 0 || p.balls > 2)
        p.balls = 0;
    p.type = ini.readInt(aaa, u"TYPE", 0);
    if (p.type < 0 || p.type > 9)
        p.type = 0;
    p.dopinf = ini.readBool(aaa, u"DOPINF", false);
    return p;
}

TestProperties readProperties(const QString &folder, Reading reading)
{
    return readProperties(IniFile(filePath(folder, kTestIni)), reading);
}

QuestionRecord readRecord(const IniFile &ini, int number, Reading reading)
{
    // Missing keys read differently: the editor gets "-", "4" or "N" where the tester gets an
    // empty string, "0" or "-". STS and BLS have the same default for both.
    const bool editor = reading == Reading::Editor;
    const QString s = section(number);
    QuestionRecord r;
    r.number = number;
    r.sts = ini.readString(s, u"STS", QStringLiteral("-"));
    r.vpr = ini.readString(s, u"VPR", editor ? QStringLiteral("-") : QString());
    r.cnt = ini.readString(s, u"CNT", editor ? QStringLiteral("4") : QStringLiteral("0"));
    r.flg = ini.readString(s, u"FLG", editor ? QStringLiteral("-") : QString());
    r.res = ini.readString(s, u"RES", editor ? QStringLiteral("N") : QStringLiteral("-"));
    r.sootv = ini.readString(s, u"SOOTV", editor ? QStringLiteral("N") : QStringLiteral("-"));
    r.bls = ini.readString(s, u"BLS", QStringLiteral("0"));
    // Only the editor replaces RES and SOOTV of the wrong length. The tester keeps them as they
    // are, and correct() and matchLine() then treat them as unset.
    if (editor) {
        // The editor counts any marks of the wrong length as "none set".
        if (r.res.size() != 8)
            r.res = QStringLiteral("NNNNNNNN");
        if (r.sootv.size() != 8)
            r.sootv = QStringLiteral("NNNNNNNN");
    }
    for (int k = 1; k <= 8; ++k)
        r.otv[k - 1] = ini.readString(s, u"OTV"_qs + QString::number(k), editor ? QStringLiteral("-") : QString());
    // HEI values are stored as read; answerHeight() and questionHeight() apply the range checks
    // when they are used.
    r.hei[0] = ini.readInt(s, u"HEI0", 160);
    for (int k = 1; k <= 8; ++k)
        r.hei[k] = ini.readInt(s, u"HEI"_qs + QString::number(k), 40);
    return r;
}

QuestionRecord readRecord(const QString &folder, int number, Reading reading)
{
    return readRecord(IniFile(filePath(folder, kTestIni)), number, reading);
}

ChoiceList readChoiceList(const QString &folder, int number, Reading reading)
{
    const IniFile ini(filePath(folder, kAppIni));
    const QString s = section(number);
    ChoiceList list;
    for (int i = 0; i < 16; ++i) {
        QString line = ini.readString(s, u"STV"_qs + QString::number(i));
        // Only the editor cuts each line to 200 characters and trims it; the tester keeps the
        // lines as stored.
        if (reading == Reading::Editor)
            line = line.left(200).trimmed();
        list.lines[i] = line;
    }
    list.orig = ini.readBool(s, u"STVORIG", false);
    return list;
}

ResultTexts readResultTexts(const QString &folder)
{
    const IniFile ini(filePath(folder, kAppIni));
    ResultTexts t;
    for (int i = 0; i < 5; ++i)
        t.ds[i] = ini.readString(u"DESC", u"DS"_qs + QString::number(i + 1));
    for (int i = 0; i < 4; ++i)
        t.bl[i] = ini.readInt(u"DESC", u"BL"_qs + QString::number(i + 1), 0);
    return t;
}

int readPoints(const IniFile &ini, int number, int k, Reading reading)
{
    // A missing BLSTBLk reads as -1 for the tester and as 0 for the editor.
    return ini.readInt(section(number), u"BLSTBL"_qs + QString::number(k), reading == Reading::Tester ? -1 : 0);
}

PointsTable readPointsTable(const QString &folder, int number, Reading reading)
{
    const IniFile ini(filePath(folder, kPointsIni));
    PointsTable t;
    for (int k = 1; k <= 8; ++k)
        t.points[k - 1] = readPoints(ini, number, k, reading);
    return t;
}

static void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

bool createTest(const QString &categoryFolder, const QString &description, const QString &folderName, QString *error)
{
    const QString folder = QDir(categoryFolder).filePath(folderName);
    const QString file = filePath(folder, kTestIni);
    // An existing folder stops the creation before mkdir, so no existing test is written over.
    if (QFileInfo::exists(folder)) {
        setError(error,
                 u"Ошибка! Такая папка существует: \r\n"_qs + QDir::toNativeSeparators(folder) + QDir::separator());
        return false;
    }
    // mkdir creates only the last level of the path, so categoryFolder must already exist.
    if (!QDir().mkdir(folder)) {
        setError(error, u"Ошибка создания папки: \r\n"_qs + QDir::toNativeSeparators(folder) + QDir::separator());
        return false;
    }
    if (QFileInfo::exists(file)) {
        setError(error, u"Ошибка! Такой файл существует: \r\n"_qs + QDir::toNativeSeparators(file));
        return false;
    }
    // The file does not exist yet, so IniFile starts with no keys, and save() creates the file.
    IniFile ini(file);
    ini.writeString(u"AAA", u"DESC", description);
    ini.writeString(u"AAA", u"COMM", QString());
    ini.writeInt(u"AAA", u"IMG", 0);
    ini.writeInt(u"AAA", u"RAZB", 0);
    ini.writeBool(u"AAA", u"DOPINF", false);
    return ini.save(error);
}

bool writeProperty(const QString &folder, const QString &key, const QString &value, QString *error)
{
    // Uses the one-shot write, which reads test.ini anew, so keys written elsewhere in the
    // meantime are kept.
    return IniFile::write(filePath(folder, kTestIni), u"AAA", key, value, error);
}

bool writeRecordKeys(const QString &folder, const QuestionRecord &record, QString *error)
{
    // Only the six record keys are written; the VPR, OTVk and HEIk lines stay as they are.
    IniFile ini(filePath(folder, kTestIni));
    const QString s = section(record.number);
    ini.writeString(s, u"STS", record.sts);
    ini.writeString(s, u"CNT", record.cnt);
    ini.writeString(s, u"FLG", record.flg);
    ini.writeString(s, u"RES", record.res);
    ini.writeString(s, u"SOOTV", record.sootv);
    ini.writeString(s, u"BLS", record.bls);
    return ini.save(error);
}

EraseResult eraseRecord(const QString &folder, int number)
{
    EraseResult result;
    const QString s = section(number);
    QString error;
    // test.ini is handled first, then app.ini. A missing file, or one without section NN, is
    // skipped and not created.
    for (const char *name : {kTestIni, kAppIni}) {
        IniFile ini(filePath(folder, name));
        if (!ini.existed() || !ini.hasSection(s))
            continue;
        ini.eraseSection(s);
        // A failed save stops at once: ok stays false and no RTF file is touched. If the save of
        // app.ini fails, the section is already gone from test.ini.
        if (!ini.save(&error)) {
            result.message = error;
            return result;
        }
    }
    // Nine texts: the question and answers 1..8. Files that do not exist are not counted in found.
    QStringList texts{questionTextPath(folder, number)};
    for (int k = 1; k <= 8; ++k)
        texts << answerTextPath(folder, number, k);
    for (const QString &path : texts) {
        if (!QFileInfo::exists(path))
            continue;
        ++result.found;
        // A file that cannot be deleted counts in found but not in deleted, and the result is
        // still ok.
        if (QFile::remove(path))
            ++result.deleted;
    }
    result.ok = true;
    result.message = u"Удалено "_qs + QString::number(result.deleted) + u" файлов RTF из "_qs
                     + QString::number(result.found) + u" найденных."_qs;
    return result;
}

bool clearAnswer(const QString &folder, int number, int k, QString *error)
{
    IniFile ini(filePath(folder, kTestIni));
    const QString s = section(number);
    ini.deleteKey(s, u"OTV"_qs + QString::number(k));
    ini.deleteKey(s, u"HEI"_qs + QString::number(k));
    // A missing or wrong-length SOOTV becomes eight N's in memory. Character k is then already N,
    // so the key is not written.
    QString sootv = ini.readString(s, u"SOOTV", QStringLiteral("N"));
    if (sootv.size() != 8)
        sootv = QStringLiteral("NNNNNNNN");
    if (sootv[k - 1] != u'N') {
        sootv[k - 1] = u'N';
        ini.writeString(s, u"SOOTV", sootv);
    }
    // The INI is saved before the RTF is deleted, so when the save fails the text file is kept.
    if (!ini.save(error))
        return false;
    const QString text = answerTextPath(folder, number, k);
    // A text file that does not exist is not an error.
    if (QFileInfo::exists(text) && !QFile::remove(text)) {
        setError(error, u"Не удалось удалить файл: "_qs + text);
        return false;
    }
    return true;
}

bool writeChoiceList(const QString &folder, int number, const ChoiceList &list, QString *error)
{
    IniFile ini(filePath(folder, kAppIni));
    const QString s = section(number);
    int key = 0;
    // Lines that are blank after trimming are skipped, and the rest are packed from STV0 up,
    // untrimmed but cut to 200 characters. For example, "a", "", "b" become STV0 = a and STV1 = b,
    // with STV2..STV15 empty. Any kept lines past the sixteenth are dropped.
    for (const QString &line : list.lines) {
        const QString kept = line.left(200);
        if (!kept.trimmed().isEmpty() && key < 16)
            ini.writeString(s, u"STV"_qs + QString::number(key++), kept);
    }
    // The remaining keys are written empty rather than deleted, so a longer earlier list leaves no
    // old lines behind.
    while (key < 16)
        ini.writeString(s, u"STV"_qs + QString::number(key++), QString());
    ini.writeBool(s, u"STVORIG", list.orig);
    return ini.save(error);
}

bool writeResultTexts(const QString &folder, const ResultTexts &texts, const ResultTexts &old, QString *error)
{
    IniFile ini(filePath(folder, kAppIni));
    // Unchanged values are not written, so a key that is missing and still equals its default is
    // not added.
    for (int i = 0; i < 5; ++i)
        if (texts.ds[i] != old.ds[i])
            ini.writeString(u"DESC", u"DS"_qs + QString::number(i + 1), texts.ds[i]);
    for (int i = 0; i < 4; ++i)
        if (texts.bl[i] != old.bl[i])
            ini.writeInt(u"DESC", u"BL"_qs + QString::number(i + 1), texts.bl[i]);
    return ini.save(error);
}

bool writePointsTable(const QString &folder, int number, const PointsTable &table, QString *error)
{
    IniFile ini(filePath(folder, kPointsIni));
    // All eight BLSTBLk keys are written, zeros included.
    for (int k = 1; k <= 8; ++k)
        ini.writeInt(section(number), u"BLSTBL"_qs + QString::number(k), table.points[k - 1]);
    return ini.save(error);
}

} // namespace TestFolder
