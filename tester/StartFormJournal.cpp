// StartForm: the run journal's side on screen. The run session keeps the journal while a run
// goes on (after every answer and skip, and every ten seconds of the clock), notes the end and
// the report being saved, and removes it once the result is saved. At the next start a journal
// left behind by a crash is offered here: the run goes on where it stopped, or its ended result
// is saved; declined, it is set aside, never deleted.

#include "StartForm.h"

#include "clock/Ticker.h"
#include "TesterContext.h"
#include "TestForm.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

namespace {

const QString kTitle = QStringLiteral("Veritor");

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

} // namespace

void StartForm::setUpJournal()
{
    m_testForm->onAnswered = [this](const Capture &capture, const Judgement &judged, const QByteArray &typedRtf) {
        m_session.answered(capture, judged, typedRtf);
    };
    m_testForm->onEnded = [this] { m_session.ended(); };
    // The question window's clock ticks the run first; then the session writes the time down now and then.
    connect(m_testForm->tim, &Ticker::tick, this, [this] { m_session.ticked(); });
}

void StartForm::offerJournal()
{
    if (std::exchange(m_journalOffered, true) || m_session.journalOn() || m_testForm->running()
        || m_ctx.identity.compId == 0)
        return;
    if (!m_session.journalLeft())
        return;
    const QString path = m_session.journalPath();
    Dialogs &d = m_ctx.dialogs();
    QString error;
    std::optional<RunJournal> journal = RunJournal::read(path, &error);
    if (!journal) {
        const QString aside = m_session.setJournalAside();
        d.warning(kTitle, u"Журнал прерванного теста не удалось прочитать:\r\n"_qs + native(path) + u"\r\nПричина: "_qs
                              + error + u"\r\nЖурнал отложен в файл:\r\n"_qs + native(aside));
        return;
    }
    const bool running = journal->state == RunJournal::State::Running;
    const Answer answer = d.question(kTitle, journal->question(), Buttons::YesNo, Icon::Question);
    // Going on with someone's run, or putting it aside, is the supervisor's decision.
    if (!m_ctx.adminPasswordMatches(QString())) {
        const QString purpose = answer != Answer::Yes ? u"Отложить прерванный тест"_qs
                                : running             ? u"Продолжить прерванный тест"_qs
                                          : u"Сохранить результаты прерванного теста"_qs;
        if (!d.adminPassword(purpose, [this](const QString &entry) { return m_ctx.adminPasswordMatches(entry); }))
            return; // the journal stays for the next start
    }
    if (answer != Answer::Yes) {
        const QString aside = m_session.setJournalAside();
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
    // The start window chooses the journal's test, as the supervisor did.
    const QVector<Catalogue::Category> &categories = m_session.categories();
    int category = -1, test = -1;
    for (int c = 0; c < categories.size() && category < 0; ++c)
        if (categories[c].name == journal.category)
            category = c;
    if (category >= 0) {
        comDir->setCurrentIndex(category);
        test = m_session.findTestFolder(journal.testFolder);
        if (test >= 0)
            comb->setCurrentIndex(test);
    }
    if (test < 0) {
        // Not in the catalogue any more (another tests folder): the journal's own names.
        const QSignalBlocker block(comb);
        comb->addItem(journal.testTitle);
        comb->setCurrentIndex(comb->count() - 1);
        m_session.chooseOutside(journal.category, journal.testFolder, journal.testTitle);
    }
    applySaveType(journal.saveType);
    setParticipant({journal.participantName, journal.participantGroup});
    setChoosingView(false);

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
    const RunSession::Resumption resumed = m_session.resume(std::move(journal), boxes);
    form.answers->clear();
    form.RxVopr->clear();
    if (!resumed.ok) {
        setChoosingView(true);
        const QString aside = m_session.setJournalAside();
        m_ctx.dialogs().warning(kTitle, u"Прерванный тест нельзя продолжить: "_qs + resumed.error
                                            + u"\r\nЖурнал отложен в файл:\r\n"_qs + native(aside));
        return;
    }
    if (resumed.running) {
        if (m_ctx.settings.oneTestZap)
            BitBtnOK->setEnabled(false);
        examBegin();
        hide();
        m_testForm->resume(m_session.run(), m_session.composer(), m_session.participant().display(), resumed.next);
        examHold();
        return;
    }
    // An ended run: its final block, then the save as its type wants it (at once, or by the button).
    runFinished();
}
