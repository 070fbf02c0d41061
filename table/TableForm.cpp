/*
 * Shows a results log as a table in a tree view backed by ResultsTableModel, either watching the
 * day's log by polling it on a ticker or viewing logs of other days chosen by the user. The
 * constructor builds the controls and menu and wires the tickers, tray icon and hot key; startUp
 * must follow it, reading the options, applying column widths, entering watch mode and placing the
 * window. Every read goes through loadLog, whose refresh result drives blink (indicator, sound,
 * return from the tray) and readError (view mode and a message box). Dialogs are opened inside a
 * NotOnTop guard so this always-on-top window does not hide them, and an application-wide event
 * filter routes this window's key presses and panel double-clicks to handleKey and restoreBounds.
 */
#include "TableForm.h"
#include "Version.h"

#include "clock/Ticker.h"
#include "DragMove.h"
#include "files/DateText.h"
#include "GlobalHotKey.h"
#include "PrintForm.h"
#include "Resources.h"
#include "results/DayLogs.h"
#include "SpisForm.h"
#include "TablOptForm.h"
#include "WindowPlace.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// How long each hint set in this window stays shown, in milliseconds.
constexpr int kHintMs = 7500;
// Held in two places, when widths come from the settings and whenever the section is resized,
// because the header's minimum section size is 0 for every other column.
constexpr int kMinResultWidth = 10; // column 12

// The application display name and the caption of every message box this window opens.
const QString kTitle = QStringLiteral("Veritally");

QString aboutText()
{
    // VERITOR_VERSION is pasted in by literal concatenation at compile time, so the text needs no
    // formatting at run time; lines are separated by CRLF.
    return QStringLiteral("Просмотр результатов тестов в виде таблицы для Veritor v" VERITOR_VERSION "\r\n"
                          "\r\n1)Результативность подсчитывается, если тест предполагает подсчет баллов."
                          "\r\n2)Ваша оценка результативности должна учитывать данные в колонке "
                          "\"Клавиатура, непроверяемый ввод\""
                          "\r\n3)Данные в колонке \"Оценка\" пишутся, если тип подсчета баллов в тесте - \"Оценка\""
                          "\r\n---\r\nКлавиши:\r\nF1: О программе\r\nF2: Настройки"
                          "\r\nF5: Восстановить размеры и положение окна программы"
                          "\r\nCtrl + A: Выделить все\r\nCtrl + Z: Снять выделение"
                          "\r\nF9: Отчет для выделенных строчек в RTF\r\nShift + F9: Отчет в TXT"
                          "\r\nShift + Escape: Свернуть");
}

