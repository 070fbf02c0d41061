// The window "Анализ теста", its second half: the analysis as a document (summary, the charts
// as pictures, the questions and the answers of every choice question) saved as RTF or
// printed, and the per-answer matrix exported as CSV or .xlsx.

#include "AnalysisForm.h"

#include "RtfWriter.h"
#include "table/TableReport.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace {

// kTitle is bound to AnalysisForm::kCaption and reads whatever that holds; it heads the document
// and titles the error dialogs and the print job.
const QString &kTitle = AnalysisForm::kCaption;
// The red shared by flagged table cells, the versions note and each question's flag text.
const QColor kFlagged(0xC0, 0x30, 0x30);

// Renders one chart into an image of the given size; the chart is destroyed with the view when
// this returns, so callers must not touch it afterwards.
QImage chartImage(QChart *chart, const QSize &size)
{
    // The chart lays itself out once its view is shown: shown off the screen, then grabbed.
    QChartView view(chart); // takes the chart
    view.setRenderHint(QPainter::Antialiasing);
    // With this attribute, show() runs layout and painting as for a visible widget while no window
    // appears on the screen.
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(size);
    view.show();
    // One pass of the event loop delivers the pending show and resize events, so the grab below
    // sees the laid-out chart.
    QCoreApplication::processEvents();
    return view.grab().toImage();
}

// Writes all bytes or nothing: QSaveFile writes beside the target and commit() replaces it, so a
// failed open, a short write or a failed commit leaves any old file as it was; error must not be
// null.
bool writeWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *error = file.errorString();
    return false;
}

} // namespace

