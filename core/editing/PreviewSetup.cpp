/*
 * Turns the editor's unsaved PreviewInput into what the preview shows: the opening answer count,
 * the QuestionState used for layout, and the caption, hint and description strings. state() clamps
 * the count to 1..8 and lays out any out-of-range answer height as 40, while the question height
 * HEI0 is copied as is. The string helpers put numbers into fixed texts, and description() reads
 * the row's description at a part index clamped to 0..8.
 */
#include "editing/PreviewSetup.h"

namespace PreviewSetup {

int count(AnswerKind kind, int count)
{
    // Typed kinds show one answer line whatever count is.
    if (kind == AnswerKind::V || kind == AnswerKind::Z)
        return 1;
    count = std::clamp(count, 1, 8);
    // E.g. count 0 becomes 1 and then 2 for flags or radio buttons, but stays 1 for matching.
    return count == 1 && kind != AnswerKind::S ? 2 : count;
}

QuestionState state(const PreviewInput &in)
{
    QuestionState q;
    q.number = in.number;
    switch (in.kind) {
    case AnswerKind::R: q.kind = QuestionKind::Radio; break;
    case AnswerKind::S: q.kind = QuestionKind::Matching; break;
    case AnswerKind::V:
    case AnswerKind::Z: q.kind = QuestionKind::Typed; break;
    case AnswerKind::F:
    case AnswerKind::None: q.kind = QuestionKind::Boxes; break;
    }
    // Only the Z kind is marked verified.
    q.verified = in.kind == AnswerKind::Z;
    // Only clamped here: count()'s rules for typed kinds and for a count of 1 are not applied.
    const int n = std::clamp(in.count, 1, 8);
    q.shown = n;
    q.answerCount = n;
    // One matching list per shown answer, none for the other kinds.
    q.listsShown = q.kind == QuestionKind::Matching ? n : 0;
    q.choices.lines = in.lines;
    // Padded or cut to 16 lines so all list lines are offered, empty ones included.
    q.choices.lines.resize(16);
    q.heights[0] = in.heights[0];
    for (int k = 1; k <= 8; ++k) {
        const int h = in.heights[k];
        // Answer heights 12..500 are kept and others become 40, e.g. 600 → 40 and 11 → 40; height
        // 0 (the question) is copied without this check.
        q.heights[k] = h < 12 || h > 500 ? 40 : h;
    }
    // The answers keep their stored order 1..n.
    for (int a = 1; a <= n; ++a)
        q.order.append(a);
    return q;
}

QString caption(int number, int points)
{
    QString text = u"Вопрос  "_qs + QString::number(number) + u"  из  99"_qs;
    if (points > 0)
        text += u".  Баллов за ответ: "_qs + QString::number(points);
    return text;
}

QString answerHint(int answer, int storedHeight)
{
    return u"Ответ "_qs + QString::number(answer) + u". Высота = "_qs + QString::number(storedHeight);
}

QString questionHint(int current, int stored)
{
    return u"Высота вопроса: \rТекущая = "_qs + QString::number(current) + u"\rВ настройках = "_qs
           + QString::number(stored);
}

QString splitterText(int current) { return u"Текущая высота вопроса = "_qs + QString::number(current); }

QString descriptionCaption(int part)
{
    return part == 0 ? u"Информация к текущему вопросу"_qs : u"Просмотр описания. Ответ "_qs + QString::number(part);
}

QString description(const PreviewInput &in, int part)
{
    // The clamp keeps the index inside the 9-entry array, e.g. part 9 reads answer 8 and part -1
    // reads the question.
    return TestFolder::convertLineMarks(in.descriptions[std::clamp(part, 0, 8)]);
}

QString allDescriptions(const PreviewInput &in)
{
    QString text = u"Вопрос:\r\n"_qs + description(in, 0) + u"\r\n\r\n"_qs;
    for (int i = 1; i <= std::clamp(in.count, 1, 8); ++i)
        text += u"Ответ "_qs + QString::number(i) + u":\r\n"_qs + description(in, i) + u"\r\n\r\n"_qs;
    return text;
}

} // namespace PreviewSetup
