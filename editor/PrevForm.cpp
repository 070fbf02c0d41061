#include "PrevForm.h"

#include "Dialogs.h"
#include "DragMove.h"
#include "EditorContext.h"
#include "WindowPlace.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

PrevForm::PrevForm(EditorContext &ctx, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , m_ctx(ctx)
{
    setObjectName(u"PrevForm"_qs);
    setWindowTitle(u"Предпросмотр"_qs);
    setModal(true);
    build();
    QSize size = kDesignSize;
    if (const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(s->availableGeometry().size());
    setMinimumSize(size);
    resize(size);
    WindowPlace::centre(this);
    m_normal = geometry();
}

void PrevForm::build()
{
    // The body is the tester's own: question group, splitter, answer group and its scroll box.
    Splitter1 = new QuestionPanel(this);
    gbTop = Splitter1->gbTop;
    RxVopr = Splitter1->RxVopr;
    gbRx = Splitter1->gbRx;
    answers = Splitter1->answers;

    panBottom = new QWidget(this);
    panBottom->setObjectName(u"panBottom"_qs);
    butOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), u"OK"_qs, panBottom);
    butOK->setObjectName(u"butOK"_qs);
    butOK->setMinimumWidth(160);
    sbMaxx = new QPushButton(style()->standardIcon(QStyle::SP_TitleBarMaxButton), QString(), panBottom);
    sbMaxx->setObjectName(u"sbMaxx"_qs);
    sbMaxx->setToolTip(u"На весь экран/нормально: F11"_qs);
    sbDopInf =
        new QPushButton(style()->standardIcon(QStyle::SP_MessageBoxInformation), u" Дополн. информация"_qs, panBottom);
    sbDopInf->setObjectName(u"sbDopInf"_qs);
    sbDopInf->setToolTip(Dialogs::screenText(
        u"Дополнительная информация к текущему вопросу: F3\r\nПоказывает описание к вопросу.\r\n*Кнопка видна, "
        "если для данного теста установлен флажок \"Доп.информ.\""_qs));
    for (QPushButton *b : {butOK, sbMaxx, sbDopInf})
        b->setFocusPolicy(Qt::NoFocus);
    sbDopInf->hide();
    auto *bottom = new QHBoxLayout(panBottom);
    bottom->setContentsMargins(6, 4, 6, 4);
    bottom->addWidget(sbMaxx);
    bottom->addStretch();
    bottom->addWidget(sbDopInf);
    panBottom->setMinimumHeight(butOK->sizeHint().height() + 8);
    panBottom->setFocusPolicy(Qt::StrongFocus);

    stbr = new QStatusBar(this);
    stbr->setObjectName(u"stbr"_qs);
    stbr->setSizeGripEnabled(false);
    const QStringList panels{u"Прошло: "_qs, QString(), u"Осталось: "_qs, QString(), QString()};
    for (int i = 0; i < 5; ++i) {
        stbrPanels[i] = new QLabel(panels[i], stbr);
        stbrPanels[i]->setObjectName(u"stbrPanel"_qs + QString::number(i + 1));
        stbrPanels[i]->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        stbrPanels[i]->setContentsMargins(4, 0, 4, 0);
        if (i == 1 || i == 3)
            stbrPanels[i]->setMinimumWidth(150);
        stbr->addWidget(stbrPanels[i], i == 4 ? 1 : 0);
    }

    // As the question window lays its parts out, so that the answers get the same places.
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 0);
    main->setSpacing(2);
    main->addWidget(Splitter1, 1);
    main->addWidget(panBottom);
    main->addWidget(stbr);

    pmDescr = new QMenu(this);
    pmDescr->setObjectName(u"pmDescr"_qs);
    miDescr = pmDescr->addAction(u"Предпросмотр описания"_qs, this, [this] { showDescription(m_menuPart); });
    miAllDescr = pmDescr->addAction(u"Все описания (вопрос и ответы)"_qs, this, [this] { showAllDescriptions(); });
    miExport = pmDescr->addAction(u"Экспорт ответов (в RTF) - в \"Быстрый ввод\""_qs, this, [this] { done(Export); });

    connect(butOK, &QPushButton::clicked, this, [this] { done(Closed); });
    connect(sbMaxx, &QPushButton::clicked, this, &PrevForm::toggleFullScreen);
    connect(sbDopInf, &QPushButton::clicked, this, &PrevForm::additionalInfo);
    connect(Splitter1, &QSplitter::splitterMoved, this, &PrevForm::splitterMoved);
    answers->onBoxMenu = [this](int answer, const QPoint &global) { descriptionMenu(answer)->popup(global); };
    RxVopr->viewport()->installEventFilter(this);

    DragMove::install({stbr, panBottom});
    // The window sees every key before the control that has the focus.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

