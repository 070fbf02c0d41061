/*
 * Loads the results-folder keys from the tester's VeriOpt.ini and the import flag through
 * ComputerIdentity, then picks which existing folder each dialog starts in.
 */
#include "viewer/ResultsFolders.h"

#include "files/IniFile.h"
#include "settings/TesterSettings.h"

#include <QFileInfo>

namespace {

// An empty setting counts as a missing folder.
bool dirExists(const QString &dir) { return !dir.isEmpty() && QFileInfo(dir).isDir(); }

} // namespace

void ResultsFolders::read(const QString &programDir)
{
    TesterSettings tester;
    tester.readFrom(IniFile(SettingsPaths::dirPath(programDir) + QLatin1StringView(TesterSettings::kFileName)));
    selectDirResult = tester.selectDirResult;
    strDirResult = tester.strDirResult;

    ComputerIdentity id;
    id.read(programDir);
    bImp = id.bImp;
}

QString ResultsFolders::localDir(const QString &programDir)
{
    return SettingsPaths::dirPath(programDir) + QStringLiteral("Results/");
}

QString ResultsFolders::initialOpenDir(const QString &programDir) const
{
    // Both conditions are needed: a chosen folder that was deleted falls through to Results.
    if (selectDirResult && dirExists(strDirResult))
        return strDirResult;
    if (dirExists(localDir(programDir)))
        return localDir(programDir);
    return SettingsPaths::dirPath(programDir);
}

QString ResultsFolders::pickForOpen(const QString &dir) { return dirExists(dir) ? dir : QString(); }

QString ResultsFolders::pickForFileManager(const QString &dir, const QString &programDir, bool *missing)
{
    const bool ok = dirExists(dir);
    if (missing)
        *missing = !ok;
    // The fallback is the folder SettingsPaths::dirPath derives, not programDir as passed.
    return ok ? dir : SettingsPaths::dirPath(programDir);
}
