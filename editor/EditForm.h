#pragma once
// @short Vericraft's main window: the open test, its 99-row question table and the editor panel.
//
// The window shows one open test: its file and properties on top, the question table on the
// left and, for the selected record, the editor panel `gbOtvet` on the right. Every command
// writes its change to the test's files at once. Building the window lives in EditFormLayout.cpp,
// opening tests and the table in EditForm.cpp, the editor panel in EditFormPanel.cpp, and the
// buttons that open the other editor windows in EditFormCommands.cpp (one short handler each).

#include "editing/RecordTableModel.h"
#include "EditorContext.h"

#include <array>
#include <QWidget>

class NewTestForm;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeView;

class EditForm : public QWidget
{
    Q_OBJECT
public:
    explicit EditForm(EditorContext &ctx, QWidget *parent = nullptr);
    ~EditForm() override;

    EditorContext &context() const { return m_ctx; }

    // --- The question table (row n stands for record n, 1..99) ---
    // The records as the table shows them: every write of a record's keys is put in here.
    RecordTableModel &records() const { return *m_records; }
    // Numbers (1..99) of the selected rows, in table order.
    QList<int> selectedRecords() const;

    // The table reset to 99 rows of absent records (a new test); refreshes the status counter.
    void resetTable();
    // Fills the table from a test.ini; false when the table is not 99 rows.
    bool readTable(const QString &path);
    // Opens the test whose test.ini is the context's open test file.
    void openTest();
    // Selects the current record's row again, alone, and reloads the editor panel from it.
    void reselectRecord();
    // The status counter "Включено: .. Исключено: ..".
    void updateStatusCount();
    // The open-test check before a command; shows its message and returns false.
    bool checkTestOpen(bool recordNeeded);
    // A Shift key was held for the click being handled (or is held right now).
    bool shiftHeld() const;

    // --- Commands of the window ---
    void openChooser(); // "Выбрать или создать тест"
    void newTest(); // after the chooser asked for a new test in its category
    void showAbout(); // F1, sbHelp
    // The description prompt; the entry trimmed and cut to 80, or `current`.
    QString askDescription(const QString &current);
    // Asks for the folder name and creates the test in the chosen category.
    bool createTestInCategory(const QString &description);

    // --- The editor panel ---
    // Loads record `number` from its row into the panel (what selecting the row does).
    void loadRecord(int number);
    bool panelVisible() const;
    // Some answer kind is selected.
    bool kindChosen() const;
    AnswerKind kind() const;
    void setKind(AnswerKind kind);
    // Reads the current record's matching list and STVORIG from app.ini.
    void loadMatchingList();
    // The matching summary in the hint of "Ответов: "; with `validate`, true when
    // the matching string fits the list and the answer count.
    bool updateMatchingHint(bool validate);
    // Whether part `part` may be edited (0 the question, k answer k); says why not.
    bool partEditable(int part);
    // The ">>" buttons: opens part `part` in the rich-text editor (Shift+click on an answer
    // deletes that answer's data instead).
    void editPart(int part);
    // What the rich-text editor is given for part `part`: its description ("-" read as empty)
    // and its stored height (outside 12..500: 160 for the question, 40 for an answer).
    QString partDescription(int part) const;
    int partHeight(int part) const;

    // Called by the rich-text editor after it has written the part's RTF file.
    // Part = context().rec.part (0 the question, k answer k). `height` 0 means unchanged, an
    // empty `description` means unchanged. When context().rec.matchingChanged is set (an
    // answer's matching line was changed; rec.sootv already holds it), SOOTV is written too.
    // Writes VPR/OTVk, HEIp and SOOTV to test.ini, puts them into the table row, the panel and
    // the working state. False when the write failed (the caller reports it).
    bool savePart(int height, const QString &description);

    // "Сохранить" (Ctrl+S): the checks, the question, the write of STS CNT FLG RES SOOTV BLS.
    // True when the record was written.
    bool saveRecord();
    // "Обновить": reloads the record from its row after a question.
    void reloadRecord();
    // "Предпросмотр" (F2): prepares the answer count and opens the preview.
    void preview();
    // A favourite-number button: sets the answer count; Shift stores the count instead.
    void favouriteCount(int index, bool shift);
    // The correct-answer string of the boxes: 'V' for a checked visible box, else 'N'.
    QString correctMarks() const;

