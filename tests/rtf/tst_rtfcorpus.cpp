// The public corpus of real and hostile RTF files: every file is read without a crash and
// in bounded time, and what was read survives our writer with the same text.

#include "RtfCorpus.h"
#include "RtfReader.h"
#include "RtfWriter.h"

#include <QElapsedTimer>
#include <QTextDocument>
#include <QtTest>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(VERITOR_SLOW_BUILD)
constexpr qint64 kMillisecondsPerFile = 10000; // instrumented builds run several times slower
#else
constexpr qint64 kMillisecondsPerFile = 1000;
#endif

} // namespace

class TestRtfCorpus : public QObject
{
    Q_OBJECT

private slots:
    void corpus_data();
    void corpus();
};

void TestRtfCorpus::corpus_data() { RtfCorpus::addRows(); }

void TestRtfCorpus::corpus()
{
    if (!RtfCorpus::present())
        QSKIP(RtfCorpus::kMissing);
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();

    QTextDocument doc;
    QElapsedTimer timer;
    timer.start();
    const RtfError error = RtfReader().read(data, &doc);
    const qint64 elapsed = timer.elapsed();
    QVERIFY2(elapsed < kMillisecondsPerFile, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    if (error == RtfError::NotRtf)
        return;

    QTextDocument back;
    const RtfError backError = RtfReader().read(RtfWriter().write(&doc), &back);
    QVERIFY2(backError == RtfError::None || backError == RtfError::PictureTooLarge,
             qPrintable(rtfErrorText(backError)));
    QCOMPARE(back.toPlainText(), doc.toPlainText());
}

QTEST_MAIN(TestRtfCorpus)
#include "tst_rtfcorpus.moc"
