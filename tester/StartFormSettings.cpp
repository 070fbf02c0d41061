// The start window's side of the settings: F2 opens the settings window, the export mode is
// entered at the first activation and left by the export button.
#include "StartForm.h"

#include "BackgroundForm.h"
#include "files/TestFolder.h"
#include "NameForm.h"
#include "settings/SettingsRules.h"
#include "SettingsForm.h"
#include "TesterContext.h"
#include "TestForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

void StartForm::makeSettingsForm()
{
    // The form is built once, and its callbacks reach back into the start window. After the main
    // settings are saved, the font, the help and type buttons, the name entry mode, the caption
    // and the exam window follow the new values; the type button shows only in the choosing view.
    m_settingsForm = new SettingsForm(m_ctx, m_testForm->background()->pictures(), this);
    m_settingsForm->mainSaved = [this] {
        applyResultFont();
        sbHelp->setVisible(m_ctx.settings.blSsyl > 0);
        butTypeTesta->setVisible(m_ctx.settings.bType > 0 && m_choosing);
        m_nameForm->setEntryMode(m_ctx.settings.user);
        showCaption();
        applyExamWindow();
    };
    m_settingsForm->dayCounterStale = [this] { m_session.readDayCounter(); };
    m_settingsForm->showSplash = [this] { showSplash(); };
    m_settingsForm->testComment = [this]() -> std::optional<QString> {
        // No comment is offered until both a category and a test folder are chosen.
        if (m_session.category().isEmpty() || m_session.testFolder().isEmpty())
            return std::nullopt;
        return TestFolder::convertLineMarks(m_session.properties().comm);
    };
}

void StartForm::enterExportMode()
{
    const ComputerIdentity &id = m_ctx.identity;
    // All four conditions must hold. The && chain asks for the password last, and only when the
    // first three pass; the export button and the personal page follow the outcome.
    m_ctx.exportMode =
        SettingsRules::exportWish(id.ownExp, m_shiftAtStart) && id.bImp && TesterSettings::isShareFolder(id.strImp)
        && m_ctx.dialogs().adminPassword(u"Вход в экспорт настроек"_qs,
                                         [this](const QString &entry) { return m_ctx.adminPasswordMatches(entry); });
    sbExp->setVisible(m_ctx.exportMode);
    m_settingsForm->refreshPersonal();
}

void StartForm::leaveExportMode()
{
    // Outside export mode the button is only hidden, with no question asked.
    if (!m_ctx.exportMode) {
        sbExp->hide();
        return;
    }
    if (m_ctx.dialogs().question(u"Экспорт настроек"_qs, u"Выключить режим экспорта?"_qs) != Answer::Yes)
        return;
    m_ctx.exportMode = false;
    sbExp->hide();
    m_settingsForm->exportModeLeft();
}

void StartForm::settingsCommand()
{
    // The password is asked only when the par setting is on. A wrong password, or Cancel on the
    // unsaved-result question, leaves before the settings window opens.
    if (m_ctx.settings.par && !m_ctx.dialogs().adminPassword(u"Вход в настройки"_qs, [this](const QString &entry) {
            return m_ctx.adminPasswordMatches(entry);
        }))
        return;
    if (saveQuestionCancelled())
        return;
    // The folders are copied before exec() so that changes can be told apart afterwards.
    const QString testsDir = m_ctx.settings.testsDir;
    const QString groupsDir = m_ctx.settings.groupsDir;
    m_settingsForm->exec();
    if (m_settingsForm->closeRequested()) {
        m_closeRequested = true;
        close();
        return;
    }
    if (testsDir != m_ctx.settings.testsDir) {
        // m_busy is raised only for the scan and then put back to its earlier value, not cleared.
        const bool wasBusy = m_busy;
        m_busy = true;
        const int found = scanCategories();
        m_busy = wasBusy;
        m_ctx.dialogs().information(
            u"Veritor"_qs, u"Путь к папке с тестами изменен! Выполнен поиск в новой папке.\r\nНайдено тестов: "_qs
                               + QString::number(found));
        // No category is chosen after the scan: the test of the old folder (its number, file,
        // save type and picture) must not stay, whichever view is shown.
        setChoosingView(true);
        categoryChosen();
    }
    // A new groups folder rereads the groups and clears the participant, both from the name field
    // and from the session.
    if (groupsDir != m_ctx.settings.groupsDir) {
        m_nameForm->setGroups();
        eName->clear();
        m_session.setParticipant({});
    }
}
