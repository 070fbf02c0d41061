#pragma once
// @short The start-up window: three steps of the start, each with a coloured disc.

#include <QWidget>

class QLabel;
class QPushButton;

// A borderless window clipped to an ellipse. Each step shows a caption line, then a disc
// (red, lime or yellow) and a result line beside it. Escape closes it; its close button
// acts only once the third result is shown.
class SplashForm : public QWidget
{
    Q_OBJECT
public:
    enum class Disc {
        None,
        Red,
        Lime,
        Yellow
    };

    explicit SplashForm(QWidget *parent = nullptr);

    void setTitle(const QString &text);
    // Step 1..3.
    void setCaption(int step, const QString &text);
    void setResult(int step, const QString &text, Disc disc);
    QString result(int step) const;
    Disc disc(int step) const { return m_discs[step - 1]; }
    bool finished() const { return m_finished; }
    // Draws what is set so far at once (the start goes on without returning to the loop).
    void flush();

    QLabel *labTitle = nullptr;
    QLabel *labCapt[3] = {};
    QLabel *labRes[3] = {};
    QLabel *shDisc[3] = {};
    QPushButton *butClose = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Disc m_discs[3] = {Disc::None, Disc::None, Disc::None};
    bool m_finished = false;
};
