#pragma once
// @short The background window: a full-screen cover behind the question window during a run.

#include "settings/Backgrounds.h"

#include <memory>
#include <QPointer>
#include <QWidget>

class QLabel;
class Ticker;
struct TesterContext;

// Opened at the start of a run when backgrounds are on: empty (BGMAIN 1) or showing the
// pictures of bg/ stretched over the whole screen (BGMAIN 2), changed per question or by its
// own ticker. A click on it brings the question window back on top; F5 does that and asks for
// the question window's geometry again; every other key is swallowed.
class BackgroundForm : public QWidget
{
    Q_OBJECT
public:
    explicit BackgroundForm(TesterContext &ctx, QWidget *parent = nullptr);
    ~BackgroundForm() override;

    Backgrounds &pictures() { return m_pictures; }

    // The start of a run: opens the window under `questionWindow` when BGMAIN > 0.
    void open(QWidget *questionWindow);
    // A new question after the first: the next picture, when pictures change per question.
    void nextQuestion();
    // The end of a run: the ticker stops and the window closes.
    void finish();

    // The entry of the picture on screen (bg/bg03.jpg), empty when none has loaded.
    QString shownPicture() const { return m_shown; }

    QLabel *imBg = nullptr;
    Ticker *timBg = nullptr;

signals:
    // F5 on the background: the question window is to re-apply its geometry.
    void geometryWanted();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void makeTicker(int intervalMs);
    void load(bool sound);
    void questionOnTop();

    TesterContext &m_ctx;
    Backgrounds m_pictures;
    std::unique_ptr<Ticker> m_ticker;
    QPointer<QWidget> m_question;
    QString m_shown;
};
