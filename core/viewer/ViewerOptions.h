#pragma once
// @short The viewer's own settings file ViewOpt.ini: the favourite font and the start-up switches.
//
// Section RX holds the favourite font and is written only when the user saves the font;
// section APP holds the two switches and is written only by the settings window. Each
// write rewrites the file atomically and keeps the other section as it was.

#include <QColor>
#include <QString>
#include <QtGlobal>

class IniFile;

// A font as the viewer keeps it: face, size in points, character set, colour and styles.
// The colour is a Windows colour value: low byte red, then green, then blue; negative
// values name a system colour by the index in their low byte.
struct FavouriteFont
{
    static constexpr qint32 kWindowText = qint32(0x80000008u); // the system window-text colour

    QString name = QStringLiteral("MS Sans Serif");
    int size = 8;
    int charset = 1;
    qint32 color = kWindowText;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool isSystemColor() const { return color < 0; }
    int systemColorIndex() const { return color & 0xFF; }
    // The colour as red, green and blue; meaningless for a system colour.
    QColor rgb() const { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }
    static qint32 colorValue(const QColor &c) { return qint32(c.red() | (c.green() << 8) | (c.blue() << 16)); }

    bool operator==(const FavouriteFont &) const = default;
};

class ViewerOptions
{
public:
    static constexpr const char *kFileName = "ViewOpt.ini";

    FavouriteFont font;
    bool href = false; // APP HREF: hyperlink opening is switched on at start
    bool noVpr = false; // APP NOVPR: close without a question when the editor window is empty

    static QString filePath(const QString &programDir);

    // Reads both sections; a missing file or key gives the defaults. A font size below 1
    // point or above 1638 (what no font can be drawn at) also reads as the default.
    void read(const QString &programDir);
    // Reads section RX only (the font's "restore" command).
    void readFont(const QString &programDir);

    bool saveFont(const QString &programDir, QString *error = nullptr) const;
    bool saveApp(const QString &programDir, QString *error = nullptr) const;

private:
    void readFontFrom(const IniFile &ini);
};
