// Question banks: importing a Moodle XML bank of 2,000 questions with 200 pictures (whole,
// and its reading and mapping alone, without the disk), and exporting a 99-question test
// with pictures to Moodle XML and to GIFT. Hostile banks, whole imports: a question of
// tables nested 10,000 deep, one of a single 5 MB word (goal: under 2 s each).

#include "banks/BankExport.h"
#include "banks/BankImport.h"
#include "banks/QuestionImport.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// Draws a 240×160 picture in which the fill hue (seed × 37 mod 360), the ellipse offset (seed mod
// 50) and the printed number all follow the seed. It returns the picture as PNG bytes, so each
// picture in the bank differs from the others.
QByteArray png(int seed)
{
    QImage image(240, 160, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(seed * 37 % 360, 80, 250));
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 3));
    p.drawEllipse(20 + seed % 50, 20, 120, 100);
    p.drawText(150, 80, QString::number(seed));
    // Ends the painter so that the drawing is finished before the image is encoded.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// 2,000 questions of every carried type in four categories; every tenth has a picture.
QByteArray bank2000()
{
    QString xml = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n"_qs;
    for (int n = 1; n <= 2000; ++n) {
        // Opens a category before questions 1, 501, 1001 and 1501. For n = 501 the name ends in
        // 501 / 500 + 1 = 2, which gives four categories of 500 questions each.
        if (n % 500 == 1)
            xml +=
                u"<question type=\"category\"><category><text>$course$/Раздел %1</text></category></question>\n"_qs.arg(
                    n / 500 + 1);
        QString text = u"<p>Вопрос <b>%1</b>: выберите &laquo;верный&raquo; ответ из предложенных.</p>"_qs.arg(n);
        QString file;
        // Every tenth question, 200 in all, gets a picture. The text refers to it through
        // @@PLUGINFILE@@, and the base64 file follows the text inside questiontext.
        if (n % 10 == 0) {
            text += u"<p><img src=\"@@PLUGINFILE@@/p%1.png\"></p>"_qs.arg(n);
            file = u"<file name=\"p%1.png\" path=\"/\" encoding=\"base64\">%2</file>"_qs.arg(n).arg(
                QString::fromLatin1(png(n).toBase64()));
        }
        const QString head =
            u"<name><text>Вопрос %1</text></name><questiontext format=\"html\"><text><![CDATA["_qs.arg(n) + text
            + u"]]></text>"_qs + file + u"</questiontext><defaultgrade>2</defaultgrade>"_qs;
        // n mod 5 picks the type, so there are 400 questions of each. Every multiple of ten is
        // also a multiple of five, so all the pictures fall on single-answer multichoice
        // questions.
        switch (n % 5) {
        case 0:
            xml += u"<question type=\"multichoice\">"_qs + head + u"<single>true</single>"_qs;
            for (int k = 1; k <= 4; ++k)
                xml += u"<answer fraction=\"%1\" format=\"html\"><text><![CDATA[<p>Ответ %2</p>]]></text></answer>"_qs
                           .arg(k == 2 ? 100 : 0)
                           .arg(k);
            break;
        case 1:
            xml += u"<question type=\"multichoice\">"_qs + head + u"<single>false</single>"_qs;
            for (int k = 1; k <= 5; ++k)
                xml += u"<answer fraction=\"%1\"><text>Вариант %2</text></answer>"_qs.arg(k % 2 ? 50 : -100).arg(k);
            break;
        case 2:
            xml += u"<question type=\"matching\">"_qs + head;
            for (int k = 1; k <= 4; ++k)
                xml +=
                    u"<subquestion format=\"html\"><text>Страна %1</text><answer><text>Столица %1</text></answer></subquestion>"_qs
                        .arg(k);
            break;
        case 3:
            xml +=
                u"<question type=\"shortanswer\">"_qs + head
                + u"<answer fraction=\"100\"><text>ответ</text></answer><answer fraction=\"100\"><text>Ответ</text></answer>"_qs;
            break;
        default:
            xml +=
                u"<question type=\"truefalse\">"_qs + head
                + u"<answer fraction=\"100\"><text>true</text></answer><answer fraction=\"0\"><text>false</text></answer>"_qs;
            break;
        }
        xml += u"</question>\n"_qs;
    }
    return (xml + u"</quiz>\n"_qs).toUtf8();
}

// A function-local static, so the bank is built on the first call and then shared by every
// benchmark.
const QByteArray &bank()
{
    static const QByteArray bytes = bank2000();
    return bytes;
}

