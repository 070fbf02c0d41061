/*
 * Edits the open test's points mode, its five result texts and four sum bounds in one modal
 * dialog. The constructor reads the stored texts and bounds once into m_stored, builds the
 * widgets, fills them and selects the radio button for the context's mode. Preview and save both
 * collect the window's state through chosenMode and shownValues and pass it to PointsEdit. Save
 * compares that state with m_stored and the stored mode, asks for confirmation, writes, and then
 * updates ctx.balls. The static edit runs the dialog and reports whether the mode itself changed.
 */
#include "BallsForm.h"

#include "editing/PointsEdit.h"
#include "EditorContext.h"

#include "DragMove.h"
#include "Resources.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// m_stored is read here and never refreshed, so save always compares against the values as they
// were when the window opened.
BallsForm::BallsForm(EditorContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_stored(TestFolder::readResultTexts(ctx.testFolder()))
{
    build();
    for (int i = 0; i < 5; ++i)
        eDS[i]->setText(m_stored.ds[i]);
    for (int i = 0; i < 4; ++i)
        seBL[i]->setValue(m_stored.bl[i]);
    // normalMode turns ctx.balls into an index 0..2 that selects one of the three radio buttons.
    rbBalls[PointsEdit::normalMode(ctx.balls)]->setChecked(true);
    modeChanged();
    // Tooltips are cleared only after build has created every child, so none keeps its hint when
    // hints are off.
    if (!ctx.hintsOn)
        for (QWidget *w : findChildren<QWidget *>())
            w->setToolTip({});
}

void BallsForm::build()
{
    setWindowTitle(u"Подсчет баллов для текущего теста"_qs);
    setWindowIcon(Resources::appIcon());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *gbMode = new QGroupBox(this);
    auto *modes = new QHBoxLayout(gbMode);
    const char16_t *const captions[3] = {u"Запретить считать баллы", u"Оценка (% правильных)", u"Сумма баллов"};
    const char16_t *const hints[3] = {
        u"При прохождении теста - подсчета баллов не будет.",
        u"Оценка выставляется от процента набранных баллов\r\nк максимально возможным.",
        u"В зависимости от набранной суммы баллов выводится итог теста.\r\nМаксимальная сумма равна 99 вопр. теста * "
        u"100 баллов за прав. ответ, т.е. 9900"};
    for (int m = 0; m < 3; ++m) {
        rbBalls[m] = new QRadioButton(QString::fromUtf16(captions[m]), gbMode);
        rbBalls[m]->setToolTip(QString::fromUtf16(hints[m]));
        modes->addWidget(rbBalls[m]);
        // toggled fires for both the button being unchecked and the one being checked, so a switch
        // runs modeChanged twice; it only reads the current state, so the second run repeats the
        // first.
        connect(rbBalls[m], &QRadioButton::toggled, this, &BallsForm::modeChanged);
    }
    modes->addStretch();

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // Row i holds result text i and, in the first four rows, bound i; the fifth row shows the
    // fixed ceiling instead of a spin box.
    for (int i = 0; i < 5; ++i) {
        auto *number = new QLabel(QString::number(i + 1) + u':', this);
        eDS[i] = new QLineEdit(this);
        eDS[i]->setToolTip(u"Итог теста для \"Суммы баллов\" или оценки "_qs + QString::number(i + 1));
        grid->addWidget(number, i, 0);
        grid->addWidget(eDS[i], i, 1);
        if (i < 4) {
            labDo[i] = new QLabel(u"До:"_qs, this);
            labDo[i]->setToolTip(u"Двойной клик - установить максимальное значение поля \"Сумма баллов\""_qs);
            // The dialog's eventFilter watches these labels so that a double-click sets the
            // matching bound to its maximum.
            labDo[i]->installEventFilter(this);
            seBL[i] = new QSpinBox(this);
            seBL[i]->setRange(0, PointsEdit::boundMax(i));
            seBL[i]->setToolTip(u"тип \"Сумма баллов\", от 1 до "_qs + QString::number(PointsEdit::boundMax(i)));
            // The width fits five digits plus 36 pixels for the arrows and frame.
            seBL[i]->setFixedWidth(seBL[i]->fontMetrics().horizontalAdvance(u"99999"_qs) + 36);
            // i is captured by value, so each spin box recolours only itself on every change.
            connect(seBL[i], &QSpinBox::valueChanged, this, [this, i] { colourBound(i); });
            grid->addWidget(labDo[i], i, 2, Qt::AlignRight);
            grid->addWidget(seBL[i], i, 3);
        } else {
            labMax = new QLabel(u"До  9900"_qs + QChar(0x00A0) + u"(max)"_qs, this);
            grid->addWidget(labMax, i, 2, 1, 2);
        }
    }
    grid->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    sbPrev = new QPushButton(u"Просмотр"_qs, this);
    sbPrev->setToolTip(u"Все баллы/итоги в одном окне, предпросмотр длинных строчек итогов"_qs);
    sbApply = new QPushButton(u"Сохранить"_qs, this);
    sbCancel = new QPushButton(u"Отмена"_qs, this);
    // With no auto-default button, pressing Enter in a text field does not click Save or Cancel.
    for (QPushButton *b : {sbPrev, sbApply, sbCancel})
        b->setAutoDefault(false);
    buttons->addWidget(sbPrev);
    buttons->addStretch();
    buttons->addWidget(sbApply);
    buttons->addWidget(sbCancel);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->addWidget(gbMode);
    root->addLayout(grid);
    root->addLayout(buttons);
    resize(640, sizeHint().height());

    connect(sbPrev, &QPushButton::clicked, this, &BallsForm::preview);
    connect(sbApply, &QPushButton::clicked, this, &BallsForm::save);
    connect(sbCancel, &QPushButton::clicked, this, &QDialog::reject);
    DragMove::install({this, gbMode});
}

// Neither button 1 nor 2 being checked counts as mode 0.
int BallsForm::chosenMode() const { return rbBalls[2]->isChecked() ? 2 : rbBalls[1]->isChecked() ? 1 : 0; }

ResultTexts BallsForm::shownValues() const
{
    ResultTexts t;
    for (int i = 0; i < 5; ++i)
        t.ds[i] = eDS[i]->text();
    for (int i = 0; i < 4; ++i)
        t.bl[i] = seBL[i]->value();
    return t;
}

void BallsForm::modeChanged()
{
    // Bounds are shown only in the sum mode, but their colours are refreshed in every mode.
    const bool sums = rbBalls[2]->isChecked();
    for (int i = 0; i < 4; ++i) {
        labDo[i]->setVisible(sums);
        seBL[i]->setVisible(sums);
        colourBound(i);
    }
    labMax->setVisible(sums);
}

void BallsForm::colourBound(int i)
{
    // White below the maximum, the window's colour at it.
    QPalette p = seBL[i]->palette();
    p.setColor(QPalette::Base,
               seBL[i]->value() < seBL[i]->maximum() ? QColor(Qt::white) : palette().color(QPalette::Window));
    seBL[i]->setPalette(p);
}

bool BallsForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only a double-click on one of the four labels is consumed; every other event goes to the
    // base class.
    if (event->type() == QEvent::MouseButtonDblClick)
        for (int i = 0; i < 4; ++i)
            if (watched == labDo[i]) {
                seBL[i]->setValue(seBL[i]->maximum());
                return true;
            }
    return QDialog::eventFilter(watched, event);
}

