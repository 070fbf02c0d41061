/*
 * Drives one computer's test session. It picks a category and test from the catalogue, checks that
 * a run may start, and starts it with a report header and a fresh journal. The journal is kept
 * current as answers, ticks and the end come in, and the report is saved through ResultsStore.
 * m_journal, m_journalOn and m_journalWritten are shared state: answered, ticked, ended and the
 * save's report-named callback rewrite the journal, a completed save deletes it, and resume adopts
 * one after RunReplay has rebuilt the run from it. chooseCategory must come before chooseTest, and
 * prepare before begin.
 */
#include "run/RunSession.h"

#include "files/CaselessPath.h"
#include "results/SafeWrite.h"
#include "results/SaveFault.h"
#include "run/AnswerLine.h"
#include "settings/TesterSettings.h"

#include "RtfWriter.h"

#include <functional>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kTicksPerWrite = 10; // the clock is written down every ten seconds of a run

// The position of `name` among count names: the exact one first, else one that differs only in
// case, as a name typed on Windows finds its folder.
int findName(int count, const std::function<QString(int)> &nameAt, const QString &name)
{
    // Example: among "физика" and "Физика", a search for "Физика" finds index 1 in the exact pass,
    // though index 0 would match caselessly. The result is -1 when neither pass matches.
    for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive})
        for (int i = 0; i < count; ++i)
            if (nameAt(i).compare(name, cs) == 0)
                return i;
    return -1;
}

} // namespace

RunSession::RunSession(const QString &programDir, const ComputerIdentity &identity, const TesterSettings &settings,
                       const QString &day, Clock &clock)
    : m_programDir(programDir)
    , m_identity(identity)
    , m_settings(settings)
    , m_day(day)
    , m_clock(clock)
    , m_composer(std::make_unique<ReportComposer>(m_steps))
{ }

RunSession::~RunSession() = default;

// ---------------------------------------------------------------- catalogue and choice

int RunSession::scanCategories()
{
    // A rescan forgets the chosen category and its tests, so both must be chosen again.
    m_tests.clear();
    m_categories = Catalogue::scanCategories(m_settings.testsDir);
    m_category.clear();
    return Catalogue::totalTests(m_categories);
}

void RunSession::chooseCategory(int index)
{
    // The folder's own name: a label cut at its first ':' would lose the rest of "Физика: 9 класс".
    m_category = index >= 0 && index < m_categories.size() ? m_categories[index].name : QString();
    // An index out of range clears the category and the test list.
    m_tests = m_category.isEmpty() ? QVector<Catalogue::Test>() : Catalogue::scanTests(m_settings.testsDir, m_category);
    // The day counter stays 0 until a test is chosen and reads it.
    m_counter = 0;
}

RunSession::TestChoice RunSession::chooseTest(int index)
{
    const bool listed = index >= 0 && index < m_tests.size();
    // An index off the list gives None, and a listed test whose test.ini is gone gives Missing.
    // Either way the previous choice is cleared, so prepare then refuses with NoTest.
    if (!listed || !CaselessPath::exists(m_tests[index].iniPath)) {
        m_props = TestProperties{};
        m_testFile.clear();
        m_testFolder.clear();
        m_testTitle.clear();
        return listed ? TestChoice::Missing : TestChoice::None;
    }
    m_testFile = m_tests[index].iniPath;
    m_testFolder = QFileInfo(m_testFile).absolutePath() + QDir::separator();
    m_testTitle = m_tests[index].desc;
    // The counter is read only after m_testFolder is set, because location() is built from it.
    readDayCounter();
    m_props = TestFolder::readProperties(m_testFolder);
    // The test's own save type replaces the previous one and resets whether Save is offered.
    setSaveType(m_props.type);
    return TestChoice::Chosen;
}

void RunSession::chooseOutside(const QString &category, const QString &testFolder, const QString &title)
{
    // Unlike chooseTest, this leaves the test list and save type as they were and does not check
    // test.ini; prepare checks that the file exists.
    m_category = category;
    m_testFolder = testFolder;
    m_testTitle = title;
    m_testFile = TestFolder::filePath(m_testFolder, TestFolder::kTestIni);
    m_props = TestFolder::readProperties(m_testFolder);
    readDayCounter();
}