void BM_ImportMoodleXml2000(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"bank.xml"_qs);
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(bank());
    f.close();
    int round = 0;
    for (auto _ : state) {
        // Each round imports into a new folder (Кат1, Кат2, …), so no round meets the tests of an
        // earlier one.
        const QString category = dir.filePath(u"Testes/Кат"_qs) + QString::number(++round);
        QDir().mkpath(dir.filePath(u"Testes"_qs));
        const ImportSummary s = BankImport::run(file, category, QString());
        // Both the count of carried questions and the count of tests made are checked, so a
        // partial import is reported as an error.
        if (s.carried != 2000 || s.tests.size() != 24)
            state.SkipWithError("the bank was not imported whole");
        // The removal runs with the timer paused, so only the import is measured.
        state.PauseTiming();
        QDir(category).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["MB"] = double(bank().size()) / 1e6;
}

// Times only the in-memory part of the import. The bytes are read into a bank::Bank and each
// question is mapped, with no file involved.
void BM_ReadAndMap2000(benchmark::State &state)
{
    for (auto _ : state) {
        bank::Bank b;
        BankImport::read(bank(), bank::Format::MoodleXml, b);
        int carried = 0;
        for (const bank::Question &q : b.questions)
            carried += QuestionImport::map(q).skipped ? 0 : 1;
        benchmark::DoNotOptimize(carried);
    }
}

// A 99-question test with 99 pictures, made by the import once.
QString test99(QTemporaryDir &dir)
{
    QByteArray head = bank();
    // The cut falls at the second category (question 501), so head holds the first category record
    // and questions 1 to 500.
    const qsizetype cut = head.indexOf("<question type=\"category\"><category><text>$course$/Раздел 2");
    head = head.left(cut);
    // The first 99 questions only.
    int questions = 0;
    qsizetype at = 0;
    while (questions < 99 && (at = head.indexOf("</question>\n", at)) >= 0) {
        // 12 is the length of "</question>\n". The category record also ends with that tag, and
        // the endsWith check keeps it out of the count, so at stops just past the 99th question.
        at += 12;
        if (!head.mid(0, at).endsWith("</category></question>\n"))
            ++questions;
    }
    const QString file = dir.filePath(u"99.xml"_qs);
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(head.left(at) + "</quiz>\n");
    f.close();
    QDir().mkpath(dir.filePath(u"Testes"_qs));
    const ImportSummary s = BankImport::run(file, dir.filePath(u"Testes/Кат"_qs), u"t99"_qs);
    return s.tests.isEmpty() ? QString() : s.tests[0].folder;
}

void BM_Export99(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString folder = test99(dir);
    // Holds the bank::Format registered below: one run for Moodle XML and one for GIFT.
    const auto format = bank::Format(state.range(0));
    qint64 bytes = 0;
    for (auto _ : state) {
        const ExportSummary s = BankExport::run(folder, format);
        if (s.exported != 99)
            state.SkipWithError("the test was not exported whole");
        bytes = s.data.size();
    }
    state.counters["MB"] = double(bytes) / 1e6;
    state.SetLabel(format == bank::Format::Gift ? "GIFT" : "Moodle XML");
}

// Imports `bytes` as the file `name` into a fresh category, round after round.
void importRounds(benchmark::State &state, const char *name, const QByteArray &bytes)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QString::fromLatin1(name));
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    QDir().mkpath(dir.filePath(u"Testes"_qs));
    int round = 0;
    for (auto _ : state) {
        const QString category = dir.filePath(u"Testes/K"_qs) + QString::number(++round);
        const ImportSummary s = BankImport::run(file, category, QString());
        // Each of these files holds one question.
        if (s.carried != 1)
            state.SkipWithError("the question was not imported");
        state.PauseTiming();
        QDir(category).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["MB"] = double(bytes.size()) / 1e6;
}

void BM_ImportNestedTables10000(benchmark::State &state)
{
    const int n = 10000;
    // Each opening "<table><tr><td>" is 15 bytes and each closing "</td></tr></table>" is 18. The
    // text around the single "x" is therefore 33 × 10,000 = 330,000 bytes, followed by a
    // two-answer choice.
    importRounds(state, "tables.gift",
                 "::Таблицы::[html]" + QByteArray("<table><tr><td>").repeated(n) + "x"
                     + QByteArray("</td></tr></table>").repeated(n) + "{=да ~нет}\n");
}

void BM_ImportWord5MB(benchmark::State &state)
{
    // 5 << 20 gives 5,242,880 bytes of 'w' with no break, placed between the title and the
    // answers.
    importRounds(state, "word.gift", "::Слово::" + QByteArray(5 << 20, 'w') + "{=да ~нет}\n");
}

BENCHMARK(BM_ImportNestedTables10000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportWord5MB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportMoodleXml2000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadAndMap2000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Export99)->Arg(int(bank::Format::MoodleXml))->Arg(int(bank::Format::Gift))->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Set to offscreen whatever the environment says. png draws text, which needs a
    // QGuiApplication for its fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
