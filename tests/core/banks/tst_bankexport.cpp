// Covers exporting a test folder and importing the bank again: the records (kinds, answer
// counts, correct marks, matching, points, status) and the texts (plain text, formatting,
// pictures in size and pixels) come back as they were in Moodle XML, and as far as GIFT
// holds them, answer descriptions with them; what a format cannot hold is named record by record; a record the tester
// would refuse is skipped with the reason.
#include "BankFixture.h"
#include "banks/BankExport.h"
#include "banks/BankImport.h"
#include "files/TestFolder.h"
#include "RtfWriter.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// An RTF text as the editor saves one; <img src="pN"> takes picture N of `pictures`.
QByteArray rtf(const QString &html, const QList<QImage> &pictures = {}, const QList<QByteArray> &encoded = {})
{
    // The editor's RTF texts are built as a rich text document and written with the program's own
    // RTF writer.
    QTextDocument doc;
    doc.setDefaultFont(QFont(u"Arial"_qs, 12));
    // Picture N is registered under the name pN; given encoded bytes are stored in place of the
    // image, so a picture can keep its JPEG encoding, as the answer picture of record 02 does.
    for (int i = 0; i < pictures.size(); ++i)
        doc.addResource(QTextDocument::ImageResource, QUrl(u"p"_qs + QString::number(i)),
                        i < encoded.size() ? QVariant(encoded[i]) : QVariant(pictures[i]));
    doc.setHtml(html);
    return RtfWriter().write(&doc);
}

// Different sizes and seeds keep the two pictures apart pixel by pixel.
const QImage kQuestionPicture = bankfix::picture(50, 40, 4);
const QImage kAnswerPicture = bankfix::picture(24, 16, 5);

// A test made as the editor makes one, with every kind of record.
void makeTest(const QString &folder)
{
    // Eight records cover the kinds R, F, S, Z and V; record 07 has status «-», record 05 has
    // BLS=-1 with a points table, and record 08 marks two answers correct under R, which the
    // exporter must skip.
    fixture::writeCp1251(folder + u"/test.ini"_qs, uR"([AAA]
DESC=Свет и цвет
COMM=
IMG=0
RAZB=0
DOPINF=0
BALLS=1
[01]
STS=+
CNT=3
FLG=R
RES=NVNNNNNN
SOOTV=NNNNNNNN
BLS=2
VPR=Скорость света
OTV1=Это скорость звука®в воздухе
[02]
STS=+
CNT=4
FLG=F
RES=VNVNNNNN
SOOTV=NNNNNNNN
BLS=3
VPR=Цвета радуги
OTV3=Синий есть в радуге: #3, {не} ~ "->"
[03]
STS=+
CNT=2
FLG=S
RES=NNNNNNNN
SOOTV=20NNNNNN
BLS=1
VPR=Столицы
[04]
STS=+
CNT=1
FLG=Z
RES=NNNNNNNN
SOOTV=NNNNNNNN
BLS=4
VPR=Река
[05]
STS=+
CNT=3
FLG=R
RES=VNNNNNNN
SOOTV=NNNNNNNN
BLS=-1
VPR=Лучший ответ
[06]
STS=+
CNT=1
FLG=V
RES=NNNNNNNN
SOOTV=NNNNNNNN
BLS=0
VPR=Мнение
[07]
STS=-
CNT=2
FLG=R
RES=VNNNNNNN
SOOTV=NNNNNNNN
BLS=1
VPR=В резерве
[08]
STS=+
CNT=2
FLG=R
RES=VVNNNNNN
SOOTV=NNNNNNNN
BLS=1
VPR=Два верных у переключателей
)"_qs);
    // For matching record 03, SOOTV=20 pairs answer 1 (Франция) with STV2 (Париж) and answer 2
    // (Англия) with STV0 (Лондон), leaving Мадрид as an extra choice; record 04 lists two accepted
    // answers.
    fixture::writeCp1251(folder + u"/app.ini"_qs, u"[03]\nSTV0=Лондон\nSTV1=Мадрид\nSTV2=Париж\nSTVORIG=0\n"
                                                  "[04]\nSTV0=Сена\nSTV1=Seine\nSTVORIG=1\n"_qs);
    // Record 05 scores its three answers 10, 5 and 0, which Moodle XML shows as fractions 100, 50
    // and 0.
    fixture::writeCp1251(folder + u"/Ballstab.ini"_qs, u"[05]\nBLSTBL1=10\nBLSTBL2=5\nBLSTBL3=0\n"_qs);
    // Part 0 is the question text; parts 1 and up are the answer texts of record n.
    auto put = [&](int n, int k, const QByteArray &bytes) {
        bankfix::writeBytes(k == 0 ? TestFolder::questionTextPath(folder, n) : TestFolder::answerTextPath(folder, n, k),
                            bytes);
    };
    // Bold, colour, quotes, an ampersand, braces and a picture test what each format must carry
    // through or escape.
    put(1, 0,
        rtf(u"<p><b>Скорость</b> света в <span style=\"color:#c00000\">вакууме</span> — «c» & {скобки}:</p>"
            "<p><img src=\"p0\"></p>"_qs,
            {kQuestionPicture}, {bankfix::encode(kQuestionPicture)}));
    put(1, 1, rtf(u"300 км/с"_qs));
    put(1, 2, rtf(u"300 000 км/с"_qs));
    put(1, 3, rtf(u"<i>бесконечная</i>"_qs));
    put(2, 0, rtf(u"Какие цвета есть в радуге?"_qs));
    put(2, 1, rtf(u"Красный"_qs));
    put(2, 2, rtf(u"Чёрный <img src=\"p0\">"_qs, {kAnswerPicture}, {bankfix::encode(kAnswerPicture, "JPEG")}));
    put(2, 3, rtf(u"Зелёный"_qs));
    // The characters = ~ # : must come out escaped in GIFT.
    put(2, 4, rtf(u"Белый = все; ~ # :"_qs));
    put(3, 0, rtf(u"Сопоставьте страну и столицу"_qs));
    put(3, 1, rtf(u"Франция"_qs));
    put(3, 2, rtf(u"Англия -> остров"_qs));
    put(4, 0, rtf(u"Река в Париже?"_qs));
    // Record 04 gets an empty answer text.
    put(4, 1, rtf(QString()));
    put(5, 0, rtf(u"Лучший ответ?"_qs));
    for (int k = 1; k <= 3; ++k)
        put(5, k, rtf(u"Ответ "_qs + QString::number(k)));
    put(6, 0, rtf(u"Ваше мнение о свете?"_qs));
    // For the V record this text is the input field's starting text, which GIFT drops.
    put(6, 1, rtf(u"Начните так: <b>Свет</b> — это..."_qs));
    put(7, 0, rtf(u"Резервный вопрос"_qs));
    put(7, 1, rtf(u"да"_qs));
    put(7, 2, rtf(u"нет"_qs));
}

