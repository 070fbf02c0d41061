#include "PrintForm.h"

#include "DragMove.h"
#include "FindDialog.h"
#include "InfRxForm.h"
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
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *tool(QWidget *parent, const char *name, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(Dialogs::screenText(hint));
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    b->setIconSize(QSize(20, 20));
    b->setMinimumSize(28, 28);
    return b;
}

QToolButton *letter(QWidget *parent, const char *name, const QString &text, const QString &hint,
                    void (QFont::*style)(bool))
{
    QToolButton *b = tool(parent, name, hint);
    b->setText(text);
    QFont f = b->font();
    f.setPointSize(f.pointSize() + 2);
    (f.*style)(true);
    b->setFont(f);
    return b;
}

QPixmap markPicture()
{
    QPixmap pm(10, 10);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 40));
    const QPointF tri[] = {{1, 1}, {9, 5}, {1, 9}};
    p.drawPolygon(tri, 3);
    return pm;
}

} // namespace

PrintForm::PrintForm(ViewForm *main)
    : QDialog(main, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
    , m_main(main)
{
    setObjectName(QStringLiteral("PrintForm"));
    RxPrint = new RichTextBox(this);
    RxPrint->setObjectName(QStringLiteral("RxPrint"));
    RxPrint->setLineWrapMode(QTextEdit::WidgetWidth);
    RxPrint->setContextMenuPolicy(Qt::NoContextMenu);
    RxPrint->installEventFilter(this);
    RxPrint->viewport()->installEventFilter(this);
    QPalette pal = RxPrint->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    RxPrint->setPalette(pal);

    buildButtons();
    buildMenu();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(panTop);
    column->addWidget(RxPrint, 1);
    column->addWidget(panBottom);

    timStyle = new QTimer(this);
    timStyle->setObjectName(QStringLiteral("timStyle"));
    timStyle->setInterval(1000);
    timStyle->setSingleShot(true);
    connect(timStyle, &QTimer::timeout, this, [this] { im->move(im->x(), m_markRest); });

    connect(RxPrint, &QTextEdit::undoAvailable, sbUndo, &QWidget::setEnabled);
    connect(RxPrint, &QTextEdit::redoAvailable, sbRedo, &QWidget::setEnabled);
    sbUndo->setEnabled(false);
    sbRedo->setEnabled(false);

    setMinimumSize(kDesignWidth, 100);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        const QRect work = screen->availableGeometry();
        m_normal = QRect(s.x() + (s.width() - kDesignWidth) / 2,
                         qMax(0, work.y() + (work.height() - kDesignHeight) / 2), kDesignWidth, kDesignHeight);
    } else {
        m_normal = QRect(0, 0, kDesignWidth, kDesignHeight);
    }
    setGeometry(m_normal);
    DragMove::install({panBottom});
    updateCaption();
}

