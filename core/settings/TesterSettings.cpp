/*
 * Reads and writes the tester's INI settings. ComputerIdentity holds the per-computer keys of its
 * own file. TesterSettings holds the MAIN, PATH and APP sections of a settings file taken from the
 * program folder or, in import mode, from the shared folder. Ranged integer keys that are out of
 * range fall back to their defaults, and resolveFolders then turns the PATH choices into the tests
 * and groups folders. Each setter writes to disk first and changes its field only when the write
 * succeeded, and folder paths are kept with forward slashes and a trailing slash.
 */
#include "settings/TesterSettings.h"

#include "files/CaselessPath.h"
#include "files/DateText.h"
#include "files/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace SettingsPaths {

// Example: "D:\Veri\Results" becomes "D:/Veri/Results/". An empty path stays empty, so an unset
// key still reads as unset and never as "/".
QString dirPath(const QString &path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    if (!p.isEmpty() && !p.endsWith(u'/'))
        p += u'/';
    return p;
}

} // namespace SettingsPaths

using SettingsPaths::dirPath;

namespace {

// A settings file of a folder, found whatever the case of its name ("VERIOPT.INI").
QString settingsFile(const QString &folder, const char *name)
{
    return CaselessPath::find(dirPath(folder), QLatin1String(name));
}

// An integer setting 0..2; anything else (or a missing key, or not a number) gives def.
int readRange(const IniFile &ini, const char *section, const char *key, int def, int lo, int hi,
              bool *inRange = nullptr)
{
    // A value outside lo..hi is replaced by def, not clamped, so CNTTIME 150 reads as 20. inRange
    // lets the caller react to this, as readFrom does for CNTTIME.
    int v = ini.readInt(QString::fromLatin1(section), QString::fromLatin1(key), def);
    const bool ok = v >= lo && v <= hi;
    if (inRange)
        *inRange = ok;
    return ok ? v : def;
}

int readTri(const IniFile &ini, const char *section, const char *key, int def)
{
    return readRange(ini, section, key, def, 0, 2);
}

bool readFlag(const IniFile &ini, const char *section, const char *key, bool def)
{
    return ini.readBool(QString::fromLatin1(section), QString::fromLatin1(key), def);
}

QString readText(const IniFile &ini, const char *section, const char *key, const QString &def = {})
{
    return ini.readString(QString::fromLatin1(section), QString::fromLatin1(key), def);
}

void put(IniFile &ini, const char *section, const char *key, int value)
{
    ini.writeInt(QString::fromLatin1(section), QString::fromLatin1(key), value);
}

void putFlag(IniFile &ini, const char *section, const char *key, bool value)
{
    ini.writeBool(QString::fromLatin1(section), QString::fromLatin1(key), value);
}

void putText(IniFile &ini, const char *section, const char *key, const QString &value)
{
    ini.writeString(QString::fromLatin1(section), QString::fromLatin1(key), value);
}

bool writeIdentityKey(const QString &programDir, const char *key, const QString &value, QString *error)
{
    return IniFile::write(ComputerIdentity::filePath(programDir), QString::fromLatin1(ComputerIdentity::kSection),
                          QString::fromLatin1(key), value, error);
}

} // namespace

// --- ComputerIdentity ---

QString ComputerIdentity::filePath(const QString &programDir) { return settingsFile(programDir, kFileName); }

bool ComputerIdentity::read(const QString &programDir)
{
    const IniFile ini(filePath(programDir));
    // COMPID accepts 0..99 and the two codes accept 0..2. STRIMP is normalised so that later
    // comparisons and path joins see a trailing slash.
    compId = readRange(ini, kSection, "COMPID", 0, 0, 99);
    ownExp = readTri(ini, kSection, "OWNEXP", 0);
    lay = readTri(ini, kSection, "LAY", 0);
    bImp = readFlag(ini, kSection, "BIMP", false);
    strImp = dirPath(readText(ini, kSection, "STRIMP"));
    compDescr = readText(ini, kSection, "COMPDESCR");
    return ini.existed();
}

bool ComputerIdentity::setCompId(const QString &programDir, int value, QString *error)
{
    // The field changes only after the write succeeded, so on failure the object still matches the
    // file and error carries the reason.
    if (!writeIdentityKey(programDir, "COMPID", QString::number(value), error))
        return false;
    compId = value;
    return true;
}

