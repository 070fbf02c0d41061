#pragma once
// @short The platform services a window takes: dialogs, sounds, shell, clock and printing.

#include "clock/Clock.h"
#include "Dialogs.h"
#include "ModalReturn.h"
#include "Printing.h"
#include "QtDialogs.h"
#include "Resources.h"
#include "ScriptedDialogs.h"
#include "ShellActions.h"
#include "SoundPlayer.h"

#include <QApplication>

// What a window is given instead of reaching for the platform itself. The program makes one
// DesktopServices; a test makes one ScriptedServices and checks what went through it.
struct Services
{
    Dialogs &dialogs;
    SoundPlayer &sound;
    ShellActions &shell;
    Clock &clock;
    Printing &printing;
};

// The real thing: Qt's boxes, the sound card, the desktop, the system clock, the default printer;
// the keyboard goes back to the window that opened a modal window when it closes, and every
// window without an icon of its own (a message box, the tester's question window) shows the
// program's icon. Made after the application.
struct DesktopServices
{
    DesktopServices() { QApplication::setWindowIcon(Resources::appIcon()); }

    ModalReturn modalReturn;
    SoundPlayer sound{SoundPlayer::Output::Audio};
    ShellActions shell{ShellActions::Mode::Desktop};
    SystemClock clock;
    QtDialogs dialogs{shell, sound};
    DesktopPrinting printing;
    Services services() { return {dialogs, sound, shell, clock, printing}; }
};

// For tests: scripted answers, silent sounds, a recording shell, a fixed clock and a printer
// that records what it prints.
struct ScriptedServices
{
    ScriptedDialogs dialogs;
    SoundPlayer sound{SoundPlayer::Output::Silent};
    ShellActions shell{ShellActions::Mode::Record};
    FixedClock clock;
    RecordingPrinting printing;
    Services services() { return {dialogs, sound, shell, clock, printing}; }
};