    // --- Controls, named as in the editor's documentation ---
    // Top
    QLabel *labTestName = nullptr;
    QLineEdit *eTestName = nullptr;
    QLabel *labTestDescript = nullptr;
    QLineEdit *eTestDescript = nullptr;
    QPushButton *sbSmenTestDescript = nullptr;
    QLabel *labComm = nullptr;
    QPlainTextEdit *memComm = nullptr;
    QPushButton *sbComm = nullptr;
    QPushButton *sbInfo = nullptr;
    QPushButton *sbHelp = nullptr;
    QPushButton *sbBalls = nullptr;
    QLabel *labImg = nullptr;
    QPushButton *sbImg = nullptr;
    QLabel *img = nullptr;
    QCheckBox *cbDopInf = nullptr;
    QLabel *labDopInf = nullptr;
    QLabel *labRazbTest = nullptr;
    QSpinBox *seRazbTest = nullptr;
    QPushButton *sbSohrTypRes = nullptr;
    // Table and bottom
    QTreeView *ListView = nullptr; // shows records()
    QPushButton *sbClearSelect = nullptr;
    QPushButton *sbSelectAll = nullptr;
    QLabel *labStatusItogo = nullptr;
    QPushButton *sbStatusOn = nullptr;
    QPushButton *sbStatusOff = nullptr;
    QCheckBox *cbHints = nullptr;
    QCheckBox *cbFont = nullptr;
    QPushButton *butTypeTesta = nullptr;
    QPushButton *sbMinim = nullptr;
    QPushButton *sbClose = nullptr;
    QPushButton *butFocus = nullptr; // invisible: holds the focus so that no field shows a caret
    // Editor panel
    QGroupBox *gbOtvet = nullptr;
    QRadioButton *rbFlags = nullptr;
    QRadioButton *rbRadiobut = nullptr;
    QRadioButton *rbSootv = nullptr;
    QRadioButton *rbVvod = nullptr;
    QRadioButton *rbProvVvod = nullptr;
    QPlainTextEdit *MemoVopr = nullptr;
    QPushButton *butVopr = nullptr;
    std::array<QLineEdit *, 8> eOtv{};
    std::array<QPushButton *, 8> butOtv{};
    std::array<QCheckBox *, 8> cbOtv{};
    QLabel *labVoprCount = nullptr;
    QSpinBox *seCntOtv = nullptr;
    std::array<QPushButton *, 3> sbcnt{};
    QLabel *labBalls = nullptr;
    QSpinBox *seBalls = nullptr;
    QPushButton *sbBallsTable = nullptr;
    QPushButton *sbNastrSootv = nullptr;
    QPushButton *sbQVvod = nullptr;
    QCheckBox *cbVoprStatus = nullptr;
    QPushButton *sbApply = nullptr;
    QPushButton *sbCancel = nullptr;
    QPushButton *sbDelVopr = nullptr;
    QPushButton *sbPrev = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // EditFormLayout.cpp
    void buildWindow();
    void buildTop();
    void buildTable();
    void buildBottom();
    void buildPanel();
    void connectControls();
    void installKeys();
    void applyHints(bool on);

    // EditForm.cpp
    void activated();
    void rowSelected();
    void showProperties();
    void showComment();
    void showTestPicture();
    void showSaveType();
    void showAnalysisType();
    void showPointsMode();
    void selectAllRows(bool select);

    // EditFormPanel.cpp
    void countChanged();
    void kindChanged();
    void pointsChanged();
    void showMatchingSummaryBox();

    // EditFormCommands.cpp: the buttons that open the other editor windows.
    void openRichEditor(int part);
    void openPreview();
    void deleteAnswerData(int part);
    void deleteRecord();
    void switchStatus(bool on);
    void editMatchingList();
    void editPointsTable();
    void editPointsMode();
    void quickInput();
    void changeDescription();
    void changeComment();
    void saveAnalysisType();
    void toggleDopInf();
    void changePicture();
    void changeSaveType();

    EditorContext &m_ctx;
    RecordTableModel *m_records = nullptr;
    NewTestForm *m_chooser = nullptr;
    std::array<int, 3> m_favouriteCounts{3, 5, 8};
    QString m_hintVoprCount; // the matching summary, shown even with hints off
    bool m_clickShift = false; // Shift was held when the current mouse click on a button began
};
