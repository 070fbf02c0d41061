#pragma once
// @short The results table's main window: the day's Table.log as a table, watched or viewed.

#include "AnalysisForm.h"
#include "Services.h"
#include "table/ResultsTableModel.h"
#include "table/TableOptions.h"
#include "table/TableReport.h"
#include "TrayIcon.h"

#include <memory>
#include <QDate>
#include <QWidget>

class GlobalHotKey;
class PrintForm;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;
class QTreeView;
class Ticker;

class TableForm : public QWidget
{
    Q_OBJECT
public:
    enum class Mode {
        Watch,
        View
    };

    static constexpr int kWatchMs = 3000;
    static constexpr int kBlinkMs = 500;

    TableForm(const Services &services, const QString &programDir, TrayIcon::Mode trayMode = TrayIcon::Mode::System,
              QWidget *parent = nullptr);
    ~TableForm() override;

    // Reads TabOpt.ini, enters watch mode (which loads the day's log at once) and applies
    // the remembered bounds.
    void startUp();

    // --- state ---
    Mode mode() const { return m_mode; }
    QString programDir() const { return m_programDir; }
    QString resultsDir() const;
    QString watchedFile() const { return m_watched; }
    bool inTray() const { return m_inTray; }
    QColor indicatorColor() const { return m_indicator; }
    TableOptions &options() { return m_options; }
    ResultsTableModel *model() { return m_model; }
    Ticker *watchTicker() const { return m_watchTicker.get(); }
    Ticker *blinkTicker() const { return m_blinkTicker.get(); }
    TrayIcon *tray() const { return m_tray; }
    GlobalHotKey *hotKey() const { return m_hotKey; }
    PrintForm *printForm() const { return m_printForm; }
    QRect currentBounds() const;
    std::array<int, TableOptions::kColumns> columnWidths() const;

    static QColor watchColor();
    static QColor blinkColor();

    // --- commands ---
    void setMode(Mode mode);
    // Loads a log unless unchanged (force reads it anyway); append keeps the rows.
    // False after a read error, which has been shown and has switched to view mode.
    bool loadLog(const QString &file, bool force, bool append);
    // The indicator blinks, with sound and return from the tray as the options say.
    void blink();
    // The log chooser; then the chosen logs are read (view mode only).
    void openLogs();
    // Reads the chosen entries ("day/Table.log" under the results folder) in their order.
    void openLogEntries(const QStringList &entries);
    // Builds the report of the selected rows into the report window; false (and a beep)
    // when no row is selected. showPrint also shows the window.
    bool buildReport(TableReport::Kind kind);
    void showPrint(TableReport::Kind kind);
    // "Анализ теста" (F7): the test of the current row over the days shown; when several rows
    // of that test are selected, only their computers and groups. False (and a beep or a
    // message) when there is no row or no per-answer data for it.
    bool showAnalysis();
    // What the analysis window is asked to read for the current selection; false when no row.
    bool analysisRequest(AnalysisForm::Request &request) const;
    // The day folders of the logs shown ("2026-03-05").
    const QStringList &daysShown() const { return m_days; }
    // The analysis window last opened (tests look into it while it is shown).
    AnalysisForm *analysisForm() const { return m_analysisForm; }
    void showOptions();
    void showAbout();
    void selectAllRows();
    void clearSelectedRows();
    void toTray();
    void fromTray();
    void restoreBounds();
    void setGlobalHotKey(bool on);
    // Keeps the window above others, or lets it go while one of its dialogs is open.
    void setOnTop(bool on);
    bool isOnTop() const;

    // The controls, named as the users' documentation names them.
    QFrame *panTop = nullptr;
    QFrame *panBottom = nullptr;
    QLineEdit *eFName = nullptr;
    QFrame *shNabl = nullptr;
    QTreeView *lv = nullptr;
    QToolButton *sbAbout = nullptr;
    QToolButton *sbOpt = nullptr;
    QToolButton *sbRefr = nullptr;
    QLabel *labDat = nullptr;
    QRadioButton *rbNabl = nullptr;
    QRadioButton *rbProsm = nullptr;
    QToolButton *sbOpenFile = nullptr;
    QToolButton *sbPrint = nullptr;
    QToolButton *sbMin = nullptr;
    QMenu *mainMenu = nullptr;

signals:
    // The user closed the window: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildControls();
    void buildMenu();
    bool handleKey(QKeyEvent *event);
    void paintIndicator(const QColor &color);
    void endBlink();
    void headerClicked(int column);
    void readError(const ResultsLog::Error &error);
    void applyColumnWidths();
    void fitColumns();
    QSize fittedSize() const;

    Services m_services;
    QString m_programDir;
    QDate m_date;
    QString m_watched;
    Mode m_mode = Mode::Watch;
    bool m_inTray = false;
    bool m_goingToTray = false;
    QColor m_indicator;
    TableOptions m_options;
    // Columns whose width the settings file does not give: they fit their caption and what
    // they show, until the user sizes them by hand.
    std::array<bool, TableOptions::kColumns> m_fitted{};
    bool m_fitting = false;
    ResultsTableModel *m_model = nullptr;
    std::unique_ptr<Ticker> m_watchTicker;
    std::unique_ptr<Ticker> m_blinkTicker;
    TrayIcon *m_tray = nullptr;
    GlobalHotKey *m_hotKey = nullptr;
    PrintForm *m_printForm = nullptr;
    AnalysisForm *m_analysisForm = nullptr;
    QStringList m_days;
};

// While alive, the window is not kept on top; afterwards it is again, as before.
class NotOnTop
{
public:
    explicit NotOnTop(TableForm *form)
        : m_form(form)
        , m_was(form->isOnTop())
    {
        m_form->setOnTop(false);
    }
    ~NotOnTop() { m_form->setOnTop(m_was); }
    NotOnTop(const NotOnTop &) = delete;
    NotOnTop &operator=(const NotOnTop &) = delete;

private:
    TableForm *m_form;
    bool m_was;
};
