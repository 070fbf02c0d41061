/*
 * Turns a run's events into report steps: header once at the start, readError for a record that
 * failed to load, question for each judged question, and finalBlock at the end. Colouring relies
 * on the steps' reach-back rule: a text is written first, and the setFormat after it colours that
 * text and sets the format for what follows. toEnd cuts that link, so the next setFormat only
 * affects later text. m_bold remembers the weight of the last setFormat, so calls that pass m_bold
 * keep the current weight and change only the colour.
 */
#include "run/ReportComposer.h"

#include "run/RunTexts.h"

namespace {

// The rule line that opens each question block and frames the banner of the final block.
const QString kRule = u"__________________"_qs;

} // namespace

// Italic is always off in the report; the bold flag is kept in m_bold for the later calls that
// pass it back.
void ReportComposer::setFormat(bool bold, const QColor &colour)
{
    m_bold = bold;
    m_steps.setFormat(bold, false, colour);
}

// The header text becomes its own line, and the name block is written as one piece so that the
// single brown setFormat after it colours all of it.
void ReportComposer::header(const QString &headerText, const QString &participant, const QString &testTitle)
{
    m_steps.addLine(headerText);
    m_steps.write(u"\r\nФамилия и имя:  "_qs + participant + u"\r\n"_qs + u"Название теста:  "_qs + testTitle
                  + u"\r\n\r\n"_qs + u"__ Результаты теста __ "_qs);
    // Reaches back: the name block just written turns brown too.
    setFormat(true, ReportColour::brown);
    // This line break is written in brown bold, and that format stays current for the next
    // question's first step.
    m_steps.addLine(QString());
}

void ReportComposer::readError(int position)
{
    m_steps.addLine(u"\r\n---------\r\n Ошибка чтения вопроса "_qs + QString::number(position));
}

// k is 1-based and indexes key and chosen at k-1, so it must be 1..8. Typed answers are always
// black. Otherwise a correct answer that was chosen is green, a correct one not chosen is blue,
// and a chosen wrong one is red. For example, with key[2] = 1 and chosen[2] = 0, answer 3 is blue.
QColor ReportComposer::answerColour(const Judgement &j, int k)
{
    if (j.kind == QuestionKind::Typed)
        return ReportColour::black;
    const bool key = j.key[k - 1] == 1;
    const bool chosen = j.chosen[k - 1] == 1;
    if (key && chosen)
        return ReportColour::green;
    if (key)
        return ReportColour::blue;
    if (chosen)
        return ReportColour::red;
    return ReportColour::black;
}

QString ReportComposer::captureText(const Judgement &j)
{
    // Skipping is checked before the kind, so a skipped typed or matching question also shows the
    // skip text.
    if (j.skipped)
        return u"#Нажата кнопка \"Пропустить\""_qs;
    if (j.kind == QuestionKind::Typed) {
        if (!j.verified)
            return u"#Непроверяемый ввод с клавиатуры."_qs;
        QString text = u"#Проверяемый ввод с клавиатуры."_qs;
        if (j.caseSensitive)
            text += u" <чувствительность к регистру>"_qs;
        return text;
    }
    if (j.kind == QuestionKind::Matching) {
        QString text = u"#Ваши ответы: "_qs;
        // Lists at most answerCount entries, capped at 8. value(i) yields an empty string where
        // matches has no entry i.
        for (int i = 0; i < j.answerCount && i < 8; ++i)
            text += u"\r\n  -> "_qs + QString::number(i + 1) + u") "_qs + j.matches.value(i);
        return text;
    }
    // Each chosen number is written as a space, the number and "; ". For example, with answers 2
    // and 5 chosen, the line ends " 2;  5; ".
    QString text = u"#Вы выбрали ответы номер: "_qs;
    for (int k = 1; k <= 8; ++k)
        if (j.chosen[k - 1] == 1)
            text += u' ' + QString::number(k) + u"; "_qs;
    return text;
}

