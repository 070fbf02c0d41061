// Covers the tester's run journal through its windows: a run cut off and taken up again at
// the next start ends in the same report as a run never cut off, plus the line that says so;
// a declined journal is set aside and never offered again; the administrator password guards
// it; a result that ended unsaved, or whose save was cut short, is saved at the next start
// without a second report or record; a failed save keeps the result and saves once fixed.
#include "files/IniFile.h"
#include "Fixture.h"
#include "results/ResultsLog.h"
#include "RtfReader.h"
#include "run/RunJournal.h"
#include "Services.h"
#include "settings/AdminPassword.h"
#include "StartForm.h"
#include "TesterContext.h"
#include "TestForm.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

namespace {

struct Home
{
    QTemporaryDir dir;
    QString path() const { return dir.path() + u'/'; }
    QString results() const { return dir.filePath(u"Results/2026-03-05/Физика/t1"_qs) + u'/'; }
    QString journal() const { return dir.filePath(u"Results/CompID_07-Run.journal"_qs); }
    QString log() const { return dir.filePath(u"Results/2026-03-05/Table.log"_qs); }

    // Four radio questions worth 10 points each, answer 2 right, with question texts.
    explicit Home(int type = 1, const QString &options = QString())
    {
        fixture::writeCp1251(dir.filePath("CompID.ini"), u"[ID]\r\nCOMPID=7\r\n"_qs);
        fixture::writeCp1251(dir.filePath("VeriOpt.ini"), u"[MAIN]\r\nSWSIZE=0\r\n"_qs + options);
        QString ini = u"[AAA]\r\nDESC=Проверка\r\nTYPE="_qs + QString::number(type) + u"\r\nBALLS=1\r\nRAZB=1\r\n"_qs;
        for (int n = 1; n <= 4; ++n) {
            ini += QString::asprintf("[%02d]\r\n", n)
                   + u"STS=+\r\nVPR=Вопрос номер\r\nCNT=3\r\nFLG=R\r\nRES=NVNNNNNN\r\nBLS=10\r\nOTV1=неверно\r\n"_qs;
            fixture::writeCp1251(dir.filePath(u"Testes/Физика/t1/"_qs + QString::asprintf("%02d_Vopr.rtf", n)),
                                 QString::asprintf("{\\rtf1\\ansi {\\b Question %d} text}", n));
        }
        fixture::writeCp1251(dir.filePath(u"Testes/Физика/t1/test.ini"_qs), ini);
    }
    QStringList reports() const { return QDir(results()).entryList({u"*.rtf"_qs}, QDir::Files, QDir::Name); }
};

struct Tester
{
    ScriptedServices services;
    TesterContext ctx;
    StartForm form;

    explicit Tester(const QString &home)
        : ctx{home,
              {},
              {},
              StartStamp::at(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2))),
              false,
              false,
              services.services()}
        , form(ctx)
    {
        form.startUp(0);
    }
    ScriptedDialogs &dialogs() { return services.dialogs; }

    void start()
    {
        form.comDir->setCurrentIndex(0);
        form.comb->setCurrentIndex(0);
        form.setParticipant({u"Иванов Иван"_qs, u"9а"_qs});
        dialogs().yes();
        form.startRequest();
        QVERIFY(form.testForm()->isVisible());
    }
    // Five seconds on each question, then the key and the answer command.
    void answer(const QList<char> &keys)
    {
        TestForm *t = form.testForm();
        for (char k : keys) {
            services.clock.advance(5);
            QTest::keyClick(t, Qt::Key(k));
            QTest::keyClick(t, Qt::Key_F9);
        }
    }
    QString caption() const { return form.testForm()->gbTop->title(); }
};

QString reportText(const QString &path)
{
    QTextDocument doc;
    RtfReader().read(fixture::readAll(path), &doc);
    // The resume line comes as a paragraph of its own after an empty one.
    QStringList lines = doc.toPlainText().remove(QRegularExpression(u"\n<Тест был прерван[^\n]*\n"_qs)).split(u'\n');
    // What differs between two runs of one test: their numbers, save lines and the resume line.
    lines.removeIf([](const QString &l) { return l.startsWith(u"Номер теста за день"_qs) || l.startsWith(u">>"_qs); });
    return lines.join(u'\n');
}

int logRecords(const Home &home)
{
    ResultsLog log;
    const ResultsLog::Error e = log.loadFile(home.log());
    return e ? -1 : log.rowCount();
}

} // namespace

