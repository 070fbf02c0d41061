// Covers which links of a report the viewer hands to the desktop: web and mail addresses
// only, never local files or other schemes that could start a program.
#include "viewer/LinkTarget.h"

#include <QtTest>

class TestLinkTarget : public QObject
{
    Q_OBJECT
private slots:
    void target_data();
    void target();
};

void TestLinkTarget::target_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("opened"); // empty: refused
    QTest::newRow("web page") << "http://example.org/a?b=1"
                              << "http://example.org/a?b=1";
    // Surrounding spaces are trimmed before the address is judged.
    QTest::newRow("secure page") << " https://example.org/ "
                                 << "https://example.org/";
    QTest::newRow("www name") << "www.example.org/x"
                              << "http://www.example.org/x";
    QTest::newRow("ftp") << "ftp://files.example.org/r.rtf"
                         << "ftp://files.example.org/r.rtf";
    QTest::newRow("mail") << "mailto:teacher@example.org"
                          << "mailto:teacher@example.org";
    QTest::newRow("local file") << "file:///usr/bin/xterm"
                                << "";
    QTest::newRow("desktop entry") << "file:///home/u/evil.desktop"
                                   << "";
    QTest::newRow("plain path") << "/usr/bin/xterm"
                                << "";
    QTest::newRow("javascript") << "javascript:alert(1)"
                                << "";
    QTest::newRow("custom scheme") << "steam://run/1"
                                   << "";
    // A web scheme without a host, or mailto without an address, is refused like any other link.
    QTest::newRow("web without host") << "http://"
                                      << "";
    QTest::newRow("empty mail") << "mailto:"
                                << "";
}

void TestLinkTarget::target()
{
    QFETCH(QString, href);
    QFETCH(QString, opened);
    // A refused link comes back as an invalid QUrl, so validity alone tells the two outcomes
    // apart.
    const QUrl url = LinkTarget::of(href);
    QCOMPARE(url.isValid(), !opened.isEmpty());
    // The text is compared only when the link was accepted, since a refused one has nothing to
    // open.
    if (url.isValid())
        QCOMPARE(url.toString(), opened);
}

QTEST_GUILESS_MAIN(TestLinkTarget)
#include "tst_linktarget.moc"