// A flat button with a standard style icon; NoFocus keeps a click from taking keyboard focus away
// from the table.
QToolButton *toolButton(QWidget *parent, QStyle::StandardPixmap icon, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setAutoRaise(true);
    b->setToolTip(Dialogs::screenText(hint));
    b->setToolTipDuration(kHintMs);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// The window is on top from the start, and m_date is read from the clock service once, so the
// watched day stays the day the program started.
TableForm::TableForm(const Services &services, const QString &programDir, TrayIcon::Mode trayMode, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_services(services)
    , m_programDir(programDir)
    , m_date(services.clock.now().date())
    , m_model(new ResultsTableModel(this))
    , m_tray(new TrayIcon(trayMode, this))
    , m_hotKey(new GlobalHotKey(this))
{
    // For example Results/<day folder>/ plus ResultsLog::kFileName under the program folder; it is
    // computed once here and not changed later.
    m_watched =
        QDir(resultsDir()).filePath(DateText::dayFolder(m_date) + u'/' + QLatin1StringView(ResultsLog::kFileName));
    setWindowIcon(Resources::appIcon());
    buildControls();
    buildMenu();

    // The tickers are made here but only started by setMode; each watch tick asks for a non-forced
    // read, so the model decides whether the file changed.
    m_watchTicker = services.clock.makeTicker(kWatchMs, this);
    connect(m_watchTicker.get(), &Ticker::tick, this, [this] { loadLog(m_watched, false, false); });
    m_blinkTicker = services.clock.makeTicker(kBlinkMs, this);
    connect(m_blinkTicker.get(), &Ticker::tick, this, &TableForm::endBlink);
    connect(m_tray, &TrayIcon::released, this, &TableForm::fromTray);
    // The hot key only brings the window back from the tray; while the window is shown it does
    // nothing.
    connect(m_hotKey, &GlobalHotKey::activated, this, [this] {
        if (m_inTray)
            fromTray();
    });

    // One report window is made here and reused by every report.
    m_printForm = new PrintForm(services, programDir, this);
    // The filter sees events of every widget in the application; eventFilter keeps only those of
    // this window.
    qApp->installEventFilter(this);
}

TableForm::~TableForm()
{
    // The filter goes first, so no event reaches this object while its members are being
    // destroyed.
    qApp->removeEventFilter(this);
    m_hotKey->unregisterKey();
}

QString TableForm::resultsDir() const { return QDir(m_programDir).filePath(u"Results"_qs); }

QColor TableForm::watchColor()
{
    return QColor(0xC8, 0xF0, 0x78); // light yellow-green
}

QColor TableForm::blinkColor() { return QColor(Qt::yellow); }

// --- controls ---

void TableForm::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    panTop = new QFrame(this);
    panTop->setFrameShape(QFrame::StyledPanel);
    auto *top = new QHBoxLayout(panTop);
    top->setContentsMargins(6, 3, 6, 3);
    shNabl = new QFrame(panTop);
    shNabl->setFixedSize(18, 18);
    shNabl->setToolTip(Dialogs::screenText(
        u"Индикатор режима наблюдения.\r\nВ режиме наблюдения мигает, когда файл Table.log изменяется, т. е.\r\n"
        "одна из копий Veritor только что сохранила результаты"_qs));
    shNabl->setToolTipDuration(kHintMs);
    auto *labFName = new QLabel(u"Имя файла:"_qs, panTop);
    eFName = new QLineEdit(panTop);
    eFName->setReadOnly(true);
    eFName->setFocusPolicy(Qt::ClickFocus);
    top->addWidget(shNabl);
    top->addWidget(labFName);
    top->addWidget(eFName, 1);
    layout->addWidget(panTop);

    lv = new QTreeView(this);
    lv->setModel(m_model);
    lv->setRootIsDecorated(false);
    lv->setItemsExpandable(false);
    lv->setUniformRowHeights(true);
    lv->setAllColumnsShowFocus(true);
    lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->setAlternatingRowColors(true);
    QHeaderView *header = lv->header();
    header->setSectionsMovable(false);
    header->setSectionsClickable(true);
    header->setStretchLastSection(true);
    header->setMinimumSectionSize(0);
    // Long captions take two lines rather than cut their columns short.
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter | int(Qt::TextWordWrap)));
    // Two header lines plus 6 pixels, so a caption wrapped onto a second line is not clipped.
    header->setMinimumHeight(2 * header->fontMetrics().lineSpacing() + 6);
    connect(header, &QHeaderView::sectionClicked, this, &TableForm::headerClicked);
    // A column resized while m_fitting is false was sized by the user, so fitColumns leaves it
    // alone from then on; resizing column 12 back to its minimum calls this handler again with the
    // minimum size, which ends the loop.
    connect(header, &QHeaderView::sectionResized, this, [this, header](int column, int, int size) {
        if (column == 12 && size < kMinResultWidth)
            header->resizeSection(12, kMinResultWidth);
        if (!m_fitting && column < TableOptions::kColumns)
            m_fitted[column] = false; // sized by hand: kept as the user left it
    });
    // New rows may be wider than the columns, so each reset refits; a model sort column of 0 hides
    // the header's sort arrow.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (m_model->sortColumn() == 0)
            lv->header()->setSortIndicatorShown(false);
        fitColumns();
    });
    layout->addWidget(lv, 1);

    panBottom = new QFrame(this);
    panBottom->setFrameShape(QFrame::StyledPanel);
    auto *bottom = new QHBoxLayout(panBottom);
    bottom->setContentsMargins(4, 2, 4, 2);
    bottom->setSpacing(2);
    sbAbout =
        toolButton(panBottom, QStyle::SP_MessageBoxInformation, u"О программе, клавиши, результативность (F1)"_qs);
    sbOpt = toolButton(panBottom, QStyle::SP_FileDialogDetailedView, u"Настройки (F2)"_qs);
    sbRefr = toolButton(panBottom, QStyle::SP_BrowserReload, u"Обновить таблицу - прочитать текущий файл Table.log"_qs);
    labDat = new QLabel(DateText::dayFolder(m_date), panBottom);
    labDat->setToolTip(Dialogs::screenText(
        u"Название папки в папке Results, в которую\r\nсохраняется Table.log, таблица результатов за день"_qs));
    labDat->setToolTipDuration(kHintMs);
    labDat->setContentsMargins(6, 0, 6, 0);
    rbNabl = new QRadioButton(u"Наблюдение"_qs, panBottom);
    rbProsm = new QRadioButton(u"Просмотр"_qs, panBottom);
    // Only the starting look; setMode, called from startUp, sets both buttons again.
    rbNabl->setChecked(true);
    sbOpenFile = toolButton(panBottom, QStyle::SP_DialogOpenButton, u"Открыть один или несколько Table.log: F8"_qs);
    sbPrint = toolButton(panBottom, QStyle::SP_FileDialogContentsView,
                         u"Создать отчет (RTF) для выделенных строчек, сохранить, печать: F9\r\n"
                         "Shift + клик, Shift + F9: Отчет (TXT)"_qs);
    sbMin = toolButton(panBottom, QStyle::SP_TitleBarMinButton, u"Свернуть (Shift + Escape)"_qs);
    sbMin->setText(u" Свернуть"_qs);
    sbMin->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (QWidget *w : {static_cast<QWidget *>(sbAbout), static_cast<QWidget *>(sbOpt), static_cast<QWidget *>(sbRefr),
                       static_cast<QWidget *>(labDat)})
        bottom->addWidget(w);
    bottom->addSpacing(6);
    bottom->addWidget(rbNabl);
    bottom->addWidget(rbProsm);
    bottom->addSpacing(6);
    bottom->addWidget(sbOpenFile);
    bottom->addWidget(sbPrint);
    bottom->addStretch(1);
    bottom->addWidget(sbMin);
    layout->addWidget(panBottom);

    connect(sbAbout, &QToolButton::clicked, this, &TableForm::showAbout);
    connect(sbOpt, &QToolButton::clicked, this, &TableForm::showOptions);
    // Refresh is a forced read of the watched file and does nothing in view mode, where the button
    // is also disabled.
    connect(sbRefr, &QToolButton::clicked, this, [this] {
        if (m_mode == Mode::Watch)
            loadLog(m_watched, true, false);
    });
    connect(rbNabl, &QRadioButton::clicked, this, [this] { setMode(Mode::Watch); });
    connect(rbProsm, &QRadioButton::clicked, this, [this] { setMode(Mode::View); });
    connect(sbOpenFile, &QToolButton::clicked, this, &TableForm::openLogs);
    // Shift is read when the click happens, so Shift + click gives the text report and a plain
    // click the RTF one.
    connect(sbPrint, &QToolButton::clicked, this, [this] {
        showPrint(QApplication::keyboardModifiers() & Qt::ShiftModifier ? TableReport::Kind::Text
                                                                        : TableReport::Kind::Rtf);
    });
    connect(sbMin, &QToolButton::clicked, this, &TableForm::toTray);

    DragMove::install({panTop, panBottom, labFName, labDat});
    // A right click on either panel opens the main menu at the cursor.
    for (QWidget *w : {static_cast<QWidget *>(panTop), static_cast<QWidget *>(panBottom)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &p) { mainMenu->popup(w->mapToGlobal(p)); });
    }

    // The smallest window still shows the indicator and a usable strip of the table.
    setMinimumHeight(3 * panBottom->sizeHint().height());
    // With the 18-pixel indicator this is 6 + 18 + 12 = 36 pixels.
    setMinimumWidth(6 + shNabl->width() + 12);
    paintIndicator(watchColor());
}

