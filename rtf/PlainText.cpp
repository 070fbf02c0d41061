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
    QStringEncoder encoder("windows-1251");
    QByteArray bytes;
    bytes.reserve(normalized.size());
    // Encode piece by piece so that a character the code page lacks becomes one '?'.
    qsizetype start = 0;
    for (qsizetype i = 0; i <= normalized.size(); ++i) {
        if (i < normalized.size()) {
            const QChar c = normalized.at(i);
            if (c.unicode() < 0x80)
                continue;
            QStringEncoder probe("windows-1251");
            const QByteArray one = probe.encode(QStringView(&c, 1));
            if (!probe.hasError() && one.size() == 1 && one != "\x1A" && !(one == "?"))
                continue;
        }
        bytes += encoder.encode(QStringView(normalized).sliced(start, i - start));
        if (i < normalized.size()) {
            bytes += '?';
            if (normalized.at(i).isHighSurrogate() && i + 1 < normalized.size())
                ++i;
        }
        start = i + 1;
    }
    return bytes;
}
