// StartForm: the run journal. It is kept while a run goes on (after every answer and skip,
// and every ten seconds of the clock), notes the end and the report being saved, and is
// removed once the result is saved. At the next start a journal left behind by a crash is
// offered: the run goes on where it stopped, or its ended result is saved; declined, it is
// set aside, never deleted.

#include "StartForm.h"

#include "TestForm.h"
#include "TesterContext.h"
#include "clock/Ticker.h"
#include "results/SafeWrite.h"
#include "results/SaveFault.h"
#include "run/ReportComposer.h"
#include "run/ReportDocument.h"
#include "run/RunReplay.h"
#include "settings/TesterSettings.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

namespace {

constexpr int kTicksPerWrite = 10; // the clock is written down every ten seconds of a run

const QString kTitle = QStringLiteral("Veritor");

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString StartForm::journalPath() const
{
    return RunJournal::filePath(SettingsPaths::dirPath(m_ctx.programDir) + QStringLiteral("Results/"),
                                m_ctx.identity.compId);
}

void StartForm::setUpJournal()
{
    m_testForm->onAnswered = [this](const Capture &capture, const Judgement &judged, const QByteArray &typedRtf) {
        if (!m_journalOn)
            return;
        m_journal.addAnswer(m_run, capture, judged, typedRtf);
        journalWrite();
    };
    m_testForm->onEnded = [this] {
        if (!m_journalOn)
            return;
        m_journal.markFinished(m_run);
        journalWrite();
    };
    // The question window's clock ticks it first; then the time used is written down now and then.
    connect(m_testForm->tim, &Ticker::tick, this, [this] {
        if (!m_journalOn || m_journal.state != RunJournal::State::Running || ++m_journalTicks % kTicksPerWrite)
            return;
        m_journal.elapsed = m_run.elapsed();
        journalWrite();
    });
}

void StartForm::journalBegin()
{
    // A journal still there (a result not saved, a run put off at the start) is kept aside.
    if (QFileInfo::exists(journalPath()))
        setJournalAside();
    m_journal = RunJournal();
    m_journal.begin(m_run);
    m_journal.compId = m_ctx.identity.compId;
    m_journal.category = m_category;
    m_journal.testTitle = comb->currentText();
    m_journal.participantName = m_participant.name;
    m_journal.participantGroup = m_participant.group;
    m_journal.dayNumber = m_counter + 1;
    m_journal.resultsDir = m_ctx.resultsDir();
    m_journal.resultsKind = SaveFault::fileSystemKind(m_journal.resultsDir);
    m_pendingSave = {};
    m_journalOn = true;
    m_journalTicks = 0;
    journalWrite();
}

void StartForm::journalWrite()
{
    // A journal that cannot be written (the local disk full) does not stop the run: the
    // participant goes on, only a crash would then lose the answers.
    m_journal.day = m_ctx.start.day;
    m_journalWhy.clear();
    m_journalWritten = m_journal.write(journalPath(), &m_journalWhy);
}

QString StartForm::journalNote() const
{
    if (m_journalOn && m_journalWritten)
        return u"Результат записан в журнал прохождения:\r\n"_qs + QDir::toNativeSeparators(journalPath())
            + u"\r\nи будет предложен для сохранения при следующем запуске программы."_qs;
    return u"Журнала прохождения нет"_qs + (m_journalWhy.isEmpty() ? QString() : u" ("_qs + m_journalWhy + u')')
        + u": результат есть только на экране и пропадет при закрытии программы."_qs;
}

bool StartForm::resultUnsaved() const
{
    return m_savePossible && butSave->isEnabled() && butSave->isVisible();
}

void StartForm::journalSaving(const ResultsStore::Pending &pending)
{
    if (!m_journalOn)
        return;
    m_journal.state = RunJournal::State::Saving;
    m_journal.save = pending;
    journalWrite();
}

void StartForm::journalSaved()
{
    if (m_journalOn) {
        QFile::remove(journalPath());
        SafeWrite::syncFolder(QFileInfo(journalPath()).absolutePath());
    }
    m_journalOn = false;
    // A save completed for another day or test raised that counter, not this one's.
    if (!m_lastReportPath.startsWith(location().testResultDir()))
        setTestByDay();
}

QString StartForm::setJournalAside()
{
    return RunJournal::setAside(journalPath(), m_ctx.clock().now());
}

quint64 StartForm::expectedResultsKind() const
{
    const bool sameFolder = QDir::cleanPath(m_journal.resultsDir) == QDir::cleanPath(m_ctx.resultsDir());
    return m_journalOn && sameFolder ? m_journal.resultsKind : 0;
}

void StartForm::offerJournal()
{
    if (std::exchange(m_journalOffered, true) || m_journalOn || m_testForm->running() || m_ctx.identity.compId == 0)
        return;
    const QString path = journalPath();
    // A rewrite cut off between its temporary file getting a name and the rename leaves it.
    const QFileInfo info(path);
    for (const QString &left : info.dir().entryList({info.fileName() + u".??????"_qs}, QDir::Files | QDir::Hidden))
        QFile::remove(info.dir().filePath(left));
    if (!QFileInfo::exists(path))
        return;
    Dialogs &d = m_ctx.dialogs();
    QString error;
    std::optional<RunJournal> journal = RunJournal::read(path, &error);
    if (!journal) {
        const QString aside = setJournalAside();
        d.warning(kTitle, u"Журнал прерванного теста не удалось прочитать:\r\n"_qs + native(path) + u"\r\nПричина: "_qs
                              + error + u"\r\nЖурнал отложен в файл:\r\n"_qs + native(aside));
        return;
    }
    const bool running = journal->state == RunJournal::State::Running;
    const Answer answer = d.question(kTitle, journal->question(), Buttons::YesNo, Icon::Question);
    // Going on with someone's run, or putting it aside, is the supervisor's decision.
    if (!m_ctx.adminPasswordMatches(QString())) {
        const QString purpose = answer != Answer::Yes ? u"Отложить прерванный тест"_qs
            : running                                ? u"Продолжить прерванный тест"_qs
                                                     : u"Сохранить результаты прерванного теста"_qs;
        if (!d.adminPassword(purpose, [this](const QString &entry) { return m_ctx.adminPasswordMatches(entry); }))
            return; // the journal stays for the next start
    }
    if (answer != Answer::Yes) {
        const QString aside = setJournalAside();
        if (aside.isEmpty())
            d.warning(kTitle, u"Журнал теста не удалось отложить:\r\n"_qs + native(path));
        else
            d.information(kTitle, u"Журнал теста отложен в файл:\r\n"_qs + native(aside)
                                      + u"\r\nПрочитать его: veritool journal <файл>"_qs);
        return;
    }
    resumeJournal(std::move(*journal));
}

void StartForm::resumeJournal(RunJournal journal)
{
    Dialogs &d = m_ctx.dialogs();
    const QDateTime now = m_ctx.clock().now();

    // The start window chooses the journal's test, as the supervisor did.
    int category = -1, test = -1;
    for (int c = 0; c < m_categories.size() && category < 0; ++c)
        if (m_categories[c].name == journal.category)
            category = c;
    if (category >= 0) {
        comDir->setCurrentIndex(category);
        for (int t = 0; t < m_tests.size() && test < 0; ++t)
            if (QDir::cleanPath(QFileInfo(m_tests[t].iniPath).absolutePath()) == QDir::cleanPath(journal.testFolder))
                test = t;
        if (test >= 0)
            comb->setCurrentIndex(test);
    }
    if (test < 0) {
        // Not in the catalogue any more (another tests folder): the journal's own names.
        const QSignalBlocker block(comb);
        comb->addItem(journal.testTitle);
        comb->setCurrentIndex(comb->count() - 1);
        m_category = journal.category;
        m_testFolder = journal.testFolder;
        m_testFile = TestFolder::filePath(m_testFolder, TestFolder::kTestIni);
        m_props = TestFolder::readProperties(m_testFolder);
        setTestByDay();
    }
    decodeSaveType(journal.saveType);
    setParticipant({journal.participantName, journal.participantGroup});

    m_lastSaveMessage.clear();
    m_lastReportPath.clear();
    if (!m_steps)
        m_steps = std::make_unique<ReportDocument>(RxRes->document());
    static_cast<ReportDocument *>(m_steps.get())->clear();
    m_composer = std::make_unique<ReportComposer>(*m_steps);
    setVisTest(false);

    // The question window's own boxes give the texts their RTF, as they did during the run.
    TestForm &form = *m_testForm;
    const QString folder = journal.testFolder;
    const auto boxes = [&form, &folder](int number, int box, bool readError) {
        TextBox *b = box == 0 ? form.RxVopr : form.answers->RxOtv[std::clamp(box, 1, 8) - 1];
        b->clear();
        if (readError) {
            if (box == 0)
                b->setPlainText(u"Ошибка чтения вопроса!"_qs);
        } else {
            b->loadFile(box == 0 ? TestFolder::questionTextPath(folder, number)
                                 : TestFolder::answerTextPath(folder, number, box));
        }
        return b->rtf();
    };
    const RunReplay::Result rebuilt =
        RunReplay::rebuild(journal, m_run, *m_composer, *m_steps, m_ctx.clock(), boxes, now);
    form.answers->clear();
    form.RxVopr->clear();
    if (!rebuilt.ok) {
        static_cast<ReportDocument *>(m_steps.get())->clear();
        setVisTest(true);
        const QString aside = setJournalAside();
        d.warning(kTitle, u"Прерванный тест нельзя продолжить: "_qs + rebuilt.error + u"\r\nЖурнал отложен в файл:\r\n"_qs
                              + native(aside));
        return;
    }

    m_journal = std::move(journal);
    m_journalOn = true;
    m_journalTicks = 0;
    m_pendingSave = m_journal.save;
    if (m_journal.state == RunJournal::State::Running) {
        m_journal.resumes.append({int(m_journal.answers.size()), now});
        m_journal.elapsed = m_run.elapsed();
        journalWrite();
        if (m_ctx.settings.oneTestZap)
            BitBtnOK->setEnabled(false);
        examBegin();
        hide();
        m_testForm->resume(m_run, *m_composer, m_participant.display(), rebuilt.next);
        examHold();
        return;
    }
    // An ended run: its final block, then the save as its type wants it (at once, or by the button).
    runFinished();
}
