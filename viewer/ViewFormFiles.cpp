// The main window's files: start-up, the open dialogs, the file list and its navigation,
// loading the current file, deleting it and showing it in the file manager.
#include "ViewForm.h"

#include "files/DateText.h"
#include "OpenForm.h"
#include "RichTextBox.h"
#include "ViewBookmarks.h"
#include "ViewSounds.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <utility>

namespace {

// These indexes into stbrPanels must keep the same values as the Panel enum in ViewFormText.cpp,
// which names the same panels; the odd-numbered panels between them are not written here.
enum Panel {
    PanFormat = 0,
    PanCount = 2,
    PanLinks = 4,
    PanSize = 6,
    PanDate = 8
};

// False both for a missing path and for a folder, so callers treat the two alike.
bool isFile(const QString &path)
{
    const QFileInfo fi(path);
    return fi.exists() && !fi.isDir();
}

// Keeps everything up to and including the last '/': "C:/r/a.rtf" gives "C:/r/". A path with no
// '/' gives an empty string, since lastIndexOf returns -1 and left(0) is empty.
QString folderOf(const QString &path) { return path.left(path.lastIndexOf(u'/') + 1); }

} // namespace

void ViewForm::startUp(const QStringList &args)
{
    // Folders are read first, and options before applyFavouriteFont, which builds the text box
    // font from m_options.font.
    m_folders.read(m_programDir);
    m_openForm->refill();
    m_options.read(m_programDir);
    applyFavouriteFont();
    // The saved hyperlink switch is copied to four places that must agree: the flag, the box's URL
    // detection, the menu check and the status panel.
    if (m_options.href) {
        m_links = true;
        RxRes->setAutoUrlDetect(true);
        miHref->setChecked(true);
        stbrPanels[PanLinks]->setText(QStringLiteral("Вкл."));
    }
    m_bookmarks->clearCurrent();

    // When a file is opened here, m_openInitialDir stays empty. The open dialog still has a
    // folder, because openFile sets m_openFileName and openDialogFolder prefers it.
    if (!args.isEmpty() && isFile(args.first())) {
        openFile(QFileInfo(args.first()).absoluteFilePath());
        return;
    }
    m_openInitialDir = m_folders.initialOpenDir(m_programDir);
}

void ViewForm::openHandedFile(const QString &path)
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    if (!isFile(path))
        return;
    // A non-empty m_handedFile means a retry loop is already polling. The new path only replaces
    // the old one, so there is never more than one loop.
    const bool waiting = !m_handedFile.isEmpty();
    m_handedFile = path;
    if (waiting)
        return;
    // Opened once the modal windows are closed and no reload is under way; a later hand-off
    // meanwhile replaces the file.
    const auto tryOpen = [this](const auto &self) -> void {
        // The lambda receives itself as a parameter so it can reschedule itself without a
        // std::function. It retries every 200 ms while a modal window, a popup or a reload is
        // active.
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget() || m_busy) {
            QTimer::singleShot(200, this, [self] { self(self); });
            return;
        }
        // exchange empties m_handedFile, so the next hand-off starts a fresh loop. The file is
        // checked again because it may have gone while waiting.
        const QString file = std::exchange(m_handedFile, QString());
        if (isFile(file))
            openFile(QFileInfo(file).absoluteFilePath());
    };
    // The first attempt runs at once; the timer only takes over when something blocks it.
    tryOpen(tryOpen);
}

// Empty until a file has been opened or a folder picked; otherwise the folder part, with its
// trailing '/'.
QString ViewForm::openDialogFolder() const { return m_openFileName.isEmpty() ? QString() : folderOf(m_openFileName); }

void ViewForm::openFile(const QString &path)
{
    m_openFileName = folderOf(path) + u"open"_qs;
    const int type = ReportFolder::typeOf(path);
    // A list type other than AnyFiles is used as the filter entry number itself; AnyFiles takes
    // entry 4. runChooser maps entries back to types the same way.
    m_filterIndex = type == ReportFolder::AnyFiles ? 4 : type;
    fillList(path, type);
}

void ViewForm::runChooser(const QString &startDir)
{
    // The chooser opens on the current entry and writes back the entry the user chose.
    int index = m_filterIndex;
    QString chosen;
    if (m_chooser) {
        chosen = m_chooser(startDir, &index);
    } else {
        chosen = m_services.dialogs.openFile(QStringLiteral("Открыть"), startDir, kOpenFilter);
        const int type = ReportFolder::typeOf(chosen);
        // Dialogs::openFile reports no entry, so it is derived from the chosen file's extension
        // exactly as openFile does.
        index = type == ReportFolder::AnyFiles ? 4 : type;
    }
    // Cancelling leaves the filter index and the proposed name as they were.
    if (chosen.isEmpty())
        return;
    chosen = QFileInfo(chosen).absoluteFilePath();
    m_filterIndex = index;
    m_openFileName = folderOf(chosen) + u"open"_qs;
    // Entries 1 to 3 become the list type directly. Any other value becomes AnyFiles: entry 4, or
    // the 0 that main's chooser returns when the chosen filter is not found (indexOf -1 plus 1).
    fillList(chosen, index >= 1 && index <= 3 ? index : ReportFolder::AnyFiles);
}

