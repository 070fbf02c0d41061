// The public corpus of real and hostile RTF files: every file is read without a crash and
// in bounded time, and what was read survives our writer with the same text.

#include "RtfReader.h"
#include "RtfWriter.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QTextDocument>
#include <QtTest>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(VERITOR_SLOW_BUILD)
constexpr qint64 kMillisecondsPerFile = 10000; // instrumented builds run several times slower
#else
constexpr qint64 kMillisecondsPerFile = 1000;
#endif

QString corpusDir()
{
    return qEnvironmentVariable("VERITOR_SHARED_DIR") + QStringLiteral("/corpus/rtf");
}

} // namespace

class TestRtfCorpus : public QObject
{
    Q_OBJECT

private slots:
    void corpus_data();
    void corpus();
};

void TestRtfCorpus::corpus_data()
{
    QTest::addColumn<QString>("path");
    if (!QFileInfo(corpusDir()).isDir())
        return;
    QDirIterator it(corpusDir(), QDir::Files, QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.endsWith(QLatin1String("MANIFEST.txt")))
            paths.append(path);
    }
    paths.sort();
    for (const QString &path : std::as_const(paths))
        QTest::newRow(qPrintable(QDir(corpusDir()).relativeFilePath(path))) << path;
}

void TestRtfCorpus::corpus()
{
    if (!QFileInfo(corpusDir()).isDir())
        QSKIP("the RTF corpus is not beside the project (VERITOR_SHARED_DIR/corpus/rtf)");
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
