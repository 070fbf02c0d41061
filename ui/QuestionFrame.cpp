/*
 * Builds the question window's frame into a window it is given and keeps that window's size state
 * in a WindowPlace::SizeToggle. The constructor borrows the body controls from a QuestionPanel,
 * adds a bottom panel and a five-label status bar, and stacks all three in a vertical layout. It
 * then sizes, centres and records the window's normal bounds. The size calls change the toggle and
 * then bring the window forward. The event filter recentres the main button whenever the bottom
 * panel resizes and sends double clicks to applySize.
 */
#include "QuestionFrame.h"

#include "DragMove.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

QuestionFrame::QuestionFrame(QWidget *window, QStyle::StandardPixmap icon, const QString &text, const QString &mainName)
    : QObject(window)
    , m_window(window)
    , m_size(window, WindowPlace::SizeToggle::Large::FullScreen)
{
    // The body: question group, splitter, answer group and its scroll box.
    Splitter1 = new QuestionPanel(window);
    // The frame's fields point at the panel's own controls, so a window reaches the same widgets
    // by the same names through either object.
    gbTop = Splitter1->gbTop;
    RxVopr = Splitter1->RxVopr;
    gbRx = Splitter1->gbRx;
    answers = Splitter1->answers;

    QStyle *style = window->style();
    panBottom = new QWidget(window);
    panBottom->setObjectName(u"panBottom"_qs);
    // The main button is a child of the bottom panel but is never added to m_bottom;
    // placeMainButton alone sets its geometry.
    mainButton = new QPushButton(style->standardIcon(icon), text, panBottom);
    mainButton->setObjectName(mainName);
    mainButton->setMinimumWidth(160);
    sbMaxx = new QPushButton(style->standardIcon(QStyle::SP_TitleBarMaxButton), QString(), panBottom);
    sbMaxx->setObjectName(u"sbMaxx"_qs);
    sbMaxx->setToolTip(u"На весь экран/нормально: F11"_qs);
    sbDopInf =
        new QPushButton(style->standardIcon(QStyle::SP_MessageBoxInformation), u" Дополн. информация"_qs, panBottom);
    sbDopInf->setObjectName(u"sbDopInf"_qs);
    for (QPushButton *b : {mainButton, sbMaxx, sbDopInf})
        b->setFocusPolicy(Qt::NoFocus); // keys belong to the window
    sbDopInf->hide();

    // The main button stays in the middle of the panel whatever the sides hold; it is placed
    // by hand on every resize (see eventFilter), the sides by the layout.
    m_bottom = new QHBoxLayout(panBottom);
    m_bottom->setContentsMargins(6, 4, 6, 4);
    m_bottom->addWidget(sbMaxx);
    m_bottom->addStretch();
    m_bottom->addWidget(sbDopInf);
    // The layout reserves no room for the main button, so the panel's minimum height is the
    // button's height plus the 4-pixel top and bottom margins.
    panBottom->setMinimumHeight(mainButton->sizeHint().height() + 8);

    stbr = new QStatusBar(window);
    stbr->setObjectName(u"stbr"_qs);
    stbr->setSizeGripEnabled(false);
    const QStringList panels{u"Прошло: "_qs, QString(), u"Осталось: "_qs, QString(), QString()};
    // Labels 1 and 3 are kept at least 150 pixels wide for the elapsed and remaining values, and
    // label 4 alone gets stretch 1, so it takes whatever width is left.
    for (int i = 0; i < 5; ++i) {
        stbrPanels[i] = new QLabel(panels[i], stbr);
        stbrPanels[i]->setObjectName(u"stbrPanel"_qs + QString::number(i + 1));
        stbrPanels[i]->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        stbrPanels[i]->setContentsMargins(4, 0, 4, 0);
        if (i == 1 || i == 3)
            stbrPanels[i]->setMinimumWidth(150);
        stbr->addWidget(stbrPanels[i], i == 4 ? 1 : 0);
    }

    auto *main = new QVBoxLayout(window);
    main->setContentsMargins(4, 4, 4, 0);
    main->setSpacing(2);
    main->addWidget(Splitter1, 1);
    main->addWidget(panBottom);
    main->addWidget(stbr);

    for (QObject *o : {static_cast<QObject *>(window), static_cast<QObject *>(panBottom), static_cast<QObject *>(stbr)})
        o->installEventFilter(this);
    DragMove::install({stbr, panBottom});

    // The fitted size is also the minimum size, so the window cannot be made smaller than the
    // design size as fitted to the screen.
    const QSize size = WindowPlace::fitted(window, kDesignSize);
    window->setMinimumSize(size);
    window->resize(size);
    WindowPlace::centre(window);
    // The normal bounds are recorded only after the resize and the centring, so restoreSize and
    // the toggle return to the centred geometry.
    m_size.setNormal(window->geometry());
}

void QuestionFrame::toggleSize()
{
    m_size.toggle();
    bringForward();
}

void QuestionFrame::setFullScreen(bool on)
{
    m_size.setLarge(on);
    bringForward();
}

void QuestionFrame::applySize()
{
    m_size.apply();
    bringForward();
}

void QuestionFrame::bringForward()
{
    // While the window is hidden, only the size state changes; it is not raised or activated.
    if (m_window->isVisible()) {
        m_window->raise();
        m_window->activateWindow();
    }
}

// Unlike the other size calls, this one does not bring the window forward.
void QuestionFrame::restoreSize() { m_size.setLarge(false); }

void QuestionFrame::placeMainButton()
{
    // Example: a hint of 120x30 with the 160 minimum gives 160x30, and a panel 915x38 places the
    // button at x=(915-160)/2=377, y=(38-30)/2=4.
    const QSize b = mainButton->sizeHint().expandedTo(mainButton->minimumSize());
    mainButton->setGeometry((panBottom->width() - b.width()) / 2, (panBottom->height() - b.height()) / 2, b.width(),
                            b.height());
}

bool QuestionFrame::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == panBottom)
            placeMainButton();
        break;
    case QEvent::MouseButtonDblClick:
        // A double click on the status bar or the bottom panel is consumed, but one on the window
        // itself still goes on to the window's normal handling.
        if (watched == stbr || watched == panBottom) {
            applySize();
            return true;
        }
        if (watched == m_window)
            applySize();
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
