// Covers veritool import and export as a teacher runs them: what they print, their exit
// statuses, the first error of a broken bank with its line or element, refusals that write
// nothing, and an imported test that `veritool check` finds sound.
#include "BankFixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What one veritool run left behind: its exit status and both output streams, decoded as UTF-8.
struct Run
{
    // Stays -1 only if the run never returns a status.
    int status = -1;
    QString out, err;
};

// Runs the built veritool with these arguments and waits at most two minutes; an empty workDir
// keeps the test's own working folder, which is where relative output names land.
Run veritool(const QStringList &args, const QString &workDir = {})
{
    QProcess p;
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.start(QStringLiteral(VERITOOL_PATH), args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Three real questions and one text without answers, so an import of this bank transfers 3 of 4,
// skips one and warns about the numeric answer.
const QByteArray kBank = "// Банк учителя физики\n"
                         "$CATEGORY: $course$/Оптика\n\n"
                         "::Линза::Какая линза собирает лучи?{=выпуклая ~вогнутая ~плоская}\n\n"
                         "::Свет::Свет — это волна.{T}\n\n"
                         "::Скорость::Скорость света, тыс. км/с?{#300:0}\n\n"
                         "Только описание без вопроса.\n";

} // namespace

class TestBankCommands : public QObject
{
    Q_OBJECT
private slots:
    void importThenCheck();
    void brokenBanks_data();
    void brokenBanks();
    void exportToFileAndOut();
    void wrongArguments_data();
    void wrongArguments();
};

// Imports a bank with a warning and a skip, checks the result, then imports it again to see the
// refusal and finally with --name.
void TestBankCommands::importThenCheck()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(u"Testes/Физика"_qs);
    bankfix::writeBytes(dir.filePath(u"оптика.gift"_qs), kBank);
    const Run r =
        veritool({u"import"_qs, dir.filePath(u"оптика.gift"_qs), u"--into"_qs, dir.filePath(u"Testes/Физика"_qs)});
    // Status 1 means the import wrote the test but reported warnings or skips; a clean import
    // gives 0, a refusal 2.
    QCOMPARE(r.status, 1);
    // The folder takes its name from the bank file's name, «оптика» becoming optika, while the
    // test's description «Оптика» comes from the last part of $CATEGORY.
    const QString folder = dir.filePath(u"Testes/Физика/optika"_qs);
    QCOMPARE(
        r.out,
        u"Банк: оптика.gift (GIFT), вопросов: 4\n"
        "Вопрос «Скорость» (строка 8):\n"
        "    ! число проверяется как слово: другая запись того же числа (например, 5.0 вместо 5) не засчитывается\n"
        "Пропущен вопрос «Только описание без вопроса.» (строка 10): это описание, а не вопрос: в нём нет ответов\n"
        "Создан тест: "_qs
            + folder
            + u"  «Оптика», вопросов: 3\n"
              "Перенесено вопросов: 3 из 4;  пропущено: 1;  предупреждений: 1\n"_qs);
    QVERIFY(r.err.isEmpty());
    // The imported folder must pass veritool check with all three questions and no problems.
    const Run check = veritool({u"check"_qs, folder});
    QCOMPARE(check.status, 0);
    QVERIFY2(check.out.contains(u"Задаваемых вопросов: 3;  проблем: 0"_qs), qPrintable(check.out));

    // Once more: the folder is taken, nothing is written, the teacher is told what to do.
    const Run again =
        veritool({u"import"_qs, dir.filePath(u"оптика.gift"_qs), u"--into"_qs, dir.filePath(u"Testes/Физика"_qs)});
    // The second import finds optika taken and ends with status 2, naming the folder and saying
    // that nothing was written.
    QCOMPARE(again.status, 2);
    QVERIFY2(again.err.contains(u"Ошибка! Такая папка существует: "_qs + folder
                                + u"\nУкажите другое имя папки теста.\n"
                                  "Ничего не записано.\n"_qs),
             qPrintable(again.err));
    // With --name the folder is named exactly as given, spaces and Cyrillic letters included.
    const Run named = veritool({u"import"_qs, dir.filePath(u"оптика.gift"_qs), u"--into"_qs,
                                dir.filePath(u"Testes/Физика"_qs), u"--name"_qs, u"Оптика 2"_qs});
    QCOMPARE(named.status, 1);
    QVERIFY(QFileInfo::exists(dir.filePath(u"Testes/Физика/Оптика 2/test.ini"_qs)));
}

