// Reading and writing RTF: a text-heavy document of 10 MB and a document of 5 MB of
// pictures, in MB/s of RTF. "bench_rtf --write-samples DIR" writes the two documents for
// bench/compare-rtf.sh, which runs other converters on the same files.

#include "RtfDocumentBuilder.h"
#include "RtfReader.h"
#include "RtfTextSink.h"
#include "RtfWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// Hex-encodes data in lines of 128 hex digits (64 input bytes), each ending in CRLF, as pictures
// are laid out in RTF. The reserve allows about two extra bytes per line.
QByteArray hexLines(const QByteArray &data)
{
    QByteArray hex = data.toHex();
    QByteArray out;
    out.reserve(hex.size() + hex.size() / 64);
    for (qsizetype i = 0; i < hex.size(); i += 128)
        out.append(hex.mid(i, 128)).append("\r\n");
    return out;
}

const char kHeader[] = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}"
                       "{\\f1\\froman\\fcharset204 Times New Roman;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;"
                       "\\red0\\green128\\blue0;}\r\n\\viewkind4\\uc1\\pard\\f0\\fs20 ";

// Text in the style of a rich-text control: Russian words as \'hh, some English, formats
// switched every few words, paragraphs of a few lines.
QByteArray textDocument(qsizetype size)
{
    static const char *const words[] = {"Вопрос",   "ответ",  "правильный", "тест",  "ученик", "оценка",
                                        "question", "answer", "результат",  "время", "балл",   "школа"};
    // Every word is encoded to CP1251 once. Bytes of 0x80 and above become \' escapes; such bytes
    // always have two hex digits. ASCII bytes are kept as they are.
    QStringEncoder encoder("windows-1251");
    QList<QByteArray> encoded;
    for (const char *word : words) {
        QByteArray rtf;
        const QByteArray bytes = encoder.encode(QString::fromUtf8(word));
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            rtf += b < 0x80 ? QByteArray(1, c) : "\\'" + QByteArray::number(b, 16);
        }
        encoded.append(rtf);
    }
    // A fixed seed makes the sample the same on every run.
    QRandomGenerator random(42);
    QByteArray out(kHeader);
    out.reserve(size + 1024);
    int n = 0;
    // The loop stops at the first word that reaches size, so the result slightly exceeds size; the
    // reserve has 1024 bytes of slack for that and the ending.
    while (out.size() < size) {
        out += encoded.at(random.bounded(int(encoded.size())));
        // The counter cycles through 97 steps. Bold goes on at step 10 and off at 14. An italic
        // red group opens at 40 and closes at 43. An em dash, with ? as its fallback character,
        // comes at 60. The paragraph ends at 96. Each cycle therefore leaves bold off and every
        // group closed.
        switch (++n % 97) {
        case 10: out += " \\b "; break;
        case 14: out += "\\b0 "; break;
        case 40: out += " {\\i\\cf1 "; break;
        case 43: out += "}"; break;
        case 60: out += " \\u8212? "; break;
        case 96: out += ".\\par\r\n"; break;
        default: out += ' '; break;
        }
    }
    // Closes the group opened in kHeader.
    out += "\\par\r\n}\r\n";
    return out;
}

QImage noiseImage(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (x * 3 + y) % 7 ? qRgb(x, y, 128) : random.generate());
    return image;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Saves in the given format with quality 90.
    image.save(&buffer, format, 90);
    return bytes;
}

