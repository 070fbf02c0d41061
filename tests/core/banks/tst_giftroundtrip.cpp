// Covers our GIFT as another reader reads it: every text that GIFT would take for syntax comes
// back from our writer the same through our reader and through gift-pegjs, an independent
// parser from the npm registry (installed by scripts/setup-gift.sh); and every demo test and
// every shared bank, exported, reads the same in both. Skipped, with the reason, without Node.js
// or gift-pegjs.
#include "BankFixture.h"
#include "banks/BankExport.h"
#include "banks/BankImport.h"
#include "banks/GiftReader.h"
#include "banks/GiftWriter.h"

#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QtTest>

namespace {

// Removes every blank and the character that stands for an embedded object such as an image, so
// that differences in spacing or line breaks between the two readers do not count.
QString squeezed(QString s)
{
    s.remove(QChar(QChar::ObjectReplacementCharacter));
    s.removeIf([](QChar c) { return c.isSpace(); });
    return s;
}

// A text as a reader of the question sees it, without blanks: the form the script prints.
QString seen(const bank::Text &t)
{
    if (t.format == bank::TextFormat::Html)
        return squeezed(QTextDocumentFragment::fromHtml(t.text).toPlainText());
    return squeezed(t.text);
}

// Prints weights with three decimals, for example 100 as "100.000". The lines are compared whole
// with what the script prints, so this form has to match it.
QString weight(double w) { return QString::number(w, 'f', 3); }

// Our reader's view of a GIFT file in the script's form.
QStringList ours(const QByteArray &gift, QString *error)
{
    bank::Bank bank;
    if (const bank::ReadError e = GiftReader().read(gift, bank)) {
        *error = e.message;
        return {};
    }
    static const QHash<QString, QString> types{{u"multichoice"_qs, u"MC"_qs},    {u"shortanswer"_qs, u"Short"_qs},
                                               {u"matching"_qs, u"Matching"_qs}, {u"essay"_qs, u"Essay"_qs},
                                               {u"truefalse"_qs, u"TF"_qs},      {u"numerical"_qs, u"Numerical"_qs}};
    QStringList lines;
    for (const bank::Question &q : bank.questions) {
        if (q.type == u"description")
            continue;
        QStringList parts{types.value(q.type, q.type), squeezed(q.name), seen(q.text)};
        for (const bank::Answer &a : q.answers)
            parts << u'=' + weight(a.fraction) + u':' + seen(a.text) + u'#' + seen(a.feedback);
        for (const bank::Subquestion &s : q.subquestions)
            parts << seen(s.text) + u"->"_qs + squeezed(s.answer);
        lines << parts.join(u" | "_qs);
    }
    return lines;
}

} // namespace

class TestGiftRoundTrip : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void specialTexts_data();
    void specialTexts();
    void demoTestsAndSharedBanks_data();
    void demoTestsAndSharedBanks();

private:
    QStringList pegjs(const QByteArray &gift);
    void compare(const QByteArray &gift);

    // Empty only when node, the gift-pegjs module and the script are all found. Each test that
    // needs gift-pegjs skips with this reason.
    QString m_missing; // why gift-pegjs cannot run here
    // The node executable, the folder holding node_modules/gift-pegjs (from VERITOR_GIFT_PEGJS or
    // a per-user cache folder), and the parsing script under the source folder.
    QString m_node, m_module, m_script;
    // Holds the bank.gift that pegjs passes to the script, overwritten on each call.
    QTemporaryDir m_dir;
};

// The checks run in order, so the reason names the first missing piece.
void TestGiftRoundTrip::initTestCase()
{
    m_node = QStandardPaths::findExecutable(u"node"_qs);
    m_module = qEnvironmentVariable("VERITOR_GIFT_PEGJS", QDir::homePath() + u"/.cache/veritor/gift-pegjs"_qs);
    m_script = qEnvironmentVariable("VERITOR_SOURCE_DIR") + u"/tests/core/banks/gift-pegjs-parse.js"_qs;
    if (m_node.isEmpty())
        m_missing = u"Node.js (node) is not installed"_qs;
    else if (!QFileInfo::exists(m_module + u"/node_modules/gift-pegjs/package.json"_qs))
        m_missing =
            u"gift-pegjs is not in "_qs + m_module + u" (run scripts/setup-gift.sh or set VERITOR_GIFT_PEGJS)"_qs;
    else if (!QFileInfo::exists(m_script))
        m_missing = u"the script "_qs + m_script + u" is missing (VERITOR_SOURCE_DIR not set?)"_qs;
}

