#pragma once
// @short Windows-1251, the code page of every text file the suite reads and writes.

#include <QByteArray>
#include <QString>

namespace cp1251 {

// Every byte has a character; decoding never fails and encoding it back gives the same bytes.
QString decode(QByteArrayView bytes);

// Characters outside the code page become '?'.
QByteArray encode(QStringView text);

} // namespace cp1251
