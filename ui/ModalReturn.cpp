#include "ModalReturn.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

ModalReturn::ModalReturn() { qApp->installEventFilter(this); }

ModalReturn::~ModalReturn() { qApp->removeEventFilter(this); }

bool ModalReturn::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->isWindow() && widget->isModal() && !event->spontaneous()) {
            if (event->type() == QEvent::Show)
                shown(widget);
            else
                hidden(widget);
        }
    }
    return QObject::eventFilter(watched, event);
}

void ModalReturn::shown(QWidget *modal)
{
    // The modal window is not active yet: the active window is the one that opened it. A
    // window opened with no window active falls back on its parent's window.
    QWidget *opener = QApplication::activeWindow();
    if ((!opener || opener == modal) && modal->parentWidget())
        opener = modal->parentWidget()->window();
    if (!opener || opener == modal)
        return;
    m_open.removeIf([](const Opened &o) { return !o.modal; });
    m_open.append({modal, opener, opener->focusWidget()});
}

void ModalReturn::hidden(QWidget *modal)
{
    for (qsizetype i = m_open.size() - 1; i >= 0; --i) {
        if (m_open[i].modal != modal)
            continue;
        const Opened opened = m_open.takeAt(i);
        // Once the hiding is over: a window that closes right after its own question box then
        // hands the keyboard on to its own opener, and only the last one counts.
        QTimer::singleShot(0, qApp, [opened] { giveBack(opened); });
        return;
    }
}

void ModalReturn::giveBack(const Opened &opened)
{
    QWidget *opener = opened.opener;
    if (!opener || !opener->isVisible() || opener->isMinimized())
        return;
    // Another modal window that opened meanwhile keeps the keyboard.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != opener)
        return;
    opener->raise();
    opener->activateWindow();
    if (QWidget *focus = opened.focus; focus && focus->window() == opener && focus->isVisible() && focus->isEnabled())
        focus->setFocus(Qt::ActiveWindowFocusReason);
}
