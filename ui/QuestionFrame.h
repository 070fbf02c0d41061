#pragma once
// @short The question window's frame: the question panel, the bottom panel, the status bar, the window's size.
//
// The tester's question window and the editor's preview are one window to the eye: the
// question panel over a bottom panel whose main button ("Ответить", "OK") stays in its middle,
// the size button and the additional-information button at its sides, and a status bar of
// five panels. The frame builds these controls into the window it is given, as the window's
// own children, and keeps the window's size: the designed size within the screen, centred, as
// the normal bounds and the smallest size, and a full-screen state toggled by the size button.
// A double click on the window, its bottom panel or its status bar applies the size state again.
// The window keeps its keys: it calls toggleSize() for F11 and applySize() for F5.

#include "QuestionPanel.h"
#include "WindowPlace.h"

#include <array>
#include <QObject>
#include <QSize>
#include <QStyle>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QStatusBar;

class QuestionFrame : public QObject
{
    Q_OBJECT
public:
    // The window's size as designed; also its smallest size where the screen allows it.
    static constexpr QSize kDesignSize{915, 678};

    // Builds the controls into `window` and lays them out. The main button gets `icon`, `text`
    // and the object name `mainName`.
    QuestionFrame(QWidget *window, QStyle::StandardPixmap icon, const QString &text, const QString &mainName);

    // Controls, named as the question window's controls are named everywhere.
    QuestionPanel *Splitter1 = nullptr;
    QGroupBox *gbTop = nullptr;
    TextBox *RxVopr = nullptr;
    QGroupBox *gbRx = nullptr;
    AnswerPanel *answers = nullptr;
    QWidget *panBottom = nullptr;
    QPushButton *mainButton = nullptr;
    QPushButton *sbMaxx = nullptr;
    QPushButton *sbDopInf = nullptr;
    QStatusBar *stbr = nullptr;
    // "Прошло: ", elapsed, "Осталось: ", remaining, and a wide panel.
    std::array<QLabel *, 5> stbrPanels{};

    // The bottom panel's row: the size button, a stretch, the information button. A window adds
    // its own buttons at the sides; the main button is not in it.
    QHBoxLayout *bottomRow() const { return m_bottom; }

    bool fullScreen() const { return m_size.isLarge(); }
    QRect normalGeometry() const { return m_size.normal(); }
    void toggleSize();
    void setFullScreen(bool on);
    // Puts the window into its size state (again), raised and active when shown.
    void applySize();
    // Back to the normal bounds (a window that closes).
    void restoreSize();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeMainButton();
    void bringForward();

    QWidget *m_window;
    QHBoxLayout *m_bottom = nullptr;
    WindowPlace::SizeToggle m_size;
};
