/*
 * Maps one record of a test folder to a bank question, along with warnings about what the bank
 * cannot hold. QuestionExport::map builds an ExportedQuestion and hands it to a Mapper, which
 * keeps references to the folder, the record and that output, and writes straight into
 * out.question. Mapper::run first asks QuestionSetup whether the tester could pose the record at
 * all, and marks it skipped if not. Otherwise it fills the name, hidden flag, text and grade, then
 * dispatches on the answer kind to radio, boxes, matching, words or typing. Every text is read
 * from its RTF file and converted by BankText, with pictures numbered through a counter shared by
 * the whole export.
 */
#include "banks/QuestionExport.h"

#include "banks/BankText.h"
#include "clock/Clock.h"
#include "files/IniFile.h"
#include "RtfReader.h"
#include "run/Judge.h"
#include "run/QuestionSetup.h"

#include <QFile>
#include <QFileInfo>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFormat>

namespace {

// Holds references, not copies, of the caller's folder, record and output, so it must not outlive
// the map call that creates it.
class Mapper
{
public:
    Mapper(const QString &folder, const QuestionRecord &record, bank::Format format, int *counter,
           ExportedQuestion &out)
        : m_folder(folder)
        , m_r(record)
        , m_format(format)
        , m_counter(counter)
        , m_out(out)
        , m_q(out.question)
    { }

    void run(const IniFile &pointsIni);

private:
    // Several answers can raise the same problem, so each warning is kept once, in the order first
    // seen.
    void warn(const QString &text)
    {
        if (!m_out.warnings.contains(text))
            m_out.warnings << text;
    }
    // The text of the RTF file as the bank holds it; *empty tells that it has nothing in it.
    bank::Text text(const QString &path, const QString &part, bool *empty = nullptr);
    // Answer numbers count from 1; the part label names the answer in any read warning.
    bank::Text answer(int k, bool *empty = nullptr)
    {
        return text(TestFolder::answerTextPath(m_folder, m_r.number, k), u"ответ "_qs + QString::number(k), empty);
    }

    // Answer k's description, for the report's analysis, as the answer's feedback.
    bank::Text feedback(int k, const bank::Text &answer);
    void radio(const IniFile &pointsIni);
    void boxes();
    void matching();
    void words();
    void typing();

    const QString &m_folder;
    const QuestionRecord &m_r;
    bank::Format m_format;
    int *m_counter;
    ExportedQuestion &m_out;
    bank::Question &m_q;
};

// Reads the RTF into a document with the bank's default font and converts it to a bank text.
bank::Text Mapper::text(const QString &path, const QString &part, bool *empty)
{
    QTextDocument doc;
    doc.setDefaultFont(BankText::defaultFont());
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        RtfReader::Options options;
        options.decodePictures = false; // the pictures go out as the bytes they are
        RtfReader reader(options);
        // On a read error the document keeps what was parsed, so the text is still exported and
        // only a warning names the file.
        const RtfError error = reader.read(file.readAll(), &doc);
        if (error != RtfError::None)
            warn(part + u": файл "_qs + QFileInfo(path).fileName() + u" прочитан не весь ("_qs + rtfErrorText(error)
                 + u')');
    }
    // Pictures count as content: a text holding only an image is not empty, even though its plain
    // text is blank.
    if (empty) {
        bool pictures = false;
        for (const QTextFormat &f : doc.allFormats())
            pictures = pictures || f.isImageFormat();
        *empty = !pictures && BankText::plainText(doc).trimmed().isEmpty();
    }
    // For GIFT the pictures are embedded in the text as data addresses; other formats get them as
    // separate files, numbered through m_counter across the whole export.
    return BankText::fromDocument(
        doc, m_format == bank::Format::Gift ? BankText::Pictures::DataAddresses : BankText::Pictures::Files, m_counter);
}