// The parts of an RTF text that a round trip must keep.
struct Texts
{
    QString plain;
    QList<bankfix::Picture> pictures;
    QStringList bold;
};

Texts texts(const QString &path)
{
    const bankfix::RtfText t = bankfix::readRtf(path);
    return {t.plain, t.pictures, t.boldWords};
}

} // namespace

class TestBankExport : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void whatTheFormatCannotHold_data();
    void whatTheFormatCannotHold();
    void bankText();
};

void TestBankExport::roundTrip_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("Moodle XML") << int(bank::Format::MoodleXml);
    QTest::newRow("GIFT") << int(bank::Format::Gift);
}

// Exports the test in one format, imports the bank file again and compares every exported record
// field by field and text by text.
void TestBankExport::roundTrip()
{
    QFETCH(int, format);
    const auto f = bank::Format(format);
    const bool xml = f == bank::Format::MoodleXml;
    QTemporaryDir dir;
    const QString source = dir.filePath(u"Testes/Физика/svet"_qs);
    QDir().mkpath(source);
    makeTest(source);

    const ExportSummary out = BankExport::run(source, f);
    QVERIFY2(out.error.isEmpty(), qPrintable(out.error));
    // All eight records are counted but record 08 is skipped, so seven are exported, reserve
    // record 07 among them.
    QCOMPARE(out.total, 8);
    QCOMPARE(out.exported, 7);
    const QString file = dir.filePath(u"bank."_qs + BankExport::extension(f));
    bankfix::writeBytes(file, out.data);
    // The imported folder is named from the description «Свет и цвет», since the bank's category
    // holds it.
    const ImportSummary in = BankImport::run(file, dir.filePath(u"Testes/Обратно"_qs), QString());
    QVERIFY2(in.error.isEmpty(), qPrintable(in.error));
    QCOMPARE(in.tests.size(), 1);
    QCOMPARE(in.tests[0].description, u"Свет и цвет"_qs);
    QCOMPARE(QFileInfo(in.tests[0].folder).fileName(), u"svet_i_cvet"_qs);
    const QString back = in.tests[0].folder;
    QCOMPARE(TestFolder::readProperties(back).balls, 1);

    // Only records 1 to 7 exist in both folders; record 08 is checked for absence at the end.
    for (int n = 1; n <= 7; ++n) {
        const QuestionRecord a = TestFolder::readRecord(source, n);
        const QuestionRecord b = TestFolder::readRecord(back, n);
        const QString where = u"record "_qs + QString::number(n);
        // Kind, answer count, correct marks and matching come back in both formats; status and
        // points only in Moodle XML, as GIFT's notes say.
        QVERIFY2(b.flg == a.flg && b.cnt == a.cnt && b.res == a.res && b.sootv == a.sootv, qPrintable(where));
        QCOMPARE(b.vpr, a.vpr);
        if (xml) {
            QCOMPARE(b.sts, a.sts);
            QCOMPARE(b.bls, a.bls);
        }
        const ChoiceList la = TestFolder::readChoiceList(source, n), lb = TestFolder::readChoiceList(back, n);
        QCOMPARE(lb.offered(), la.offered());
        // Answer descriptions (the report's analysis) travel as the answers' feedback.
        for (int k = 1; k <= 8 && (a.kind() == AnswerKind::R || a.kind() == AnswerKind::F); ++k) {
            if (!a.otv[k - 1].isEmpty())
                QCOMPARE(b.otv[k - 1], a.otv[k - 1]);
        }
        // GIFT is allowed to change the case-check flag of record 04, as the GIFT notes warn.
        if (xml || a.kind() != AnswerKind::Z)
            QCOMPARE(lb.orig, la.orig);
        // In GIFT a V record loses its starting text, so only its question text is compared;
        // everywhere else every answer text is.
        const int parts = a.kind() == AnswerKind::V && !xml ? 0 : a.answerCount();
        for (int k = 0; k <= parts; ++k) {
            const QString pa =
                k == 0 ? TestFolder::questionTextPath(source, n) : TestFolder::answerTextPath(source, n, k);
            const QString pb = k == 0 ? TestFolder::questionTextPath(back, n) : TestFolder::answerTextPath(back, n, k);
            const Texts ta = texts(pa), tb = texts(pb);
            QVERIFY2(tb.plain == ta.plain, qPrintable(where + u" part "_qs + QString::number(k) + u": "_qs + tb.plain));
            QCOMPARE(tb.bold, ta.bold);
            QCOMPARE(tb.pictures.size(), ta.pictures.size());
            for (int p = 0; p < ta.pictures.size(); ++p) {
                // Pictures are compared as RGB32 pixels and by the size they are shown at, so the
                // JPEG picture must come back unchanged too.
                QCOMPARE(tb.pictures[p].image, ta.pictures[p].image);
                QCOMPARE(tb.pictures[p].shown, ta.pictures[p].shown);
            }
        }
    }
    // Partial credit travels as fractions of the best answer; Moodle XML keeps the grade too.
    const PointsTable table = TestFolder::readPointsTable(back, 5);
    // Moodle XML brings back the points table 10, 5, 0; GIFT leaves the question worth one point.
    if (xml)
        QCOMPARE((QList<int>{table.points[0], table.points[1], table.points[2]}), (QList<int>{10, 5, 0}));
    else
        QCOMPARE(TestFolder::readRecord(back, 5).bls, u"1"_qs);
    QVERIFY(!TestFolder::readRecord(back, 8).exists());
}