// Builds the report from the top down: title, summary, versions note, two chart pictures, the
// questions table, then one answers table per choice question and a footer. The four character
// formats derive from one another (plain 10 pt, bold, a 14 pt dark red heading, red warn). The
// caller owns the returned document.
std::unique_ptr<QTextDocument> AnalysisForm::reportDocument() const
{
    auto doc = std::make_unique<QTextDocument>();
    QTextCursor c(doc.get());
    QTextCharFormat plain;
    plain.setFontPointSize(10);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat heading = bold;
    heading.setFontPointSize(14);
    heading.setForeground(QColor(0x80, 0x00, 0x00));
    QTextCharFormat warn = plain;
    warn.setForeground(kFlagged);

    c.insertText(kTitle + u": "_qs + m_scope.title, heading);
    c.insertBlock();
    // summaryText() is HTML; parsing it into a scratch document and taking its plain text drops
    // the markup, so the summary gets the plain format.
    QTextDocument summary;
    summary.setHtml(summaryText());
    c.insertText(summary.toPlainText(), plain);
    // The versions note appears only when that text is non-empty, and in the warn colour.
    const QString versions = m_result.versions.text();
    if (!versions.isEmpty()) {
        c.insertBlock();
        c.insertText(versions, warn);
    }
    c.insertBlock();

    // Each picture keeps the image's own pixel size, 640 by 320, in the RTF and in print.
    const QSize size(640, 320);
    // makeHistogram and makeScatter each give a chart that is handed straight to chartImage, whose
    // view takes it.
    const std::pair<const char *, QChart *> charts[] = {{"analysis:histogram", makeHistogram()},
                                                        {"analysis:scatter", makeScatter()}};
    for (const auto &[name, chart] : charts) {
        const QImage image = chartImage(chart, size);
        // The image is stored as a document resource under the same name the image format uses
        // below, so insertImage finds the picture inside the document itself.
        doc->addResource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(name)), image);
        QTextImageFormat picture;
        picture.setName(QString::fromLatin1(name));
        picture.setWidth(image.width());
        picture.setHeight(image.height());
        c.insertBlock();
        c.insertImage(picture);
    }
    c.insertBlock();
    c.insertBlock();
    c.insertText(u"Вопросы"_qs, bold);
    c.insertBlock();

    // tableFormat is the base shared by the questions table and every answers table; only the
    // questions table gets full width and fixed column shares.
    QTextTableFormat tableFormat;
    tableFormat.setCellPadding(2);
    tableFormat.setBorder(0.5);
    tableFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    const QStringList captions = Analysis::QuestionsModel::captions();
    QTextTableFormat questionsFormat = tableFormat;
    questionsFormat.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    // Ten percentage widths, one per question column, summing to 100 (4+12+7+9+6+9+8+8+6+31).
    QList<QTextLength> widths;
    for (int percent : {4, 12, 7, 9, 6, 9, 8, 8, 6, 31})
        widths.append(QTextLength(QTextLength::PercentageLength, percent));
    questionsFormat.setColumnWidthConstraints(widths);
    // One more row than there are questions: row 0 holds the captions in bold, and model row r
    // goes to table row r+1, in warn when its FlaggedRole is true.
    QTextTable *table = c.insertTable(int(m_result.questions.size()) + 1, int(captions.size()), questionsFormat);
    for (int col = 0; col < captions.size(); ++col)
        table->cellAt(0, col).firstCursorPosition().insertText(captions[col], bold);
    for (int row = 0; row < m_questions->rowCount(); ++row)
        for (int col = 0; col < captions.size(); ++col) {
            const QModelIndex index = m_questions->index(row, col);
            table->cellAt(row + 1, col)
                .firstCursorPosition()
                .insertText(index.data().toString(), index.data(Analysis::FlaggedRole).toBool() ? warn : plain);
        }
    // insertTable leaves the cursor inside the table; moving to End puts the next block after it,
    // not in its last cell.
    c.movePosition(QTextCursor::End);

    // The answers of every choice question: who chose what, in the upper and lower groups.
    Analysis::AnswersModel answers;
    const QStringList answerCaptions = Analysis::AnswersModel::captions();
    for (const Analysis::QuestionStat &q : m_result.questions) {
        if (q.answers.isEmpty())
            continue;
        c.insertBlock();
        c.insertBlock();
        // Heading such as "Вопрос 7 (kind)", followed by ": " and the flag text in red when the
        // question has flags.
        c.insertText(QStringLiteral("Вопрос %1 (%2)").arg(q.record).arg(Analysis::kindText(q.kind)), bold);
        if (!q.flags.isEmpty())
            c.insertText(u": "_qs + q.flagText(), warn);
        c.insertBlock();
        answers.setQuestion(&q);
        QTextTable *t = c.insertTable(answers.rowCount() + 1, int(answerCaptions.size()), tableFormat);
        for (int col = 0; col < answerCaptions.size(); ++col)
            t->cellAt(0, col).firstCursorPosition().insertText(answerCaptions[col], bold);
        for (int row = 0; row < answers.rowCount(); ++row)
            for (int col = 0; col < answerCaptions.size(); ++col) {
                const QModelIndex index = answers.index(row, col);
                QString text = index.data().toString();
                // In the answer column, the value from ValueRole is looked up with answerText;
                // when words are found they follow the cell text, so "2" becomes "2. " plus those
                // words.
                if (col == Analysis::AnswersModel::Answer) {
                    const QString words = answerText(q.record, index.data(Analysis::ValueRole).toInt());
                    if (!words.isEmpty())
                        text += u". "_qs + words;
                }
                t->cellAt(row + 1, col)
                    .firstCursorPosition()
                    .insertText(text, index.data(Analysis::FlaggedRole).toBool() ? warn : plain);
            }
        c.movePosition(QTextCursor::End);
    }
    c.insertBlock();
    c.insertBlock();
    // The footer stamps the creation time from the services' clock, formatted with the Russian
    // locale.
    c.insertText(u"Анализ составлен программой просмотра результатов для Veritor\nДата создания: "_qs
                     + QLocale(QLocale::Russian).toString(m_services.clock.now(), u"dd.MM.yyyy H:mm:ss"_qs),
                 plain);
    return doc;
}

