/*
 * Attaches one RichTextBox to a set of QActions. The constructor creates each action through
 * make() and connects its trigger either to a slot of the box or to a command here. It also
 * connects the box's and the clipboard's signals to refresh and refreshFormat, so each action's
 * enabled and checked state tracks the document. Actions that have a key are collected in m_keyed,
 * and the event filter matches key events against them so that their shortcuts win over the box's
 * own bindings. Style commands nudge the mark through markStyle, and the single-shot timStyle
 * returns it through restMark.
 */
#include "RichTextActions.h"

#include "editing/FontAttributes.h"
#include "RichTextBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

RichTextActions::RichTextActions(RichTextBox *box, const Services &services, Options options, QObject *parent)
    : QObject(parent)
    , m_box(box)
    , m_services(services)
    , m_options(options)
{
    // Each action that has a key is also added to the box and recorded in m_keyed; the others stay
    // unbound actions.
    undo = make(u"Отменить (Ctrl + Z)"_qs, QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo = make(u"Восстановить (Ctrl + Y)"_qs, QKeySequence(Qt::CTRL | Qt::Key_Y));
    cut = make(u"Вырезать (Ctrl + X)"_qs, QKeySequence(Qt::CTRL | Qt::Key_X));
    copy = make(u"Копировать (Ctrl + C)"_qs, QKeySequence(Qt::CTRL | Qt::Key_C));
    paste = make(u"Вставить из буфера (Ctrl + V)"_qs, QKeySequence(Qt::CTRL | Qt::Key_V));
    deleteSelection = make(u"Удалить"_qs);
    selectAll = make(u"Выделить все (Ctrl + A)"_qs, QKeySequence(Qt::CTRL | Qt::Key_A));
    pasteAndSelect = make(u"Вставить текст из буфера обмена в редактор и выделить его"_qs);
    bold = make(u"Полужирный"_qs);
    italic = make(u"Курсив"_qs);
    underline = make(u"Подчеркнутый"_qs);
    colour = make(u"Цвет выделенного текста"_qs);
    font = make(u"Выбрать шрифт выделенного фрагмента"_qs);
    alignLeft = make(u"По левому краю (Ctrl + L)"_qs, QKeySequence(Qt::CTRL | Qt::Key_L));
    alignCentre = make(u"По центру (Ctrl + E)"_qs, QKeySequence(Qt::CTRL | Qt::Key_E));
    alignRight = make(u"По правому краю (Ctrl + R)"_qs, QKeySequence(Qt::CTRL | Qt::Key_R));
    // Checkable, so that refreshFormat's setChecked calls can show the selection's style on these
    // three.
    for (QAction *a : {bold, italic, underline})
        a->setCheckable(true);

    connect(undo, &QAction::triggered, m_box, &QTextEdit::undo);
    connect(redo, &QAction::triggered, m_box, &QTextEdit::redo);
    connect(cut, &QAction::triggered, m_box, &QTextEdit::cut);
    connect(copy, &QAction::triggered, m_box, &QTextEdit::copy);
    connect(paste, &QAction::triggered, m_box, &QTextEdit::paste);
    connect(deleteSelection, &QAction::triggered, this, [this] { m_box->textCursor().removeSelectedText(); });
    connect(selectAll, &QAction::triggered, this, [this] {
        m_box->selectAll();
        m_box->setFocus();
    });
    connect(pasteAndSelect, &QAction::triggered, this, &RichTextActions::pasteSelected);
    connect(bold, &QAction::triggered, this, &RichTextActions::toggleBold);
    connect(italic, &QAction::triggered, this, &RichTextActions::toggleItalic);
    connect(underline, &QAction::triggered, this, &RichTextActions::toggleUnderline);
    connect(colour, &QAction::triggered, this, &RichTextActions::chooseColor);
    connect(font, &QAction::triggered, this, &RichTextActions::chooseFont);
    connect(alignLeft, &QAction::triggered, this, [this] { m_box->setParagraphAlignment(Qt::AlignLeft); });
    connect(alignCentre, &QAction::triggered, this, [this] { m_box->setParagraphAlignment(Qt::AlignHCenter); });
    connect(alignRight, &QAction::triggered, this, [this] { m_box->setParagraphAlignment(Qt::AlignRight); });

    // The state follows the box, as the box tells it.
    connect(m_box, &QTextEdit::undoAvailable, undo, &QAction::setEnabled);
    connect(m_box, &QTextEdit::redoAvailable, redo, &QAction::setEnabled);
    connect(m_box, &QTextEdit::copyAvailable, this, &RichTextActions::refresh);
    connect(m_box, &QTextEdit::selectionChanged, this, &RichTextActions::refresh);
    connect(m_box, &QTextEdit::currentCharFormatChanged, this, &RichTextActions::refreshFormat);
    connect(m_box, &QTextEdit::cursorPositionChanged, this, &RichTextActions::refreshFormat);
    // Paste enablement follows the clipboard whenever it changes, including changes made outside
    // this box.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &RichTextActions::refresh);

    timStyle = new QTimer(this);
    timStyle->setObjectName(u"timStyle"_qs);
    // Each markStyle restarts this timer, so the mark rests one second after the last style
    // change.
    timStyle->setInterval(1000);
    timStyle->setSingleShot(true);
    connect(timStyle, &QTimer::timeout, this, &RichTextActions::restMark);

    m_box->installEventFilter(this);
    // Takes the box's state at once; until the box emits a signal, the actions would otherwise
    // keep their default state.
    refresh();
}

QAction *RichTextActions::make(const QString &text, const QKeySequence &key)
{
    auto *a = new QAction(text, this);
    // An action without a key gets no shortcut and is not in m_keyed, so actionFor never returns
    // it.
    if (!key.isEmpty()) {
        // The text names the key already; the box is the key's only place.
        a->setShortcut(key);
        // WidgetShortcut makes the key fire only while the box itself has the focus.
        a->setShortcutContext(Qt::WidgetShortcut);
        a->setShortcutVisibleInContextMenu(false);
        m_box->addAction(a);
        m_keyed << a;
    }
    return a;
}

void RichTextActions::refresh()
{
    // In a read-only box, copy still follows the selection, and paste follows only canPaste.
    const bool editable = !m_box->isReadOnly();
    const bool selected = m_box->textCursor().hasSelection();
    undo->setEnabled(editable && m_box->isUndoAvailable());
    redo->setEnabled(editable && m_box->isRedoAvailable());
    copy->setEnabled(selected);
    cut->setEnabled(editable && selected);
    deleteSelection->setEnabled(editable && selected);
    paste->setEnabled(m_box->canPaste());
    pasteAndSelect->setEnabled(m_box->canPaste());
    refreshFormat();
}

void RichTextActions::refreshFormat()
{
    const QTextCharFormat f = m_box->selectionFormat();
    // Bold counts as on for any weight above QFont::Normal, for example QFont::Bold or
    // QFont::DemiBold.
    bold->setChecked(f.fontWeight() > QFont::Normal);
    italic->setChecked(f.fontItalic());
    underline->setChecked(f.fontUnderline());
}

void RichTextActions::setFormattingEnabled(bool on)
{
    for (QAction *a : {bold, italic, underline, colour, font, alignLeft, alignCentre, alignRight})
        a->setEnabled(on);
}

QAction *RichTextActions::actionFor(const QKeyEvent *event) const
{
    // The keypad flag is cleared, so a key reported with it still compares equal to a shortcut
    // built without it.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const QKeySequence key(QKeyCombination(mods, Qt::Key(event->key())));
    for (QAction *a : m_keyed)
        if (a->shortcut() == key)
            return a;
    return nullptr;
}

bool RichTextActions::isPanelKey(const QKeyEvent *event) const { return actionFor(event) != nullptr; }

// The box would take the panel's keys for its own bindings: the override is refused so that the
// action's shortcut fires. A key that reaches the box as a key press all the same (the window is
// not the active one) triggers the action here; a disabled command's key goes nowhere.
bool RichTextActions::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched != m_box || (type != QEvent::ShortcutOverride && type != QEvent::KeyPress))
        return QObject::eventFilter(watched, event);
    QAction *action = actionFor(static_cast<QKeyEvent *>(event));
    // Any key that is not a panel key goes on to the box's own handling.
    if (!action)
        return false;
    // Ignoring ShortcutOverride tells Qt the widget does not claim the key, so the shortcut system
    // dispatches it to the action instead of the box's binding.
    if (type == QEvent::ShortcutOverride) {
        event->ignore();
        return true;
    }
    // The key press is consumed even when the action is disabled, so the box's own binding for
    // that key never runs.
    if (action->isEnabled())
        action->trigger();
    return true;
}

