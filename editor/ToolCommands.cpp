/*
 * Carries out the edit form's panel commands: preview and export to quick input, quick input
 * itself, import into a rich editor, deleting a record or an answer, and switching records'
 * status. Each command reads the form's widgets and the shared EditorContext and hands the work to
 * a helper (PreviewSetup, QuickInput, RecordRemoval, StatusSwitch). It then copies what was
 * written back into the record table and the form. Child windows are created once per owner by
 * window and reused after that.
 */
#include "ToolCommands.h"

#include "EditForm.h"
#include "editing/PreviewSetup.h"
#include "editing/QuickInput.h"
#include "editing/RecordRemoval.h"
#include "editing/RecordTableModel.h"
#include "editing/StatusSwitch.h"
#include "ImpForm.h"
#include "MultiForm.h"
#include "PrevForm.h"
#include "RichForm.h"
#include "RichTextBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace ToolCommands {

namespace {

using namespace RecordRows;

template<class Window, class... Args>
Window *window(QWidget &owner, Args &&...args)
{
    // Only the owner's direct children are searched. The first call creates the window with owner
    // as its last constructor argument, so later calls return that same window with its state.
    auto *w = owner.findChild<Window *>(QString(), Qt::FindDirectChildrenOnly);
    return w ? w : new Window(std::forward<Args>(args)..., &owner);
}

MultiForm *multiForm(EditForm &form) { return window<MultiForm>(form, form.context()); }

} // namespace

QVector<Row> rows(const EditForm &form) { return form.records().rows(); }

// --- Preview and export ---

void preview(EditForm &form)
{
    EditorContext &ctx = form.context();
    PreviewInput in;
    in.number = ctx.record;
    in.points = form.seBalls->value();
    in.kind = form.kind();
    in.count = PreviewSetup::count(in.kind, form.seCntOtv->value());
    in.heights = ctx.rec.heights;
    in.lines = ctx.rec.list.lines;
    // The nine description fields start at Vpr, at offsets 0 through 8.
    for (int p = 0; p <= 8; ++p)
        in.descriptions[p] = form.records().field(ctx.record, Vpr + p);
    for (int k = 0; k < 8; ++k) {
        in.checked[k] = form.cbOtv[k]->isChecked();
        // radio is the 1-based number of the first ticked answer, or 0 when none is ticked; e.g.
        // ticks on answers 3 and 5 give 3.
        if (in.checked[k] && in.radio == 0)
            in.radio = k + 1;
    }
    in.dopinf = ctx.dopinf;
    PrevForm *prev = window<PrevForm>(form, ctx);
    if (prev->showRecord(in) == PrevForm::Export)
        exportToQuickInput(form);
}

void exportToQuickInput(EditForm &form)
{
    EditorContext &ctx = form.context();
    const PrevForm *prev = form.findChild<PrevForm *>(QString(), Qt::FindDirectChildrenOnly);
    // Export only reads a preview that already exists; without one there are no answers to take.
    if (!prev)
        return;
    if (!ctx.confirm(u"Экспортировать ВСЕ видимые на предпросмотре RTF-ответы в редактор БЫСТРОГО ввода?\r"
                     "*Если в быстром вводе введен текст, то он будет удален!"_qs))
        return;
    QList<QByteArray> answers;
    // The count is clamped to 1..8, so a count of 0 still exports answer 1 and a count of 12
    // exports eight.
    for (int i = 1; i <= std::clamp(prev->input().count, 1, 8); ++i)
        answers.append(prev->answerRtf(i));
    // multiForm creates the quick-input window if it does not exist yet, and then its answers are
    // replaced.
    multiForm(form)->setAnswers(answers);
    ctx.playSaveSound();
}

// --- Quick input ---

void quickInput(EditForm &form)
{
    EditorContext &ctx = form.context();
    // The typed kinds and a question without its description are refused with their messages.
    if (!form.partEditable(2))
        return;
    MultiForm *multi = multiForm(form);
    if (!multi->edit(ctx.record))
        return;
    const QuickInput::Choice choice = multi->choice();
    const int number = ctx.record;
    const QuickInput::Result r = QuickInput::apply(ctx.testFolder(), number, *multi->RxRich->document(), choice);
    for (const QuickInput::Written &w : r.written) {
        const int k = w.answer;
        // Answer numbers are 1-based, so answer k uses field Otv1 + k - 1 and eOtv[k - 1]; e.g.
        // answer 2 uses Otv1 + 1.
        if (choice.descriptions) {
            form.records().setField(number, Otv1 + k - 1, w.description);
            form.eOtv[k - 1]->setText(w.description);
            form.eOtv[k - 1]->setCursorPosition(0);
        }
        // A height of 0 or less means no height was written; rec.heights is indexed by k itself.
        if (w.height > 0) {
            form.records().setField(number, Hei1 + k - 1, QString::number(w.height));
            ctx.rec.heights[k] = w.height;
        }
    }
    // The editor keeps the lines that were applied.
    if (choice.changesLines())
        QuickInput::keepLines(*multi->RxRich->document(), choice.ticked());
    // Descriptions and heights already written are copied into the table before the error check,
    // so a failure partway still keeps them.
    if (!r.ok) {
        ctx.inform(u"Ошибка сохранения изменений!\r\n"_qs + r.error);
        return;
    }
    ctx.inform(u"Изменения сохранены"_qs);
}

