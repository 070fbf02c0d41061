// Plain text in Windows-1251 with CR LF line ends, as the programs' plain mode keeps it.

#include "PlainText.h"

#include <QtTest>

// Each _data slot adds rows, and its paired slot checks PlainText in one direction: decoding bytes
// to text, or encoding text to bytes.
class TestPlainText : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void encode_data();
    void encode();
};

void TestPlainText::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("Windows-1251 with CR LF") << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2\r\n\xec\xe8\xf0") << "Привет\nмир";
    // A lone CR and a lone LF each become one line end, the same as CR LF.
    QTest::newRow("lone CR and LF") << QByteArray("a\rb\nc") << "a\nb\nc";
    QTest::newRow("bullet and yo") << QByteArray("\x95\xa8\xb8") << "•Ёё";
    // A UTF-8 byte order mark switches decoding to UTF-8, and the mark itself is dropped from the
    // text.
    QTest::newRow("UTF-8 with a byte order mark") << QByteArray("\xef\xbb\xbf\xd0\x94\xd0\xb0") << "Да";
}

void TestPlainText::decode()
{
    QFETCH(QByteArray, bytes);
    QTEST(PlainText::decode(bytes), "text");
}

void TestPlainText::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("Cyrillic and line ends") << "Да\nнет" << QByteArray("\xc4\xe0\r\n\xed\xe5\xf2");
    // A CR LF already in the text stays one pair rather than gaining a second CR.
    QTest::newRow("CR LF is not doubled") << "a\r\nb" << QByteArray("a\r\nb");
    QTest::newRow("paragraph separators") << QStringView(u"a\u2029b\u2028c").toString() << QByteArray("a\r\nb\r\nc");
    // The emoji is a surrogate pair yet gives a single ?, so replacement goes by code point, not
    // by UTF-16 unit.
    QTest::newRow("missing characters become one ? each") << QString::fromUtf8("a中😀b") << QByteArray("a??b");
}

void TestPlainText::encode()
{
    QFETCH(QString, text);
    QTEST(PlainText::encode(text), "bytes");
}

QTEST_MAIN(TestPlainText)
#include "tst_plaintext.moc"