// --- Commands ---

bool RichTextActions::needSelection()
{
    if (m_box->textCursor().hasSelection())
        return true;
    if (m_options.beepWithoutSelection)
        m_services.sound.beep();
    return false;
}

void RichTextActions::toggleBold()
{
    if (needSelection()) {
        // A selection at normal weight or lighter is made bold, and a heavier one is made normal.
        const bool on = m_box->selectionFormat().fontWeight() <= QFont::Normal;
        m_box->setSelectionBold(on);
        markStyle(on);
    }
    refreshFormat();
}

void RichTextActions::toggleItalic()
{
    if (needSelection()) {
        const bool on = !m_box->selectionFormat().fontItalic();
        m_box->setSelectionItalic(on);
        markStyle(on);
    }
    refreshFormat();
}

void RichTextActions::toggleUnderline()
{
    if (needSelection()) {
        const bool on = !m_box->selectionFormat().fontUnderline();
        m_box->setSelectionUnderline(on);
        markStyle(on);
    }
    refreshFormat();
}

void RichTextActions::chooseColor()
{
    if (!needSelection())
        return;
    // When the selection has no explicit colour, its brush has no style, and black is offered
    // instead.
    const QBrush now = m_box->selectionFormat().foreground();
    const auto chosen =
        m_services.dialogs.chooseColor(u"Цвет"_qs, now.style() == Qt::NoBrush ? QColor(Qt::black) : now.color());
    // A cancelled dialog leaves the text as it was and the mark at rest.
    if (!chosen)
        return;
    m_box->setSelectionColor(*chosen);
    markStyle(true);
}

