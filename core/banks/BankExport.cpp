/*
 * Exports one test folder's questions as a GIFT or Moodle XML bank. run reads test.ini and
 * points.ini and maps each existing record 1..99 through QuestionExport. It places all exported
 * questions in one category named after the test, and collects a note for each skipped or warned
 * question. The resulting bytes or an error message come back in an ExportSummary.
 */
#include "banks/BankExport.h"

#include "banks/GiftWriter.h"
#include "banks/MoodleXmlWriter.h"
#include "banks/QuestionExport.h"
#include "files/IniFile.h"
#include "files/TestFolder.h"

#include <QDir>
#include <QFileInfo>

int ExportSummary::skippedCount() const
{
    // Counts the notes that carry a skip reason.
    return int(std::count_if(notes.begin(), notes.end(), [](const QuestionNote &n) { return !n.skipped.isEmpty(); }));
}

int ExportSummary::warningCount() const
{
    // Sums warnings over all notes; skipped questions carry none.
    int n = 0;
    for (const QuestionNote &note : notes)
        n += int(note.warnings.size());
    return n;
}

QString BankExport::extension(bank::Format format)
{
    return format == bank::Format::Gift ? QStringLiteral("gift") : QStringLiteral("xml");
}

ExportSummary BankExport::run(const QString &testFolder, bank::Format format, const Progress &progress)
{
    ExportSummary summary;
    // The folder is made absolute so every file path and the fallback name are derived from one
    // form of it.
    const QString folder = QDir(testFolder).absolutePath();
    const IniFile testIni(TestFolder::filePath(folder, TestFolder::kTestIni));
    // Without test.ini the folder is not treated as a test, and only an error is returned.
    if (!testIni.existed()) {
        summary.error = u"В папке нет файла test.ini, это не папка теста: "_qs + testFolder;
        return summary;
    }
    const IniFile pointsIni(TestFolder::filePath(folder, TestFolder::kPointsIni));
    const TestProperties props = TestFolder::readProperties(testIni);
    summary.description = props.desc;
    // A blank description falls back to the folder's own name.
    const QString name = props.desc.trimmed().isEmpty() ? QFileInfo(folder).fileName() : props.desc.trimmed();
    // Slashes in the name are doubled so the whole name stays one category level below $course$.
    const QString category = u"$course$/"_qs + bank::categoryPart(name);

    QList<QuestionRecord> records;
    for (int n = 1; n <= 99; ++n) {
        QuestionRecord r = TestFolder::readRecord(testIni, n);
        if (r.exists())
            records << r;
    }
    summary.total = int(records.size());
    bank::Bank bank;
    int pictures = 0;
    int done = 0;
    for (const QuestionRecord &r : std::as_const(records)) {
        // The picture counter is shared across all records, so numbering continues from one
        // question to the next.
        ExportedQuestion e = QuestionExport::map(folder, r, pointsIni, format, &pictures);
        // The label shows the record's section and up to 80 characters of its text, with
        // whitespace collapsed.
        const QString label = u"запись "_qs + TestFolder::section(r.number) + u" «"_qs
                              + TestFolder::convertLineMarks(r.vpr).simplified().left(80) + u'»';
        // A skipped question keeps only its reason; an exported one keeps only its warnings.
        if (e.skipped || !e.warnings.isEmpty())
            summary.notes << QuestionNote{label, e.skipped ? e.reason : QString(),
                                          e.skipped ? QStringList() : e.warnings};
        if (!e.skipped) {
            e.question.category = category;
            bank.questions << e.question;
        }
        // Progress is reported after every record, skipped or not, so done reaches total.
        if (progress)
            progress(++done, summary.total);
    }
    summary.exported = int(bank.questions.size());
    if (summary.exported == 0) {
        // The message tells an empty test apart from one whose questions were all skipped.
        summary.error = summary.total == 0
                            ? u"В тесте нет ни одного вопроса: "_qs + testFolder
                            : u"В тесте нет ни одного вопроса, который можно выгрузить: "_qs + testFolder;
        return summary;
    }
    if (format == bank::Format::Gift)
        summary.data = GiftWriter::write(bank, {u"Тест «"_qs + name + u"», выгружен из Veritor"_qs});
    else
        summary.data = MoodleXmlWriter::write(bank);
    return summary;
}
