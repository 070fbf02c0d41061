#pragma once
// @short What every window of the tester shares: the program folder, the settings read at
// start, the start stamp and the platform services.

#include "files/CaselessPath.h"
#include "files/IniFile.h"
#include "Services.h"
#include "settings/AdminPassword.h"
#include "settings/TesterSettings.h"

#include <QString>

struct TesterContext
{
    QString programDir; // trailing separator
    ComputerIdentity identity; // CompID.ini
    TesterSettings settings; // VeriOpt.ini
    StartStamp start; // the day folder and start stamp of this program run
    bool settingsFound = false; // VeriOpt.ini was there at start
    bool exportMode = false; // settings are written to the shared file
    Services services;
    bool examForced = false; // --exam: exam mode whatever the settings say

    Dialogs &dialogs() const { return services.dialogs; }
    SoundPlayer &sound() const { return services.sound; }
    Clock &clock() const { return services.clock; }

    // A sound of the folder "sound" of the program folder, found whatever the case of its name
    // ("SNDNEXT.WAV"); a missing file beeps unless quiet.
    void play(const QString &name, SoundPlayer::Missing missing = SoundPlayer::Missing::Beep) const
    {
        services.sound.play(CaselessPath::resolve(SoundPlayer::soundPath(programDir, name)), missing);
    }
    // The administrator password, read anew from CompID.ini at every check.
    bool adminPasswordMatches(const QString &entry) const
    {
        const IniFile ini(ComputerIdentity::filePath(programDir));
        const QString hash = ini.readString(QString::fromLatin1(ComputerIdentity::kSection),
                                            QString::fromLatin1(AdminPassword::kIniKey));
        return AdminPassword::verify(hash, entry);
    }
    // The results folder, resolved anew at every use.
    QString resultsDir() const { return settings.resultsDir(programDir); }
};