void ViewForm::openDialog()
{
    // The filter entry is reset to 1, so the dialog always starts on the first entry whatever file
    // was open.
    m_filterIndex = 1;
    const QString dir = openDialogFolder();
    runChooser(dir.isEmpty() ? m_openInitialDir : dir);
}

void ViewForm::foldersDialog()
{
    const QString last = openDialogFolder();
    const auto outcome = m_openForm->run(last.isEmpty() ? m_openInitialDir : last);
    // Open turns the picked folder into the proposed name that openDialog starts from. FileManager
    // shows the folder in the shell. Any other outcome does nothing.
    if (outcome == OpenForm::Open) {
        m_openFileName = m_openForm->pickedFolder() + u"open"_qs;
        openDialog();
    } else if (outcome == OpenForm::FileManager) {
        if (m_services.shell.openPath(m_openForm->pickedFolder()))
            playSound(ViewSounds::Select);
        else
            showMessage(QStringLiteral("Ошибка открытия!"));
    }
}

void ViewForm::fillList(const QString &path, int type)
{
    QString error;
    // While m_busy is set, selectFile and the text commands return at once. Clearing and refilling
    // the combo therefore cannot load a file halfway.
    m_busy = true;
    combFile->clear();
    // On failure the window shows an empty list: no folder, count 0, and the number taken from
    // whatever selected() now reports.
    if (!m_list.fill(path, type, &error)) {
        m_busy = false;
        eDir->clear();
        stbrPanels[PanCount]->setText(QStringLiteral("0"));
        updateNumber();
        m_services.dialogs.error(QStringLiteral("Verilook"), error);
        return;
    }
    eDir->setText(m_list.folder());
    combFile->addItems(m_list.names());
    combFile->setCurrentIndex(m_list.selected());
    stbrPanels[PanCount]->setText(QString::number(m_list.count()));
    updateNumber();
    pan->setFocus();
    m_busy = false;
    RxRes->clear();
    // The format must be set before loadCurrent, which reads m_plain to decide how to load.
    setFormatFromName(m_list.selectedName());
    // The file loaded is path as given, not currentPath().
    loadCurrent(path);
    showSizeDate(path);
}

// selected() counts from zero and the box from one, so -1 (nothing selected) shows as 0.
void ViewForm::updateNumber() { pan->setText(QString::number(m_list.selected() + 1)); }

void ViewForm::setFormatFromName(const QString &name)
{
    const ReportFolder::Format f = ReportFolder::formatOf(name);
    stbrPanels[PanFormat]->setText(ReportFolder::formatText(f));
    // Every format other than RTF is shown as plain text.
    m_plain = f != ReportFolder::Format::Rtf;
}

QString ViewForm::displayFormat() const { return stbrPanels[PanFormat]->text(); }

void ViewForm::loadCurrent(const QString &path)
{
    // The text box's default format is the favourite font: plain text shows in it, and
    // rich text where the file names no font of its own.
    RxRes->clear();
    RxRes->setCurrentCharFormat(QTextCharFormat()); // nothing of the last file's formats stays
    // Plain mode is set before loadFile so that the file is read in the right mode.
    RxRes->setPlainMode(m_plain);
    RxRes->loadFile(path);
    RxRes->moveCursor(QTextCursor::Start);
}

void ViewForm::clearSizeDate()
{
    stbrPanels[PanSize]->clear();
    stbrPanels[PanDate]->clear();
}

bool ViewForm::showSizeDate(const QString &path)
{
    const QFileInfo fi(path);
    // Missing files and folders blank both panels and report false; selectFile turns that false
    // into its "not found" error.
    if (!fi.exists() || fi.isDir()) {
        clearSizeDate();
        return false;
    }
    stbrPanels[PanSize]->setText(ReportFolder::sizeText(fi.size()));
    stbrPanels[PanDate]->setText(u" "_qs + DateText::dateTime(fi.lastModified()));
    return true;
}

bool ViewForm::selectFile(int index)
{
    // A busy window gives false just as a missing file does, but without an error message.
    if (m_busy)
        return false;
    m_list.select(index);
    // The combo is only touched when it disagrees with the list.
    if (combFile->currentIndex() != m_list.selected())
        combFile->setCurrentIndex(m_list.selected());
    // The box is cleared before the existence check, so a missing file leaves it empty.
    RxRes->clear();
    const QString path = currentPath();
    updateNumber();
    if (!showSizeDate(path)) {
        // \r breaks the message line before the native-style path.
        m_services.dialogs.error(QStringLiteral("Verilook"), u"Не найден файл:\r"_qs + QDir::toNativeSeparators(path));
        return false;
    }
    setFormatFromName(m_list.selectedName());
    loadCurrent(path);
    return true;
}

