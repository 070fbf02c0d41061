/*
 * Runs the modal editor for one part of a record. prepare() loads the part's RTF file into the
 * box, sets the width and height limits for the part and, for a matching answer, fills and shows
 * the list combo; edit() then runs the window. Saving goes save() → matchingCheck() → changeList()
 * → question → write(): write() saves the RTF itself and passes the height and description to the
 * mini-save. Closing offers the same write when changes remain. m_textChanged, m_matchingChanged,
 * m_storedHeight and m_initialDescription are the baselines for the change list; prepare() resets
 * them, and a successful write advances them.
 */
#include "RichForm.h"

#include "Dialogs.h"
#include "editing/RichEditRules.h"
#include "EditorContext.h"
#include "PlainText.h"
#include "RichTextActions.h"
#include "RichTextBox.h"
#include "RichTools.h"
#include "RtfReader.h"
#include "WindowPlace.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace RichEditRules;

RichForm::RichForm(EditorContext &ctx, MiniSave miniSave, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_ctx(ctx)
    , m_miniSave(std::move(miniSave))
    , m_pictureFolder(QDir::homePath())
{
    setObjectName(u"RichForm"_qs);
    setModal(true);
    Rx = new RichTextBox(this);
    Rx->setObjectName(u"Rx"_qs);
    Rx->setMinimumHeight(1); // a part may ask for a box of 12 pixels
    Rx->setContextMenuPolicy(Qt::NoContextMenu);
    // The panel must exist before the builders run, because buildTop and buildMenu dereference it.
    m_panel = new RichTextActions(Rx, ctx.services, {}, this);
    buildTop();
    buildBottom();
    buildMenu();
    connectControls();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(panTop);
    column->addWidget(Rx, 1);
    column->addWidget(panBottom);

    // buildTop fixed panTop's height, so this overhead stays constant and every height value is
    // the window height minus it.
    m_overhead = panTop->height();
    setFixedWidth(kAnswerWidth);
    setMinimumHeight(m_overhead + kMinHeight);
    setMaximumHeight(m_overhead + kMaxHeight);
    // A starting size only; prepare() sets the real limits and height for its part.
    resize(kAnswerWidth, m_overhead + RichEditRules::standardHeight(1));
    refreshFavouriteHint();
}

RichForm::~RichForm() = default;

bool RichForm::matchingShown() const { return !panBottom->isHidden(); }

bool RichForm::prepare(int part, const QString &description, AnswerKind kind)
{
    // Out-of-range parts are pulled in, e.g. 12 becomes 8 and -1 becomes 0.
    part = std::clamp(part, 0, 8);
    RecordState &rec = m_ctx.rec;
    const bool matching = part > 0 && kind == AnswerKind::S;
    if (matching) {
        if (!rec.listLoaded)
            rec.loadList(m_ctx.testFolder(), m_ctx.record);
        const int count = rec.list.nonEmptyCount();
        // Refuses before any member or record state is touched, so a refused part leaves the
        // window as it was.
        if (count < 2) {
            m_ctx.inform(u"В списке соответствий должно быть от 2 до 16 строк\r\nНайдено: "_qs + QString::number(count)
                         + u". Настройте список"_qs);
            return false;
        }
    }
    m_part = part;
    m_kind = kind;
    rec.part = part;
    // The baseline for "height changed" in changeList and write, and the value restoreHeight
    // returns to.
    m_storedHeight = openingHeight(rec.heights[part], part);

    cmbSootv->clear();
    cmbSootv->addItems(rec.list.lines);
    cmbSootv->setCurrentIndex(matching ? matchingLine(rec.sootv, part) : -1);
    panBottom->setVisible(matching);
    // The matching panel's height is added to both limits, so the height value covers the text box
    // plus the panel.
    const int panel = matching ? panBottom->height() : 0;
    setFixedWidth(boxWidth(part));
    setMinimumHeight(m_overhead + kMinHeight + panel);
    setMaximumHeight(m_overhead + kMaxHeight + panel);
    // Set after the new limits, so the resize is held inside this part's range.
    setHeightValue(m_storedHeight);
    // "Как 1-й" makes sense only for answers after the first.
    sbHeiFirst->setEnabled(part >= 2);

    eDescr->setText(descriptionFromPanel(description));
    // The baseline is the field's text after conversion from the panel's value, so an unchanged
    // description never shows up as a change.
    m_initialDescription = eDescr->text();
    RichTools::showStore(labDescr, m_ctx.fontStore);

    m_path = partTextPath(m_ctx.testFolder(), m_ctx.record, part);
    // While m_loading is set, the contentsChanged handler ignores the load and the store font, so
    // only the user's edits set m_textChanged.
    m_loading = true;
    loadText();
    if (m_ctx.fontOn && Rx->document()->isEmpty())
        Rx->setCurrentCharFormat(m_ctx.fontStore.toFormat());
    m_loading = false;
    m_textChanged = false;
    m_matchingChanged = false;

    setWindowTitle(windowCaption(m_path));
    setHint(sbSave, saveHint(m_path));
    stat->setText(statText(m_ctx.record, part));
    refreshFavouriteHint();
    applyHints();
    return true;
}

// The main window's "Подсказки": while it is unchecked the hints wait in a property, as the
// main window keeps its own.
void RichForm::setHint(QWidget *w, const QString &hint)
{
    const QString text = Dialogs::screenText(hint);
    // With hints off the text is parked in the "savedHint" property; applyHints moves it back when
    // hints come on.
    if (m_ctx.hintsOn) {
        w->setToolTip(text);
        w->setProperty("savedHint", QVariant()); // the one kept while hints were off is stale
    } else {
        w->setToolTip(QString());
        w->setProperty("savedHint", text);
    }
}

void RichForm::applyHints()
{
    // Walks every child widget, e.g. with hints off a tooltip "Save" moves into the property and
    // the tooltip empties; once hints are on again it moves back and the property is cleared.
    for (QWidget *w : findChildren<QWidget *>()) {
        const QVariant saved = w->property("savedHint");
        if (m_ctx.hintsOn && saved.isValid()) {
            w->setToolTip(saved.toString());
            w->setProperty("savedHint", QVariant());
        } else if (!m_ctx.hintsOn && !w->toolTip().isEmpty()) {
            w->setProperty("savedHint", w->toolTip());
            w->setToolTip(QString());
        }
    }
}

bool RichForm::edit(int part, const QString &description, AnswerKind kind)
{
    if (!prepare(part, description, kind))
        return false;
    // The dialog's result is ignored: true means only that the window opened, not that anything
    // was saved.
    exec();
    return true;
}

// The part's file goes into a new document that no layout watches yet, which the box then
// shows: read into the shown box, a long text would be laid out whole before the window opens;
// this way the box lays out what it shows and the rest afterwards. The default font is the
// store's when the main window's "Шрифт" is checked. A missing or unreadable file leaves the box
// empty (a new part); a file that is not RTF shows as text, as the tester shows it.
void RichForm::loadText()
{
    auto *doc = new QTextDocument(Rx);
    doc->setDefaultFont(m_ctx.fontOn ? m_ctx.fontStore.font : Rx->font());
    QFile file(m_path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (RtfReader().read(bytes, doc) == RtfError::NotRtf)
            doc->setPlainText(PlainText::decode(bytes));
    }
    doc->clearUndoRedoStacks();
    doc->setModified(false);
    QPointer<QTextDocument> old = Rx->document();
    Rx->setDocument(doc);
    if (old && old->parent() == Rx)
        delete old; // the box deletes only the document it made itself
    // Connected after reading, so the load itself never marks the text changed.
    connect(doc, &QTextDocument::contentsChanged, this, [this] {
        if (!m_loading)
            m_textChanged = true;
    });
    // The cursor format is cleared here; for an empty document prepare() afterwards applies the
    // store's format when "Шрифт" is on.
    Rx->setCurrentCharFormat(QTextCharFormat());
    Rx->moveCursor(QTextCursor::Start);
    // The box tells undoAvailable and redoAvailable only on a change, not when it is given a
    // new document: the panel takes the new document's state here.
    m_panel->refresh();
}

// --- Height ---

int RichForm::heightValue() const { return height() - m_overhead; }

// resize keeps the window inside its limits, e.g. with an overhead of 60 a value of 40 gives a
// height of 100.
void RichForm::setHeightValue(int h) { resize(width(), m_overhead + h); }

void RichForm::standardHeight() { setHeightValue(RichEditRules::standardHeight(m_part)); }

void RichForm::restoreHeight() { setHeightValue(m_storedHeight); }

// heights[1] is the first answer's stored height in the record state.
void RichForm::firstAnswerHeight() { setHeightValue(m_ctx.rec.heights[1]); }

void RichForm::favouriteHeight(bool shift)
{
    if (!shift) {
        setHeightValue(m_ctx.favouriteHeight);
        return;
    }
    // With Shift the current value is offered as the new favourite; without it the favourite is
    // applied.
    const int h = heightValue();
    if (m_ctx.dialogs().question(u"Избранная высота"_qs,
                                 u"Запомнить текущую высоту ("_qs + QString::number(h) + u")?"_qs)
        != Answer::Yes)
        return;
    m_ctx.favouriteHeight = h;
    refreshFavouriteHint();
}

void RichForm::enterHeight()
{
    const auto entry =
        m_ctx.dialogs().inputText(u"Введите высоту"_qs, u"От 12 до 500"_qs, QString::number(heightValue()));
    if (!entry)
        return;
    // An entry that enteredHeight rejects leaves the height as it is.
    if (const auto h = enteredHeight(*entry))
        setHeightValue(*h);
}

void RichForm::refreshFavouriteHint() { setHint(sbIzbHei, favouriteHint(m_ctx.favouriteHeight, false)); }

// --- Saving and closing ---

bool RichForm::matchingCheck()
{
    // Reset first, so the question and non-matching parts report no matching change.
    m_matchingChanged = false;
    if (m_part == 0 || !matchingShown())
        return true;
    const int line = cmbSootv->currentIndex();
    // Only a selected line with empty text counts as empty; index -1 gives false.
    const bool empty = line >= 0 && m_ctx.rec.list.lines.value(line).isEmpty();
    const MatchingCheck check = checkMatching(m_part, true, m_ctx.rec.sootv, line, empty);
    // The checked string goes into the record state before any question; the question's answer
    // only decides whether saving or closing goes on.
    m_ctx.rec.sootv = check.sootv;
    m_matchingChanged = check.changed;
    if (!check.ask)
        return true;
    return m_ctx.dialogs().question(u"Соответствия"_qs, QString::fromUtf16(kMatchingQuestion), Buttons::YesNo,
                                    Icon::Warning)
           == Answer::Yes;
}

QString RichForm::changeList()
{
    eDescr->setText(normalisedDescription(eDescr->text(), m_part));
    // For the typing box the whole text is removed; because m_loading is false, this marks
    // m_textChanged.
    if (typingBoxPart(m_kind, m_part) && Rx->hasText()) {
        QTextCursor all(Rx->document());
        all.select(QTextCursor::Document);
        all.removeSelectedText();
    }
    ChangeInput in;
    in.part = m_part;
    in.kind = m_kind;
    in.description = eDescr->text();
    in.initialDescription = m_initialDescription;
    in.height = heightValue();
    in.storedHeight = m_storedHeight;
    in.textChanged = m_textChanged;
    in.matchingChanged = m_matchingChanged;
    return RichEditRules::changeList(in);
}

bool RichForm::save()
{
    // Runs first, because it sets m_matchingChanged, which changeList reports.
    if (!matchingCheck())
        return false;
    const QString list = changeList();
    // With no changes the user gets a message and no question.
    if (list.isEmpty()) {
        m_ctx.inform(u"Не найдено изменений!"_qs);
        return false;
    }
    if (m_ctx.dialogs().question(u"Сохранить"_qs, list + u"\r\nСохранить изменения?"_qs) != Answer::Yes)
        return false;
    return write();
}

bool RichForm::write()
{
    const QString failed = u"Ошибка сохранения изменений!"_qs;
    // The RTF file is written first; if it fails, nothing goes to the mini-save.
    if (m_textChanged) {
        if (!Rx->saveFile(m_path)) {
            m_ctx.dialogs().warning(u"Vericraft"_qs, failed);
            return false;
        }
        m_textChanged = false;
    }
    // An unchanged description is passed as empty, which the mini-save takes as "not changed".
    const QString description = eDescr->text() != m_initialDescription ? eDescr->text() : QString();
    RecordState &rec = m_ctx.rec;
    const QString oldSootv = rec.sootv;
    // The flag stays set only for the mini-save call and is cleared whether or not the call
    // succeeds.
    rec.matchingChanged = m_matchingChanged;
    if (m_matchingChanged)
        rec.sootv = withMatchingLine(rec.sootv, m_part, cmbSootv->currentIndex());
    const int h = heightValue();
    // A missing callback counts as failure; an unchanged height is passed as 0, e.g. stored 40 and
    // current 40 gives 0.
    const bool ok = m_miniSave && m_miniSave(h != m_storedHeight ? h : 0, description);
    rec.matchingChanged = false;
    if (!ok) {
        // The working state keeps the line that is on disk, so that the next close asks again.
        rec.sootv = oldSootv;
        m_ctx.dialogs().warning(u"Vericraft"_qs, failed);
        return false;
    }
    // Baselines advance only after success, so the next change list compares against what was
    // written.
    m_storedHeight = h;
    if (!description.isEmpty())
        m_initialDescription = eDescr->text();
    m_matchingChanged = false;
    return true;
}

void RichForm::closeChecked()
{
    // The window closes only if the matching check allows it; closeEvent then asks about any other
    // changes.
    if (matchingCheck())
        close();
}

void RichForm::closeEvent(QCloseEvent *event)
{
    // Set once the changes have been dealt with. QDialog::closeEvent calls reject(), which then
    // goes straight to QDialog::reject instead of asking a second time.
    if (!m_closeConfirmed) {
        const QString list = changeList();
        if (!list.isEmpty()) {
            const Answer a = m_ctx.dialogs().question(u"Закрыть"_qs, list + u"\r\nСохранить изменения?"_qs,
                                                      Buttons::YesNoCancel, Icon::Warning);
            // Cancel, or Yes with a failed write, keeps the window open; No closes it and discards
            // the changes.
            if (a == Answer::Cancel || (a == Answer::Yes && !write())) {
                event->ignore();
                return;
            }
        }
        m_closeConfirmed = true;
    }
    QDialog::closeEvent(event);
}

// Escape and the window manager go through closing with its question too.
void RichForm::reject()
{
    if (m_closeConfirmed)
        QDialog::reject();
    else
        close();
}

// --- Events ---

void RichForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Reset on every showing, so each session's close asks again.
    m_closeConfirmed = false;
    WindowPlace::centre(this);
    m_panel->restMark();
    // The line is selected again from the record state, which a failed write restored to the
    // string on disk.
    if (matchingShown())
        cmbSootv->setCurrentIndex(matchingLine(m_ctx.rec.sootv, m_part));
    Rx->setFocus();
}

void RichForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Runs on every resize, including clamps to the limits, so eHei always shows the current
    // height value.
    eHei->setText(QString::number(heightValue()));
}

void RichForm::keyPressEvent(QKeyEvent *event)
{
    if (handleKey(event))
        return;
    // Escape is the text box's, as every other key: it does not close the window.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

// F6 and F9 anywhere in the window; the editing keys are the panel's, in the text box.
bool RichForm::handleKey(QKeyEvent *event)
{
    // The keypad flag is dropped, so Shift+F9 on any keyboard layout still counts as Shift.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_F6: miPreview->trigger(); return true;
    case Qt::Key_F9: paste(mods & Qt::ShiftModifier); return true;
    default: return false;
    }
}

bool RichForm::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Key presses in these three boxes reach handleKey first; keys it does not take return false
    // and go on to the box.
    const bool keys = watched == Rx || watched == eDescr || watched == cmbSootv;
    if (type == QEvent::KeyPress && keys)
        return handleKey(static_cast<QKeyEvent *>(event));
    if (type == QEvent::ShortcutOverride && keys) {
        // The window's keys come before the boxes' own bindings.
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Accepting the override delivers F6 and F9 as key presses to the filter above instead of
        // to a shortcut; returning false lets the event go on.
        if (key == Qt::Key_F6 || key == Qt::Key_F9)
            event->accept();
        return false;
    }
    const bool clickable = watched == labDescr || watched == stat || watched == eHei;
    if (type == QEvent::MouseButtonPress && clickable)
        return static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    if (type == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (clickable && me->button() == Qt::LeftButton) {
            if (watched == labDescr)
                labelClicked();
            else if (watched == stat)
                statClicked();
            else
                enterHeight();
            return true;
        }
        // The box's own context menu is switched off, so a right click on its viewport opens pmRx
        // on release.
        if (watched == Rx->viewport() && me->button() == Qt::RightButton) {
            contextMenu()->popup(me->globalPosition().toPoint());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- Other commands ---

void RichForm::paste(bool shift)
{
    if (!shift) {
        m_panel->pasteAndSelect->trigger();
        return;
    }
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    // A clipboard without text leaves the description untouched.
    if (!clip || !clip->hasText()) {
        m_ctx.inform(u"Невозможно вставить текст в описание из буфера обмена, неверный формат."_qs);
        return;
    }
    const QString text = clipboardDescription(clip->text());
    // The converted text is shown in the question before it replaces the field.
    if (m_ctx.dialogs().question(u"Вставить в описание"_qs, clipboardQuestion(text)) != Answer::Yes)
        return;
    eDescr->setText(text);
    eDescr->setFocus();
}

void RichForm::addEmptyLine()
{
    // Inserts an empty block before the first one and leaves the cursor at the start, scrolled
    // into view.
    QTextCursor cursor(Rx->document());
    cursor.movePosition(QTextCursor::Start);
    cursor.insertBlock();
    cursor.movePosition(QTextCursor::Start);
    Rx->setTextCursor(cursor);
    Rx->ensureCursorVisible();
}

void RichForm::insertPicture() { RichTools::insertPicture(Rx, m_ctx.dialogs(), m_pictureFolder); }

void RichForm::findFile()
{
    // An existing file is shown in the file manager; otherwise the message gives the path where
    // the file will be saved.
    if (QFileInfo::exists(m_path)) {
        m_ctx.services.shell.showInFileManager(m_path);
        return;
    }
    m_ctx.inform(u"Файл еще не создан!\rВведите текст и нажмите Сохранить.\rИмя файла:\r"_qs + m_path);
}

void RichForm::copyLineMark()
{
    QApplication::clipboard()->setText(QString(QChar(0x00AE)));
    m_ctx.playSaveSound();
}

void RichForm::previewDescription()
{
    // Previews the field's current text, which may not be saved yet.
    m_ctx.dialogs().messageWindow(u"Предпросмотр описания"_qs, previewText(eDescr->text()));
}

void RichForm::labelClicked() { RichTools::fontStore(Rx, m_ctx.dialogs(), m_ctx.fontStore, labDescr, u"Шрифт "_qs); }

void RichForm::statClicked()
{
    // Does nothing unless onImport has been set.
    if (onImport)
        onImport(u"Редактируется:  "_qs + stat->text());
}
