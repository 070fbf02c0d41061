#pragma once
// @short What every program of the suite does first: find its home folder, speak Russian.

#include <QString>

class QTranslator;

namespace ProgramStart {

// The program folder (the "home": settings, tests, results, sounds), with a trailing
// separator, chosen in this order:
//  1. the --home option's value;
//  2. the environment variable VERITOR_HOME;
//  3. for a program run from its own folder (a build, or a copied folder as on Windows): the
//     folder of the executable;
//  4. for an installed program (its data in ../share/veritor/ beside the executable's
//     folder): the classroom home named by the line "Home=PATH" of veritor/home.conf in
//     the XDG configuration folders (~/.config, then /etc/xdg), else the user's own home
//     $XDG_DATA_HOME/veritor (~/.local/share/veritor). Either is made on first start as a
//     copy of the installed demo home.
QString programFolder(const QString &homeOption);

// The same choice with the executable's folder given, for tests of an installed layout.
QString programFolder(const QString &homeOption, const QString &executableFolder);

// The installed demo home beside an installed program (../share/veritor/home), or an empty
// string when the program is not installed that way.
QString installedDemoHome(const QString &executableFolder);

// Copies `demoHome` into `home` when `home` does not exist yet. The copy is made in a
// temporary folder beside it and renamed into place, so a program that is stopped halfway
// never leaves half a home behind. False (with the reason in `error`) when it fails.
bool createHomeFrom(const QString &demoHome, const QString &home, QString *error = nullptr);

// Makes Russian the default locale and loads Qt's own Russian texts (buttons of the
// platform's dialogs) into `translator` and installs it, whatever the system's locale; the
// texts are left out where the translation is not installed.
void installRussianQtTexts(QTranslator &translator);

} // namespace ProgramStart