void TableForm::buildMenu()
{
    mainMenu = new QMenu(this);
    // The keys named in these captions are only text; the keys themselves are handled in
    // handleKey.
    mainMenu->addAction(u"О программе, клавиши, результативность (F1)"_qs, this, &TableForm::showAbout);
    mainMenu->addAction(u"Настройки (F2)"_qs, this, &TableForm::showOptions);
    mainMenu->addAction(u"Выделить все строки в таблице (Ctrl + A)"_qs, this, &TableForm::selectAllRows);
    mainMenu->addAction(u"Снять выделение (Ctrl + Z)"_qs, this, &TableForm::clearSelectedRows);
    mainMenu->addAction(u"Анализ теста выбранной строки (F7)"_qs, this, &TableForm::showAnalysis);
    QMenu *report = mainMenu->addMenu(u"Отчет для выделенных строк"_qs);
    report->addAction(u"В формате RTF (F9)"_qs, this, [this] { showPrint(TableReport::Kind::Rtf); });
    report->addAction(u"В текстовом формате (Shift + F9)"_qs, this, [this] { showPrint(TableReport::Kind::Text); });
    mainMenu->addAction(u"Свернуть (Shift + Escape)"_qs, this, &TableForm::toTray);
}

// A width equal to its design width counts as not given by the settings, so that column stays open
// to fitting; m_fitting keeps these resizes from clearing the flags in the resize handler.
void TableForm::applyColumnWidths()
{
    const auto &design = TableOptions::designWidths();
    m_fitting = true;
    for (int c = 0; c < TableOptions::kColumns; ++c) {
        m_fitted[c] = m_options.widths[c] == design[c];
        // Column 12 is held to at least kMinResultWidth even when the settings give less.
        lv->header()->resizeSection(c, c == 12 ? std::max(kMinResultWidth, m_options.widths[c]) : m_options.widths[c]);
    }
    m_fitting = false;
    fitColumns();
}

