#include "results/ResultsLog.h"

#include "files/Cp1251.h"
#include "results/SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char16_t kBullet = u'\u2022'; // "•", 0x95 in Windows-1251

// --- writing ---

QString cleanField(const QString &field)
{
    QString f = field;
    f.replace(QChar(kBullet), u'\u00B7').replace(u'\r', u' ').replace(u'\n', u' ');
    return f.isEmpty() ? QStringLiteral("-") : f;
}

// --- reading ---

// Windows-1251 is one character per byte: the decoder's answer for each byte, once.
const std::array<char16_t, 256> &byteChars()
{
    static const auto table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString s = cp1251::decode(QByteArrayView(&byte, 1));
            t[b] = s.size() == 1 ? char16_t(s.at(0).unicode()) : char16_t(0xFFFD);
        }
        return t;
    }();
    return table;
}

// The Windows-1251 code of a character, or 256 + its Unicode value for one the code page
// lacks, so that such characters sort after all others.
int cp1251Code(char16_t c)
{
    if (c < 0x80)
        return c;
    static const auto codes = [] {
        std::array<std::pair<char16_t, unsigned char>, 128> t{};
        for (int b = 0x80; b < 0x100; ++b)
            t[b - 0x80] = {byteChars()[b], (unsigned char)b};
        std::sort(t.begin(), t.end());
        return t;
    }();
    auto it = std::lower_bound(codes.begin(), codes.end(), std::pair<char16_t, unsigned char>(c, 0));
    if (it != codes.end() && it->first == c)
        return it->second;
    return 256 + c;
}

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

constexpr char kBulletByte = '\x95';

// The bytes of a word that are bullets, as the high bit of each; exact, with no false hits
// from carries (each byte is tested on its own).
inline quint64 bulletBits(quint64 word)
{
    constexpr quint64 kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    const quint64 x = word ^ 0x9595959595959595ULL; // a bullet becomes a zero byte
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// Splits a field line: every bullet ends a field, what follows the last one is ignored.
// Keeps the ends of the first N fields (offsets into the line; a field starts one past the
// previous end); returns how many fields there are, or -1 at the first empty one. Eight
// bytes are looked at a time: a log has some thirteen fields to a record, a call to find
// each cost more than the looking.
template<std::size_t N>
int splitFields(QByteArrayView line, std::array<qsizetype, N> &ends)
{
    int count = 0;
    qsizetype start = 0;
    auto hit = [&](qsizetype end) {
        if (end == start)
            return false;
        if (count < int(N))
            ends[count] = end;
        ++count;
        start = end + 1;
        return true;
    };
    const char *const data = line.data();
    const qsizetype size = line.size();
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 bits = bulletBits(qFromLittleEndian<quint64>(data + i));
        while (bits) {
            if (!hit(i + qCountTrailingZeroBits(bits) / 8))
                return -1;
            bits &= bits - 1;
        }
    }
    for (; i < size; ++i)
        if (data[i] == kBulletByte && !hit(i))
            return -1;
    return count;
}

} // namespace

// --- writing ---

const QByteArray &ResultsLog::header()
{
    static const QByteArray h =
        cp1251::encode(u"CompID•Имя•Группа•Категория•Тест\r\n"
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
    QString text = QString::asprintf("%02d", r.compId) + bullet;
    for (const QString *f : {&r.name, &r.group, &r.category, &r.title})
        text += cleanField(*f) + bullet;
    text += QStringLiteral("\r\n") + r.saveLines + QStringLiteral("\r\n") + r.tail + QStringLiteral("\r\n");
    return cp1251::encode(text);
}

bool ResultsLog::append(const QString &path, const Record &record, QString *error, int *code)
{
    const QByteArray name = QFile::encodeName(path);
    int err = 0;
    const auto fail = [&](int fd, qint64 cutTo) {
        err = err ? err : errno;
        if (fd >= 0) {
            if (cutTo >= 0)
                ::ftruncate(fd, off_t(cutTo));
            ::close(fd);
        }
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(err));
        if (code)
            *code = err;
        return false;
    };
    const int fd = SafeWrite::openLog(name);
    if (fd < 0)
        return fail(-1, -1);
    qint64 size = SafeWrite::freshSize(fd);
    if (size < 0)
        return fail(fd, -1);
    if (size == 0)
        SafeWrite::shareFile(fd, QFileInfo(path).absolutePath());
    if (size > 0) {
        QByteArray tail(std::min<qint64>(size, 64 * 1024), Qt::Uninitialized);
        if (!SafeWrite::readAt(fd, tail, size - tail.size()))
            return fail(fd, -1);
        const qint64 end = SafeWrite::wholeLogEnd(tail, size);
        if (end < size) {
            if (::ftruncate(fd, off_t(end)) != 0)
                return fail(fd, -1);
            size = end;
        }
    }
    // The file's creator writes the header with its record; an empty file is one whose
    // creator failed or died before writing, and gets the header from here.
    const QByteArray bytes = (size == 0 ? header() : QByteArrayLiteral("\r\n")) + recordBytes(record);
    if (beforeAppendWrite)
        beforeAppendWrite(fd, bytes, size);
    if (!SafeWrite::writeAll(fd, bytes, size) || ::fdatasync(fd) != 0)
        return fail(fd, size);
    // Read back: a client that put the bytes elsewhere, or lost some, is found out here.
    QByteArray back(bytes.size(), Qt::Uninitialized);
    if (SafeWrite::freshSize(fd) != size + bytes.size() || !SafeWrite::readAt(fd, back, size) || back != bytes) {
        err = EIO;
        return fail(fd, size);
    }
    ::close(fd);
    return true;
}