void Mapper::run(const IniFile &pointsIni)
{
    // The tester's own checks decide whether the record is a question at all.
    QuestionRecord asked = m_r;
    // Forcing the status to "+" lets a reserved record pass the same checks as an active one; the
    // real status still sets hidden below.
    asked.sts = QStringLiteral("+");
    QuestionState state;
    FixedClock clock;
    // Only S and Z records need their choice list for the check; other kinds pass an empty list.
    const bool needsList = m_r.kind() == AnswerKind::S || m_r.kind() == AnswerKind::Z;
    const ChoiceList choices = needsList ? TestFolder::readChoiceList(m_folder, m_r.number) : ChoiceList();
    // The state is a throwaway: only the error from loading it matters here.
    const QuestionSetup::Error error = QuestionSetup::load(state, asked, choices, false, clock);
    if (error != QuestionSetup::Error::None) {
        m_out.skipped = true;
        m_out.reason = u"тестер не может задать этот вопрос: "_qs + QuestionSetup::errorText(error);
        return;
    }
    m_q.name = TestFolder::convertLineMarks(m_r.vpr).simplified();
    m_q.hidden = m_r.sts != u"+";
    m_q.text = text(TestFolder::questionTextPath(m_folder, m_r.number), u"текст вопроса"_qs);
    // A points value below zero, such as the -1 that radio reads as "use the table", clamps to 0
    // here; radio and typing then set the grade themselves.
    m_q.defaultGrade = std::max(0, m_r.points());
    switch (m_r.kind()) {
    case AnswerKind::R: radio(pointsIni); break;
    case AnswerKind::F: boxes(); break;
    case AnswerKind::S: matching(); break;
    case AnswerKind::Z: words(); break;
    case AnswerKind::V: typing(); break;
    case AnswerKind::None: break;
    }
    if (m_format == bank::Format::Gift) {
        if (m_q.hidden)
            warn(u"вопрос в резерве (статус «-»): в GIFT статус не сохраняется"_qs);
        if (m_r.kind() != AnswerKind::V && m_q.defaultGrade != 1)
            warn(u"баллы за ответ ("_qs + QString::number(m_q.defaultGrade, 'g', 6)
                 + u") в GIFT не сохраняются: в банке вопрос будет стоить 1 балл"_qs);
    }
}

bank::Text Mapper::feedback(int k, const bank::Text &answer)
{
    // otv is indexed from 0 while k counts from 1; line marks and CRLF are normalised before the
    // comparison below.
    const QString d = TestFolder::convertLineMarks(m_r.otv[k - 1]).replace(u"\r\n"_qs, u"\n"_qs).trimmed();
    // "-" and the no-description marker count as having no description.
    if (d.isEmpty() || d == u"-" || d == u"<НЕТ ОПИСАНИЯ>")
        return {};
    // A description that only repeats the answer is what the import makes anyway.
    const QString plain = answer.format == bank::TextFormat::Plain
                              ? answer.text
                              : QTextDocumentFragment::fromHtml(answer.text).toPlainText();
    // Whitespace is collapsed on both sides, so a description "Paris" next to an answer
    // "<p>Paris</p>" gives no feedback.
    if (d.simplified() == plain.simplified())
        return {};
    return bank::Text{d, bank::TextFormat::Plain, {}};
}

void Mapper::radio(const IniFile &pointsIni)
{
    m_q.type = QStringLiteral("multichoice");
    m_q.single = true;
    const int n = m_r.answerCount();
    // res holds a 'V' at the right answer; indexOf plus one makes it 1-based, e.g. "NNVNNNNN"
    // gives 3.
    const int correct = int(m_r.res.indexOf(u'V')) + 1;
    PointsTable table;
    bool useTable = m_r.points() == -1;
    if (useTable) {
        // All eight table slots are read, whatever the answer count.
        for (int k = 1; k <= 8; ++k)
            table.points[k - 1] = TestFolder::readPoints(pointsIni, m_r.number, k);
        // The table is used only when every possible pick yields valid points; the first invalid
        // pick ends the loop.
        for (int picked = 1; picked <= n && useTable; ++picked)
            useTable = Judge::tablePoints(table, picked, correct).valid;
        if (!useTable)
            warn(u"таблица баллов Ballstab.ini неверна: выгружен только верный ответ, 1 балл"_qs);
    }
    const int max = useTable ? table.points[correct - 1] : 0;
    // Fractions are relative to the right answer's points: a table of 5, 2, 0 with answer 1 right
    // gives 100, 40 and 0. With BLS -1 and a bad table, the grade falls back to 1.
    m_q.defaultGrade = useTable ? max : m_r.points() == -1 ? 1 : std::max(0, m_r.points());
    for (int k = 1; k <= n; ++k) {
        bank::Answer a;
        a.text = answer(k);
        a.feedback = feedback(k, a.text);
        // The right answer always gets 100, whatever the table holds for it.
        a.fraction = k == correct ? 100 : useTable ? 100.0 * table.points[k - 1] / max : 0;
        m_q.answers << a;
    }
}