void RichTextActions::chooseFont()
{
    if (!needSelection())
        return;
    const QTextCharFormat format = m_box->selectionFormat();
    // Here the font is applied first; cancelling the colour dialog afterwards keeps the new font.
    if (m_options.font == FontCommand::ThenColour) {
        // Qt's font dialog has no colour of its own: the colour is asked right after it.
        const auto chosen = m_services.dialogs.chooseFont(u"Шрифт"_qs, format.font());
        if (!chosen)
            return;
        m_box->setSelectionFont(*chosen);
        if (const auto c = m_services.dialogs.chooseColor(u"Цвет шрифта"_qs, format.foreground().color()))
            m_box->setSelectionColor(*c);
    } else {
        // The starting attributes come from the document's default font, with the selection's
        // format taken over them by FontAttributes::take.
        FontAttributes now;
        now.font = m_box->document()->defaultFont();
        now.take(format);
        const auto chosen = m_services.dialogs.chooseFont(u"Шрифт"_qs, now.font);
        if (!chosen)
            return;
        // The selection keeps its colour; strike-out and the character set are not applied.
        FontAttributes applied = now;
        applied.font = *chosen;
        QTextCharFormat merged = applied.toFormat();
        // With the foreground cleared, the merge leaves each character's existing colour as it is.
        merged.clearForeground();
        m_box->mergeCurrentCharFormat(merged);
    }
    // Reached only when a font was applied; each cancel above returns first.
    refreshFormat();
}

bool RichTextActions::pasteSelected()
{
    // Needs both the box's approval and some clipboard data; otherwise nothing is pasted and false
    // is returned.
    if (!m_box->canPaste() || !QApplication::clipboard()->mimeData())
        return false;
    // Paste replaces the selection, so the new text starts at the selection's start. Example: with
    // 10..13 selected and "hello" on the clipboard, the caret ends at 15 and 10..15 is selected.
    const int from = m_box->textCursor().selectionStart();
    m_box->paste();
    QTextCursor cursor = m_box->textCursor();
    const int to = cursor.position();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    m_box->setTextCursor(cursor);
    m_box->setFocus();
    return true;
}

// --- The style mark ---

QWidget *RichTextActions::makeMark(QWidget *parent, const QColor &paint, int slotHeight)
{
    auto *slot = new QWidget(parent);
    // The slot is 12 pixels wide, which leaves a pixel on each side of the 10-pixel mark placed at
    // x=1.
    slot->setFixedSize(12, slotHeight);
    QPixmap picture(10, 10);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(paint);
    const QPointF triangle[] = {{1, 1}, {9, 5}, {1, 9}};
    p.drawPolygon(triangle, 3);
    p.end();
    m_mark = new QLabel(slot);
    m_mark->setObjectName(u"im"_qs);
    m_mark->setPixmap(picture);
    m_mark->setFixedSize(10, 10);
    // This centres the 10-pixel mark. Example: a slot 26 pixels high rests it at y=8, and
    // markStyle moves it to 4 or to 12.
    m_markRest = slotHeight / 2 - 5;
    m_mark->move(1, m_markRest);
    return slot;
}

void RichTextActions::restMark()
{
    // Stopping the timer cancels any timeout still pending when restMark is called directly.
    timStyle->stop();
    if (m_mark)
        m_mark->move(m_mark->x(), m_markRest);
}

void RichTextActions::markStyle(bool on)
{
    // Before makeMark there is no mark to move, but the timer still runs.
    if (m_mark)
        m_mark->move(m_mark->x(), m_markRest + (on ? -4 : 4));
    timStyle->start();
}

