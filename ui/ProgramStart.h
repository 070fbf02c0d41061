#pragma once
// @short What every program of the suite does first: find its home folder, speak Russian.

#include <QString>

class QTranslator;

namespace ProgramStart {

// The program folder, with a trailing separator: the --home option's value, else
// VERITOR_HOME, else the folder of the executable.
QString programFolder(const QString &homeOption);

// Loads Qt's own Russian texts (buttons of the platform's dialogs) into `translator` and
// installs it; nothing happens where the translation is not installed.
void installRussianQtTexts(QTranslator &translator);

} // namespace ProgramStart
