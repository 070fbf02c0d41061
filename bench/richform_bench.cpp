// Vericraft's rich-text editor opened on an answer of 5 MB of RTF with pictures: the file read,
// the pictures decoded and the window shown and laid out; and saving that text after a change.

#include "BenchSamples.h"
#include "EditorContext.h"
#include "files/Cp1251.h"
#include "files/TestFolder.h"
#include "RichForm.h"
#include "RichTextBox.h"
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

// About 5 MB of RTF: paragraphs of Russian text, some bold, between seven pictures.
QByteArray heavyAnswer()
{
    // Seven sections, each of 52 paragraphs followed by one picture. Each paragraph is a bold
    // label and one sentence repeated twelve times in the default format.
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (int p = 0; p < 7; ++p) {
        for (int i = 0; i < 52; ++i) {
            c.insertText(u"Ответ %1.%2: "_qs.arg(p).arg(i), bold);
            c.insertText(u"рассмотрите рисунок и сравните его с описанием в учебнике. "_qs.repeated(12),
                         QTextCharFormat());
            c.insertBlock();
        }
        const QString name = u"p%1"_qs.arg(p);
        // Each picture is registered as a resource named p0 to p6 and inserted by that name. The
        // seed p gives each picture different pixels.
        doc.addResource(QTextDocument::ImageResource, QUrl(name), noise(380, 300, p));
        QTextImageFormat f;
        f.setName(name);
        c.insertImage(f);
        c.insertBlock();
    }
    // The sample is produced by the same RtfWriter that saves editor text.
    return RtfWriter().write(&doc);
}

// Declaration order matters. Members are destroyed in reverse, so ctx goes before services, whose
// services() it was built from, and the temporary folder goes last.
struct Home
{
    QTemporaryDir dir;
    QString folder;
    qint64 bytes = 0;
    ScriptedServices services;
    std::unique_ptr<EditorContext> ctx;

    Home()
    {
        // A single test with one question record; the answer text is stored for question 1, answer
        // 1.
        folder = dir.filePath(u"Testes/Тяжёлый/t/"_qs);
        writeFile(folder + u"test.ini"_qs,
                  cp1251::encode(u"[AAA]\r\nDESC=Картинки\r\n[01]\r\nSTS=+\r\nVPR=Вопрос с картинками\r\nCNT=2\r\n"
                                 "FLG=F\r\nRES=VNNNNNNN\r\nOTV1=Большой ответ\r\nHEI1=400\r\n"_qs));
        const QByteArray rtf = heavyAnswer();
        bytes = rtf.size();
        writeFile(TestFolder::answerTextPath(folder, 1, 1), rtf);
        // The context is created only after the test files exist on disk.
        ctx = std::make_unique<EditorContext>(dir.path() + u'/', services.services());
        ctx->setTestFile(folder + u"test.ini"_qs);
        ctx->description = u"Картинки"_qs;
        ctx->record = 1;
        // Matches HEI1=400 in the test.ini written above.
        ctx->rec.heights[1] = 400;
    }
};

void BM_OpenRichEditorOn5MbAnswer(benchmark::State &state)
{
    Home home;
    // The callback accepts every request.
    RichForm form(*home.ctx, [](int, const QString &) { return true; });
    for (auto _ : state) {
        // Timed: preparing the form, reading and decoding the RTF, showing the window and
        // processing its layout events.
        form.prepare(1, u"Большой ответ"_qs, AnswerKind::F);
        form.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(form.Rx->document()->characterCount());
        // Hiding is paused, so each iteration starts from a hidden form.
        state.PauseTiming();
        form.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rtf_MB"] = double(home.bytes) / 1e6;
}
BENCHMARK(BM_OpenRichEditorOn5MbAnswer)->Unit(benchmark::kMillisecond);

void BM_SaveRichEditor5MbAnswer(benchmark::State &state)
{
    Home home;
    RichForm form(*home.ctx, [](int, const QString &) { return true; });
    // The form is opened once, outside the loop.
    form.prepare(1, u"Большой ответ"_qs, AnswerKind::F);
    form.show();
    QApplication::processEvents();
    for (auto _ : state) {
        // While paused, one character is appended at the end so each save follows a change. The
        // text therefore grows by one character per iteration.
        state.PauseTiming();
        form.Rx->moveCursor(QTextCursor::End);
        form.Rx->insertPlainText(u"!"_qs);
        state.ResumeTiming();
        benchmark::DoNotOptimize(form.write());
    }
    form.hide();
    state.counters["rtf_MB"] = double(home.bytes) / 1e6;
}
BENCHMARK(BM_SaveRichEditor5MbAnswer)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return benchsamples::runGuiBenchmarks(argc, argv); }