class TestRunResume : public QObject
{
    Q_OBJECT
private slots:
    void resumedRunReportsAsTheUninterruptedOne();
    void declinedJournalIsSetAsideAndNotOfferedAgain();
    void adminPasswordGuardsTheJournal();
    void endedUnsavedResultIsSavedAtTheNextStart();
    void saveCutShortIsCompletedOnce();
    void failedSaveKeepsTheResultAndSavesOnceFixed();
    void unsavedResultIsNeverPromisedWithoutAJournal_data();
    void unsavedResultIsNeverPromisedWithoutAJournal();
};

void TestRunResume::resumedRunReportsAsTheUninterruptedOne()
{
    Home home;
    {
        Tester whole(home.path());
        whole.start();
        whole.answer({'2', '1', '2', '2'});
        QTRY_VERIFY(!whole.form.testForm()->isVisible());
    }
    QVERIFY(!QFileInfo::exists(home.journal())); // saved: no journal left
    {
        Tester cut(home.path());
        cut.start();
        cut.answer({'2', '1'});
        QCOMPARE(cut.caption(), u"Вопрос  3  из  4.  Баллов за ответ: 10"_qs);
    } // the program dies here, the run on screen
    QVERIFY(QFileInfo::exists(home.journal()));
    QCOMPARE(RunJournal::read(home.journal())->answers.size(), 2);

    Tester resumed(home.path());
    resumed.services.clock.setNow(resumed.services.clock.now().addSecs(10)); // the wall clock went on
    resumed.dialogs().yes();
    resumed.form.offerJournal();
    const auto asked = resumed.dialogs().calls(ScriptedDialogs::Kind::Question);
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked[0].text.startsWith(u"Тест \"Проверка\" участника Иванов Иван, 9а был прерван на вопросе 3. "
                                      "Продолжить?\r\nОтветов дано: 2 из 4. Время теста: 9 сек"_qs),
             qPrintable(asked[0].text));
    QVERIFY(resumed.form.testForm()->isVisible());
    QCOMPARE(resumed.caption(), u"Вопрос  3  из  4.  Баллов за ответ: 10"_qs);
    QCOMPARE(resumed.form.testForm()->stbrPanels[4]->text(), u"Иванов Иван, 9а"_qs);
    resumed.answer({'2', '2'});
    QTRY_VERIFY(!resumed.form.testForm()->isVisible());
    QVERIFY(resumed.dialogs().errors().isEmpty());

    QCOMPARE(home.reports(), (QStringList{u"CompID_07-Num_01.rtf"_qs, u"CompID_07-Num_02.rtf"_qs}));
    const QStringList a = reportText(home.results() + u"CompID_07-Num_02.rtf"_qs).split(u'\n');
    const QStringList b = reportText(home.results() + u"CompID_07-Num_01.rtf"_qs).split(u'\n');
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
        QCOMPARE(a[i], b[i]);
    QCOMPARE(a.size(), b.size());
    QTextDocument doc;
    RtfReader().read(fixture::readAll(home.results() + u"CompID_07-Num_02.rtf"_qs), &doc);
    QVERIFY(
        doc.toPlainText().contains(u"<Тест был прерван и продолжен: 05.03.2026 9:07:12. Ответов до прерывания: 2>"_qs));
    QCOMPARE(logRecords(home), 2);
    QVERIFY(!QFileInfo::exists(home.journal()));
}

void TestRunResume::declinedJournalIsSetAsideAndNotOfferedAgain()
{
    Home home;
    {
        Tester cut(home.path());
        cut.start();
        cut.answer({'2'});
    }
    const QByteArray bytes = fixture::readAll(home.journal());
    {
        Tester declined(home.path());
        declined.dialogs().no();
        declined.form.offerJournal();
        QVERIFY(!declined.form.testForm()->isVisible());
        QVERIFY(!QFileInfo::exists(home.journal()));
        const auto *told = declined.dialogs().last();
        QVERIFY(told && told->text.startsWith(u"Журнал теста отложен в файл:\r\n"_qs));
        const QString aside = told->text.section(u"\r\n"_qs, 1, 1);
        QCOMPARE(fixture::readAll(aside), bytes);
    }
    Tester next(home.path());
    next.form.offerJournal();
    QVERIFY(next.dialogs().calls().isEmpty());
}

