/*
 * Asks xdg-mime for the default image/jpeg program: Unknown if the tool is absent, fails or runs
 * past three seconds; otherwise Yes on non-empty output and No on empty output.
 */
#include "PictureProgram.h"

#include <QProcess>
#include <QStandardPaths>

namespace PictureProgram {

Found lookup()
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty())
        return Found::Unknown;
    QProcess query;
    query.start(tool, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("image/jpeg")});
    if (!query.waitForFinished(3000) || query.exitStatus() != QProcess::NormalExit) {
        query.kill();
        query.waitForFinished(500);
        return Found::Unknown;
    }
    return query.readAllStandardOutput().trimmed().isEmpty() ? Found::No : Found::Yes;
}

} // namespace PictureProgram
