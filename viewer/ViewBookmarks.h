#pragma once
// @short The main window's bookmarks: five current ones, nine favourites and the auto-bookmark.

#include "viewer/Bookmarks.h"
#include "viewer/CurrentBookmarks.h"

#include <QObject>

class QAction;
class QActionGroup;
class QMenu;
class ViewForm;

// Current bookmarks are caret positions for this run; favourites and the auto-bookmark are
// files and positions in book.ini, restored through the main window's open file.
class ViewBookmarks : public QObject
{
    Q_OBJECT
public:
    explicit ViewBookmarks(ViewForm *form);

    QMenu *currentMenu() const { return m_currentMenu; }
    QMenu *favouriteMenu() const { return m_favouriteMenu; }

    // Current bookmarks: a plain click uses, a Shift+click sets.
    void setCurrent(int n);
    void useCurrent(int n, bool shift);
    void deleteCurrent(); // "Удалить закладки"
    void clearCurrent();
    const CurrentBookmarks &current() const { return m_current; }

    void saveFavourite(int n);
    // n 1..9 or 10 (the auto-bookmark, never erased).
    void restoreFavourite(int n, bool erase);
    void showInfo();
    void writeAuto();
    void copyQuote();

    QAction *currentItem(int n) const { return m_currentItems[n - 1]; }
    QAction *restoreItem(int n) const { return m_restoreItems[n - 1]; }
    Bookmarks &file() { return m_file; }

private:
    int caret() const;
    void moveCaret(int pos);

    ViewForm *m_form;
    Bookmarks m_file;
    CurrentBookmarks m_current;
    QMenu *m_currentMenu = nullptr;
    QMenu *m_favouriteMenu = nullptr;
    QAction *m_currentItems[CurrentBookmarks::kCount] = {};
    QAction *m_restoreItems[Bookmarks::kAuto] = {};
    QActionGroup *m_restoreGroup = nullptr;
};
