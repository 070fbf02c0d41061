#pragma once
// @short Writes the result report of a test run through the report steps.
//
// The report grows while the run goes on: the header at the start, a read-error line for a
// broken record, one block per question as the participant moves on, and the final block
// with the totals. Every text, colour and the order of steps here is what a teacher reads.

#include "run/Judge.h"
#include "run/ReportSteps.h"

#include <array>
#include <functional>
#include <QByteArray>
#include <QString>

// How the question blocks are written.
struct ReportStyle
{
    bool shortFormat = false; // QFORMAT: the description instead of the question and answers
    int razb = 1; // RAZB: 0 no analysis, 1 for wrong answers, 2 full, 3 detailed
    bool blockRazb = false; // BLOCKRAZB: no analysis whatever the test says
};

// The four texts of the end of a run; the end message and the final block show them.
struct EndTexts
{
    QString summary, counts, points, result;
};

class ReportComposer
{
public:
    // The RTF content of a box of the question window: 0 the question, 1..8 the answers
    // (for typing, box 1 holds the participant's text).
    using BoxRtf = std::function<QByteArray(int box)>;

    explicit ReportComposer(ReportSteps &steps)
        : m_steps(steps)
    { }

    // The header lines (TestRun::headerText) and the name block in brown.
    void header(const QString &headerText, const QString &participant, const QString &testTitle);
    // "\r\n---------\r\n Ошибка чтения вопроса " + position.
    void readError(int position);
    // The block of one judged question: headings and texts, the judgement, the analysis.
    // `description` is the question's description (short format), `answers` the records'
    // OTV1..OTV8 with line marks converted (analysis).
    void question(const Judgement &j, const ReportStyle &style, const QString &description,
                  const std::array<QString, 8> &answers, const BoxRtf &box);
    // The banner, the name block, the summary in brown, then counts, points and result.
    void finalBlock(int endState, const QString &participant, const QString &testTitle, const EndTexts &texts);

    // "#Вы выбрали ответы номер: …" and the other first lines of a judgement.
    static QString captureText(const Judgement &j);
    // Colour of answer k (1..8) in the block: green, blue, red or black.
    static QColor answerColour(const Judgement &j, int k);
    // The analysis text, or empty when the question gets none.
    static QString analysisText(const Judgement &j, const ReportStyle &style, const std::array<QString, 8> &answers);
    // End state 1 all answered, 2 time ran out, 0 stopped.
    static QString banner(int endState);

private:
    void setFormat(bool bold, const QColor &colour);

    ReportSteps &m_steps;
    bool m_bold = true;
};
