/*
 * Implements the rich-text editors' own commands: a font-attribute store that is either applied to
 * the selection or refilled from it, picture insertion through PictureRtf and the box's insertRtf,
 * and the menu items the editors share. Each command reports its outcome through its return value.
 * Whenever the store is refilled, showStore updates the store's label.
 */
#include "RichTools.h"

#include "Dialogs.h"
#include "editing/PictureRtf.h"
#include "RichTextActions.h"
#include "RichTextBox.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>

namespace RichTools {

StoreAction fontStore(RichTextBox *box, Dialogs &dialogs, FontAttributes &store, QLabel *label, const QString &caption)
{
    // The selection is checked before the question, so no one is asked about a selection that is
    // not there.
    if (!box->textCursor().hasSelection()) {
        dialogs.information(u"Буфер обмена шрифта"_qs, u"Ошибка! Выделите текст в редакторе."_qs);
        return StoreAction::NoSelection;
    }
    const Answer a = dialogs.question(
        u"Атрибуты шрифта: Восстановить/Запомнить"_qs,
        u"Да: Восстановить, шрифт надписи -> шрифт текста редактора.\rНет: Запомнить, шрифт текста редактора -> шрифт надписи."_qs,
        Buttons::YesNoCancel, Icon::Question, Answer::Cancel);
    if (a == Answer::Yes) {
        box->mergeCurrentCharFormat(store.toFormat());
        return StoreAction::Applied;
    }
    if (a == Answer::No) {
        // The document's default font is the starting point; take then lays over it what the
        // selection's format carries.
        store.font = box->document()->defaultFont();
        store.take(box->selectionFormat());
        // A null label is allowed: the store is still refilled, but nothing shows it.
        if (label) {
            label->setText(caption);
            showStore(label, store);
        }
        return StoreAction::Remembered;
    }
    return StoreAction::Cancelled;
}

void showStore(QLabel *label, const FontAttributes &store)
{
    // The colour goes into the WindowText role because that is the role a label draws its text
    // with.
    label->setFont(store.font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, store.color);
    label->setPalette(pal);
}

bool insertPicture(RichTextBox *box, Dialogs &dialogs, QString &folder)
{
    const QString path = dialogs.openFile(u"Выбрать и вставить рисунок"_qs, folder, PictureRtf::dialogFilter());
    if (path.isEmpty())
        return false;
    // The folder is remembered even when the chosen file then fails to load.
    folder = QFileInfo(path).absolutePath();
    const PictureRtf::Loaded loaded = PictureRtf::load(path);
    if (loaded.status != PictureRtf::Status::Ok) {
        const QString message = PictureRtf::statusMessage(loaded.status, path);
        // An empty message means the status needs no warning, so that failure passes without a
        // box.
        if (!message.isEmpty())
            dialogs.warning(u"Vericraft"_qs, message);
        return false;
    }
    // What is typed after the picture keeps the format typed before it; the fragment has none.
    const QTextCharFormat typing = box->currentCharFormat();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const RtfError error = box->insertRtf(PictureRtf::fragment(PictureRtf::dib(loaded.image)));
    // The wait cursor is restored right after the insertion, before the result is looked at.
    QApplication::restoreOverrideCursor();
    // The caret stays right after the picture, with nothing selected.
    QTextCursor cursor = box->textCursor();
    cursor.clearSelection();
    box->setTextCursor(cursor);
    box->setCurrentCharFormat(typing);
    return error == RtfError::None;
}

QMenu *addEditingItems(QMenu *menu, const RichTextActions &panel, const QString &alignTitle, QAction *picture)
{
    menu->addActions({panel.copy, panel.cut, panel.deleteSelection});
    menu->addSeparator();
    QMenu *align = menu->addMenu(alignTitle);
    align->addActions({panel.alignLeft, panel.alignCentre, panel.alignRight});
    // The picture action sits between the alignment submenu and paste, in the main menu rather
    // than in the submenu.
    menu->addActions({picture, panel.paste});
    menu->addSeparator();
    menu->addAction(panel.selectAll);
    menu->addSeparator();
    menu->addAction(panel.undo);
    return align;
}

} // namespace RichTools
