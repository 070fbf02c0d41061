// The editor panel: loading a record, the answer kind and count, the matching summary, the
// mini-save of the rich-text editor and the save of the record's keys.

#include "EditForm.h"

#include "editing/RecordChecks.h"
#include "editing/RecordRows.h"
#include "editing/RecordTableModel.h"
#include "editing/RecordWrite.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

bool EditForm::panelVisible() const { return gbOtvet->isVisible(); }

bool EditForm::kindChosen() const { return kind() != AnswerKind::None; }

// Checks the buttons in a fixed order and returns the first checked kind. It returns None only
// when setKind(None) cleared them all or none was ever checked.
AnswerKind EditForm::kind() const
{
    if (rbFlags->isChecked())
        return AnswerKind::F;
    if (rbRadiobut->isChecked())
        return AnswerKind::R;
    if (rbSootv->isChecked())
        return AnswerKind::S;
    if (rbVvod->isChecked())
        return AnswerKind::V;
    if (rbProvVvod->isChecked())
        return AnswerKind::Z;
    return AnswerKind::None;
}

void EditForm::setKind(AnswerKind k)
{
    QRadioButton *rb = k == AnswerKind::F   ? rbFlags
                       : k == AnswerKind::R ? rbRadiobut
                       : k == AnswerKind::S ? rbSootv
                       : k == AnswerKind::V ? rbVvod
                       : k == AnswerKind::Z ? rbProvVvod
                                            : nullptr;
    if (rb) {
        rb->setChecked(true);
        return;
    }
    // No kind: the buttons are exclusive, so the group is opened for a moment.
    for (QRadioButton *b : {rbFlags, rbRadiobut, rbSootv, rbVvod, rbProvVvod}) {
        // An auto-exclusive button ignores being unchecked, so each button loses exclusivity for
        // this call and gets it back right after.
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

void EditForm::loadRecord(int number)
{
    // Record numbers are 1-based, and a number outside 1 to rowCount leaves the panel untouched.
    if (number < 1 || number > m_records->rowCount())
        return;
    const RecordRows::Loaded l = RecordRows::load(m_records->row(number));

    gbOtvet->show();
    m_ctx.record = number;
    // Both flags are reset so that the matching list of the newly loaded record is read again on
    // first use.
    m_ctx.rec.listLoaded = false;
    m_ctx.rec.matchingChanged = false;
    gbOtvet->setTitle(u"Редактор вопроса: "_qs + QString::number(number));
    cbVoprStatus->setChecked(l.status);
    seCntOtv->setValue(l.count); // the spin edit brings it within 1..8; countChanged runs
    // countChanged is also called directly, because valueChanged does not fire when the count
    // equals the spin box's current value.
    countChanged();
    {
        // The kind handler runs once below, with the record's points and matching in place.
        const QSignalBlocker flags(rbFlags), radio(rbRadiobut), matching(rbSootv), typed(rbVvod), checked(rbProvVvod);
        setKind(l.kind);
    }
    // sootv is set before kindChanged runs below, so the matching hint it builds comes from this
    // record.
    m_ctx.rec.sootv = l.sootv;
    MemoVopr->setPlainText(l.vpr);
    for (int k = 0; k < 8; ++k) {
        eOtv[k]->setText(l.otv[k]);
        eOtv[k]->setCursorPosition(0);
    }
    seBalls->setValue(l.points);
    m_ctx.rec.pointsLoaded = false;
    kindChanged();
    for (int k = 0; k < 8; ++k)
        cbOtv[k]->setChecked(l.res.size() > k && l.res[k] == u'V');
    m_ctx.rec.heights = l.heights;
}

void EditForm::countChanged()
{
    const int count = seCntOtv->value();
    const bool matching = kind() == AnswerKind::S;
    // Answer 1 always stays shown. For example, a count of 3 shows rows 1 to 3 and hides rows 4 to
    // 8. For the matching kind, the mark boxes are left to kindChanged.
    for (int k = 2; k <= 8; ++k) {
        const bool shown = count >= k;
        eOtv[k - 1]->setVisible(shown);
        butOtv[k - 1]->setVisible(shown);
        if (!matching)
            cbOtv[k - 1]->setVisible(shown);
    }
}

void EditForm::kindChanged()
{
    updateMatchingHint(false);
    const AnswerKind k = kind();
    sbNastrSootv->setVisible(k == AnswerKind::S || k == AnswerKind::Z);
    sbBallsTable->setVisible(seBalls->value() == -1);
    if (k == AnswerKind::F || k == AnswerKind::R) {
        cbOtv[0]->setVisible(true);
        // isVisibleTo(gbOtvet) reflects the answer row's own state even while the panel is hidden,
        // so the marks follow the count set by countChanged.
        for (int i = 2; i <= 8; ++i)
            cbOtv[i - 1]->setVisible(eOtv[i - 1]->isVisibleTo(gbOtvet));
    } else {
        for (QCheckBox *cb : cbOtv)
            cb->setVisible(false);
        // The text-input kinds use only the first answer. Setting the count to 1 hides rows 2 to 8
        // through countChanged.
        if (k == AnswerKind::V || k == AnswerKind::Z)
            seCntOtv->setValue(1);
    }
}

void EditForm::pointsChanged() { sbBallsTable->setVisible(seBalls->value() < 0); }

void EditForm::loadMatchingList() { m_ctx.rec.loadList(m_ctx.testFolder(), m_ctx.record); }

// Outside the matching kind, the hint and tool tip are cleared and false is returned. Otherwise
// the summary becomes labVoprCount's tip, and only with validate set does the result say whether
// the matching fits the list and the answer count.
bool EditForm::updateMatchingHint(bool validate)
{
    if (kind() != AnswerKind::S) {
        m_hintVoprCount.clear();
        labVoprCount->setToolTip(QString());
        return false;
    }
    m_hintVoprCount = RecordChecks::matchingHint(m_ctx.rec.sootv);
    labVoprCount->setToolTip(m_hintVoprCount);
    if (!validate)
        return false;
    return RecordChecks::matchingValid(m_ctx.rec.sootv, m_ctx.rec.list, seCntOtv->value());
}

void EditForm::showMatchingSummaryBox() { m_ctx.inform(RecordChecks::matchingHintMessage(m_hintVoprCount)); }

bool EditForm::partEditable(int part)
{
    const AnswerKind k = kind();
    // Answers 2 to 8 are refused for the two text-input kinds, while answer 1 and the question
    // pass this check.
    if (part >= 2 && (k == AnswerKind::V || k == AnswerKind::Z)) {
        m_ctx.inform(u"\"Быстрый ввод\" не используется для типа \"Ввод с клавиатуры\"."_qs);
        return false;
    }
    if (part <= 0)
        return true;
    // Answers need a question of at least 3 characters first: "ab" is refused and "abc" passes.
    if (MemoVopr->toPlainText().size() <= 2) {
        m_ctx.inform(u"Длина описания вопроса не может быть меньше 3-х симв. Введите вопрос."_qs);
        return false;
    }
    return true;
}

void EditForm::editPart(int part)
{
    // A Shift + click deletes an answer's data instead of editing it. For the question, part 0,
    // Shift is ignored.
    if (part > 0 && shiftHeld()) {
        deleteAnswerData(part);
        return;
    }
    if (!partEditable(part))
        return;
    if (part > 0 && kind() == AnswerKind::S) {
        if (!m_ctx.rec.listLoaded)
            loadMatchingList();
        const int filled = RecordChecks::filledLines(m_ctx.rec.list);
        // Matching answers need at least 2 filled list lines, and the list is read on first use.
        if (filled < 2) {
            m_ctx.inform(u"В списке соответствий должно быть от 2 до 16 строк\r\nНайдено: "_qs + QString::number(filled)
                         + u". Настройте список"_qs);
            return;
        }
    }
    // The part is stored before the editor opens, because savePart reads it from m_ctx.rec.part.
    m_ctx.rec.part = part;
    openRichEditor(part);
}

QString EditForm::partDescription(int part) const
{
    const QString text = part == 0 ? MemoVopr->toPlainText() : eOtv[qBound(1, part, 8) - 1]->text();
    // A lone "-" counts as no description, and for answers the part number is clamped to 1..8.
    return text == u"-" ? QString() : text;
}

int EditForm::partHeight(int part) const
{
    const int h = m_ctx.rec.heights[qBound(0, part, 8)];
    // Heights outside 12 to 500 fall back to defaults. For example, a height of 0 for part 3 gives
    // 40, and a height of 600 for the question gives 160.
    return h < 12 || h > 500 ? (part == 0 ? 160 : 40) : h;
}

bool EditForm::savePart(int height, const QString &description)
{
    const int part = m_ctx.rec.part;
    if (part < 0 || part > 8)
        return false;
    RecordWrite::Part write;
    write.number = m_ctx.record;
    write.part = part;
    write.description = description;
    write.height = height;
    // Matching data is written only for answers, and only when it changed since the record was
    // loaded or last saved.
    const bool matching = part > 0 && m_ctx.rec.matchingChanged;
    if (matching)
        write.sootv = m_ctx.rec.sootv;
    const bool ok = RecordWrite::writePart(m_ctx.testFile(), write);
    if (ok) {
        // After a successful write, an empty description or a height of 4 or less leaves the table
        // and panel as they were.
        if (!description.isEmpty()) {
            m_records->setField(m_ctx.record, RecordRows::Vpr + part, description);
            if (part == 0)
                MemoVopr->setPlainText(description);
            else
                eOtv[part - 1]->setText(description);
        }
        if (height > 4) {
            // Hei1 + part - 1 addresses the answer heights, so part 3 maps to Hei1 + 2. The
            // description column is likewise Vpr + part.
            m_records->setField(m_ctx.record, part == 0 ? RecordRows::Hei0 : RecordRows::Hei1 + part - 1,
                                QString::number(height));
            m_ctx.rec.heights[part] = height;
        }
        if (matching) {
            m_records->setField(m_ctx.record, RecordRows::Sootv, m_ctx.rec.sootv);
            updateMatchingHint(false);
        }
    }
    m_ctx.rec.matchingChanged = false;
    return ok;
}

QString EditForm::correctMarks() const
{
    std::array<bool, 8> checked{};
    for (int k = 0; k < 8; ++k)
        checked[k] = cbOtv[k]->isChecked();
    return RecordChecks::correctMarks(checked, seCntOtv->value());
}

bool EditForm::saveRecord()
{
    RecordChecks::Panel panel;
    panel.kind = kind();
    panel.count = seCntOtv->value();
    for (int k = 0; k < 8; ++k)
        panel.checked[k] = cbOtv[k]->isChecked();
    panel.points = seBalls->value();
    panel.status = cbVoprStatus->isChecked();
    panel.vpr = MemoVopr->toPlainText();
    const RecordChecks::Context checks{m_ctx.testFile(), m_ctx.testFolder(), eTestDescript->text(), m_ctx.record,
                                       m_ctx.balls};
    // The checks may ask the user questions through m_ctx.confirm, and they return keys only when
    // the record can be saved.
    const RecordChecks::Checked result = RecordChecks::check(
        panel, m_ctx.rec, checks, [this](const QString &question) { return m_ctx.confirm(question); });
    // What the checks changed shows in the panel, whatever the outcome.
    seBalls->setValue(panel.points);
    cbVoprStatus->setChecked(panel.status);
    MemoVopr->setPlainText(panel.vpr);
    if (!result.keys) {
        if (!result.refusal.isEmpty())
            m_ctx.inform(result.refusal);
        return false;
    }
    if (!m_ctx.confirm(RecordChecks::saveQuestion(m_ctx.record)))
        return false;

    const QuestionRecord &keys = *result.keys;
    const bool ok = TestFolder::writeRecordKeys(m_ctx.testFolder(), keys);
    if (ok) {
        m_records->setKeys(keys);
        m_ctx.inform(u"Изменения сохранены"_qs);
        updateStatusCount();
    }
    return ok;
}

void EditForm::reloadRecord()
{
    if (!checkTestOpen(true))
        return;
    if (m_ctx.confirm(u"Восстановить вопрос из таблицы?\r\nВосстановятся статус и флажки правильных ответов"_qs))
        reselectRecord();
}

void EditForm::favouriteCount(int index, bool shift)
{
    // Index 0 to 2 selects one of the three buttons. Without Shift, the stored count is set on the
    // spin box, which keeps it within 1 to 8.
    if (index < 0 || index > 2)
        return;
    if (!shift) {
        seCntOtv->setValue(m_favouriteCounts[index]);
        return;
    }
    const int count = qBound(1, seCntOtv->value(), 8);
    m_favouriteCounts[index] = count;
    sbcnt[index]->setText(QString::number(count));
    m_ctx.playSelectSound();
}

void EditForm::preview()
{
    // The points are clamped first. The preview then gets a count that fits the kind: 1 for text
    // input, and at least 2 for flags and radio buttons.
    seBalls->setValue(qBound(-1, seBalls->value(), 100));
    const AnswerKind k = kind();
    if (k == AnswerKind::None)
        return;
    if ((k == AnswerKind::S || k == AnswerKind::Z) && !m_ctx.rec.listLoaded)
        loadMatchingList();
    if (k == AnswerKind::V || k == AnswerKind::Z)
        seCntOtv->setValue(1);
    else if (seCntOtv->value() == 1 && k != AnswerKind::S)
        seCntOtv->setValue(2);
    openPreview();
}
