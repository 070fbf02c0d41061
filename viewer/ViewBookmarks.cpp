/*
 * Builds the main window's two bookmark menus and carries out their commands. Current bookmarks
 * live in a CurrentBookmarks value for the run, and each one's caption is shown on its item in the
 * current menu. Favourites and the auto-bookmark are read and written through the Bookmarks file
 * object, and the form asks the user first. Each jump ends in moveCaret, which clamps the
 * position, gives the text focus and plays the bookmark sound. The restore items share an
 * exclusive-optional group, so at most one is checked: the favourite last saved or restored.
 */
#include "ViewBookmarks.h"

#include "RichTextBox.h"
#include "Services.h"
#include "viewer/TextInfo.h"
#include "ViewForm.h"
#include "ViewSounds.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QTextEdit>

namespace {

// Read at the moment the action fires, so a Shift+click on a menu item picks the alternative
// command.
bool shiftHeld() { return QGuiApplication::keyboardModifiers() & Qt::ShiftModifier; }

// True only for an existing path that is not a folder; a favourite pointing at a deleted file or
// at a folder counts as missing.
bool isFile(const QString &path)
{
    const QFileInfo fi(path);
    return fi.exists() && !fi.isDir();
}

} // namespace

ViewBookmarks::ViewBookmarks(ViewForm *form)
    : QObject(form)
    , m_form(form)
    , m_file(form->programDir())
{
    m_currentMenu = new QMenu(QStringLiteral("Текущие закладки"), form);
    m_currentMenu->setObjectName(QStringLiteral("menuCurrent"));
    // n runs 1..kCount while the item array is indexed n - 1; captions come from m_current, so a
    // set bookmark shows its position in its item.
    for (int n = 1; n <= CurrentBookmarks::kCount; ++n) {
        m_currentItems[n - 1] =
            m_currentMenu->addAction(m_current.caption(n), this, [this, n] { useCurrent(n, shiftHeld()); });
    }
    m_currentMenu->addSeparator();
    m_currentMenu->addAction(QStringLiteral("Задать позицию курсора (Shift + H)"), form, &ViewForm::setCaretPosition);
    m_currentMenu->addAction(QStringLiteral("Удалить закладки"), this, &ViewBookmarks::deleteCurrent);

    m_favouriteMenu = new QMenu(QStringLiteral("Избранные закладки"), form);
    m_favouriteMenu->setObjectName(QStringLiteral("menuFavourite"));
    m_restoreGroup = new QActionGroup(this);
    // ExclusiveOptional lets an erase uncheck the checked item and leave none checked, which a
    // plain exclusive group would not allow.
    m_restoreGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (int n = 1; n <= Bookmarks::kFavourites; ++n)
        m_favouriteMenu->addAction(QString::number(n) + u") Сохранить"_qs, this, [this, n] { saveFavourite(n); });
    m_favouriteMenu->addSeparator();
    // The last slot, n == kAuto, is the auto-bookmark written on close; it gets its own caption,
    // and restoreFavourite ignores Shift for it.
    for (int n = 1; n <= Bookmarks::kAuto; ++n) {
        const QString text = n < Bookmarks::kAuto ? QString::number(n) + u") Восстановить/удалить (Shift+клик)"_qs
                                                  : u"10) Восстановить авто-закладку"_qs;
        QAction *a = m_favouriteMenu->addAction(text, this, [this, n] { restoreFavourite(n, shiftHeld()); });
        a->setCheckable(true);
        m_restoreGroup->addAction(a);
        m_restoreItems[n - 1] = a;
    }
    m_favouriteMenu->addSeparator();
    m_favouriteMenu->addAction(QStringLiteral("Информация о закладках"), this, &ViewBookmarks::showInfo);
}

int ViewBookmarks::caret() const { return m_form->textBox()->textCursor().position(); }

void ViewBookmarks::moveCaret(int pos)
{
    QTextEdit *box = m_form->textBox();
    QTextCursor c = box->textCursor();
    // A stored position can lie past the end of a shorter or changed text, so it is clamped:
    // position 5000 in a 1200-character text lands at 1200, and -1 lands at 0.
    c.setPosition(qBound(0, pos, TextInfo::textLength(c)));
    box->setTextCursor(c);
    m_form->focusText();
    m_form->playSound(ViewSounds::Book);
}

void ViewBookmarks::clearCurrent()
{
    m_current.clear();
    for (int n = 1; n <= CurrentBookmarks::kCount; ++n)
        m_currentItems[n - 1]->setText(m_current.caption(n));
}

