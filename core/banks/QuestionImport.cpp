/*
 * Maps one bank question to a tester record, plus its RTF texts, its choice list or points table,
 * and warnings about what was lost or changed. QuestionImport::map sets the location and a title,
 * then runs a Mapper that writes through references into out.record and the other output fields.
 * Mapper::run collects all the question's files, so a text can reach a picture held by another
 * text. It rejects texts that are too long and types it does not carry, then lets the type's
 * handler fill flg, cnt, res, sootv, bls and the answers. Handlers only call skip, and run checks
 * the skipped flag after dispatch. Only then is the question text converted and the record's vpr
 * chosen, which is why the answer slots are written before slot 0.
 */
#include "banks/QuestionImport.h"

#include "banks/BankDocument.h"
#include "banks/BankText.h"
#include "RtfWriter.h"

#include <cmath>
#include <QCollator>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextFormat>

namespace {

// A record holds up to eight answers and a list of sixteen lines; list lines are cut at 200
// characters and descriptions at 255.
constexpr int kMaxAnswers = 8;
constexpr int kMaxLines = 16;
constexpr int kLineLength = 200;
constexpr int kDescriptionLength = 255;
constexpr int kLayoutWidth = 600; // about the width of the tester's text boxes
// Fractions are percentages; this threshold lets a stored 99.99999 count as fully right, while
// anything lower counts as partial.
constexpr double kFull = 99.9999; // a fraction this high is a fully right answer

const QString kNoDescription = QStringLiteral("<НЕТ ОПИСАНИЯ>");

// Six significant digits, e.g. 33.333333 gives "33.3333%".
QString percent(double f) { return QString::number(f, 'g', 6) + u'%'; }

// Cuts to n-1 characters plus an ellipsis, so the result never exceeds n: a 100-character text
// with n=60 becomes 59 characters and '…'.
QString shortText(const QString &s, int n = 60)
{
    const QString t = s.simplified();
    return t.size() > n ? t.left(n - 1).trimmed() + u'…' : t;
}

class Mapper
{
public:
    // budget may be null; rtf passes it on to BankText, and run checks it before use.
    Mapper(const bank::Question &q, ImportedQuestion &out, BankText::PictureBudget *budget)
        : m_q(q)
        , m_out(out)
        , m_r(out.record)
        , m_budget(budget)
    { }

    void run();

private:
    // Only records the reason; callers must return right after, and run tests m_out.skipped after
    // the handler.
    void skip(const QString &reason)
    {
        m_out.skipped = true;
        m_out.reason = reason;
    }
    void warn(const QString &text)
    {
        if (!m_out.warnings.contains(text))
            m_out.warnings << text;
    }
    int points(double grade);
    // The RTF of a text; its plain text in *plain, its box height in *height when it needs more.
    QByteArray rtf(const bank::Text &text, const QString &part, QString *plain, int *height, int defaultHeight,
                   int extra = 0);
    void setAnswer(int k, const bank::Text &text, int extra = 0);
    QString plainOf(const bank::Text &text);
    QList<int> fitAnswers(const QList<bank::Answer> &answers);

    void choice();
    void trueFalse();
    void matching();
    void words();
    void numbers();
    void essay();

