/*
 * Imports a bank file into new test folders of a category. The file is read whole (up to 1 GiB)
 * and its format detected. The reader then passes each question to a sink, which maps it at once
 * and records a note for any question that is skipped or has warnings. Questions that are not
 * skipped are grouped by category in first-seen order, split into tests of 99, and named. Every
 * planned name is checked against the category folder without case before anything is written.
 * ImportWriter then writes each test; on failure or cancellation, the folders this run made and a
 * category it created are removed. Progress runs 0–800 while reading, by byte position, and
 * 800–1000 while writing, by questions written.
 */
#include "banks/BankImport.h"

#include "banks/BankText.h"
#include "banks/GiftReader.h"
#include "banks/ImportWriter.h"
#include "banks/MoodleXmlReader.h"
#include "banks/QuestionImport.h"
#include "editing/TestCreation.h"
#include "files/CaselessPath.h"
#include "files/Translit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

namespace {

// Files larger than this (1 GiB) are refused before any byte is read.
constexpr qint64 kMaxBankBytes = 1024LL * 1024 * 1024;
// Questions per test folder: 250 questions of one category make ceil(250/99) = 3 tests of 99, 99
// and 52.
constexpr int kPerTest = 99;
// Longest description of a split test; the part-number suffix is fitted inside this length.
constexpr int kDescriptionLength = 80;

// One test folder as planned; the whole plan is built before the category folder is touched.
struct Planned
{
    QString base; // folder name before numbering
    QString name; // folder name
    QString description;
    QList<const ImportedQuestion *> questions;
};

// The result is trimmed after cutting, so it can be shorter than length and never ends on a blank.
QString cut(const QString &text, int length) { return text.left(length).trimmed(); }

// A name from the bank as one line of text: control characters (a newline, a tab, a NUL of a
// broken file) become blanks.
QString oneLine(QString text)
{
    // Characters below 0x20, DEL and the replacement character become spaces; simplified() then
    // collapses the runs and trims, so "a\n\tb" gives "a b".
    for (QChar &c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar::ReplacementCharacter)
            c = u' ';
    }
    return text.simplified();
}

// Shared by the two places that report a cancelled import.
const QString kCancelled = QStringLiteral("Импорт прерван: ничего не записано.");

} // namespace

int ImportSummary::skippedCount() const
{
    // A note counts as skipped only when it carries a reason; notes with warnings alone are not
    // counted.
    return int(std::count_if(notes.begin(), notes.end(), [](const QuestionNote &n) { return !n.skipped.isEmpty(); }));
}

int ImportSummary::warningCount() const
{
    // Notes of skipped questions carry an empty warning list, so they add nothing here.
    int n = 0;
    for (const QuestionNote &note : notes)
        n += int(note.warnings.size());
    return n;
}

// Each skipped note gives one line; any other note gives a header line followed by one indented
// line per warning.
QStringList BankImport::noteLines(const QList<QuestionNote> &notes)
{
    QStringList lines;
    for (const QuestionNote &n : notes) {
        if (!n.skipped.isEmpty()) {
            lines << u"Пропущен вопрос "_qs + n.question + u": "_qs + n.skipped;
            continue;
        }
        lines << u"Вопрос "_qs + n.question + u':';
        for (const QString &w : n.warnings)
            lines << u"    ! "_qs + w;
    }
    return lines;
}

// Only the first 1024 bytes are decoded, whatever the file size. Anything not detected as UTF-16
// is read as Latin-1, which keeps ASCII markup such as "<?xml" readable in UTF-8 files too.
bank::Format BankImport::detect(const QByteArray &bytes)
{
    // The beginning as text, in the encoding its mark or its zero bytes tell.
    const QByteArrayView head = QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), 1024));
    // d.bom is the length of a byte order mark, skipped so the mark does not hide the start of the
    // text.
    const GiftReader::Decision d = GiftReader::detectEncoding(head);
    const QByteArrayView body = head.sliced(d.bom);
    QString text;
    if (d.encoding == GiftReader::Encoding::Utf16Le)
        text = QStringDecoder(QStringDecoder::Utf16LE).decode(body);
    else if (d.encoding == GiftReader::Encoding::Utf16Be)
        text = QStringDecoder(QStringDecoder::Utf16BE).decode(body);
    else
        text = QString::fromLatin1(body);
    // Leading whitespace before the declaration or <quiz> does not change the decision.
    const QStringView start = QStringView(text).trimmed();
    return start.startsWith(u"<?xml") || start.startsWith(u"<quiz") ? bank::Format::MoodleXml : bank::Format::Gift;
}