bool ComputerIdentity::setOwnExp(const QString &programDir, int value, QString *error)
{
    if (!writeIdentityKey(programDir, "OWNEXP", QString::number(value), error))
        return false;
    ownExp = value;
    return true;
}

bool ComputerIdentity::setLay(const QString &programDir, int value, QString *error)
{
    if (!writeIdentityKey(programDir, "LAY", QString::number(value), error))
        return false;
    lay = value;
    return true;
}

bool ComputerIdentity::setCompDescr(const QString &programDir, const QString &value, QString *error)
{
    if (!writeIdentityKey(programDir, "COMPDESCR", value, error))
        return false;
    compDescr = value;
    return true;
}

bool ComputerIdentity::setImport(const QString &programDir, bool value, const QString *newStrImp, QString *error)
{
    // Both keys go into one save, so BIMP and STRIMP are written together. A null newStrImp leaves
    // STRIMP as it was, both in the file and in strImp.
    IniFile ini(filePath(programDir));
    putFlag(ini, kSection, "BIMP", value);
    const QString path = newStrImp ? dirPath(*newStrImp) : QString();
    if (newStrImp)
        putText(ini, kSection, "STRIMP", path);
    if (!ini.save(error))
        return false;
    bImp = value;
    if (newStrImp)
        strImp = path;
    return true;
}

// --- TesterSettings ---

QString TesterSettings::readPath(const ComputerIdentity &id, const QString &programDir)
{
    // In import mode the settings come only from the shared folder. An empty STRIMP gives an empty
    // path, and read then loads the defaults.
    if (id.bImp)
        return id.strImp.isEmpty() ? QString() : settingsFile(id.strImp, kFileName);
    return settingsFile(programDir, kFileName);
}

QString TesterSettings::writePath(const ComputerIdentity &id, bool exportMode, const QString &programDir)
{
    // Writes go to the shared folder only when import and export mode are both on and STRIMP is
    // set. Otherwise the computer's own file is written, even in import mode.
    if (id.bImp && exportMode && !id.strImp.isEmpty())
        return settingsFile(id.strImp, kFileName);
    return settingsFile(programDir, kFileName);
}

bool TesterSettings::read(const ComputerIdentity &id, const QString &programDir)
{
    const QString path = readPath(id, programDir);
    const IniFile ini = path.isEmpty() ? IniFile() : IniFile(path);
    // Without a file, every field returns to its default and the folders are derived from the
    // program folder. False tells the caller that nothing was read.
    if (!ini.existed()) {
        loadDefaults(programDir);
        return false;
    }
    readFrom(ini);
    resolveFolders(programDir);
    return true;
}

void TesterSettings::readFrom(const IniFile &ini)
{
    // MAIN, in the order of the original reader: the CNTTIME rule switches LIMTIME off.
    limTime = readFlag(ini, "MAIN", "LIMTIME", false);
    exOtv = readFlag(ini, "MAIN", "EXOTV", false);
    arSort = readFlag(ini, "MAIN", "ARSORT", false);
    qFormat = readFlag(ini, "MAIN", "QFORMAT", false);
    blockRazb = readFlag(ini, "MAIN", "BLOCKRAZB", false);
    swSize = readFlag(ini, "MAIN", "SWSIZE", true);
    par = readFlag(ini, "MAIN", "PAR", false);
    blSsyl = readTri(ini, "MAIN", "BLSSYL", 2);
    bType = readTri(ini, "MAIN", "BTYPE", 2);
    user = readTri(ini, "MAIN", "USER", 0);
    bool timeOk = true;
    // An out-of-range CNTTIME reads as 20 and also turns LIMTIME off. LIMTIME must therefore be
    // read before this point, or its read would undo the switch-off.
    cntTime = readRange(ini, "MAIN", "CNTTIME", 20, 1, 99, &timeOk);
    if (!timeOk)
        limTime = false;
    limVpr = readRange(ini, "MAIN", "LIMVPR", 50, 1, 99);
    skip = readFlag(ini, "MAIN", "SKIP", false);
    exam = readFlag(ini, "MAIN", "EXAM", false);

    selectDirTest = readFlag(ini, "PATH", "SELECTDIRTEST", false);
    selectDirResult = readFlag(ini, "PATH", "SELECTDIRRESULT", false);
    selectDirGrp = readFlag(ini, "PATH", "SELECTDIRGRP", false);
    strDirTest = dirPath(readText(ini, "PATH", "STRDIRTEST"));
    strDirResult = dirPath(readText(ini, "PATH", "STRDIRRESULT"));
    strDirGrp = dirPath(readText(ini, "PATH", "STRDIRGRP"));

    startFont = readTri(ini, "APP", "STARTFONT", 0);
    ownCapt = readFlag(ini, "APP", "OWNCAPT", false);
    ownZast = readFlag(ini, "APP", "OWNZAST", false);
    bgZv = readFlag(ini, "APP", "BGZV", true);
    bgRand = readFlag(ini, "APP", "BGRAND", true);
    bgSmen = readTri(ini, "APP", "BGSMEN", 2);
    bgMain = readTri(ini, "APP", "BGMAIN", 0);
    bgTime = readRange(ini, "APP", "BGTIME", 60, 3, 1800);
    capt = readText(ini, "APP", "CAPT", QStringLiteral("Veritor"));
    oneTestZap = readFlag(ini, "APP", "ONETESTZAP", false);
    persOwn = readFlag(ini, "APP", "PERSOWN", false);
    // The four grade bounds are read as they stand, with no range; ownPercentsValid is the check
    // for them.
    ots1 = ini.readInt(u"APP", u"OTS1", 19);
    ots2 = ini.readInt(u"APP", u"OTS2", 39);
    ots3 = ini.readInt(u"APP", u"OTS3", 59);
    ots4 = ini.readInt(u"APP", u"OTS4", 79);
}