// The design widths were made for a narrower font than the desktop's: a column the settings
// do not size is made as wide as the longest word of its caption (the caption wraps onto a
// second line) and as its longest text, up to a limit; it never narrows below its design width.
void TableForm::fitColumns()
{
    // The cap applies to cell text only; a caption may still make its column wider.
    constexpr int kLongest = 260; // a name or a test title longer than this is elided
    const auto &design = TableOptions::designWidths();
    const QFontMetrics captionFont(lv->header()->font());
    const QFontMetrics textFont(lv->font());
    m_fitting = true;
    // The last column is skipped because the header stretches it over the remaining width.
    for (int c = 0; c < TableOptions::kColumns - 1; ++c) { // the last column fills the rest
        if (!m_fitted[c])
            continue;
        // The narrowest width at which the caption breaks at a blank into at most two lines.
        const QStringList words = m_model->headerData(c, Qt::Horizontal).toString().split(u' ', Qt::SkipEmptyParts);
        // Starts from the caption on one line and tries every break between two words, keeping the
        // smallest wider half: with pixel widths of 90 whole, 10|60 and 40|30 at the breaks, the
        // result is 40.
        int caption = captionFont.horizontalAdvance(words.join(u' '));
        for (qsizetype i = 1; i < words.size(); ++i)
            caption = std::min(caption, std::max(captionFont.horizontalAdvance(words.mid(0, i).join(u' ')),
                                                 captionFont.horizontalAdvance(words.mid(i).join(u' '))));
        // The widest cell plus 14 pixels of padding; an empty table gives 0, so only the design
        // width and the caption count.
        int text = 0;
        for (int r = 0; r < m_model->rowCount(); ++r)
            text = std::max(text, textFont.horizontalAdvance(m_model->index(r, c).data().toString()) + 14);
        // Design 50, caption 40 and text 300 give max(50, 54, 260) = 260.
        const int width = std::max({design[c], caption + 14, std::min(text, kLongest)});
        // Fitting only ever widens: a column already wider than the result keeps its width.
        if (width > lv->header()->sectionSize(c))
            lv->header()->resizeSection(c, width);
    }
    m_fitting = false;
}

