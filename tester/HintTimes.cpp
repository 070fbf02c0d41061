/*
 * Sets program-wide tooltip timing. The delay before a hint appears comes from a proxy over the
 * application's style. How long a hint stays is given to each widget as its hint is about to show,
 * by an event filter on the application. apply creates the filter object and the proxy only once;
 * later calls just change the two numbers.
 */
#include "HintTimes.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QWidget>

namespace {

// The application's style as it was, with its own wake-up delay of hints.
class HintStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    // -1 means no delay has been set, so the wrapped style's own wake-up delay is used.
    int showAfter = -1;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay && showAfter >= 0)
            return showAfter;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// A QPointer, so it becomes null if the application, its parent, deletes it; apply then makes a
// new one.
QPointer<HintTimes> g_times;

} // namespace

HintTimes::HintTimes(QObject *parent)
    : QObject(parent)
{ }

void HintTimes::apply(int showAfterMs, int stayMs)
{
    // In a program with only a QCoreApplication there are no widgets, so the cast gives null and
    // nothing is set.
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    if (!g_times) {
        g_times = new HintTimes(app);
        app->installEventFilter(g_times);
    }
    g_times->m_stay = stayMs;
    // The cast succeeds only when an earlier call already installed the proxy, so a second call
    // changes showAfter without stacking another proxy.
    auto *style = dynamic_cast<HintStyle *>(QApplication::style());
    if (!style) {
        // The proxy is built from the current style's name, so it wraps a fresh style of the same
        // kind; setStyle takes ownership of it.
        style = new HintStyle(QApplication::style()->name());
        QApplication::setStyle(style);
    }
    style->showAfter = showAfterMs;
}

int HintTimes::showAfterMs() { return QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay); }

int HintTimes::stayMs() { return g_times ? g_times->m_stay : -1; }

bool HintTimes::eventFilter(QObject *watched, QEvent *event)
{
    // A widget that did not choose its own duration gets the program's as its hint shows.
    if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        // A negative duration is Qt's default, so widgets that set their own duration keep it.
        if (w->toolTipDuration() < 0)
            w->setToolTipDuration(m_stay);
    }
    return QObject::eventFilter(watched, event);
}
