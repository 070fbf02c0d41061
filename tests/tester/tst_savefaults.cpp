// Saving results on real file systems that fail: a size-limited tmpfs that fills up, a folder
// that turns read-only, a share (sshfs to a local SSH server) that drops off the network; at
// each step of a save, and through the tester's window. Each time: a clear Russian message
// naming the place and the cause, nothing lost or half-written, and the save goes through
// once the cause is removed. Then two homes saving at once into one share through two mounts
// of it: no record lost or mixed, one header. Skipped, with the reason, where the machine
// does not allow mounting.
//
// VERITOR_SHARED_SAVES (default 100, a few seconds each way; scripts/crash-test.sh runs 1000)
// sets the number of saves of the two homes.
#include "FaultMounts.h"
#include "Fixture.h"
#include "results/ResultsLog.h"
#include "results/ResultsStore.h"
#include "results/SafeWrite.h"
#include "results/SaveFault.h"
#include "Services.h"
#include "StartForm.h"
#include "TesterContext.h"
#include "TestForm.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

enum class Fault {
    Full,
    ReadOnly,
    Dropped
};

// A results folder on a file system that can be made to fail, and the way back.
struct Place
{
    std::unique_ptr<Tmpfs> tmpfs;
    std::unique_ptr<SshShare> share;
    QString root; // where the results folder goes
    QString why; // why the place cannot be had

    explicit Place(Fault fault)
    {
        if (fault == Fault::Dropped) {
            share = std::make_unique<SshShare>();
            root = share->ok() ? share->mount(u"m1"_qs) : QString();
            why = share->why();
        } else {
            tmpfs = std::make_unique<Tmpfs>(4 * 1024 * 1024);
            root = tmpfs->ok() ? tmpfs->path() : QString();
            why = tmpfs->why();
        }
    }
    bool ok() const { return !root.isEmpty(); }
    void fail(Fault fault, qint64 keep = 0)
    {
        if (fault == Fault::Full)
            tmpfs->fill(keep);
        else if (fault == Fault::ReadOnly)
            tmpfs->setReadOnly(true);
        else
            share->drop(root);
    }
    bool mend(Fault fault)
    {
        if (fault == Fault::Full)
            return tmpfs->unfill();
        if (fault == Fault::ReadOnly)
            return tmpfs->setReadOnly(false);
        return share->remount(root);
    }
};

// How the message names the cause, by fault.
QStringList causes(Fault fault)
{
    switch (fault) {
    case Fault::Full: return {u"нет места на диске"_qs};
    case Fault::ReadOnly: return {u"папка доступна только для чтения"_qs};
    case Fault::Dropped:
        return {u"сетевая папка или диск недоступны"_qs, u"папка не найдена"_qs, u"сетевая папка отключена"_qs};
    }
    return {};
}

bool namesCause(const QString &message, Fault fault)
{
    for (const QString &c : causes(fault))
        if (message.contains(c))
            return true;
    return false;
}

QStringList leftovers(const QString &dir)
{
    QStringList left;
    for (QDirIterator i(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); i.hasNext();) {
        const QString name = QFileInfo(i.next()).fileName();
        if (name.contains(u".tmp"_qs))
            left << name;
    }
    return left;
}

bool logWhole(const QString &path)
{
    const QByteArray log = fixture::readAll(path);
    return SafeWrite::wholeLogEnd(log.right(65536), log.size()) == log.size();
}

const char *faultName(Fault f) { return f == Fault::Full ? "full" : f == Fault::ReadOnly ? "read-only" : "dropped"; }

} // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(ResultsStore::SaveStep)

class TestSaveFaults : public QObject
{
    Q_OBJECT
private slots:
    void faultAtEveryStepOfASave_data();
    void faultAtEveryStepOfASave();
    void testerShowsTheFaultAndSavesOnceMended_data();
    void testerShowsTheFaultAndSavesOnceMended();
    void twoHomesSaveThroughTwoMountsOfOneShare();
};

