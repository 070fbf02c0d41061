/*
 * Appends test results to a shared Windows-1251 log and reads such logs back into a sortable
 * table. `append` builds a record from a bullet-separated field line, save lines and a tail. It
 * writes the record with one `write()`, adding the header first when the file is new or still
 * empty. Loading decodes a whole file and keeps the text in `m_texts`, so each `Row`'s cells can
 * be views into it. It skips everything up to `"[TABLE]"`, then parses records separated by blank
 * lines into fixed cell slots. Several loads add to the same rows and continue their numbering.
 * `clear()` drops rows and texts together, and sorting orders cells by Windows-1251 code with the
 * row number breaking ties.
 */
#include "ResultsLog.h"

#include "Cp1251.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char16_t kBullet = u'\u2022'; // "•", 0x95 in Windows-1251

// --- writing ---

QString cleanField(const QString &field)
{
    QString f = field;
    // A bullet inside a field would split it when read back, and CR or LF would break the record's
    // lines, so they become a middle dot and spaces. An empty field becomes `"-"` because
    // `splitFields` rejects two bullets in a row.
    f.replace(QChar(kBullet), u'\u00B7').replace(u'\r', u' ').replace(u'\n', u' ');
    return f.isEmpty() ? QStringLiteral("-") : f;
}

bool writeOnce(int fd, const QByteArray &bytes, QString *error)
{
    // One write() of the whole record: with O_APPEND the system places it at the end in one
    // piece, so records of other workstations never land inside it.
    ssize_t n;
    do {
        // A write cut short by a signal before any byte went out is retried. Any other result is
        // final.
        n = ::write(fd, bytes.constData(), size_t(bytes.size()));
    } while (n < 0 && errno == EINTR);
    // A short write counts as failure too. With `n` not negative, the reported reason is a full
    // disk.
    if (n == bytes.size())
        return true;
    if (error)
        *error = n < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("Диск заполнен");
    return false;
}

qint64 openFileSize(int fd)
{
    struct stat st;
    // `-1` when `fstat` fails. `append` treats that as non-empty, so the record then goes out
    // without the header.
    return ::fstat(fd, &st) == 0 ? qint64(st.st_size) : -1;
}

// --- reading ---

// The Windows-1251 code of a character, or 256 + its Unicode value for one the code page
// lacks, so that such characters sort after all others.
int cp1251Code(char16_t c)
{
    // Codes below 0x80 are the same in Windows-1251 and Unicode.
    if (c < 0x80)
        return c;
    // Built once: each high byte is decoded and paired with its Unicode value (0xFFFF when it
    // decodes to nothing), then sorted by that value so `lower_bound` can find a character's byte.
    static const auto table = [] {
        std::array<std::pair<char16_t, unsigned char>, 128> t{};
        for (int b = 0x80; b < 0x100; ++b) {
            const char byte = char(b);
            const QString s = cp1251::decode(QByteArrayView(&byte, 1));
            t[b - 0x80] = {s.isEmpty() ? char16_t(0xFFFF) : char16_t(s.at(0).unicode()), (unsigned char)b};
        }
        std::sort(t.begin(), t.end());
        return t;
    }();
    // Pairing with byte 0 finds the first entry for `c`. For example, U+4E00 is not in the table
    // and gets 256 + 0x4E00.
    auto it = std::lower_bound(table.begin(), table.end(), std::pair<char16_t, unsigned char>(c, 0));
    if (it != table.end() && it->first == c)
        return it->second;
    return 256 + c;
}

// Compares code unit by code unit, with `Upper` also treating case-folded equal units as equal.
// The sign of the code difference orders the texts. When one text is a prefix of the other, the
// shorter sorts first, e.g. `"ab"` before `"abc"`.
template<bool Upper>
int compareTexts(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y)
            continue;
        if constexpr (Upper) {
            x = QChar::toUpper(x);
            y = QChar::toUpper(y);
            if (x == y)
                continue;
        }
        return cp1251Code(x) - cp1251Code(y);
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Splits a field line: every bullet ends a field, what follows the last one is ignored.
// Keeps the first fields.size() fields; returns how many there are, or -1 for an empty one.
template<std::size_t N>
int splitFields(QStringView line, std::array<QStringView, N> &fields)
{
    // For example, `"01•Ann•G•C•T•"` gives 5, `"01••x•"` gives -1, and text after the last bullet
    // is not counted. Fields past `N` are counted but not stored.
    int count = 0;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = line.indexOf(QChar(kBullet), start);
        if (end < 0)
            return count;
        if (end == start)
            return -1;
        if (count < int(N))
            fields[count] = line.sliced(start, end - start);
        ++count;
        start = end + 1;
    }
}

} // namespace

// --- writing ---

const QByteArray &ResultsLog::header()
{
    // Encoded once. `load` skips everything through the `[TABLE]` line, so only that marker
    // matters for reading.
    static const QByteArray h = cp1251::encode(
        u"CompID•Имя•Группа•Категория•Тест\r\n"
        u">>Сохранение в файл (в таблицу не пишется)\r\n"
        u">>Дата и время сохранения (в таблицу не пишется)\r\n"
        u"Задано вопр./макс. вопр.•Правильно•Неправильно•Пропущено•Непров. ввод с клав.\r\n"
        u"Дата время начала/завершения, длительность•Результат.%, баллы набр./max•Оценка\r\n"
        u"\r\n"
        u"[TABLE]\r\n");
    return h;
}

