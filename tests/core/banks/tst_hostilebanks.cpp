// Covers banks made to hurt the importer, or merely odd ones from the web: each is imported into
// a category and must end within its bound with the message that names what was too big or
// wrong, write nothing outside the category, and leave inside it either nothing or whole tests.
// The large banks are made here, not stored. Also: an import cancelled half-way leaves nothing.
#include "BankFixture.h"
#include "banks/BankImport.h"
#include "files/IniFile.h"
#include "files/TestFolder.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray repeated(const QByteArray &part, int times) { return part.repeated(times); }

QByteArray xmlBank(const QByteArray &questionText, const QByteArray &files = {}, const QByteArray &head = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + head
           + "<quiz>\n<question type=\"multichoice\">"
             "<name><text>Вопрос</text></name><questiontext format=\"html\"><text><![CDATA["
           + questionText + "]]></text>" + files
           + "</questiontext>"
             "<answer fraction=\"100\"><text>да</text></answer><answer fraction=\"0\"><text>нет</text></answer>"
             "</question>\n</quiz>\n";
}

QByteArray utf16(const QString &text, bool bigEndian)
{
    QByteArray out = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
    }
    return out;
}

// Every file under `root` with its size, but the category's subtree: what an import must not touch.
QStringList filesOutside(const QString &root, const QString &category)
{
    QStringList files;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.startsWith(category + u'/') && path != category)
            files << path + u' ' + QString::number(it.fileInfo().size());
    }
    files.sort();
    return files;
}

// A test folder as whole as the editor leaves one: test.ini, every record's question text, no
// stray (temporary) files, and no NUL or other control character in its INI files.
QString wholeTest(const QString &folder)
{
    const QString ini = TestFolder::filePath(folder, TestFolder::kTestIni);
    if (!QFileInfo::exists(ini))
        return u"no test.ini in "_qs + folder;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &e : entries) {
        if (!e.endsWith(u".rtf") && !e.endsWith(u".ini"))
            return u"stray file "_qs + e;
        if (e.endsWith(u".ini")) {
            const QByteArray bytes = fixture::readAll(QDir(folder).filePath(e));
            for (const char c : bytes) {
                if (uchar(c) < 0x20 && c != '\r' && c != '\n')
                    return u"control character "_qs + QString::number(uchar(c)) + u" in "_qs + e;
            }
        }
    }
    const IniFile testIni(ini);
    for (int n = 1; n <= 99; ++n) {
        if (TestFolder::readRecord(testIni, n).exists() && !QFileInfo::exists(TestFolder::questionTextPath(folder, n)))
            return u"record "_qs + QString::number(n) + u" without its text"_qs;
    }
    return {};
}

} // namespace

class TestHostileBanks : public QObject
{
    Q_OBJECT
private slots:
    void boundedAndWhole_data();
    void boundedAndWhole();
    void cancelLeavesNothing();
};

