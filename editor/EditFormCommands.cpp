// The main window's buttons that open the other editor windows. Each handler is a few lines
// that call into the window's own file, so that wiring a window is a small edit here.

#include "BallsForm.h"
#include "BallsTableForm.h"
#include "CommForm.h"
#include "EditForm.h"
#include "ImgForm.h"
#include "PropsCommands.h"
#include "RichForm.h"
#include "SootvForm.h"
#include "ToolCommands.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

// ">>>" and ">>": the part, its description and height are ready (EditForm::editPart has
// checked them and set context().rec.part); the rich-text editor shows them modally and
// hands its changes back through savePart().
void EditForm::openRichEditor(int part)
{
    // Made on first use and kept for the run.
    auto *rich = findChild<RichForm *>();
    if (!rich)
        rich = new RichForm(
            m_ctx, [this](int height, const QString &d) { return savePart(height, d); }, this);
    rich->onImport = [this, rich](const QString &status) { ToolCommands::import(*this, *rich, status); };
    rich->edit(part, partDescription(part), kind());
}

// "Предпросмотр" (F2): the panel's answer count is ready; the preview reads the panel.
void EditForm::openPreview() { ToolCommands::preview(*this); }

// Shift+click on ">>" of answer `part`: deletes the answer's data.
void EditForm::deleteAnswerData(int part) { ToolCommands::deleteAnswer(*this, part); }

// "Удалить": deletes the whole record.
void EditForm::deleteRecord() { ToolCommands::deleteRecord(*this); }

// "Включить" / "Исключить": the status of the selected rows.
void EditForm::switchStatus(bool on) { ToolCommands::switchStatus(*this, on); }

// "Настроить": the matching list or the check words of the record.
void EditForm::editMatchingList()
{
    if (!m_ctx.rec.listLoaded)
        loadMatchingList();
    SootvForm::edit(m_ctx, kind() == AnswerKind::Z, this);
}

// "Баллы" of the panel: per-answer points of a radio-button record.
void EditForm::editPointsTable()
{
    if (BallsTableForm::edit(m_ctx, kind(), seBalls->value(), this) == BallsTableForm::Outcome::HideButton)
        sbBallsTable->hide();
}

// The points-mode button of the top.
void EditForm::editPointsMode()
{
    if (BallsForm::edit(m_ctx, this))
        showPointsMode();
}

// "Быстрый ввод".
void EditForm::quickInput() { ToolCommands::quickInput(*this); }

// The test properties of the top.
void EditForm::changeDescription()
{
    if (!PropsCommands::testFileExists(m_ctx))
        return;
    const auto done = PropsCommands::changeDescription(m_ctx, askDescription(m_ctx.description));
    if (done != PropsCommands::Description::Unchanged)
        eTestDescript->setText(m_ctx.description);
    if (done == PropsCommands::Description::Reopen && checkTestOpen(false))
        readTable(m_ctx.testFile());
}

void EditForm::changeComment()
{
    if (CommForm::edit(m_ctx, this))
        showComment();
}

void EditForm::saveAnalysisType()
{
    if (PropsCommands::saveAnalysisType(m_ctx, seRazbTest->value()))
        seRazbTest->setValue(m_ctx.razb);
    showAnalysisType();
}

void EditForm::toggleDopInf()
{
    if (PropsCommands::toggleDopInf(m_ctx))
        cbDopInf->setChecked(m_ctx.dopinf);
}

void EditForm::changePicture()
{
    if (!PropsCommands::testFileExists(m_ctx))
        return;
    ImgForm::edit(m_ctx, this);
    showTestPicture();
}

void EditForm::changeSaveType()
{
    if (PropsCommands::changeSaveType(m_ctx))
        showSaveType();
}
