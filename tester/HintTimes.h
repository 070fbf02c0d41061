#pragma once
// @short How soon a hint appears over a control and how long it stays, for the whole program.

#include <QObject>

class QApplication;

// A program sets its hint times once; every widget's hint then appears after `showAfterMs`
// of resting the mouse and stays `stayMs` (unless the widget sets its own duration).
class HintTimes : public QObject
{
    Q_OBJECT
public:
    // Idempotent: a second call only changes the times.
    static void apply(int showAfterMs, int stayMs);
    static int showAfterMs();
    static int stayMs();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit HintTimes(QObject *parent);
    int m_stay = -1;
};
