/*
 * Builds the answer area from eight answer text boxes, each paired with a radio button, a check
 * box and a matching list. All of them are created once in the constructor; afterwards they are
 * only shown, filled, moved and read. showControls picks which controls a question shows, lay
 * positions them from the question's layout, and fitWidths sizes them to the panel, which
 * resizeEvent repeats. capture reads the state back, choose applies a number-key or click choice
 * by question kind, and eventFilter turns mouse events on read-only box viewports into the on*
 * callbacks.
 */
#include "AnswerPanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>

// --- TextBox ---

TextBox::TextBox(QWidget *parent)
    : RichTextBox(parent)
{
    // Every box starts as a read-only display; setTyping(true) later turns the one typing box into
    // an editor.
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptRichText(false);
    setAcceptDrops(false);
    setTabChangesFocus(true);
    setFrameShape(QFrame::NoFrame);
    // With no document margin the box's whole height is text; only the viewport keeps room at the
    // sides.
    document()->setDocumentMargin(0);
    setViewportMargins(3, 0, 3, 0); // a little room at the sides only
}

void TextBox::resizeEvent(QResizeEvent *event)
{
    RichTextBox::resizeEvent(event);
    // Room for the two arrows of a scroll bar at least.
    const int arrows = 2 * style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    // Example: with a scroll bar extent of 16 pixels, a box lower than 32 pixels turns its bar off
    // and scrolls by the wheel only.
    const bool room = height() >= arrows;
    setVerticalScrollBarPolicy(room ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// Editing and focus change together: a typing box takes strong focus and an I-beam cursor, while
// any other box is read-only and unfocusable with an arrow cursor. eventFilter reads m_typing to
// let a typing box's mouse events through.
void TextBox::setTyping(bool typing)
{
    m_typing = typing;
    setReadOnly(!typing);
    setFocusPolicy(typing ? Qt::StrongFocus : Qt::NoFocus);
    viewport()->setCursor(typing ? Qt::IBeamCursor : Qt::ArrowCursor);
}

// Refusing every MIME source and inserting nothing blocks pasting by keys, middle click and drop
// alike.
bool TextBox::canInsertFromMimeData(const QMimeData *) const { return false; }

void TextBox::insertFromMimeData(const QMimeData *) { }

// --- MatchBox ---

MatchBox::MatchBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    setMaxVisibleItems(10);
}

// The flag is set before the popup opens, so isOpen() is already true while it shows.
void MatchBox::showPopup()
{
    m_open = true;
    QComboBox::showPopup();
}

void MatchBox::hidePopup()
{
    QComboBox::hidePopup();
    // hidePopup can run when no popup was opened, as clear() and choose() may call it; the guard
    // makes onClosed fire once per opening.
    if (!m_open)
        return;
    m_open = false;
    if (onClosed)
        onClosed();
}

// --- AnswerPanel ---

namespace {

constexpr int kChoiceX = 8; // radio buttons and check boxes
constexpr int kBoxX = 32; // answer boxes and matching lists
constexpr int kMargin = 64; // the boxes are this much narrower than the area

// Object names are one-based: numbered("cmb", 0) gives "cmb1".
QString numbered(const char *name, int i) { return QString::fromLatin1(name) + QString::number(i + 1); }

} // namespace

AnswerPanel::AnswerPanel(QWidget *parent)
    : QScrollArea(parent)
{
    // The content widget is sized by hand in fitWidths, not by the scroll area.
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    m_content = new QWidget;
    m_content->setObjectName(u"AnswerArea"_qs);
    setWidget(m_content);

    m_radios = new QButtonGroup(this);
    m_radios->setExclusive(true);
    for (int i = 0; i < 8; ++i) {
        RxOtv[i] = new TextBox(m_content);
        RxOtv[i]->setObjectName(numbered("RxOtv", i));
        rbOtv[i] = new QRadioButton(m_content);
        rbOtv[i]->setObjectName(numbered("rbOtv", i));
        // The group id is the answer number, i + 1; the hidden button gets id 0.
        m_radios->addButton(rbOtv[i], i + 1);
        ch[i] = new QCheckBox(m_content);
        ch[i]->setObjectName(numbered("ch", i));
        cmb[i] = new MatchBox(m_content);
        cmb[i]->setObjectName(numbered("cmb", i));
        cmb[i]->onClosed = [this] {
            if (onListClosed)
                onListClosed();
        };
        // Everything starts hidden; showControls decides what a question shows.
        for (QWidget *w : {static_cast<QWidget *>(RxOtv[i]), static_cast<QWidget *>(rbOtv[i]),
                           static_cast<QWidget *>(ch[i]), static_cast<QWidget *>(cmb[i])})
            w->hide();
        // The buttons carry no text of their own, and lay only moves them, so they take their
        // natural size here.
        rbOtv[i]->adjustSize();
        ch[i]->adjustSize();
    }
    // The viewports are filtered because a text edit's mouse events arrive at its viewport.
    for (TextBox *box : RxOtv)
        box->viewport()->installEventFilter(this);
    rbOtvNull = new QRadioButton(m_content);
    rbOtvNull->setObjectName(u"rbOtvNull"_qs);
    rbOtvNull->hide();
    m_radios->addButton(rbOtvNull, 0);
    // A checked hidden button lets the exclusive group show no visible choice; checking it again
    // deselects every visible radio.
    rbOtvNull->setChecked(true);

    bev = new QFrame(m_content);
    bev->setObjectName(u"bev"_qs);
    bev->setFrameShape(QFrame::HLine);
    bev->setFrameShadow(QFrame::Sunken);
    bev->hide();

    // Taken once from the first list's size hint; the layout uses it, and fitWidths keeps every
    // list at this height.
    m_listHeight = cmb[0]->sizeHint().height();
}

void AnswerPanel::clear()
{
    for (int i = 0; i < 8; ++i) {
        // Closing an open list here also fires onListClosed through MatchBox.
        if (cmb[i]->isOpen())
            cmb[i]->hidePopup();
        ch[i]->setChecked(false);
        RxOtv[i]->clear();
    }
    rbOtvNull->setChecked(true);
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

void AnswerPanel::showControls(const QuestionState &q) { showControls(q, q.offeredLines()); }

void AnswerPanel::showControls(const QuestionState &q, const QStringList &lines)
{
    // Example: shown = 10 gives 8 boxes, and shown = -1 gives none.
    const int n = std::clamp(q.shown, 0, 8);
    const bool matching = q.kind == QuestionKind::Matching;
    for (int i = 0; i < 8; ++i) {
        RxOtv[i]->setVisible(i < n);
        rbOtv[i]->setVisible(q.kind == QuestionKind::Radio && i < n);
        ch[i]->setVisible(q.kind == QuestionKind::Boxes && i < n);
        // Every list is emptied, hidden ones included, so the previous question's lines never
        // remain.
        cmb[i]->clear();
        cmb[i]->setVisible(matching && i < q.listsShown);
    }
    if (matching) {
        // Every list offers the same lines, empty ones inside the list included.
        for (int i = 0; i < std::clamp(q.listsShown, 0, 8); ++i) {
            cmb[i]->addItems(lines);
            // Index -1 leaves the list without a selection, which capture() reports as -1.
            cmb[i]->setCurrentIndex(-1);
        }
    }
    // Only box 0 can become the typing box, and only when q.typed(); every other box is set back
    // to read-only.
    for (int i = 0; i < 8; ++i)
        RxOtv[i]->setTyping(i == 0 && q.typed());
}

void AnswerPanel::lay(const QuestionState &q)
{
    int bevelTop = 0;
    // layout() returns the places and writes the bevel's top through the pointer.
    const QList<QuestionState::Place> places = q.layout(m_listHeight, &bevelTop);
    for (const QuestionState::Place &p : places) {
        // Places carry one-based answer numbers; any outside 1..8 are skipped.
        const int i = p.answer - 1;
        if (i < 0 || i > 7)
            continue;
        rbOtv[i]->move(kChoiceX, p.top);
        ch[i]->move(kChoiceX, p.top);
        // A list taller than its answer's whole height leaves no room for the text.
        RxOtv[i]->move(kBoxX, p.top);
        // The width is kept for fitWidths to set; a negative height becomes 0.
        RxOtv[i]->resize(RxOtv[i]->width(), std::max(0, p.boxHeight));
        // A low answer puts its list above its own top, over the answer before it.
        if (q.kind == QuestionKind::Matching)
            cmb[i]->move(kBoxX, p.listTop);
    }
    // Stored for fitWidths, which makes the content 8 pixels taller than the bevel's top.
    m_bevelTop = bevelTop;
    bev->move(kChoiceX, bevelTop);
    bev->show();
    fitWidths();
}

void AnswerPanel::fitWidths()
{
    // Example: a 500-pixel panel gives 436-pixel boxes; a panel narrower than 64 pixels gives
    // width 0.
    const int w = std::max(0, width() - kMargin);
    for (int i = 0; i < 8; ++i) {
        RxOtv[i]->resize(w, RxOtv[i]->height());
        cmb[i]->resize(w, m_listHeight);
    }
    // The bevel starts at kChoiceX, 24 pixels left of the boxes, so it is widened by that much to
    // end where they do.
    bev->resize(w + kBoxX - kChoiceX, 2);
    m_content->resize(viewport()->width(), m_bevelTop + 8);
}

void AnswerPanel::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // Widths follow every resize of the panel; heights stay as lay() set them.
    fitWidths();
}

Capture AnswerPanel::capture(bool skipped) const
{
    Capture c;
    c.skipped = skipped;
    for (int k = 0; k < 8; ++k) {
        // An answer counts as taken when either its radio button or its check box is checked.
        c.taken[k] = rbOtv[k]->isChecked() || ch[k]->isChecked();
        c.selected[k] = cmb[k]->currentIndex();
    }
    // The text always comes from box 0, whatever the question's kind.
    c.typed = typingBox()->toPlainText();
    return c;
}

bool AnswerPanel::choose(const QuestionState &q, int a)
{
    const int i = a - 1;
    if (i < 0 || i > 7)
        return false;
    switch (q.kind) {
    case QuestionKind::Radio:
        // Choosing the radio that is already selected changes nothing and returns false, so no
        // select sound plays.
        if (rbOtv[i]->isChecked())
            return false;
        rbOtv[i]->setChecked(true);
        return true;
    case QuestionKind::Boxes: ch[i]->toggle(); return true;
    case QuestionKind::Matching:
        // Any other open list closes first, so at most one popup is open at a time.
        for (int j = 0; j < 8; ++j)
            if (j != i && cmb[j]->isOpen())
                cmb[j]->hidePopup();
        if (cmb[i]->isOpen()) {
            cmb[i]->hidePopup();
        } else {
            cmb[i]->showPopup();
            cmb[i]->setFocus();
        }
        return true;
    case QuestionKind::Typed: return false;
    }
    return false;
}

void AnswerPanel::scrollBy(int direction, bool pages)
{
    using A = QAbstractSlider::SliderAction;
    // A negative direction scrolls up; zero or a positive one scrolls down.
    const A action = pages ? (direction < 0 ? A::SliderPageStepSub : A::SliderPageStepAdd)
                           : (direction < 0 ? A::SliderSingleStepSub : A::SliderSingleStepAdd);
    verticalScrollBar()->triggerAction(action);
}

bool AnswerPanel::eventFilter(QObject *watched, QEvent *event)
{
    for (int i = 0; i < 8; ++i) {
        if (!RxOtv[i] || watched != RxOtv[i]->viewport())
            continue;
        // The typing box keeps its own mouse events untouched.
        if (RxOtv[i]->typing())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (onBoxPressed)
                onBoxPressed();
            // Presses are eaten so a read-only box neither takes focus nor starts a selection.
            return true;
        case QEvent::MouseButtonRelease: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton && onBoxClicked)
                onBoxClicked(i + 1);
            if (mouse->button() == Qt::RightButton && onBoxMenu)
                onBoxMenu(i + 1, mouse->globalPosition().toPoint());
            // Releases of every button are eaten, whether or not a callback ran.
            return true;
        }
        default: return false;
        }
    }
    // Objects that are not answer box viewports go to the base filter.
    return QScrollArea::eventFilter(watched, event);
}
