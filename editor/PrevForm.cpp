/*
 * Shows one record read-only, as the tester lays it out, inside a QuestionFrame that builds the
 * question panel, the answers, the bottom panel and the status bar. showRecord() shows the window,
 * fills it from a PreviewInput through PreviewSetup and runs it modally. The result is Closed from
 * OK or Escape, or Export from the menu. Right-clicking the question or an answer box opens one
 * shared menu that acts on the part last given to descriptionMenu().
 */
#include "PrevForm.h"

#include "Dialogs.h"
#include "EditorContext.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

PrevForm::PrevForm(EditorContext &ctx, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , m_ctx(ctx)
{
    setObjectName(u"PrevForm"_qs);
    setWindowTitle(u"Предпросмотр"_qs);
    setModal(true);
    build();
}

void PrevForm::build()
{
    // The frame is the tester's own: question panel, bottom panel, status bar, window size.
    m_frame = new QuestionFrame(this, QStyle::SP_DialogOkButton, u"OK"_qs, u"butOK"_qs);
    // The frame's widgets are copied into members, so that the rest of this file reaches them by
    // these names.
    Splitter1 = m_frame->Splitter1;
    gbTop = m_frame->gbTop;
    RxVopr = m_frame->RxVopr;
    gbRx = m_frame->gbRx;
    answers = m_frame->answers;
    panBottom = m_frame->panBottom;
    butOK = m_frame->mainButton;
    sbMaxx = m_frame->sbMaxx;
    sbDopInf = m_frame->sbDopInf;
    stbr = m_frame->stbr;
    stbrPanels = m_frame->stbrPanels;
    sbDopInf->setToolTip(Dialogs::screenText(
        u"Дополнительная информация к текущему вопросу: F3\r\nПоказывает описание к вопросу.\r\n*Кнопка видна, "
        "если для данного теста установлен флажок \"Доп.информ.\""_qs));
    panBottom->setFocusPolicy(Qt::StrongFocus);

    pmDescr = new QMenu(this);
    pmDescr->setObjectName(u"pmDescr"_qs);
    // The item reads m_menuPart when it is triggered, so it shows the part set by the last
    // descriptionMenu() call.
    miDescr = pmDescr->addAction(u"Предпросмотр описания"_qs, this, [this] { showDescription(m_menuPart); });
    miAllDescr = pmDescr->addAction(u"Все описания (вопрос и ответы)"_qs, this, [this] { showAllDescriptions(); });
    miExport = pmDescr->addAction(u"Экспорт ответов (в RTF) - в \"Быстрый ввод\""_qs, this, [this] { done(Export); });

    connect(butOK, &QPushButton::clicked, this, [this] { done(Closed); });
    connect(sbMaxx, &QPushButton::clicked, m_frame, &QuestionFrame::toggleSize);
    connect(sbDopInf, &QPushButton::clicked, this, &PrevForm::additionalInfo);
    connect(Splitter1, &QSplitter::splitterMoved, this, &PrevForm::splitterMoved);
    answers->onBoxMenu = [this](int answer, const QPoint &global) { descriptionMenu(answer)->popup(global); };
    RxVopr->viewport()->installEventFilter(this);

    // The window sees every key before the control that has the focus.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

int PrevForm::showRecord(const PreviewInput &in)
{
    // Each record starts in the normal size; fill runs after show(), and exec() then blocks until
    // done().
    m_frame->setFullScreen(false);
    show();
    fill(in);
    return exec();
}

void PrevForm::fill(const PreviewInput &in)
{
    // Kept for the hints and descriptions shown later.
    m_in = in;
    const QuestionState q = PreviewSetup::state(in);
    gbTop->setTitle(PreviewSetup::caption(in.number, in.points));
    Splitter1->clear();
    // Every matching list offers all 16 lines, empty ones included.
    QStringList lines = in.lines;
    // For example, 5 given lines gain 11 empty ones, and more than 16 lines are cut to 16.
    lines.resize(16);
    Splitter1->present(q, lines);
    answers->typingBox()->setTyping(false); // nothing is typed here
    for (int i = 0; i < q.shown; ++i) {
        // Ticks show only for Boxes questions; heights[0] belongs to the question, so answer i
        // uses heights[i + 1].
        answers->ch[i]->setChecked(q.kind == QuestionKind::Boxes && in.checked[i]);
        answers->RxOtv[i]->setToolTip(PreviewSetup::answerHint(i + 1, in.heights[i + 1]));
    }
    // in.radio counts from 1. A value of 0, or one past the shown answers (such as 3 with 2
    // shown), selects rbOtvNull.
    if (q.kind == QuestionKind::Radio && in.radio >= 1 && in.radio <= q.shown)
        answers->rbOtv[in.radio - 1]->setChecked(true);
    else
        answers->rbOtvNull->setChecked(true);
    Splitter1->loadTexts(m_ctx.testFolder(), q);
    sbDopInf->setVisible(in.dopinf);
    stbrPanels[4]->clear();
    refreshQuestionHint();
    panBottom->setFocus();
}

// i counts from 1 and is clamped: 0 reads answer 1, and 9 reads answer 8.
QByteArray PrevForm::answerRtf(int i) const { return answers->RxOtv[std::clamp(i, 1, 8) - 1]->rtf(); }

void PrevForm::refreshQuestionHint()
{
    RxVopr->setToolTip(Dialogs::screenText(PreviewSetup::questionHint(RxVopr->height(), m_in.heights[0])));
}

void PrevForm::splitterMoved()
{
    RxVopr->viewport()->update();
    stbrPanels[4]->setText(PreviewSetup::splitterText(RxVopr->height()));
    refreshQuestionHint();
}

// --- Descriptions ---

QMenu *PrevForm::descriptionMenu(int part)
{
    // Part 0 is the question and 1..8 are the answers; out-of-range parts are clamped.
    m_menuPart = std::clamp(part, 0, 8);
    return pmDescr;
}

void PrevForm::showDescription(int part)
{
    m_ctx.dialogs().messageWindow(PreviewSetup::descriptionCaption(part), PreviewSetup::description(m_in, part));
}

void PrevForm::showAllDescriptions()
{
    m_ctx.dialogs().messageWindow(u"Просмотр всех описаний"_qs, PreviewSetup::allDescriptions(m_in));
}

void PrevForm::additionalInfo()
{
    // F3 also arrives here, so this check keeps it silent while the button is hidden.
    if (sbDopInf->isVisibleTo(this))
        showDescription(0);
}

// --- Window ---

void PrevForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    refreshQuestionHint();
}

void PrevForm::done(int result)
{
    // Closing returns the window to its normal size.
    m_frame->restoreSize();
    QDialog::done(result);
}

// --- Keys and mouse ---

bool PrevForm::windowKey(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F3: additionalInfo(); return true;
    case Qt::Key_F5: m_frame->applySize(); return true;
    case Qt::Key_F11: m_frame->toggleSize(); return true;
    case Qt::Key_Escape: done(Closed); return true;
    default: return false;
    }
}

bool PrevForm::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // Keys are caught here for every child, so F3, F5, F11 and Escape work whatever holds the
        // focus.
        if (windowKey(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::Resize:
        // The question's hint depends on its height, so it is rebuilt on each resize.
        if (watched == RxVopr)
            refreshQuestionHint();
        break;
    case QEvent::MouseButtonRelease:
        if (watched == RxVopr->viewport() && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            descriptionMenu(0)->popup(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            return true;
        }
        break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void PrevForm::keyPressEvent(QKeyEvent *event)
{
    // Keys that reach the dialog itself get the same handling as filtered keys.
    if (!windowKey(event))
        QDialog::keyPressEvent(event);
}