// --- errors ---

QString ResultsLog::Error::message() const
{
    return QStringLiteral("Ошибка чтения Table.log\r\nИмя файла: ") + QDir::toNativeSeparators(fileName);
}

QString ResultsLog::Error::detail() const
{
    const QString at = QStringLiteral("Строка %1: ").arg(line);
    switch (kind) {
    case ErrorKind::None: return QString();
    case ErrorKind::Missing: return QStringLiteral("Файл не найден");
    case ErrorKind::Unreadable: return QStringLiteral("Файл не читается: ") + systemError;
    case ErrorKind::TooLarge:
        return QStringLiteral("Файл слишком большой (больше %1 МБ)").arg(kMaxFileSize / (1024 * 1024));
    case ErrorKind::NoTable: return QStringLiteral("Нет строки [TABLE]");
    case ErrorKind::CompId: return at + QStringLiteral("CompID должен быть из двух знаков, за ним \"•\"");
    case ErrorKind::FieldCount: return at + QStringLiteral("полей %1, должно быть %2").arg(fields).arg(expected);
    case ErrorKind::EmptyField: return at + QStringLiteral("пустое поле");
    case ErrorKind::NotSaveLine: return at + QStringLiteral("строка должна начинаться с \">>\"");
    case ErrorKind::ExtraLine: return at + QStringLiteral("лишняя строка в записи");
    case ErrorKind::CutShort: return at + QStringLiteral("запись оборвана: строк %1, должно быть 5").arg(fields);
    }
    return QString();
}

// --- reading ---

void ResultsLog::clear()
{
    m_rows.clear();
    m_text.clear();
}

// The state of one log being read, carried from one piece of the file to the next.
struct ResultsLog::Reader
{
    bool inTable = false;
    int index = 0; // line of the current record
    int lineNo = 0;
    int recordLine = 0; // the file's line where the current record began
    bool skipping = false; // after a damaged record: looking for the next one
    int nextNumber = 1;
};

// Decodes the shown fields into the log's text, which was given room for the whole file.
struct ResultsLog::Decoder
{
    ResultsLog &log;
    qsizetype used = 0; // characters of m_text in use

    explicit Decoder(ResultsLog &l)
        : log(l)
        , used(l.m_text.size())
    { }
    bool prepare(qint64 size)
    {
        if (!log.roomFor(size))
            return false;
        // The shown fields are never longer than the file: they are written into room of
        // that size, and what is left is given back at the end.
        log.m_text.resize(used + size);
        // A record is about 300 bytes; reserving avoids regrowing the row table.
        log.m_rows.reserve(log.m_rows.size() + size / 256 + 1);
        return true;
    }
    void row(int number) { log.m_rows.append(Row{number, {}}); }
    void fields(int first, const QByteArrayView *fields, int count)
    {
        const auto &chars = byteChars();
        char16_t *const out = reinterpret_cast<char16_t *>(log.m_text.data());
        Row &row = log.m_rows.last();
        for (int f = 0; f < count; ++f) {
            const QByteArrayView field = fields[f];
            row.cells[first - 1 + f] = Span{quint32(used), quint32(field.size())};
            for (const char c : field)
                out[used++] = chars[uchar(c)];
        }
    }
    void finish()
    {
        log.m_text.resize(used);
        log.m_text.squeeze();
    }
};

namespace {

// Hands a FieldSink what the reader finds.
struct SinkCalls
{
    ResultsLog::FieldSink &sink;
    bool prepare(qint64) { return true; }
    void row(int number) { sink.row(number); }
    void fields(int first, const QByteArrayView *fields, int count) { sink.fields(first, fields, count); }
};

} // namespace

