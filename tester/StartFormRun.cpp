// StartForm: starting a test run, its end and saving its result. The run session checks, runs,
// reports and saves; the window asks, shows and tells.

#include "StartForm.h"

#include "PictureBox.h"
#include "TesterContext.h"
#include "TestForm.h"

#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTextEdit>

// The gates run in order: the OK button must be enabled, an unsaved result must be settled without
// Cancel, and setChoosingView(true) must return false. Only then does the session's prepare()
// decide.
bool StartForm::startChecksPass()
{
    if (!BitBtnOK->isEnabled())
        return false;
    if (saveQuestionCancelled())
        return false;
    if (setChoosingView(true))
        return false;
    using Refusal = RunSession::StartRefusal;
    const Refusal refusal = m_session.prepare();
    // None passes. NoName opens the name choice and TestGone stops, both without a warning. Every
    // other refusal breaks out to the one warning below, most after moving the focus to the
    // control to fix.
    switch (refusal) {
    case Refusal::None: return true;
    case Refusal::NoName: chooseName(); return false;
    case Refusal::TestGone: return false; // a test whose test.ini (or whole folder) vanished after it was chosen
    case Refusal::NoTests: BitBtnClose->setFocus(); break;
    case Refusal::NoCategory: comDir->setFocus(); break;
    case Refusal::NoTest: comb->setFocus(); break;
    case Refusal::NoResultsFolder: focusMain(); break;
    case Refusal::DayLimit:
    case Refusal::NoCompId:
    case Refusal::NoQuestions: break;
    }
    m_ctx.dialogs().warning(RunSession::refusalTitle(refusal), m_session.refusalText(refusal));
    return false;
}

void StartForm::startRequest()
{
    if (!startChecksPass())
        return;
    // Any answer but Yes leaves the start window as it was, with no run begun.
    if (m_ctx.dialogs().question(QString(), m_session.confirmationText(), Buttons::YesNo, Icon::Question)
        != Answer::Yes)
        return;
    beginRun();
}

void StartForm::beginRun()
{
    setChoosingView(false);
    // The session begins before examBegin() writes the exam state into its log. examHold() comes
    // last, once begin() has shown the question window it holds.
    m_session.begin();
    examBegin();
    if (m_ctx.settings.oneTestZap)
        BitBtnOK->setEnabled(false);
    hide();
    m_testForm->begin(m_session.run(), m_session.composer(), m_session.participant().display());
    examHold();
}

// This is also reached from resumeJournal() for a run that had already ended. The final block is
// written before examEnd() releases the lock; the report is then shown and saved, or left to the
// button.
void StartForm::runFinished()
{
    show();
    activateWindow();
    m_session.finishReport();
    examEnd();
    static_cast<QStackedLayout *>(panCenter->layout())->setCurrentWidget(RxRes);
    saveResult(RunSession::SaveMode::AtRunEnd);
    RxRes->verticalScrollBar()->setValue(0);
    focusMain();
}

// ---------------------------------------------------------------- results store

void StartForm::saveResult(RunSession::SaveMode mode)
{
    using Outcome = RunSession::SaveOutcome;
    // The short summary takes the report's place in one redraw.
    RxRes->setUpdatesEnabled(false);
    const Outcome outcome = m_session.save(mode);
    RxRes->setUpdatesEnabled(true);
    QScrollBar *bar = RxRes->verticalScrollBar();
    switch (outcome) {
    // Saving is left to the button, which shows only outside the choosing view.
    case Outcome::WaitsForHand:
        butSave->setEnabled(true);
        butSave->setVisible(!m_choosing);
        return;
    case Outcome::Failed:
        // Whatever failed, the result stays on screen and in the journal, to be saved again.
        butSave->setVisible(true);
        butSave->setEnabled(true);
        bar->setValue(bar->maximum());
        m_ctx.dialogs().error(u"Veritor"_qs, m_session.failureText());
        return;
    case Outcome::NothingToSave: butSave->setEnabled(false); return;
    case Outcome::Saved:
        butSave->setEnabled(false);
        // Only a save by hand sounds and scrolls to the end.
        if (mode == RunSession::SaveMode::ByHand) {
            m_ctx.play(u"sndSave"_qs);
            bar->setValue(bar->maximum());
        }
        return;
    case Outcome::SavedSummaryShown:
        butSave->setEnabled(false);
        legend->hide();
        return;
    }
}

Answer StartForm::askToSave(Buttons buttons)
{
    if (!RxRes->isVisible() && m_choosing)
        return Answer::No;
    const Answer a = m_ctx.dialogs().question(u"Veritor <Сохранить>"_qs, u"Сохранить результаты пройденного теста?"_qs,
                                              buttons, Icon::Question);
    if (a == Answer::Yes)
        saveResult(RunSession::SaveMode::ByHand);
    return a;
}

bool StartForm::saveQuestionCancelled()
{
    // True only when a result is unsaved and Cancel is chosen; No lets the caller go on without
    // saving.
    if (resultUnsaved())
        return askToSave(Buttons::YesNoCancel) == Answer::Cancel;
    return false;
}

bool StartForm::resultUnsaved() const
{
    // All three must hold. After WaitsForHand in the choosing view the button is hidden, so no
    // question is asked.
    return m_session.savePossible() && butSave->isEnabled() && butSave->isVisible();
}
