/*
 * Runs veritool's bank commands: bankCommand sends "import" to importCommand and any other word to
 * exportCommand. Each pulls its options out of the argument list with takeOption, checks that
 * exactly one argument is left, then calls BankImport::run or BankExport::run with a ProgressLine
 * as the progress callback. Export hands the bytes to writeBank, which writes a temporary file
 * beside the target and links or renames it into place. Import ends with status 1 when there are
 * notes or an encoding note, export when there are notes, and both end with status 2 when nothing
 * is written.
 */
#include "BankCommands.h"

#include "banks/BankExport.h"
#include "banks/BankImport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Progress of a big bank on a terminal: the percentage, rewritten in place.
class ProgressLine
{
public:
    ProgressLine(QTextStream &err, const QString &caption)
        : m_err(err)
        , m_caption(caption)
    {
        // Only a terminal gets the line, since a redirected stream would keep every
        // carriage-return rewrite.
        m_shown = isatty(STDERR_FILENO) != 0;
    }
    ~ProgressLine()
    {
        // m_last stays -1 unless a percentage was printed, so nothing is erased for a small bank
        // or a non-terminal. The 8 extra blanks cover ": " and "100%".
        if (m_last >= 0)
            m_err << u"\r"_qs << QString(m_caption.size() + 8, u' ') << u"\r"_qs << Qt::flush;
    }
    void operator()(int done, int total)
    {
        if (!m_shown || total < 400) // a small bank is done before a line would help
            return;
        // 100LL keeps done * 100 from overflowing int; for example, 250 of 400 gives 62.
        const int percent = int(100LL * done / total);
        // Only a changed percentage is written, so there are at most 101 writes for any bank size.
        if (percent == m_last)
            return;
        m_last = percent;
        m_err << u"\r"_qs << m_caption << u": "_qs << percent << u"%"_qs << Qt::flush;
    }

private:
    QTextStream &m_err;
    QString m_caption;
    bool m_shown = false;
    int m_last = -1;
};

void printNotes(const QList<QuestionNote> &notes, QTextStream &out)
{
    for (const QString &line : BankImport::noteLines(notes))
        out << line << Qt::endl;
}

// The value after `option`, removed from args with it; `missing` is set when it has none.
QString takeOption(QStringList &args, const QString &option, bool *missing)
{
    // Only the first occurrence is taken; a repeated option stays in args and fails the count of
    // what is left.
    const qsizetype i = args.indexOf(option);
    if (i < 0)
        return QString();
    // The option is the last word with no value: it is removed and `missing` is set. `missing` is
    // never cleared, so one flag serves every call.
    if (i + 1 >= args.size()) {
        *missing = true;
        args.removeAt(i);
        return QString();
    }
    const QString value = args.at(i + 1);
    args.remove(i, 2);
    return value;
}

int importCommand(QStringList args, QTextStream &out, QTextStream &err)
{
    bool missing = false;
    const QString into = takeOption(args, u"--into"_qs, &missing);
    const QString name = takeOption(args, u"--name"_qs, &missing);
    if (missing || into.isEmpty() || args.size() != 1) {
        err << u"Использование: veritool import ФАЙЛ --into ПАПКА_TESTES/КАТЕГОРИЯ [--name ПАПКА_ТЕСТА]"_qs << Qt::endl;
        return 2;
    }
    ImportSummary s;
    {
        // The block ends the ProgressLine, and so erases its line, before any summary is printed.
        ProgressLine progress(err, u"Импорт"_qs);
        s = BankImport::run(args[0], into, name, std::ref(progress));
    }
    // An error with no questions and no notes means the bank was not read at all. Otherwise the
    // summary and notes are shown before the error.
    if (!s.error.isEmpty() && s.total == 0 && s.notes.isEmpty()) {
        err << s.error << Qt::endl;
        return 2;
    }
    out << u"Банк: "_qs << QFileInfo(args[0]).fileName() << u" ("_qs << BankImport::formatName(s.format)
        << u"), вопросов: "_qs << s.total << Qt::endl;
    if (!s.encodingNote.isEmpty())
        out << u"Внимание: "_qs << s.encodingNote << Qt::endl;
    printNotes(s.notes, out);
    if (!s.error.isEmpty()) {
        err << s.error << Qt::endl << u"Ничего не записано."_qs << Qt::endl;
        return 2;
    }
    if (s.createdCategory)
        out << u"Создана категория: "_qs << QDir::toNativeSeparators(into) << Qt::endl;
    for (const ImportedTest &t : std::as_const(s.tests))
        out << u"Создан тест: "_qs << QDir::toNativeSeparators(t.folder) << u"  «"_qs << t.description
            << u"», вопросов: "_qs << t.questions << Qt::endl;
    out << u"Перенесено вопросов: "_qs << s.carried << u" из "_qs << s.total << u";  пропущено: "_qs << s.skippedCount()
        << u";  предупреждений: "_qs << s.warningCount() << Qt::endl;
    return s.notes.isEmpty() && s.encodingNote.isEmpty() ? 0 : 1;
}

