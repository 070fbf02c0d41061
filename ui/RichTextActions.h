#pragma once
// @short The rich-text editing panel: the commands on a text box as actions shared by its tool
// buttons, its context menu and its keys, enabled and checked as the document allows, and the
// style mark beside the style buttons.

#include "Services.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QObject>

class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QTimer;
class QToolButton;
class RichTextBox;

// One panel per text box. Each command is one QAction: a tool button made by button() triggers
// it and follows its enabled and checked state, a window puts it in its menu as it is, and its
// key works while the text box has the focus, before the box's own bindings (Ctrl+E centres the
// paragraph, it does not go to the end of the line). A disabled command's key does nothing.
//
// The state follows the box: undo and redo as the document has steps; cut, copy and delete with
// a selection; paste when the clipboard holds what the box takes; bold, italic and underline
// checked as the selection (or the typing format at the caret) has them.
//
// The style mark is a small triangle beside the style buttons: it jumps 4 pixels up when a style
// was switched on (or a colour set), 4 down when one was switched off, and a one-second timer
// puts it back. Style, colour and font commands do nothing without a selection.
class RichTextActions : public QObject
{
    Q_OBJECT
public:
    enum class FontCommand {
        // Face, size, bold, italic and underline are merged; the selection keeps its colour.
        KeepColour,
        // The dialog's font with strike-out, then the colour dialog for the selection's colour.
        ThenColour
    };
    struct Options
    {
        FontCommand font = FontCommand::KeepColour;
        // A style, colour or font command without a selection beeps.
        bool beepWithoutSelection = false;
        // The tool buttons' icon size; they are 8 pixels larger.
        int iconExtent = 18;
    };

    RichTextActions(RichTextBox *box, const Services &services, Options options, QObject *parent);

    // Editing: "Отменить (Ctrl + Z)", "Восстановить (Ctrl + Y)", cut, copy, paste (Ctrl + X,
    // C, V), delete, "Выделить все (Ctrl + A)" (which also focuses the box), and paste-and-select:
    // the clipboard in at the caret with what came in selected.
    QAction *undo = nullptr, *redo = nullptr, *cut = nullptr, *copy = nullptr, *paste = nullptr,
            *deleteSelection = nullptr, *selectAll = nullptr, *pasteAndSelect = nullptr;
    // Formatting the selection: bold "Ж", italic "К", underline "Ч" (off when the selection has the
    // style, else on), the colour dialog, the font dialog.
    QAction *bold = nullptr, *italic = nullptr, *underline = nullptr, *colour = nullptr, *font = nullptr;
    // The paragraph's alignment: Ctrl + L, E, R.
    QAction *alignLeft = nullptr, *alignCentre = nullptr, *alignRight = nullptr;

    // A window's menu items of those names are the panel's actions: miUndo, miCopy, miCut,
    // miDelete, miPaste.
    template<class Window>
    void nameMenuItemsOf(Window &w) const
    {
        w.miUndo = undo;
        w.miCopy = copy;
        w.miCut = cut;
        w.miDelete = deleteSelection;
        w.miPaste = paste;
    }

    // Formatting and alignment on or off (off for a box in plain mode).
    void setFormattingEnabled(bool on);
    // Takes the box's state now; needed after the box was given another document, which the box
    // does not signal.
    void refresh();
    // Whether a key belongs to one of the panel's commands.
    bool isPanelKey(const QKeyEvent *event) const;

    // --- Tool buttons ---
    // A flat button that never takes the focus from the text box; with `text`, shown as text only.
    QToolButton *toolButton(QWidget *parent, const char *name, const QString &hint, const QString &text = {}) const;
    // A tool button for `action`: a click triggers it, and it is enabled and checked as the action.
    QToolButton *button(QAction *action, QWidget *parent, const char *name, const QString &hint,
                        const QString &text = {}) const;
    // A style letter ("Ж", "К", "Ч"), two points larger than the window's font, in its own style.
    QToolButton *letter(QAction *action, QWidget *parent, const char *name, const QString &hint) const;
    // The colour button's icon: three bars, red, green and blue.
    QIcon colourIcon() const;
    static QFrame *separator(QWidget *parent);

    // The buttons every rich-text window shows, named and hinted alike: sbSelAll, sbUndo, sbRedo,
    // the style letters sbBold, sbItalic, sbUnderline with the style mark in `markSlot` beside
    // them (as high as a letter, or `markSlotHeight`), sbCol and sbFont. The window lays them out.
    struct Buttons
    {
        QToolButton *selectAll, *undo, *redo, *bold, *italic, *underline, *colour, *font;
        QWidget *markSlot;
    };
    Buttons makeButtons(QWidget *parent, const QString &selectAllText, const QString &fontText,
                        const QColor &markColour, int markSlotHeight = 0);
    // The same into a window's controls of those names and its style mark `im`; returns the
    // mark's slot.
    template<class Window>
    QWidget *makeButtonsOf(Window &w, QWidget *parent, const QString &selectAllText, const QString &fontText,
                           const QColor &markColour, int markSlotHeight = 0)
    {
        const Buttons b = makeButtons(parent, selectAllText, fontText, markColour, markSlotHeight);
        w.sbSelAll = b.selectAll;
        w.sbUndo = b.undo;
        w.sbRedo = b.redo;
        w.sbBold = b.bold;
        w.sbItalic = b.italic;
        w.sbUnderline = b.underline;
        w.sbCol = b.colour;
        w.sbFont = b.font;
        w.im = m_mark;
        return b.markSlot;
    }

    // --- The style mark ---
    // Makes the mark in a slot `slotHeight` pixels high, which the window puts beside the style
    // buttons; the mark rests in the middle of the slot.
    QWidget *makeMark(QWidget *parent, const QColor &paint, int slotHeight);
    QLabel *mark() const { return m_mark; }
    int markRest() const { return m_markRest; }
    void restMark();
    QTimer *timStyle = nullptr;

    // The commands, as the actions run them.
    void toggleBold();
    void toggleItalic();
    void toggleUnderline();
    void chooseColor();
    void chooseFont();
    // False when the clipboard holds nothing the box can paste.
    bool pasteSelected();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *make(const QString &text, const QKeySequence &key = {});
    QAction *actionFor(const QKeyEvent *event) const;
    bool needSelection();
    void markStyle(bool on);
    void refreshFormat();

    RichTextBox *m_box;
    Services m_services;
    Options m_options;
    QList<QAction *> m_keyed;
    QLabel *m_mark = nullptr;
    int m_markRest = 0;
};