void ViewForm::navigate(ReportFolder::Step step)
{
    // Beep means the step was refused; Selected loads the newly chosen file; Nothing does neither.
    switch (m_list.step(step)) {
    case ReportFolder::StepResult::Nothing: return;
    case ReportFolder::StepResult::Beep: beep(); return;
    case ReportFolder::StepResult::Selected: selectFile(m_list.selected()); return;
    }
}

void ViewForm::reopen()
{
    if (m_list.selected() < 0)
        return;
    // The error of a missing file ends the command: no sound after it.
    if (selectFile(m_list.selected()))
        playSound(ViewSounds::Skip);
}

void ViewForm::refresh()
{
    if (m_list.selected() < 0)
        return;
    // Only repaints the box; the file is not read again, unlike reopen.
    RxRes->viewport()->update();
    playSound(ViewSounds::Save);
}

void ViewForm::deleteCurrent(bool fromDisk)
{
    if (m_list.selected() < 0)
        return;
    const QString path = currentPath();
    // A report already gone from disk only blanks the size and date; nothing is asked or removed.
    if (!isFile(path)) {
        clearSizeDate();
        return;
    }
    pan->setFocus();
    // The mode the user sees is the one in the status bar.
    const auto shown = displayFormat() == u"RTF" ? ReportFolder::Format::Rtf : ReportFolder::Format::Txt;
    const auto check = ReportFolder::deleteCheck(m_list.selectedName(), shown);
    if (check != ReportFolder::DeleteCheck::Allowed) {
        showMessage(ReportFolder::deleteRefusal(check));
        return;
    }
    QString error;
    if (fromDisk) {
        // The default answer is No, so Enter on the question keeps the file.
        if (m_services.dialogs.question(QStringLiteral("Удаление файла"), ReportFolder::deleteFromDiskQuestion(path),
                                        Buttons::YesNo, Icon::Warning, Answer::No)
            != Answer::Yes)
            return; // cancelled: nothing else happens
        QFile file(path);
        if (!file.remove())
            error = u"Файл не удален:\r"_qs + QDir::toNativeSeparators(path) + u"\r"_qs + file.errorString();
    } else if (QString why; !m_services.shell.moveToTrash(path, &why)) {
        error =
            u"Файл не перемещен в корзину и остался на месте:\r"_qs + QDir::toNativeSeparators(path) + u"\r"_qs + why;
    }
    // Pending events are handled before the file's presence is checked again.
    QCoreApplication::processEvents();
    // Whether the file still exists decides the outcome, not the error text. A failed removal that
    // gave no message still reports the generic text.
    if (isFile(path)) {
        // A failure says so; the report stays listed and shown.
        m_services.dialogs.error(QStringLiteral("Verilook"),
                                 error.isEmpty() ? u"Файл не удален:\r"_qs + QDir::toNativeSeparators(path) : error);
        return;
    }
    // Reached when the file is gone although removal or trash reported an error.
    if (!error.isEmpty()) // gone from its folder, though not as the trash should have it
        m_services.dialogs.error(QStringLiteral("Verilook"), error);
    playSound(ViewSounds::Save);
    const int index = m_list.selected();
    m_list.removeSelected();
    // m_busy keeps removeItem and the -1 selection from reaching selectFile.
    m_busy = true;
    combFile->removeItem(index);
    combFile->setCurrentIndex(-1); // names that remain stay listed, none is selected
    m_busy = false;
    RxRes->clear();
    clearSizeDate();
    stbrPanels[PanCount]->setText(QString::number(m_list.count()));
    stbrPanels[PanFormat]->clear();
    // After a delete nothing is selected, so the number box shows 0 and the format panel is blank.
    pan->setText(QStringLiteral("0"));
}

void ViewForm::fileManager(bool selectFile)
{
    // Without selectFile the folder shown in eDir is opened; an empty box or a box that is not a
    // folder only beeps.
    if (!selectFile) {
        const QString dir = eDir->text();
        if (dir.isEmpty() || !QFileInfo(dir).isDir()) {
            beep();
            return;
        }
        if (m_services.shell.openPath(dir))
            playSound(ViewSounds::Select);
        else
            showMessage(QStringLiteral("Ошибка открытия!"));
        return;
    }
    const QString path = currentPath();
    if (!isFile(path)) {
        clearSizeDate();
        showMessage(QStringLiteral("Ошибка открытия!"));
        return;
    }
    if (m_services.shell.showInFileManager(path))
        playSound(ViewSounds::Select);
    else
        showMessage(QStringLiteral("Ошибка открытия!"));
}
