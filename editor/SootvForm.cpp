/*
 * A dialog that edits the ChoiceListEdit::kLines lines of a record's list in a local copy,
 * m_lines, and writes it only from save. lbSootv mirrors m_lines row for row, with lbNum as a
 * number column beside it. Choosing a row copies its text into the entry line eTop, and
 * replaceLine writes eTop back into that row once ChoiceListEdit accepts it. eTop starts with an
 * instruction on a tinted background (setIdle), which the first printable key clears. Delete and
 * import rewrite m_lines as a whole and return eTop to the idle colour; save passes the lines and
 * the switch to ChoiceListEdit::save and closes the dialog accepted.
 */
#include "SootvForm.h"

#include "editing/ChoiceListEdit.h"
#include "EditorContext.h"

#include "DragMove.h"
#include "Resources.h"
#include "WindowPlace.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// eventFilter compares eTop's text with this instruction to decide whether typing must clear the
// line first.
const QString kIdleText =
    u"<Выделите строку в списке двойным кликом, введите текст и нажмите F9 или кнопку \"внести в список\">"_qs;

QPushButton *button(const QString &text, const QString &hint, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setToolTip(hint);
    // No button becomes an automatic default, so Enter in the list or the entry line does not
    // press one.
    b->setAutoDefault(false);
    return b;
}

// A list of 16 rows that shows all of them at once, row for row with its neighbour.
void fitSixteenRows(QListWidget *list)
{
    list->setUniformItemSizes(true);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Each row is the font height plus 4 px, e.g. a 15 px font gives 19 px rows. Both lists get
    // the same row height, which keeps number i level with line i, and the height holds kLines
    // rows plus the frame at top and bottom.
    const int row = list->fontMetrics().height() + 4;
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSizeHint(QSize(0, row));
    list->setFixedHeight(ChoiceListEdit::kLines * row + 2 * list->frameWidth());
}

} // namespace