void TestHostileBanks::boundedAndWhole_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("message"); // in the error, a warning or the encoding note
    QTest::addColumn<QString>("vpr"); // of the first record, when the bank is carried
    QTest::addColumn<QString>("folder"); // of the first test, when carried

    const int n = 10000;
    const QByteArray tables = repeated("<table><tr><td>", n) + "x" + repeated("</td></tr></table>", n);
    // Exponential in the layout, then a stack overflow, without the bound on nesting.
    QTest::newRow("tables 10,000 deep, GIFT")
        << "t.gift" << ("::Таблицы::[html]" + tables + "{=да ~нет}\n") << false << "таблицы вложены глубже 8 уровней"
        << "Таблицы"
        << "t";
    QTest::newRow("tables 10,000 deep, XML")
        << "t.xml" << xmlBank(tables) << false << "таблицы вложены глубже 8 уровней"
        << "Вопрос"
        << "t";
    // Quadratic in Qt's HTML reader.
    QTest::newRow("spans 20,000 deep") << "s.gift"
                                       << ("::Спаны::[html]" + repeated("<span><b>", n) + "x"
                                           + repeated("</b></span>", n) + "{=да ~нет}\n")
                                       << false << "разметка вложена глубже 100 уровней"
                                       << "Спаны"
                                       << "s";
    // Quadratic in the layout that measured the box.
    QTest::newRow("a word of 5 MB") << "w.gift" << ("::Слово::" + QByteArray(5 << 20, 'w') + "{=да ~нет}\n") << false
                                    << QString() << "Слово"
                                    << "w";
    // 100 MB of text from an 80 KB file.
    QTest::newRow("entity declared, referenced 25,000 times")
        << "e.xml"
        << xmlBank(repeated("&e;", 25000), {}, "<!DOCTYPE quiz [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]>\n")
        << true << "в файле объявлены сущности (<!ENTITY>)" << QString() << QString();
    // One picture file named 10,000 times: every copy embedded was a 400 MB text.
    const QByteArray png = bankfix::encode(bankfix::picture(60, 60));
    QTest::newRow("a picture named 10,000 times")
        << "p.xml"
        << xmlBank(repeated("<img src=\"@@PLUGINFILE@@/p.png\">", n),
                   "<file name=\"p.png\" path=\"/\" encoding=\"base64\">" + png.toBase64() + "</file>")
        << false << "рисунков в тексте 10000, перенесены первые 500"
        << "Вопрос"
        << "p";

    // Encodings.
    const QString russian = u"::Река::Самая длинная река Европы?{=Волга ~Дунай}\n"_qs;
    QTest::newRow("UTF-16 LE with its mark") << "le.gift" << utf16(russian, false) << false << QString() << "Река"
                                             << "le";
    QTest::newRow("UTF-16 BE with its mark") << "be.gift" << utf16(russian, true) << false << QString() << "Река"
                                             << "be";
    QTest::newRow("UTF-16 Moodle XML")
        << "x16.xml" << utf16(QString::fromUtf8(xmlBank("<p>Вопрос</p>")).replace(u"UTF-8"_qs, u"UTF-16"_qs), false)
        << false << QString() << "Вопрос"
        << "x16";
    QTest::newRow("one bad byte in UTF-8") << "bad.gift" << ("// comment \xFF\n" + russian.toUtf8()) << false
                                           << "в файле 1 байт, неверных в UTF-8 (первый в строке 1)"
                                           << "Река"
                                           << "bad";
    // Private-use characters once collided with the reader's own placeholders.
    QTest::newRow("private-use characters") << "pu.gift" << u"::Знаки \uE03D\uE07E::Вопрос{=да ~нет}\n"_qs.toUtf8()
                                            << false << QString() << u"Знаки ??"_qs << "pu";
    QTest::newRow("NUL bytes in a question")
        << "zero.gift" << QByteArray("::A\0B\0C::Q{=a ~b}\n", 19) << false << QString() << u"A?B?C"_qs << "zero";

    // Broken GIFT the reader once took.
    QTest::newRow("a block inside a block") << "bb.gift" << QByteArray("::A::Q1{=a ~b}\n\n::B::\nQ3 {{=a ~b}}\n")
                                            << true << "строка 4: «{» внутри блока ответов" << QString() << QString();
    QTest::newRow("two blocks") << "tb.gift" << QByteArray("::A::Q {=a ~b} tail {=c ~d}\n") << true
                                << "строка 1: второй блок ответов" << QString() << QString();

    // Folder names that Windows could not open, from the bank's category.
    QTest::newRow("category with a newline and a tab")
        << "c.xml"
        << ("<?xml version=\"1.0\"?><quiz><question "
            "type=\"category\"><category><text>$course$/Оптика&#10;и\tсвет</text>"
            "</category></question>"
            + xmlBank("Q").mid(xmlBank("Q").indexOf("<question type=\"multichoice\">")))
        << false << QString() << "Вопрос"
        << "optika_i_svet";
    QTest::newRow("category CON") << "con.gift" << QByteArray("$CATEGORY: CON\n\n::Вопрос::Q{=a ~b}\n") << false
                                  << QString() << "Вопрос"
                                  << "con_";
}

void TestHostileBanks::boundedAndWhole()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, refused);
    QFETCH(QString, message);
    QFETCH(QString, vpr);
    QFETCH(QString, folder);

    QTemporaryDir dir;
    const QString category = dir.filePath(u"Testes/Физика"_qs);
    QVERIFY(QDir().mkpath(category));
    QVERIFY(bankfix::writeBytes(dir.filePath(u"bank/"_qs + file), bytes));
    bytes.clear();
    const QStringList before = filesOutside(dir.path(), category);

    QElapsedTimer timer;
    timer.start();
    const ImportSummary s = BankImport::run(dir.filePath(u"bank/"_qs + file), category, QString());
    // Not a speed figure (the benchmark gives those): a bound that only a runaway import misses.
    QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));

    QCOMPARE(filesOutside(dir.path(), category), before);
    const QStringList tests = QDir(category).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QStringList said{s.error, s.encodingNote};
    said += BankImport::noteLines(s.notes);
    if (!message.isEmpty())
        QVERIFY2(said.join(u'\n').contains(message), qPrintable(said.join(u'\n')));
    if (refused) {
        QVERIFY(!s.error.isEmpty());
        QCOMPARE(tests, QStringList());
        return;
    }
    QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
    QCOMPARE(tests.value(0), folder);
    for (const QString &t : tests)
        QCOMPARE(wholeTest(QDir(category).filePath(t)), QString());
    const IniFile ini(TestFolder::filePath(QDir(category).filePath(folder), TestFolder::kTestIni));
    QCOMPARE(TestFolder::readRecord(ini, 1).vpr, vpr);
    QVERIFY(!TestFolder::readProperties(ini).desc.contains(u'\t'));
}

void TestHostileBanks::cancelLeavesNothing()
{
    // Cancelled while the tests are written: the folders already made go again, and the new
    // category too.
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(u"Testes"_qs)));
    QByteArray gift;
    for (int n = 1; n <= 400; ++n)
        gift += "::В" + QByteArray::number(n) + "::Вопрос " + QByteArray::number(n) + "?{=да ~нет}\n\n";
    QVERIFY(bankfix::writeBytes(dir.filePath(u"b.gift"_qs), gift));
    std::atomic_bool cancel = false;
    const ImportSummary s = BankImport::run(
        dir.filePath(u"b.gift"_qs), dir.filePath(u"Testes/Новая"_qs), QString(),
        [&](int done, int total) {
            if (done > total * 9 / 10)
                cancel = true;
        },
        &cancel);
    QVERIFY(s.cancelled);
    QCOMPARE(s.error, u"Импорт прерван: ничего не записано."_qs);
    QVERIFY(s.tests.isEmpty());
    QCOMPARE(QDir(dir.filePath(u"Testes"_qs)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

QTEST_MAIN(TestHostileBanks)
#include "tst_hostilebanks.moc"
