/*
 * Keeps an INI file as its list of lines, so saving writes back every line, comment and spacing as
 * read, except the values changed. parse splits the Windows-1251 text into lines marked as
 * section, key or other text; reindex maps case-folded section and key names to line indices,
 * which every read and write uses, and must run again after any edit that inserts or removes
 * lines. Reads follow the Windows profile functions: names match whatever their case, only the
 * first copy of a repeated section and the first occurrence of a key count, and one pair of quotes
 * around a value is dropped.
 */
#include "files/IniFile.h"

#include "files/Cp1251.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Trims and case-folds, so " Desc " and "DESC" are one name.
QString fold(QStringView s) { return s.trimmed().toString().toCaseFolded(); }

// The profile functions drop one pair of matching quotes around a value.
QString unquote(QStringView v)
{
    // "abc" in double quotes gives abc; a value opening with " and closing with ' keeps both, and
    // a lone quote character stays.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.mid(1, v.size() - 2).toString();
    return v.toString();
}

} // namespace

IniFile::IniFile(const QString &path)
    : m_path(path)
{
    QFile f(path);
    // A missing or unreadable file leaves no lines and m_existed false; writes then build the text
    // from nothing, and saving creates the file.
    if (f.open(QIODevice::ReadOnly)) {
        m_existed = true;
        parse(cp1251::decode(f.readAll()));
    }
}

IniFile IniFile::fromBytes(const QByteArray &bytes)
{
    IniFile ini;
    ini.parse(cp1251::decode(bytes));
    return ini;
}

void IniFile::parse(const QString &text)
{
    m_lines.clear();
    QStringView rest(text);
    while (!rest.isEmpty()) {
        // Lines end at LF and a CR just before it is dropped; a last line without LF is still
        // taken, and a final LF adds no empty line.
        qsizetype nl = rest.indexOf(u'\n');
        QStringView line = nl < 0 ? rest : rest.left(nl);
        rest = nl < 0 ? QStringView() : rest.mid(nl + 1);
        if (line.endsWith(u'\r'))
            line.chop(1);
        Line l;
        l.text = line.toString();
        QStringView t = line.trimmed();
        if (t.startsWith(u'[')) {
            qsizetype close = t.indexOf(u']');
            l.kind = Line::Section;
            // A header without ']' takes the rest of the line as its name.
            l.name = fold(close < 0 ? t.mid(1) : t.mid(1, close - 1));
        } else if (!t.isEmpty() && t.front() != u';') {
            qsizetype eq = t.indexOf(u'=');
            // A line beginning with '=' has no key name and is not made a key.
            if (eq > 0) {
                l.kind = Line::Key;
                l.name = fold(t.left(eq));
                // The value is trimmed before unquoting: "key = 'x' " reads x.
                l.value = unquote(t.mid(eq + 1).trimmed());
            }
        }
        m_lines.append(std::move(l));
    }
    reindex();
}

