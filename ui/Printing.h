#pragma once
// @short Printing a document: on the default printer for users; into a PDF file and a list of
// what was printed for tests.

#include <QList>
#include <QString>

class QTextDocument;

// What a window prints with; it comes with the window's Services.
class Printing
{
public:
    virtual ~Printing() = default;
    // Prints the whole document; `title` names the print job. False when there is no printer.
    virtual bool print(const QTextDocument &document, const QString &title) = 0;
};

// The default printer of the system, without a dialog.
class DesktopPrinting final : public Printing
{
public:
    bool print(const QTextDocument &document, const QString &title) override;
};

// For tests: every print is remembered with its title and text, and written as a PDF file when
// a file is set (each print replaces it). Without a printer nothing is printed and print() is false.
class RecordingPrinting final : public Printing
{
public:
    struct Job
    {
        QString title;
        QString text;
    };

    void setPdfFile(const QString &path) { m_pdfFile = path; }
    void setPrinterPresent(bool present) { m_present = present; }
    const QList<Job> &jobs() const { return m_jobs; }

    bool print(const QTextDocument &document, const QString &title) override;

private:
    QString m_pdfFile;
    bool m_present = true;
    QList<Job> m_jobs;
};
