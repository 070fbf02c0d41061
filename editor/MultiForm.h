#pragma once
// @short Quick input: the answers' flags and height, and one text whose lines go to the ticked answers.

#include "editing/QuickInput.h"

#include <array>
#include <QDialog>

class EditorContext;
class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QSpinBox;
class QToolButton;
class RichTextActions;
class RichTextBox;

// Made once with the main window and shown modally by its "Быстрый ввод". The teacher types or
// pastes one line per answer into RxRich, ticks the answers the lines are for and what changes
// in them. "Сохранить" only checks and asks; the main window then writes the answers
// (QuickInput::apply). The text and the boxes stay between openings for the program run.
class MultiForm : public QDialog
{
    Q_OBJECT
public:
    explicit MultiForm(EditorContext &ctx, QWidget *parent = nullptr);
    ~MultiForm() override;

    // Shows the window modally for record `number`; true when "Сохранить" closed it (apply).
    bool edit(int number);
    // What the boxes choose now.
    QuickInput::Choice choice() const;
    int lineCount() const;
    // Replaces the text by the RTF texts given, each followed by an empty line, with no undo.
    void setAnswers(const QList<QByteArray> &rtfs);

    // "Сохранить" (sbSave): the checks and the question; true when the window closes with apply.
    bool save();
    void standardHeight(); // sbStandHei
    void favouriteHeight(bool shift); // sbIzbHei; Shift asks for a new favourite height
    void refreshFavouriteHint();
    void labelClicked(); // "Шрифт": the font-attribute store
    void insertPicture(); // "Выбрать и вставить рисунок "
    // The text box's menu; its editing items are enabled as the text box allows.
    QMenu *contextMenu() const { return pmRx; }

    // The editing panel on the text box: the commands of the buttons, the menu and the keys.
    RichTextActions *tools() const { return m_panel; }

    // --- Controls ---
    QFrame *panTop = nullptr;
    std::array<QCheckBox *, 8> cbOt{};
    QGroupBox *gbSmen = nullptr;
    QCheckBox *cbSmenVys = nullptr, *cbSmenOpis = nullptr, *cbSmenRTF = nullptr;
    QSpinBox *seHei = nullptr;
    QToolButton *sbStandHei = nullptr, *sbIzbHei = nullptr;
    QToolButton *sbSave = nullptr, *sbCancel = nullptr, *sbPaste = nullptr, *sbSelAll = nullptr;
    QToolButton *sbUndo = nullptr, *sbRedo = nullptr;
    QToolButton *sbBold = nullptr, *sbItalic = nullptr, *sbUnderline = nullptr, *sbCol = nullptr, *sbFont = nullptr;
    QLabel *im = nullptr;
    QLabel *labFont = nullptr;
    QLabel *labCnt = nullptr, *LabCnt2 = nullptr;
    RichTextBox *RxRich = nullptr;
    QMenu *pmRx = nullptr;
    QMenu *miAlign = nullptr;
    QAction *miCopy = nullptr, *miCut = nullptr, *miDelete = nullptr, *miPicture = nullptr, *miPaste = nullptr,
            *miSelAll = nullptr, *miUndo = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTop();
    void buildMenu();
    void connectControls();
    void countLines();
    void inform(const QString &text);

    EditorContext &m_ctx;
    RichTextActions *m_panel = nullptr;
    QString m_pictureFolder;
    int m_number = 0;
};