QByteArray ResultsLog::recordBytes(const Record &r)
{
    const QChar bullet(kBullet);
    // `load` needs the bullet at index 2, so a `compId` that prints wider than two characters
    // (e.g. 100) reads back as a CompId error.
    QString text = QString::asprintf("%02d", r.compId) + bullet;
    for (const QString *f : {&r.name, &r.group, &r.category, &r.title})
        text += cleanField(*f) + bullet;
    // `load` accepts the record only when `saveLines` holds two lines starting with `">>"` and
    // `tail` holds two field lines of five and three fields.
    text += QStringLiteral("\r\n") + r.saveLines + QStringLiteral("\r\n") + r.tail + QStringLiteral("\r\n");
    return cp1251::encode(text);
}

bool ResultsLog::append(const QString &path, const Record &record, QString *error)
{
    const QByteArray bytes = recordBytes(record);
    {
        QFile created(path);
        // `NewOnly` lets exactly one opener create the file. Only that one writes the header, in
        // the same write as its record.
        if (created.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return writeOnce(created.handle(), header() + bytes, error);
        // Creation failed and the file still does not exist, so the failure is real and not a race
        // with another creator.
        if (!QFileInfo::exists(path)) {
            if (error)
                *error = created.errorString();
            return false;
        }
    }
    // Another workstation has created the file (perhaps a moment ago).
    QFile log(path);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        if (error)
            *error = log.errorString();
        return false;
    }
    // Its creator writes the header and its record in one write right after creating it;
    // wait for that, or the header would land after this record. A creator that died in
    // between leaves an empty file, which then gets the header from here.
    QDeadlineTimer deadline(2000);
    qint64 size = openFileSize(log.handle());
    while (size == 0 && !deadline.hasExpired()) {
        QThread::msleep(2);
        size = openFileSize(log.handle());
    }
    // The leading CRLF makes the blank line that ends the previous record. `load` restarts its
    // line count on a blank line.
    return writeOnce(log.handle(), size == 0 ? header() + bytes : "\r\n" + bytes, error);
}

// --- errors ---

QString ResultsLog::Error::message() const
{
    return QStringLiteral("Ошибка чтения Table.log\r\nИмя файла: ") + fileName;
}

QString ResultsLog::Error::detail() const
{
    const QString at = QStringLiteral("Строка %1: ").arg(line);
    switch (kind) {
    case ErrorKind::None:
        return QString();
    case ErrorKind::Missing:
        return QStringLiteral("Файл не найден");
    case ErrorKind::Unreadable:
        return QStringLiteral("Файл не читается: ") + systemError;
    case ErrorKind::TooLarge:
        // Whole megabytes, rounded down by the integer division.
        return QStringLiteral("Файл слишком большой (больше %1 МБ)").arg(kMaxFileSize / (1024 * 1024));
    case ErrorKind::NoTable:
        return QStringLiteral("Нет строки [TABLE]");
    case ErrorKind::CompId:
        return at + QStringLiteral("CompID должен быть из двух знаков, за ним \"•\"");
    case ErrorKind::FieldCount:
        return at + QStringLiteral("полей %1, должно быть %2").arg(fields).arg(expected);
    case ErrorKind::EmptyField:
        return at + QStringLiteral("пустое поле");
    case ErrorKind::NotSaveLine:
        return at + QStringLiteral("строка должна начинаться с \">>\"");
    case ErrorKind::ExtraLine:
        return at + QStringLiteral("лишняя строка в записи");
    }
    return QString();
}

// --- reading ---

void ResultsLog::clear()
{
    m_rows.clear();
    m_texts.clear();
}

ResultsLog::Error ResultsLog::loadFile(const QString &path)
{
    Error err;
    err.fileName = path;
    QFile f(path);
    if (!f.exists()) {
        err.kind = ErrorKind::Missing;
        return err;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        err.kind = ErrorKind::Unreadable;
        err.systemError = f.errorString();
        return err;
    }
    // Checked before reading, so an oversized file is never loaded into memory.
    if (f.size() > kMaxFileSize) {
        err.kind = ErrorKind::TooLarge;
        return err;
    }
    // Read at most one byte past the limit: the file may grow while it is read.
    const QByteArray bytes = f.read(kMaxFileSize + 1);
    if (bytes.size() > kMaxFileSize) {
        err.kind = ErrorKind::TooLarge;
        return err;
    }
    // A read error shows only in `error()`; the byte count alone does not reveal it.
    if (f.error() != QFileDevice::NoError) {
        err.kind = ErrorKind::Unreadable;
        err.systemError = f.errorString();
        return err;
    }
    return load(bytes, path);
}

