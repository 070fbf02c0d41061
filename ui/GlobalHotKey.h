#pragma once
// @short A key combination that reaches the program wherever the focus is (X11 only).

#include <QAbstractNativeEventFilter>
#include <QObject>

// Grabs the key on the X server's root window, so that it arrives while other programs have
// the focus; the states of Num Lock and Caps Lock do not matter. Where there is no X11
// connection (Wayland, offscreen) registering fails quietly and the key does nothing.
class GlobalHotKey : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    // Ctrl+Shift+F12, the key the results table answers to.
    explicit GlobalHotKey(QObject *parent = nullptr);
    ~GlobalHotKey() override;

    // True when the key is now grabbed.
    bool registerKey();
    void unregisterKey();
    bool isRegistered() const { return m_registered; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    void activated();

private:
    bool m_registered = false;
    unsigned m_keycode = 0;
};