void TestRunResume::adminPasswordGuardsTheJournal()
{
    Home home;
    IniFile::write(home.dir.filePath("CompID.ini"), u"ID", QString::fromLatin1(AdminPassword::kIniKey),
                   AdminPassword::hash(u"секрет"_qs));
    {
        Tester cut(home.path());
        cut.start();
        cut.answer({'2'});
    }
    const QByteArray bytes = fixture::readAll(home.journal());
    {
        Tester refused(home.path());
        refused.dialogs().no().cancel(); // "put aside" asked, then the password prompt cancelled
        refused.form.offerJournal();
        const auto prompts = refused.dialogs().calls(ScriptedDialogs::Kind::AdminPassword);
        QCOMPARE(prompts.size(), 1);
        QCOMPARE(prompts[0].title, u"Отложить прерванный тест"_qs);
        QCOMPARE(fixture::readAll(home.journal()), bytes); // untouched, offered again next time
    }
    Tester allowed(home.path());
    allowed.dialogs().yes().text(u"секрет"_qs);
    allowed.form.offerJournal();
    QCOMPARE(allowed.dialogs().calls(ScriptedDialogs::Kind::AdminPassword).value(0).title,
             u"Продолжить прерванный тест"_qs);
    QVERIFY(allowed.form.testForm()->isVisible());
    QCOMPARE(allowed.caption(), u"Вопрос  2  из  4.  Баллов за ответ: 10"_qs);
}

void TestRunResume::endedUnsavedResultIsSavedAtTheNextStart()
{
    // A result saved by hand, never saved: the next start offers it, and it is saved by the button.
    Home home(0);
    {
        Tester ended(home.path());
        ended.start();
        ended.answer({'2', '2', '1', '2'});
        QTRY_VERIFY(!ended.form.testForm()->isVisible());
        QVERIFY(ended.form.butSave->isEnabled());
    }
    QCOMPARE(RunJournal::read(home.journal())->state, RunJournal::State::Finished);
    Tester later(home.path());
    later.dialogs().yes();
    later.form.offerJournal();
    QVERIFY2(later.dialogs().calls().value(0).text.contains(
                 u"закончен, но результаты не сохранены. Сохранить их сейчас?"_qs),
             qPrintable(later.dialogs().calls().value(0).text));
    QVERIFY(!later.form.testForm()->isVisible());
    QVERIFY(later.form.resultText().contains(u"ТЕСТ ЗАВЕРШЕН"_qs));
    QVERIFY(later.form.resultText().contains(u"<Результаты теста восстановлены из журнала"_qs));
    QVERIFY(later.form.butSave->isEnabled());
    later.dialogs().yes();
    later.form.askToSave(Buttons::YesNo);
    QCOMPARE(home.reports(), QStringList{u"CompID_07-Num_01.rtf"_qs});
    QCOMPARE(logRecords(home), 1);
    QVERIFY(!QFileInfo::exists(home.journal()));
    QCOMPARE(later.form.dayCounter(), 1);
}

void TestRunResume::saveCutShortIsCompletedOnce()
{
    // The report is written, then Table.log cannot be (a folder stands in its place): the
    // message says so, and the program dies before the save is repeated. At the next start
    // the record is added for that report: one report, one record, the counter at 1.
    Home home;
    QVERIFY(QDir().mkpath(home.log()));
    {
        Tester cut(home.path());
        cut.start();
        cut.answer({'2', '2', '2', '2'});
        QTRY_VERIFY(!cut.form.testForm()->isVisible());
        const auto errors = cut.dialogs().calls(ScriptedDialogs::Kind::Message);
        QVERIFY(!errors.isEmpty());
        QVERIFY2(errors.last().text.contains(u"но запись не добавлена в журнал результатов:\r\n"_qs + home.log()),
                 qPrintable(errors.last().text));
        QVERIFY(cut.form.butSave->isEnabled());
    }
    QCOMPARE(RunJournal::read(home.journal())->state, RunJournal::State::Saving);
    QVERIFY(QDir(home.log()).removeRecursively());

    Tester later(home.path());
    later.dialogs().yes();
    later.form.offerJournal();
    QCOMPARE(home.reports(), QStringList{u"CompID_07-Num_01.rtf"_qs});
    QCOMPARE(logRecords(home), 1);
    QVERIFY(ResultsStore::logHasReport(home.log(), home.results() + u"CompID_07-Num_01.rtf"_qs));
    QCOMPARE(ResultsStore::readDayCounter(later.form.location(), 7), 1);
    QVERIFY(!QFileInfo::exists(home.journal()));
}

