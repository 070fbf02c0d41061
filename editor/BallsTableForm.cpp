/*
 * Edits the eight per-answer points of the current record, which are held in ctx.rec.points. The
 * static edit decides whether the window may open. It loads the points from the test folder once
 * per record and keeps a snapshot. It runs the dialog and, on acceptance, writes the points to
 * disk, restoring the snapshot if the write fails. The form itself only changes the context copy,
 * and only when it is accepted; import merely reads another record into the spin boxes.
 */
#include "BallsTableForm.h"

#include "EditorContext.h"

#include "DragMove.h"
#include "Resources.h"
#include "WindowPlace.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

BallsTableForm::BallsTableForm(EditorContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    build();
    // setValues clamps the values first, so out-of-range stored points never reach the spin boxes.
    setValues(ctx.rec.points.points);
    if (!ctx.hintsOn)
        for (QWidget *w : findChildren<QWidget *>())
            w->setToolTip({});
}

void BallsTableForm::build()
{
    setWindowTitle(QString::fromUtf16(AnswerPoints::kCaption));
    setWindowIcon(Resources::appIcon());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // The note's CRLF line breaks become plain newlines for the label.
    labNote = new QLabel(QString::fromUtf16(AnswerPoints::kNote).replace(u"\r\n"_qs, u"\n"_qs), this);
    labNote->setWordWrap(true);

    // Answers 1..4 in the first row, 5..8 in the second.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    for (int k = 0; k < 8; ++k) {
        auto *label = new QLabel(QString::number(k + 1) + u':', this);
        seBal[k] = new QSpinBox(this);
        seBal[k]->setRange(0, 100);
        seBal[k]->setFixedWidth(seBal[k]->fontMetrics().horizontalAdvance(u"1000"_qs) + 36);
        // For example, k = 5 gives row 1 and col 2, so answer 6 sits in the second row with its
        // label in column 2 and its spin box in column 3.
        const int row = k / 4, col = (k % 4) * 2;
        grid->addWidget(label, row, col, Qt::AlignRight);
        grid->addWidget(seBal[k], row, col + 1);
    }

    sbObn = new QPushButton(u"Обнулить"_qs, this);
    sbImp = new QPushButton(u"Импорт"_qs, this);
    butOk = new QPushButton(u"Сохранить"_qs, this);
    butCancel = new QPushButton(u"Отмена"_qs, this);
    for (QPushButton *b : {sbObn, sbImp, butOk, butCancel})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(sbObn);
    buttons->addWidget(sbImp);
    buttons->addStretch();
    buttons->addWidget(butOk);
    buttons->addWidget(butCancel);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(10, 10, 10, 10);
    root->setSpacing(8);
    root->addWidget(labNote);
    root->addLayout(grid);
    root->addLayout(buttons);
    // A fixed width gives the word-wrapped note a definite height for adjustSize in edit.
    setFixedWidth(560);

    connect(sbObn, &QPushButton::clicked, this, &BallsTableForm::zero);
    connect(sbImp, &QPushButton::clicked, this, &BallsTableForm::importPoints);
    connect(butOk, &QPushButton::clicked, this, &BallsTableForm::save);
    connect(butCancel, &QPushButton::clicked, this, &QDialog::reject);
    DragMove::install({this, labNote});
}

AnswerPoints::Values BallsTableForm::values() const
{
    AnswerPoints::Values v{};
    for (int k = 0; k < 8; ++k)
        v[k] = seBal[k]->value();
    return v;
}

void BallsTableForm::setValues(const AnswerPoints::Values &values)
{
    // The parameter is const, so the clamp works on a copy.
    AnswerPoints::Values v = values;
    AnswerPoints::clamp(v);
    for (int k = 0; k < 8; ++k)
        seBal[k]->setValue(v[k]);
}

void BallsTableForm::zero()
{
    // An empty brace list sets all eight values to zero.
    setValues({});
    seBal[0]->setFocus();
    QApplication::beep();
}

void BallsTableForm::importPoints()
{
    // Zero means no record was chosen, and the form is left unchanged.
    const int number = m_ctx.askImportRecord();
    if (number == 0)
        return;
    // Import only fills the spin boxes; nothing is stored until Save.
    setValues(AnswerPoints::read(m_ctx.testFolder(), number));
    m_ctx.inform(AnswerPoints::importedMessage(number));
}

void BallsTableForm::save()
{
    AnswerPoints::Values v = values();
    AnswerPoints::clamp(v);
    const int correct = AnswerPoints::singleMax(v);
    // A result of zero refuses the values with a notice and keeps the dialog open.
    if (correct == 0) {
        m_ctx.inform(QString::fromUtf16(AnswerPoints::kNoMaximum));
        return;
    }
    if (m_ctx.dialogs().question(u"Сохранить"_qs, AnswerPoints::saveQuestion(correct)) != Answer::Yes)
        return;
    // Only the context copy changes here; the write to disk happens in edit after the dialog
    // closes.
    m_ctx.rec.points.points = v;
    accept();
}

BallsTableForm::Outcome BallsTableForm::edit(EditorContext &ctx, AnswerKind kind, int points, QWidget *parent)
{
    const QString refusal = AnswerPoints::openRefusal(kind);
    if (!refusal.isEmpty()) {
        ctx.inform(refusal);
        return Outcome::Refused;
    }
    // Only points of -1 or below open the window; for example, 0 gives clamp 0, which is not -1,
    // so the button is hidden instead.
    if (std::clamp(points, -1, 100) != -1)
        return Outcome::HideButton;
    // The record's points are read from disk only the first time, and pointsLoaded marks the
    // context copy as current afterwards.
    if (!ctx.rec.pointsLoaded) {
        ctx.rec.points.points = AnswerPoints::read(ctx.testFolder(), ctx.record);
        ctx.rec.pointsLoaded = true;
    }
    // This snapshot is what the context returns to if writing fails.
    const PointsTable before = ctx.rec.points;
    BallsTableForm form(ctx, parent);
    form.adjustSize();
    if (parent) // centred on the main window
        WindowPlace::centreOn(&form, parent->window());
    // On cancel the context is untouched, because the form copies values back only on accept.
    if (form.exec() != QDialog::Accepted)
        return Outcome::Closed;
    QString error;
    if (!AnswerPoints::save(ctx.testFolder(), ctx.record, ctx.rec.points.points, &error)) {
        ctx.rec.points = before;
        ctx.inform(u"Ошибка сохранения изменений!\r\n"_qs + error);
        return Outcome::Closed;
    }
    ctx.inform(QString::fromUtf16(AnswerPoints::kSaved));
    return Outcome::Saved;
}