// --- Import ---

void import(EditForm &form, RichForm &rich, const QString &status)
{
    // The import window is a child of the rich editor, not of the edit form, and its rows come
    // from a callback that reads the form when ImpForm asks.
    ImpForm *imp = window<ImpForm>(rich, form.context(), [&form] { return rows(form); });
    ImpForm::Target target;
    target.part = rich.part();
    // The target's callbacks write straight into the rich editor's widgets.
    target.loadText = [&rich](const QString &file) { rich.Rx->loadFile(file); };
    target.setDescription = [&rich](const QString &description) { rich.eDescr->setText(description); };
    target.setHeight = [&rich](int height) { rich.setHeightValue(height); };
    imp->open(target, status);
}

// --- Deleting and status ---

void deleteRecord(EditForm &form)
{
    EditorContext &ctx = form.context();
    if (!form.checkTestOpen(true) || !ctx.confirm(RecordRemoval::recordQuestion()))
        return;
    // The record number is taken before the panel is blanked.
    const int number = ctx.record;
    // The panel shows an empty record while the last question is asked (the question box's own
    // event loop paints it; no events are taken in the middle of the deletion).
    form.setKind(AnswerKind::None);
    form.seCntOtv->setValue(4);
    for (QCheckBox *box : form.cbOtv)
        box->setChecked(false);
    form.cbVoprStatus->setChecked(false);
    form.MemoVopr->setPlainText(u"-"_qs);
    form.seBalls->setValue(0);
    for (QLineEdit *e : form.eOtv)
        e->setText(u"-"_qs);
    ctx.rec.sootv = u"NNNNNNNN"_qs;
    if (!ctx.confirm(u"Сохранить изменения для записи номер "_qs + QString::number(number) + u"?"_qs)) {
        // When the save is refused, reselectRecord is called to put the panel back and nothing is
        // deleted.
        form.reselectRecord();
        return;
    }
    // r is a copy that RecordRemoval fills in; it goes back into the table only on success.
    Row r = form.records().row(number);
    const RecordRemoval::Deleted d = RecordRemoval::deleteRecord(ctx.testFolder(), number, r, ctx.rec);
    if (d.ok)
        form.records().setRow(number, r);
    if (!d.ok) {
        ctx.inform(u"Ошибка удаления вопроса!\r\n"_qs + d.error);
        form.reselectRecord();
        return;
    }
    ctx.inform(d.message());
    form.updateStatusCount();
}

void deleteAnswer(EditForm &form, int k)
{
    EditorContext &ctx = form.context();
    // A k outside 1..8 is ignored before any check or question.
    if (k < 1 || k > 8 || !form.checkTestOpen(true) || !ctx.confirm(RecordRemoval::answerQuestion(k)))
        return;
    const int number = ctx.record;
    // The answer's field shows "-" before the file changes, and it stays that way even if the
    // deletion fails.
    form.eOtv[k - 1]->setText(u"-"_qs);
    Row r = form.records().row(number);
    QString error;
    const bool ok = RecordRemoval::deleteAnswer(ctx.testFolder(), number, k, r, ctx.rec, &error);
    if (ok)
        form.records().setRow(number, r);
    // The matching hint is refreshed only for the S kind, and only after a successful deletion.
    if (ok && form.kind() == AnswerKind::S)
        form.updateMatchingHint(false);
    if (!ok) {
        ctx.inform(u"Ошибка удаления данных ответа!\r\n"_qs + error);
        return;
    }
    ctx.inform(u"Данные ответа удалены"_qs);
}

void switchStatus(EditForm &form, bool on)
{
    EditorContext &ctx = form.context();
    const QList<int> selected = form.selectedRecords();
    // The conditions are checked in this order, so checkTestOpen runs only when the table has
    // kRecords rows and at least one record is selected.
    if (form.records().rowCount() != kRecords || selected.isEmpty() || !form.checkTestOpen(false))
        return;
    if (!ctx.confirm(StatusSwitch::question(on, selected.size())))
        return;
    QVector<Row> all = rows(form);
    QList<int> indexes;
    // Selected record numbers are 1-based and StatusSwitch takes 0-based indexes, e.g. record 5
    // becomes index 4.
    for (const int n : selected)
        indexes.append(n - 1);
    const StatusSwitch::Result r = StatusSwitch::apply(ctx.testFile(), all, indexes, on);
    // Only the rows that apply switched are copied back, from all, which apply has changed.
    for (const int i : r.switched)
        form.records().setField(i + 1, Sts, all[i][Sts]);
    // The status count is refreshed even when the file write fails, from whatever rows were
    // switched.
    form.updateStatusCount();
    if (!r.ok)
        ctx.inform(u"Ошибка записи файла теста!\r\n"_qs + r.error);
}

} // namespace ToolCommands