// Reads the file in pieces through one small buffer; a line cut at the end of a piece is
// carried over to the next one, and a line longer than the buffer grows it.
template<class Sink>
ResultsLog::Error ResultsLog::readFile(const QString &path, Reader &reader, Sink &sink, qint64 limit, qint64 *read)
{
    Error err;
    err.fileName = path;
    if (read)
        *read = 0;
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
    // The file is read as it is now: records appended meanwhile wait for the next reading.
    const qint64 size = limit < 0 ? f.size() : std::min(f.size(), limit);
    if (size > kMaxFileSize || !sink.prepare(size)) {
        err.kind = ErrorKind::TooLarge;
        return err;
    }
    QByteArray buffer(qsizetype(1) << 17, Qt::Uninitialized);
    qsizetype carried = 0;
    qint64 left = size;
    while (left > 0) {
        if (carried == buffer.size())
            buffer.resize(buffer.size() * 2);
        const qint64 got = f.read(buffer.data() + carried, std::min<qint64>(left, buffer.size() - carried));
        if (got < 0) {
            err.kind = ErrorKind::Unreadable;
            err.systemError = f.errorString();
            return err;
        }
        left = got == 0 ? 0 : left - got; // a file cut short meanwhile ends here
        if (read)
            *read += got;
        const qsizetype filled = carried + got;
        const qsizetype lastNl = left > 0 ? QByteArrayView(buffer.data(), filled).lastIndexOf('\n') : filled - 1;
        const qsizetype complete = lastNl + 1;
        if (!parse(reader, QByteArrayView(buffer.data(), complete), err, sink))
            return err;
        carried = filled - complete;
        std::memmove(buffer.data(), buffer.data() + complete, size_t(carried));
    }
    if (!reader.inTable)
        err.kind = ErrorKind::NoTable;
    return err;
}

ResultsLog::Error ResultsLog::loadFile(const QString &path)
{
    Reader reader;
    reader.nextNumber = m_rows.isEmpty() ? 1 : m_rows.last().number + 1;
    Decoder decoder(*this);
    const Error err = readFile(path, reader, decoder, -1, nullptr);
    decoder.finish();
    return err;
}

ResultsLog::Error ResultsLog::scanFile(const QString &path, FieldSink &sink, int firstNumber, qint64 limit,
                                       qint64 *read)
{
    Reader reader;
    reader.nextNumber = firstNumber;
    SinkCalls calls{sink};
    return readFile(path, reader, calls, limit, read);
}

ResultsLog::Error ResultsLog::load(QByteArrayView bytes, const QString &fileName)
{
    Error err;
    err.fileName = fileName;
    Decoder decoder(*this);
    if (bytes.size() > kMaxFileSize || !decoder.prepare(bytes.size())) {
        err.kind = ErrorKind::TooLarge;
        return err;
    }
    Reader reader;
    reader.nextNumber = m_rows.isEmpty() ? 1 : m_rows.last().number + 1;
    const bool ok = parse(reader, bytes, err, decoder);
    decoder.finish();
    if (ok && !reader.inTable)
        err.kind = ErrorKind::NoTable;
    return err;
}

bool ResultsLog::roomFor(qint64 bytes) const
{
    // Cells are 32-bit offsets into the text of every log read so far.
    return m_text.size() + bytes <= qint64(std::numeric_limits<quint32>::max());
}

namespace {

// Whether a line can be the first line of a record: a two-digit CompID, then five fields.
bool startsRecord(QByteArrayView line)
{
    if (line.size() < 3 || line[2] != kBulletByte || !std::isdigit(uchar(line[0])) || !std::isdigit(uchar(line[1])))
        return false;
    std::array<qsizetype, 5> ends;
    return splitFields(line, ends) == 5;
}

} // namespace

