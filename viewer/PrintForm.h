#pragma once
// @short The viewer's editor and print window: extracts of reports to format, print or save.

#include "WindowPlace.h"

#include <QDialog>

class FindDialog;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class RichTextActions;
class RichTextBox;
class QToolButton;
class ViewForm;

// Made once at start and shown modally with F2; it keeps its text for the whole run. Saves
// go to a new file in the program folder's Save folder, named by the time of the save.
class PrintForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 696;
    static constexpr int kDesignHeight = 460;

    explicit PrintForm(ViewForm *main);

    bool isEmpty() const;
    bool plainMode() const;

    // Ctrl+S: asks, then writes Save/LK<date>_<time>.rtf or .txt. The path written, or empty.
    QString save();
    // Ctrl+P: asks, then prints on the default printer (the services' printing). True when printed.
    bool print();
    void openFolder();
    void switchFormat(); // asks first
    void toggleWrap();
    void caretTo(bool end);
    void startFind();
    void findNext();
    void startReplace();
    void showInfo();
    void toggleSize();
    bool isLarge() const { return m_size.isLarge(); }

    // The editing panel on the text box: formatting, editing and alignment, for the buttons, the
    // menu and the keys; without a selection its formatting commands beep.
    RichTextActions *panel() const { return m_panel; }

    RichTextBox *RxPrint = nullptr;
    QFrame *panTop = nullptr;
    QFrame *panBottom = nullptr;
    QToolButton *sbSave = nullptr, *sbPrint = nullptr, *sbExpl = nullptr;
    QToolButton *sbFont = nullptr, *sbCol = nullptr, *sbBold = nullptr, *sbItalic = nullptr, *sbUnderline = nullptr;
    QToolButton *sbPaste = nullptr, *sbSelAll = nullptr, *sbUndo = nullptr, *sbRedo = nullptr, *sbMaxx = nullptr;
    QLabel *im = nullptr;
    QMenu *menuText = nullptr;
    QMenu *menuAlign = nullptr;
    QAction *miWrap = nullptr, *miUndo = nullptr, *miCopy = nullptr, *miCut = nullptr, *miDelete = nullptr,
            *miPaste = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildButtons();
    void buildMenu();
    bool handleKey(QKeyEvent *event);
    void textMenu(const QPoint &globalPos);
    void updateCaption();
    FindDialog *findDialog();

    ViewForm *m_main;
    RichTextActions *m_panel = nullptr;
    FindDialog *m_find = nullptr;
    WindowPlace::SizeToggle m_size{this, WindowPlace::SizeToggle::Large::WorkArea};
};
