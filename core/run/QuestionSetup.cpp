/*
 * Checks one question record and lays it out for the run screen. load validates the record in a
 * fixed order and returns at the first failure, filling QuestionState as it goes, so q is only
 * complete when it returns Error::None. It also settles the kind, the key, the strictness of
 * matching and the (possibly shuffled) answer order. layout and questionHeight later place the
 * controls from the stored heights. errorText names each load error for the user.
 */
#include "run/QuestionSetup.h"

#include "clock/Clock.h"
#include "run/RunTexts.h"

#include <QSet>

QString QuestionState::answerGroupCaption() const
{
    return typed() ? u"Введите ответ с клавиатуры:"_qs : u"Варианты ответов:"_qs;
}

int QuestionState::questionHeight(int frame) const
{
    const int h = heights[0] + frame;
    // A stored height that gives a total outside 30..520 falls back to 160. For example, height 10
    // with frame 4 gives 14, which becomes 164.
    return h < 30 || h > 520 ? 160 + frame : h;
}

QList<QuestionState::Place> QuestionState::layout(int listHeight, int *bevelTop) const
{
    QList<Place> places;
    int top = 8; // the first answer box's place in the scroll area
    for (const int a : order) {
        Place p;
        p.answer = a;
        p.top = top;
        const int h = heights[a];
        // For example, normal answers of height 40 and 50 go at 8 and 50. top ends at 102, and the
        // bevel is at 104. Matching answers add 4 more per answer, and the bevel sits at top - 2.
        if (kind == QuestionKind::Matching) {
            // The stored height covers the box and its list below it.
            p.boxHeight = h - (listHeight + 1);
            p.listTop = top + p.boxHeight;
            top += 4;
        } else {
            p.boxHeight = h;
        }
        top += h + 2;
        places.append(p);
    }
    if (bevelTop)
        *bevelTop = kind == QuestionKind::Matching ? top - 2 : top + 2;
    return places;
}

QuestionSetup::Error QuestionSetup::load(QuestionState &q, const QuestionRecord &record, const ChoiceList &choices,
                                         bool shuffleAnswers, Clock &clock)
{
    // The record and its checks.
    if (record.number < 1 || record.number > 99)
        return Error::Number;
    q.number = record.number;
    if (record.vpr.size() < 3)
        return Error::Description;
    q.description = TestFolder::convertLineMarks(record.vpr);
    if (record.sts != u"+")
        return Error::Status;
    int n = record.answerCount();
    if (n < 1 || n > 8)
        return Error::Count;
    switch (record.kind()) {
    case AnswerKind::F: q.kind = QuestionKind::Boxes; break;
    case AnswerKind::R: q.kind = QuestionKind::Radio; break;
    case AnswerKind::S: q.kind = QuestionKind::Matching; break;
    case AnswerKind::V:
    case AnswerKind::Z:
        q.kind = QuestionKind::Typed;
        // Typing kinds show one box whatever CNT says.
        n = 1;
        break;
    case AnswerKind::None: return Error::Kind;
    }
    // Only Z checks typing against the word list; V is always unverifiable.
    q.verified = record.kind() == AnswerKind::Z;
    const bool choice = q.kind == QuestionKind::Boxes || q.kind == QuestionKind::Radio;
    if (choice && n < 2)
        return Error::TooFewAnswers;

    // The controls shown, and for S the matching lists.
    q.shown = n;
    const bool matching = q.kind == QuestionKind::Matching;
    if (matching || q.verified) {
        q.choices = choices;
        q.strict = choices.orig;
    }
    if (matching) {
        q.listsShown = n;
        // Strict matching needs at least two answers, and it is switched off when there are fewer
        // distinct non-empty lines than answers.
        if (n < 2)
            q.strict = false;
        const int lines = choices.nonEmptyCount();
        if (lines < 2)
            return Error::TooFewLines;
        // Fewer lines than answers can never all differ.
        if (q.strict && lines < n)
            q.strict = false;
    } else {
        q.listsShown = 0;
    }
    q.answerCount = n;

    // The marks: which answers are correct, or which line each answer is matched with.
    const QString marks = matching ? record.sootv : q.typed() ? u"99999999"_qs : record.res;
    if (marks.size() != 8)
        return Error::MarksLength;
    if (matching && q.strict) {
        // A key that repeats a line cannot demand different matches.
        QSet<QChar> seen;
        for (int i = 0; i < n; ++i)
            seen.insert(marks[i]);
        // Two answers keyed to the same line make strict matching impossible, so it is switched
        // off.
        if (seen.size() < n)
            q.strict = false;
    }
    if (choice) {
        int correct = 0;
        for (int k = 0; k < 8; ++k) {
            // Only 'V' marks a correct answer; every other character counts as incorrect.
            q.key[k] = marks[k] == u'V' ? 1 : 0;
            correct += q.key[k];
        }
        if (correct == 0)
            return Error::NoCorrect;
        if (q.kind == QuestionKind::Radio && correct > 1)
            return Error::SeveralCorrect;
    } else {
        // Matching keys are each mark's digit value; SOOTV must hold one digit per answer.
        for (int k = 0; k < 8; ++k)
            q.key[k] = marks[k].unicode() - 48;
    }

    // Heights and the answer order.
    q.heights[0] = record.hei[0];
    for (int k = 1; k <= 8; ++k)
        q.heights[k] = record.answerHeight(k);
    q.order.clear();
    for (int a = 1; a <= n; ++a)
        q.order.append(a);
    // Shuffling uses the run's clock. A single answer is never shuffled.
    if (shuffleAnswers && n > 1)
        RunTexts::shuffle(q.order, clock);
    q.initialTyping.clear();
    return Error::None;
}

QString QuestionSetup::errorText(Error error)
{
    switch (error) {
    case Error::None: return QString();
    case Error::Number: return u"нет номера вопроса 1..99"_qs;
    case Error::Description: return u"описание вопроса (VPR) короче 3 символов"_qs;
    case Error::Status: return u"вопрос не включен (STS не \"+\")"_qs;
    case Error::Count: return u"число ответов (CNT) не от 1 до 8"_qs;
    case Error::Kind: return u"неизвестный тип ответа (FLG)"_qs;
    case Error::TooFewAnswers: return u"меньше 2 ответов для выбора"_qs;
    case Error::TooFewLines: return u"меньше 2 строк в списке соответствий"_qs;
    case Error::MarksLength: return u"отметки ответов (RES или SOOTV) не из 8 символов"_qs;
    case Error::NoCorrect: return u"нет правильного ответа (RES)"_qs;
    case Error::SeveralCorrect: return u"больше одного правильного ответа для переключателей"_qs;
    }
    return QString();
}
