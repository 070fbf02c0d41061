#pragma once
// @short The commands both rich-text editors share: style toggles with the style mark, font and
// colour dialogs, the font-attribute store, picture insertion and paste-and-select.

#include "editing/FontAttributes.h"

#include <QObject>
#include <QString>

class Dialogs;
class QLabel;
class QTimer;
class RichTextBox;

// One instance per editor window, on that window's text box and style mark. The style mark is
// a small picture beside the style buttons: it jumps 4 pixels up when a style was switched on
// (or a colour set), 4 down when one was switched off, and a one-second timer puts it back.
// Every command on the selection does nothing without a selection.
class RichTools : public QObject
{
    Q_OBJECT
public:
    RichTools(RichTextBox *box, QLabel *mark, Dialogs &dialogs, FontAttributes &store, QObject *parent);

    // The mark's resting top, in its parent's coordinates; the mark goes there now.
    void setMarkRest(int top);
    int markRest() const { return m_markRest; }
    void restMark();

    // Bold "Ж", italic "К", underline "Ч": off when the selection has the style, else on.
    void toggleBold();
    void toggleItalic();
    void toggleUnderline();
    // The colour dialog on the selection's colour; OK colours the selection.
    void chooseColor();
    // The font dialog on the selection's font; OK sets face, size, bold, italic and underline.
    void chooseFont();

    // A click on the store's label. Without a selection: the message "Ошибка! Выделите текст в
    // редакторе.". Otherwise asks: Yes applies the store to the selection; No remembers the
    // selection's attributes in the store, and `label` takes the caption `caption` and shows them.
    enum class StoreAction {
        NoSelection,
        Applied,
        Remembered,
        Cancelled
    };
    StoreAction fontStore(QLabel *label, const QString &caption);
    // A label that shows the store: its font and colour.
    static void showStore(QLabel *label, const FontAttributes &store);

    // Pastes what the clipboard holds at the caret, selects the pasted range and focuses the box.
    // False when the clipboard holds nothing the box can paste.
    bool pasteAndSelect();

    // The picture dialog, then the chosen picture into the text at the caret, at its pixel size.
    // False when cancelled or nothing was inserted (a file that could not be read says so).
    bool insertPicture();
    QString pictureFolder() const { return m_pictureFolder; }

    QTimer *timStyle = nullptr;

private:
    bool hasSelection() const;
    void markStyle(bool on);

    RichTextBox *m_box;
    QLabel *m_mark;
    Dialogs &m_dialogs;
    FontAttributes &m_store;
    int m_markRest = 0;
    QString m_pictureFolder;
};
