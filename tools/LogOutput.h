#pragma once
// @short Standard output for veritool's log command: Windows-1251 fields written as UTF-8.
//
// A log of 100,000 records prints some 40 MB; the fields go from the file's bytes to UTF-8
// through a table, into one buffer that is written out whole lines at a time, without a
// QString in between.

#include <QByteArrayView>
#include <QString>

#include <array>
#include <memory>
#include <string_view>

class LogOutput
{
public:
    explicit LogOutput(int fd);
    ~LogOutput();

    // Starts a line; its trailing blanks are dropped at its end when trim is set.
    void beginLine(bool trim);
    void endLine(std::string_view end);
    void appendCp1251(QByteArrayView bytes);
    // A field as a CSV cell, in quotes when it holds a comma, quote, semicolon or line feed.
    void appendCsvCp1251(QByteArrayView bytes);
    void appendUtf8(std::string_view text);
    void appendNumber(int number);
    void appendBlanks(qsizetype count);
    void flush();

    // A text of our own in the same forms.
    void appendText(const QString &text);
    void appendCsvText(const QString &text);

private:
    // Four bytes, copied whole: the UTF-8 bytes, then how many of them there are (1..3).
    struct Char
    {
        char bytes[3]{};
        char size = 0;
        bool blank = false; // a space character, dropped at a line's end
    };
    static const std::array<Char, 256> &chars();
    // Room for n more bytes at the end; a line longer than the buffer grows it.
    char *room(std::size_t n)
    {
        if (m_size + n > m_capacity)
            grow(n);
        return m_data.get() + m_size;
    }
    void grow(std::size_t n);
    char *convert(const char *p, const char *end, char *out) const;
    void put(std::string_view bytes);

    int m_fd;
    const std::array<Char, 256> *m_chars;
    bool m_failed = false;
    bool m_trim = false;
    std::unique_ptr<char[]> m_data;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
    std::size_t m_kept = 0; // where the line ends without its trailing blanks
};
