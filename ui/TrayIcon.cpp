/*
 * Shows one QSystemTrayIcon, made once and reused, and turns a plain left click on it into
 * released(). In Simulated mode add only marks the icon as shown.
 */
#include "TrayIcon.h"

#include <QSystemTrayIcon>

TrayIcon::TrayIcon(Mode mode, QObject *parent)
    : QObject(parent)
    , m_mode(mode)
{ }

TrayIcon::~TrayIcon() { remove(); }

bool TrayIcon::add(const QIcon &icon, const QString &tip)
{
    // The tip is cut before the mode check, so tip() reads the same in both modes.
    m_tip = tip.left(kMaxTip);
    if (m_mode == Mode::Simulated) {
        m_shown = true;
        return true;
    }
    if (icon.isNull() || !QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    if (!m_icon) {
        m_icon = new QSystemTrayIcon(this);
        connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger)
                click();
        });
    }
    m_icon->setIcon(icon);
    m_icon->setToolTip(m_tip);
    m_icon->show();
    m_shown = m_icon->isVisible();
    return m_shown;
}

void TrayIcon::remove()
{
    if (m_icon)
        m_icon->hide();
    m_shown = false;
}

void TrayIcon::click()
{
    // After remove(), a click emits nothing.
    if (m_shown)
        emit released();
}
