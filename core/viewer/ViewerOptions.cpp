/*
 * Reads and writes ViewOpt.ini in the settings folder through IniFile. readFontFrom fills the font
 * from section RX with FavouriteFont's defaults as fallbacks; read adds the two APP switches, and
 * readFont reloads the font alone. saveFont and saveApp each load the file afresh, set only their
 * own section's keys and save it.
 */
#include "viewer/ViewerOptions.h"

#include "files/IniFile.h"
#include "settings/TesterSettings.h"

namespace {

const QString kRx = QStringLiteral("RX");
const QString kApp = QStringLiteral("APP");

} // namespace

QString ViewerOptions::filePath(const QString &programDir)
{
    return SettingsPaths::dirPath(programDir) + QLatin1StringView(kFileName);
}

void ViewerOptions::read(const QString &programDir)
{
    const IniFile ini(filePath(programDir));
    readFontFrom(ini);
    href = ini.readBool(kApp, u"HREF", false);
    noVpr = ini.readBool(kApp, u"NOVPR", false);
}

// href and noVpr keep whatever values they had.
void ViewerOptions::readFont(const QString &programDir) { readFontFrom(IniFile(filePath(programDir))); }

void ViewerOptions::readFontFrom(const IniFile &ini)
{
    const FavouriteFont def;
    font.name = ini.readString(kRx, u"NAME", def.name);
    font.size = ini.readInt(kRx, u"SIZE", def.size);
    // A stored 0 or 2000 reads back as the default 8.
    if (font.size < 1 || font.size > 1638)
        font.size = def.size;
    font.charset = ini.readInt(kRx, u"CHARSET", def.charset);
    font.color = ini.readInt(kRx, u"COLOR", def.color);
    // Styles missing from the file read as off.
    font.bold = ini.readBool(kRx, u"BOLD", false);
    font.italic = ini.readBool(kRx, u"ITALIC", false);
    font.underline = ini.readBool(kRx, u"UNDERLINE", false);
}

bool ViewerOptions::saveFont(const QString &programDir, QString *error) const
{
    IniFile ini(filePath(programDir));
    ini.writeString(kRx, u"NAME", font.name);
    ini.writeInt(kRx, u"SIZE", font.size);
    ini.writeInt(kRx, u"CHARSET", font.charset);
    ini.writeInt(kRx, u"COLOR", font.color);
    ini.writeBool(kRx, u"BOLD", font.bold);
    ini.writeBool(kRx, u"ITALIC", font.italic);
    ini.writeBool(kRx, u"UNDERLINE", font.underline);
    return ini.save(error);
}

bool ViewerOptions::saveApp(const QString &programDir, QString *error) const
{
    IniFile ini(filePath(programDir));
    ini.writeBool(kApp, u"HREF", href);
    ini.writeBool(kApp, u"NOVPR", noVpr);
    return ini.save(error);
}