void TestSaveFaults::faultAtEveryStepOfASave_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<ResultsStore::SaveStep>("step");
    using S = ResultsStore::SaveStep;
    for (Fault f : {Fault::Full, Fault::ReadOnly, Fault::Dropped})
        for (S s : {S::Folders, S::Report, S::Counter, S::Log, S::Answers}) {
            if (f == Fault::Full && s == S::Folders)
                continue; // folders take no room on tmpfs
            static const char *steps[] = {"before the folders", "as the report is written", "before the counter",
                                          "before the record", "before the answers' line"};
            QTest::addRow("%s %s", faultName(f), steps[int(s)]) << f << s;
        }
}

void TestSaveFaults::faultAtEveryStepOfASave()
{
    QFETCH(Fault, fault);
    QFETCH(ResultsStore::SaveStep, step);
    Place place(fault);
    if (!place.ok())
        QSKIP(qPrintable(place.why));
    QTemporaryDir tests;
    const QString testFolder = tests.filePath(u"Физика/t1"_qs) + u'/';
    QDir().mkpath(testFolder);
    const ResultsStore::Location where{place.root + u"Results/"_qs, u"2026-03-05"_qs, u"Физика"_qs, u"t1"_qs};
    QVERIFY(ResultsStore::tryMkDir(where, testFolder));

    // A report of some 600 KB: a disk left with 64 KB fills up while it is written.
    const QByteArray body(600 * 1024, 'x');
    QByteArray written;
    ResultsStore::SaveRequest request;
    request.where = where;
    request.testFolder = testFolder;
    request.compId = 7;
    request.now = QDateTime(QDate(2026, 3, 5), QTime(10, 0, 0));
    request.log.name = u"Иванов Иван"_qs;
    request.log.category = u"Физика"_qs;
    request.log.title = u"Проверка"_qs;
    request.log.tail = u"4/4•3•1•0•0•\r\n05.03.2026 9:00:00/9:05:00, 5 мин  0 сек •75%, 30/40•4•"_qs;
    request.expectedKind = SaveFault::fileSystemKind(where.resultsDir);
    const QByteArray answers = R"({"format":"veritor-answers","questions":")" + QByteArray(8 * 1024, 'q') + R"("})";
    request.answersLine = [&](const QString &) { return answers; };
    bool failed = false;
    request.beforeStep = [&](ResultsStore::SaveStep s) {
        if (s == step && !std::exchange(failed, true))
            place.fail(fault, fault == Fault::Full && s == ResultsStore::SaveStep::Report ? 64 * 1024 : 0);
    };
    const auto writer = [&](const QString &lines) { return written = "{\\rtf1 " + lines.toUtf8() + body + "}"; };

    const auto r = ResultsStore::save(request, writer);
    QVERIFY(failed);
    QVERIFY(!r.ok());
    QVERIFY2(namesCause(r.message, fault), qPrintable(r.message));
    QVERIFY2(r.message.contains(where.resultsDir) || r.message.contains(place.root), qPrintable(r.message));
    QVERIFY(r.message.contains(u"Результат не потерян"_qs));
    const bool reportOnDisk = step == ResultsStore::SaveStep::Counter || step == ResultsStore::SaveStep::Log
                              || step == ResultsStore::SaveStep::Answers;
    QCOMPARE(r.pending.isSet(), reportOnDisk);

    QVERIFY(place.mend(fault));
    // Nothing half-written: the report is whole or absent, the log whole, no temporary file.
    const QString report = where.testResultDir() + ResultsStore::reportFileName(7, 1);
    QCOMPARE(QFileInfo::exists(report), reportOnDisk);
    if (reportOnDisk)
        QCOMPARE(fixture::readAll(report), written);
    QVERIFY(logWhole(where.logPath()));
    QCOMPARE(leftovers(place.root), QStringList());

    // Once mended, the save goes through: the same report completed, or written now.
    request.beforeStep = {};
    request.pending = r.pending;
    request.counter = reportOnDisk ? r.counter : 0;
    const auto again = ResultsStore::save(request, writer);
    QVERIFY2(again.ok(), qPrintable(again.message));
    QCOMPARE(again.reportPath, report);
    QCOMPARE(QDir(where.testResultDir()).entryList({u"*.rtf"_qs}, QDir::Files).size(), 1);
    QCOMPARE(ResultsStore::readDayCounter(where, 7), 1);
    ResultsLog rows;
    QVERIFY(!rows.loadFile(where.logPath()));
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(fixture::readAll(where.answersPath()), answers + '\n');
}

