/*
 * Builds and runs the viewer's main window. A read-only rich text box sits between a top command
 * panel and a bottom file panel, with a status bar of nine labelled panels below. The text menu is
 * later extended with the bookmarks' two submenus. The window filters events for the whole
 * application: handleKey takes its keys before any of its controls, a right-button release on the
 * text opens the menu, and double clicks on the file number or a size handle reopen the file or
 * reapply the size. The open, print and info forms are made once and kept, and closing may ask
 * first and then writes the auto-bookmark.
 */
#include "ViewForm.h"
#include "Version.h"

#include "AboutBox.h"
#include "DragMove.h"
#include "Glyphs.h"
#include "InfRxForm.h"
#include "OpenForm.h"
#include "PrintForm.h"
#include "Resources.h"
#include "RichTextBox.h"
#include "ViewBookmarks.h"
#include "ViewSounds.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// Uses the file dialog filter syntax: entries split by ";;", each a caption with its patterns in
// brackets; the first, RTF reports, comes first in the list.
const QString ViewForm::kOpenFilter =
    QStringLiteral("Результаты тестов (*.rtf);;Текстовые файлы (*.txt);;Логи (*.log);;Любые файлы (*)");

namespace {

// Tool buttons take no focus, so a click leaves the keyboard focus on the text; the hint passes
// through screenText before it becomes the tooltip.
QToolButton *speedButton(QWidget *parent, const char *name, const QIcon &icon, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(icon);
    b->setIconSize(QSize(20, 20));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(Dialogs::screenText(hint));
    return b;
}

// Push buttons also take no focus, for the same reason as the tool buttons.
QPushButton *bitButton(QWidget *parent, const char *name, const QIcon &icon, const QString &text)
{
    auto *b = new QPushButton(icon, text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// All three swatches read the same bold word; only the colour tells which legend line each one
// explains.
QLabel *legendLabel(QWidget *parent, const char *name, const QColor &c)
{
    auto *l = new QLabel(QStringLiteral("Ответ"), parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, c);
    l->setPalette(pal);
    return l;
}

// Keys are told apart by the key they sit on, so that they work in the Russian layout too.
bool isKey(int key, int latin, int cyrillic) { return key == latin || key == cyrillic; }

} // namespace

// The build order matters: buildStatus uses labels made in buildTop and buildBottom, buildMenu
// connects to RxRes, and the bookmarks add their submenus to the menu that buildMenu makes.
ViewForm::ViewForm(const Services &services, const QString &programDir, QWidget *parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_programDir(programDir)
{
    setObjectName(QStringLiteral("ViewForm"));
    // The version macro is joined to the literal at compile time; the web page is appended after
    // two spaces only when it is not empty.
    QString caption = QStringLiteral("Verilook v" VERITOR_VERSION);
    const QString web = AboutBox::webPage();
    if (!web.isEmpty())
        caption += u"  "_qs + web;
    setWindowTitle(caption);
    setWindowIcon(Resources::appIcon());

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildTop();
    buildBottom();
    // RxRes is made after both panels but before buildMenu, whose copy and select-all actions
    // connect to it.
    RxRes = new RichTextBox(central);
    RxRes->setObjectName(QStringLiteral("RxRes"));
    RxRes->setReadOnly(true);
    // The text cannot be changed, so undo is off, but mouse and keyboard selection stay so that
    // copying works.
    RxRes->setUndoRedoEnabled(false);
    RxRes->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    RxRes->setLineWrapMode(QTextEdit::WidgetWidth);
    RxRes->setContextMenuPolicy(Qt::NoContextMenu); // the menu opens on the release of the button
    // Mouse events arrive at the viewport, not at the text box itself, so the filter sits on the
    // viewport.
    RxRes->viewport()->installEventFilter(this);
    connect(RxRes, &RichTextBox::linkClicked, this, &ViewForm::linkClick);
    // An inactive window keeps its selection visible.
    QPalette pal = RxRes->palette();
    // Both inactive highlight colours copy the active ones, so the selection looks the same when
    // another window has focus.
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    RxRes->setPalette(pal);
    column->addWidget(panTop);
    column->addWidget(RxRes, 1);
    column->addWidget(panBottom);
    setCentralWidget(central);
    buildStatus();
    buildMenu();
    // Must follow buildMenu, because the two submenus are appended to menuText after its own
    // items, followed by refresh and a cancel item that has no slot and only closes the menu.
    m_bookmarks = new ViewBookmarks(this);
    menuText->addMenu(m_bookmarks->currentMenu());
    menuText->addSeparator();
    menuText->addMenu(m_bookmarks->favouriteMenu());
    menuText->addAction(QStringLiteral("Обновить (F5)"), this, &ViewForm::refresh);
    menuText->addAction(QStringLiteral("Отмена (закрыть меню)"));

    // Centred horizontally on the screen and vertically in the work area, top not above 0.
    setMinimumSize(kDesignWidth, 200);
    m_size.place = [this](const QRect &bounds) {
        RxRes->setUpdatesEnabled(false); // the text is not redrawn while the bounds change
        setGeometry(bounds);
        RxRes->setUpdatesEnabled(true);
    };
    // The design size of 696 by 460 is centred and stored as the normal bounds, then applied once
    // so the window opens at that size.
    m_size.setNormal(WindowPlace::centred(this, QSize(kDesignWidth, kDesignHeight), WindowPlace::Centre::ScreenAcross));
    setGeometry(m_size.normal());

    // Dragging the panels, the status bar or the legend labels moves the window.
    DragMove::install({panTop, panBottom, statusBar(), labGreen, labRed, labBlue, labLegend});
    // An application-wide filter, so handleKey sees keys meant for any widget of this window,
    // including the text box.
    qApp->installEventFilter(this);

    // Made once here as children of this window and kept for the whole run; the print form keeps
    // its text between shows.
    m_openForm = new OpenForm(m_folders, m_programDir, m_services, this);
    m_printForm = new PrintForm(this);
    m_infForm = new InfRxForm(this);
}

// Removes the application-wide filter so that no event reaches this window after it is destroyed.
ViewForm::~ViewForm() { qApp->removeEventFilter(this); }

void ViewForm::buildTop()
{
    panTop = new QFrame(this);
    panTop->setObjectName(QStringLiteral("panTop"));
    panTop->setFrameShape(QFrame::StyledPanel);
    QStyle *st = style();

    BitBtnOpen = bitButton(panTop, "BitBtnOpen", st->standardIcon(QStyle::SP_DialogOpenButton),
                           QStringLiteral("Открыть файл (O)"));
    BitBtnFind = bitButton(panTop, "BitBtnFind", st->standardIcon(QStyle::SP_DirOpenIcon),
                           QStringLiteral("Папки результатов (P)"));
    BitBtnClose =
        bitButton(panTop, "BitBtnClose", st->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Закрыть"));
    BitBtnClose->setToolTip(QStringLiteral("Закрыть программу (Alt + F4)"));

    sbFirst = speedButton(panTop, "sbFirst", st->standardIcon(QStyle::SP_MediaSkipBackward),
                          u"Открыть первый файл в списке"_qs);
    sbPrev = speedButton(panTop, "sbPrev", st->standardIcon(QStyle::SP_MediaSeekBackward), u"Предыдущий (<)"_qs);
    sbNext = speedButton(panTop, "sbNext", st->standardIcon(QStyle::SP_MediaSeekForward), u"Следующий (>)"_qs);
    sbLast = speedButton(panTop, "sbLast", st->standardIcon(QStyle::SP_MediaSkipForward),
                         u"Открыть последний файл в списке"_qs);
    sbDel = speedButton(
        panTop, "sbDel", st->standardIcon(QStyle::SP_TrashIcon),
        u"Удалить текущий файл (только для RTF) в корзину: Delete\r\nУдалить файл с диска: Shift + Delete, Shift + клик по кнопке"_qs);
    sbExpl = speedButton(
        panTop, "sbExpl", st->standardIcon(QStyle::SP_DirIcon),
        u"Открыть папку  в проводнике (F12)\r\nShift + F12, Shift + клик: Найти файл в проводнике, в новом окне"_qs);
    sbFindFirst =
        speedButton(panTop, "sbFindFirst", Glyphs::icon(Glyphs::Kind::Find), u"Начать поиск в тексте (Ctrl + F)"_qs);
    sbFind = speedButton(panTop, "sbFind", Glyphs::icon(Glyphs::Kind::FindNext), u"Продолжить поиск в тексте (F3)"_qs);
    sbHome = speedButton(panTop, "sbHome", Glyphs::icon(Glyphs::Kind::Top), u"Прокрутка на начало текста"_qs);
    sbEnd = speedButton(panTop, "sbEnd", Glyphs::icon(Glyphs::Kind::Bottom), u"Прокрутка на конец текста"_qs);
    sbFindCur = speedButton(
        panTop, "sbFindCur", Glyphs::icon(Glyphs::Kind::FindCursor),
        u"Найти курсор, установить фокус на текст\r\nShift + клик: курсор - на начало текста\r\nCtrl + клик: курсор - в конец текста"_qs);
    sbFont = speedButton(
        panTop, "sbFont", Glyphs::icon(Glyphs::Kind::Font),
        u"Применить избранный шрифт (Pause)\r\nShift + клик: Сохранить избранный шрифт\r\nCtrl + клик: Восстановить шрифт"_qs);
    sbFade = speedButton(panTop, "sbFade", Glyphs::icon(Glyphs::Kind::Fade), QString());
    sbHelp = speedButton(panTop, "sbHelp", st->standardIcon(QStyle::SP_MessageBoxInformation), u"О программе (F1)"_qs);
    sbMaxx = speedButton(panTop, "sbMaxx", st->standardIcon(QStyle::SP_TitleBarMaxButton), u"Размер окна (F11)"_qs);
    sbMinim =
        speedButton(panTop, "sbMinim", st->standardIcon(QStyle::SP_TitleBarMinButton), u"Свернуть (Shift + Escape)"_qs);

    labGreen = legendLabel(panTop, "labGreen", QColor(0, 128, 0));
    labRed = legendLabel(panTop, "labRed", QColor(255, 0, 0));
    labBlue = legendLabel(panTop, "labBlue", QColor(0, 0, 255));
    labLegend = new QLabel(
        Dialogs::screenText(u"Правильный ответ\r\nНеправильный ответ\r\nПравильный, но не названный"_qs), panTop);
    labLegend->setObjectName(QStringLiteral("labLegend"));

    // Each colour stands level with the line of the legend it explains.
    const int line = labLegend->fontMetrics().lineSpacing();
    // Swatches are one line high and bottom-aligned, and the legend is three lines high, so grid
    // row r matches legend line r; with a line spacing of 16 the legend is 48 pixels tall.
    for (QLabel *l : {labGreen, labRed, labBlue}) {
        l->setFixedHeight(line);
        l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    }
    labLegend->setFixedHeight(3 * line);
    auto *legend = new QGridLayout;
    legend->setVerticalSpacing(0);
    legend->setHorizontalSpacing(6);
    legend->setAlignment(Qt::AlignVCenter);
    legend->addWidget(labGreen, 0, 0);
    legend->addWidget(labRed, 1, 0);
    legend->addWidget(labBlue, 2, 0);
    legend->addWidget(labLegend, 0, 1, 3, 1);

    // Two rows of commands on the left, the colour legend on the right.
    auto *files = new QHBoxLayout;
    files->setSpacing(4);
    files->addWidget(BitBtnOpen);
    files->addWidget(BitBtnFind);
    files->addStretch();
    // The stretch before them pushes help, size, minimise and close to the right end of the first
    // row.
    for (QToolButton *b : {sbHelp, sbMaxx, sbMinim})
        files->addWidget(b);
    files->addWidget(BitBtnClose);
    auto *tools = new QHBoxLayout;
    tools->setSpacing(2);
    for (QToolButton *b : {sbFirst, sbPrev, sbNext, sbLast})
        tools->addWidget(b);
    tools->addSpacing(12);
    for (QToolButton *b : {sbDel, sbExpl})
        tools->addWidget(b);
    tools->addSpacing(12);
    for (QToolButton *b : {sbFindFirst, sbFind, sbHome, sbEnd, sbFindCur})
        tools->addWidget(b);
    tools->addSpacing(12);
    for (QToolButton *b : {sbFont, sbFade})
        tools->addWidget(b);
    tools->addStretch();
    auto *commands = new QVBoxLayout;
    commands->setSpacing(2);
    commands->addLayout(files);
    commands->addLayout(tools);
    auto *row = new QHBoxLayout(panTop);
    row->setContentsMargins(6, 4, 6, 4);
    row->addLayout(commands, 1);
    row->addSpacing(16);
    row->addLayout(legend);

    // Modifiers are read when the click happens, so each click sees the keys held at that moment.
    auto mods = [] { return QGuiApplication::keyboardModifiers(); };
    connect(BitBtnOpen, &QPushButton::clicked, this, &ViewForm::openDialog);
    connect(BitBtnFind, &QPushButton::clicked, this, &ViewForm::foldersDialog);
    connect(BitBtnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(sbFirst, &QToolButton::clicked, this, [this] { navigate(ReportFolder::Step::First); });
    connect(sbPrev, &QToolButton::clicked, this, [this] { navigate(ReportFolder::Step::Previous); });
    connect(sbNext, &QToolButton::clicked, this, [this] { navigate(ReportFolder::Step::Next); });
    connect(sbLast, &QToolButton::clicked, this, [this] { navigate(ReportFolder::Step::Last); });
    // Shift picks the alternative delete, the same choice that Shift+Delete makes in handleKey.
    connect(sbDel, &QToolButton::clicked, this, [this, mods] { deleteCurrent(mods() & Qt::ShiftModifier); });
    connect(sbExpl, &QToolButton::clicked, this, [this, mods] { fileManager(mods() & Qt::ShiftModifier); });
    connect(sbFindFirst, &QToolButton::clicked, this, &ViewForm::startFind);
    connect(sbFind, &QToolButton::clicked, this, &ViewForm::findNext);
    connect(sbHome, &QToolButton::clicked, this, [this] { scrollToEnd(false); });
    connect(sbEnd, &QToolButton::clicked, this, [this] { scrollToEnd(true); });
    connect(sbFindCur, &QToolButton::clicked, this, [this, mods] { findCursor(mods()); });
    // Shift is tested before Ctrl, so Shift+Ctrl+click saves the favourite font.
    connect(sbFont, &QToolButton::clicked, this, [this, mods] {
        if (mods() & Qt::ShiftModifier)
            saveFavouriteFont();
        else if (mods() & Qt::ControlModifier)
            restoreFavouriteFont();
        else
            applyFavouriteFontCommand();
    });
    connect(sbFade, &QToolButton::clicked, this, [this, mods] { fade(mods() & Qt::ShiftModifier); });
    connect(sbHelp, &QToolButton::clicked, this, &ViewForm::showAbout);
    connect(sbMaxx, &QToolButton::clicked, this, &ViewForm::toggleSize);
    connect(sbMinim, &QToolButton::clicked, this, &QWidget::showMinimized);
}

void ViewForm::buildBottom()
{
    panBottom = new QFrame(this);
    panBottom->setObjectName(QStringLiteral("panBottom"));
    panBottom->setFrameShape(QFrame::StyledPanel);
    auto *labFiles = new QLabel(QStringLiteral("Файлы в папке:  "), panBottom);
    labFiles->setObjectName(QStringLiteral("labFiles"));
    combFile = new QComboBox(panBottom);
    combFile->setObjectName(QStringLiteral("combFile"));
    // With at most 16 rows visible, a long list scrolls; the minimum contents length keeps the box
    // about 28 characters wide even when the names are short.
    combFile->setMaxVisibleItems(16);
    combFile->setMinimumWidth(260);
    combFile->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combFile->setMinimumContentsLength(28);
    pan = new QLabel(QStringLiteral("0"), panBottom);
    pan->setObjectName(QStringLiteral("pan"));
    pan->setFrameShape(QFrame::Panel);
    pan->setFrameShadow(QFrame::Sunken);
    pan->setAlignment(Qt::AlignCenter);
    pan->setMinimumWidth(56);
    // The label can take focus, and the filter sends its double click to reopen through
    // eventFilter.
    pan->setFocusPolicy(Qt::StrongFocus);
    pan->setToolTip(Dialogs::screenText(u"Номер файла в списке\r\nDblClick: переоткрыть текущий файл"_qs));
    pan->installEventFilter(this);
    eDir = new QLineEdit(panBottom);
    eDir->setObjectName(QStringLiteral("eDir"));
    eDir->setReadOnly(true);
    // Tab skips the folder path, but a click can still select its text for copying.
    eDir->setFocusPolicy(Qt::ClickFocus);

    auto *row = new QHBoxLayout(panBottom);
    row->setContentsMargins(6, 3, 6, 3);
    row->addWidget(labFiles);
    row->addWidget(combFile);
    row->addWidget(pan);
    row->addWidget(eDir, 1);
    DragMove::install({labFiles});

    // activated fires only on the user's choice, not when the index is set from code, so filling
    // the list opens no file.
    connect(combFile, &QComboBox::activated, this, &ViewForm::selectFile);
}

void ViewForm::buildStatus()
{
    // Nine panels: fixed holds each panel's starting text and widths its designed minimum; every
    // label is kept in stbrPanels by index.
    static const int widths[9] = {60, 100, 60, 110, 60, 80, 80, 80, 120};
    static const char *const fixed[9] = {"", "В списке:", "0", "Гиперссылки:", "Выкл.", "Размер:", "", "Изменен:", ""};
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("stbr"));
    bar->setSizeGripEnabled(true);
    for (int i = 0; i < 9; ++i) {
        auto *l = new QLabel(QString::fromUtf8(fixed[i]), bar);
        l->setObjectName(QStringLiteral("stbr%1").arg(i));
        // The dates of this platform's font may be wider than the panel was designed for.
        const int sample = i == 8 ? l->fontMetrics().horizontalAdvance(u" 00.00.0000 00:00:00"_qs) + 12 : 0;
        l->setMinimumWidth(qMax(widths[i], sample));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        bar->addWidget(l);
        stbrPanels[i] = l;
    }
    // A double click on the panels, the status bar or their labels applies the window size again.
    m_sizeHandles = {panTop, panBottom, bar, labGreen, labRed, labBlue, labLegend, findChild<QLabel *>(u"labFiles"_qs)};
    for (int i = 0; i < 9; ++i)
        m_sizeHandles << stbrPanels[i];
    // Each size handle is filtered, so its double click reaches eventFilter and reapplies the
    // size.
    for (QObject *o : std::as_const(m_sizeHandles))
        o->installEventFilter(this);
}

void ViewForm::buildMenu()
{
    menuText = new QMenu(this);
    menuText->setObjectName(QStringLiteral("menuText"));
    miFormat = menuText->addAction(QStringLiteral("Cменить формат TXT <-> RTF"), this, &ViewForm::toggleFormat);
    miWrap = menuText->addAction(QStringLiteral("Перенос по словам"), this, &ViewForm::toggleWrap);
    miWrap->setCheckable(true);
    // Checked from the start, to match the WidgetWidth wrap set on RxRes in the constructor.
    miWrap->setChecked(true);
    miHref = menuText->addAction(QStringLiteral("Открывать гиперссылки"), this, &ViewForm::toggleLinks);
    miHref->setCheckable(true);
    menuText->addAction(QStringLiteral("Настройки программы"), this, &ViewForm::showSettings);
    menuText->addSeparator();
    menuText->addAction(QStringLiteral("Информация (F9)"), this, &ViewForm::showInfo);
    miCopy = menuText->addAction(QStringLiteral("Копировать (Ctrl + C)"), RxRes, &QTextEdit::copy);
    menuText->addAction(QStringLiteral("Копировать цитату с закладкой (Shift + C)"), this,
                        [this] { m_bookmarks->copyQuote(); });
    menuText->addAction(QStringLiteral("Выделить все (Ctrl + A)"), RxRes, &QTextEdit::selectAll);
    menuText->addSeparator();
    menuText->addAction(QStringLiteral("Редактор, печать (F2)"), this, &ViewForm::showEditor);
    menuText->addAction(QStringLiteral("Поиск (Ctrl + F)"), this, &ViewForm::startFind);
    QMenu *font = menuText->addMenu(QStringLiteral("Шрифт"));
    font->addAction(QStringLiteral("Применить (Pause)"), this, &ViewForm::applyFavouriteFontCommand);
    font->addAction(QStringLiteral("Выбрать (F6)"), this, &ViewForm::chooseFavouriteFont);
    font->addSeparator();
    font->addAction(QStringLiteral("Сохранить"), this, &ViewForm::saveFavouriteFont);
    font->addAction(QStringLiteral("Восстановить"), this, &ViewForm::restoreFavouriteFont);
    // The two bookmark submenus follow when the bookmarks are made.
}

// Copy is enabled only when there is a selection; popup returns at once rather than waiting for a
// choice.
void ViewForm::textMenu(const QPoint &globalPos)
{
    miCopy->setEnabled(RxRes->textCursor().hasSelection());
    menuText->popup(globalPos);
}

bool ViewForm::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Keys of this window are taken before any of its controls sees them.
        auto *w = qobject_cast<QWidget *>(watched);
        // window() == this keeps the keys of other top-level windows, such as the dialogs, out of
        // handleKey; a handled key is swallowed.
        if (w && w->window() == this && handleKey(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    }
    case QEvent::MouseButtonRelease:
        if (watched == RxRes->viewport()) {
            auto *me = static_cast<QMouseEvent *>(event);
            // The text box has no context menu of its own, so a right-button release on its
            // viewport opens this one and is consumed there.
            if (me->button() == Qt::RightButton) {
                textMenu(me->globalPosition().toPoint());
                return true;
            }
        }
        break;
    case QEvent::MouseButtonDblClick:
        // The file number label is tested before the size handles, so its double click reopens the
        // file.
        if (watched == pan) {
            reopen();
            return true;
        }
        if (m_sizeHandles.contains(watched)) {
            applySize();
            return true;
        }
        break;
    default: break;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool ViewForm::handleKey(QKeyEvent *e)
{
    // Only Shift, Ctrl and Alt count; other modifier flags, such as the keypad flag, are masked
    // out so they do not break the exact comparisons below.
    const Qt::KeyboardModifiers m = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool shift = m & Qt::ShiftModifier;
    const int k = e->key();
    // The first match wins. Pause, O, P and the F keys ignore modifiers, so Ctrl+F1 still shows
    // the about box, while the letter keys with an exact modifier need exactly that one.
    if (k == Qt::Key_Pause) {
        applyFavouriteFontCommand();
    } else if (k == Qt::Key_Escape && m == Qt::ShiftModifier) {
        showMinimized();
    } else if (k == Qt::Key_Delete && (m == Qt::NoModifier || m == Qt::ShiftModifier)) {
        deleteCurrent(shift);
    } else if (isKey(k, Qt::Key_C, 0x0421) && m == Qt::ShiftModifier) {
        m_bookmarks->copyQuote();
    } else if (isKey(k, Qt::Key_F, 0x0410) && m == Qt::ControlModifier) {
        startFind();
    } else if (isKey(k, Qt::Key_H, 0x0420) && m == Qt::ShiftModifier) {
        setCaretPosition();
    } else if (isKey(k, Qt::Key_O, 0x0429)) {
        openDialog();
    } else if (isKey(k, Qt::Key_P, 0x0417)) {
        foldersDialog();
    } else if (k == Qt::Key_F1) {
        showAbout();
    } else if (k == Qt::Key_F2) {
        showEditor();
    } else if (k == Qt::Key_F3) {
        findNext();
    } else if (k == Qt::Key_F5) {
        refresh();
    } else if (k == Qt::Key_F6) {
        chooseFavouriteFont();
    } else if (k == Qt::Key_F7 || k == Qt::Key_F8) {
        scrollText(k == Qt::Key_F8, shift);
    } else if (k == Qt::Key_F9) {
        showInfo();
    } else if (k == Qt::Key_F11) {
        toggleSize();
    } else if (k == Qt::Key_F12) {
        fileManager(shift);
    } else if ((isKey(k, Qt::Key_Comma, 0x0411) || k == Qt::Key_Less) && !(m & Qt::ControlModifier)) {
        navigate(ReportFolder::Step::Previous);
    } else if ((isKey(k, Qt::Key_Period, 0x042E) || k == Qt::Key_Greater) && !(m & Qt::ControlModifier)) {
        navigate(ReportFolder::Step::Next);
    } else {
        // Unhandled keys go on to the control they were meant for.
        return false;
    }
    return true;
}

void ViewForm::closeEvent(QCloseEvent *event)
{
    // Closing is quiet only when the noVpr option is set and the editor holds no text; otherwise
    // the user must agree.
    const bool quiet = m_options.noVpr && m_printForm->isEmpty();
    if (!quiet && !ask(QStringLiteral("Закрыть программу?"))) {
        event->ignore();
        return;
    }
    // Written only after the close is agreed, so a refused close leaves the auto-bookmark
    // unchanged.
    m_bookmarks->writeAuto();
    event->accept();
}

void ViewForm::toggleSize() { m_size.toggle(); }

void ViewForm::applySize() { m_size.apply(); }

void ViewForm::showMessage(const QString &text)
{
    m_services.dialogs.message(Icon::Information, QStringLiteral("Verilook"), text);
}

// True only on Yes; any other answer, including dismissing the dialog, counts as no.
bool ViewForm::ask(const QString &text)
{
    return m_services.dialogs.question(QStringLiteral("Verilook"), text) == Answer::Yes;
}

void ViewForm::playSound(int n) { ViewSounds::play(m_services.sound, m_programDir, n); }

void ViewForm::beep() { m_services.sound.beep(); }

void ViewForm::showAbout()
{
    AboutContent about;
    about.text = u"Просмотр результатов тестов\r\nдля Veritor v" VERITOR_VERSION ""_qs;
    // The folder is joined directly to the relative path, so programDir is expected to end with a
    // separator.
    about.helpFile = m_programDir + u"Help/help.htm"_qs;
    m_services.dialogs.about(about);
}

// The info form gets the current path and the text cursor, so it can report on the caret or the
// selection.
void ViewForm::showInfo() { m_infForm->showFor(currentPath(), RxRes->textCursor()); }

// Shown modally: this call returns only when the editor is closed.
void ViewForm::showEditor() { m_printForm->exec(); }
