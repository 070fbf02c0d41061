#pragma once
// @short The rich-text editors' own commands beside the shared panel: the font-attribute store,
// picture insertion, and the menu items they share.

#include "editing/FontAttributes.h"

#include <QString>

class Dialogs;
class QAction;
class QLabel;
class QMenu;
class RichTextActions;
class RichTextBox;

namespace RichTools {

// A click on the store's label. Without a selection: the message "Ошибка! Выделите текст в
// редакторе.". Otherwise asks: Yes applies the store to the selection; No remembers the
// selection's attributes in the store, and `label` takes the caption `caption` and shows them.
enum class StoreAction {
    NoSelection,
    Applied,
    Remembered,
    Cancelled
};
StoreAction fontStore(RichTextBox *box, Dialogs &dialogs, FontAttributes &store, QLabel *label, const QString &caption);
// A label that shows the store: its font and colour.
void showStore(QLabel *label, const FontAttributes &store);

// The picture dialog in `folder` (which becomes the chosen picture's folder), then the picture
// into the text at the caret, at its pixel size. False when cancelled or nothing was inserted (a
// file that could not be read says so).
bool insertPicture(RichTextBox *box, Dialogs &dialogs, QString &folder);

// The editors' items of the text box's menu, from the panel: copy, cut, delete | the alignment
// submenu titled `alignTitle`, `picture`, paste | select all | undo. Returns the submenu.
QMenu *addEditingItems(QMenu *menu, const RichTextActions &panel, const QString &alignTitle, QAction *picture);

} // namespace RichTools