int RunSession::findCategory(const QString &name) const
{
    return findName(
        int(m_categories.size()), [this](int i) { return m_categories[i].name; }, name);
}

int RunSession::findTest(const QString &folderName) const
{
    // Matches the name of the folder holding each test.ini, not the test's title.
    return findName(
        int(m_tests.size()), [this](int i) { return QFileInfo(m_tests[i].iniPath).dir().dirName(); }, folderName);
}

int RunSession::findTestFolder(const QString &folder) const
{
    // Cleaned absolute paths are compared exactly, with no case folding, unlike findName.
    for (int t = 0; t < m_tests.size(); ++t)
        if (QDir::cleanPath(QFileInfo(m_tests[t].iniPath).absolutePath()) == QDir::cleanPath(folder))
            return t;
    return -1;
}

ResultsStore::Location RunSession::location() const
{
    return {m_settings.resultsDir(m_programDir), m_day, m_category, QDir(m_testFolder).dirName()};
}

void RunSession::setSaveType(int code)
{
    m_saveType.code = code;
    // Save is offered before the run ends only for save types that do not save themselves.
    m_savePossible = !m_saveType.autoSave();
}

void RunSession::readDayCounter()
{
    m_counter = m_testFolder.isEmpty() ? 0 : ResultsStore::readDayCounter(location(), m_identity.compId);
}

// ---------------------------------------------------------------- start

RunSession::StartRefusal RunSession::prepare()
{
    // The checks run in this order and the first failure is reported. For example, CompID 0 is
    // reported even when no name is typed.
    if (!ResultsStore::canStartRun(m_counter))
        return StartRefusal::DayLimit;
    if (m_identity.compId == 0)
        return StartRefusal::NoCompId;
    if (m_categories.isEmpty())
        return StartRefusal::NoTests;
    if (m_participant.name.isEmpty())
        return StartRefusal::NoName;
    if (m_category.isEmpty() || m_tests.isEmpty())
        return StartRefusal::NoCategory;
    if (m_testFile.isEmpty())
        return StartRefusal::NoTest;
    // Checked before the results folders are made, which would refuse a folder that is gone.
    if (!CaselessPath::exists(m_testFile))
        return StartRefusal::TestGone;
    // Results folders are made here only for save types that save themselves.
    if (m_saveType.autoSave() && !ResultsStore::tryMkDir(location(), m_testFolder))
        return StartRefusal::NoResultsFolder;
    // prepare returns how many questions are asked; 0 refuses the start.
    if (m_run.prepare(m_testFolder, m_props, m_saveType.code, RunOptions::from(m_settings), m_clock) == 0)
        return StartRefusal::NoQuestions;
    return StartRefusal::None;
}

QString RunSession::refusalText(StartRefusal refusal) const
{
    switch (refusal) {
    case StartRefusal::None:
    case StartRefusal::NoName:
    case StartRefusal::TestGone: return QString();
    case StartRefusal::DayLimit:
        return u"Ошибка чтения папки результатов тестов  "_qs
               + QDir::toNativeSeparators(m_day + u'/' + location().subPath())
               + u"\r\nВозможная причина - сохранено больше 99 тестов за сегодня\r\n"_qs
               + u"<Число сохраненных тестов за день:  "_qs + QString::number(m_counter) + u'>';
    case StartRefusal::NoCompId:
        return u"Идентификатор Veritor не должен быть равен 0!\r\nНажмите F2 и установите CompID от 1 до 99\r\n"
               "CompID должен быть уникальным для каждого компьютера с Veritor"_qs;
    case StartRefusal::NoTests: return u"Не найдено тестов!"_qs;
    case StartRefusal::NoCategory: return u"Выберите категорию теста."_qs;
    case StartRefusal::NoTest: return u"Выберите тест из списка."_qs;
    case StartRefusal::NoResultsFolder: return u"Невозможно создать папку для сохранения тестов!"_qs;
    case StartRefusal::NoQuestions: return u"Не найдено вопросов"_qs;
    }
    return QString();
}

QString RunSession::refusalTitle(StartRefusal refusal)
{
    return refusal == StartRefusal::NoQuestions ? u"Ошибка!"_qs : QString();
}