// Each row gives a bank file name, its bytes and the exact standard error expected; %1 stands for
// the temporary folder.
void TestBankCommands::brokenBanks_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("err");

    QTest::newRow("unclosed {")
        << "bank.gift" << QByteArray("::A::Первый{T}\n\n::B::Второй{\n=да\n~нет\n")
        << "Ошибка в файле bank.gift (GIFT), строка 3: не закрыт блок ответов: нет «}» после «{»\n";
    QTest::newRow("XML broken")
        << "bank.xml" << QByteArray("<quiz>\n<question type=\"essay\">\n<name><text>x</name>\n")
        << "Ошибка в файле bank.xml (Moodle XML), строка 3, элемент <text>: разметка XML нарушена "
           "(Opening and ending tag mismatch.)\n";
    // Empty bytes mean the file is never written, so the import meets a missing file.
    QTest::newRow("missing file") << "нет.gift" << QByteArray()
                                  << "Не удалось открыть файл банка: %1/нет.gift (No such file or directory)\n";
}

void TestBankCommands::brokenBanks()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, err);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(u"Testes"_qs);
    if (!bytes.isEmpty())
        bankfix::writeBytes(dir.filePath(file), bytes);
    const Run r = veritool({u"import"_qs, dir.filePath(file), u"--into"_qs, dir.filePath(u"Testes/Физика"_qs)});
    QCOMPARE(r.status, 2);
    // Only the missing-file message names the full path, so only it carries %1 to fill in.
    QCOMPARE(r.err, err.contains(u"%1"_qs) ? err.arg(dir.path()) : err);
    QVERIFY(r.out.isEmpty());
    // A broken bank writes nothing at all, not even the category folder named by --into.
    QVERIFY(!QFileInfo::exists(dir.filePath(u"Testes/Физика"_qs)));
}