void PrintForm::buildButtons()
{
    QStyle *st = style();
    panTop = new QFrame(this);
    panTop->setObjectName(QStringLiteral("panTop"));
    panTop->setFrameShape(QFrame::StyledPanel);
    sbFont = tool(panTop, "sbFont", u"Выбрать шрифт выделенного фрагмента"_qs);
    sbFont->setText(QStringLiteral("Шрифт"));
    sbFont->setToolButtonStyle(Qt::ToolButtonTextOnly);
    sbCol = tool(panTop, "sbCol", u"Цвет выделенного текста"_qs);
    {
        QPixmap pm(20, 20);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        const QColor colours[] = {QColor(220, 0, 0), QColor(0, 150, 0), QColor(0, 0, 220)};
        for (int i = 0; i < 3; ++i)
            p.fillRect(2 + i * 6, 4, 5, 12, colours[i]);
        p.end();
        sbCol->setIcon(QIcon(pm));
    }
    sbBold = letter(panTop, "sbBold", QStringLiteral("Ж"), u"Полужирный"_qs, &QFont::setBold);
    sbItalic = letter(panTop, "sbItalic", QStringLiteral("К"), u"Курсив"_qs, &QFont::setItalic);
    sbUnderline = letter(panTop, "sbUnderline", QStringLiteral("Ч"), u"Подчеркнутый"_qs, &QFont::setUnderline);
    // The style mark sits in a slot of its own beside the style buttons and moves within it.
    auto *markSlot = new QWidget(panTop);
    markSlot->setFixedSize(12, 30);
    im = new QLabel(markSlot);
    im->setObjectName(QStringLiteral("im"));
    im->setPixmap(markPicture());
    im->setFixedSize(10, 10);
    m_markRest = 30 / 2 - 5;
    im->move(1, m_markRest);

    sbPaste = tool(panTop, "sbPaste", u"Вставить текст из буфера обмена в редактор и выделить его"_qs);
    sbPaste->setIcon(st->standardIcon(QStyle::SP_FileDialogNewFolder));
    sbPaste->setText(QStringLiteral("Вставить"));
    sbPaste->setToolButtonStyle(Qt::ToolButtonTextOnly);
    sbSelAll = tool(panTop, "sbSelAll", u"Выделить весь текст в редакторе,\r\nустановить фокус."_qs);
    sbSelAll->setText(QStringLiteral("Выделить все"));
    sbSelAll->setToolButtonStyle(Qt::ToolButtonTextOnly);
    sbUndo = tool(panTop, "sbUndo", u"Отменить (Ctrl + Z)"_qs);
    sbUndo->setIcon(st->standardIcon(QStyle::SP_ArrowBack));
    sbRedo = tool(panTop, "sbRedo", u"Восстановить (Ctrl + Y)"_qs);
    sbRedo->setIcon(st->standardIcon(QStyle::SP_ArrowForward));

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
    sbSave = tool(panBottom, "sbSave", u"Сохранить (Ctrl + S)"_qs);
    sbSave->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    sbSave->setText(QStringLiteral("Сохранить"));
    sbPrint = tool(panBottom, "sbPrint", u"Печать (Ctrl + P)"_qs);
    sbPrint->setIcon(st->standardIcon(QStyle::SP_FileIcon));
    sbPrint->setText(QStringLiteral("Печать"));
    sbExpl = tool(panBottom, "sbExpl", u"Открыть папку  Save в проводнике"_qs);
    sbExpl->setIcon(st->standardIcon(QStyle::SP_DirOpenIcon));
    sbExpl->setText(QStringLiteral("Папка Save"));
    sbMaxx = tool(panBottom, "sbMaxx", u"Размер окна (F11)"_qs);
    sbMaxx->setIcon(st->standardIcon(QStyle::SP_TitleBarMaxButton));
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
    connect(sbFont, &QToolButton::clicked, this, &PrintForm::chooseFont);
    connect(sbCol, &QToolButton::clicked, this, &PrintForm::chooseColor);
    connect(sbBold, &QToolButton::clicked, this, &PrintForm::toggleBold);
    connect(sbItalic, &QToolButton::clicked, this, &PrintForm::toggleItalic);
    connect(sbUnderline, &QToolButton::clicked, this, &PrintForm::toggleUnderline);
    connect(sbPaste, &QToolButton::clicked, this, &PrintForm::pasteSelected);
    connect(sbSelAll, &QToolButton::clicked, this, &PrintForm::selectAllText);
    connect(sbUndo, &QToolButton::clicked, RxPrint, &QTextEdit::undo);
    connect(sbRedo, &QToolButton::clicked, RxPrint, &QTextEdit::redo);
}