// The window that shows every column whole, within the screen.
QSize TableForm::fittedSize() const
{
    int columns = 0;
    for (int c = 0; c < TableOptions::kColumns; ++c)
        columns += lv->header()->sectionSize(c);
    // The last column counts at its size hint, but at least 60 pixels, instead of the width it was
    // stretched to.
    const int last = std::max(60, lv->header()->sectionSizeHint(TableOptions::kColumns - 1));
    const int width = columns - lv->header()->sectionSize(TableOptions::kColumns - 1) + last + 2 * lv->frameWidth()
                      + lv->verticalScrollBar()->sizeHint().width() + 4;
    // Never smaller than the stored bounds; on a 1920×1080 work area with the window's left edge
    // at 100 it is held to at most 1720×1020.
    QSize wanted = QSize(width, 0).expandedTo(m_options.bounds.size());
    // An empty work area leaves the size unbounded.
    if (const QRect area = WindowPlace::workArea(this); !area.isEmpty())
        wanted = wanted.boundedTo(QSize(area.width() - 2 * m_options.bounds.left(), area.height() - 60));
    return wanted;
}

// --- start and modes ---

void TableForm::startUp()
{
    QApplication::setApplicationDisplayName(kTitle);
    eFName->setText(QDir::toNativeSeparators(m_watched));
    // The settings come before the first look at the log, so that a sound turned off is off.
    m_options = TableOptions::read(TableOptions::filePath(m_programDir));
    // The hot key is registered only when the settings ask for it; setGlobalHotKey changes this
    // later.
    if (m_options.globalHotKey)
        m_hotKey->registerKey();
    // The widths are set before the first read, so the model reset from that read fits against
    // them.
    applyColumnWidths();
    setMode(Mode::Watch);
    // Bounds the settings file does not give: as wide as the columns need, within the screen;
    // these are then the bounds F5 restores.
    if (m_options.bounds == TableOptions::designBounds())
        m_options.bounds.setSize(fittedSize());
    restoreBounds();
}

void TableForm::setMode(Mode mode)
{
    // Read before m_mode is overwritten: coming back from view mode forces the read below.
    const bool wasView = m_mode == Mode::View;
    // Stopped in both modes; only the watch branch starts it again, so view mode never polls.
    m_watchTicker->stop();
    m_mode = mode;
    rbNabl->setChecked(mode == Mode::Watch);
    rbProsm->setChecked(mode == Mode::View);
    if (mode == Mode::Watch) {
        // In watch mode only today's folder is shown, which is what analysis requests then search.
        m_days = {DateText::dayFolder(m_date)};
        eFName->setText(QDir::toNativeSeparators(m_watched));
        setWindowTitle(u"Результаты теста [наблюдение]"_qs);
        m_watchTicker->start();
        paintIndicator(watchColor());
        sbOpenFile->setEnabled(false);
        sbRefr->setEnabled(true);
        // Back from view mode the table may hold other logs: read the day's log in any case.
        loadLog(m_watched, wasView, false);
    } else {
        // Stopping the blink ticker keeps endBlink from repainting the indicator in the watch
        // colour after the switch.
        m_blinkTicker->stop();
        setWindowTitle(u"Результаты теста [просмотр]"_qs);
        paintIndicator(palette().color(QPalette::Window));
        sbOpenFile->setEnabled(true);
        sbRefr->setEnabled(false);
    }
}

bool TableForm::loadLog(const QString &file, bool force, bool append)
{
    // The model reports whether the file brought new data (blink) and whether reading failed
    // (error); both can be set.
    const ResultsTableModel::Refresh r = m_model->refresh(file, force, append);
    if (r.blink)
        blink();
    // A read error switches to view mode, so a bad watched log stops the polling and is reported
    // once, not on every tick.
    if (r.error)
        readError(r.error);
    return !r.error;
}

void TableForm::readError(const ResultsLog::Error &error)
{
    // setMode(View) itself reads nothing, so this cannot loop back into loadLog.
    setMode(Mode::View);
    // The window is brought back first so the message is not shown with the table hidden.
    if (m_inTray)
        fromTray();
    NotOnTop pause(this);
    // The table's own two lines; what was wrong and where is veritool's to tell.
    m_services.dialogs.error(kTitle, error.message());
}