// Proposes a path for the save dialog: the Save folder, or the home folder when ensureSaveFolder
// gives empty. The name is "Анализ_", the test, "_", a timestamp and the extension. The
// yyyy-MM-dd_HH-mm-ss form keeps colons out of the file name.
QString AnalysisForm::saveStart(const QString &extension) const
{
    QString folder = TableReport::ensureSaveFolder(m_programDir);
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QString name = u"Анализ_"_qs + m_request.selection.test + u'_'
                         + m_services.clock.now().toString(u"yyyy-MM-dd_HH-mm-ss"_qs) + extension;
    return QDir(folder).filePath(name);
}

// Returns the saved path, or empty when there are no runs, the dialog was cancelled or the write
// failed (the failure is shown first).
QString AnalysisForm::saveReport()
{
    if (m_result.summary.runs == 0)
        return QString();
    const QString path =
        m_services.dialogs.saveFile(u"Сохранить анализ"_qs, saveStart(u".rtf"_qs), u"Документ RTF (*.rtf)"_qs);
    if (path.isEmpty())
        return QString();
    // The wait cursor covers building the document, including grabbing the charts, and the RTF
    // encoding; it is restored before any error dialog.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::unique_ptr<QTextDocument> doc = reportDocument();
    const QByteArray bytes = RtfWriter().write(doc.get());
    QApplication::restoreOverrideCursor();
    QString error;
    if (!writeWhole(path, bytes, &error)) {
        m_services.dialogs.error(kTitle,
                                 u"Анализ не сохранен:\r\n"_qs + QDir::toNativeSeparators(path) + u"\r\n"_qs + error);
        return QString();
    }
    return path;
}

// Builds a fresh document on each call, after the same no-runs guard and a yes/no question; any
// failed print is reported as a missing default printer.
bool AnalysisForm::printReport()
{
    if (m_result.summary.runs == 0)
        return false;
    if (m_services.dialogs.question(u"Вопрос"_qs, u"Печатать?"_qs, Buttons::YesNo, Icon::Question) != Answer::Yes)
        return false;
    const std::unique_ptr<QTextDocument> doc = reportDocument();
    if (!m_services.printing.print(*doc, kTitle)) {
        m_services.dialogs.error(kTitle, u"Принтер по умолчанию не найден."_qs);
        return false;
    }
    return true;
}

QString AnalysisForm::exportCsv()
{
    if (m_data.runs.isEmpty())
        return QString();
    const QString path =
        m_services.dialogs.saveFile(u"Таблица ответов в CSV"_qs, saveStart(u".csv"_qs), u"Таблица CSV (*.csv)"_qs);
    if (path.isEmpty())
        return QString();
    QString error;
    if (!writeWhole(path, Analysis::matrixCsv(m_data.runs), &error)) {
        m_services.dialogs.error(kTitle,
                                 u"Файл не сохранен:\r\n"_qs + QDir::toNativeSeparators(path) + u"\r\n"_qs + error);
        return QString();
    }
    return path;
}

// Unlike CSV, the workbook is written to the path by Analysis::writeXlsx itself, which also takes
// the result and scope; its error text comes back through error.
QString AnalysisForm::exportXlsx()
{
    if (m_data.runs.isEmpty())
        return QString();
    const QString path =
        m_services.dialogs.saveFile(u"Таблица ответов в Excel"_qs, saveStart(u".xlsx"_qs), u"Книга Excel (*.xlsx)"_qs);
    if (path.isEmpty())
        return QString();
    QString error;
    if (!Analysis::writeXlsx(path, m_data.runs, m_result, m_scope, &error)) {
        m_services.dialogs.error(kTitle,
                                 u"Файл не сохранен:\r\n"_qs + QDir::toNativeSeparators(path) + u"\r\n"_qs + error);
        return QString();
    }
    return path;
}
