#pragma once
// Acting in a modal window from a test: the act runs once the window's exec() loop runs. A check
// that fails inside the act (or a window of another kind, or none) closes the modal windows, and
// any that the code under test opens before the test function ends, so that every exec() returns
// and the test fails at once instead of waiting for the time-out.

#include <functional>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

namespace modal {

// Closes the open modal windows, the innermost first. done() rather than reject(), so that a
// window that asks before closing is closed all the same.
inline void closeAll()
{
    for (int left = 16; left > 0; --left) {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            return;
        if (auto *dialog = qobject_cast<QDialog *>(w))
            dialog->done(QDialog::Rejected);
        else
            w->close();
        if (QApplication::activeModalWidget() == w)
            w->hide();
    }
}

// After a failed check: no modal window is left waiting for a hand while the failed test runs on.
inline void unblockFailedTest()
{
    closeAll();
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        if (!QTest::currentTestFailed()) { // the next test has begun
            timer->deleteLater();
            return;
        }
        closeAll();
    });
    timer->start();
}

// Runs `act` on the modal window of type T as soon as the event loop of its exec() runs.
template<class T>
void whenShown(std::function<void(T *)> act)
{
    QTimer::singleShot(0, [act] {
        auto *w = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!w) {
            unblockFailedTest();
            QFAIL("no modal window of the expected kind");
        }
        act(w);
        if (QTest::currentTestFailed())
            unblockFailedTest();
    });
}

} // namespace modal