// --- the indicator ---

void TableForm::paintIndicator(const QColor &color)
{
    // Kept so indicatorColor() can report the colour without parsing the style sheet.
    m_indicator = color;
    shNabl->setStyleSheet(
        QStringLiteral("QFrame { background: %1; border: 1px solid #606060; border-radius: 4px; }").arg(color.name()));
}

void TableForm::blink()
{
    // Only watch mode blinks; a new log read in view mode gives no signal.
    if (m_mode != Mode::Watch)
        return;
    if (m_options.showOnBlink && m_inTray)
        fromTray();
    if (m_options.sound)
        m_services.sound.playSound(m_programDir, u"sndTab"_qs);
    paintIndicator(blinkColor());
    // The indicator goes back after half a second; the window stays responsive meanwhile.
    m_blinkTicker->stop();
    m_blinkTicker->start();
}

void TableForm::endBlink()
{
    // Stopped here, so the blink ticker fires once per blink.
    m_blinkTicker->stop();
    paintIndicator(m_mode == Mode::Watch ? watchColor() : palette().color(QPalette::Window));
}

// --- table ---

void TableForm::headerClicked(int column)
{
    // When the model refuses the column, nothing changes: no arrow and no sound.
    if (!m_model->sortBy(column))
        return;
    lv->header()->setSortIndicatorShown(true);
    lv->header()->setSortIndicator(column, Qt::AscendingOrder);
    m_services.sound.playSound(m_programDir, u"sndBook"_qs);
}

void TableForm::selectAllRows()
{
    // An empty table gives a beep instead of a selection; focus goes to the bottom panel in both
    // cases.
    if (m_model->rowCount() == 0)
        m_services.sound.beep();
    else
        lv->selectAll();
    panBottom->setFocus();
}

void TableForm::clearSelectedRows()
{
    if (m_model->rowCount() == 0)
        m_services.sound.beep();
    else
        lv->clearSelection();
    panBottom->setFocus();
}

std::array<int, TableOptions::kColumns> TableForm::columnWidths() const
{
    std::array<int, TableOptions::kColumns> w{};
    for (int c = 0; c < TableOptions::kColumns; ++c)
        w[c] = lv->header()->sectionSize(c);
    return w;
}

// --- logs of other days ---

void TableForm::openLogs()
{
    // Logs are chosen only in view mode; F8 in watch mode does nothing.
    if (m_mode != Mode::View)
        return;
    NotOnTop pause(this);
    // The chooser lists the logs found under the results folder.
    SpisForm chooser(DayLogs::list(resultsDir()), m_services.sound, this);
    if (chooser.exec() == QDialog::Accepted)
        openLogEntries(chooser.selectedEntries());
}

void TableForm::openLogEntries(const QStringList &entries)
{
    const QDir results(resultsDir());
    m_days.clear();
    // Each day is the entry's first path part: "day/Table.log" gives "day", with backslashes
    // turned into slashes first.
    for (const QString &e : entries)
        m_days.append(QDir::fromNativeSeparators(e).section(u'/', 0, 0));
    // A single log replaces the table and the name field shows its full path.
    if (entries.size() == 1) {
        const QString path = results.filePath(entries.first());
        eFName->setText(QDir::toNativeSeparators(path));
        loadLog(path, true, false);
        return;
    }
    // With several logs, or none, the table is cleared first; with none it stays empty and the
    // name field shows only its prefix.
    m_model->clear();
    QString names = u"Файлы: "_qs;
    for (const QString &e : entries)
        names += QDir::toNativeSeparators(e) + u"; "_qs;
    eFName->setText(names);
    // Each bad log is reported by its own box and keeps the rows read before its error;
    // the logs after it are read all the same, numbering on.
    for (const QString &e : entries)
        loadLog(results.filePath(e), true, true);
}

// --- report, options, About ---