void TesterSettings::loadDefaults(const QString &programDir)
{
    *this = TesterSettings();
    resolveFolders(programDir);
}

void TesterSettings::resolveFolders(const QString &programDir)
{
    const QString home = dirPath(programDir);
    // With program folder "C:/Veri" and SELECTDIRTEST off, testsDir is "C:/Veri/Testes/". With it
    // on, testsDir is STRDIRTEST in dirPath form.
    testsDir = selectDirTest ? dirPath(strDirTest) : home + QStringLiteral("Testes/");
    groupsDir = selectDirGrp ? dirPath(strDirGrp) : home + QStringLiteral("Groups/");
}

QString TesterSettings::resultsDir(const QString &programDir) const
{
    // Unlike the tests and groups folders, the results folder is computed on each call and not
    // stored.
    return selectDirResult ? dirPath(strDirResult) : dirPath(programDir) + QStringLiteral("Results/");
}

bool TesterSettings::ownPercentsValid() const
{
    // Example: 19, 39, 59, 79 pass, while 19, 19, 59, 79 fail the strict rise and 0, 39, 59, 79
    // fail the lower bound.
    return 0 < ots1 && ots1 < ots2 && ots2 < ots3 && ots3 < ots4 && ots4 <= 99;
}

bool TesterSettings::saveMain(const QString &path, QString *error) const
{
    // Only APP and MAIN keys are set here; the PATH keys are written only by savePaths.
    IniFile ini(path);
    putFlag(ini, "APP", "OWNCAPT", ownCapt);
    put(ini, "APP", "STARTFONT", startFont);
    putFlag(ini, "APP", "OWNZAST", ownZast);
    put(ini, "APP", "BGSMEN", bgSmen);
    putFlag(ini, "APP", "BGZV", bgZv);
    putFlag(ini, "APP", "BGRAND", bgRand);
    put(ini, "APP", "BGMAIN", bgMain);
    put(ini, "APP", "BGTIME", bgTime);
    putText(ini, "APP", "CAPT", capt);
    putFlag(ini, "APP", "ONETESTZAP", oneTestZap);
    putFlag(ini, "APP", "PERSOWN", persOwn);
    put(ini, "APP", "OTS1", ots1);
    put(ini, "APP", "OTS2", ots2);
    put(ini, "APP", "OTS3", ots3);
    put(ini, "APP", "OTS4", ots4);

    putFlag(ini, "MAIN", "LIMTIME", limTime);
    putFlag(ini, "MAIN", "PAR", par);
    putFlag(ini, "MAIN", "EXOTV", exOtv);
    putFlag(ini, "MAIN", "ARSORT", arSort);
    putFlag(ini, "MAIN", "QFORMAT", qFormat);
    putFlag(ini, "MAIN", "BLOCKRAZB", blockRazb);
    putFlag(ini, "MAIN", "SWSIZE", swSize);
    putFlag(ini, "MAIN", "SKIP", skip);
    putFlag(ini, "MAIN", "EXAM", exam);
    put(ini, "MAIN", "BLSSYL", blSsyl);
    put(ini, "MAIN", "BTYPE", bType);
    put(ini, "MAIN", "USER", user);
    put(ini, "MAIN", "CNTTIME", cntTime);
    put(ini, "MAIN", "LIMVPR", limVpr);
    return ini.save(error);
}

