/*
 * Builds and runs the quick-input dialog: a rich-text box under a top panel of answer boxes,
 * change switches and a height spin box. The constructor creates the text box and the action
 * panel, then the top panel, the menu and the connections, and finally lays them out. edit()
 * stores the record number and runs the dialog modally. Each change to the document re-counts the
 * lines into LabCnt2. save() only checks the choice against the line count through QuickInput and
 * asks for confirmation. The shared EditorContext supplies the dialogs, the font store and the
 * favourite height.
 */
#include "MultiForm.h"

#include "Dialogs.h"
#include "DragMove.h"
#include "editing/RichEditRules.h"
#include "EditorContext.h"
#include "RichForm.h"
#include "RichTextActions.h"
#include "RichTextBox.h"
#include "RichTools.h"
#include "WindowPlace.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QStyle>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Caption of both the refusal message and the confirmation question raised by save().
const QString kCaption = u"Сохранить"_qs;

} // namespace

MultiForm::MultiForm(EditorContext &ctx, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
    , m_ctx(ctx)
    , m_pictureFolder(QDir::homePath())
{
    setObjectName(u"MultiForm"_qs);
    setWindowTitle(u"Установите флажки ответов и высоту. Введите число строк равное числу помеченных флажков."_qs);
    setModal(true);
    // The text box is made first because the action panel wraps it, and buildTop places that
    // panel's buttons.
    RxRich = new RichTextBox(this);
    RxRich->setObjectName(u"RxRich"_qs);
    RxRich->setLineWrapMode(QTextEdit::NoWrap);
    // The built-in menu is off; eventFilter opens pmRx on a right-button release over the viewport
    // instead.
    RxRich->setContextMenuPolicy(Qt::NoContextMenu);
    // The panel must exist before buildTop and buildMenu, which both take buttons and actions from
    // it.
    m_panel = new RichTextActions(RxRich, ctx.services, {}, this);
    buildTop();
    buildMenu();
    connectControls();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(panTop);
    column->addWidget(RxRich, 1);

    // The design width is the smallest; 16 pixels of text stay below the top panel.
    setMinimumSize(std::max(899, panTop->sizeHint().width()), panTop->height() + 16);
    // Starts at the minimum width and gives the text 360 pixels below the panel; for example, a
    // 100-pixel panel gives a 460-pixel window.
    resize(minimumWidth(), panTop->height() + 360);
    // The hint, the font label and the line count are set once here, because the signals that
    // update them later have not fired yet.
    refreshFavouriteHint();
    RichTools::showStore(labFont, ctx.fontStore);
    countLines();
}

MultiForm::~MultiForm() = default;

void MultiForm::buildTop()
{
    QStyle *st = style();
    RichTextActions &p = *m_panel;
    // Shorthand so that each tool button is made by the panel with an object name, a hint and an
    // optional caption.
    const auto tool = [&p](QWidget *parent, const char *name, const QString &hint, const QString &text = {}) {
        return p.toolButton(parent, name, hint, text);
    };
    panTop = new QFrame(this);
    panTop->setObjectName(u"panTop"_qs);
    panTop->setFrameShape(QFrame::StyledPanel);

    sbSave = tool(panTop, "sbSave", u"Сохранить изменения в помеченных ответах"_qs, u"Сохранить"_qs);
    sbSave->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    sbCancel = tool(panTop, "sbCancel", u"Закрыть"_qs, u"Закрыть"_qs);
    sbCancel->setIcon(st->standardIcon(QStyle::SP_DialogCloseButton));
    for (QToolButton *b : {sbSave, sbCancel})
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    sbPaste =
        p.button(p.pasteAndSelect, panTop, "sbPaste", u"Вставить текст из буфера обмена в редактор и выделить его"_qs);
    sbPaste->setIcon(st->standardIcon(QStyle::SP_FileDialogContentsView));
    QWidget *markSlot = p.makeButtonsOf(*this, panTop, u"Все"_qs, u"Шрифт..."_qs, QColor(40, 90, 200));
    labFont = new QLabel(u"Шрифт"_qs, panTop);
    labFont->setObjectName(u"labFont"_qs);
    labFont->setFrameStyle(QFrame::Panel | QFrame::Raised);
    labFont->setCursor(Qt::PointingHandCursor);
    labFont->setToolTip(Dialogs::screenText(
        u"Буфер обмена атрибутов шрифта выделенного текста в редакторе.\r\nДа: восстановить  ИЗ  надписи в редактор\r\nНет: запомнить атрибуты  В  надписи"_qs));
    labFont->setFixedHeight(24);
    labCnt = new QLabel(u"Число строк: "_qs, panTop);
    labCnt->setObjectName(u"labCnt"_qs);
    LabCnt2 = new QLabel(panTop);
    LabCnt2->setObjectName(u"LabCnt2"_qs);
    LabCnt2->setMinimumWidth(30);

    // Eight answer boxes, numbered from 1 in their captions and object names, that never take
    // keyboard focus.
    for (int k = 0; k < 8; ++k) {
        cbOt[k] = new QCheckBox(u"Ответ "_qs + QString::number(k + 1), panTop);
        cbOt[k]->setObjectName(u"cbOt"_qs + QString::number(k + 1));
        cbOt[k]->setFocusPolicy(Qt::NoFocus);
    }
    gbSmen = new QGroupBox(u"Что изменять в помеченных ответах"_qs, panTop);
    gbSmen->setObjectName(u"gbSmen"_qs);
    cbSmenVys = new QCheckBox(u"Высоту"_qs, gbSmen);
    cbSmenVys->setObjectName(u"cbSmenVys"_qs);
    cbSmenOpis = new QCheckBox(u"Описание"_qs, gbSmen);
    cbSmenOpis->setObjectName(u"cbSmenOpis"_qs);
    cbSmenRTF = new QCheckBox(u"Текст RTF"_qs, gbSmen);
    cbSmenRTF->setObjectName(u"cbSmenRTF"_qs);
    // All three change switches start on, so by default heights, descriptions and RTF texts all
    // change.
    for (QCheckBox *b : {cbSmenVys, cbSmenOpis, cbSmenRTF}) {
        b->setChecked(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    seHei = new QSpinBox(gbSmen);
    seHei->setObjectName(u"seHei"_qs);
    // The range 12..300 matches the clamps in choice() and save(); 40 is the value that
    // standardHeight() restores.
    seHei->setRange(12, 300);
    seHei->setValue(40);
    seHei->setToolTip(u"Высота для помеченных ответов (от 12 до 300)"_qs);
    sbStandHei = tool(gbSmen, "sbStandHei", u"Установить стандартную высоту ответов = 40"_qs, u"Станд."_qs);
    sbIzbHei = tool(gbSmen, "sbIzbHei", QString(), u"Избр."_qs);
    seHei->setFixedWidth(64);
    auto *smen = new QHBoxLayout(gbSmen);
    smen->setContentsMargins(6, 2, 6, 2);
    for (QWidget *w : std::initializer_list<QWidget *>{cbSmenVys, seHei, sbStandHei, sbIzbHei})
        smen->addWidget(w);
    smen->addSpacing(24);
    smen->addWidget(cbSmenOpis);
    smen->addSpacing(12);
    smen->addWidget(cbSmenRTF);
    smen->addStretch();

    auto *row1 = new QHBoxLayout;
    row1->setSpacing(1);
    row1->addWidget(sbSave);
    row1->addWidget(sbCancel);
    row1->addWidget(RichTextActions::separator(panTop));
    for (QToolButton *b : {sbPaste, sbSelAll, sbUndo, sbRedo})
        row1->addWidget(b);
    row1->addWidget(RichTextActions::separator(panTop));
    for (QToolButton *b : {sbBold, sbItalic, sbUnderline})
        row1->addWidget(b);
    row1->addWidget(markSlot);
    row1->addWidget(sbCol);
    row1->addWidget(sbFont);
    row1->addSpacing(4);
    row1->addWidget(labFont);
    row1->addStretch();
    row1->addWidget(labCnt);
    row1->addWidget(LabCnt2);
    auto *row2 = new QHBoxLayout;
    row2->setSpacing(6);
    for (QCheckBox *b : cbOt)
        row2->addWidget(b);
    row2->addStretch();
    auto *column = new QVBoxLayout(panTop);
    column->setContentsMargins(6, 4, 6, 4);
    column->setSpacing(4);
    column->addLayout(row1);
    column->addLayout(row2);
    column->addWidget(gbSmen);
    // The fixed panel height sends every extra pixel of window height to the text box, and the
    // constructor's size lines read panTop->height().
    panTop->setFixedHeight(panTop->sizeHint().height());
}

void MultiForm::buildMenu()
{
    pmRx = new QMenu(this);
    pmRx->setObjectName(u"pmRx"_qs);
    // The editing items are the panel's actions, which the buttons and keys share.
    m_panel->nameMenuItemsOf(*this);
    // The menu item and the button share the panel's select-all action, so both run one command.
    miSelAll = m_panel->selectAll;
    miPicture = new QAction(u"Выбрать и вставить рисунок "_qs, pmRx);
    connect(miPicture, &QAction::triggered, this, &MultiForm::insertPicture);
    // addEditingItems is given the picture item to place in pmRx and returns the alignment
    // submenu, which is kept as miAlign.
    miAlign = RichTools::addEditingItems(pmRx, *m_panel, u"Выравнивание"_qs, miPicture);
}

void MultiForm::connectControls()
{
    connect(sbSave, &QToolButton::clicked, this, &MultiForm::save);
    connect(sbCancel, &QToolButton::clicked, this, &QDialog::reject);
    connect(sbStandHei, &QToolButton::clicked, this, &MultiForm::standardHeight);
    // Shift is read at click time: a plain click applies the stored favourite height, and
    // Shift+click asks for a new one.
    connect(sbIzbHei, &QToolButton::clicked, this,
            [this] { favouriteHeight(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier); });
    // The height matters only while heights change.
    connect(cbSmenVys, &QCheckBox::toggled, this, [this](bool on) {
        seHei->setEnabled(on);
        sbStandHei->setEnabled(on);
    });
    // Typing, pasting and setAnswers all change the document, so each of them updates the line
    // count.
    connect(RxRich->document(), &QTextDocument::contentsChanged, this, &MultiForm::countLines);
    labFont->installEventFilter(this);
    RxRich->viewport()->installEventFilter(this);
    DragMove::install({panTop, gbSmen, labCnt, LabCnt2});
}

bool MultiForm::edit(int number)
{
    // Stored only for the confirmation question that save() builds.
    m_number = number;
    // While the context's font switch is on, text without its own format uses the stored font.
    if (m_ctx.fontOn)
        RxRich->document()->setDefaultFont(m_ctx.fontStore.font);
    // Only save() calls accept(); sbCancel and the close button reject, which gives false.
    return exec() == QDialog::Accepted;
}

void MultiForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each opening re-centres the window, resets the panel's mark, puts the cursor at the start
    // and focuses the panel rather than the text.
    WindowPlace::centre(this);
    m_panel->restMark();
    RxRich->moveCursor(QTextCursor::Start);
    panTop->setFocus();
}

QuickInput::Choice MultiForm::choice() const
{
    QuickInput::Choice c;
    for (int k = 0; k < 8; ++k)
        c.answers[k] = cbOt[k]->isChecked();
    c.heights = cbSmenVys->isChecked();
    c.descriptions = cbSmenOpis->isChecked();
    c.texts = cbSmenRTF->isChecked();
    c.height = std::clamp(seHei->value(), 12, 300);
    return c;
}

int MultiForm::lineCount() const { return QuickInput::lineCount(*RxRich->document()); }

void MultiForm::countLines() { LabCnt2->setText(QString::number(lineCount())); }

void MultiForm::setAnswers(const QList<QByteArray> &rtfs)
{
    // Repainting stays off while the answers are inserted one by one, and comes back once all of
    // them are in.
    RxRich->setUpdatesEnabled(false);
    RxRich->clear();
    for (const QByteArray &rtf : rtfs) {
        RxRich->insertRtf(rtf);
        // The answer's line ends, and an empty line follows it.
        QTextCursor cursor = RxRich->textCursor();
        cursor.insertBlock();
        cursor.insertBlock();
        RxRich->setTextCursor(cursor);
    }
    // Dropping the undo history means Undo cannot bring back the text that was there before the
    // answers.
    RxRich->document()->clearUndoRedoStacks();
    RxRich->setUpdatesEnabled(true);
}

bool MultiForm::save()
{
    // The value is pushed back into 12..300 before choice() reads it.
    seHei->setValue(std::clamp(seHei->value(), 12, 300));
    const QuickInput::Choice c = choice();
    // A non-empty refusal means the ticked choice and the number of lines do not fit together; the
    // dialog then stays open.
    const QString refusal = QuickInput::check(c, lineCount());
    if (!refusal.isEmpty()) {
        inform(refusal);
        return false;
    }
    // Any answer other than Yes leaves the dialog open with its text unchanged.
    if (m_ctx.dialogs().question(kCaption, QuickInput::question(c, m_number)) != Answer::Yes)
        return false;
    accept();
    return true;
}

void MultiForm::inform(const QString &text) { m_ctx.dialogs().information(kCaption, text); }

void MultiForm::standardHeight() { seHei->setValue(40); }

void MultiForm::favouriteHeight(bool shift)
{
    if (!shift) {
        seHei->setValue(m_ctx.favouriteHeight);
        return;
    }
    const std::optional<QString> entry = m_ctx.dialogs().inputText(u"Введите высоту"_qs, u"От 12 до 500"_qs);
    bool number = false;
    // A cancelled entry leaves number false; an entry such as " 250 " trims to 250 and is
    // accepted.
    const int h = entry ? entry->trimmed().toInt(&number) : 0;
    // Anything that is not a whole number in 12..500 leaves the favourite unchanged.
    if (!number || h < 12 || h > 500)
        return;
    m_ctx.favouriteHeight = h;
    refreshFavouriteHint();
    // A RichForm among the parent's children shows the same favourite in its hint, so it is
    // refreshed too; without a parent this step is skipped.
    if (auto *rich = parent() ? parent()->findChild<RichForm *>() : nullptr)
        rich->refreshFavouriteHint();
    // For example, a favourite of 450 is stored as 450, while the spin box shows 300.
    seHei->setValue(h); // the spin edit keeps to its own range
}

void MultiForm::refreshFavouriteHint()
{
    sbIzbHei->setToolTip(Dialogs::screenText(RichEditRules::favouriteHint(m_ctx.favouriteHeight, true)));
}

void MultiForm::labelClicked() { RichTools::fontStore(RxRich, m_ctx.dialogs(), m_ctx.fontStore, labFont, u"Шрифт"_qs); }

void MultiForm::insertPicture() { RichTools::insertPicture(RxRich, m_ctx.dialogs(), m_pictureFolder); }

bool MultiForm::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // A left press on the font label is consumed so that only the release acts; other buttons pass
    // on.
    if (watched == labFont && type == QEvent::MouseButtonPress)
        return static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    if (type == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (watched == labFont && me->button() == Qt::LeftButton) {
            labelClicked();
            return true;
        }
        if (watched == RxRich->viewport() && me->button() == Qt::RightButton) {
            // With the text box's own menu off, this is the only way pmRx opens, at the mouse's
            // screen position.
            contextMenu()->popup(me->globalPosition().toPoint());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
