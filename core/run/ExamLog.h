#pragma once
// @short Exam mode's account of a run: whether the session was held, and every attempt to leave.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

// During a run in exam mode the tester holds the keyboard and the pointer. What it could not
// hold, and every time the participant tried to leave (another window took the focus, another
// program broke the grab, the screen was locked), is kept here with its time, and goes into
// the report, where the teacher reads it in the viewer.
struct ExamLog
{
    enum class Attempt {
        FocusLost,
        GrabBroken,
        ScreenLocked
    };
    struct Entry
    {
        QDateTime when;
        Attempt kind = Attempt::FocusLost;
    };

    bool on = false; // exam mode was on for the run
    QString unavailable; // why the session could not be held ("" when it was)
    bool reasonInHeader = false; // the report's header already says it
    QVector<Entry> attempts;

    // A new run: exam mode on or off, and why it cannot be held here ("" when it can).
    void begin(bool examOn, const QString &unavailableReason);
    void record(Attempt kind, const QDateTime &when);

    // "Режим экзамена недоступен: REASON", or "" when exam mode is off or held.
    QString unavailableLine() const;
    // The lines the report gets at the run's end: nothing when exam mode was off; why the
    // session was not held (unless the header says it already); else the count of attempts
    // to leave; then one line per attempt with its time and kind.
    QStringList reportLines() const;
    static QString attemptText(Attempt kind);
};