void RunSession::clearReport()
{
    m_lastSaveMessage.clear();
    m_failureText.clear();
    m_lastReportPath.clear();
    m_steps.clear();
    m_composer = std::make_unique<ReportComposer>(m_steps);
}

void RunSession::begin()
{
    m_run.start(m_clock.now());
    clearReport();
    // The header's day number is the counter plus one, the same value the journal keeps as
    // dayNumber, so a replay writes the same header.
    m_composer->header(m_run.headerText(m_identity.compId, m_counter + 1), m_participant.display(), m_testTitle);

    // A journal still there (a result not saved, a run put off at the start) is kept aside.
    if (QFileInfo::exists(journalPath()))
        setJournalAside();
    // The old journal is renamed, not deleted, and the new run's journal takes the plain name.
    m_journal = RunJournal();
    m_journal.begin(m_run);
    // These fields come from the session, not from the run.
    m_journal.compId = m_identity.compId;
    m_journal.category = m_category;
    m_journal.testTitle = m_testTitle;
    m_journal.participantName = m_participant.name;
    m_journal.participantGroup = m_participant.group;
    m_journal.dayNumber = m_counter + 1;
    m_journal.resultsDir = m_settings.resultsDir(m_programDir);
    // The file system kind at the start lets a later save tell whether the results folder is still
    // the same one; see expectedResultsKind.
    m_journal.resultsKind = SaveFault::fileSystemKind(m_journal.resultsDir);
    // Clears any earlier run's report still pending completion.
    m_pendingSave = {};
    m_journalOn = true;
    m_journalTicks = 0;
    // Written at once, so a crash before the first answer still leaves the run on disk.
    writeJournal();
}

void RunSession::beginExam(bool examOn, const QString &unavailableReason)
{
    m_examLog.begin(examOn, unavailableReason);
    const QString line = m_examLog.unavailableLine();
    if (line.isEmpty())
        return;
    m_steps.toEnd();
    m_steps.addLine(line);
    m_steps.setFormat(true, false, ReportColour::maroon);
    m_steps.toEnd();
    // Unlike writeNote, the format is not set back to black here. reasonInHeader records that the
    // reason is already in the report.
    m_examLog.reasonInHeader = true;
}

// ---------------------------------------------------------------- during the run

void RunSession::answered(const Capture &capture, const Judgement &judged, const QByteArray &typedRtf)
{
    // Without a journal, either none begun or already removed after a save, the answer is not kept
    // on disk.
    if (!m_journalOn)
        return;
    m_journal.addAnswer(m_run, capture, judged, typedRtf);
    writeJournal();
}

void RunSession::ended()
{
    if (!m_journalOn)
        return;
    m_journal.markFinished(m_run);
    writeJournal();
}

void RunSession::ticked()
{
    // The tick count grows only while the journal is on and Running, so ticks after markFinished
    // do nothing. Every tenth counted tick (10, 20, 30…) writes the elapsed time.
    if (!m_journalOn || m_journal.state != RunJournal::State::Running || ++m_journalTicks % kTicksPerWrite)
        return;
    m_journal.elapsed = m_run.elapsed();
    writeJournal();
}

void RunSession::finishReport()
{
    m_composer->finalBlock(m_run.endState(), m_participant.display(), m_testTitle, m_run.texts());
    if (!m_examLog.on)
        return;
    m_steps.toEnd();
    for (const QString &line : m_examLog.reportLines()) {
        m_steps.addLine(line);
        // Exam lines are grey when no attempts were logged, and red otherwise.
        m_steps.setFormat(true, false, m_examLog.attempts.isEmpty() ? ReportColour::grey : ReportColour::red);
        m_steps.toEnd();
    }
}

// ---------------------------------------------------------------- save