void PrintForm::buildMenu()
{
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
    menuAlign->addAction(QStringLiteral("По левому краю (Ctrl + L)"), this, [this] { setAlignment(Qt::AlignLeft); });
    menuAlign->addAction(QStringLiteral("По центру (Ctrl + E)"), this, [this] { setAlignment(Qt::AlignHCenter); });
    menuAlign->addAction(QStringLiteral("По правому краю (Ctrl + R)"), this, [this] { setAlignment(Qt::AlignRight); });
    menuText->addSeparator();
    miUndo = menuText->addAction(QStringLiteral("Отменить (Ctrl + Z)"), RxPrint, &QTextEdit::undo);
    menuText->addSeparator();
    miCopy = menuText->addAction(QStringLiteral("Копировать (Ctrl + C)"), RxPrint, &QTextEdit::copy);
    miCut = menuText->addAction(QStringLiteral("Вырезать (Ctrl + X)"), RxPrint, &QTextEdit::cut);
    miDelete =
        menuText->addAction(QStringLiteral("Удалить"), this, [this] { RxPrint->textCursor().removeSelectedText(); });
    menuText->addSeparator();
    miPaste = menuText->addAction(QStringLiteral("Вставить (Ctrl + V)"), RxPrint, &QTextEdit::paste);
    menuText->addAction(QStringLiteral("Выделить все (Ctrl + A)"), RxPrint, &QTextEdit::selectAll);
    menuText->addSeparator();
    menuText->addAction(QStringLiteral("Курсор на начало (Ctrl + F1)"), this, [this] { caretTo(false); });
    menuText->addAction(QStringLiteral("Курсор на конец текста (Ctrl + F2)"), this, [this] { caretTo(true); });
    menuText->addSeparator();
    menuText->addAction(QStringLiteral("Отмена (закрыть меню)"));
}

void PrintForm::textMenu(const QPoint &globalPos)
{
    const bool selected = RxPrint->textCursor().hasSelection();
    miUndo->setEnabled(RxPrint->document()->isUndoAvailable());
    miPaste->setEnabled(RxPrint->canPaste());
    miCopy->setEnabled(selected);
    miCut->setEnabled(selected);
    miDelete->setEnabled(selected);
    menuText->popup(globalPos);
}

bool PrintForm::plainMode() const { return RxPrint->isPlainMode(); }

bool PrintForm::isEmpty() const { return RxPrint->document()->isEmpty(); }

void PrintForm::updateCaption()
{
    const bool plain = plainMode();
    setWindowTitle(plain ? QStringLiteral("Редактор, печать [формат: TXT]")
                         : QStringLiteral("Редактор, печать [формат: RTF]"));
    for (QWidget *w : std::initializer_list<QWidget *>{sbFont, sbCol, sbBold, sbItalic, sbUnderline})
        w->setEnabled(!plain);
    menuAlign->setEnabled(!plain);
}

QString PrintForm::save()
{
    const QString dir = m_main->programDir();
    if (isEmpty() || !ExtractSave::ensureSaveDir(dir))
        return QString();
    const Services &s = m_main->services();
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
    if (isEmpty() || !ExtractSave::ensureSaveDir(m_main->programDir()))
        return false;
    const Services &s = m_main->services();
    if (s.dialogs.question(QStringLiteral("Verilook"), QStringLiteral("Печатать?")) != Answer::Yes)
        return false;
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
    if (m_main->services().shell.openPath(ExtractSave::saveDir(dir)))
        m_main->playSound(ViewSounds::Select);
}

