#pragma once
// @short The editor's state for the whole program run, shared by every editor window.

#include "editing/FontAttributes.h"
#include "editing/RecordState.h"
#include "files/TestFolder.h"
#include "Services.h"

#include <array>
#include <QString>

// One instance per program run, made by main() (or by a test) and handed to every window.
class EditorContext
{
public:
    EditorContext(const QString &programDir, Services services);

    // --- Folders ---
    QString programDir; // trailing separator
    QString testsDir; // programDir + "Testes/"
    bool testsDirFailed = false; // the tests folder was missing and could not be made

    // Creates the tests folder when it is missing; false (and testsDirFailed) when that fails.
    bool makeTestsDir();

    // --- The open test ---
    // Full path of the open test's test.ini, empty when none; setting it recomputes the folder.
    const QString &testFile() const { return m_testFile; }
    void setTestFile(const QString &path);
    // The folder of the open test file, with a trailing separator; empty when none.
    const QString &testFolder() const { return m_testFolder; }

    QString description; // DESC
    QString comment; // COMM, line marks kept
    int img = 0; // IMG
    int razb = 0; // RAZB
    int balls = 0; // BALLS: the points mode
    int type = 0; // TYPE: the save type
    bool dopinf = false; // DOPINF

    // The category folder chosen in the test chooser for a new test (trailing separator).
    QString categoryFolder;

    // --- The question table and the editor panel ---
    int record = 0; // 1..99 shown in the editor panel; 0 none yet
    bool catalogueStale = true; // the chooser scans again on its next showing only while set
    int favouriteHeight = 60; // offered by the rich-text editors' favourite-height buttons
    bool hintsOn = true; // the main window's "Подсказки"
    bool fontOn = false; // the main window's "Шрифт": the rich editors use the stored font
    FontAttributes fontStore; // the rich editors' font-attribute store, for the program run
    RecordState rec;

    // --- Platform ---
    Services services;
    Dialogs &dialogs() const { return services.dialogs; }
    SoundPlayer &sound() const { return services.sound; }
    // sound/sndSave.wav after a save, sound/sndSelect.wav after a choice; a missing file beeps.
    void playSaveSound() const;
    void playSelectSound() const;
    // Information box of the main window, caption "Vericraft".
    void inform(const QString &text) const;
    // Yes/No question box, caption "Вопрос"; true for Yes.
    bool confirm(const QString &text) const;
    // The number box of the import from another record: the record typed, or 0 when cancelled
    // or when the number is refused (then with a beep).
    int askImportRecord() const;

private:
    QString m_testFile;
    QString m_testFolder;
};
