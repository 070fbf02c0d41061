#include "files/Cp1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace cp1251 {

QString decode(QByteArrayView bytes)
{
    QStringDecoder decoder("windows-1251");
    return decoder.decode(bytes);
}

QByteArray encode(QStringView text)
{
    QStringEncoder encoder("windows-1251");
    QByteArray out = encoder.encode(text);
    if (!encoder.hasError())
        return out;
    // Slow path only for text with characters the code page lacks: encode one
    // character at a time so that each missing one becomes a visible '?'.
    out.clear();
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QStringEncoder one("windows-1251");
        QByteArray b = one.encode(text.mid(i, len));
        out += one.hasError() || b.isEmpty() ? QByteArray("?") : b;
        i += len - 1;
    }
    return out;
}

} // namespace cp1251
