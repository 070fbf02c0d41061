// The main window's buttons that open the other editor windows. Each handler is a few lines
// that call into the window's own file, so that wiring a window is a small edit here.

#include "EditForm.h"
#include "RichForm.h"
#include "ToolCommands.h"

#include <QPushButton>

// ">>>" and ">>": the part, its description and height are ready (EditForm::editPart has
// checked them and set context().rec.part); the rich-text editor shows them modally and
// hands its changes back through miniSave().
void EditForm::openRichEditor(int part)
{
    // Made on first use and kept for the run.
    auto *rich = findChild<RichForm *>();
    if (!rich)
        rich = new RichForm(m_ctx, [this](int height, const QString &d) { return miniSave(height, d); }, this);
    rich->onImport = [this, rich](const QString &status) { ToolCommands::import(*this, *rich, status); };
    rich->edit(part, partDescription(part), kind());
}

// "Предпросмотр" (F2): the panel's answer count is ready; the preview reads the panel.
void EditForm::openPreview()
{
    ToolCommands::preview(*this);
}

// Shift+click on ">>" of answer `part`: deletes the answer's data.
void EditForm::deleteAnswerData(int part)
{
    ToolCommands::deleteAnswer(*this, part);
}

// "Удалить": deletes the whole record.
void EditForm::deleteRecord()
{
    ToolCommands::deleteRecord(*this);
}

// "Включить" / "Исключить": the status of the selected rows.
void EditForm::switchStatus(bool on)
{
    ToolCommands::switchStatus(*this, on);
}

// "Настроить": the matching list or the check words of the record.
void EditForm::editMatchingList()
{
    // MATCHING LIST: open the matching list window here.
}

// "Баллы" of the panel: per-answer points of a radio-button record.
void EditForm::editPointsTable()
{
    // PER-ANSWER POINTS: open the per-answer points window here.
}

// The points-mode button of the top.
void EditForm::editPointsMode()
{
    // POINTS: open the points window here; setGlyph() redraws the button.
}

// "Быстрый ввод".
void EditForm::quickInput()
{
    ToolCommands::quickInput(*this);
}

// The test properties of the top.
void EditForm::changeDescription()
{
    // PROPERTIES: change the description here.
}

void EditForm::changeComment()
{
    // PROPERTIES: change the comment here; commToMemo() shows it.
}

void EditForm::saveAnalysisType()
{
    // PROPERTIES: save the analysis type here.
}

void EditForm::toggleDopInf()
{
    // PROPERTIES: toggle the additional information here.
}

void EditForm::changePicture()
{
    // PICTURE: open the picture window here; setImg() shows the picture.
}

void EditForm::changeSaveType()
{
    // PROPERTIES: choose the save type here; setTypeTest() shows it.
}
