#pragma once
// @short Where the viewer looks for reports: the results-folder keys of the tester's local settings.
//
// The viewer is installed beside the tester and reads the tester's VeriOpt.ini and
// CompID.ini of its own program folder; it never writes them. It reads the local
// VeriOpt.ini also when the tester imports its settings from a shared folder: the results
// folders dialog warns about that case instead.

#include <QString>

class ResultsFolders
{
public:
    bool selectDirResult = false; // PATH SELECTDIRRESULT: the chosen folder is in force
    QString strDirResult; // PATH STRDIRRESULT, with a trailing separator
    bool bImp = false; // ID BIMP of CompID.ini: the tester imports its settings

    // Reads the three keys; missing files or keys give the defaults.
    void read(const QString &programDir);

    static QString localDir(const QString &programDir); // program folder + "Results/"

    // Where the open dialog starts when no file was opened: the chosen folder when it is
    // in force and exists, else the local one when it exists, else the program folder.
    QString initialOpenDir(const QString &programDir) const;

    // The folder for "Открыть": the given one when it exists, else empty (the dialog beeps
    // and stays).
    static QString pickForOpen(const QString &dir);
    // The folder for "Проводник": the given one when it exists, else the program folder
    // (after a beep, which *missing tells the caller about).
    static QString pickForFileManager(const QString &dir, const QString &programDir, bool *missing);
};