ResultsLog::Error ResultsLog::load(QByteArrayView bytes, const QString &fileName)
{
    Error err;
    err.fileName = fileName;
    // Checked again because `load` can also be called directly with bytes.
    if (bytes.size() > kMaxFileSize) {
        err.kind = ErrorKind::TooLarge;
        return err;
    }
    // Rows hold views into this text, so it must stay for as long as they do. `clear()` drops both
    // together.
    m_texts.append(cp1251::decode(bytes));
    const QStringView text(m_texts.last());
    // A record is about 300 bytes; reserving avoids regrowing the row table.
    m_rows.reserve(m_rows.size() + text.size() / 256 + 1);
    // Numbers continue after the rows of earlier loads, so they stay unique across files.
    int nextNumber = m_rows.isEmpty() ? 1 : m_rows.last().number + 1;

    auto fail = [&](ErrorKind kind, int line) {
        err.kind = kind;
        err.line = line;
        return err;
    };

    bool inTable = false;
    // 0 is the field line, 1 and 2 the `">>"` lines, 3 and 4 the result lines. A blank line resets
    // it, and a sixth line is an error.
    int index = 0; // line of the current record
    int lineNo = 0;
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (pos < size) {
        qsizetype nl = text.indexOf(u'\n', pos);
        if (nl < 0)
            nl = size;
        QStringView line = text.sliced(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        // Accepts both CRLF and bare LF line ends.
        if (line.endsWith(u'\r'))
            line.chop(1);

        if (!inTable) {
            // Every line before the marker, the header included, is skipped unread.
            inTable = line == u"[TABLE]";
            continue;
        }
        if (line.isEmpty()) {
            index = 0;
            continue;
        }
        switch (index) {
        case 0: {
            // The row is added before its checks, so a record that fails stays in `m_rows` with
            // the cells parsed so far.
            m_rows.append(Row{nextNumber++, {}});
            // Exactly two characters of CompID, then the bullet.
            if (line.size() < 3 || line[2] != QChar(kBullet))
                return fail(ErrorKind::CompId, lineNo);
            std::array<QStringView, 5> f;
            // CompID counts as one of the five fields.
            const int n = splitFields(line, f);
            if (n < 0)
                return fail(ErrorKind::EmptyField, lineNo);
            if (n != 5) {
                err.fields = n;
                err.expected = 5;
                return fail(ErrorKind::FieldCount, lineNo);
            }
            std::copy(f.begin(), f.end(), m_rows.last().cells.begin());
            break;
        }
        case 1:
        case 2:
            if (!line.startsWith(u">>"))
                return fail(ErrorKind::NotSaveLine, lineNo);
            break;
        case 3:
        case 4: {
            const int want = index == 3 ? 5 : 3;
            std::array<QStringView, 5> f;
            const int n = splitFields(line, f);
            if (n < 0)
                return fail(ErrorKind::EmptyField, lineNo);
            if (n != want) {
                err.fields = n;
                err.expected = want;
                return fail(ErrorKind::FieldCount, lineNo);
            }
            std::copy_n(f.begin(), want, m_rows.last().cells.begin() + (index == 3 ? 5 : 10));
            break;
        }
        default:
            return fail(ErrorKind::ExtraLine, lineNo);
        }
        ++index;
    }
    if (!inTable)
        return fail(ErrorKind::NoTable, 0);
    return err;
}

QStringView ResultsLog::cell(int row, int column) const
{
    // Column 0 is the row number, not a cell, so it yields an empty view. `row` is not checked
    // here.
    if (column < 1 || column >= kColumns)
        return {};
    return m_rows[row].cells[column - 1];
}

QString ResultsLog::text(int row, int column) const
{
    return column == 0 ? QString::number(m_rows[row].number) : cell(row, column).toString();
}

int ResultsLog::compare(int column, QStringView a, QStringView b)
{
    // Columns 2..5 (cells 1..4) compare case-insensitively; the others compare exactly.
    return column >= 2 && column <= 5 ? compareTexts<true>(a, b) : compareTexts<false>(a, b);
}

int ResultsLog::compareNumbers(int a, int b)
{
    // Digits are the same in Windows-1251 and ASCII, so the bytes compare as the codes do.
    char x[16], y[16];
    // Compares the decimal texts, so 10 sorts before 9 because '1' < '9'.
    const std::size_t nx = std::size_t(std::to_chars(x, x + sizeof x, a).ptr - x);
    const std::size_t ny = std::size_t(std::to_chars(y, y + sizeof y, b).ptr - y);
    if (const int c = std::memcmp(x, y, std::min(nx, ny)))
        return c;
    return nx < ny ? -1 : nx > ny ? 1 : 0;
}

void ResultsLog::sortByColumn(int column)
{
    // Column 0 sorts only by the number, compared as text.
    if (column < 0 || column >= kColumns || m_rows.size() < 2)
        return;
    std::sort(m_rows.begin(), m_rows.end(), [column](const Row &a, const Row &b) {
        if (column > 0) {
            const int c = compare(column, a.cells[column - 1], b.cells[column - 1]);
            if (c != 0)
                return c < 0;
        }
        // Row numbers are unique, so ties are broken the same way on every sort even though
        // `std::sort` is not stable.
        return compareNumbers(a.number, b.number) < 0;
    });
}