void TestBankExport::whatTheFormatCannotHold_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("notes");

    // Moodle XML can hold everything the tester asks, so its only note is the skipped record 08.
    QTest::newRow("Moodle XML")
        << int(bank::Format::MoodleXml)
        << QStringList{u"запись 08 «Два верных у переключателей» пропущена: тестер не может задать этот вопрос: "
                       "больше одного правильного ответа для переключателей"_qs};
    // GIFT notes come record by record in order; record 04 gets two notes, case check first.
    QTest::newRow("GIFT")
        << int(bank::Format::Gift)
        << QStringList{
               u"запись 01 «Скорость света»: баллы за ответ (2) в GIFT не сохраняются: в банке вопрос будет стоить 1 балл"_qs,
               u"запись 02 «Цвета радуги»: баллы за ответ (3) в GIFT не сохраняются: в банке вопрос будет стоить 1 балл"_qs,
               u"запись 04 «Река»: проверка с учётом регистра в GIFT не сохраняется"_qs,
               u"запись 04 «Река»: баллы за ответ (4) в GIFT не сохраняются: в банке вопрос будет стоить 1 балл"_qs,
               u"запись 05 «Лучший ответ»: баллы за ответ (10) в GIFT не сохраняются: в банке вопрос будет стоить 1 балл"_qs,
               u"запись 06 «Мнение»: начальный текст поля ввода в GIFT не сохраняется"_qs,
               u"запись 07 «В резерве»: вопрос в резерве (статус «-»): в GIFT статус не сохраняется"_qs,
               u"запись 08 «Два верных у переключателей» пропущена: тестер не может задать этот вопрос: "
               "больше одного правильного ответа для переключателей"_qs};
}