void TestSaveFaults::testerShowsTheFaultAndSavesOnceMended_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::newRow("disk full") << Fault::Full;
    QTest::newRow("read-only") << Fault::ReadOnly;
    QTest::newRow("share dropped") << Fault::Dropped;
}

void TestSaveFaults::testerShowsTheFaultAndSavesOnceMended()
{
    // The folder fails while the end message of a run is on screen; the save that follows
    // fails, says why and where, and keeps the result; mended, the save button saves it.
    QFETCH(Fault, fault);
    Place place(fault);
    if (!place.ok())
        QSKIP(qPrintable(place.why));
    QTemporaryDir homeDir;
    const QString home = homeDir.path() + u'/';
    const QString results = place.root + u"Results"_qs;
    fixture::writeCp1251(home + u"CompID.ini"_qs, u"[ID]\r\nCOMPID=7\r\n"_qs);
    fixture::writeCp1251(home + u"VeriOpt.ini"_qs,
                         u"[MAIN]\r\nSWSIZE=0\r\n[PATH]\r\nSELECTDIRRESULT=1\r\nSTRDIRRESULT="_qs + results
                             + u"\r\n"_qs);
    fixture::writeCp1251(home + u"Testes/Физика/t1/test.ini"_qs,
                         u"[AAA]\r\nDESC=Проверка\r\nTYPE=1\r\nBALLS=1\r\n[01]\r\nSTS=+\r\nVPR=Вопрос\r\nCNT=3\r\n"
                         "FLG=R\r\nRES=NVNNNNNN\r\nBLS=10\r\n"_qs);

    ScriptedServices services;
    TesterContext ctx{
        home, {}, {}, StartStamp::at(QDateTime(QDate(2026, 3, 5), QTime(9, 0, 0))), false, false, services.services()};
    StartForm form(ctx);
    form.startUp(0);
    form.comDir->setCurrentIndex(0);
    form.comb->setCurrentIndex(0);
    form.setParticipant({u"Иванов Иван"_qs, u"9а"_qs});
    services.dialogs.yes();
    form.startRequest();
    TestForm *t = form.testForm();
    QVERIFY(t->isVisible());
    const auto journalEnd = t->onEnded;
    t->onEnded = [&] {
        journalEnd();
        place.fail(fault);
    };
    QTest::keyClick(t, Qt::Key_2);
    QTest::keyClick(t, Qt::Key_F9);
    QTRY_VERIFY(!t->isVisible());

    const auto *box = services.dialogs.last();
    QVERIFY(box && box->icon == Icon::Error);
    QVERIFY2(namesCause(box->text, fault), qPrintable(box->text));
    QVERIFY2(box->text.contains(results), qPrintable(box->text));
    QVERIFY(form.resultText().contains(u"ТЕСТ ЗАВЕРШЕН"_qs));
    QVERIFY(form.butSave->isVisible() && form.butSave->isEnabled());
    QVERIFY(QFileInfo::exists(form.journalPath()));

    QVERIFY(place.mend(fault));
    services.dialogs.yes();
    form.askToSave(Buttons::YesNo);
    QVERIFY2(form.lastSaveMessage().isEmpty(), qPrintable(form.lastSaveMessage()));
    const ResultsStore::Location where{results + u'/', u"2026-03-05"_qs, u"Физика"_qs, u"t1"_qs};
    QCOMPARE(QDir(where.testResultDir()).entryList({u"*.rtf"_qs}, QDir::Files),
             QStringList{u"CompID_07-Num_01.rtf"_qs});
    QVERIFY(ResultsStore::logHasReport(where.logPath(), where.testResultDir() + u"CompID_07-Num_01.rtf"_qs));
    QCOMPARE(form.dayCounter(), 1);
    QVERIFY(!QFileInfo::exists(form.journalPath()));
}

