#pragma once
// @short The viewer's main window: one folder's reports, shown one at a time as rich or plain text.

#include "Services.h"
#include "viewer/BackgroundTint.h"
#include "viewer/ReportFolder.h"
#include "viewer/ResultsFolders.h"
#include "viewer/ViewerOptions.h"
#include "WindowPlace.h"

#include <functional>
#include <QMainWindow>

class FindDialog;
class InfRxForm;
class OpenForm;
class PrintForm;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class RichTextBox;
class QToolButton;
class ViewBookmarks;

// The window maps its controls to the file list of ReportFolder and to the settings and
// bookmark files of the core; the commands are public so that tests and the menus reach
// them alike. Keys are taken before the controls see them.
class ViewForm : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 874;
    static constexpr int kDesignHeight = 640;

    // Lets the user choose a file to open, starting in startDir with the filter entry
    // *filterIndex (1..4) and setting it to the entry chosen. Empty when cancelled.
    using ReportChooser = std::function<QString(const QString &startDir, int *filterIndex)>;
    static const QString kOpenFilter;

    ViewForm(const Services &services, const QString &programDir, QWidget *parent = nullptr);
    ~ViewForm() override;

    // Reads the settings and opens the file named by the first argument, when it exists.
    void startUp(const QStringList &args);
    // Without a chooser the open dialog goes through Dialogs::openFile, which knows no
    // filter entries: the list type is then taken from the chosen file's extension.
    void setReportChooser(ReportChooser chooser) { m_chooser = std::move(chooser); }

    // A file handed over by a second start of the viewer: the window comes to the front and
    // opens it, once no modal window of the viewer is open (a question about the current file
    // must not come to act on another one). Anything that is not a file is left alone.
    void openHandedFile(const QString &path);

    // --- what the other windows and the bookmarks use
    void openFile(const QString &path);
    QString currentPath() const { return m_list.currentPath(); }
    bool currentExists() const { return m_list.currentExists(); }
    void showMessage(const QString &text);
    bool ask(const QString &text);
    void playSound(int n);
    void beep();
    void focusText(); // focus the text box and scroll the caret into view
    RichTextBox *textBox() const { return RxRes; }
    PrintForm *printForm() const { return m_printForm; }
    const Services &services() const { return m_services; }
    QString programDir() const { return m_programDir; }
    const ReportFolder &list() const { return m_list; }
    bool plainMode() const { return m_plain; }
    QString displayFormat() const; // status panel 0
    QString openDialogFolder() const;
    QString openInitialDir() const { return m_openInitialDir; }
    int openFilterIndex() const { return m_filterIndex; }

    // --- files
    void openDialog(); // O
    void foldersDialog(); // P
    // False when the file is missing (and "Не найден файл" has been shown).
    bool selectFile(int index);
    void navigate(ReportFolder::Step step);
    void reopen(); // double click on the file number
    void refresh(); // F5
    void deleteCurrent(bool fromDisk);
    void fileManager(bool selectFile);

    // --- display
    void switchFormat(bool toPlain);
    void toggleFormat() { switchFormat(!m_plain); }
    void toggleLinks();
    bool linksOn() const { return m_links; }
    void toggleWrap();
    void startFind();
    void findNext();
    void scrollToEnd(bool end);
    void findCursor(Qt::KeyboardModifiers mods);
    void scrollText(bool down, bool page);
    void setCaretPosition(); // Shift+H

    // --- favourite font and tints
    void applyFavouriteFontCommand(); // Pause
    void chooseFavouriteFont(); // F6
    void saveFavouriteFont();
    void restoreFavouriteFont();
    void fade(bool shift);
    const ViewerOptions &options() const { return m_options; }
    const BackgroundTint &tint() const { return m_tint; }

    // --- windows
    void toggleSize();
    void applySize();
    bool isLarge() const { return m_size.isLarge(); }
    QRect normalBounds() const { return m_size.normal(); }
    void showInfo();
    void showEditor();
    void showAbout();
    void showSettings();

    ViewBookmarks *bookmarks() const { return m_bookmarks; }
    OpenForm *openForm() const { return m_openForm; }
    InfRxForm *infForm() const { return m_infForm; }

    // Controls, named as the users' documentation names them.
    QFrame *panTop = nullptr;
    QFrame *panBottom = nullptr;
    QLineEdit *eDir = nullptr;
    QComboBox *combFile = nullptr;
    QLabel *pan = nullptr; // the file number box
    RichTextBox *RxRes = nullptr;
    QLabel *stbrPanels[9] = {};
    QPushButton *BitBtnOpen = nullptr;
    QPushButton *BitBtnFind = nullptr;
    QPushButton *BitBtnClose = nullptr;
    QToolButton *sbFirst = nullptr, *sbPrev = nullptr, *sbNext = nullptr, *sbLast = nullptr;
    QToolButton *sbDel = nullptr, *sbExpl = nullptr, *sbFindFirst = nullptr, *sbFind = nullptr;
    QToolButton *sbHome = nullptr, *sbEnd = nullptr, *sbFindCur = nullptr, *sbFont = nullptr;
    QToolButton *sbFade = nullptr, *sbHelp = nullptr, *sbMaxx = nullptr, *sbMinim = nullptr;
    QLabel *labGreen = nullptr, *labRed = nullptr, *labBlue = nullptr, *labLegend = nullptr;
    QMenu *menuText = nullptr;
    QAction *miFormat = nullptr, *miWrap = nullptr, *miHref = nullptr, *miCopy = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTop();
    void buildBottom();
    void buildStatus();
    void buildMenu();
    bool handleKey(QKeyEvent *event);
    void textMenu(const QPoint &globalPos);
    void linkClick(const QString &href);

    void fillList(const QString &path, int type);
    void loadCurrent(const QString &path);
    void setFormatFromName(const QString &name);
    bool showSizeDate(const QString &path);
    void clearSizeDate();
    void updateNumber();
    void reloadKeepingCaret(const std::function<void()> &change);
    void applyFavouriteFont();
    void setTextBackground(const QColor &c);
    void runChooser(const QString &startDir);

    Services m_services;
    QString m_programDir;
    ResultsFolders m_folders;
    ViewerOptions m_options;
    ReportFolder m_list;
    BackgroundTint m_tint;
    ViewBookmarks *m_bookmarks = nullptr;
    OpenForm *m_openForm = nullptr;
    PrintForm *m_printForm = nullptr;
    InfRxForm *m_infForm = nullptr;
    ReportChooser m_chooser;
    FindDialog *m_find = nullptr;

    bool m_busy = false;
    bool m_plain = false;
    bool m_links = false;
    WindowPlace::SizeToggle m_size{this, WindowPlace::SizeToggle::Large::WorkArea};
    QString m_openFileName; // the open dialog's proposed file name: a folder + "open"
    QString m_openInitialDir; // where it starts when it has none
    int m_filterIndex = 1;
    QList<QObject *> m_sizeHandles;
    QString m_handedFile; // a file handed over while a modal window was open
};
