#pragma once
// Saves a picture of a window for a person to look at, when VERITOR_SCREENSHOT_DIR names a
// folder; does nothing otherwise.

#include <QDir>
#include <QWidget>

namespace screenshot {

inline void save(QWidget *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("VERITOR_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace screenshot