bool TableForm::buildReport(TableReport::Kind kind)
{
    // Selection model rows, in the order the selection model lists them.
    const QModelIndexList selected = lv->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        m_services.sound.beep();
        return false;
    }
    QList<int> rows;
    for (const QModelIndex &i : selected)
        rows.append(i.row());
    std::sort(rows.begin(), rows.end()); // the table's current order
    QVector<TableReport::Row> reportRows;
    for (int row : rows)
        reportRows.append(TableReport::Row::fromLog(m_model->log(), row));
    // The report carries the current time and the CompID option from the settings.
    const auto pieces = TableReport::compose(reportRows, m_options.printId, m_services.clock.now());
    m_printForm->setReport(kind, pieces, m_options.fonts);
    return true;
}

void TableForm::showPrint(TableReport::Kind kind)
{
    if (!buildReport(kind))
        return;
    NotOnTop pause(this);
    m_printForm->exec();
}

bool TableForm::analysisRequest(AnalysisForm::Request &request) const
{
    // The current row is used when it is selected; otherwise the first selected row the selection
    // model lists, so a row focused but not selected does not win over the selection.
    QModelIndex current = lv->currentIndex();
    const QModelIndexList selected = lv->selectionModel()->selectedRows();
    if (!selected.isEmpty() && (!current.isValid() || !lv->selectionModel()->isRowSelected(current.row())))
        current = selected.first();
    if (!current.isValid())
        return false;
    const int row = current.row();
    // Reset so nothing left in the caller's request survives.
    request = {};
    request.resultsDir = resultsDir();
    request.days = m_days;
    request.selection.category = m_model->text(row, 4);
    request.title = m_model->text(row, 5);
    // Several rows of the test chosen: only their computers and groups.
    QList<int> compIds;
    QStringList groups;
    int rowsOfTest = 0;
    // Only selected rows with the same category (column 4) and title (column 5) count; duplicate
    // ids and groups are dropped, and a non-numeric column 1 becomes id 0.
    for (const QModelIndex &i : selected) {
        if (m_model->text(i.row(), 4) != request.selection.category || m_model->text(i.row(), 5) != request.title)
            continue;
        ++rowsOfTest;
        const int id = m_model->text(i.row(), 1).toInt();
        if (!compIds.contains(id))
            compIds.append(id);
        if (const QString g = m_model->text(i.row(), 3); !groups.contains(g))
            groups.append(g);
    }
    // With one matching row the id and group lists stay empty, as reset above.
    if (rowsOfTest > 1) {
        // The ids are sorted; the groups keep the order in which they were first met.
        std::sort(compIds.begin(), compIds.end());
        request.selection.compIds = compIds;
        request.selection.groups = groups;
    }
    return true;
}

bool TableForm::showAnalysis()
{
    AnalysisForm::Request request;
    if (!analysisRequest(request)) {
        m_services.sound.beep();
        return false;
    }
    NotOnTop pause(this);
    // The wait cursor covers only the load and is restored before any message appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The previous analysis window is deleted first; deleting the null pointer of the first call
    // is harmless.
    delete m_analysisForm;
    m_analysisForm = new AnalysisForm(m_services, m_programDir, this);
    const bool loaded = m_analysisForm->load(request);
    QApplication::restoreOverrideCursor();
    // On a failed load the window is kept but not shown; analysisForm() still points at it.
    if (!loaded) {
        m_services.dialogs.information(
            kTitle, u"Для анализа теста \""_qs + request.title
                        + u"\" нет сохраненных ответов за показанные дни.\r\nОтветы каждого вопроса сохраняются в "
                          "файл Answers.jsonl папки дня, начиная с этой версии Veritor."_qs);
        return false;
    }
    m_analysisForm->exec();
    return true;
}

void TableForm::showOptions()
{
    NotOnTop pause(this);
    // The form reads and writes this window's options through the pointer it is given.
    TablOptForm form(this, m_services.dialogs);
    form.exec();
}

void TableForm::showAbout()
{
    NotOnTop pause(this);
    // The About box gets the text, the path of the help page under the program folder, and true.
    m_services.dialogs.about(AboutContent{aboutText(), QDir(m_programDir).filePath(u"Help/help.htm"_qs), true});
}

void TableForm::setGlobalHotKey(bool on)
{
    if (on)
        m_hotKey->registerKey();
    else
        m_hotKey->unregisterKey();
}

