/*
 * Reads and writes TabOpt.ini for the results table and converts report fonts between the file's
 * form and Qt's. read starts from the design values and overrides each one from the file,
 * rejecting widths outside 0..999 and font sizes outside 1..200. Each writer opens the file anew,
 * sets only its own section's keys and saves. Colours travel as Windows values, with red in the
 * low byte.
 */
#include "table/TableOptions.h"

#include "files/IniFile.h"

#include <QDir>

namespace {

const QString kMain = QStringLiteral("MN");
const QString kSizes = QStringLiteral("SZ");
const char *const kBoundKeys[] = {"DEFL", "DEFT", "DEFW", "DEFH"};

// Points a font may have; the file may hold anything.
constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 200;

QString fontSection(int index) { return QStringLiteral("FONT%1").arg(index + 1); }

// Packs a colour as 0x00BBGGRR: rgb(128, 0, 0) is 0x000080 and rgb(0, 0, 128) is 0x800000.
constexpr int rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

} // namespace

// --- ReportFont ---

QFont ReportFont::font() const
{
    QFont f(name);
    f.setPointSize(size);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

QColor ReportFont::qcolor() const
{
    if (color < 0 || color > 0xFFFFFF)
        return QColor(Qt::black);
    // The low byte is red, so 0x008080 decodes to red 128, green 128, blue 0.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

void ReportFont::setFont(const QFont &f)
{
    name = f.family();
    // A font set in pixels reports pointSize -1; the stored size is then kept unchanged.
    if (f.pointSize() > 0)
        size = f.pointSize();
    bold = f.bold();
    italic = f.italic();
    underline = f.underline();
}

void ReportFont::setColor(const QColor &c) { color = windowsColor(c); }

int ReportFont::windowsColor(const QColor &c)
{
    // Converts to RGB first, so a colour held in another spec such as HSV or CMYK still gives its
    // red, green and blue.
    const QColor rgbColor = c.toRgb();
    return rgb(rgbColor.red(), rgbColor.green(), rgbColor.blue());
}

// --- TableOptions ---

QRect TableOptions::designBounds() { return QRect(20, 20, 870, 320); }

const std::array<int, TableOptions::kColumns> &TableOptions::designWidths()
{
    static const std::array<int, kColumns> w{30, 30, 94, 50, 54, 104, 74, 44, 44, 44, 44, 124, 52, 60};
    return w;
}

ReportFont TableOptions::designFont(int index)
{
    // The index is clamped to 0..kFonts-1, so an out-of-range index takes the nearest font's
    // colour; only index 1 gets size 12.
    static const int colors[kFonts] = {rgb(128, 0, 0), rgb(0, 128, 128), rgb(0, 0, 128)};
    ReportFont f;
    f.name = QStringLiteral("MS Sans Serif");
    f.size = index == 1 ? 12 : 10;
    f.color = colors[qBound(0, index, kFonts - 1)];
    return f;
}

QString TableOptions::filePath(const QString &programDir)
{
    return QDir(programDir).filePath(QLatin1StringView(kFileName));
}

TableOptions TableOptions::read(const QString &path)
{
    const IniFile ini(path);
    TableOptions o;
    o.sound = ini.readBool(kMain, u"ZV", true);
    o.showOnBlink = ini.readBool(kMain, u"SHOW", true);
    o.printId = ini.readBool(kMain, u"ID", true);
    o.globalHotKey = ini.readBool(kMain, u"GLOB", false);

    const QRect d = designBounds();
    // Bounds are kept as left, top, width and height in kBoundKeys order; with the design
    // rectangle (20, 20, 870, 320), a missing DEFW reads as 870.
    const int design[4] = {d.left(), d.top(), d.width(), d.height()};
    int b[4];
    for (int i = 0; i < 4; ++i)
        b[i] = ini.readInt(kSizes, QString::fromLatin1(kBoundKeys[i]), design[i]);
    o.bounds = QRect(b[0], b[1], b[2], b[3]);

    for (int c = 0; c < kColumns; ++c) {
        // The default -1 marks a missing or non-numeric width. The range check rejects it, as it
        // does a width such as 1200, and the design width stays.
        const int w = ini.readInt(kSizes, QString::number(c), -1);
        if (w >= 0 && w < 1000)
            o.widths[c] = w;
    }

    for (int i = 0; i < kFonts; ++i) {
        const QString s = fontSection(i);
        ReportFont &f = o.fonts[i];
        const ReportFont def = designFont(i);
        // A name of only spaces trims to empty and falls back to the design name.
        f.name = ini.readString(s, u"NAME", def.name).trimmed();
        if (f.name.isEmpty())
            f.name = def.name;
        f.size = ini.readInt(s, u"SIZE", def.size);
        // A size of 0 or 500 falls back to 10 points, or to 12 for font 1.
        if (f.size < kMinFontSize || f.size > kMaxFontSize)
            f.size = def.size;
        // CHARSET and COLOR are taken unchecked; a bad colour is dealt with only when shown, by
        // qcolor.
        f.charset = ini.readInt(s, u"CHARSET", def.charset);
        f.color = ini.readInt(s, u"COLOR", def.color);
        f.bold = ini.readBool(s, u"BOLD", def.bold);
        f.italic = ini.readBool(s, u"ITALIC", def.italic);
        f.underline = ini.readBool(s, u"UNDERLINE", def.underline);
    }
    return o;
}

bool TableOptions::writeMain(const QString &path, QString *error) const
{
    IniFile ini(path);
    ini.writeBool(kMain, u"ZV", sound);
    ini.writeBool(kMain, u"SHOW", showOnBlink);
    ini.writeBool(kMain, u"ID", printId);
    ini.writeBool(kMain, u"GLOB", globalHotKey);
    return ini.save(error);
}

bool TableOptions::writeFont(const QString &path, int index, QString *error) const
{
    // An index outside 0..kFonts-1 writes nothing and returns false without setting error.
    if (index < 0 || index >= kFonts)
        return false;
    IniFile ini(path);
    const QString s = fontSection(index);
    const ReportFont &f = fonts[index];
    ini.writeString(s, u"NAME", f.name);
    ini.writeInt(s, u"SIZE", f.size);
    ini.writeInt(s, u"CHARSET", f.charset);
    ini.writeInt(s, u"COLOR", f.color);
    ini.writeBool(s, u"BOLD", f.bold);
    ini.writeBool(s, u"ITALIC", f.italic);
    ini.writeBool(s, u"UNDERLINE", f.underline);
    return ini.save(error);
}

bool TableOptions::writeSizes(const QString &path, QString *error) const
{
    IniFile ini(path);
    // Written in the same left, top, width, height order that read expects; column widths use the
    // column index 0..13 as the key name.
    const int b[4] = {bounds.left(), bounds.top(), bounds.width(), bounds.height()};
    for (int i = 0; i < 4; ++i)
        ini.writeInt(kSizes, QString::fromLatin1(kBoundKeys[i]), b[i]);
    for (int c = 0; c < kColumns; ++c)
        ini.writeInt(kSizes, QString::number(c), widths[c]);
    return ini.save(error);
}