    const bank::Question &m_q;
    ImportedQuestion &m_out;
    QuestionRecord &m_r;
    BankText::PictureBudget *m_budget;
    QList<bank::File> m_files; // every file of the question, for references across its texts
    bool m_feedbackCarried = false; // the answers' feedback became their descriptions
};

// The longest text of the question, for the bound on text length.
qsizetype longestText(const bank::Question &q)
{
    // Measures the raw stored strings, markup included, not their visible text.
    qsizetype n = q.text.text.size();
    for (const bank::Answer &a : q.answers)
        n = std::max({n, a.text.text.size(), a.feedback.text.size()});
    for (const bank::Subquestion &s : q.subquestions)
        n = std::max({n, s.text.text.size(), s.answer.size()});
    return std::max(n, q.responseTemplate.text.size());
}

// An answer's feedback as its description: plain text, line breaks as line marks.
QString description(const QString &plain)
{
    // Collapses spaces within each line and joins the lines with U+00AE before the 255-character
    // cut: " one\r\n two  words " becomes "one", that mark, "two words".
    QString d = plain.trimmed();
    d.replace(u"\r\n"_qs, u"\n"_qs).replace(u'\r', u'\n');
    QStringList lines = d.split(u'\n');
    for (QString &l : lines)
        l = l.simplified();
    return lines.join(QChar(0xAE)).left(kDescriptionLength).trimmed();
}

void Mapper::run()
{
    // Files are gathered before any text is converted, so a reference in one text resolves to a
    // file carried by another.
    m_files = m_q.text.files;
    for (const bank::Answer &a : m_q.answers)
        m_files += a.text.files;
    for (const bank::Subquestion &s : m_q.subquestions)
        m_files += s.text.files;
    m_files += m_q.responseTemplate.files;

    // The budget's embedded list restarts for each question.
    if (m_budget)
        m_budget->embedded.clear();
    // The length check comes before everything else, so an oversized text is never converted.
    if (longestText(m_q) > QuestionImport::kMaxTextLength) {
        skip(u"текст вопроса или ответа длиннее "_qs + QString::number(QuestionImport::kMaxTextLength >> 20)
             + u" млн знаков: такой вопрос не переносится"_qs);
        return;
    }

    // description, cloze and multianswer are also in this list, but the checks below catch them
    // first with their own reasons.
    static const QStringList notCarried{
        u"description"_qs,     u"cloze"_qs,         u"multianswer"_qs,   u"calculated"_qs, u"calculatedsimple"_qs,
        u"calculatedmulti"_qs, u"ddwtos"_qs,        u"ddimageortext"_qs, u"ddmarker"_qs,   u"gapselect"_qs,
        u"ordering"_qs,        u"randomsamatch"_qs, u"random"_qs};
    const QString &type = m_q.type;
    if (type == u"description") {
        skip(u"это описание, а не вопрос: в нём нет ответов"_qs);
        return;
    }
    if (type == u"cloze" || type == u"multianswer") {
        skip(u"вопрос с вложенными ответами (Cloze) не переносится"_qs);
        return;
    }
    if (notCarried.contains(type)) {
        skip(u"вопросы типа «"_qs + type + u"» не переносятся"_qs);
        return;
    }

    m_r.sts = m_q.hidden ? QStringLiteral("-") : QStringLiteral("+");
    // Both strings start as eight 'N's, so handlers only set the positions they use.
    m_r.res = m_r.sootv = QStringLiteral("NNNNNNNN");
    if (type == u"multichoice")
        choice();
    else if (type == u"truefalse")
        trueFalse();
    else if (type == u"matching")
        matching();
    else if (type == u"shortanswer")
        words();
    else if (type == u"numerical")
        numbers();
    else if (type == u"essay")
        essay();
    else
        skip(u"неизвестный тип вопроса «"_qs + type + u"»"_qs);
    if (m_out.skipped)
        return;

    QString plain;
    int height = 0;
    // The question text is converted after the handler; 160 is its default box height, and a
    // height of 0 keeps the default.
    m_out.rtf[0] = rtf(m_q.text, u"текст вопроса"_qs, &plain, &height, 160);
    m_r.hei[0] = height;
    // The name is used unless it has fewer than 3 characters, e.g. "Q1", in which case the
    // question's plain text is used, then the marker.
    QString vpr = m_q.name.simplified().left(kDescriptionLength).trimmed();
    if (vpr.size() < 3)
        vpr = plain.simplified().left(kDescriptionLength).trimmed();
    m_r.vpr = vpr.size() < 3 ? kNoDescription : vpr;
    bool answerFeedback = false;
    for (const bank::Answer &a : m_q.answers)
        answerFeedback = answerFeedback || !a.feedback.isEmpty();
    // Answer feedback is reported lost only when choice did not carry it into descriptions; choice
    // is the only handler that sets m_feedbackCarried.
    if (m_q.hasFeedback || (answerFeedback && !m_feedbackCarried))
        warn(u"отзывы на ответы (feedback) не переносятся"_qs);
    if (m_q.hidden)
        warn(u"вопрос скрыт в банке: он перенесён в резерв (статус «-»)"_qs);
    for (const QString &p : m_q.problems)
        warn(p);
}

// Rounds and clamps the grade to whole points from 1 to 100: 2.4 gives 2 and 250 gives 100, both
// with a warning. A grade of 0 or below gives 0 without one.
int Mapper::points(double grade)
{
    if (grade <= 0)
        return 0;
    const int bls = std::clamp(int(std::lround(grade)), 1, 100);
    if (std::abs(bls - grade) > 1e-6)
        warn(u"оценка вопроса "_qs + QString::number(grade, 'g', 6) + u" перенесена как "_qs + QString::number(bls)
             + u" балл(ов): баллы бывают только целыми от 1 до 100"_qs);
    return bls;
}

QByteArray Mapper::rtf(const bank::Text &text, const QString &part, QString *plain, int *height, int defaultHeight,
                       int extra)
{
    BankDocument doc;
    QStringList problems;
    BankText::toDocument(text, m_files, doc, problems, m_budget);
    for (const QString &p : problems)
        warn(part + u": "_qs + p);
    if (plain)
        *plain = BankText::plainText(doc);
    *height = 0;
    bool pictures = false;
    // The scan stops at the first image format.
    for (auto it = doc.allFormats().cbegin(); it != doc.allFormats().cend() && !pictures; ++it)
        pictures = it->isImageFormat();
    // A text with no pictures, at most 3 blocks and at most 200 characters keeps its default
    // height without being measured.
    if (pictures || doc.blockCount() > 3 || doc.characterCount() > 200) {
        // Laid out only when the estimate says it fits the tallest box: a long text or one long
        // word takes the tallest box without the layout, whose time grows faster than the text.
        constexpr int kTallest = 500;
        // The 8 is a margin; extra leaves room for controls under the box, such as an S answer's
        // list.
        int needed = BankText::estimatedHeight(doc, kLayoutWidth, kTallest) + 8 + extra;
        if (needed <= kTallest) {
            doc.setTextWidth(kLayoutWidth);
            needed = int(std::ceil(doc.size().height())) + 8 + extra;
        }
        // A height is stored only above the default and is capped at 500: a question text measured
        // at 300 gets 308.
        if (needed > defaultHeight)
            *height = std::min(needed, kTallest);
    }
    // Held until the whole bank is mapped: without the room a growing array keeps in reserve.
    QByteArray out = RtfWriter().write(&doc);
    out.squeeze();
    return out;
}

// The answer's description is its plain text cut at 255 characters; a picture-only answer gets the
// no-description marker.
void Mapper::setAnswer(int k, const bank::Text &text, int extra)
{
    QString plain;
    int height = 0;
    m_out.rtf[k] = rtf(text, u"ответ "_qs + QString::number(k), &plain, &height, 40, extra);
    m_r.hei[k] = height;
    const QString d = plain.simplified().left(kDescriptionLength).trimmed();
    m_r.otv[k - 1] = d.isEmpty() ? kNoDescription : d;
}

// Plain texts are only trimmed; others go through a document built without files or budget, and
// any problems are dropped.
QString Mapper::plainOf(const bank::Text &text)
{
    if (text.format == bank::TextFormat::Plain)
        return text.text.trimmed();
    BankDocument doc;
    QStringList problems;
    BankText::toDocument(text, {}, doc, problems);
    return BankText::plainText(doc).trimmed();
}

// The answers kept when there are more than the eight a record holds: every one that gives
// points, then the others in their order. Empty when even those giving points are too many.
QList<int> Mapper::fitAnswers(const QList<bank::Answer> &answers)
{
    // Example: with 10 answers of which 3 give points, wrongRoom is 5. The 3 plus the first 5
    // others are kept in their order, and 2 are dropped.
    QList<int> kept;
    for (int i = 0; i < answers.size(); ++i)
        kept << i;
    if (kept.size() <= kMaxAnswers)
        return kept;
    kept.clear();
    int right = 0;
    for (const bank::Answer &a : answers)
        right += a.fraction > 0 ? 1 : 0;
    if (right > kMaxAnswers)
        return kept;
    int wrongRoom = kMaxAnswers - right;
    for (int i = 0; i < answers.size(); ++i) {
        if (answers[i].fraction > 0)
            kept << i;
        else if (wrongRoom-- > 0)
            kept << i;
    }
    warn(u"вариантов ответа "_qs + QString::number(answers.size()) + u", а в вопросе их не больше 8: отброшено "_qs
         + QString::number(answers.size() - kMaxAnswers) + u" неверных"_qs);
    return kept;
}

// Answers with neither text nor files are dropped first, so every index below refers to the
// filtered list.
void Mapper::choice()
{
    QList<bank::Answer> answers;
    for (const bank::Answer &a : m_q.answers) {
        if (!a.text.isEmpty() || !a.text.files.isEmpty())
            answers << a;
    }
    if (answers.size() < 2) {
        skip(u"меньше двух вариантов ответа"_qs);
        return;
    }
    double best = -1000;
    int right = 0;
    for (const bank::Answer &a : answers) {
        best = std::max(best, a.fraction);
        right += a.fraction > 0 ? 1 : 0;
    }
    if (best <= 0) {
        skip(u"ни один вариант ответа не даёт баллов: нет верного ответа"_qs);
        return;
    }
    const QList<int> kept = fitAnswers(answers);
    if (kept.isEmpty()) {
        skip(u"верных вариантов больше восьми"_qs);
        return;
    }
    // cnt is the number of answers kept, at most eight.
    m_r.cnt = QString::number(kept.size());
    for (int k = 1; k <= int(kept.size()); ++k) {
        const bank::Answer &a = answers[kept[k - 1]];
        setAnswer(k, a.text);
        // The answer's feedback is what the report's analysis says of it: its description.
        if (!a.feedback.isEmpty()) {
            // Non-empty feedback replaces the description that setAnswer took from the answer
            // text.
            const QString d = description(plainOf(a.feedback));
            if (!d.isEmpty())
                m_r.otv[k - 1] = d;
        }
    }
    // Set even when no answer has feedback; run only uses it to leave out the lost-feedback
    // warning.
    m_feedbackCarried = true;
    const int grade = points(m_q.defaultGrade);

    // Many-answer questions become F, with a 'V' on each kept answer whose fraction is above zero.
    if (!m_q.single) {
        m_r.flg = QStringLiteral("F");
        for (int k = 1; k <= int(kept.size()); ++k)
            m_r.res[k - 1] = answers[kept[k - 1]].fraction > 0 ? u'V' : u'N';
        if (right > 1)
            warn(u"за часть верных ответов в банке даётся часть оценки; здесь вопрос засчитывается, только "
                 "когда выбраны все верные ответы и ни одного неверного"_qs);
        m_r.bls = QString::number(grade);
        return;
    }

    m_r.flg = QStringLiteral("R");
    int correct = 0;
    int tops = 0;
    bool negative = false;
    for (int k = 1; k <= int(kept.size()); ++k) {
        const double f = answers[kept[k - 1]].fraction;
        negative = negative || f < 0;
        // The first answer within 1e-9 of the best fraction is the right one; tops counts all the
        // ties.
        if (f >= best - 1e-9 && ++tops == 1)
            correct = k;
    }
    m_r.res[correct - 1] = u'V';
    if (tops > 1)
        warn(u"полную оценку дают несколько вариантов; верным отмечен только первый из них"_qs);
    if (negative)
        warn(u"отрицательные оценки (штраф за неверный ответ) не переносятся: за неверный ответ даётся 0"_qs);
    m_r.bls = QString::number(grade);
    // When only the top answers give points, plain BLS is enough and no table is needed.
    if (right <= tops)
        return;

    // Other answers give part of the grade: every answer gets its points in the table.
    const double g = m_q.defaultGrade;
    // The right answer's table points: grade 10 with best 100 gives 10; grade 0.4 gives 0, and the
    // table is dropped.
    const int max = std::clamp(int(std::lround(g * best / 100)), 0, 100);
    if (max < 1) {
        warn(u"частичные оценки вариантов не переносятся: оценка вопроса слишком мала для таблицы баллов"_qs);
        return;
    }
    bool rounded = std::abs(g * best / 100 - max) > 1e-6;
    bool partial = false;
    PointsTable table;
    for (int k = 1; k <= int(kept.size()); ++k) {
        const double f = answers[kept[k - 1]].fraction;
        int p = 0;
        if (k == correct) {
            p = max;
        } else if (f > 0) {
            const double exact = g * f / 100;
            // Partial answers are capped at max-1 so the right one stays strictly highest: with
            // grade 10, fraction 50 gives 5, while 96 rounds to 10 and is capped at 9.
            p = std::min(int(std::lround(exact)), max - 1);
            rounded = rounded || std::abs(exact - p) > 1e-6;
            partial = partial || p > 0;
        }
        table.points[k - 1] = p;
    }
    if (!partial) {
        warn(u"частичные оценки вариантов не переносятся: в целых баллах от оценки вопроса они равны нулю"_qs);
        return;
    }
    m_out.points = table;
    m_out.hasPoints = true;
    // BLS -1 marks the record as graded by its points table.
    m_r.bls = QStringLiteral("-1");
    if (rounded)
        warn(u"частичные оценки вариантов округлены до целых баллов в таблице баллов"_qs);
}

// True and false are recognised by lowercased plain text in English or Russian; if several answers
// match, the last one wins.
void Mapper::trueFalse()
{
    const bank::Answer *yes = nullptr;
    const bank::Answer *no = nullptr;
    for (const bank::Answer &a : m_q.answers) {
        const QString t = plainOf(a.text).toLower();
        if (t == u"true" || t == u"верно" || t == u"да")
            yes = &a;
        else if (t == u"false" || t == u"неверно" || t == u"нет")
            no = &a;
    }
    const bool trueRight = yes && yes->fraction > 0;
    const bool falseRight = no && no->fraction > 0;
    // The question is skipped when neither or both of the answers give points.
    if (trueRight == falseRight) {
        skip(u"в вопросе «верно/неверно» не отмечен единственный верный ответ"_qs);
        return;
    }
    m_r.flg = QStringLiteral("R");
    m_r.cnt = QStringLiteral("2");
    bank::Text t, f;
    t.format = f.format = bank::TextFormat::Plain;
    t.text = QStringLiteral("Верно");
    f.text = QStringLiteral("Неверно");
    setAnswer(1, t);
    setAnswer(2, f);
    // The record always lists "Верно" first, so true being right puts the 'V' at position 0.
    m_r.res[trueRight ? 0 : 1] = u'V';
    m_r.bls = QString::number(points(m_q.defaultGrade));
}

void Mapper::matching()
{
    QList<bank::Subquestion> pairs;
    QStringList others; // answers of distractors and of pairs that did not fit
    for (const bank::Subquestion &s : m_q.subquestions) {
        const bool hasText = !s.text.isEmpty() || !s.text.files.isEmpty();
        // One pair with text but no answer skips the whole question.
        if (hasText && s.answer.trimmed().isEmpty()) {
            skip(u"у пары «"_qs + shortText(plainOf(s.text)) + u"» нет ответа"_qs);
            return;
        }
        // Pairs past the eighth, and entries without text, i.e. distractors, keep only their
        // answers as extra list lines.
        if (hasText && pairs.size() < kMaxAnswers)
            pairs << s;
        else if (!s.answer.trimmed().isEmpty())
            others << s.answer.trimmed();
    }
    if (pairs.isEmpty()) {
        skip(u"нет ни одной пары для сопоставления"_qs);
        return;
    }
    int withText = 0;
    for (const bank::Subquestion &s : m_q.subquestions)
        withText += !s.text.isEmpty() || !s.text.files.isEmpty() ? 1 : 0;
    if (withText > kMaxAnswers)
        warn(u"пар "_qs + QString::number(withText)
             + u", а в вопросе их не больше 8: перенесены первые 8, "
               "ответы остальных остались в списке"_qs);

    // List lines are cut at 200 characters, with a warning for each one cut.
    auto line = [this](const QString &answer) {
        if (answer.size() > kLineLength)
            warn(u"ответ «"_qs + shortText(answer) + u"» длиннее 200 знаков и обрезан"_qs);
        return answer.left(kLineLength).trimmed();
    };
    QStringList lines;
    for (const bank::Subquestion &s : pairs) {
        const QString l = line(s.answer.trimmed());
        // Pairs that share an answer share one list line.
        if (!lines.contains(l))
            lines << l;
    }
    int dropped = 0;
    for (const QString &o : others) {
        const QString l = line(o);
        if (lines.contains(l))
            continue;
        // The pairs' lines come first and number at most eight, so only distractor lines can be
        // dropped at the limit of sixteen.
        if (lines.size() < kMaxLines)
            lines << l;
        else
            ++dropped;
    }
    if (dropped > 0)
        warn(u"в списке больше 16 строк: лишние ответы ("_qs + QString::number(dropped) + u") отброшены"_qs);
    if (lines.size() < 2) {
        skip(u"в списке для сопоставления меньше двух разных строк"_qs);
        return;
    }
    // The lists are not shuffled in a test run: in alphabetical order they give nothing away.
    QCollator collator(QLocale(QLocale::Russian));
    std::sort(lines.begin(), lines.end(), collator);

    m_r.flg = QStringLiteral("S");
    m_r.cnt = QString::number(pairs.size());
    constexpr int kListHeight = 24; // the drop-down list under an S answer's box
    for (int k = 1; k <= int(pairs.size()); ++k) {
        setAnswer(k, pairs[k - 1].text, kListHeight);
        m_r.sootv[k - 1] = QChar(char16_t(48 + lines.indexOf(line(pairs[k - 1].answer.trimmed()))));
    }
    // value() fills the slots past the last line with empty strings.
    for (int i = 0; i < kMaxLines; ++i)
        m_out.choices.lines[i] = lines.value(i);
    m_out.hasChoices = true;
    if (pairs.size() > 1)
        warn(u"за часть верных пар в банке даётся часть оценки; здесь вопрос засчитывается, только когда "
             "верны все пары"_qs);
    m_r.bls = QString::number(points(m_q.defaultGrade));
}

void Mapper::words()
{
    QStringList accepted;
    for (const bank::Answer &a : m_q.answers) {
        const QString word = plainOf(a.text).simplified();
        if (word.isEmpty())
            continue;
        // Only fully right answers become check words; partial ones are warned about and dropped,
        // and zero-credit ones are dropped silently.
        if (a.fraction < kFull) {
            if (a.fraction > 0)
                warn(u"ответ «"_qs + shortText(word) + u"» с частичной оценкой "_qs + percent(a.fraction)
                     + u" не переносится"_qs);
            continue;
        }
        if (word == u"*") {
            warn(u"ответ «*» (любой текст) не переносится"_qs);
            continue;
        }
        if (word.contains(u'*'))
            warn(u"знак «*» в ответе «"_qs + shortText(word) + u"» проверяется как обычный знак, а не как шаблон"_qs);
        if (word.size() > kLineLength)
            warn(u"ответ «"_qs + shortText(word) + u"» длиннее 200 знаков и обрезан"_qs);
        const QString w = word.left(kLineLength).trimmed();
        // Duplicates after trimming and cutting are added once.
        if (!accepted.contains(w))
            accepted << w;
    }
    if (accepted.isEmpty()) {
        skip(u"нет ни одного ответа с полной оценкой"_qs);
        return;
    }
    if (accepted.size() > kMaxLines) {
        warn(u"верных ответов "_qs + QString::number(accepted.size())
             + u", проверочных слов не больше 16: "
               "перенесены первые 16"_qs);
        accepted = accepted.mid(0, kMaxLines);
    }
    m_r.flg = QStringLiteral("Z");
    m_r.cnt = QStringLiteral("1");
    for (int i = 0; i < kMaxLines; ++i)
        m_out.choices.lines[i] = accepted.value(i);
    // The bank's case flag maps back onto the list's orig flag, as the export reads it.
    m_out.choices.orig = m_q.useCase;
    m_out.hasChoices = true;
    // The typing box of a Z question starts empty: its answer text is an empty document.
    setAnswer(1, bank::Text{QString(), bank::TextFormat::Plain, {}});
    // setAnswer gave slot 1 the no-description marker; it is cleared so the Z answer has no
    // description.
    m_r.otv[0].clear();
    m_r.bls = QString::number(points(m_q.defaultGrade));
}

void Mapper::numbers()
{
    QStringList accepted;
    auto accept = [&accepted](double value) {
        // Each number is stored with both '.' and ',' as its decimal mark, e.g. 2.5 gives "2.5"
        // and "2,5"; a whole number like 5 gives a single entry.
        const QString text = QString::number(value, 'g', 15);
        for (const QString &t : {text, QString(text).replace(u'.', u',')}) {
            if (!accepted.contains(t))
                accepted << t;
        }
    };
    for (const bank::Answer &a : m_q.answers) {
        bool ok = false;
        const double value = plainOf(a.text).toDouble(&ok);
        if (!ok)
            continue;
        if (a.fraction < kFull) {
            if (a.fraction > 0)
                warn(u"ответ "_qs + QString::number(value, 'g', 15) + u" с частичной оценкой "_qs + percent(a.fraction)
                     + u" не переносится"_qs);
            continue;
        }
        const double t = a.tolerance;
        const double low = value - t, high = value + t;
        // whole is true when both ends of the tolerance range are integers.
        const bool whole = std::abs(low - std::round(low)) < 1e-9 && std::abs(high - std::round(high)) < 1e-9;
        if (t <= 0) {
            accept(value);
        } else if (whole && high - low < kMaxLines) {
            for (long long n = std::llround(low); n <= std::llround(high); ++n)
                accept(double(n));
            warn(u"диапазон от "_qs + QString::number(low, 'g', 15) + u" до "_qs + QString::number(high, 'g', 15)
                 + u" перенесён как целые числа: дробные ответы внутри него не засчитываются"_qs);
        } else {
            accept(value);
            warn(u"допуск ±"_qs + QString::number(t, 'g', 15) + u" не переносится: засчитывается только "_qs
                 + QString::number(value, 'g', 15));
        }
    }
    if (accepted.isEmpty()) {
        skip(u"нет ни одного числа с полной оценкой"_qs);
        return;
    }
    // This warning is given for every numerical question that is carried.
    warn(u"число проверяется как слово: другая запись того же числа (например, 5.0 вместо 5) не засчитывается"_qs);
    if (accepted.size() > kMaxLines) {
        warn(u"проверочных слов больше 16: перенесены первые 16"_qs);
        accepted = accepted.mid(0, kMaxLines);
    }
    m_r.flg = QStringLiteral("Z");
    m_r.cnt = QStringLiteral("1");
    for (int i = 0; i < kMaxLines; ++i)
        m_out.choices.lines[i] = accepted.value(i);
    m_out.hasChoices = true;
    setAnswer(1, bank::Text{QString(), bank::TextFormat::Plain, {}});
    m_r.otv[0].clear();
    m_r.bls = QString::number(points(m_q.defaultGrade));
}

void Mapper::essay()
{
    m_r.flg = QStringLiteral("V");
    m_r.cnt = QStringLiteral("1");
    // Essays are not graded automatically, so BLS is 0 whatever the bank's grade.
    m_r.bls = QStringLiteral("0");
    if (m_q.defaultGrade > 0)
        warn(u"эссе не проверяется автоматически: его оценка ("_qs + QString::number(m_q.defaultGrade, 'g', 6)
             + u") не переносится"_qs);
    // Without a template, answer slot 1 is left unset.
    if (!m_q.responseTemplate.isEmpty() || !m_q.responseTemplate.files.isEmpty())
        setAnswer(1, m_q.responseTemplate); // what the typing box starts with
}

} // namespace

ImportedQuestion QuestionImport::map(const bank::Question &question, BankText::PictureBudget *budget)
{
    ImportedQuestion out;
    out.location = question.location;
    out.title = question.name.simplified();
    if (out.title.isEmpty()) {
        // When there is no name, the title comes from the raw question text with anything between
        // angle brackets removed.
        static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
        out.title = shortText(QString(question.text.text).remove(tags));
    }
    Mapper(question, out, budget).run();
    return out;
}

// Gives the title, at most 80 characters, in guillemets, followed by the location in parentheses
// when there is one.
QString QuestionImport::label(const ImportedQuestion &q)
{
    QString s = u"«"_qs + shortText(q.title, 80) + u'»';
    if (!q.location.isEmpty())
        s += u" ("_qs + q.location + u')';
    return s;
}