RunSession::SaveOutcome RunSession::save(SaveMode mode)
{
    // For a hand-saved type the run's end only turns Save on.
    if (mode == SaveMode::AtRunEnd && !m_saveType.autoSave()) {
        m_savePossible = true;
        return SaveOutcome::WaitsForHand;
    }
    if (m_document.isEmpty())
        return SaveOutcome::NothingToSave;

    ResultsStore::SaveRequest request;
    request.where = location();
    request.testFolder = m_testFolder;
    request.compId = m_identity.compId;
    request.counter = m_counter;
    request.now = m_clock.now();
    request.log.compId = m_identity.compId;
    request.log.name = m_participant.name;
    request.log.group = m_participant.group;
    request.log.category = m_category;
    request.log.title = m_testTitle;
    request.log.tail = m_run.logTail();
    // A report already written is completed, never written twice; a share that drops shows.
    request.pending = m_pendingSave;
    // 0 unless the journal is on and the results folder setting is unchanged since the start.
    request.expectedKind = expectedResultsKind();
    // Called once the report's name is chosen. The journal switches to Saving with that name, so a
    // crash mid-save leaves a journal that knows which report was being written.
    request.onReportNamed = [this](const ResultsStore::Pending &pending) {
        if (!m_journalOn)
            return;
        m_journal.state = RunJournal::State::Saving;
        m_journal.save = pending;
        writeJournal();
    };

    // The answers question by question, from the journal that holds them until the save is done.
    if (m_journalOn)
        request.answersLine = [this, now = request.now](const QString &reportKey) {
            return AnswerLine::make(m_journal, m_run, reportKey, now);
        };

    // The saved and test-folder paragraphs are added to the steps before RtfWriter writes
    // m_document.
    const auto writeReport = [this](const QString &saveLines) {
        m_steps.toEnd();
        m_steps.addLine(ResultsStore::savedParagraph(saveLines));
        m_steps.addLine(ResultsStore::testFolderParagraph(m_testFolder));
        return RtfWriter().write(&m_document);
    };
    const ResultsStore::SaveResult result = ResultsStore::save(request, writeReport);
    m_lastSaveMessage = result.message;
    m_lastReportPath = result.reportPath;
    // Kept so that a retry completes this report instead of writing a new one.
    m_pendingSave = result.pending;
    if (result.reportWritten())
        m_counter = result.counter;
    // Whatever failed, the result stays on screen and in the journal, to be saved again.
    if (result.retryByHand()) {
        // "Not lost" holds only while the journal keeps the result.
        m_failureText = result.message;
        // When no written journal holds the result, the store's retry text is replaced with the
        // journal note and a warning not to close the program.
        if (!(m_journalOn && m_journalWritten))
            m_failureText.replace(
                ResultsStore::retryText(),
                u"\r\n\r\n"_qs + journalNote()
                    + u"\r\nНе закрывайте программу: устраните причину и нажмите \"Сохранить\" еще раз."_qs);
        m_steps.toEnd();
        m_steps.addLine(m_failureText);
        m_savePossible = true;
        return SaveOutcome::Failed;
    }
    m_failureText.clear();
    // Only a save that did not fail removes the journal.
    journalSaved();
    m_savePossible = false;
    // For save types with code 2 and above, an end-of-run save replaces the report on screen with
    // the summary. A hand save keeps the full report.
    if (mode == SaveMode::AtRunEnd && m_saveType.code >= 2) {
        writeSummary();
        return SaveOutcome::SavedSummaryShown;
    }
    return SaveOutcome::Saved;
}

void RunSession::writeSummary()
{
    // The participant sees a short summary; the full report is in the saved file.
    const EndTexts &t = m_run.texts();
    // Clearing the steps removes the full report from the screen.
    m_steps.clear();
    m_steps.write(u"\r\nФамилия и имя:  "_qs + m_participant.display() + u"\r\n"_qs + u"Название теста:  "_qs
                  + m_testTitle + u"\r\n\r\n"_qs + u"__ Результаты теста __ "_qs);
    m_steps.setFormat(true, false, ReportColour::black);
    m_steps.addLine(QString());
    m_steps.addLine(QString());
    m_steps.addLine(t.summary);
    if (m_saveType.showCounts()) {
        m_steps.write(t.counts);
        m_steps.addLine(QString());
        m_steps.addLine(QString());
    }
    // Points and the result text appear only when the save type allows them and they are not
    // empty.
    if (m_saveType.showPoints() && !t.points.isEmpty()) {
        m_steps.write(t.points);
        m_steps.addLine(QString());
        m_steps.addLine(QString());
    }
    if (m_saveType.showResultText() && !t.result.isEmpty()) {
        m_steps.write(t.result);
        m_steps.setFormat(true, false, ReportColour::maroon);
        m_steps.addLine(QString());
        m_steps.addLine(QString());
    }
    m_steps.write(u"\r\nРезультаты теста сохранены."_qs);
    m_steps.setFormat(true, false, ReportColour::grey);
}