// --- Tool buttons ---

QToolButton *RichTextActions::toolButton(QWidget *parent, const char *name, const QString &hint,
                                         const QString &text) const
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(Dialogs::screenText(hint));
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    b->setIconSize(QSize(m_options.iconExtent, m_options.iconExtent));
    // Example: an iconExtent of 18 gives an 18x18 icon on a button at least 26x26.
    b->setMinimumSize(m_options.iconExtent + 8, m_options.iconExtent + 8);
    if (!text.isEmpty()) {
        b->setText(text);
        // With text, the button shows only the text, so any icon set later is not drawn.
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    return b;
}

QToolButton *RichTextActions::button(QAction *action, QWidget *parent, const char *name, const QString &hint,
                                     const QString &text) const
{
    QToolButton *b = toolButton(parent, name, hint, text);
    // Bound by hand rather than as the button's default action: the hint stays the window's.
    b->setCheckable(action->isCheckable());
    const auto follow = [b, action] {
        b->setEnabled(action->isEnabled());
        b->setChecked(action->isChecked());
    };
    follow();
    // QAction::changed fires when the action's enabled or checked state changes; with b as the
    // context, the connection ends when the button is destroyed.
    connect(action, &QAction::changed, b, follow);
    connect(b, &QToolButton::clicked, action, [action, follow] {
        action->trigger();
        follow(); // a checkable button has toggled itself, whatever the command did
    });
    return b;
}

QToolButton *RichTextActions::letter(QAction *action, QWidget *parent, const char *name, const QString &hint) const
{
    // Any action other than bold or italic gets "Ч".
    const QString text = action == bold ? u"Ж"_qs : action == italic ? u"К"_qs : u"Ч"_qs;
    QToolButton *b = button(action, parent, name, hint, text);
    QFont f = b->font();
    f.setPointSize(f.pointSize() + 2);
    f.setBold(action == bold);
    f.setItalic(action == italic);
    f.setUnderline(action == underline);
    b->setFont(f);
    return b;
}

QIcon RichTextActions::colourIcon() const
{
    const int extent = m_options.iconExtent;
    // Example: an extent of 18 gives a step of 5, so the bars start at x=2, 7 and 12, each 4 wide
    // and 12 high, at y=3.
    const int step = (extent - 2) / 3;
    QPixmap pm(extent, extent);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    const QColor colours[] = {QColor(220, 0, 0), QColor(0, 150, 0), QColor(0, 0, 220)};
    for (int i = 0; i < 3; ++i)
        p.fillRect(2 + i * step, (extent - 12) / 2, step - 1, 12, colours[i]);
    return QIcon(pm);
}

RichTextActions::Buttons RichTextActions::makeButtons(QWidget *parent, const QString &selectAllText,
                                                      const QString &fontText, const QColor &markColour,
                                                      int markSlotHeight)
{
    QStyle *style = parent->style();
    Buttons b{};
    b.selectAll = button(selectAll, parent, "sbSelAll", u"Выделить весь текст в редакторе,\r\nустановить фокус."_qs,
                         selectAllText);
    b.undo = button(undo, parent, "sbUndo", u"Отменить (Ctrl + Z)"_qs);
    b.undo->setIcon(style->standardIcon(QStyle::SP_ArrowBack));
    b.redo = button(redo, parent, "sbRedo", u"Восстановить (Ctrl + Y)"_qs);
    b.redo->setIcon(style->standardIcon(QStyle::SP_ArrowForward));
    b.bold = letter(bold, parent, "sbBold", u"Полужирный"_qs);
    b.italic = letter(italic, parent, "sbItalic", u"Курсив"_qs);
    b.underline = letter(underline, parent, "sbUnderline", u"Подчеркнутый"_qs);
    // makeMark also sets m_mark, which makeButtonsOf reads after this call. A markSlotHeight of 0
    // or less makes the slot as high as the bold letter's size hint.
    b.markSlot = makeMark(parent, markColour, markSlotHeight > 0 ? markSlotHeight : b.bold->sizeHint().height());
    b.colour = button(colour, parent, "sbCol", u"Цвет выделенного текста"_qs);
    // The colour button's icon is drawn from iconExtent, so it matches the other buttons' icon
    // size.
    b.colour->setIcon(colourIcon());
    b.font = button(font, parent, "sbFont", u"Выбрать шрифт выделенного фрагмента"_qs, fontText);
    return b;
}

QFrame *RichTextActions::separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    // A sunken vertical line, for separating groups of tool buttons in a row.
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}