void TestSaveFaults::twoHomesSaveThroughTwoMountsOfOneShare()
{
    const int saves =
        qEnvironmentVariableIsSet("VERITOR_SHARED_SAVES") ? qEnvironmentVariableIntValue("VERITOR_SHARED_SAVES") : 100;
    SshShare share;
    if (!share.ok())
        QSKIP(qPrintable(share.why()));
    const QString one = share.mount(u"home1"_qs), two = share.mount(u"home2"_qs);
    if (one.isEmpty() || two.isEmpty())
        QSKIP(qPrintable(share.why()));

    // Both homes at once, each through its own mount; then the plain append alone, the same way.
    const auto race = [&](const QString &folder, int count, const QString &mode) {
        const qint64 start = QDateTime::currentMSecsSinceEpoch() + 500;
        std::vector<std::unique_ptr<QProcess>> homes;
        for (int h = 1; h <= 2; ++h) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->setStandardInputFile(QProcess::nullDevice());
            QStringList args{(h == 1 ? one : two) + folder, QString::number(h), QString::number(count / 2),
                             QString::number(start)};
            if (!mode.isEmpty())
                args << mode;
            p->start(QStringLiteral(STORESAVER), args);
            homes.push_back(std::move(p));
        }
        bool ok = true;
        for (auto &p : homes)
            ok = p->waitForFinished(600000) && p->exitCode() == 0 && ok;
        return ok;
    };
    QElapsedTimer timer;
    timer.start();
    QVERIFY(race(u"Results"_qs, saves, QString()));
    const qint64 ms = timer.elapsed();

    const ResultsStore::Location where{share.served() + u"Results/"_qs, u"2026-03-05"_qs, u"Физика"_qs, u"t1"_qs};
    const QByteArray log = fixture::readAll(where.logPath());
    ResultsLog rows;
    const ResultsLog::Error error = rows.load(log);
    QVERIFY2(!error, qPrintable(error.detail()));
    QCOMPARE(rows.rowCount(), saves);
    QCOMPARE(log.count(ResultsLog::header()), 1);
    for (int h = 1; h <= 2; ++h) {
        QCOMPARE(ResultsStore::readDayCounter(where, h), saves / 2);
        for (int n = 1; n <= saves / 2; ++n)
            QVERIFY(ResultsStore::logHasReport(where.logPath(), (h == 1 ? one : two)
                                                                    + u"Results/2026-03-05/Физика/t1/"_qs
                                                                    + ResultsStore::reportFileName(h, n)));
    }

    // What the share does to a plain append from two mounts: counted, not required.
    const int appends = std::max(saves, 2000);
    QVERIFY(race(u"Raw"_qs, appends, u"--raw"_qs));
    QVERIFY(race(u"Plain"_qs, appends, u"--plain"_qs));
    int plainWhole = 0;
    const QList<QByteArray> plainLines = fixture::readAll(share.served() + u"Plain/plain.txt"_qs).split('\n');
    for (const QByteArray &line : plainLines)
        plainWhole += line.size() == 320 && line.count(line.at(line.size() - 1)) == 311;
    const QByteArray raw = fixture::readAll(share.served() + u"Raw/2026-03-05/Table.log"_qs);
    const int whole = int(raw.count(cp1251::encode(u">>Сохранение в файл: raw "_qs)));
    ResultsLog rawRows;
    const ResultsLog::Error rawError = rawRows.load(raw);
    qInfo("two homes through two sshfs mounts: %d saves in %lld ms, %d records, one header; "
          "ResultsLog::append without the lock: %d of %d records found whole, %d headers, %s; "
          "open(O_APPEND) and one write, two clients: %d of %d lines whole",
          saves, ms, rows.rowCount(), whole, appends, int(raw.count(ResultsLog::header())),
          rawError ? qPrintable(u"log unreadable at line "_qs + QString::number(rawError.line)) : "log readable",
          plainWhole, appends);
}

QTEST_MAIN(TestSaveFaults)
#include "tst_savefaults.moc"