bool TesterSettings::savePaths(const QString &path, QString *error) const
{
    IniFile ini(path);
    // The paths are written in dirPath form, with forward slashes and a trailing slash unless
    // empty.
    putText(ini, "PATH", "STRDIRTEST", dirPath(strDirTest));
    putFlag(ini, "PATH", "SELECTDIRTEST", selectDirTest);
    putFlag(ini, "PATH", "SELECTDIRRESULT", selectDirResult);
    putFlag(ini, "PATH", "SELECTDIRGRP", selectDirGrp);
    putText(ini, "PATH", "STRDIRRESULT", dirPath(strDirResult));
    putText(ini, "PATH", "STRDIRGRP", dirPath(strDirGrp));
    return ini.save(error);
}

QString TesterSettings::exportStamp(int compId, const QDateTime &now)
{
    // The stamp is the computer number, ";  Дата = " and DateText's date-time text, for example
    // "7;  Дата = " followed by the date. exportStampText shows it back to the importer.
    return QString::number(compId) + QStringLiteral(";  Дата = ") + DateText::dateTime(now);
}

bool TesterSettings::writeExportStamp(const QString &path, int compId, const QDateTime &now, QString *error)
{
    return IniFile::write(path, u"EXP", u"ID", exportStamp(compId, now), error);
}

QString TesterSettings::exportStampText(const QString &path)
{
    const IniFile ini(path);
    // A file without the EXP/ID key shows "<неизвестно>" in place of the stamp.
    const QString stamp = ini.hasKey(u"EXP", u"ID") ? ini.readString(u"EXP", u"ID") : QStringLiteral("<неизвестно>");
    return QStringLiteral("Файл импорта изменен с CompID  =  ") + stamp;
}

bool TesterSettings::isShareFolder(const QString &path)
{
    const QString p = QString(path).replace(u'\\', u'/');
    // The path must end in "/ShareOpt/" in any case and have at least two characters before it, as
    // in "C:/ShareOpt/" with 12 characters. After that, the folder must exist.
    if (p.size() < 12 || p.right(10).toUpper() != QStringLiteral("/SHAREOPT/"))
        return false;
    return QFileInfo(p).isDir();
}

QStringList TesterSettings::backgroundList(const QString &programDir)
{
    // The pictures are found whatever the case of their names, as on the system the
    // folders often come from; the exact name wins when two differ only in case.
    const QDir bg(CaselessPath::find(dirPath(programDir), QStringLiteral("bg")));
    QHash<QString, QString> byFolded;
    // Hidden and system files are listed too, so a picture with those attributes is not missed.
    const QStringList files = bg.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &f : files) {
        const QString key = f.toLower();
        auto it = byFolded.find(key);
        // An all-lowercase name replaces any earlier entry, while a mixed-case name is taken only
        // when its key is new. Of "BG01.JPG" and "bg01.jpg", the lowercase one is kept whatever
        // the listing order.
        if (it == byFolded.end() || f == key)
            byFolded.insert(key, f);
    }
    QStringList out;
    // Numbers are tried from 1 to 99, so the list comes out in number order with gaps skipped. For
    // example, bg01 and bg03 give two entries, and files not named bg01..bg99.jpg are ignored.
    for (int n = 1; n <= 99; ++n) {
        const QString name = QString::asprintf("bg%02d.jpg", n);
        auto it = byFolded.constFind(name);
        if (it != byFolded.cend())
            out.append(QStringLiteral("bg/") + it.value());
    }
    return out;
}

// --- StartStamp ---

StartStamp StartStamp::at(const QDateTime &start)
{
    StartStamp s;
    s.day = DateText::dayFolder(start.date());
    const QTime t = start.time();
    // The stamp is the day folder text followed by the zero-padded time. A start at 9:05:03 gives
    // the day text plus " 09:05:03".
    s.stamp = s.day + QString::asprintf(" %02d:%02d:%02d", t.hour(), t.minute(), t.second());
    return s;
}
