/*
 * Places saved texts in a Save folder under the settings folder, creates that folder when needed
 * and names each file from a time stamp.
 */
#include "viewer/ExtractSave.h"

#include "settings/TesterSettings.h"

#include <QDir>
#include <QFileInfo>

namespace ExtractSave {

QString saveDir(const QString &programDir) { return SettingsPaths::dirPath(programDir) + QStringLiteral("Save/"); }

bool ensureSaveDir(const QString &programDir)
{
    const QString dir = saveDir(programDir);
    // An existing folder needs no disk change; mkpath also creates missing parent folders.
    return QFileInfo(dir).isDir() || QDir().mkpath(dir);
}

QString fileName(const QString &programDir, const QDateTime &now, bool plainText)
{
    const QDate d = now.date();
    const QTime t = now.time();
    // Every field is zero-padded, so two saves within the same second get the same name.
    return saveDir(programDir) + u"LK"_qs
           + QString::asprintf("%02d-%02d-%02d_%02d-%02d-%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                               t.second())
           + (plainText ? u".txt"_qs : u".rtf"_qs);
}

QString saveQuestion(const QString &fileName, bool plainText)
{
    return u"Сохранить результат в "_qs + (plainText ? u"ТЕКСТОВОМ формате"_qs : u"формате RTF"_qs)
           + u"?\rИмя файла:\r"_qs + fileName;
}

} // namespace ExtractSave
