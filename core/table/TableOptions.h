#pragma once
// @short TabOpt.ini, the results table's settings: signals, window bounds, column widths, report fonts.
//
// Section MN holds the four flags, SZ the window bounds and the 14 column widths, FONT1..FONT3
// the report fonts with all seven keys each. Missing keys and values that are not numbers
// give the design values; a column width counts only when it is 0..999.

#include <array>
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

// A font as the settings file keeps it: Windows names, points and a Windows colour value.
struct ReportFont
{
    QString name;
    int size = 10; // points
    int charset = 1; // kept as written; the system picks the script from the text
    int color = 0; // Windows colour value 0x00BBGGRR
    bool bold = true;
    bool italic = false;
    bool underline = false;

    QFont font() const;
    // Values outside 0..0xFFFFFF (the system colours of Windows) show as black.
    QColor qcolor() const;
    void setFont(const QFont &f);
    void setColor(const QColor &c);
    static int windowsColor(const QColor &c);

    bool operator==(const ReportFont &) const = default;
};

class TableOptions
{
public:
    static constexpr const char *kFileName = "TabOpt.ini";
    static constexpr int kColumns = 14;
    static constexpr int kFonts = 3;

    static QRect designBounds();
    static const std::array<int, kColumns> &designWidths();
    // 0: captions (maroon), 1: values (teal), 2: CompID caption, rulers, closing lines (navy).
    static ReportFont designFont(int index);
    static QString filePath(const QString &programDir);

    bool sound = true; // ZV: a sound when the indicator blinks
    bool showOnBlink = true; // SHOW: back from the notification area when it blinks
    bool printId = true; // ID: reports include the CompID
    bool globalHotKey = false; // GLOB: Ctrl+Shift+F12 brings the window back
    QRect bounds = designBounds();
    std::array<int, kColumns> widths = designWidths();
    std::array<ReportFont, kFonts> fonts{designFont(0), designFont(1), designFont(2)};

    // A missing or unreadable file gives the design values.
    static TableOptions read(const QString &path);

    // Section MN: the four flags.
    bool writeMain(const QString &path, QString *error = nullptr) const;
    // Section FONT1..FONT3 of the font with that index, all seven keys.
    bool writeFont(const QString &path, int index, QString *error = nullptr) const;
    // Section SZ: the bounds and the column widths.
    bool writeSizes(const QString &path, QString *error = nullptr) const;
};