QString BankImport::formatName(bank::Format format)
{
    return format == bank::Format::Gift ? QStringLiteral("GIFT") : QStringLiteral("Moodle XML");
}

// Reads the whole bank into `bank` with no sink, unlike run, which streams questions.
bank::ReadError BankImport::read(const QByteArray &bytes, bank::Format format, bank::Bank &bank)
{
    if (format == bank::Format::Gift)
        return GiftReader().read(bytes, bank);
    return MoodleXmlReader().read(bytes, bank);
}

ImportSummary BankImport::run(const QString &file, const QString &categoryFolder, const QString &folderName,
                              const Progress &progress, const std::atomic_bool *cancel)
{
    ImportSummary summary;
    const QString fileName = QFileInfo(file).fileName();
    // cancel may be null; otherwise it is read atomically, since another thread may set it.
    auto cancelled = [cancel] { return cancel && cancel->load(); };
    QByteArray bytes;
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            summary.error = u"Не удалось открыть файл банка: "_qs + file + u" ("_qs + f.errorString() + u')';
            return summary;
        }
        // Checked against the file size before readAll, so an oversized file is never loaded.
        if (f.size() > kMaxBankBytes) {
            summary.error = u"Файл банка больше 1 ГБ, такой банк не читается: "_qs + file;
            return summary;
        }
        bytes = f.readAll();
    }
    summary.format = detect(bytes);

    // Each question is mapped as soon as it is read: the bank's texts and pictures are held
    // only until they are RTF. Nothing is written for a bank that turns out unusable.
    constexpr int kSteps = 1000, kReading = 800;
    // At least 1, so an empty file does not divide by zero in the progress step.
    const qint64 size = std::max<qint64>(1, bytes.size());
    // Starts at -1 so the first report always reaches progress; afterwards progress is called only
    // when the step changes, so many questions within one thousandth give a single call.
    int shown = -1;
    auto report = [&](int step) {
        if (progress && step != shown)
            progress(shown = step, kSteps);
    };
    // mapped and categories stay parallel: categories[i] is the category of mapped[i].
    QList<ImportedQuestion> mapped;
    QStringList categories;
    // One budget for the whole import, so repeated pictures are limited across all questions of
    // the bank.
    BankText::PictureBudget budget;
    // The sink is built before the reader exists, so position is bound to the active reader just
    // before reading.
    std::function<qint64()> position;
    // Returns false once cancelled; otherwise it maps the question, notes it if needed and reports
    // progress.
    auto sink = [&](bank::Question &&q) {
        if (cancelled())
            return false;
        categories << oneLine(bank::categoryName(q.category));
        mapped << QuestionImport::map(q, &budget);
        const ImportedQuestion &m = mapped.last();
        // A skipped question's note carries its reason and no warnings; a question with warnings
        // carries its warnings and no reason.
        if (m.skipped || !m.warnings.isEmpty())
            summary.notes << QuestionNote{QuestionImport::label(m), m.skipped ? m.reason : QString(),
                                          m.skipped ? QStringList() : m.warnings};
        // For example, position 500 000 of a 1 000 000-byte file gives step 500000*800/1000000 =
        // 400; the step is capped at 800.
        report(int(std::min<qint64>(kReading, position() * kReading / size)));
        return true;
    };
    // The readers' Bank parameter is filled into `unused`, since the questions themselves go
    // through the sink.
    bank::Bank unused;
    bank::ReadError readError;
    if (summary.format == bank::Format::Gift) {
        GiftReader reader;
        reader.setSink(sink);
        position = [&reader] { return reader.position(); };
        // The GIFT reader takes the bytes by move; the XML reader gets a reference, and its copy
        // is released right after reading.
        readError = reader.read(std::move(bytes), unused);
        summary.encodingNote = reader.encodingNote();
    } else {
        MoodleXmlReader reader;
        reader.setSink(sink);
        position = [&reader] { return reader.position(); };
        readError = reader.read(bytes, unused);
        bytes = QByteArray();
    }
    // Checked before readError, so a read stopped by cancellation is reported as cancelled, not as
    // a file error; the notes are dropped because nothing took place.
    if (cancelled()) {
        summary.error = kCancelled;
        summary.cancelled = true;
        summary.notes.clear();
        return summary;
    }
    if (readError) {
        summary.error =
            u"Ошибка в файле "_qs + fileName + u" ("_qs + formatName(summary.format) + u"), "_qs + readError.message;
        summary.notes.clear();
        return summary;
    }
    // total includes skipped questions; carried counts only the ones grouped below.
    summary.total = int(mapped.size());
    int written = 0; // questions whose texts are on disk

    // One test per category, 99 questions to a test.
    QList<QString> order;
    QHash<QString, QList<const ImportedQuestion *>> groups;
    // order keeps categories in first-seen order, because QHash iteration order is arbitrary.
    for (int i = 0; i < summary.total; ++i) {
        if (mapped[i].skipped)
            continue;
        const QString &name = categories[i];
        if (!groups.contains(name))
            order << name;
        groups[name] << &mapped[i];
        ++summary.carried;
    }
    // Tells an empty bank apart from a bank whose questions were all skipped.
    if (summary.carried == 0) {
        summary.error = summary.total == 0
                            ? u"В файле "_qs + fileName + u" нет ни одного вопроса"_qs
                            : u"В файле "_qs + fileName + u" нет ни одного вопроса, который можно перенести"_qs;
        return summary;
    }
    QList<Planned> plan;
    // "bank.gift.txt" is named "bank", as GIFT files are often saved with a second extension.
    QString fallback = QFileInfo(file).completeBaseName();
    // Only one such inner extension is removed.
    if (fallback.endsWith(u".gift", Qt::CaseInsensitive) || fallback.endsWith(u".xml", Qt::CaseInsensitive))
        fallback = QFileInfo(fallback).completeBaseName();
    for (const QString &category : std::as_const(order)) {
        const QList<const ImportedQuestion *> &questions = groups[category];
        // The description and folder name as the editor proposes them for a new test.
        const QString description = TestCreation::cleanDescription(category.isEmpty() ? oneLine(fallback) : category);
        // A given folderName is used for every category, so several categories then share one base
        // and are numbered below.
        QString base = TestCreation::cleanFolderName(
            folderName.isEmpty() ? TestCreation::proposedFolderName(description) : folderName);
        // Used when cleaning leaves nothing of the proposed name.
        if (base.isEmpty())
            base = QStringLiteral("test");
        // Ceiling division: 99 questions give 1 part, 100 give 2.
        const int parts = int((questions.size() + kPerTest - 1) / kPerTest);
        for (int p = 0; p < parts; ++p) {
            Planned t;
            t.base = base;
            t.description = description;
            // Only a split test gets the suffix; the description is cut to 80 minus the suffix
            // length, so the result never exceeds 80 characters.
            if (parts > 1) {
                const QString suffix = u" (часть "_qs + QString::number(p + 1) + u')';
                t.description = cut(description, kDescriptionLength - int(suffix.size())) + suffix;
            }
            t.questions = questions.mid(p * kPerTest, kPerTest);
            plan << t;
        }
    }
    // uses counts each base without case across all planned tests; numbers hands out the running
    // number for each base.
    QHash<QString, int> uses, numbers;
    for (const Planned &t : std::as_const(plan))
        ++uses[t.base.toLower()];
    for (Planned &t : plan) {
        t.name = t.base;
        // Only a base used more than once gets a suffix of "_" and two zero-padded digits, and the
        // base is cut so the name fits 40 characters. For example, three tests named fizika become
        // fizika_01, fizika_02 and fizika_03.
        if (uses[t.base.toLower()] > 1) {
            const QString suffix =
                u'_' + QStringLiteral("%1").arg(++numbers[t.base.toLower()], 2, 10, QLatin1Char('0'));
            t.name = cut(t.base, 40 - int(suffix.size())) + suffix;
        }
    }

    // The category, and no test folder of this name yet (names compared without case).
    // Found as Windows finds it: "физика" is the category "Физика".
    const QString categoryPath = CaselessPath::resolve(QDir::cleanPath(categoryFolder));
    const QFileInfo category(categoryPath);
    if (!category.isDir()) {
        // Refused when the path exists but is not a folder, or when its parent folder is missing.
        if (category.exists() || !QFileInfo(category.absolutePath()).isDir()) {
            summary.error = u"Папка категории не найдена и не может быть создана: "_qs + categoryPath;
            return summary;
        }
        // A new category is made by the editor's rule, which refuses the characters Windows does.
        const QString name = category.fileName();
        // The name is accepted only when cleanFolderName leaves it unchanged.
        if (TestCreation::cleanFolderName(name) != name) {
            summary.error = u"Неприемлемое имя категории «"_qs + oneLine(name)
                            + u"»: в нём не должно быть символов * / \\ | ? < > \" : ., управляющих символов, "
                              "пробелов по краям, и оно не может быть именем устройства Windows (CON, NUL, COM1...)"_qs;
            return summary;
        }
        const TestCreation::Result made = TestCreation::createCategory(category.absolutePath(), name);
        if (!made.ok) {
            summary.error = made.message.isEmpty() ? u"Ошибка создания папки: "_qs + categoryPath
                                                   : QString(made.message).replace(u"\r\n"_qs, u"\n"_qs);
            return summary;
        }
        // Recorded so that any later refusal or failure removes the folder again.
        summary.createdCategory = true;
    }
    // Hidden entries and plain files count too, lower-cased for caseless comparison.
    QSet<QString> existing;
    for (const QString &entry : QDir(categoryPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        existing.insert(entry.toLower());
    // Every name is checked before any write, so a clash writes nothing; rmdir succeeds here
    // because a category just created is still empty.
    for (const Planned &t : std::as_const(plan)) {
        if (existing.contains(t.name.toLower())) {
            summary.error = u"Ошибка! Такая папка существует: "_qs + QDir(categoryPath).filePath(t.name)
                            + u"\nУкажите другое имя папки теста."_qs;
            summary.takenName = t.name;
            if (summary.createdCategory)
                QDir().rmdir(category.absoluteFilePath());
            return summary;
        }
    }

    // The callback runs once per question written; it advances progress and returns false to stop
    // the writer when cancelled.
    for (const Planned &t : std::as_const(plan)) {
        QString error;
        const bool ok = ImportWriter::write(
            categoryPath, t.name, t.description, t.questions,
            [&] {
                ++written;
                // For example, with 200 questions carried and 100 written, the step is 800 +
                // 200*100/200 = 900.
                report(kReading + int(qint64(kSteps - kReading) * written / std::max(1, summary.carried)));
                return !cancelled();
            },
            &error);
        const QString folder = QDir(categoryPath).filePath(t.name);
        // Cleanup removes earlier tests of this run, the partly written folder unless it was
        // present before, and a category this run created; summary.tests is then cleared.
        if (!ok) {
            // Only what this import made goes: the folders it created, whole.
            for (const ImportedTest &made : std::as_const(summary.tests))
                QDir(made.folder).removeRecursively();
            if (QFileInfo::exists(folder) && !existing.contains(t.name.toLower()))
                QDir(folder).removeRecursively();
            if (summary.createdCategory)
                QDir().rmdir(category.absoluteFilePath());
            summary.tests.clear();
            summary.error = cancelled() ? kCancelled : error;
            summary.cancelled = cancelled();
            return summary;
        }
        // Only tests written completely are recorded, which is what the cleanup above relies on.
        summary.tests << ImportedTest{folder, t.description, int(t.questions.size())};
    }
    // Makes sure the final step reaches 1000, whatever the rounding of the steps before it.
    report(kSteps);
    return summary;
}