void Mapper::boxes()
{
    m_q.type = QStringLiteral("multichoice");
    m_q.single = false;
    const int n = m_r.answerCount();
    // Only the first n positions are counted, since res always has room for eight.
    const int right = int(m_r.res.left(n).count(u'V'));
    for (int k = 1; k <= n; ++k) {
        bank::Answer a;
        a.text = answer(k);
        a.feedback = feedback(k, a.text);
        // The right answers share 100 equally and each wrong one takes -100: with 2 of 4 right,
        // the fractions are 50, 50, -100, -100.
        a.fraction = m_r.correct(k) ? 100.0 / right : -100;
        m_q.answers << a;
    }
}

void Mapper::matching()
{
    m_q.type = QStringLiteral("matching");
    const ChoiceList list = TestFolder::readChoiceList(m_folder, m_r.number);
    const QStringList lines = list.offered();
    QList<bool> used(lines.size(), false);
    for (int k = 1; k <= m_r.answerCount(); ++k) {
        // matchLine is an index into the offered lines; an out-of-range or blank line drops that
        // answer.
        const int line = m_r.matchLine(k);
        if (line < 0 || line >= lines.size() || lines[line].trimmed().isEmpty()) {
            warn(u"для ответа "_qs + QString::number(k) + u" не задана строка списка: ответ не выгружен"_qs);
            continue;
        }
        // Marking the line lets the loop below add only the unmatched lines as distractors.
        used[line] = true;
        m_q.subquestions << bank::Subquestion{answer(k), lines[line].trimmed()};
    }
    // Lines no answer is matched with stay in the bank as answers without a question.
    for (int i = 0; i < lines.size(); ++i) {
        // Blank lines never become distractors.
        if (!used[i] && !lines[i].trimmed().isEmpty())
            m_q.subquestions << bank::Subquestion{bank::Text{QString(), bank::TextFormat::Plain, {}},
                                                  lines[i].trimmed()};
    }
    if (list.orig)
        warn(u"требование выбирать разные строки списка («Проверять на совпадение») не переносится"_qs);
}

void Mapper::words()
{
    m_q.type = QStringLiteral("shortanswer");
    const ChoiceList list = TestFolder::readChoiceList(m_folder, m_r.number);
    // The list's orig flag doubles as the case-sensitivity setting of the short answer.
    m_q.useCase = list.orig;
    // Each non-blank line becomes a fully right answer, trimmed.
    for (const QString &line : list.lines) {
        if (line.trimmed().isEmpty())
            continue;
        bank::Answer a;
        a.text = bank::Text{line.trimmed(), bank::TextFormat::Plain, {}};
        a.fraction = 100;
        m_q.answers << a;
    }
    if (list.orig && m_format == bank::Format::Gift)
        warn(u"проверка с учётом регистра в GIFT не сохраняется"_qs);
}

void Mapper::typing()
{
    m_q.type = QStringLiteral("essay");
    // An essay is worth at least 1 point, whereas the other kinds may end at 0.
    m_q.defaultGrade = std::max(1, m_r.points());
    bool empty = true;
    // The typing box's starting text becomes the response template only when it has text or
    // pictures.
    const bank::Text start = answer(1, &empty);
    if (empty)
        return;
    m_q.responseTemplate = start;
    if (m_format == bank::Format::Gift)
        warn(u"начальный текст поля ввода в GIFT не сохраняется"_qs);
}

} // namespace

// The location is set before mapping, so a skipped question still names its record.
ExportedQuestion QuestionExport::map(const QString &folder, const QuestionRecord &record, const IniFile &pointsIni,
                                     bank::Format format, int *pictureCounter)
{
    ExportedQuestion out;
    out.question.location = u"запись "_qs + TestFolder::section(record.number);
    Mapper(folder, record, format, pictureCounter, out).run(pointsIni);
    return out;
}
