#include "PlainText.h"

#include <QStringDecoder>
#include <QStringEncoder>

QString PlainText::decode(const QByteArray &bytes)
{
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    } else {
        QStringDecoder decoder("windows-1251");
        text = decoder.decode(bytes);
    }
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QByteArray PlainText::encode(const QString &text)
{
    QString normalized = text;
    normalized.replace(QChar::ParagraphSeparator, u'\n');
    normalized.replace(QChar::LineSeparator, u'\n');
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(u'\r', u'\n');
    normalized.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    // The converter puts the substitute byte 0x1A for each character the code page lacks
    // (one for a surrogate pair); a file of ours shows a question mark there instead.
    QStringEncoder encoder("windows-1251");
    QByteArray bytes = encoder.encode(normalized);
    bytes.replace('\x1A', '?');
    return bytes;
}