SootvForm::SootvForm(EditorContext &ctx, bool checkWords, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_checkWords(checkWords)
    , m_lines(ctx.rec.list.lines)
{
    // The stored list may hold fewer or more lines than kLines. It is padded with empty strings
    // and then cut, so m_lines has exactly kLines entries and every row index used by showLines
    // and lineClicked is valid.
    while (m_lines.size() < ChoiceListEdit::kLines)
        m_lines.append(QString());
    m_lines = m_lines.mid(0, ChoiceListEdit::kLines);
    build();
    showLines();
    cbOrig->setChecked(ctx.rec.list.orig);
    eTop->setText(kIdleText);
    eTop->setCursorPosition(0);
    setIdle(true);
    // Keys go to the list first: the entry line holds the instruction until a line is chosen.
    lbSootv->setFocus();
    // With hints off, the tooltips that build set are cleared from every child widget.
    if (!ctx.hintsOn)
        for (QWidget *w : findChildren<QWidget *>())
            w->setToolTip({});
}

void SootvForm::build()
{
    const ChoiceListEdit::Texts texts = ChoiceListEdit::texts(m_checkWords);
    setWindowTitle(texts.caption);
    setWindowIcon(Resources::appIcon());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    eTop = new QLineEdit(this);
    // kLineMax caps what can be typed; the tooltip gives the allowed length as 1 to 200.
    eTop->setMaxLength(ChoiceListEdit::kLineMax);
    eTop->setToolTip(u"Длина строки от 1 до 200 символов"_qs);

    lbNum = new QListWidget(this);
    lbNum->setObjectName(u"lbNum"_qs);
    for (int i = 1; i <= ChoiceListEdit::kLines; ++i) {
        auto *item = new QListWidgetItem(QString::number(i), lbNum);
        item->setTextAlignment(Qt::AlignCenter);
    }
    // The width fits the widest number, "16", plus 24 px for the frame and padding.
    lbNum->setFixedWidth(lbNum->fontMetrics().horizontalAdvance(u"16"_qs) + 24);
    lbNum->setFocusPolicy(Qt::NoFocus);
    // lbNum takes neither the focus nor a selection; a click on it only moves the choice in
    // lbSootv (numberClicked).
    lbNum->setSelectionMode(QAbstractItemView::NoSelection);
    lbSootv = new QListWidget(this);
    lbSootv->setObjectName(u"lbSootv"_qs);
    lbSootv->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int i = 0; i < ChoiceListEdit::kLines; ++i)
        new QListWidgetItem(lbSootv);
    fitSixteenRows(lbNum);
    fitSixteenRows(lbSootv);
    QPalette numbers = lbNum->palette();
    // The number column is painted in the window's colour instead of the list's base colour.
    numbers.setColor(QPalette::Base, palette().color(QPalette::Window));
    lbNum->setPalette(numbers);

    cbOrig = new QCheckBox(texts.switchCaption, this);
    cbOrig->setToolTip(texts.switchHint);

    sbTop = button(u"Внести строку в список"_qs, QString(), this);
    sbDelVopr = button(u"Удалить"_qs, QString(), this);
    sbImpStv = button(u"Импорт"_qs, u"Прочитать список проверочных слов из другого вопроса"_qs, this);
    sbApply = button(u"Сохранить"_qs, u"Сохранить все строки в файл настроек теста (Ctrl + S)"_qs, this);
    sbCancel = button(u"Отмена"_qs, QString(), this);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->setSpacing(6);
    root->addWidget(eTop);
    auto *lists = new QHBoxLayout;
    lists->setSpacing(2);
    lists->addWidget(lbNum);
    lists->addWidget(lbSootv, 1);
    root->addLayout(lists);
    root->addWidget(cbOrig);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(sbTop);
    buttons->addWidget(sbDelVopr);
    buttons->addWidget(sbImpStv);
    buttons->addStretch();
    buttons->addWidget(sbApply);
    buttons->addWidget(sbCancel);
    root->addLayout(buttons);
    // A fixed size: the window manager then draws no resize strip under the buttons.
    setFixedSize(780, sizeHint().height());

    connect(lbSootv, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { lineClicked(lbSootv->row(item)); });
    // A line chosen with the arrow keys is shown in the entry line as a clicked one is.
    connect(lbSootv, &QListWidget::currentRowChanged, this, [this](int row) {
        // Only a row that is also selected is shown in eTop, so a current row without a selection
        // leaves eTop's text alone.
        if (row >= 0 && lbSootv->item(row)->isSelected())
            lineClicked(row);
    });
    // A double click sends the focus to eTop, where the new text for the chosen row is typed.
    connect(lbSootv, &QListWidget::itemDoubleClicked, this, [this] { eTop->setFocus(); });
    connect(lbNum, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { numberClicked(lbNum->row(item)); });
    connect(sbTop, &QPushButton::clicked, this, &SootvForm::replaceLine);
    connect(sbDelVopr, &QPushButton::clicked, this, &SootvForm::deleteLine);
    connect(sbImpStv, &QPushButton::clicked, this, &SootvForm::importList);
    connect(sbApply, &QPushButton::clicked, this, &SootvForm::save);
    connect(sbCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Both filters feed eventFilter: the list for its arrow and Enter keys, and eTop for its first
    // typed character.
    lbSootv->installEventFilter(this);
    eTop->installEventFilter(this);

    // The window's keys come before its controls.
    const auto key = [this](QKeySequence seq, void (SootvForm::*slot)()) {
        auto *s = new QShortcut(seq, this);
        // WindowShortcut makes F9, Ctrl+Delete and Ctrl+S work whichever child has the focus.
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, slot);
    };
    key(QKeySequence(Qt::Key_F9), &SootvForm::replaceLine);
    key(QKeySequence(Qt::CTRL | Qt::Key_Delete), &SootvForm::deleteLine);
    key(QKeySequence(Qt::CTRL | Qt::Key_S), &SootvForm::save);
    DragMove::install({this});
}

void SootvForm::showLines()
{
    for (int i = 0; i < ChoiceListEdit::kLines; ++i)
        lbSootv->item(i)->setText(m_lines[i]);
}

int SootvForm::selectedLine() const
{
    const QList<QListWidgetItem *> selected = lbSootv->selectedItems();
    // Returns the first selected item's row, or -1 when no row is chosen; replaceLine passes that
    // -1 on to ChoiceListEdit to judge.
    return selected.isEmpty() ? -1 : lbSootv->row(selected.first());
}

void SootvForm::setIdle(bool idle)
{
    QPalette p = eTop->palette();
    // The idle state gets a light grey-blue base; the editing state gets white.
    p.setColor(QPalette::Base, idle ? QColor(232, 232, 242) : QColor(Qt::white));
    eTop->setPalette(p);
}

void SootvForm::lineClicked(int row)
{
    // Rows outside 0..kLines-1 are ignored, since m_lines has exactly kLines entries.
    if (row < 0 || row >= ChoiceListEdit::kLines)
        return;
    setIdle(false);
    eTop->setText(m_lines[row]);
}

void SootvForm::numberClicked(int row)
{
    lbNum->clearSelection();
    if (row < 0 || row >= ChoiceListEdit::kLines)
        return;
    // setCurrentRow also selects the row, so replaceLine and deleteLine then act on it.
    lbSootv->setCurrentRow(row);
    lineClicked(row);
    lbSootv->setFocus();
}