void ViewBookmarks::setCurrent(int n)
{
    m_form->focusText();
    m_current.set(n, caret());
    // The caption is refreshed at once so the menu shows the new position.
    m_currentItems[n - 1]->setText(m_current.caption(n));
    m_form->playSound(ViewSounds::Save);
}

// Shift always overwrites; a plain click jumps to a set bookmark, or offers to store the caret in
// an empty one.
void ViewBookmarks::useCurrent(int n, bool shift)
{
    if (shift) {
        setCurrent(n);
        return;
    }
    if (m_current.isSet(n)) {
        moveCaret(m_current.position(n));
        return;
    }
    if (m_form->ask(
            u"Нет закладки. Запомнить текущую позицию курсора?\r*Сменить закладку можно кликом по п. меню, удерживая Shift."_qs))
        setCurrent(n);
}

void ViewBookmarks::deleteCurrent()
{
    if (!m_form->ask(QStringLiteral("Удалить закладки?")))
        return;
    clearCurrent();
    m_form->playSound(ViewSounds::Skip);
}

void ViewBookmarks::saveFavourite(int n)
{
    // With no file behind the text there is no path to store, so the command only beeps.
    if (!m_form->currentExists()) {
        m_form->beep();
        return;
    }
    m_form->focusText();
    const QString path = m_form->currentPath();
    if (!m_form->ask(m_file.saveQuestion(n, path)))
        return;
    QString error;
    // The entry holds the path, the caret and the services clock's time; on failure the error is
    // shown and no check mark changes.
    if (!m_file.write(n, path, caret(), m_form->services().clock.now(), &error)) {
        m_form->services().dialogs.error(QStringLiteral("Verilook"), error);
        return;
    }
    m_form->playSound(ViewSounds::Save);
    // Checking this item unchecks any other in the exclusive group.
    m_restoreItems[n - 1]->setChecked(true);
}

void ViewBookmarks::restoreFavourite(int n, bool erase)
{
    // The auto-bookmark is never erased, so Shift on item 10 simply restores it.
    erase = erase && n != Bookmarks::kAuto;
    const BookmarkEntry e = m_file.read(n);
    if (!e.isSet()) {
        m_form->showMessage(QStringLiteral("Нет закладки"));
        return;
    }
    // A missing file can still be erased but not opened; the question receives both flags so it
    // can word each case.
    const bool missing = !isFile(e.path);
    if (missing && !erase) {
        m_form->showMessage(u"Нет закладки <файл не найден>:\r"_qs + e.path);
        return;
    }
    if (!m_form->ask(Bookmarks::restoreQuestion(n, e, erase, missing)))
        return;
    if (erase) {
        QString error;
        if (!m_file.erase(n, &error)) {
            m_form->services().dialogs.error(QStringLiteral("Verilook"), error);
            return;
        }
        m_form->playSound(ViewSounds::Save);
        m_restoreItems[n - 1]->setChecked(false);
        return;
    }
    // The file is opened first, so the saved position applies to the newly loaded text.
    m_form->openFile(e.path);
    moveCaret(e.pos);
    m_restoreItems[n - 1]->setChecked(true);
}

void ViewBookmarks::showInfo() { m_form->showMessage(m_file.infoText()); }

// Called from the main window's closeEvent once closing is agreed; the auto slot is written only
// when a file is behind the text, and any write error is ignored.
void ViewBookmarks::writeAuto()
{
    // Closing goes on whatever happens here.
    if (m_form->currentExists())
        m_file.write(Bookmarks::kAuto, m_form->currentPath(), caret(), m_form->services().clock.now());
}

void ViewBookmarks::copyQuote()
{
    if (!m_form->currentExists()) {
        m_form->beep();
        return;
    }
    const QTextCursor c = m_form->textBox()->textCursor();
    const QString data =
        Bookmarks::quoteData(m_form->currentPath(), c.selectionStart(), m_form->services().clock.now());
    QString selected = c.selectedText();
    // Qt returns the selection with Unicode paragraph and line separators; both become CR LF so
    // the pasted text keeps its line breaks.
    selected.replace(QChar::ParagraphSeparator, u"\r\n"_qs).replace(QChar::LineSeparator, u"\r\n"_qs);
    // The question shows the selection length, for example 40 for a selection from 100 to 140,
    // together with the bookmark data.
    if (!m_form->ask(Bookmarks::quoteQuestion(c.selectionEnd() - c.selectionStart(), data)))
        return;
    // The clipboard gets the selected text, a line break, then the bookmark data.
    QGuiApplication::clipboard()->setText(selected + u"\r\n"_qs + data);
    m_form->playSound(ViewSounds::Save);
}
