#pragma once
// @short Table.log, the day's shared results log: appending records and reading them as rows.
//
// The file is Windows-1251 text with CR LF line ends: a header of seven lines ending with
// "[TABLE]", then one five-line record per saved report, fields ended by the bullet "•"
// (0x95), an empty line before every record but the first. Many workstations append to one
// file, and they take turns under the log's lock (ResultsStore::appendRecord): a record is
// written whole at the end the file has, never through O_APPEND, which network file systems
// do not all honour.
//
// Reading follows the results table's rules and never trusts the file: any bytes give rows
// and at most one error with its line number, never a crash; files above kMaxFileSize are
// refused so that memory stays bounded. The lines are split on the raw bytes (every mark
// of the format is one byte in Windows-1251) and only the shown fields are decoded, into one
// text the cells point into; scanFile() hands them over undecoded instead.

#include <array>
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVector>

class ResultsLog
{
public:
    static constexpr const char *kFileName = "Table.log";
    static constexpr int kColumns = 14; // 0 row number, 1..13 fields
    static constexpr qint64 kMaxFileSize = 128 * 1024 * 1024; // about 400,000 records

    // One saved test run, as the tester logs it.
    struct Record
    {
        int compId = 0;
        QString name; // participant
        QString group; // chosen group, or "<ручн>" for a name typed by hand
        QString category;
        QString title; // the test as shown in the test list
        QString saveLines; // ">>Сохранение в файл: …\r\n>>Дата и время сохранения: …"
        QString tail; // lines 4 and 5 as the run composed them, CR LF between them
    };

    // The seven header lines, 298 bytes.
    static const QByteArray &header();
    // The five record lines, each ended by CR LF. A bullet or a line break inside a field
    // of line 1 would make the whole log unreadable from that record on, so they become
    // "·" and a blank; an empty field becomes "-" for the same reason.
    static QByteArray recordBytes(const Record &record);
    // Logg: appends one record, creating the file with its header when it is missing. Call
    // while holding the log's lock: a record cut short at the end (a full disk, a writer
    // killed) is cut back first, the record is written at the end of the file, flushed to the
    // disk and read back; one that did not land whole is cut back off again. On false,
    // *error gets the system's message and *code its errno (EIO when the read-back differed).
    static bool append(const QString &path, const Record &record, QString *error = nullptr, int *code = nullptr);
    // Test hook, unset but in tests: called by append() under the log's lock with the open
    // file, the bytes about to be written and where, before they are written (a crash test
    // writes part of them and kills its process, as a power cut between the bytes would).
    static inline void (*beforeAppendWrite)(int fd, const QByteArray &bytes, qint64 at) = nullptr;

    enum class ErrorKind {
        None,
        Missing, // no such file
        Unreadable, // the system refused to read it
        TooLarge, // above kMaxFileSize
        NoTable, // no line "[TABLE]"
        CompId, // record line 1: the third character is not "•"
        FieldCount, // a field line with the wrong number of fields
        EmptyField, // two bullets in a row, or a line that starts with one
        NotSaveLine, // record line 2 or 3 does not begin with ">>"
        ExtraLine, // a sixth line in a record
        CutShort, // a record that ends (an empty line) before its fifth line
    };

    struct Error
    {
        ErrorKind kind = ErrorKind::None;
        int line = 0; // 1-based line of the file; 0 when not about one line
        int fields = 0; // FieldCount: fields found
        int expected = 0; // FieldCount: fields wanted
        QString fileName;
        QString systemError; // Unreadable: the system's message

        explicit operator bool() const { return kind != ErrorKind::None; }
        // "Ошибка чтения Table.log\r\nИмя файла: " + file name.
        QString message() const;
        // What was wrong and on which line, in Russian.
        QString detail() const;
    };

    // Reads a log and appends its rows to the ones already here, numbering on. A damaged
    // record (cut short by a writer that died, wrong fields) is the error, with its line;
    // it keeps the cells it had and reading goes on at the next record, so the rows after it
    // are there too. Only the first error is told. The last record of the file may be short
    // without an error: it may be being written right now.
    Error load(QByteArrayView bytes, const QString &fileName = QString());
    Error loadFile(const QString &path);
    void clear();

    // Reading without decoding, for a reader that converts the fields its own way and keeps
    // nothing (veritool prints them as UTF-8): loadFile()'s rules, rows and errors, handed
    // over line by line as the file's Windows-1251 bytes. The views hold during the call only.
    class FieldSink
    {
    public:
        virtual ~FieldSink() = default;
        // A record begins, numbered as load() numbers its row.
        virtual void row(int number) = 0;
        // The fields of one of its lines, for columns first .. first + count - 1.
        virtual void fields(int first, const QByteArrayView *fields, int count) = 0;
    };
    // Reads at most `limit` bytes of the file (all of it when negative); `read` gets how many
    // were read, so that a second pass can stop where the first did while records are added.
    static Error scanFile(const QString &path, FieldSink &sink, int firstNumber = 1, qint64 limit = -1,
                          qint64 *read = nullptr);

    int rowCount() const { return int(m_rows.size()); }
    int number(int row) const { return m_rows[row].number; }
    // Column 0 is the row number; 1..13 the fields; a cell a record did not reach is empty.
    QString text(int row, int column) const;
    // Columns 1..13; the view holds until the next load or clear.
    QStringView cell(int row, int column) const;

    // Ascending by the column's rule; equal texts by their row-number texts.
    void sortByColumn(int column);
    // The column rules: 2..5 upper-cased, the others as they stand, character by character
    // by Windows-1251 code (so "10" < "9"). Returns <0, 0 or >0.
    static int compare(int column, QStringView a, QStringView b);
    static int compareNumbers(int a, int b); // as texts

private:
    struct Span
    {
        quint32 pos = 0, size = 0; // in m_text
    };
    struct Row
    {
        int number = 0;
        std::array<Span, kColumns - 1> cells{};
    };

    struct Reader;
    struct Decoder;
    template<class Sink>
    static bool parse(Reader &reader, QByteArrayView lines, Error &err, Sink &sink);
    template<class Sink>
    static Error readFile(const QString &path, Reader &reader, Sink &sink, qint64 limit, qint64 *read);
    bool roomFor(qint64 bytes) const;

    QString m_text; // the shown fields of every log read, decoded
    QVector<Row> m_rows;
};