// Writes the bank beside `file` and renames it into place: with `replace` over what is there (a
// symbolic link itself, never the file it points to), without it only when nothing is there.
bool writeBank(const QString &file, const QByteArray &data, bool replace, QString *error)
{
    const QFileInfo info(file);
    // The temporary file sits in the target's folder, so the rename or link stays on one file
    // system.
    QTemporaryFile tmp(info.absolutePath() + u"/."_qs + info.fileName() + u".XXXXXX"_qs);
    // fsync puts the data on disk before a name points at it.
    if (!tmp.open() || tmp.write(data) != data.size() || !tmp.flush() || ::fsync(tmp.handle()) != 0) {
        *error = tmp.errorString();
        return false;
    }
    const QByteArray from = QFile::encodeName(tmp.fileName()), to = QFile::encodeName(info.absoluteFilePath());
    if (replace) {
        // rename replaces whatever has the target name, a symbolic link included, in one step.
        if (::rename(from.constData(), to.constData()) != 0) {
            *error = QString::fromLocal8Bit(strerror(errno));
            return false;
        }
        // The file now lives under the target name, so tmp must not remove it.
        tmp.setAutoRemove(false);
        return true;
    }
    // link() fails when the name is taken, whatever took it in the meantime. A file system
    // without hard links (a FAT stick) gets a check and a rename.
    if (::link(from.constData(), to.constData()) == 0)
        return true; // the temporary name goes with tmp
    // EEXIST means the target name is taken. Any other failure may be a file system without hard
    // links.
    if (errno == EEXIST) {
        *error = u"файл уже существует"_qs;
        return false;
    }
    // isSymLink catches a dangling link, for which exists() is false.
    if (QFileInfo(file).exists() || QFileInfo(file).isSymLink()) {
        *error = u"файл уже существует"_qs;
        return false;
    }
    if (::rename(from.constData(), to.constData()) != 0) {
        *error = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    tmp.setAutoRemove(false);
    return true;
}

int exportCommand(QStringList args, QTextStream &out, QTextStream &err)
{
    bool missing = false;
    const QString formatName = takeOption(args, u"--format"_qs, &missing);
    QString file = takeOption(args, u"-o"_qs, &missing);
    const bool given = !file.isEmpty();
    const bool force = args.removeAll(u"--force"_qs) > 0;
    bank::Format format = bank::Format::Gift;
    bool known = true;
    // An explicit --format wins over the extension: "-o bank.xml --format gift" writes GIFT.
    if (formatName == u"gift")
        format = bank::Format::Gift;
    else if (formatName == u"moodle-xml")
        format = bank::Format::MoodleXml;
    else if (formatName.isEmpty() && file.endsWith(u".gift", Qt::CaseInsensitive))
        format = bank::Format::Gift;
    else if (formatName.isEmpty() && file.endsWith(u".xml", Qt::CaseInsensitive))
        format = bank::Format::MoodleXml;
    else
        known = false;
    if (missing || !known || args.size() != 1) {
        if (!formatName.isEmpty() && !known)
            err << u"Неизвестный формат: "_qs << formatName << u" (нужен gift или moodle-xml)"_qs << Qt::endl;
        err << u"Использование: veritool export ПАПКА_ТЕСТА --format gift|moodle-xml [-o ФАЙЛ [--force]]"_qs
            << Qt::endl;
        return 2;
    }
    const QString folder = args[0];
    // Without -o, the name comes from the test folder and lands in the current directory, for
    // example "t1." plus the format's extension.
    if (!given)
        file = QDir(folder).dirName() + u'.' + BankExport::extension(format);
    const bool toStdout = file == u"-";
    const QFileInfo target(file);
    // An existing file is replaced only when -o and --force are both given; a default name never
    // overwrites.
    if (!toStdout && (target.exists() || target.isSymLink()) && !(given && force)) {
        err << u"Файл уже существует: "_qs << file
            << (given ? u"\nУкажите другое имя или --force, чтобы заменить его"_qs
                      : u"\nУкажите другое имя: -o ФАЙЛ"_qs)
            << Qt::endl;
        return 2;
    }
    if (!toStdout && target.isDir()) {
        err << u"Это папка, а не файл: "_qs << file << Qt::endl;
        return 2;
    }
    // When the bank goes to standard output, the reports go to err so they don't mix into the
    // bank's bytes.
    QTextStream &report = toStdout ? err : out;
    ExportSummary s;
    {
        ProgressLine progress(err, u"Выгрузка"_qs);
        s = BankExport::run(folder, format, std::ref(progress));
    }
    printNotes(s.notes, report);
    if (!s.error.isEmpty()) {
        err << s.error << Qt::endl;
        return 2;
    }
    if (toStdout) {
        // Text still buffered in `out` must reach stdout before the raw bytes written through a
        // separate QFile.
        out.flush();
        QFile stdoutFile;
        if (!stdoutFile.open(stdout, QIODevice::WriteOnly) || stdoutFile.write(s.data) != s.data.size()) {
            err << u"Не удалось вывести банк"_qs << Qt::endl;
            return 2;
        }
    } else if (QString error; !writeBank(file, s.data, force, &error)) {
        err << u"Не удалось записать файл "_qs << file << u": "_qs << error << Qt::endl;
        return 2;
    }
    report << u"Выгружено вопросов: "_qs << s.exported << u" из "_qs << s.total << u";  пропущено: "_qs
           << s.skippedCount() << u";  предупреждений: "_qs << s.warningCount() << Qt::endl;
    if (!toStdout)
        report << u"Записан файл: "_qs << QDir::toNativeSeparators(file) << Qt::endl;
    return s.notes.isEmpty() ? 0 : 1;
}

} // namespace

int bankCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // Any first word other than "import" runs export; mid(1) drops that word.
    if (args.value(0) == u"import")
        return importCommand(args.mid(1), out, err);
    return exportCommand(args.mid(1), out, err);
}