void TestBankExport::whatTheFormatCannotHold()
{
    QFETCH(int, format);
    QFETCH(QStringList, notes);
    QTemporaryDir dir;
    makeTest(dir.path());
    const ExportSummary out = BankExport::run(dir.path(), bank::Format(format));
    QStringList got;
    // Notes are flattened to text so the whole list compares in one step, skips and warnings
    // alike.
    for (const QuestionNote &n : out.notes) {
        if (!n.skipped.isEmpty())
            got << n.question + u" пропущена: "_qs + n.skipped;
        for (const QString &w : n.warnings)
            got << n.question + u": "_qs + w;
    }
    QCOMPARE(got, notes);
    QCOMPARE(out.skippedCount(), 1);
}

void TestBankExport::bankText()
{
    // What a reader of the bank file sees: Moodle's own elements and fractions, GIFT escapes.
    QTemporaryDir dir;
    makeTest(dir.path());
    const QString xml = QString::fromUtf8(BankExport::run(dir.path(), bank::Format::MoodleXml).data);
    // The category is built from the test's description under $course$.
    QVERIFY(xml.contains(u"<category>\n      <text>$course$/Свет и цвет</text>"_qs));
    // Record 02 has two correct answers, so it becomes a question with several answers.
    QVERIFY(xml.contains(u"<single>false</single>"_qs));
    QVERIFY(
        xml.contains(u"<answer fraction=\"50\" format=\"html\">\n      <text><![CDATA[<p>Красный</p>]]></text>"_qs));
    QVERIFY(xml.contains(u"<answer fraction=\"-100\" format=\"html\">"_qs));
    // Pictures are numbered across the bank as image1, image2 and keep their encoding: the
    // question's PNG and the answer's JPEG.
    QVERIFY(xml.contains(u"<file name=\"image1.png\" path=\"/\" encoding=\"base64\">"_qs));
    QVERIFY(xml.contains(u"<img src=\"@@PLUGINFILE@@/image1.png\""_qs));
    QVERIFY(xml.contains(u"<file name=\"image2.jpg\""_qs));
    // The extra choice Мадрид becomes a subquestion with empty text.
    QVERIFY(
        xml.contains(u"<subquestion format=\"html\">\n      <text/>\n      <answer>\n        <text>Мадрид</text>"_qs));
    // The Z record keeps its case-sensitive check as usecase 1, and reserve record 07 becomes
    // hidden.
    QVERIFY(xml.contains(u"<usecase>1</usecase>"_qs));
    QVERIFY(xml.contains(u"<hidden>1</hidden>"_qs));
    // Ответ 2 is worth 5 of 10 points, so its fraction is 50.
    QVERIFY(
        xml.contains(u"<answer fraction=\"50\" format=\"html\">\n      <text><![CDATA[<p>Ответ 2</p>]]></text>"_qs));

    const QString gift = QString::fromUtf8(BankExport::run(dir.path(), bank::Format::Gift).data);
    QVERIFY(gift.startsWith(u"// Тест «Свет и цвет», выгружен из Veritor\n\n$CATEGORY: $course$/Свет и цвет\n\n"_qs));
    QVERIFY(gift.contains(u"::Цвета радуги::Какие цвета есть в радуге?{\n\t~%50%Красный\n"_qs));
    // Record 02's fourth answer is wrong, so it gets -100, and GIFT's special characters are
    // escaped with a backslash.
    QVERIFY(gift.contains(u"\t~%-100%Белый \\= все; \\~ \\# \\:\n}"_qs));
    // In GIFT each matching pair is written as text -> match; the answer text holding "->" goes
    // out as HTML with the arrow escaped, and the extra Мадрид has an empty left side.
    QVERIFY(gift.contains(u"\t=Франция -> Париж\n\t=[html]Англия -&gt; остров -> Лондон\n\t= -> Мадрид\n}"_qs));
    QVERIFY(gift.contains(u"::Река::Река в Париже?{\n\t=Сена\n\t=Seine\n}"_qs));
    // A V record becomes a question with empty braces.
    QVERIFY(gift.contains(u"::Мнение::Ваше мнение о свете?{}"_qs));
    // In GIFT the pictures sit inside the text as data URIs, with = and : escaped.
    QVERIFY(gift.contains(u"src\\=\"data\\:image/png;base64,"_qs));
}

QTEST_MAIN(TestBankExport)
#include "tst_bankexport.moc"
