#pragma once
// @short Folder names for new tests and categories: the Cyrillic-to-Latin transliteration
// that proposes a test folder name, and the cleaning every typed folder name goes through.

#include <QString>

namespace Translit {

// The proposed folder name of a test with this description.
QString transliterate(const QString &description);

// Trims, removes " * . / : < > ? \ |, trims again and keeps at most 40 characters.
QString cleanFolderName(const QString &text);

} // namespace Translit
