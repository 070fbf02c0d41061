/*
 * Checks the editor panel's values before a record is saved and builds the keys to write, with
 * helpers for the matching string SOOTV. SOOTV holds eight characters, one per answer, each 'N' or
 * a character from '0' to '?' whose code minus 48 indexes the 16-line list. check() runs its steps
 * in a fixed order and normalises the panel on the way. It loads the record's list and per-answer
 * points into RecordState only when a step needs them, and returns either a QuestionRecord or a
 * refusal; no keys with an empty refusal means a question was answered No.
 */
#include "editing/RecordChecks.h"

namespace RecordChecks {

namespace {

bool isLineIndex(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'?'; }

} // namespace

int filledLines(const ChoiceList &list)
{
    // A list that does not hold exactly 16 lines counts as having none filled.
    if (list.lines.size() != 16)
        return 0;
    int n = 0;
    for (const QString &line : list.lines)
        if (!line.isEmpty())
            ++n;
    return n;
}

bool matchingWellFormed(const QString &sootv)
{
    if (sootv.size() != 8)
        return false;
    for (QChar c : sootv)
        if (!isLineIndex(c) && c != u'N')
            return false;
    return true;
}

QString matchingHint(const QString &sootv)
{
    QString text;
    if (matchingWellFormed(sootv)) {
        for (int k = 1; k <= 8; ++k) {
            const QChar c = sootv[k - 1];
            // Lines are shown 1-based: '0' → 1 and '?' → 16.
            text += u"\r\n"_qs + QString::number(k) + u"  ->  "_qs
                    + (c == u'N' ? u"Не установлено"_qs : QString::number(c.unicode() - 48 + 1));
        }
    } else {
        text = u"\r\nНет соответствий"_qs;
    }
    return u"Подсказка соответствий:"_qs + text;
}

bool matchingValid(const QString &sootv, const ChoiceList &list, int count)
{
    if (!matchingWellFormed(sootv) || filledLines(list) < 2)
        return false;
    // Only the first count answers must name filled lines; the remaining characters may be 'N'.
    count = qBound(1, count, 8);
    for (int k = 0; k < count; ++k) {
        const QChar c = sootv[k];
        // 'N' fails isLineIndex, so an unset answer among the first count refuses; value() gives
        // an empty string for an index outside the list.
        if (!isLineIndex(c) || list.lines.value(c.unicode() - 48).isEmpty())
            return false;
    }
    return true;
}

bool matchingDistinct(const QString &sootv, int count)
{
    // A count of 0 or less compares no pairs and returns true.
    if (sootv.size() != 8 || count > 8)
        return false;
    // Every pair among the first count characters is compared, so two 'N' count as a repeat.
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (sootv[i] == sootv[j])
                return false;
    return true;
}

QString matchingHintMessage(const QString &hint)
{
    return u"Надпись \"Число ответов\":\r\n"_qs
           + (hint.isEmpty() ? u"<Подсказка только для типа \"Соответствия\">"_qs : hint);
}

int singleMaximum(const std::array<int, 8> &points)
{
    // E.g. {2, 7, 1, 0…} gives 2; {5, 3, 5, 0…} gives 0 because the maximum repeats; all values ≤
    // 0 give 0.
    int best = points[0];
    for (int v : points)
        best = qMax(best, v);
    if (best <= 0)
        return 0;
    int found = 0;
    for (int k = 0; k < 8; ++k) {
        if (points[k] == best) {
            if (found)
                return 0;
            found = k + 1;
        }
    }
    return found;
}

QString correctMarks(const std::array<bool, 8> &checked, int count)
{
    QString res(8, u'N');
    for (int k = 0; k < 8; ++k)
        if (checked[k] && (k == 0 || k < count))
            res[k] = u'V';
    return res;
}

QString saveQuestion(int record)
{
    return u"Сохранить изменения для записи номер "_qs + QString::number(record) + u'?';
}

Checked check(Panel &p, RecordState &rec, const Context &ctx, const Ask &ask)
{
    auto refuse = [](const QString &text) { return Checked{std::nullopt, text}; };
    // 1. The spin edits' limits.
    p.count = qBound(1, p.count, 8);
    // -1 is kept as the value that selects per-answer points.
    p.points = qBound(-1, p.points, 100);
    // 2. An open test and a record.
    if (ctx.description.isEmpty() || ctx.testFile.isEmpty())
        return refuse(u"Ошибка! Отсутствует описание или название файла!"_qs);
    if (ctx.record < 1 || ctx.record > 99)
        return refuse(u"Ошибка строчки в таблице! Должна быть от 1 до 99! :-)"_qs);
    // 3. Points, only when the test counts them.
    if (ctx.pointsMode > 0) {
        // Per-answer points are allowed only with radio buttons, and the answer with the single
        // highest points must be the one checked.
        if (p.points == -1) {
            if (p.kind != AnswerKind::R)
                return refuse(u"Ошибка! Для баллов каждого ответа - включите \"Радиокнопки\""_qs);
            if (!rec.pointsLoaded)
                rec.loadPoints(ctx.testFolder, ctx.record);
            const int best = singleMaximum(rec.points.points);
            if (best == 0)
                return refuse(u"Ошибка! Для баллов каждого ответа - ОДНО число должно быть максимальным"_qs);
            if (!p.checked[best - 1])
                return refuse(u"Ошибка! Для баллов каждого ответа - правильный ответ номер "_qs
                              + QString::number(best));
        }
        // Typed text without a check gets 0 points, so the "no points" question below follows.
        if (p.kind == AnswerKind::V && p.points != 0)
            p.points = 0;
        // Returning {} gives no keys and an empty refusal, which ends the save silently.
        if (p.points == 0 && !ask(u"Внимание! Баллы за данный вопрос НЕ будут начислены! Продолжить?"_qs))
            return {};
    }
    // 4. The status.
    if (!p.status && ask(u"Выключен статус вопроса! Включить?"_qs))
        p.status = true;
    // 5. The question description.
    p.vpr = p.vpr.trimmed();
    // At least 3 characters must remain after trimming.
    if (p.vpr.size() <= 2)
        return refuse(u"Короткая длина описания вопроса! Минимум 3 симв."_qs);
    // 6. Check words of checked typed text.
    if (p.kind == AnswerKind::Z) {
        if (!rec.listLoaded)
            rec.loadList(ctx.testFolder, ctx.record);
        if (filledLines(rec.list) == 0)
            return refuse(u"Ошибка! Нет проверочных слов для ввода с клавиатуры."_qs);
    }
    // 7. Flags and radio buttons need two answers.
    if ((p.kind == AnswerKind::F || p.kind == AnswerKind::R) && p.count < 2)
        return refuse(u"Ошибка! Для флажков или радиокнопок должно быть минимум 2 ответа."_qs);
    // 8. A kind.
    if (p.kind == AnswerKind::None)
        return refuse(u"Ошибка! Не установлен тип ответа (флажки/радиокнопки/соответствия)"_qs);
    // 9. The kind's own checks.
    QString res(8, u'N');
    if (p.kind == AnswerKind::S) {
        bool valid = false;
        // A SOOTV that is not 8 characters long is refused without loading the list.
        if (rec.sootv.size() == 8) {
            if (!rec.listLoaded)
                rec.loadList(ctx.testFolder, ctx.record);
            valid = matchingValid(rec.sootv, rec.list, p.count);
        }
        if (!valid)
            return refuse(u"Ошибка! Проверьте соответствия!\r\n1) Должно быть от 2 до 16 строк;\r\n2) Ответ не должен "
                          u"указывать на пустую строку соответствия"_qs);
        // The list's orig flag demands that the first count answers name different lines.
        if (rec.list.orig && p.count > 1 && !matchingDistinct(rec.sootv, p.count))
            return refuse(u"Установлен флажок неповторяемости соответствий.\r\nНайдены совпадающие номера "
                          u"соответствий.\r\n*Установки видны в подсказке к надписи \"Число ответов\""_qs);
    } else if (p.kind == AnswerKind::F || p.kind == AnswerKind::R) {
        res = correctMarks(p.checked, p.count);
        const int marks = int(res.count(u'V'));
        if (marks == 0)
            return refuse(u"Ошибка! Не установлены флажки верных ответов."_qs);
        if (p.kind == AnswerKind::R && marks > 1)
            return refuse(u"Ошибка! Для радиокнопок должен быть только один ответ."_qs);
    }

    QuestionRecord keys;
    keys.number = ctx.record;
    keys.sts = p.status ? u"+"_qs : u"-"_qs;
    const bool typed = p.kind == AnswerKind::V || p.kind == AnswerKind::Z;
    // Typed kinds always write CNT 1, whatever the panel's count.
    keys.cnt = typed ? u"1"_qs : QString::number(p.count);
    keys.flg = QString(answerKindLetter(p.kind));
    keys.res = res;
    keys.sootv = rec.sootv;
    // BLS is the adjusted points, -1 for per-answer points.
    keys.bls = QString::number(p.points);
    return {keys, {}};
}

} // namespace RecordChecks