// --- window ---

QRect TableForm::currentBounds() const { return QRect(pos(), size()); }

void TableForm::restoreBounds()
{
    // A minimised, maximised or full-screen state is cleared first, so the move and resize below
    // apply to a normal window.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        setWindowState(Qt::WindowNoState);
    move(m_options.bounds.topLeft());
    resize(m_options.bounds.size());
}

bool TableForm::isOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void TableForm::setOnTop(bool on)
{
    // Nothing happens when the state already matches, which keeps nested NotOnTop guards from
    // touching the window system.
    if (isOnTop() == on)
        return;
    // Telling the window system directly keeps the window where it is; setWindowFlags()
    // would hide it and show it again.
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    // overrideWindowFlags changes the widget's flags without the hide and show that setWindowFlags
    // would cause; the native window, when it exists, gets the same flags.
    overrideWindowFlags(flags);
    if (QWindow *w = windowHandle())
        w->setFlags(flags);
}

void TableForm::toTray()
{
    // Hiding or minimising below can raise a state change that calls toTray again; m_goingToTray
    // stops that nested call.
    if (m_inTray || m_goingToTray)
        return;
    m_goingToTray = true;
    // When no tray icon can be added, the window is minimised instead and m_inTray stays false.
    if (m_tray->add(windowIcon(), windowTitle())) {
        m_inTray = true;
        hide();
    } else if (!isMinimized()) {
        showMinimized();
    }
    m_goingToTray = false;
}

void TableForm::fromTray()
{
    m_tray->remove();
    m_inTray = false;
    showNormal();
    raise();
    activateWindow();
    // The window is on top again, whatever state it had before going to the tray.
    setOnTop(true);
}

void TableForm::closeEvent(QCloseEvent *event)
{
    // The polling stops and the hot key and tray icon are released before the base class closes
    // the window and closed() is sent.
    m_watchTicker->stop();
    m_hotKey->unregisterKey();
    m_tray->remove();
    QWidget::closeEvent(event);
    emit closed();
}

void TableForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The window's own minimise button sends it to the notification area as well.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && !m_inTray && !m_goingToTray)
        QTimer::singleShot(0, this, [this] {
            if (isMinimized() && !m_inTray) {
                setWindowState(windowState() & ~Qt::WindowMinimized);
                toTray();
            }
        });
}

// --- keys and mouse ---

bool TableForm::eventFilter(QObject *watched, QEvent *event)
{
    // Dialogs are windows of their own, so their keys and clicks are not taken here.
    if (!watched->isWidgetType() || static_cast<QWidget *>(watched)->window() != this)
        return false;
    if (event->type() == QEvent::KeyPress)
        return handleKey(static_cast<QKeyEvent *>(event));
    // A double-click on either panel restores the window's bounds and is consumed.
    if (event->type() == QEvent::MouseButtonDblClick && (watched == panTop || watched == panBottom)) {
        restoreBounds();
        return true;
    }
    return false;
}

bool TableForm::handleKey(QKeyEvent *event)
{
    // Other modifier bits, such as the keypad one, are masked off so they do not stop a match.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    // Keys that match return true, so the focused widget does not handle them too; any other key
    // passes through.
    if (mods == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_F1: showAbout(); return true;
        case Qt::Key_F2: showOptions(); return true;
        case Qt::Key_F5: restoreBounds(); return true;
        case Qt::Key_F7: showAnalysis(); return true;
        case Qt::Key_F8: openLogs(); return true;
        case Qt::Key_F9: showPrint(TableReport::Kind::Rtf); return true;
        default: return false;
        }
    }
    if (mods == Qt::ShiftModifier) {
        if (key == Qt::Key_F9) {
            showPrint(TableReport::Kind::Text);
            return true;
        }
        if (key == Qt::Key_Escape) {
            toTray();
            return true;
        }
        return false;
    }
    // Consumed here, so the tree view's own Ctrl+A does not run as well.
    if (mods == Qt::ControlModifier && key == Qt::Key_A) {
        selectAllRows();
        return true;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_Z) {
        clearSelectedRows();
        return true;
    }
    return false;
}
