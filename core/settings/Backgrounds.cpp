#include "settings/Backgrounds.h"

#include "clock/Clock.h"
#include "clock/Shuffle.h"
#include "settings/TesterSettings.h"

#include <algorithm>

void Backgrounds::build(const QString &programDir)
{
    m_list = TesterSettings::backgroundList(programDir);
    m_index = 0;
}

void Backgrounds::settingsSaved(TesterSettings &s)
{
    if (m_list.isEmpty())
        s.bgMain = 0;
    else if (!s.bgRand && s.bgMain == 2)
        // By name as the file list of the system sorts it: "bg/BG02.JPG" after "bg/bg01.jpg".
        std::sort(m_list.begin(), m_list.end(), [](const QString &a, const QString &b) {
            const int c = a.compare(b, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : a < b;
        });
}

void Backgrounds::startRun(const TesterSettings &s, Clock &clock)
{
    // The same shuffle as the questions': every position in turn with one of the whole list.
    if (s.bgRand && s.bgMain == 2)
        Shuffle::apply(m_list, clock);
    m_index = 0;
}

QString Backgrounds::current()
{
    if (m_index >= m_list.size())
        m_index = 0;
    return m_list.value(m_index);
}

QString Backgrounds::next()
{
    ++m_index;
    return current();
}