void TestRunResume::failedSaveKeepsTheResultAndSavesOnceFixed()
{
    QTemporaryDir shared;
    const QString results = shared.filePath(u"Results"_qs);
    Home home(1, u"[PATH]\r\nSELECTDIRRESULT=1\r\nSTRDIRRESULT="_qs + results + u"\r\n"_qs);
    Tester t(home.path());
    t.start();
    // The folder goes while the run is on (the start made it): a file stands in its place.
    QVERIFY(QDir(results).removeRecursively());
    QVERIFY(fixture::writeCp1251(results, u"not a folder"_qs));
    t.answer({'2', '2', '2', '2'});
    QTRY_VERIFY(!t.form.testForm()->isVisible());
    const auto *error = t.dialogs().last();
    QVERIFY(error && error->icon == Icon::Error);
    QCOMPARE(error->text.section(u"\r\n"_qs, 0, 2),
             u"Ошибка сохранения результатов теста!\r\nПроверьте в настройках папку для сохранения.\r\nПапка: "_qs
                 + results + u'/');
    QVERIFY(t.form.resultText().contains(u"Проверьте в настройках папку для сохранения."_qs));
    QVERIFY(t.form.resultText().contains(u"ТЕСТ ЗАВЕРШЕН"_qs)); // the full result stays on screen
    QVERIFY(t.form.butSave->isVisible() && t.form.butSave->isEnabled());
    QVERIFY(QFileInfo::exists(home.journal()));

    QVERIFY(QFile::remove(results));
    t.dialogs().yes();
    t.form.askToSave(Buttons::YesNo);
    QVERIFY(QFileInfo::exists(results + u"/2026-03-05/Физика/t1/CompID_07-Num_01.rtf"_qs));
    QVERIFY(!QFileInfo::exists(home.journal()));
    QVERIFY(!t.form.butSave->isEnabled());
}

void TestRunResume::unsavedResultIsNeverPromisedWithoutAJournal_data()
{
    QTest::addColumn<bool>("journal");
    QTest::newRow("journal written") << true;
    QTest::newRow("journal not written") << false;
}

void TestRunResume::unsavedResultIsNeverPromisedWithoutAJournal()
{
    // The save fails (the results folder is gone); the run journal, in the home's own
    // Results folder, is written or cannot be (a file stands in that folder's place).
    QFETCH(bool, journal);
    QTemporaryDir shared;
    const QString results = shared.filePath(u"Results"_qs);
    Home home(1, u"[PATH]\r\nSELECTDIRRESULT=1\r\nSTRDIRRESULT="_qs + results + u"\r\n"_qs);
    if (!journal)
        QVERIFY(fixture::writeCp1251(home.dir.filePath(u"Results"_qs), u"not a folder"_qs));
    Tester t(home.path());
    t.start();
    QVERIFY(QDir(results).removeRecursively());
    QVERIFY(fixture::writeCp1251(results, u"not a folder"_qs));
    t.answer({'2', '2', '2', '2'});
    QTRY_VERIFY(!t.form.testForm()->isVisible());
    const auto *error = t.dialogs().last();
    QVERIFY(error && error->icon == Icon::Error);
    QCOMPARE(error->text.contains(u"Результат не потерян"_qs), journal);
    QCOMPARE(error->text.contains(u"Журнала прохождения нет"_qs), !journal);
    QCOMPARE(t.form.resultText().contains(u"Результат не потерян"_qs), journal);

    // Closing asks first, and says where the result is kept, or that it is not.
    t.dialogs().no();
    QVERIFY(!t.form.close());
    const auto *ask = t.dialogs().last();
    QVERIFY(ask && ask->icon == Icon::Warning);
    QVERIFY2(ask->text.startsWith(u"Результат не сохранён. Закрыть программу?"_qs), qPrintable(ask->text));
    QCOMPARE(ask->text.contains(QDir::toNativeSeparators(home.journal())), journal);
    QCOMPARE(ask->text.contains(u"Журнала прохождения нет"_qs), !journal);

    // Once saved, closing asks only the usual question.
    QVERIFY(QFile::remove(results));
    t.dialogs().yes();
    t.form.askToSave(Buttons::YesNo);
    QVERIFY(!t.form.butSave->isEnabled());
    t.dialogs().no();
    QVERIFY(!t.form.close());
    QCOMPARE(t.dialogs().last()->text, u"Закрыть программу?"_qs);
}

QTEST_MAIN(TestRunResume)
#include "tst_runresume.moc"
