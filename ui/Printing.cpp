/*
 * Both Printing implementations go through printOn. The desktop one sends the document to the
 * default printer at high resolution. The recording one stores each job's title and plain text
 * and, when a PDF path is set, renders the same document into that file.
 */
#include "Printing.h"

#include <QPrinter>
#include <QTextDocument>

namespace {

void printOn(QPrinter &printer, const QTextDocument &document, const QString &title)
{
    printer.setDocName(title);
    document.print(&printer);
}

} // namespace

bool DesktopPrinting::print(const QTextDocument &document, const QString &title)
{
    QPrinter printer(QPrinter::HighResolution);
    // An invalid printer means no printer is available; nothing is printed and false is returned.
    if (!printer.isValid())
        return false;
    printOn(printer, document, title);
    return true;
}

bool RecordingPrinting::print(const QTextDocument &document, const QString &title)
{
    if (!m_present)
        return false;
    // The job is recorded before, and regardless of, the PDF output.
    m_jobs.append({title, document.toPlainText()});
    if (!m_pdfFile.isEmpty()) {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_pdfFile);
        printOn(printer, document, title);
    }
    return true;
}