void IniFile::reindex()
{
    m_index.clear();
    m_sectionOrder.clear();
    SectionIndex *current = nullptr;
    bool currentIsFirst = false;
    for (int i = 0; i < m_lines.size(); ++i) {
        const Line &l = m_lines[i];
        if (l.kind == Line::Section) {
            auto it = m_index.find(l.name);
            if (it == m_index.end()) {
                // first and last both start at the header, so a key added to a section with no
                // keys goes right after its header.
                it = m_index.insert(l.name, SectionIndex{i, i, {}});
                QStringView t = QStringView(l.text).trimmed();
                qsizetype close = t.indexOf(u']');
                // The order list keeps the name as written, not folded, taken from the first copy
                // of the section.
                m_sectionOrder.append((close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed().toString());
                currentIsFirst = true;
            } else {
                // A repeated section: the profile functions see only the first one.
                currentIsFirst = false;
            }
            current = &it.value();
        } else if (l.kind == Line::Key && current && currentIsFirst) {
            // A repeated key keeps its first line, but last still moves, so a new key goes after
            // every key line of the section.
            if (!current->keys.contains(l.name))
                current->keys.insert(l.name, i);
            current->last = i;
        }
    }
}

const IniFile::Line *IniFile::findKey(QStringView section, QStringView key) const
{
    auto s = m_index.constFind(fold(section));
    if (s == m_index.cend())
        return nullptr;
    auto k = s->keys.constFind(fold(key));
    return k == s->keys.cend() ? nullptr : &m_lines[k.value()];
}

bool IniFile::hasSection(QStringView section) const { return m_index.contains(fold(section)); }

bool IniFile::hasKey(QStringView section, QStringView key) const { return findKey(section, key) != nullptr; }

QStringList IniFile::sections() const { return m_sectionOrder; }

QStringList IniFile::keys(QStringView section) const
{
    QStringList out;
    auto s = m_index.constFind(fold(section));
    if (s == m_index.cend())
        return out;
    // Sorting the line indices gives the keys in the file's order rather than the container's.
    QVector<int> lines = s->keys.values().toVector();
    std::sort(lines.begin(), lines.end());
    for (int i : lines) {
        QStringView t = QStringView(m_lines[i].text).trimmed();
        out.append(t.left(t.indexOf(u'=')).trimmed().toString());
    }
    return out;
}

QString IniFile::readString(QStringView section, QStringView key, const QString &def) const
{
    const Line *l = findKey(section, key);
    return l ? l->value : def;
}

bool IniFile::parseInt(QStringView text, int *value)
{
    bool ok = false;
    // Base 10 only, after trimming: "0x10" or "12abc" fail, and readInt then gives the default.
    int v = text.trimmed().toInt(&ok, 10);
    if (ok && value)
        *value = v;
    return ok;
}

int IniFile::readInt(QStringView section, QStringView key, int def) const
{
    const Line *l = findKey(section, key);
    int v = def;
    if (l && parseInt(l->value, &v))
        return v;
    return def;
}

bool IniFile::readBool(QStringView section, QStringView key, bool def) const
{
    const Line *l = findKey(section, key);
    int v = 0;
    // Any non-zero integer is true; a text such as "true" is no integer and gives the default.
    if (l && parseInt(l->value, &v))
        return v != 0;
    return def;
}

IniFile::Line IniFile::makeKeyLine(QStringView key, const QString &value)
{
    Line l;
    l.kind = Line::Key;
    l.text = key.trimmed().toString() + u'=' + value;
    l.name = fold(key);
    l.value = unquote(QStringView(value).trimmed());
    return l;
}

void IniFile::writeString(QStringView section, QStringView key, const QString &value)
{
    // A line break inside a value would split it into lines the reader sees as other keys.
    QString v = value;
    v.replace(u'\r', u' ').replace(u'\n', u' ');
    auto s = m_index.find(fold(section));
    if (s == m_index.end()) {
        // A blank line is put before the new section unless the file is empty or already ends with
        // a blank line.
        if (!m_lines.isEmpty() && !m_lines.last().text.trimmed().isEmpty())
            m_lines.append(Line{});
        Line header;
        header.kind = Line::Section;
        header.text = u'[' + section.trimmed().toString() + u']';
        header.name = fold(section);
        m_lines.append(header);
        m_lines.append(makeKeyLine(key, v));
        reindex();
        return;
    }
    auto k = s->keys.find(fold(key));
    if (k != s->keys.end()) {
        Line &l = m_lines[k.value()];
        // Keep the key as it was written; replace only the value.
        QStringView t = QStringView(l.text).trimmed();
        // The key keeps its written case and loses only surrounding spaces; the line count is
        // unchanged, so no reindex is needed.
        l.text = t.left(t.indexOf(u'=')).trimmed().toString() + u'=' + v;
        l.value = unquote(QStringView(v).trimmed());
        return;
    }
    // The new key goes after the last key line of the first copy of the section, or right after
    // its header when it has none.
    m_lines.insert(s->last + 1, makeKeyLine(key, v));
    reindex();
}

void IniFile::writeInt(QStringView section, QStringView key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(QStringView section, QStringView key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::deleteKey(QStringView section, QStringView key)
{
    auto s = m_index.constFind(fold(section));
    if (s == m_index.cend())
        return;
    auto k = s->keys.constFind(fold(key));
    if (k == s->keys.cend())
        return;
    // Only the indexed line goes; a later repeat of the key in that section becomes the one read
    // after the reindex.
    m_lines.remove(k.value());
    reindex();
}

void IniFile::eraseSection(QStringView section)
{
    const QString name = fold(section);
    // Every copy of the section goes, each with the lines up to the next section.
    QVector<Line> kept;
    kept.reserve(m_lines.size());
    bool inErased = false;
    for (Line &l : m_lines) {
        // Lines before the first section header are never erased.
        if (l.kind == Line::Section)
            inErased = l.name == name;
        if (!inErased)
            kept.append(std::move(l));
    }
    m_lines = std::move(kept);
    reindex();
}

QByteArray IniFile::toBytes() const
{
    QString text;
    qsizetype size = 0;
    for (const Line &l : m_lines)
        size += l.text.size() + 2;
    text.reserve(size);
    for (const Line &l : m_lines) {
        text += l.text;
        // CR LF ends every line, the last one too.
        text += u"\r\n";
    }
    return cp1251::encode(text);
}

bool IniFile::save(QString *error) const { return saveAs(m_path, error); }

bool IniFile::saveAs(const QString &path, QString *error) const
{
    QSaveFile f(path);
    // QSaveFile replaces the file only when the whole text was written and committed; otherwise
    // the old file stays.
    if (!f.open(QIODevice::WriteOnly) || f.write(toBytes()) < 0 || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

bool IniFile::write(const QString &path, QStringView section, QStringView key, const QString &value, QString *error)
{
    // Reads the whole file, changes one value and writes every line back; a missing file is
    // created holding just that section and key.
    IniFile ini(path);
    ini.writeString(section, key, value);
    return ini.save(error);
}
