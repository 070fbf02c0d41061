/*
 * Keeps exam mode's record of one run and turns it into report lines. begin resets the state for a
 * new run, record collects attempts only while exam mode is on, and reportLines gives either the
 * unavailable reason or the attempt count, then one timed line per attempt.
 */
#include "run/ExamLog.h"

void ExamLog::begin(bool examOn, const QString &unavailableReason)
{
    on = examOn;
    // With exam mode off the reason is dropped, so unavailableLine and reportLines stay empty.
    unavailable = examOn ? unavailableReason : QString();
    // Set again by the caller once the header shows the reason; begin clears it for each run.
    reasonInHeader = false;
    attempts.clear();
}

void ExamLog::record(Attempt kind, const QDateTime &when)
{
    if (on)
        attempts.append({when, kind});
}

QString ExamLog::unavailableLine() const
{
    if (!on || unavailable.isEmpty())
        return QString();
    return u"Режим экзамена недоступен: "_qs + unavailable;
}

QString ExamLog::attemptText(Attempt kind)
{
    switch (kind) {
    case Attempt::FocusLost: return u"переход в другое окно"_qs;
    case Attempt::GrabBroken: return u"другая программа перехватила клавиатуру или мышь"_qs;
    case Attempt::ScreenLocked: return u"экран заблокирован"_qs;
    }
    return QString();
}

QStringList ExamLog::reportLines() const
{
    if (!on)
        return {};
    QStringList lines;
    // The count line appears only when the session was held. When it was not, the reason line
    // takes its place, or nothing does if the header already gave it.
    if (unavailable.isEmpty())
        lines << u"Режим экзамена: попыток покинуть тест - "_qs + QString::number(attempts.size());
    else if (!reasonInHeader)
        lines << unavailableLine();
    for (const Entry &e : attempts)
        lines << e.when.toString(u"H:mm:ss"_qs) + u"  "_qs + attemptText(e.kind);
    return lines;
}
