#pragma once
// @short The background pictures of a test run: the list, its shuffle and the picture index.

#include <QString>
#include <QStringList>

class Clock;
struct TesterSettings;

// The list holds the relative names (bg/bg01.jpg ...) found at program start. A run starts at
// index 0; every change moves one on and wraps to the first picture after the last.
class Backgrounds
{
public:
    // Looks for bg/bg01.jpg .. bg/bg99.jpg in the program folder.
    void build(const QString &programDir);
    void setList(const QStringList &list) { m_list = list; }
    const QStringList &list() const { return m_list; }

    // After the main settings are saved: no pictures switch the backgrounds off; with pictures
    // shown in order, the list goes back to name order.
    void settingsSaved(TesterSettings &s);

    // The start of a run: shuffled when BGRAND and BGMAIN 2, index 0.
    void startRun(const TesterSettings &s, Clock &clock);
    // The entry at the index (the index wraps to 0 past the end); empty when there is none.
    QString current();
    // The next picture: index + 1, then current().
    QString next();
    int index() const { return m_index; }

private:
    QStringList m_list;
    int m_index = 0;
};
