#pragma once
// @short Rules of the per-answer points window: the single maximum, limits, import and save.

#include "files/TestFolder.h"

#include <array>
#include <QString>

// A radio-button record whose points value is -1 takes its points from Ballstab.ini: eight
// values 0..100, one per answer; the answer with the single greatest value is the correct one.
namespace AnswerPoints {

using Values = std::array<int, 8>;

// Number 1..8 of the answer with the single greatest value; 0 when the greatest is 0 or less
// or is shared.
int singleMax(const Values &values);
// Every value within 0..100.
void clamp(Values &values);

// Why the window may not open for a record of this kind, or empty.
QString openRefusal(AnswerKind kind);
inline constexpr const char16_t *kCaption = u"Баллы за каждый ответ";
inline constexpr const char16_t *kNote =
    u"Установите баллы от 0 до 100 для каждого ответа.\r\nМаксимальный балл должен быть только для одного "
    u"ответа, который в вопросе помечен как правильный.";
inline constexpr const char16_t *kNoMaximum = u"Ошибка! Должен быть ОДИН вариант с максимальным числом баллов";
QString saveQuestion(int correct);
QString importedMessage(int number);
inline constexpr const char16_t *kSaved =
    u"Баллы для ответов сохранены.\rТеперь нажмите \"Сохранить\" для сохранения Общих баллов (минус 1),\r"
    u"тип выбора \"Радиокнопки\" и флажок правильного ответа.";

// BLSTBL1..BLSTBL8 of the record's section of Ballstab.ini, 0 when missing.
Values read(const QString &folder, int number);
bool save(const QString &folder, int number, const Values &values, QString *error = nullptr);

} // namespace AnswerPoints
