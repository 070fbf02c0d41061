/*
 * Runs the resizable editor window, where text is edited, formatted, saved, printed and searched.
 * A RichTextBox holds the text, and a RichTextActions panel supplies the formatting and editing
 * buttons and actions. This class lays those out beside its own save, print, folder and size
 * buttons and builds the right-click menu. Key presses reach handleKey both from the window and,
 * through an event filter, from the text box. The main ViewForm supplies services, sounds, the
 * program folder, the current path and the information box. The find dialog is made on first use.
 */
#include "PrintForm.h"
#include "WindowPlace.h"

#include "DragMove.h"
#include "FindDialog.h"
#include "InfRxForm.h"
#include "RichTextActions.h"
#include "RichTextBox.h"
#include "Services.h"
#include "viewer/ExtractSave.h"
#include "ViewForm.h"
#include "ViewSounds.h"

#include <QAction>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

PrintForm::PrintForm(ViewForm *main)
    : QDialog(main, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
    , m_main(main)
{
    setObjectName(QStringLiteral("PrintForm"));
    RxPrint = new RichTextBox(this);
    RxPrint->setObjectName(QStringLiteral("RxPrint"));
    RxPrint->setLineWrapMode(QTextEdit::WidgetWidth);
    RxPrint->setContextMenuPolicy(Qt::NoContextMenu);
    // Both the box and its viewport are filtered: the box for keys, the viewport for the right
    // mouse button that opens the menu.
    RxPrint->installEventFilter(this);
    RxPrint->viewport()->installEventFilter(this);
    QPalette pal = RxPrint->palette();
    // The inactive highlight takes the active colours, so a selection stays visible while the find
    // dialog or another window has focus.
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    RxPrint->setPalette(pal);
    RichTextActions::Options options;
    options.font = RichTextActions::FontCommand::ThenColour;
    options.beepWithoutSelection = true;
    options.iconExtent = 20;
    // The panel is made before the buttons and the menu, which both take their items from it.
    m_panel = new RichTextActions(RxPrint, main->services(), options, this);

    buildButtons();
    buildMenu();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(panTop);
    column->addWidget(RxPrint, 1);
    column->addWidget(panBottom);

    setMinimumSize(kDesignWidth, 100);
    // The normal geometry is the design size centred across the screen; kDesignWidth also serves
    // as the minimum width.
    m_size.setNormal(WindowPlace::centred(this, QSize(kDesignWidth, kDesignHeight), WindowPlace::Centre::ScreenAcross));
    m_size.apply();
    DragMove::install({panBottom});
    updateCaption();
}

void PrintForm::buildButtons()
{
    QStyle *st = style();
    RichTextActions &p = *m_panel;
    panTop = new QFrame(this);
    panTop->setObjectName(QStringLiteral("panTop"));
    panTop->setFrameShape(QFrame::StyledPanel);
    // The style mark sits in a slot of its own beside the style buttons and moves within it.
    QWidget *markSlot = p.makeButtonsOf(*this, panTop, u"Выделить все"_qs, u"Шрифт"_qs, QColor(200, 40, 40), 30);

    sbPaste = p.button(p.pasteAndSelect, panTop, "sbPaste",
                       u"Вставить текст из буфера обмена в редактор и выделить его"_qs, u"Вставить"_qs);
    sbPaste->setIcon(st->standardIcon(QStyle::SP_FileDialogNewFolder));

    auto *top = new QHBoxLayout(panTop);
    top->setContentsMargins(6, 2, 6, 2);
    top->setSpacing(2);
    for (QToolButton *b : {sbFont, sbCol, sbBold, sbItalic, sbUnderline})
        top->addWidget(b);
    top->addWidget(markSlot);
    top->addSpacing(12);
    for (QToolButton *b : {sbPaste, sbSelAll, sbUndo, sbRedo})
        top->addWidget(b);
    top->addStretch();

    panBottom = new QFrame(this);
    panBottom->setObjectName(QStringLiteral("panBottom"));
    panBottom->setFrameShape(QFrame::StyledPanel);
    sbSave = p.toolButton(panBottom, "sbSave", u"Сохранить (Ctrl + S)"_qs, u"Сохранить"_qs);
    sbSave->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    sbPrint = p.toolButton(panBottom, "sbPrint", u"Печать (Ctrl + P)"_qs, u"Печать"_qs);
    sbPrint->setIcon(st->standardIcon(QStyle::SP_FileIcon));
    sbExpl = p.toolButton(panBottom, "sbExpl", u"Открыть папку  Save в проводнике"_qs, u"Папка Save"_qs);
    sbExpl->setIcon(st->standardIcon(QStyle::SP_DirOpenIcon));
    sbMaxx = p.toolButton(panBottom, "sbMaxx", u"Размер окна (F11)"_qs);
    sbMaxx->setIcon(st->standardIcon(QStyle::SP_TitleBarMaxButton));
    // Only the three main bottom buttons show text beside the icon; the size button stays
    // icon-only.
    for (QToolButton *b : {sbSave, sbPrint, sbExpl})
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto *bottom = new QHBoxLayout(panBottom);
    bottom->setContentsMargins(6, 2, 6, 2);
    bottom->addWidget(sbSave);
    bottom->addWidget(sbPrint);
    bottom->addWidget(sbExpl);
    bottom->addStretch();
    bottom->addWidget(sbMaxx);

    connect(sbSave, &QToolButton::clicked, this, &PrintForm::save);
    connect(sbPrint, &QToolButton::clicked, this, &PrintForm::print);
    connect(sbExpl, &QToolButton::clicked, this, &PrintForm::openFolder);
    connect(sbMaxx, &QToolButton::clicked, this, &PrintForm::toggleSize);
}

void PrintForm::buildMenu()
{
    const RichTextActions &p = *m_panel;
    menuText = new QMenu(this);
    menuText->setObjectName(QStringLiteral("menuText"));
    menuText->addAction(QStringLiteral("Cменить формат TXT <-> RTF"), this, &PrintForm::switchFormat);
    miWrap = menuText->addAction(QStringLiteral("Перенос по словам"), this, &PrintForm::toggleWrap);
    miWrap->setCheckable(true);
    miWrap->setChecked(true);
    QMenu *find = menuText->addMenu(QStringLiteral("Поиск, замена, информация"));
    find->addAction(QStringLiteral("Начать поиск (Ctrl + F)"), this, &PrintForm::startFind);
    find->addSeparator();
    find->addAction(QStringLiteral("Продолжить поиск (F3)"), this, &PrintForm::findNext);
    find->addSeparator();
    find->addAction(QStringLiteral("Замена (F7)"), this, &PrintForm::startReplace);
    find->addAction(QStringLiteral("Информация (F9)"), this, &PrintForm::showInfo);
    menuAlign = menuText->addMenu(QStringLiteral("Выравнивание  (для RTF)"));
    menuAlign->addActions({p.alignLeft, p.alignCentre, p.alignRight});
    // The editing items are the panel's actions, which the buttons and keys share.
    p.nameMenuItemsOf(*this);
    miPaste->setText(QStringLiteral("Вставить (Ctrl + V)"));
    menuText->addSeparator();
    menuText->addAction(miUndo);
    menuText->addSeparator();
    menuText->addActions({miCopy, miCut, miDelete});
    menuText->addSeparator();
    menuText->addActions({miPaste, p.selectAll});
    menuText->addSeparator();
    menuText->addAction(QStringLiteral("Курсор на начало (Ctrl + F1)"), this, [this] { caretTo(false); });
    menuText->addAction(QStringLiteral("Курсор на конец текста (Ctrl + F2)"), this, [this] { caretTo(true); });
    menuText->addSeparator();
    // This action has no slot, so choosing it only closes the menu.
    menuText->addAction(QStringLiteral("Отмена (закрыть меню)"));
}

void PrintForm::textMenu(const QPoint &globalPos) { menuText->popup(globalPos); }

bool PrintForm::plainMode() const { return RxPrint->isPlainMode(); }

bool PrintForm::isEmpty() const { return RxPrint->document()->isEmpty(); }

void PrintForm::updateCaption()
{
    const bool plain = plainMode();
    setWindowTitle(plain ? QStringLiteral("Редактор, печать [формат: TXT]")
                         : QStringLiteral("Редактор, печать [формат: RTF]"));
    // Plain mode disables the panel's formatting and the alignment submenu; rich mode enables
    // them.
    m_panel->setFormattingEnabled(!plain);
    menuAlign->setEnabled(!plain);
}

// Returns the saved path. It returns an empty string when the text is empty, the save folder can't
// be made ready, the name already exists, the user declines, or writing fails.
QString PrintForm::save()
{
    const QString dir = m_main->programDir();
    if (isEmpty() || !ExtractSave::ensureSaveDir(dir))
        return QString();
    const Services &s = m_main->services();
    // The name is built from the clock's current time and the text mode.
    const QString name = ExtractSave::fileName(dir, s.clock.now(), plainMode());
    if (QFileInfo::exists(name))
        return QString(); // a second save within the same second
    if (s.dialogs.question(QStringLiteral("Verilook"), ExtractSave::saveQuestion(name, plainMode())) != Answer::Yes)
        return QString();
    // As RTF in rich mode, as Windows-1251 text in plain mode.
    if (!RxPrint->saveFile(name)) {
        s.dialogs.error(QStringLiteral("Verilook"), u"Ошибка записи файла:\r"_qs + name);
        return QString();
    }
    m_main->playSound(ViewSounds::Save);
    return name;
}

bool PrintForm::print()
{
    // Refuses an empty text and stops if the save folder can't be made ready, before any question
    // is asked.
    if (isEmpty() || !ExtractSave::ensureSaveDir(m_main->programDir()))
        return false;
    const Services &s = m_main->services();
    if (s.dialogs.question(QStringLiteral("Verilook"), QStringLiteral("Печатать?")) != Answer::Yes)
        return false;
    // A false return from the printing service is reported as a missing default printer.
    if (!s.printing.print(*RxPrint->document(), QStringLiteral("Редактор Verilook"))) {
        s.dialogs.error(QStringLiteral("Verilook"), QStringLiteral("Принтер по умолчанию не найден."));
        return false;
    }
    return true;
}

void PrintForm::openFolder()
{
    const QString dir = m_main->programDir();
    if (!ExtractSave::ensureSaveDir(dir))
        return;
    // The sound plays only when the shell opened the folder.
    if (m_main->services().shell.openPath(ExtractSave::saveDir(dir)))
        m_main->playSound(ViewSounds::Select);
}

void PrintForm::switchFormat()
{
    QString question = QStringLiteral("Сменить формат текста?");
    // Leaving rich mode adds a warning that the formatting will be lost.
    if (!plainMode())
        question += u"\r\n\r\nRTF-форматирование текста будет потеряно!"_qs;
    if (m_main->services().dialogs.question(QStringLiteral("Verilook"), question) != Answer::Yes)
        return;
    RxPrint->setPlainMode(!plainMode()); // the text stays; going to plain text drops its formats
    updateCaption();
    m_main->playSound(ViewSounds::Book);
}

void PrintForm::toggleWrap()
{
    // The checked state drives the mode; it starts checked, matching the WidgetWidth set in the
    // constructor.
    RxPrint->setLineWrapMode(miWrap->isChecked() ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    m_main->playSound(ViewSounds::Next);
}

void PrintForm::caretTo(bool end)
{
    if (isEmpty())
        return;
    // Ctrl+F1 goes to the start and Ctrl+F2 to the end. Focus and scrolling follow so the caret is
    // visible at once.
    RxPrint->moveCursor(end ? QTextCursor::End : QTextCursor::Start);
    RxPrint->setFocus();
    RxPrint->ensureCursorVisible();
    m_main->playSound(ViewSounds::Book);
}

void PrintForm::startFind()
{
    if (isEmpty())
        return;
    // An empty search keeps the dialog's action buttons disabled until text is typed.
    findDialog()->start(QString(), false);
}

void PrintForm::findNext()
{
    if (!RxPrint->findNext())
        m_main->beep();
}

FindDialog *PrintForm::findDialog()
{
    // The dialog is made once and kept; every notFound it emits beeps through the main window.
    if (!m_find) {
        m_find = new FindDialog(RxPrint, this);
        connect(m_find, &FindDialog::notFound, m_main, &ViewForm::beep);
    }
    return m_find;
}

void PrintForm::startReplace()
{
    if (isEmpty())
        return;
    // The selection, cut to 255 characters, becomes the search text.
    findDialog()->start(RxPrint->textCursor().selectedText().left(255), true);
}

// The information box belongs to the main window and always shows that window's current path,
// together with this box's caret.
void PrintForm::showInfo() { m_main->infForm()->showFor(m_main->currentPath(), RxPrint->textCursor()); }

void PrintForm::toggleSize() { m_size.toggle(); }

void PrintForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each showing gives the text box the focus, so typing and the filtered keys go to it.
    RxPrint->setFocus();
}

void PrintForm::changeEvent(QEvent *event)
{
    // Runs each time the window becomes active, not when it loses activation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_panel->restMark();
    QDialog::changeEvent(event);
}

bool PrintForm::handleKey(QKeyEvent *e)
{
    // Only Shift, Ctrl and Alt are compared, so other modifier flags can't spoil the match. ctrl
    // means Ctrl alone, so Ctrl+Shift+F is not taken as Ctrl+F.
    const Qt::KeyboardModifiers m = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int k = e->key();
    const bool ctrl = m == Qt::ControlModifier;
    // Escape closes the window through reject; keys matching no branch fall through to return
    // false.
    if (k == Qt::Key_Escape && m == Qt::NoModifier)
        reject();
    else if (ctrl && (k == Qt::Key_F || k == 0x0410))
        startFind();
    else if (ctrl && (k == Qt::Key_P || k == 0x0417))
        print();
    else if (ctrl && (k == Qt::Key_S || k == 0x042B))
        save();
    else if (ctrl && (k == Qt::Key_F1 || k == Qt::Key_F2))
        caretTo(k == Qt::Key_F2);
    else if (m == Qt::NoModifier && k == Qt::Key_F3)
        findNext();
    else if (m == Qt::NoModifier && k == Qt::Key_F7)
        startReplace();
    else if (m == Qt::NoModifier && k == Qt::Key_F9)
        showInfo();
    else if (m == Qt::NoModifier && k == Qt::Key_F11)
        toggleSize();
    else
        return false;
    // True tells both callers that the key was used.
    return true;
}

void PrintForm::keyPressEvent(QKeyEvent *event)
{
    // Keys that handleKey leaves alone keep the dialog's normal behaviour.
    if (!handleKey(event))
        QDialog::keyPressEvent(event);
}

bool PrintForm::eventFilter(QObject *watched, QEvent *event)
{
    // Handled keys are swallowed so the text box doesn't also act on them.
    if (watched == RxPrint && event->type() == QEvent::KeyPress) {
        if (handleKey(static_cast<QKeyEvent *>(event)))
            return true;
    } else if (watched == RxPrint && event->type() == QEvent::ShortcutOverride) {
        // Ctrl+F, Ctrl+P and the like are the window's, not the text box's; the editing keys
        // (Ctrl+Z, Ctrl+Y, alignment...) are the panel's.
        auto *e = static_cast<QKeyEvent *>(event);
        // Accepting the override makes Qt deliver the key as a normal key press instead of a
        // shortcut, so the KeyPress branch above gets it.
        if ((e->modifiers() & Qt::ControlModifier) && !m_panel->isPanelKey(e))
            e->accept();
    } else if (watched == RxPrint->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::RightButton) {
            // Swallowing the release keeps the text box from acting on it; the box's built-in
            // context menu is off.
            textMenu(me->globalPosition().toPoint());
            return true;
        }
    }
    // Every other event passes on unchanged.
    return QDialog::eventFilter(watched, event);
}
