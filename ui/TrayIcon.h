#pragma once
// @short An icon in the notification area that stands for a hidden window until it is clicked.

#include <QIcon>
#include <QObject>
#include <QString>

class QSystemTrayIcon;

// The icon is added only while the window is away; releasing the left mouse button on it
// emits released(). Where the desktop has no notification area, add() fails and the caller
// keeps its window minimised the ordinary way. Tests use Mode::Simulated: the icon is
// "added" without a desktop, and click() stands for the user's click.
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    enum class Mode {
        System,
        Simulated
    };
    // Tips of notification-area icons are cut to this many characters.
    static constexpr int kMaxTip = 63;

    explicit TrayIcon(Mode mode = Mode::System, QObject *parent = nullptr);
    ~TrayIcon() override;

    // Shows the icon with the tip (cut to kMaxTip). False when there is no notification area
    // or no icon to show.
    bool add(const QIcon &icon, const QString &tip);
    void remove();
    bool isShown() const { return m_shown; }
    QString tip() const { return m_tip; }
    Mode mode() const { return m_mode; }

    // What a left click on the icon does.
    void click();

signals:
    void released();

private:
    Mode m_mode;
    QSystemTrayIcon *m_icon = nullptr;
    bool m_shown = false;
    QString m_tip;
};
