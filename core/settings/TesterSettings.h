#pragma once
// @short The tester's two settings files: CompID.ini (this computer) and VeriOpt.ini.
//
// Both are read once at start into process-wide values and changed only by the settings
// window, which writes the file and the value together. Folder paths are kept with the
// platform's separator and a trailing separator; a path stored with backslashes (as a
// Windows installation writes them) is converted when it is read.

#include <QDateTime>
#include <QString>
#include <QStringList>

class IniFile;

namespace SettingsPaths {

// Backslashes become the platform separator and a non-empty path gets a trailing one.
QString dirPath(const QString &path);

} // namespace SettingsPaths

// CompID.ini, section ID: always in the program folder, never shared.
struct ComputerIdentity
{
    static constexpr const char *kFileName = "CompID.ini";
    static constexpr const char *kSection = "ID";

    int compId = 0; // COMPID: 1..99, 0 = not set (blocks test runs)
    int ownExp = 0; // OWNEXP: export-mode entry at start: 0 never, 1 with Shift, 2 always
    int lay = 0; // LAY: keyboard layout at start: 0 unchanged, 1 English, 2 Russian
    bool bImp = false; // BIMP: VeriOpt.ini is read from the shared folder strImp
    QString strImp; // STRIMP: the shared folder ShareOpt, with trailing separator
    QString compDescr; // COMPDESCR: free description of this computer

    static QString filePath(const QString &programDir);

    // Reads CompID.ini of the program folder with the read rules; a missing file gives
    // the defaults. Returns whether the file was found.
    bool read(const QString &programDir);

    // Each setter writes its key to CompID.ini (re-reading the file, so nothing else in it
    // is lost) and takes the value only when the write succeeded.
    bool setCompId(const QString &programDir, int value, QString *error = nullptr);
    bool setOwnExp(const QString &programDir, int value, QString *error = nullptr);
    bool setLay(const QString &programDir, int value, QString *error = nullptr);
    bool setCompDescr(const QString &programDir, const QString &value, QString *error = nullptr);
    // BIMP, and STRIMP when newStrImp is given; both land in one atomic rewrite.
    bool setImport(const QString &programDir, bool value, const QString *newStrImp = nullptr, QString *error = nullptr);
};

// VeriOpt.ini, sections MAIN, PATH, APP and EXP: the tester's settings.
struct TesterSettings
{
    static constexpr const char *kFileName = "VeriOpt.ini";

    // MAIN
    bool limTime = false; // LIMTIME: a run has a time limit of cntTime minutes
    bool exOtv = false; // EXOTV: answers shown in random order
    bool arSort = false; // ARSORT: questions shuffled at the start of a run
    bool qFormat = false; // QFORMAT: short result format
    bool blockRazb = false; // BLOCKRAZB: the review of the result is blocked
    bool swSize = true; // SWSIZE: automatic window size
    bool par = false; // PAR: the settings window asks for the password
    int blSsyl = 2; // BLSSYL 0..2: information button
    int bType = 2; // BTYPE 0..2: save-type button
    int user = 0; // USER 0..2: participant name entry
    int cntTime = 20; // CNTTIME 1..99: time limit in minutes
    int limVpr = 50; // LIMVPR 1..99: most questions put in one run
    bool skip = false; // SKIP: the skip button is shown
    bool exam = false; // EXAM: exam mode, the session is held during a run (a key of
        // this suite's own; copies that do not know it pass it by)

    // PATH
    bool selectDirTest = false; // SELECTDIRTEST
    bool selectDirResult = false; // SELECTDIRRESULT
    bool selectDirGrp = false; // SELECTDIRGRP
    QString strDirTest; // STRDIRTEST, a folder named Testes
    QString strDirResult; // STRDIRRESULT, a folder named Results
    QString strDirGrp; // STRDIRGRP, a folder named Groups

    // APP
    bool ownCapt = false; // OWNCAPT
    QString capt = QStringLiteral("Veritor"); // CAPT
    int startFont = 0; // STARTFONT 0..2
    bool ownZast = false; // OWNZAST
    int bgMain = 0; // BGMAIN 0..2
    bool bgRand = true; // BGRAND
    int bgSmen = 2; // BGSMEN 0..2
    int bgTime = 60; // BGTIME 3..1800 seconds
    bool bgZv = true; // BGZV
    bool oneTestZap = false; // ONETESTZAP
    bool persOwn = false; // PERSOWN
    int ots1 = 19, ots2 = 39, ots3 = 59, ots4 = 79; // OTS1..OTS4, not clamped

    // Derived at start and whenever the folder settings are saved.
    QString testsDir; // tests folder, trailing separator
    QString groupsDir; // name-lists folder, trailing separator

    // The VeriOpt.ini that is read: in STRIMP in import mode, else in the program folder.
    // Empty when import mode names no folder (the file then counts as missing).
    static QString readPath(const ComputerIdentity &id, const QString &programDir);
    // The VeriOpt.ini the settings window writes: the shared one only in export mode.
    static QString writePath(const ComputerIdentity &id, bool exportMode, const QString &programDir);

    // Reads VeriOpt.ini with every read rule, in the order MAIN, PATH, APP; when the file is
    // missing, the defaults. Then resolves the tests and name-lists folders. Returns whether the
    // file was found.
    bool read(const ComputerIdentity &id, const QString &programDir);
    void readFrom(const IniFile &ini);
    // Every VeriOpt.ini value to its default, the two folders to the local ones.
    void loadDefaults(const QString &programDir);
    void resolveFolders(const QString &programDir);

    // The results folder, resolved anew at every use.
    QString resultsDir(const QString &programDir) const;

    // 0 < OTS1 < OTS2 < OTS3 < OTS4 <= 99.
    bool ownPercentsValid() const;

    // The main settings: section APP, then MAIN, in the settings window's order, in one
    // atomic rewrite that keeps every other line of the file.
    bool saveMain(const QString &path, QString *error = nullptr) const;
    // Section PATH, the three paths written whatever the choices.
    bool savePaths(const QString &path, QString *error = nullptr) const;

    // The export stamp (EXP, ID): CompID + ";  Дата = " + date and time.
    static QString exportStamp(int compId, const QDateTime &now);
    static bool writeExportStamp(const QString &path, int compId, const QDateTime &now, QString *error = nullptr);
    // "Файл импорта изменен с CompID  =  " + the stamp, or "<неизвестно>" when missing.
    static QString exportStampText(const QString &path);

    // A shared settings folder: at least 12 characters, ending in separator + "SHAREOPT" + separator
    // (any case), and the folder exists.
    static bool isShareFolder(const QString &path);

    // bg/bg01.jpg .. bg/bg99.jpg that exist in the program folder, in number order.
    static QStringList backgroundList(const QString &programDir);
};

// The start of this program run: the day folder name it saves into all day long, and the
// stamp shown on the start-up window.
struct StartStamp
{
    QString day; // "%4.4d-%2.2d-%2.2d"
    QString stamp; // day + " %2.2d:%2.2d:%2.2d"
    static StartStamp at(const QDateTime &start);
};
