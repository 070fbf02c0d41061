/*
 * Borderless, always-on-top window clipped to an ellipse that reports the start in three steps.
 * The caller fills a caption and then a result with a coloured disc for steps 1 to 3, calling
 * flush to draw while the start runs outside the event loop. Setting the third result marks the
 * window finished, and only then does its close button act.
 */
#include "SplashForm.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegion>

// Disc::None, like any unlisted value, falls through to grey.
static QColor discColour(SplashForm::Disc disc)
{
    switch (disc) {
    case SplashForm::Disc::Red: return QColor(220, 30, 30);
    case SplashForm::Disc::Lime: return QColor(0, 230, 0);
    case SplashForm::Disc::Yellow: return QColor(250, 220, 0);
    case SplashForm::Disc::None: break;
    }
    return QColor(200, 200, 200);
}

SplashForm::SplashForm(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
{
    setFixedSize(520, 340);
    // Closing only hides the window, so result() and disc() stay readable afterwards.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(90, 40, 90, 40);
    labTitle = new QLabel(this);
    labTitle->setAlignment(Qt::AlignCenter);
    QFont title = labTitle->font();
    title.setBold(true);
    title.setPointSize(title.pointSize() + 2);
    labTitle->setFont(title);
    grid->addWidget(labTitle, 0, 0, 1, 2);
    for (int i = 0; i < 3; ++i) {
        labCapt[i] = new QLabel(this);
        shDisc[i] = new QLabel(this);
        shDisc[i]->setFixedSize(18, 18);
        labRes[i] = new QLabel(this);
        QFont bold = labRes[i]->font();
        bold.setBold(true);
        labRes[i]->setFont(bold);
        // Captions go on rows 1, 3, 5 and disc and result pairs on rows 2, 4, 6; for example, i=1
        // puts the caption on row 3 and the disc on row 4.
        grid->addWidget(labCapt[i], 1 + 2 * i, 0, 1, 2);
        grid->addWidget(shDisc[i], 2 + 2 * i, 0);
        grid->addWidget(labRes[i], 2 + 2 * i, 1);
    }
    grid->setColumnStretch(1, 1);
    butClose = new QPushButton(u"×"_qs, this);
    butClose->setFlat(true);
    butClose->setFixedSize(24, 24);
    // Placed by absolute position rather than by the grid: x = 520/2 - 12 = 248 and y = 340 - 34 =
    // 306, centred near the bottom of the ellipse.
    butClose->move(width() / 2 - 12, height() - 34);
    connect(butClose, &QPushButton::clicked, this, [this] {
        if (m_finished)
            close();
    });
    setMask(QRegion(rect(), QRegion::Ellipse));
}

void SplashForm::setTitle(const QString &text)
{
    QString shown = text;
    labTitle->setText(shown.replace(u'\r', u'\n'));
}

// step is 1-based.
void SplashForm::setCaption(int step, const QString &text) { labCapt[step - 1]->setText(text); }

void SplashForm::setResult(int step, const QString &text, Disc disc)
{
    labRes[step - 1]->setText(text);
    m_discs[step - 1] = disc;
    // A radius of 9 is half the 18-pixel label, so the label draws as a circle.
    shDisc[step - 1]->setStyleSheet(
        u"border-radius: 9px; border: 1px solid #555; background: %1;"_qs.arg(discColour(disc).name()));
    if (step == 3)
        m_finished = true;
}

QString SplashForm::result(int step) const { return labRes[step - 1]->text(); }

// Repaints at once, then processes pending events while leaving user input queued until later.
void SplashForm::flush()
{
    if (isVisible())
        repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SplashForm::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the window even before the third step, unlike the close button.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SplashForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    setMask(QRegion(rect(), QRegion::Ellipse));
}

void SplashForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(235, 242, 255));
    g.setColorAt(1, QColor(190, 210, 240));
    p.setBrush(g);
    p.setPen(QPen(QColor(70, 100, 160), 3));
    // The inset keeps the 3-pixel outline inside the elliptical mask.
    p.drawEllipse(rect().adjusted(1, 1, -2, -2));
}