// Writes the bytes to a file and runs the script on it with up to 60 seconds to finish. On a
// timeout or a non-zero exit, it returns a single "node failed" line with the script's error
// output, so the comparison fails showing why instead of matching an empty list. Empty lines, such
// as the one after the last newline, are dropped.
QStringList TestGiftRoundTrip::pegjs(const QByteArray &gift)
{
    const QString file = m_dir.filePath(u"bank.gift"_qs);
    bankfix::writeBytes(file, gift);
    QProcess p;
    p.start(m_node, {m_script, m_module, file});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {u"node failed: "_qs + QString::fromUtf8(p.readAllStandardError())};
    QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    lines.removeAll(QString());
    return lines;
}

// Our reader has to accept the file. Then the two lists must match line by line and in order.
void TestGiftRoundTrip::compare(const QByteArray &gift)
{
    QString error;
    const QStringList mine = ours(gift, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(pegjs(gift), mine);
}

void TestGiftRoundTrip::specialTexts_data()
{
    QTest::addColumn<QString>("text");
    // Each once read as syntax by one reader or the other.
    QTest::newRow("arrow of a matching pair") << u"a->b"_qs;
    QTest::newRow("two arrows") << u"x -> y -> z"_qs;
    QTest::newRow("weight at the start") << u"%50% ответ"_qs;
    QTest::newRow("percent alone") << u"%"_qs;
    QTest::newRow("format mark") << u"[html]<b>x</b>"_qs;
    QTest::newRow("markup as text") << u"<b>не жирный</b> &amp;"_qs;
    QTest::newRow("equals and tilde") << u"a=b~c"_qs;
    QTest::newRow("hash of feedback") << u"№ 5 #1"_qs;
    QTest::newRow("braces") << u"{x}"_qs;
    QTest::newRow("colons of a title") << u"::a::b: c"_qs;
    QTest::newRow("backslashes") << u"C:\\Windows\\"_qs;
    QTest::newRow("true") << u"TRUE"_qs;
    QTest::newRow("comment mark") << u"// не комментарий"_qs;
    QTest::newRow("category line") << u"$CATEGORY: x"_qs;
    QTest::newRow("general feedback mark") << u"####"_qs;
}

// Puts the text in every place GIFT could mistake for syntax: the multichoice title, question,
// right answer and that answer's feedback, and the first answer of a shortanswer. It writes the
// bank out and reads it back with our reader first, and only then with gift-pegjs.
void TestGiftRoundTrip::specialTexts()
{
    QFETCH(QString, text);
    // The text as a title, a question, an answer with it as its feedback, and a check word.
    bank::Question mc;
    mc.type = u"multichoice"_qs;
    mc.name = text;
    mc.text = bank::Text{text, bank::TextFormat::Plain, {}};
    bank::Answer right, wrong;
    right.text = bank::Text{text, bank::TextFormat::Plain, {}};
    right.fraction = 100;
    right.feedback = right.text;
    wrong.text = bank::Text{u"другой"_qs, bank::TextFormat::Plain, {}};
    mc.answers << right << wrong;
    bank::Question sa;
    sa.type = u"shortanswer"_qs;
    sa.name = u"Слово"_qs;
    sa.text = bank::Text{u"Напишите"_qs, bank::TextFormat::Plain, {}};
    // Both short answers are copies of the right one, so both weigh 100. Only the second is
    // renamed, and neither keeps its feedback.
    sa.answers << right << right;
    sa.answers[1].text.text = u"второе"_qs;
    sa.answers[0].feedback = sa.answers[1].feedback = {};
    bank::Bank b;
    b.questions << mc << sa;
    const QByteArray gift = GiftWriter::write(b, {});

    bank::Bank back;
    QVERIFY(!GiftReader().read(gift, back));
    QCOMPARE(back.questions.size(), 2);
    QCOMPARE(back.questions[0].type, u"multichoice"_qs);
    // A title comes back with its blanks simplified, so runs of spaces inside the text collapse.
    QCOMPARE(back.questions[0].name, text.simplified());
    QCOMPARE(back.questions[0].text.text, text);
    // The writer may turn an answer into HTML. Only the rendered text is compared then, and the
    // exact text only when it came back in another format.
    QCOMPARE(seen(back.questions[0].answers[0].text), squeezed(text)); // may come as HTML
    if (back.questions[0].answers[0].text.format != bank::TextFormat::Html)
        QCOMPARE(back.questions[0].answers[0].text.text, text);
    QCOMPARE(back.questions[0].answers[0].fraction, 100.0);
    QCOMPARE(back.questions[0].answers[0].feedback.text, text);
    QCOMPARE(back.questions[1].type, u"shortanswer"_qs);
    QCOMPARE(back.questions[1].answers[0].text.text, text);
    QCOMPARE(back.questions[1].answers[0].fraction, 100.0);

    // Without Node.js or gift-pegjs, the round trip through our own reader above has still been
    // checked.
    if (!m_missing.isEmpty())
        QSKIP(qPrintable(m_missing));
    compare(gift);
}

// One row per demo test folder, found by its test.ini anywhere under demo/home/Testes, and one per
// bank file of the shared folder except MANIFEST.txt. Without the shared folder there are simply
// no bank rows.
void TestGiftRoundTrip::demoTestsAndSharedBanks_data()
{
    QTest::addColumn<QString>("path"); // a test folder, or a bank file whose tests are exported
    if (qEnvironmentVariableIsEmpty("VERITOR_SOURCE_DIR"))
        QSKIP("VERITOR_SOURCE_DIR is not set: the demo tests cannot be found (run the test through ctest)");
    const QString demo = qEnvironmentVariable("VERITOR_SOURCE_DIR") + u"/demo/home/Testes"_qs;
    QDirIterator tests(demo, {u"test.ini"_qs}, QDir::Files, QDirIterator::Subdirectories);
    while (tests.hasNext()) {
        const QString folder = QFileInfo(tests.next()).absolutePath();
        QTest::newRow(qPrintable(u"demo "_qs + QDir(demo).relativeFilePath(folder))) << folder;
    }
    const QString shared = qEnvironmentVariable("VERITOR_SHARED_DIR") + u"/banks"_qs;
    for (const QFileInfo &f :
         QDir(shared).entryInfoList({u"*.gift"_qs, u"*.txt"_qs, u"*.xml"_qs}, QDir::Files, QDir::Name)) {
        if (f.fileName() != u"MANIFEST.txt")
            QTest::newRow(qPrintable(u"bank "_qs + f.fileName())) << f.absoluteFilePath();
    }
}

// A bank file is first imported into a fresh home, and each test it makes is exported. A demo
// folder is exported directly.
void TestGiftRoundTrip::demoTestsAndSharedBanks()
{
    QFETCH(QString, path);
    if (!m_missing.isEmpty())
        QSKIP(qPrintable(m_missing));
    QStringList folders{path};
    QTemporaryDir home;
    if (QFileInfo(path).isFile()) {
        QDir(home.path()).mkpath(u"Testes"_qs);
        const ImportSummary s = BankImport::run(path, home.filePath(u"Testes/Банк"_qs), QString());
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        folders.clear();
        for (const ImportedTest &t : s.tests)
            folders << t.folder;
    }
    for (const QString &folder : std::as_const(folders)) {
        const ExportSummary e = BankExport::run(folder, bank::Format::Gift);
        QVERIFY2(e.error.isEmpty(), qPrintable(e.error));
        // A failed check inside compare returns only from compare, so the loop goes on and the
        // failure is detected through currentTestFailed.
        compare(e.data);
        if (QTest::currentTestFailed())
            qInfo().noquote() << "exported from" << folder;
        // The script must print one line per question the export reports as exported.
        QCOMPARE(pegjs(e.data).size(), e.exported);
    }
}

QTEST_MAIN(TestGiftRoundTrip)
#include "tst_giftroundtrip.moc"