bool SootvForm::eventFilter(QObject *watched, QEvent *event)
{
    // Typing into the entry line while it holds the instruction starts a new text: the
    // instruction is not a part of what is typed.
    if (watched == eTop && event->type() == QEvent::KeyPress && eTop->text() == kIdleText
        && !static_cast<QKeyEvent *>(event)->text().isEmpty() && static_cast<QKeyEvent *>(event)->text()[0].isPrint()) {
        // Only printable characters clear the instruction, so arrows, Tab and bare modifiers leave
        // it in place. The filter does not swallow the key, so the character is typed into the now
        // empty line.
        eTop->clear();
        setIdle(false);
    }
    if (watched == lbSootv && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // With no line chosen yet, the first arrow key chooses the line the list stands on
        // instead of moving past it.
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && lbSootv->selectedItems().isEmpty()) {
            // currentRow is -1 before any row has been current; max turns that into the first row.
            const int row = std::max(0, lbSootv->currentRow());
            lbSootv->setCurrentRow(row);
            lineClicked(row);
            // Returning true keeps the list from also moving its current row on the same key.
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the list moves the focus to eTop, as a double click does.
            eTop->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SootvForm::replaceLine()
{
    const int row = selectedLine();
    const QString refusal = ChoiceListEdit::replaceRefusal(m_lines, row, eTop->text());
    // An empty refusal means the text may be stored in that row; anything else is shown and
    // nothing changes.
    if (!refusal.isEmpty()) {
        m_ctx.inform(refusal);
        return;
    }
    // cleanEntry produces the form that is stored, and the list shows that form rather than eTop's
    // raw text.
    m_lines[row] = ChoiceListEdit::cleanEntry(eTop->text());
    lbSootv->item(row)->setText(m_lines[row]);
    lbSootv->setFocus();
}

void SootvForm::deleteLine()
{
    const int row = selectedLine();
    // Without a chosen row the command does nothing and asks nothing.
    if (row < 0)
        return;
    if (m_ctx.dialogs().question(u"Соответствия"_qs, QString::fromUtf16(ChoiceListEdit::kDeleteQuestion))
        != Answer::Yes)
        return;
    ChoiceListEdit::deleteLine(m_lines, row);
    // Every row is redrawn from m_lines after ChoiceListEdit::deleteLine has changed it.
    showLines();
    lbSootv->clearSelection();
    lbSootv->setCurrentItem(nullptr);
    // Nothing stays chosen afterwards; eTop is left empty with the idle colour rather than holding
    // the instruction again.
    eTop->clear();
    setIdle(true);
    eTop->setFocus();
}

void SootvForm::importList()
{
    const int number = m_ctx.askImportRecord();
    // A 0 from askImportRecord means no record was chosen.
    if (number == 0)
        return;
    // The import replaces every line in the window, but nothing is written to disk until save.
    m_lines = ChoiceListEdit::importLines(m_ctx.testFolder(), number);
    showLines();
    lbSootv->clearSelection();
    lbSootv->setCurrentItem(nullptr);
    eTop->clear();
    setIdle(true);
    m_ctx.inform(ChoiceListEdit::importedMessage(number));
}

void SootvForm::save()
{
    // The whole list is checked before the confirmation question is asked.
    const QString refusal = ChoiceListEdit::saveRefusal(m_lines, m_checkWords);
    if (!refusal.isEmpty()) {
        m_ctx.inform(refusal);
        return;
    }
    if (m_ctx.dialogs().question(u"Соответствия"_qs, ChoiceListEdit::texts(m_checkWords).saveQuestion) != Answer::Yes)
        return;
    QString error;
    if (!ChoiceListEdit::save(m_ctx.testFolder(), m_ctx.record, m_lines, cbOrig->isChecked(), &error)) {
        m_ctx.inform(u"Ошибка сохранения изменений!\r\n"_qs + error);
        return;
    }
    // The list is marked as not loaded because the saved file, not m_lines, now holds the lines;
    // orig is updated in memory to match what was saved.
    m_ctx.rec.listLoaded = false;
    m_ctx.rec.list.orig = cbOrig->isChecked();
    accept();
}

bool SootvForm::edit(EditorContext &ctx, bool checkWords, QWidget *parent)
{
    // The form lives on the stack for the length of exec, and only an accepted close, which only
    // save gives, counts as a save.
    SootvForm form(ctx, checkWords, parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    ctx.inform(u"Изменения сохранены"_qs);
    return true;
}