// Imports a one-question bank cleanly and then exports it in each way the command offers.
void TestBankCommands::exportToFileAndOut()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(u"Testes/Физика"_qs);
    bankfix::writeBytes(dir.filePath(u"b.gift"_qs), "::Линза::Какая линза собирает?{=выпуклая ~вогнутая}\n");
    // A bank without warnings or skips imports with status 0.
    QCOMPARE(
        veritool({u"import"_qs, dir.filePath(u"b.gift"_qs), u"--into"_qs, dir.filePath(u"Testes/Физика"_qs)}).status,
        0);
    const QString test = dir.filePath(u"Testes/Физика/b"_qs);

    // Without -o the file is named after the test folder, in the current folder.
    const Run xml = veritool({u"export"_qs, test, u"--format"_qs, u"moodle-xml"_qs}, dir.path());
    QCOMPARE(xml.status, 0);
    QCOMPARE(xml.out, u"Выгружено вопросов: 1 из 1;  пропущено: 0;  предупреждений: 0\nЗаписан файл: b.xml\n"_qs);
    // Answer texts go into Moodle XML as HTML paragraphs inside CDATA.
    QVERIFY(fixture::readAll(dir.filePath(u"b.xml"_qs)).contains("<text><![CDATA[<p>выпуклая</p>]]></text>"));
    // Without -o an existing file is refused too, and the message points to -o.
    const Run again = veritool({u"export"_qs, test, u"--format"_qs, u"moodle-xml"_qs}, dir.path());
    QCOMPARE(again.status, 2);
    QCOMPARE(again.err, u"Файл уже существует: b.xml\nУкажите другое имя: -o ФАЙЛ\n"_qs);

    // "-o -": the bank on standard output, the summary on standard error.
    const Run gift = veritool({u"export"_qs, test, u"--format"_qs, u"gift"_qs, u"-o"_qs, u"-"_qs});
    QCOMPARE(gift.status, 0);
    QCOMPARE(gift.out, u"// Тест «b», выгружен из Veritor\n\n$CATEGORY: $course$/b\n\n"
                       "::Линза::Какая линза собирает?{\n\t=выпуклая\n\t~вогнутая\n}\n\n"_qs);
    QCOMPARE(gift.err, u"Выгружено вопросов: 1 из 1;  пропущено: 0;  предупреждений: 0\n"_qs);

    // The format follows the file's extension when it is not given.
    const Run byName = veritool({u"export"_qs, test, u"-o"_qs, dir.filePath(u"out.gift"_qs)});
    QCOMPARE(byName.status, 0);
    QVERIFY(fixture::readAll(dir.filePath(u"out.gift"_qs)).startsWith("// "));

    // An existing -o file is refused, also through a symbolic link; --force replaces the file
    // named, a link itself rather than the file it points to.
    bankfix::writeBytes(dir.filePath(u"keep.txt"_qs), "keep");
    // link.gift points to keep.txt, so a refusal that followed the link would still have to leave
    // keep.txt unchanged.
    QVERIFY(QFile::link(dir.filePath(u"keep.txt"_qs), dir.filePath(u"link.gift"_qs)));
    for (const QString &name : {u"out.gift"_qs, u"link.gift"_qs}) {
        const Run taken = veritool({u"export"_qs, test, u"-o"_qs, dir.filePath(name)});
        QCOMPARE(taken.status, 2);
        QCOMPARE(taken.err, u"Файл уже существует: "_qs + dir.filePath(name)
                                + u"\nУкажите другое имя или --force, чтобы заменить его\n"_qs);
    }
    // Neither refusal touched the file the link points to.
    QCOMPARE(fixture::readAll(dir.filePath(u"keep.txt"_qs)), QByteArray("keep"));
    // With --force the link itself is replaced: keep.txt keeps its bytes and link.gift becomes a
    // regular file holding the bank.
    QCOMPARE(veritool({u"export"_qs, test, u"-o"_qs, dir.filePath(u"link.gift"_qs), u"--force"_qs}).status, 0);
    QCOMPARE(fixture::readAll(dir.filePath(u"keep.txt"_qs)), QByteArray("keep"));
    QVERIFY(!QFileInfo(dir.filePath(u"link.gift"_qs)).isSymLink());
    QVERIFY(fixture::readAll(dir.filePath(u"link.gift"_qs)).startsWith("// "));
    // Nothing is left beside it: the temporary file was renamed into place.
    QCOMPARE(QDir(dir.path()).entryList({u".*.gift.*"_qs}, QDir::Files | QDir::Hidden), QStringList());

    // The temporary folder holds no test.ini, so export refuses it as not being a test folder.
    const Run notTest = veritool({u"export"_qs, dir.path(), u"--format"_qs, u"gift"_qs, u"-o"_qs, u"-"_qs});
    QCOMPARE(notTest.status, 2);
    QCOMPARE(notTest.err, u"В папке нет файла test.ini, это не папка теста: "_qs + dir.path() + u'\n');
}

// Each row is a wrong command line and the exact standard error it must give with status 2.
void TestBankCommands::wrongArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("err");
    QTest::newRow("import without --into")
        << QStringList{u"import"_qs, u"b.gift"_qs}
        << "Использование: veritool import ФАЙЛ --into ПАПКА_TESTES/КАТЕГОРИЯ [--name ПАПКА_ТЕСТА]\n";
    // --name as the last argument, without a value, gives the same usage text as a missing --into.
    QTest::newRow("--name without a value")
        << QStringList{u"import"_qs, u"b.gift"_qs, u"--into"_qs, u"T"_qs, u"--name"_qs}
        << "Использование: veritool import ФАЙЛ --into ПАПКА_TESTES/КАТЕГОРИЯ [--name ПАПКА_ТЕСТА]\n";
    // An unknown format prints the reason first and then the export usage.
    QTest::newRow("unknown format")
        << QStringList{u"export"_qs, u"T"_qs, u"--format"_qs, u"docx"_qs}
        << "Неизвестный формат: docx (нужен gift или moodle-xml)\n"
           "Использование: veritool export ПАПКА_ТЕСТА --format gift|moodle-xml [-o ФАЙЛ [--force]]\n";
    QTest::newRow("no format") << QStringList{
        u"export"_qs,
        u"T"_qs} << "Использование: veritool export ПАПКА_ТЕСТА --format gift|moodle-xml [-o ФАЙЛ [--force]]\n";
}

void TestBankCommands::wrongArguments()
{
    QFETCH(QStringList, args);
    QFETCH(QString, err);
    const Run r = veritool(args);
    QCOMPARE(r.status, 2);
    QCOMPARE(r.err, err);
}

// The tests only start processes and compare text, so no GUI application is created.
QTEST_GUILESS_MAIN(TestBankCommands)
#include "tst_bankcommands.moc"