void BallsForm::preview()
{
    // No result makes a beep, a non-empty refusal is shown as a notice, and anything else opens
    // the message window.
    const std::optional<PointsEdit::Preview> p = PointsEdit::preview(chosenMode(), shownValues());
    if (!p) {
        QApplication::beep();
        return;
    }
    if (!p->refusal.isEmpty()) {
        m_ctx.inform(p->refusal);
        return;
    }
    m_ctx.dialogs().messageWindow(p->caption, p->text);
}

void BallsForm::save()
{
    const int mode = chosenMode();
    ResultTexts values = shownValues();
    // Any verdict other than Ask shows its message and keeps the dialog open with the user's
    // edits.
    const PointsEdit::Verdict verdict = PointsEdit::check(mode, PointsEdit::normalMode(m_ctx.balls), values, m_stored);
    if (verdict.kind != PointsEdit::Verdict::Ask) {
        m_ctx.inform(verdict.message);
        return;
    }
    // Any answer but Yes leaves the dialog open and nothing is written.
    if (m_ctx.dialogs().question(u"Сохранить"_qs, verdict.message) != Answer::Yes)
        return;
    QString error;
    if (!PointsEdit::save(m_ctx.testFile(), m_ctx.testFolder(), mode, PointsEdit::normalMode(m_ctx.balls), values,
                          m_stored, &error)) {
        // The mode in memory follows what the file holds, whichever write failed.
        m_ctx.balls = TestFolder::readProperties(m_ctx.testFolder(), Reading::Editor).balls;
        m_ctx.inform(u"Ошибка сохранения изменений!\r\n"_qs + error);
        return;
    }
    // ctx.balls now holds the chosen radio index as the mode.
    m_ctx.balls = mode;
    accept();
}

bool BallsForm::edit(EditorContext &ctx, QWidget *parent)
{
    // With no test file, or one that no longer exists on disk, no window opens and the result is
    // false.
    if (ctx.testFile().isEmpty() || !QFileInfo::exists(ctx.testFile()))
        return false;
    const int before = ctx.balls;
    BallsForm form(ctx, parent);
    // Saving only texts or bounds with an unchanged mode returns false; for example, mode 1 before
    // and 1 after gives false even after accepting.
    return form.exec() == QDialog::Accepted && ctx.balls != before;
}