// A metafile with one META_STRETCHDIB record, as rich-text controls keep pasted pictures.
QByteArray wmfWithBitmap(const QImage &image)
{
    // mid(14) drops the 14-byte BMP file header and leaves the bitmap header and pixels that the
    // record embeds.
    const QByteArray dib = encoded(image.convertToFormat(QImage::Format_RGB888), "bmp").mid(14);
    // Metafile fields are little-endian 16-bit words; put32 writes the low word first.
    auto put16 = [](QByteArray &b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto put32 = [&](QByteArray &b, quint32 v) {
        put16(b, v & 0xFFFF);
        put16(b, v >> 16);
    };
    QByteArray record;
    // The record starts with the raster-operation dword and a zero word. Then come height, width
    // and two zero coordinates, written twice, for the source and destination rectangles.
    put32(record, 0x00CC0020);
    put16(record, 0);
    for (int i = 0; i < 2; ++i) {
        put16(record, quint16(image.height()));
        put16(record, quint16(image.width()));
        put16(record, 0);
        put16(record, 0);
    }
    record += dib;
    // Metafile sizes are counted in 16-bit words, so the record is padded to an even length.
    if (record.size() % 2)
        record += '\0';
    // The record's size in words: 3 words of size and function before the record's parameters.
    const quint32 words = quint32(3 + record.size() / 2);
    QByteArray out;
    put16(out, 1);
    put16(out, 9);
    put16(out, 0x0300);
    // The file size in words: the 9-word header, the one record, and the 3-word end record written
    // at the bottom.
    put32(out, 9 + words + 3);
    put16(out, 0);
    // The largest record size, equal to the only record's size.
    put32(out, words);
    put16(out, 0);
    put32(out, words);
    put16(out, 0x0F43);
    out += record;
    put32(out, 3);
    put16(out, 0);
    return out;
}

// PNG, JPEG and metafile pictures with a line of text between them.
QByteArray pictureDocument(qsizetype size)
{
    QByteArray out(kHeader);
    int n = 0;
    while (out.size() < size) {
        // A new 160×120 picture per step, seeded with n, so no two pictures are byte-identical.
        const QImage image = noiseImage(160, 120, quint32(n));
        out += "\\'d0\\'e8\\'f1\\'f3\\'ed\\'ee\\'ea " + QByteArray::number(n) + ":\\par\r\n{\\pict";
        // Cycles through PNG, JPEG and metafile, so each format makes up about a third of the
        // pictures.
        switch (n % 3) {
        case 0: out += "\\pngblip\\picwgoal2400\\pichgoal1800\r\n" + hexLines(encoded(image, "png")); break;
        case 1: out += "\\jpegblip\\picwgoal2400\\pichgoal1800\r\n" + hexLines(encoded(image, "jpeg")); break;
        default:
            out += "\\wmetafile8\\picw4233\\pich3175\\picwgoal2400\\pichgoal1800\r\n" + hexLines(wmfWithBitmap(image));
            break;
        }
        out += "}\\par\r\n";
        ++n;
    }
    out += "}\r\n";
    return out;
}

const QByteArray &textSample()
{
    // Function-local statics are built on first use and then shared by every benchmark and by
    // --write-samples.
    static const QByteArray data = textDocument(10 * 1024 * 1024);
    return data;
}

const QByteArray &pictureSample()
{
    static const QByteArray data = pictureDocument(5 * 1024 * 1024);
    return data;
}

void read(benchmark::State &state, const QByteArray &data, bool decode)
{
    RtfReader::Options options;
    options.decodePictures = decode;
    for (auto _ : state) {
        // A new document each iteration, so each read starts from empty. The bytes processed are
        // the RTF input size.
        QTextDocument doc;
        RtfReader(options).read(data, &doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}

void write(benchmark::State &state, const QByteArray &data)
{
    // The sample is read once outside the loop. Only writing is timed, and the throughput counts
    // the bytes written, not the input size.
    QTextDocument doc;
    RtfReader().read(data, &doc);
    qint64 written = 0;
    for (auto _ : state) {
        const QByteArray out = RtfWriter().write(&doc);
        written += out.size();
        benchmark::DoNotOptimize(out.size());
    }
    state.SetBytesProcessed(written);
}

void BM_ReadText(benchmark::State &state) { read(state, textSample(), true); }
void BM_ReadTextAsPlain(benchmark::State &state)
{
    for (auto _ : state) {
        QTextDocument doc;
        RtfReader::Options options;
        options.decodePictures = false;
        RtfReader(options).read(textSample(), &doc);
        // Also times converting the document to plain text.
        benchmark::DoNotOptimize(doc.toPlainText().size());
    }
    state.SetBytesProcessed(state.iterations() * textSample().size());
}
// What veritool rtf2txt does: the text written out as it is read, no document built.
void BM_ReadTextThroughSink(benchmark::State &state)
{
    for (auto _ : state) {
        qsizetype size = 0;
        RtfReader::Options options;
        options.decodePictures = false;
        // The reader and the sink share one RtfTables. The callback only sums the length of each
        // text run.
        RtfTables tables;
        RtfTextSink sink(tables, [&size](QStringView text) { size += text.size(); });
        RtfReader(options).read(textSample(), tables, sink);
        benchmark::DoNotOptimize(size);
    }
    state.SetBytesProcessed(state.iterations() * textSample().size());
}
void BM_ReadPictures(benchmark::State &state) { read(state, pictureSample(), true); }
// Pictures are left undecoded here, unlike BM_ReadPictures.
void BM_ReadPicturesEncoded(benchmark::State &state) { read(state, pictureSample(), false); }
void BM_WriteText(benchmark::State &state) { write(state, textSample()); }
void BM_WritePictures(benchmark::State &state) { write(state, pictureSample()); }

BENCHMARK(BM_ReadText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTextAsPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTextThroughSink)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPicturesEncoded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePictures)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Set before QGuiApplication is constructed, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Exactly two arguments are required. Only a failure to open a file gives exit code 1; the
    // writes themselves are not checked.
    if (argc == 3 && std::strcmp(argv[1], "--write-samples") == 0) {
        const QDir dir(QString::fromLocal8Bit(argv[2]));
        QFile text(dir.filePath("text-10mb.rtf"));
        QFile pictures(dir.filePath("pictures-5mb.rtf"));
        if (!text.open(QIODevice::WriteOnly) || !pictures.open(QIODevice::WriteOnly))
            return 1;
        text.write(textSample());
        pictures.write(pictureSample());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
