/*
 * Holds the editor state shared for one program run: the program and tests folders, the open test
 * file and its folder, and the sounds and message boxes reached through the injected services.
 * Setting the test file recomputes the folder, so the two never disagree.
 */
#include "EditorContext.h"

#include "editing/ChoiceListEdit.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

EditorContext::EditorContext(const QString &programDir_, Services services_)
    : programDir(programDir_)
    , testsDir(programDir_ + u"Testes/"_qs)
    , services(services_)
{ }

bool EditorContext::makeTestsDir()
{
    // An existing folder is accepted without calling mkpath; mkpath also creates missing parent
    // folders.
    if (QFileInfo(testsDir).isDir() || QDir().mkpath(testsDir))
        return true;
    // Nothing here clears the flag again.
    testsDirFailed = true;
    return false;
}

void EditorContext::setTestFile(const QString &path)
{
    m_testFile = path;
    if (path.isEmpty()) {
        m_testFolder.clear();
        return;
    }
    // For "D:/T/a/test.ini" the path is "D:/T/a", which becomes "D:/T/a/".
    QString folder = QFileInfo(path).path();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    m_testFolder = folder;
}

void EditorContext::playSaveSound() const { services.sound.playSound(programDir, u"sndSave"_qs); }

void EditorContext::playSelectSound() const { services.sound.playSound(programDir, u"sndSelect"_qs); }

void EditorContext::inform(const QString &text) const { services.dialogs.information(u"Vericraft"_qs, text); }

bool EditorContext::confirm(const QString &text) const
{
    // Any answer other than Yes counts as No.
    return services.dialogs.question(u"Вопрос"_qs, text) == Answer::Yes;
}

int EditorContext::askImportRecord() const
{
    const std::optional<QString> entry = services.dialogs.inputText(
        u"Введите номер вопроса"_qs, ChoiceListEdit::importPrompt(record), QString::number(record));
    // A cancelled box returns 0 without the beep that a refused number gets.
    if (!entry)
        return 0;
    const int number = ChoiceListEdit::importNumber(*entry, record);
    if (number == 0)
        QApplication::beep();
    return number;
}