int PrevForm::showRecord(const PreviewInput &in)
{
    m_fullScreen = false;
    applyGeometry();
    show();
    fill(in);
    return exec();
}

void PrevForm::fill(const PreviewInput &in)
{
    m_in = in;
    const QuestionState q = PreviewSetup::state(in);
    gbTop->setTitle(PreviewSetup::caption(in.number, in.points));
    Splitter1->clear();
    // Every matching list offers all 16 lines, empty ones included.
    QStringList lines = in.lines;
    lines.resize(16);
    Splitter1->present(q, lines);
    answers->typingBox()->setTyping(false); // nothing is typed here
    for (int i = 0; i < q.shown; ++i) {
        answers->ch[i]->setChecked(q.kind == QuestionKind::Boxes && in.checked[i]);
        answers->RxOtv[i]->setToolTip(PreviewSetup::answerHint(i + 1, in.heights[i + 1]));
    }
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
    if (sbDopInf->isVisibleTo(this))
        showDescription(0);
}

// --- Window size ---

void PrevForm::toggleFullScreen()
{
    m_fullScreen = !m_fullScreen;
    applyGeometry();
}

void PrevForm::applyGeometry()
{
    if (m_fullScreen) {
        setWindowState((windowState() & ~Qt::WindowMaximized) | Qt::WindowFullScreen);
    } else {
        setWindowState(windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized));
        setGeometry(m_normal);
    }
    if (isVisible())
        raise();
}

void PrevForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    refreshQuestionHint();
}

void PrevForm::done(int result)
{
    // Closing returns the window to its normal size.
    m_fullScreen = false;
    setWindowState(windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized));
    setGeometry(m_normal);
    QDialog::done(result);
}

// --- Keys and mouse ---

bool PrevForm::windowKey(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F3: additionalInfo(); return true;
    case Qt::Key_F5: applyGeometry(); return true;
    case Qt::Key_F11: toggleFullScreen(); return true;
    case Qt::Key_Escape: done(Closed); return true;
    default: return false;
    }
}

bool PrevForm::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (windowKey(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::Resize:
        if (watched == panBottom) {
            // "OK" stays in the middle of the bottom panel.
            const QSize b = butOK->sizeHint().expandedTo(butOK->minimumSize());
            butOK->setGeometry((panBottom->width() - b.width()) / 2, (panBottom->height() - b.height()) / 2, b.width(),
                               b.height());
        }
        if (watched == RxVopr)
            refreshQuestionHint();
        break;
    case QEvent::MouseButtonRelease:
        if (watched == RxVopr->viewport() && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            descriptionMenu(0)->popup(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == stbr || watched == panBottom) {
            applyGeometry();
            return true;
        }
        break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void PrevForm::keyPressEvent(QKeyEvent *event)
{
    if (!windowKey(event))
        QDialog::keyPressEvent(event);
}

void PrevForm::mouseDoubleClickEvent(QMouseEvent *event)
{
    applyGeometry();
    QDialog::mouseDoubleClickEvent(event);
}