QString ReportComposer::analysisText(const Judgement &j, const ReportStyle &style,
                                     const std::array<QString, 8> &answers)
{
    // Unverified typing counts as wrong here: its one key entry is 1 and nothing is taken.
    if (style.razb == 0 || j.skipped || style.blockRazb || !(style.razb >= 2 || j.wrong))
        return QString();
    const int n = std::clamp(j.answerCount, 0, 8);
    const auto entry = [&](int i) { return u"\r\n  Ответ "_qs + QString::number(i + 1) + u"   "_qs + answers[i]; };
    QString text = u"\r\n\r\n   ___ Пояснение: \r\n"_qs;
    // Full analysis (razb 2), and any unverified typing, list every answer up to n without
    // grouping.
    if (style.razb == 2 || j.unverifiedTyping()) {
        for (int i = 0; i < n; ++i)
            text += entry(i);
        return text;
    }
    // listed records whether a group has already been written, so a blank line is put between
    // groups. A group with no matching answers gets no title.
    bool listed = false;
    const auto group = [&](const QString &title, auto pick) {
        QString entries;
        for (int i = 0; i < n; ++i)
            if (pick(i))
                entries += entry(i);
        if (entries.isEmpty())
            return;
        if (listed)
            text += u"\r\n"_qs;
        text += title + entries;
        listed = true;
    };
    // Only razb 3 adds the correctly named group, ahead of the others. Example with key 1,0,1 and
    // chosen 1,1,0: correct lists answer 1, wrongly named lists answer 2, and not named lists
    // answer 3.
    if (style.razb == 3)
        group(u"\r\nВы правильно назвали: \r\n"_qs, [&](int i) { return j.chosen[i] == 1 && j.key[i] == 1; });
    group(u"\r\nВы ошибочно назвали: \r\n"_qs, [&](int i) { return j.chosen[i] == 1 && j.key[i] != 1; });
    group(u"\r\nВы НЕ назвали: \r\n"_qs, [&](int i) { return j.chosen[i] != 1 && j.key[i] == 1; });
    return text;
}

