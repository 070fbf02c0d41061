/*
 * Maps each RtfError to the Russian message shown to the user.
 */
#include "RtfError.h"

QString rtfErrorText(RtfError error)
{
    switch (error) {
    // None gives an empty string, so a caller can show the result without checking first.
    case RtfError::None: return QString();
    case RtfError::NotRtf: return QStringLiteral("Файл не является документом RTF");
    case RtfError::UnexpectedEnd: return QStringLiteral("Документ RTF обрывается: не закрыта группа");
    case RtfError::TooDeep: return QStringLiteral("Слишком глубокая вложенность групп RTF: часть документа пропущена");
    case RtfError::BadHex: return QStringLiteral("Неверная шестнадцатеричная запись в документе RTF");
    case RtfError::PictureTooLarge: return QStringLiteral("Рисунок слишком велик и пропущен");
    case RtfError::BadPicture: return QStringLiteral("Рисунок не удалось прочитать, он пропущен");
    }
    // Reached only for a value outside the enumerators.
    return QString();
}