void PrintForm::switchFormat()
{
    QString question = QStringLiteral("Сменить формат текста?");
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
    RxPrint->setLineWrapMode(miWrap->isChecked() ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    m_main->playSound(ViewSounds::Next);
}

bool PrintForm::needSelection()
{
    if (RxPrint->textCursor().hasSelection())
        return true;
    m_main->beep();
    return false;
}

void PrintForm::markStyle(bool on)
{
    im->move(im->x(), m_markRest + (on ? -4 : 4));
    timStyle->start();
}

void PrintForm::chooseFont()
{
    if (!needSelection())
        return;
    const QTextCharFormat now = RxPrint->selectionFormat();
    const auto font = m_main->services().dialogs.chooseFont(QStringLiteral("Шрифт"), now.font());
    if (!font)
        return;
    RxPrint->setSelectionFont(*font);
    // Qt's font dialog has no colour of its own: the colour is asked right after it.
    if (const auto color =
            m_main->services().dialogs.chooseColor(QStringLiteral("Цвет шрифта"), now.foreground().color()))
        RxPrint->setSelectionColor(*color);
}

void PrintForm::chooseColor()
{
    if (!needSelection())
        return;
    const QColor now = RxPrint->selectionFormat().foreground().color();
    const auto color = m_main->services().dialogs.chooseColor(QStringLiteral("Цвет"), now);
    if (!color)
        return;
    RxPrint->setSelectionColor(*color);
    markStyle(true);
}

void PrintForm::toggleBold()
{
    if (!needSelection())
        return;
    const bool on = RxPrint->selectionFormat().fontWeight() <= QFont::Normal;
    RxPrint->setSelectionBold(on);
    markStyle(on);
}

void PrintForm::toggleItalic()
{
    if (!needSelection())
        return;
    const bool on = !RxPrint->selectionFormat().fontItalic();
    RxPrint->setSelectionItalic(on);
    markStyle(on);
}

void PrintForm::toggleUnderline()
{
    if (!needSelection())
        return;
    const bool on = !RxPrint->selectionFormat().fontUnderline();
    RxPrint->setSelectionUnderline(on);
    markStyle(on);
}

void PrintForm::setAlignment(Qt::Alignment a)
{
    if (!plainMode())
        RxPrint->setParagraphAlignment(a);
}

void PrintForm::pasteSelected()
{
    if (!RxPrint->canPaste())
        return;
    const int start = RxPrint->textCursor().selectionStart();
    RxPrint->paste();
    QTextCursor c = RxPrint->textCursor();
    const int end = c.position();
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    RxPrint->setTextCursor(c);
    RxPrint->setFocus();
}

void PrintForm::selectAllText()
{
    RxPrint->selectAll();
    RxPrint->setFocus();
}

void PrintForm::caretTo(bool end)
{
    if (isEmpty())
        return;
    RxPrint->moveCursor(end ? QTextCursor::End : QTextCursor::Start);
    RxPrint->setFocus();
    RxPrint->ensureCursorVisible();
    m_main->playSound(ViewSounds::Book);
}

void PrintForm::startFind()
{
    if (isEmpty())
        return;
    findDialog()->start(QString(), false);
}

void PrintForm::findNext()
{
    if (!RxPrint->findNext())
        m_main->beep();
}

FindDialog *PrintForm::findDialog()
{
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
    findDialog()->start(RxPrint->textCursor().selectedText().left(255), true);
}

void PrintForm::showInfo() { m_main->infForm()->showFor(m_main->currentPath(), RxPrint->textCursor()); }

void PrintForm::toggleSize()
{
    m_large = !m_large;
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    setGeometry(m_large && screen ? screen->availableGeometry() : m_normal);
}

void PrintForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    RxPrint->setFocus();
}

void PrintForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        timStyle->stop();
        im->move(im->x(), m_markRest);
    }
    QDialog::changeEvent(event);
}

bool PrintForm::handleKey(QKeyEvent *e)
{
    const Qt::KeyboardModifiers m = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int k = e->key();
    const bool ctrl = m == Qt::ControlModifier;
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
    else if (ctrl && (k == Qt::Key_Y || k == 0x041D)) // redo, as on Windows (Qt's own is Ctrl+Shift+Z)
        RxPrint->redo();
    else if (ctrl && (k == Qt::Key_L || k == Qt::Key_E || k == Qt::Key_R))
        setAlignment(k == Qt::Key_L ? Qt::AlignLeft : k == Qt::Key_E ? Qt::AlignHCenter : Qt::AlignRight);
    else
        return false;
    return true;
}

void PrintForm::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event))
        QDialog::keyPressEvent(event);
}

bool PrintForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == RxPrint && event->type() == QEvent::KeyPress) {
        if (handleKey(static_cast<QKeyEvent *>(event)))
            return true;
    } else if (watched == RxPrint && event->type() == QEvent::ShortcutOverride) {
        // Ctrl+F, Ctrl+P and the like are the window's, not the text box's.
        auto *e = static_cast<QKeyEvent *>(event);
        if (e->modifiers() & Qt::ControlModifier)
            e->accept();
    } else if (watched == RxPrint->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::RightButton) {
            textMenu(me->globalPosition().toPoint());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
