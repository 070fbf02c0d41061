// StartForm: exam mode. The start window fills the screen without a frame above other
// windows; during a run the question window holds the keyboard and the pointer (ExamLock) and
// every attempt to leave goes into the report with its time.

#include "StartForm.h"

#include "ExamLock.h"
#include "TesterContext.h"
#include "TestForm.h"

#include <QGuiApplication>
#include <QPushButton>

bool StartForm::examOn() const { return m_ctx.examForced || m_ctx.settings.exam; }

void StartForm::applyExamWindow()
{
    const bool exam = examOn();
    if (exam == m_examWindow)
        return;
    m_examWindow = exam;
    const Qt::WindowFlags examFlags = Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    const bool shown = isVisible();
    setWindowFlags(exam ? windowFlags() | examFlags : windowFlags() & ~examFlags);
    if (shown)
        show();
    m_testForm->setExamMode(exam);
    sbMaxx->setVisible(!exam); // the size toggle has nothing to do
    if (exam)
        applyBounds();
    else
        m_size.setLarge(false);
}

void StartForm::warnExamUnavailable()
{
    if (!examOn())
        return;
    const QString reason = ExamLock::unavailableReason();
    if (!reason.isEmpty())
        m_ctx.dialogs().warning(u"Veritor"_qs, u"Режим экзамена недоступен: "_qs + reason);
}

void StartForm::examBegin()
{
    const bool exam = examOn();
    m_session.beginExam(exam, exam ? ExamLock::unavailableReason() : QString());
    if (!exam)
        return;
    m_testForm->setExamMode(true);
    ExamLock::clearClipboard();
}

void StartForm::examHold()
{
    if (!examOn() || !m_session.examLog().unavailable.isEmpty())
        return;
    if (!m_examLock)
        m_examLock = std::make_unique<ExamLock>([this] { return m_ctx.clock().now(); });
    m_examLock->hold(m_testForm, &m_session.examLog());
}

// The report's exam lines are the session's, written with the final block.
void StartForm::examEnd()
{
    if (m_examLock)
        m_examLock->release();
    if (m_session.examLog().on)
        ExamLock::clearClipboard();
}
