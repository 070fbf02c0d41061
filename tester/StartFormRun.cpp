// StartForm: starting a test run, the final block of its report, and saving the result.

#include "StartForm.h"

#include "files/DateText.h"
#include "PictureBox.h"
#include "run/ReportComposer.h"
#include "run/ReportDocument.h"
#include "RtfWriter.h"
#include "TestForm.h"
#include "TesterContext.h"

#include "files/CaselessPath.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QComboBox>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTextEdit>

static QString noTitle()
{
    return QString();
}

bool StartForm::checkStart()
{
    if (!BitBtnOK->isEnabled())
        return false;
    if (provMessSaveOnCanc())
        return false;
    if (setVisTest(true))
        return false;
    Dialogs &d = m_ctx.dialogs();
    if (!ResultsStore::canStartRun(m_counter)) {
        d.warning(noTitle(), u"Ошибка чтения папки результатов тестов  "_qs
                                 + QDir::toNativeSeparators(m_ctx.start.day + u'/' + location().subPath())
                                 + u"\r\nВозможная причина - сохранено больше 99 тестов за сегодня\r\n"_qs
                                 + u"<Число сохраненных тестов за день:  "_qs + QString::number(m_counter) + u'>');
        return false;
    }
    if (m_ctx.identity.compId == 0) {
        d.warning(noTitle(), u"Идентификатор Veritor не должен быть равен 0!\r\nНажмите F2 и установите CompID от 1 до 99\r\n"
                             "CompID должен быть уникальным для каждого компьютера с Veritor"_qs);
        return false;
    }
    if (m_categories.isEmpty()) {
        BitBtnClose->setFocus();
        d.warning(noTitle(), u"Не найдено тестов!"_qs);
        return false;
    }
    if (m_participant.name.isEmpty()) {
        chooseName();
        return false;
    }
    if (m_category.isEmpty() || m_tests.isEmpty()) {
        comDir->setFocus();
        d.warning(noTitle(), u"Выберите категорию теста."_qs);
        return false;
    }
    if (m_testFile.isEmpty()) {
        comb->setFocus();
        d.warning(noTitle(), u"Выберите тест из списка."_qs);
        return false;
    }
    // A test whose test.ini (or whole folder) vanished after it was chosen: nothing happens.
    // Checked before the results folders are made, which would refuse a folder that is gone.
    if (!CaselessPath::exists(m_testFile))
        return false;
    if (m_saveType.autoSave() && !ResultsStore::tryMkDir(location(), m_testFolder)) {
        focusMain();
        d.warning(noTitle(), u"Невозможно создать папку для сохранения тестов!"_qs);
        return false;
    }
    return true;
}

void StartForm::startRequest()
{
    if (!checkStart())
        return;
    Dialogs &d = m_ctx.dialogs();
    const RunOptions options = RunOptions::from(m_ctx.settings);
    if (m_run.prepare(m_testFolder, m_props, m_saveType.code, options, m_ctx.clock()) == 0) {
        d.warning(u"Ошибка!"_qs, u"Не найдено вопросов"_qs);
        return;
    }
    if (d.question(QString(), m_run.confirmationText(), Buttons::YesNo, Icon::Question) != Answer::Yes)
        return;
    beginRun();
}

void StartForm::beginRun()
{
    m_run.start(m_ctx.clock().now());
    m_lastSaveMessage.clear();
    m_lastReportPath.clear();
    if (!m_steps)
        m_steps = std::make_unique<ReportDocument>(RxRes->document());
    static_cast<ReportDocument *>(m_steps.get())->clear();
    m_composer = std::make_unique<ReportComposer>(*m_steps);
    setVisTest(false);
    m_composer->header(m_run.headerText(m_ctx.identity.compId, m_counter + 1), m_participant.display(),
                       comb->currentText());
    examBegin();
    journalBegin();
    if (m_ctx.settings.oneTestZap)
        BitBtnOK->setEnabled(false);
    hide();
    m_testForm->begin(m_run, *m_composer, m_participant.display());
    examHold();
}

void StartForm::runFinished()
{
    show();
    activateWindow();
    m_composer->finalBlock(m_run.endState(), m_participant.display(), comb->currentText(), m_run.texts());
    examEnd();
    static_cast<QStackedLayout *>(panCenter->layout())->setCurrentWidget(RxRes);
    setButsav(1);
    RxRes->verticalScrollBar()->setValue(0);
    focusMain();
}

// ---------------------------------------------------------------- results store

void StartForm::setButsav(int mode)
{
    switch (mode) {
    case 0:
        m_savePossible = !m_saveType.autoSave();
        break;
    case 1:
        if (m_saveType.autoSave()) {
            save(1);
        } else {
            m_savePossible = true;
            butSave->setEnabled(true);
            butSave->setVisible(!m_choosing);
        }
        break;
    default:
        save(2);
        break;
    }
}

