#pragma once
// @short The rich-text editor of one part of a question record: its text, description, height
// and, for a matching answer, its line of the matching list.

#include "files/TestFolder.h"

#include <functional>
#include <QDialog>

class EditorContext;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class RichTextActions;
class RichTextBox;

// Made once with the main window and shown modally by the editor panel's ">>" buttons for the
// question (part 0) or answer k (parts 1..8) of the current record. The text box is as wide as
// the tester's box of that part (885 pixels for the question, 832 for an answer) and as high as
// the height the tester gives it; for a matching answer the height includes the matching panel
// below the text box, as the tester puts the matching list under the answer.
//
// The window writes the part's RTF file itself and hands the description, the height and the
// matching line to the main window's mini-save (the `MiniSave` given at construction), which
// writes them into test.ini. Before the call the new matching string is in the context's record
// state with its matchingChanged flag set.
class RichForm : public QDialog
{
    Q_OBJECT
public:
    // (changed height or 0, changed description or empty) → written.
    using MiniSave = std::function<bool(int height, const QString &description)>;

    RichForm(EditorContext &ctx, MiniSave miniSave, QWidget *parent = nullptr);
    ~RichForm() override;

    // Sets the window up for part `part` of the current record (the context's record number,
    // test folder, record state, favourite height, font store and "Шрифт"). `description` is the
    // panel's ("-" counts as empty); `kind` the panel's answer kind. For an answer of a matching
    // record the matching list must hold two non-empty lines: else the message "В списке
    // соответствий должно быть от 2 до 16 строк..." and false (nothing opens).
    bool prepare(int part, const QString &description, AnswerKind kind);
    // prepare(), then the window modally. False when prepare() refused.
    bool edit(int part, const QString &description, AnswerKind kind);

    // --- Height ---
    // The height value: the window's client height without its top panel (text box, and the
    // matching panel when shown).
    int heightValue() const;
    // Sets the height value within the window's limits.
    void setHeightValue(int h);
    int storedHeight() const { return m_storedHeight; }
    void standardHeight(); // sbStandHei
    void restoreHeight(); // sbRestoreHei
    void firstAnswerHeight(); // sbHeiFirst
    void favouriteHeight(bool shift); // sbIzbHei; Shift remembers the current value
    void enterHeight(); // a click on eHei
    void refreshFavouriteHint();

    // --- Saving and closing ---
    // "Сохранить": checks, the question, the write. True when written.
    bool save();
    // The list of changes ("Описание изменено. " ...), empty when nothing changed. Normalises
    // the description field and empties the typing box of a checked typed-text record.
    QString changeList();
    // Writes the changed text file and hands the rest to the mini-save. True on success.
    bool write();
    // "Закрыть": the matching check, then closing with its question.
    void closeChecked();
    bool textChanged() const { return m_textChanged; }
    QString initialDescription() const { return m_initialDescription; }
    QString textPath() const { return m_path; }
    int part() const { return m_part; }
    bool matchingShown() const;

    // --- Other commands ---
    // sbPaste, F9: paste and select; with Shift the clipboard's text into the description.
    void paste(bool shift);
    void addEmptyLine(); // "Добавить пустую строчку в начало"
    void insertPicture(); // "Выбрать и вставить рисунок "
    void findFile(); // "Найти файл в проводнике"
    void copyLineMark(); // "Копировать символ разделения для описания"
    void previewDescription(); // F6
    void labelClicked(); // the font-attribute store
    void statClicked(); // the import window
    // The text box's menu; its editing items are enabled as the text box allows.
    QMenu *contextMenu() const { return pmRx; }

    // The editing panel on the text box: the commands of the buttons, the menu and the keys.
    RichTextActions *tools() const { return m_panel; }

    // The import window (opened from `stat`), given "Редактируется:  " + the stat text.
    std::function<void(const QString &status)> onImport;

    // --- Controls ---
    QFrame *panTop = nullptr;
    QLabel *labDescr = nullptr;
    QLineEdit *eDescr = nullptr;
    QToolButton *sbSave = nullptr, *sbCancel = nullptr, *sbPaste = nullptr, *sbSelAll = nullptr;
    QToolButton *sbUndo = nullptr, *sbRedo = nullptr;
    QToolButton *sbBold = nullptr, *sbItalic = nullptr, *sbUnderline = nullptr, *sbCol = nullptr, *sbFont = nullptr;
    QLabel *im = nullptr;
    QToolButton *sbStandHei = nullptr, *sbRestoreHei = nullptr, *sbHeiFirst = nullptr, *sbIzbHei = nullptr;
    QLineEdit *eHei = nullptr;
    QLabel *stat = nullptr;
    RichTextBox *Rx = nullptr;
    QFrame *panBottom = nullptr;
    QComboBox *cmbSootv = nullptr;
    QMenu *pmRx = nullptr;
    QMenu *miAlign = nullptr;
    QAction *miAddLine = nullptr, *miCopy = nullptr, *miCut = nullptr, *miDelete = nullptr, *miPicture = nullptr,
            *miPaste = nullptr, *miSelAll = nullptr, *miUndo = nullptr, *miFindFile = nullptr, *miCopyMark = nullptr,
            *miPreview = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    // RichFormLayout.cpp
    void buildTop();
    void buildBottom();
    void buildMenu();
    void connectControls();
    // RichForm.cpp
    bool matchingCheck();
    bool handleKey(QKeyEvent *event);
    void loadText();
    void setHint(QWidget *w, const QString &hint);
    void applyHints();

    EditorContext &m_ctx;
    MiniSave m_miniSave;
    RichTextActions *m_panel = nullptr;
    QString m_pictureFolder;
    int m_part = 0;
    AnswerKind m_kind = AnswerKind::None;
    QString m_path;
    int m_storedHeight = 40;
    int m_overhead = 0;
    bool m_textChanged = false;
    bool m_matchingChanged = false;
    bool m_loading = false;
    bool m_closeConfirmed = false;
    QString m_initialDescription;
};