// Reads whole lines (the last one may lack its line end) by the results table's rules. A
// damaged record is told (the first one only) and skipped: reading goes on at the next empty
// line or at a line that starts a record, since a record cut off in the middle of a line has
// the next one right after it.
template<class Sink>
bool ResultsLog::parse(Reader &st, QByteArrayView lines, Error &err, Sink &sink)
{
    auto damaged = [&](ErrorKind kind, int line, int fields = 0, int expected = 0) {
        if (!err) {
            err.kind = kind;
            err.line = line;
            err.fields = fields;
            err.expected = expected;
        }
    };

    const char *const data = lines.data();
    const qsizetype size = lines.size();
    qsizetype pos = 0;
    while (pos < size) {
        const void *hit = std::memchr(data + pos, '\n', size_t(size - pos));
        const qsizetype nl = hit ? static_cast<const char *>(hit) - data : size;
        QByteArrayView line(data + pos, nl - pos);
        pos = nl + 1;
        ++st.lineNo;
        if (line.endsWith('\r'))
            line.chop(1);

        if (!st.inTable) {
            st.inTable = line == "[TABLE]";
            continue;
        }
        if (line.isEmpty()) {
            if (!st.skipping && st.index > 0 && st.index < 5)
                damaged(ErrorKind::CutShort, st.recordLine, st.index);
            st.index = 0;
            st.skipping = false;
            continue;
        }
        if (st.skipping) {
            if (!startsRecord(line))
                continue;
            st.skipping = false;
            st.index = 0;
        }
        // A line that fails the record's rules: the record is damaged. When that line can
        // start a record, the damaged one was cut off and this one begins.
        const auto fail = [&](ErrorKind kind, int fields = 0, int expected = 0) {
            damaged(kind, st.lineNo, fields, expected);
            if (st.index > 0 && startsRecord(line))
                return true;
            st.skipping = true;
            return false;
        };
        for (bool again = true; again;) {
            again = false;
            // Record lines 1, 4 and 5 fill columns 1..5, 6..10 and 11..13.
            int want = 0, first = 0;
            bool bad = false;
            switch (st.index) {
            case 0:
                sink.row(st.nextNumber++);
                st.recordLine = st.lineNo;
                if (line.size() < 3 || line[2] != kBulletByte) {
                    fail(ErrorKind::CompId);
                    bad = true;
                    break;
                }
                want = 5;
                first = 1;
                break;
            case 1:
            case 2:
                if (!line.startsWith(">>")) {
                    again = fail(ErrorKind::NotSaveLine);
                    bad = true;
                }
                break;
            case 3:
                want = 5;
                first = 6;
                break;
            case 4:
                want = 3;
                first = 11;
                break;
            default:
                again = fail(ErrorKind::ExtraLine);
                bad = true;
                break;
            }
            if (!bad && want > 0) {
                std::array<qsizetype, 5> ends;
                const int n = splitFields(line, ends);
                if (n < 0 || n != want) {
                    again = n < 0 ? fail(ErrorKind::EmptyField) : fail(ErrorKind::FieldCount, n, want);
                    bad = true;
                } else {
                    std::array<QByteArrayView, 5> fields;
                    qsizetype start = 0;
                    for (int f = 0; f < want; ++f) {
                        fields[f] = line.sliced(start, ends[f] - start);
                        start = ends[f] + 1;
                    }
                    sink.fields(first, fields.data(), want);
                }
            }
            if (again)
                st.index = 0;
            else if (!bad)
                ++st.index;
        }
    }
    return true;
}

QStringView ResultsLog::cell(int row, int column) const
{
    if (column < 1 || column >= kColumns)
        return {};
    const Span s = m_rows[row].cells[column - 1];
    return QStringView(m_text).sliced(s.pos, s.size);
}

QString ResultsLog::text(int row, int column) const
{
    return column == 0 ? QString::number(m_rows[row].number) : cell(row, column).toString();
}

int ResultsLog::compare(int column, QStringView a, QStringView b)
{
    return column >= 2 && column <= 5 ? compareTexts<true>(a, b) : compareTexts<false>(a, b);
}

int ResultsLog::compareNumbers(int a, int b)
{
    // Digits are the same in Windows-1251 and ASCII, so the bytes compare as the codes do.
    char x[16], y[16];
    const std::size_t nx = std::size_t(std::to_chars(x, x + sizeof x, a).ptr - x);
    const std::size_t ny = std::size_t(std::to_chars(y, y + sizeof y, b).ptr - y);
    if (const int c = std::memcmp(x, y, std::min(nx, ny)))
        return c;
    return nx < ny ? -1 : nx > ny ? 1 : 0;
}

void ResultsLog::sortByColumn(int column)
{
    if (column < 0 || column >= kColumns || m_rows.size() < 2)
        return;
    // Sort row indexes, then move each row once.
    const QStringView text(m_text);
    std::vector<int> order(size_t(m_rows.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int i, int j) {
        const Row &a = m_rows[i], &b = m_rows[j];
        if (column > 0) {
            const Span x = a.cells[column - 1], y = b.cells[column - 1];
            const int c = compare(column, text.sliced(x.pos, x.size), text.sliced(y.pos, y.size));
            if (c != 0)
                return c < 0;
        }
        return compareNumbers(a.number, b.number) < 0;
    });
    QVector<Row> sorted;
    sorted.reserve(m_rows.size());
    for (int i : order)
        sorted.append(m_rows[i]);
    m_rows = std::move(sorted);
}