Answer StartForm::messSave(Buttons buttons)
{
    if (!RxRes->isVisible() && m_choosing)
        return Answer::No;
    const Answer a = m_ctx.dialogs().question(u"Veritor <Сохранить>"_qs, u"Сохранить результаты пройденного теста?"_qs,
                                              buttons, Icon::Question);
    if (a == Answer::Yes)
        setButsav(2);
    return a;
}

bool StartForm::provMessSaveOnCanc()
{
    if (m_savePossible && butSave->isEnabled() && butSave->isVisible())
        return messSave(Buttons::YesNoCancel) == Answer::Cancel;
    return false;
}

void StartForm::saveFailed(const QString &message)
{
    m_steps->toEnd();
    m_steps->addLine(message);
    butSave->setVisible(true);
    butSave->setEnabled(true);
    m_savePossible = true;
    RxRes->verticalScrollBar()->setValue(RxRes->verticalScrollBar()->maximum());
    m_ctx.dialogs().error(u"Veritor"_qs, message);
}

void StartForm::save(int mode)
{
    butSave->setEnabled(false);
    if (!m_steps || RxRes->document()->isEmpty())
        return;

    ResultsStore::SaveRequest request;
    request.where = location();
    request.testFolder = m_testFolder;
    request.compId = m_ctx.identity.compId;
    request.counter = m_counter;
    request.now = m_ctx.clock().now();
    request.log.compId = m_ctx.identity.compId;
    request.log.name = m_participant.name;
    request.log.group = m_participant.group;
    request.log.category = m_category;
    request.log.title = comb->currentText();
    request.log.tail = m_run.logTail();
    // A report already written is completed, never written twice; a share that drops shows.
    request.pending = m_pendingSave;
    request.expectedKind = expectedResultsKind();
    request.onReportNamed = [this](const ResultsStore::Pending &p) { journalSaving(p); };

    const auto writeReport = [this](const QString &saveLines) {
        m_steps->toEnd();
        m_steps->addLine(ResultsStore::savedParagraph(saveLines));
        m_steps->addLine(ResultsStore::testFolderParagraph(m_testFolder));
        return RtfWriter().write(RxRes->document());
    };
    const ResultsStore::SaveResult result = ResultsStore::save(request, writeReport);
    m_lastSaveMessage = result.message;
    m_lastReportPath = result.reportPath;
    m_pendingSave = result.pending;
    if (result.reportWritten())
        m_counter = result.counter;
    // Whatever failed, the result stays on screen and in the journal, to be saved again.
    if (result.retryByHand()) {
        // "Not lost" holds only while the journal keeps the result.
        QString message = result.message;
        if (!(m_journalOn && m_journalWritten))
            message.replace(ResultsStore::retryText(),
                            u"\r\n\r\n"_qs + journalNote()
                                + u"\r\nНе закрывайте программу: устраните причину и нажмите \"Сохранить\" еще раз."_qs);
        saveFailed(message);
        return;
    }
    journalSaved();
    m_savePossible = false;
    if (mode == 2) {
        m_ctx.play(u"sndSave"_qs);
        RxRes->verticalScrollBar()->setValue(RxRes->verticalScrollBar()->maximum());
    } else if (m_saveType.code >= 2) {
        showHiddenResult();
    }
}

void StartForm::showHiddenResult()
{
    // The participant sees a short summary; the full report is in the saved file.
    ReportDocument &doc = *static_cast<ReportDocument *>(m_steps.get());
    const EndTexts &t = m_run.texts();
    RxRes->setUpdatesEnabled(false);
    doc.clear();
    doc.write(u"\r\nФамилия и имя:  "_qs + m_participant.display() + u"\r\n"_qs + u"Название теста:  "_qs
              + comb->currentText() + u"\r\n\r\n"_qs + u"__ Результаты теста __ "_qs);
    doc.setFormat(true, false, ReportColour::black);
    doc.addLine(QString());
    doc.addLine(QString());
    doc.addLine(t.summary);
    if (m_saveType.showCounts()) {
        doc.write(t.counts);
        doc.addLine(QString());
        doc.addLine(QString());
    }
    if (m_saveType.showPoints() && !t.points.isEmpty()) {
        doc.write(t.points);
        doc.addLine(QString());
        doc.addLine(QString());
    }
    if (m_saveType.showResultText() && !t.result.isEmpty()) {
        doc.write(t.result);
        doc.setFormat(true, false, ReportColour::maroon);
        doc.addLine(QString());
        doc.addLine(QString());
    }
    doc.write(u"\r\nРезультаты теста сохранены."_qs);
    doc.setFormat(true, false, ReportColour::grey);
    RxRes->setUpdatesEnabled(true);
    legend->hide();
}