// ---------------------------------------------------------------- journal

QString RunSession::journalPath() const
{
    // The journal lives in the Results folder under the settings directory, not in the configured
    // results folder.
    return RunJournal::filePath(SettingsPaths::dirPath(m_programDir) + QStringLiteral("Results/"), m_identity.compId);
}

void RunSession::writeJournal()
{
    // A journal that cannot be written (the local disk full) does not stop the run: the
    // participant goes on, only a crash would then lose the answers.
    m_journal.day = m_day;
    // The reason is cleared first, so journalNote reports only the last write's failure.
    m_journalWhy.clear();
    m_journalWritten = m_journal.write(journalPath(), &m_journalWhy);
}

QString RunSession::journalNote() const
{
    if (m_journalOn && m_journalWritten)
        return u"Результат записан в журнал прохождения:\r\n"_qs + QDir::toNativeSeparators(journalPath())
               + u"\r\nи будет предложен для сохранения при следующем запуске программы."_qs;
    return u"Журнала прохождения нет"_qs + (m_journalWhy.isEmpty() ? QString() : u" ("_qs + m_journalWhy + u')')
           + u": результат есть только на экране и пропадет при закрытии программы."_qs;
}

void RunSession::journalSaved()
{
    if (m_journalOn) {
        // The folder is synced after the removal so the deletion itself reaches the disk.
        QFile::remove(journalPath());
        SafeWrite::syncFolder(QFileInfo(journalPath()).absolutePath());
    }
    // From here, no journal writes happen until begin or resume.
    m_journalOn = false;
    // A save completed for another day or test raised that counter, not this one's.
    if (!m_lastReportPath.startsWith(location().testResultDir()))
        readDayCounter();
}

bool RunSession::journalLeft() const
{
    // A rewrite cut off between its temporary file getting a name and the rename leaves it.
    const QFileInfo info(journalPath());
    // Leftovers are the journal's name, a dot and six characters, hidden files included. They are
    // removed before checking whether the journal itself remains.
    for (const QString &left : info.dir().entryList({info.fileName() + u".??????"_qs}, QDir::Files | QDir::Hidden))
        QFile::remove(info.dir().filePath(left));
    return QFileInfo::exists(info.filePath());
}

QString RunSession::setJournalAside() const { return RunJournal::setAside(journalPath(), m_clock.now()); }

quint64 RunSession::expectedResultsKind() const
{
    const bool sameFolder =
        QDir::cleanPath(m_journal.resultsDir) == QDir::cleanPath(m_settings.resultsDir(m_programDir));
    return m_journalOn && sameFolder ? m_journal.resultsKind : 0;
}

RunSession::Resumption RunSession::resume(RunJournal journal, const RunReplay::BoxLoader &boxes)
{
    const QDateTime now = m_clock.now();
    clearReport();
    // now is both the time on the resume line and the time recorded in the journal below, so a
    // later replay places the same line at the same answer.
    const RunReplay::Result rebuilt = RunReplay::rebuild(journal, m_run, *m_composer, m_steps, m_clock, boxes, now);
    Resumption result;
    // On failure the steps are cleared, and the session's journal and flags stay as they were.
    if (!rebuilt.ok) {
        m_steps.clear();
        result.error = rebuilt.error;
        return result;
    }
    m_journal = std::move(journal);
    m_journalOn = true;
    m_journalTicks = 0;
    // A save cut off mid-way becomes pending again, so it is completed rather than written anew.
    m_pendingSave = m_journal.save;
    result.ok = true;
    result.running = m_journal.state == RunJournal::State::Running;
    result.next = rebuilt.next;
    if (result.running) {
        // Only a running journal is rewritten here. It records the resume at the current answer
        // count, which RunReplay compares with answers replayed, and the elapsed time the replay
        // reached. An ended journal stays as it was read.
        m_journal.resumes.append({int(m_journal.answers.size()), now});
        m_journal.elapsed = m_run.elapsed();
        writeJournal();
    }
    return result;
}
