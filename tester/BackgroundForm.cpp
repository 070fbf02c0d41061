#include "BackgroundForm.h"

#include "clock/Ticker.h"
#include "files/CaselessPath.h"
#include "TesterContext.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

BackgroundForm::BackgroundForm(TesterContext &ctx, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
    , m_ctx(ctx)
{
    setObjectName(u"BackGrForm"_qs);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    imBg = new QLabel(this);
    imBg->setScaledContents(true); // stretched to the whole window, proportions not kept
    // A label asks for its picture's size: a picture bigger than the screen would make the
    // window bigger too, and the screen would show only its top-left part.
    imBg->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(imBg);
    makeTicker(20000);
}

void BackgroundForm::makeTicker(int intervalMs)
{
    m_ticker = m_ctx.clock().makeTicker(intervalMs, this);
    timBg = m_ticker.get();
    connect(timBg, &Ticker::tick, this, [this] {
        m_pictures.next();
        load(m_ctx.settings.bgZv);
    });
}

BackgroundForm::~BackgroundForm() = default;

void BackgroundForm::open(QWidget *questionWindow)
{
    const TesterSettings &s = m_ctx.settings;
    if (s.bgMain <= 0)
        return;
    m_question = questionWindow;
    m_pictures.startRun(s, m_ctx.clock());
    setGeometry(QGuiApplication::primaryScreen()->geometry());
    imBg->setVisible(s.bgMain == 2);
    imBg->clear();
    m_shown.clear();
    if (s.bgMain == 2)
        load(false);
    show();
    questionOnTop();
    // The interval of the ticker follows BGTIME; a new ticker is made when it changed.
    if (timBg->interval() != s.bgTime * 1000)
        makeTicker(s.bgTime * 1000);
    if (s.bgSmen == 2)
        timBg->start();
}

void BackgroundForm::nextQuestion()
{
    if (!isVisible() || m_ctx.settings.bgSmen != 1 || m_ctx.settings.bgMain != 2)
        return;
    m_pictures.next();
    load(false);
}

void BackgroundForm::finish()
{
    timBg->stop();
    close();
}

// A picture that does not load (or no picture at all) leaves the previous one on screen.
void BackgroundForm::load(bool sound)
{
    const QString entry = m_pictures.current();
    if (entry.isEmpty())
        return;
    const QPixmap picture(CaselessPath::find(m_ctx.programDir, entry));
    if (picture.isNull())
        return;
    imBg->setPixmap(picture);
    m_shown = entry;
    if (sound)
        m_ctx.sound().play(CaselessPath::find(m_ctx.programDir, u"bg/bg.wav"_qs));
}

void BackgroundForm::questionOnTop()
{
    if (!m_question)
        return;
    m_question->raise();
    m_question->activateWindow();
}

void BackgroundForm::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    questionOnTop();
}

void BackgroundForm::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    if (event->key() == Qt::Key_F5) {
        questionOnTop();
        emit geometryWanted();
    }
}