void ReportComposer::question(const Judgement &j, const ReportStyle &style, const QString &description,
                              const std::array<QString, 8> &answers, const BoxRtf &box)
{
    // Step 0 writes the question and steps 1..n write the answers. n is answerCount clamped to
    // 0..8.
    const int n = std::clamp(j.answerCount, 0, 8);
    const bool typed = j.kind == QuestionKind::Typed;

    // The question and its answers.
    for (int k = 0; k <= n; ++k) {
        // In the short format only step 0 gets a heading. For typing, the participant's text from
        // box 1 is pasted bare, and every other answer is left out.
        if (style.shortFormat && k > 0) {
            // The short format keeps only what was typed, without a heading.
            if (k == 1 && typed)
                m_steps.pasteRtf(box(1));
            continue;
        }
        m_steps.addLine(QString());
        if (k == 0)
            m_steps.write(kRule + u"\r\n\r\n •  Вопрос: "_qs + QString::number(j.position));
        else
            m_steps.write(u"\r\n    •  Ответ: "_qs + QString::number(k));
        // Reaches back to the heading just written: the question heading turns bold black, and
        // each answer heading takes its answer's colour.
        setFormat(true, k == 0 ? ReportColour::black : answerColour(j, k));
        if (k == 0) {
            // Thinking time and record number in white: seen only when selected or tinted.
            m_steps.toEnd();
            // The bracket is written in the current bold black format; the white setFormat after
            // it then recolours it through the reach-back.
            m_steps.write(u"  [Думал: "_qs + RunTexts::durationText(j.thinkSeconds)
                          + u";  Номер вопроса в файле теста: "_qs + QString::number(j.number) + u']');
            setFormat(m_bold, ReportColour::white);
        }
        m_steps.addLine(QString());
        if (!style.shortFormat) {
            // The box keeps its own RTF formatting, and the paste also ends any reach-back.
            m_steps.pasteRtf(box(k));
        } else {
            // In the short format the description stands in for the question box and is turned
            // grey by the setFormat after it.
            m_steps.write(description + u"\r\n"_qs);
            setFormat(m_bold, ReportColour::grey);
            m_steps.addLine(QString());
        }
    }

    // The judgement.
    m_steps.addLine(QString());
    m_steps.write(captureText(j));
    // Maroon reaches back to the capture text and stays current for the list of correct numbers
    // that follows.
    setFormat(true, ReportColour::maroon);
    m_steps.addLine(QString());
    if (j.judged) {
        // The numbers of the correct answers are not shown for a skipped question or for verified
        // typing. They are the positions whose key is 1.
        if (!j.skipped && !(typed && j.verified)) {
            QString numbers = j.kind == QuestionKind::Matching ? u"#Правильно установленные соответствия номер:  "_qs
                                                               : u"#Верные ответы номер:  "_qs;
            for (int i = 0; i < n; ++i)
                if (j.key[i] == 1)
                    numbers += QString::number(i + 1) + u";  "_qs;
            m_steps.write(numbers);
            m_steps.addLine(QString());
        }
        m_steps.write(u"\r\n   Оценка вопроса:  "_qs);
        // Turns the "Оценка вопроса" label black. The toEnd that follows keeps the red or green
        // format for the verdict from recolouring that label.
        setFormat(m_bold, ReportColour::black);
        m_steps.toEnd();
        if (j.wrong) {
            setFormat(m_bold, ReportColour::red);
            m_steps.write(u"Неправильно"_qs);
        } else {
            setFormat(m_bold, ReportColour::green);
            m_steps.write(u"Правильно"_qs);
        }
        if (j.scoring) {
            // Again cuts the reach-back, so the points format applies only to the points text and
            // not to the verdict word.
            m_steps.toEnd();
            // A maximum outside 1..100 gives a grey warning instead of points. Otherwise the text
            // names the points awarded, or, when fewer than 1 was awarded, the question's price
            // with the plural ending chosen for that number.
            if (j.questionMax < 1 || j.questionMax > 100) {
                setFormat(m_bold, ReportColour::grey);
                m_steps.write(u" [ВНИМАНИЕ! НЕТ НАЧИСЛЕНИЯ БАЛЛОВ ЗА ОТВЕТ] "_qs);
            } else {
                setFormat(m_bold, ReportColour::black);
                if (j.questionPoints >= 1)
                    m_steps.write(u"  Баллы за ответ. Начислено: "_qs + QString::number(j.questionPoints)
                                  + u".  Максимум: "_qs + QString::number(j.questionMax));
                else
                    m_steps.write(u"  Баллы не набраны. Цена вопроса "_qs + QString::number(j.questionMax) + u" балл"_qs
                                  + RunTexts::pluralEnding(j.questionMax));
            }
        }
        m_steps.addLine(QString());
    }
    // Reaches back to the last line break and leaves plain black current for the analysis.
    setFormat(false, ReportColour::black);

    const QString analysis = analysisText(j, style, answers);
    if (!analysis.isEmpty())
        m_steps.addLine(analysis);
}

QString ReportComposer::banner(int endState)
{
    // Any end state other than 1 or 2 gets the stopped banner.
    switch (endState) {
    case 1: return u"ТЕСТ ЗАВЕРШЕН <Получены ответы на все вопросы> "_qs;
    case 2: return u"ТЕСТ ОСТАНОВЛЕН! <Закончен лимит времени теста>"_qs;
    default: return u"ТЕСТ ПРЕРВАН! <Принудительное завершение теста - закрыто окно теста, ошибка программы и т.д.>"_qs;
    }
}

void ReportComposer::finalBlock(int endState, const QString &participant, const QString &testTitle,
                                const EndTexts &texts)
{
    m_steps.addLine(QString());
    // Rules, banner, name block and summary go out as one write, so the single brown setFormat
    // after it colours all of them.
    m_steps.write(kRule + u"\r\n\r\n"_qs + banner(endState) + u"\r\n"_qs + kRule + u"\r\n"_qs
                  + u"\r\nФамилия и имя:  "_qs + participant + u"\r\n"_qs + u"Название теста:  "_qs + testTitle
                  + u"\r\n\r\n"_qs + texts.summary + u"\r\n"_qs);
    setFormat(true, ReportColour::brown);
    // The counts line is always added. The points and result lines are added only when they are
    // non-empty, and all three are written in brown bold.
    m_steps.addLine(texts.counts);
    if (!texts.points.isEmpty())
        m_steps.addLine(u"\r\n"_qs + texts.points);
    if (!texts.result.isEmpty())
        m_steps.addLine(texts.result);
}
