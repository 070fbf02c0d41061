#pragma once
// @short An INI file with the semantics of the Windows private-profile functions.
//
// Windows-1251 on disk; sections and keys compare case-insensitively; a missing key or a
// non-number gives the reader's default; a write replaces the value in place or appends
// the key to its section (a new section goes to the end) and leaves every other line as
// it was. Any bytes load without failing. save() replaces the file atomically.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

class IniFile
{
public:
    IniFile() = default;
    // Loads the file; a missing or unreadable file reads as a file with no keys.
    explicit IniFile(const QString &path);
    static IniFile fromBytes(const QByteArray &bytes);

    QString path() const { return m_path; }
    bool existed() const { return m_existed; }

    bool hasSection(QStringView section) const;
    bool hasKey(QStringView section, QStringView key) const;
    QStringList sections() const;
    QStringList keys(QStringView section) const;

    QString readString(QStringView section, QStringView key, const QString &def = QString()) const;
    // A value that is not a decimal integer (optional sign, blanks around allowed) gives def.
    int readInt(QStringView section, QStringView key, int def) const;
    // True when the value is an integer other than 0; def when missing or not a number.
    bool readBool(QStringView section, QStringView key, bool def) const;

    void writeString(QStringView section, QStringView key, const QString &value);
    void writeInt(QStringView section, QStringView key, int value);
    void writeBool(QStringView section, QStringView key, bool value);
    void deleteKey(QStringView section, QStringView key);
    void eraseSection(QStringView section);

    QByteArray toBytes() const;
    // Writes to a temporary file beside the target and renames it over the old one.
    bool save(QString *error = nullptr) const;
    bool saveAs(const QString &path, QString *error = nullptr) const;

    // One-shot profile calls: each reads the file anew, like the Windows functions, so
    // that keys other programs wrote in between are kept.
    static bool write(const QString &path, QStringView section, QStringView key, const QString &value,
                      QString *error = nullptr);

    static bool parseInt(QStringView text, int *value);

private:
    struct Line
    {
        QString text;
        enum Kind : unsigned char {
            Other,
            Section,
            Key
        } kind = Other;
        QString name; // case-folded section or key name
        QString value; // for keys: the value as read back
    };
    struct SectionIndex
    {
        int header = -1; // line of the first [section]
        int last = -1; // last key line or the header when it has no keys
        QHash<QString, int> keys; // first line of each key
    };

    void parse(const QString &text);
    void reindex();
    const Line *findKey(QStringView section, QStringView key) const;
    static Line makeKeyLine(QStringView key, const QString &value);

    QString m_path;
    bool m_existed = false;
    QVector<Line> m_lines;
    QHash<QString, SectionIndex> m_index;
    QStringList m_sectionOrder; // names as written, first occurrence order
};
