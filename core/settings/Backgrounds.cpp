#include "settings/Backgrounds.h"

#include "clock/Clock.h"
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
        std::sort(m_list.begin(), m_list.end());
}

void Backgrounds::startRun(const TesterSettings &s, Clock &clock)
{
    if (s.bgRand && s.bgMain == 2) {
        // Fisher-Yates from the back, each draw from the injected generator.
        for (int i = int(m_list.size()) - 1; i > 0; --i)
            m_list.swapItemsAt(i, clock.random(i + 1));
    }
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
