// Vericraft's quick input, preview and status commands, which must answer at once: quick input
// of 8 answers from 1 MB of text (lines split with their formats, files and keys written), the
// preview of a record whose nine RTF texts hold 5 MB with pictures, and switching the status of
// 99 records.

#include "BenchSamples.h"
#include "editing/QuickInput.h"
#include "editing/RecordRows.h"
#include "editing/StatusSwitch.h"
#include "EditorContext.h"
#include "files/Cp1251.h"
#include "files/TestFolder.h"
#include "PrevForm.h"
#include "RtfWriter.h"
#include "Services.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

using namespace benchsamples;

namespace {

// Writes the records after a [AAA] header in a CP1251 test.ini under Testes/Тест/t/;
// benchsamples::writeFile makes the folders.
QString makeFolder(QTemporaryDir &dir, const QString &records)
{
    const QString folder = dir.filePath(u"Testes/Тест/t/"_qs);
    writeFile(folder + u"test.ini"_qs, cp1251::encode(u"[AAA]\r\nDESC=Тест\r\n"_qs + records));
    return folder;
}

// Eight lines of about 128 KB each, Russian text with bold and coloured runs.
void eightLines(QTextDocument &doc)
{
    QTextCursor c(&doc);
    QTextCharFormat plain, bold, red;
    bold.setFontWeight(QFont::Bold);
    red.setForeground(QColor(200, 0, 0));
    // 38 characters. 3,450 runs make 131,100 characters per line (about 128 K), and eight lines
    // make about 1 MB. By run mod 3, the runs cycle through bold, red and plain.
    const QString words = u"Река Волга впадает в Каспийское море, "_qs;
    c.beginEditBlock(); // one change, not a layout of the growing line after every run
    for (int line = 0; line < 8; ++line) {
        if (line > 0)
            c.insertBlock();
        for (int run = 0; run < 3450; ++run)
            c.insertText(words, run % 3 == 0 ? bold : run % 3 == 1 ? red : plain);
    }
    c.endEditBlock();
}

void BM_QuickInputEightAnswers(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString folder = makeFolder(dir, u"[01]\r\nSTS=+\r\nCNT=8\r\nFLG=F\r\nVPR=Вопрос\r\nRES=VNNNNNNN\r\n"_qs);
    QTextDocument text;
    eightLines(text);
    QuickInput::Choice choice;
    // Every answer is chosen, so all eight lines are expected to be written, which the check below
    // requires.
    choice.answers.fill(true);
    qint64 bytes = 0;
    for (auto _ : state) {
        const QuickInput::Result r = QuickInput::apply(folder, 1, text, choice);
        if (!r.ok || r.written.size() != 8)
            state.SkipWithError("quick input failed");
    }
    // Summed once after the loop, from the files the last round wrote.
    for (int k = 1; k <= 8; ++k)
        bytes += QFileInfo(TestFolder::answerTextPath(folder, 1, k)).size();
    state.counters["text_MB"] = double(text.characterCount()) / 1e6;
    state.counters["rtf_MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_QuickInputEightAnswers)->Unit(benchmark::kMillisecond);

void BM_PreviewHeavyRecord(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString folder = makeFolder(dir, u"[01]\r\nSTS=+\r\nCNT=8\r\nFLG=S\r\nVPR=Вопрос с картинками\r\n"_qs);
    qint64 total = 0;
    // k = 0 writes the question text and k = 1…8 write the answer texts. Each uses its own seed,
    // so no two pictures are alike.
    for (int k = 0; k <= 8; ++k) {
        const QByteArray rtf = heavyText(k);
        total += rtf.size();
        writeFile(k == 0 ? TestFolder::questionTextPath(folder, 1) : TestFolder::answerTextPath(folder, 1, k), rtf);
    }
    ScriptedServices services;
    EditorContext ctx(dir.path() + u'/', services.services());
    ctx.setTestFile(folder + u"test.ini"_qs);
    PreviewInput in;
    in.kind = AnswerKind::S;
    in.count = 8;
    in.lines = QStringList{u"Москва"_qs, u"Париж"_qs, u"Берлин"_qs};
    PrevForm prev(ctx);
    // The window is shown and its pending events handled before the loop, so its first showing is
    // not timed.
    prev.show();
    QApplication::processEvents();
    for (auto _ : state) {
        prev.fill(in);
        // Events are handled inside each round, so the work that fill posts counts in its time.
        QApplication::processEvents();
    }
    state.counters["rtf_MB"] = double(total) / 1e6;
}
BENCHMARK(BM_PreviewHeavyRecord)->Unit(benchmark::kMillisecond);

void BM_SwitchStatusOf99(benchmark::State &state)
{
    QString records;
    for (int n = 1; n <= 99; ++n)
        records += u"[%1]\r\nSTS=-\r\nCNT=4\r\nFLG=F\r\nVPR=Вопрос номер %2\r\nRES=VNNNNNNN\r\nSOOTV=NNNNNNNN\r\n"
                   "BLS=1\r\nOTV1=Ответ один\r\nOTV2=Ответ два\r\nOTV3=Ответ три\r\nOTV4=Ответ четыре\r\n"_qs
                       .arg(TestFolder::section(n))
                       .arg(n);
    QTemporaryDir dir;
    const QString folder = makeFolder(dir, records);
    // The rows are read once and passed unchanged to every round.
    QVector<RecordRows::Row> rows = RecordRows::readAll(folder + u"test.ini"_qs);
    QList<int> all;
    for (int i = 0; i < 99; ++i)
        all.append(i);
    // The records start with STS=-, so the first round switches them on. Alternating the direction
    // gives every round 99 records to switch, which the check requires.
    bool on = true;
    for (auto _ : state) {
        const StatusSwitch::Result r = StatusSwitch::apply(folder + u"test.ini"_qs, rows, all, on);
        if (!r.ok || r.switched.size() != 99)
            state.SkipWithError("not every record switched");
        on = !on;
    }
}
BENCHMARK(BM_SwitchStatusOf99)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return benchsamples::runGuiBenchmarks(argc, argv); }
