#pragma once
// @short The test chooser: every category and test folder of the tests folder; opens a test,
// creates a category, starts a new test in a category.

#include "editing/EditorCatalogue.h"
#include "EditorContext.h"

#include <QDialog>
#include <QVector>

class QPushButton;
class QTreeWidget;

// Shown modally by the main window's "Выбрать или создать тест". Its result tells the main
// window what to do: OpenTest (the context's open test file names the test), CreateTest (the
// context's category folder names where), or Nothing.
class NewTestForm : public QDialog
{
    Q_OBJECT
public:
    enum Result {
        Nothing = 2,
        CreateTest = 4,
        OpenTest = 6
    };

    NewTestForm(EditorContext &ctx, QWidget *parent = nullptr);

    // FindDir / Refr: the list scanned anew.
    void refr();
    // The rows as listed.
    const QVector<EditorCatalogue::Row> &rows() const { return m_rows; }

    // The buttons' commands.
    void sbRefrClick();
    void sbNewKategClick();
    void sbNewTestClick();
    void sbExplorerClick();
    void sbApplyClick();

    QTreeWidget *lv = nullptr;
    QPushButton *sbRefr = nullptr;
    QPushButton *sbNewKateg = nullptr;
    QPushButton *sbNewTest = nullptr;
    QPushButton *sbExplorer = nullptr;
    QPushButton *sbApply = nullptr;
    QPushButton *sbClose = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // infNew: the chooser's message box, caption "Выбрать/создать тест".
    void infNew(const QString &text);
    // The one selected row, or null.
    const EditorCatalogue::Row *selectedRow() const;

    EditorContext &m_ctx;
    QVector<EditorCatalogue::Row> m_rows;
};
