// Covers the results table's main window and its log chooser: watching an empty day while
// other processes append records, a malformed record switching to view mode, the blink with
// sound and the return from the notification area, the hot key, sorting by a header click,
// the table keys, and reading the logs of several days.
#include "../tools/TodayLog.h"
#include "../ui/Screenshot.h"
#include "clock/Ticker.h"
#include "Fixture.h"
#include "GlobalHotKey.h"
#include "SpisForm.h"
#include "TableForm.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

namespace {

const QDateTime kStart(QDate(2026, 3, 5), QTime(9, 7, 2));

const QString kHeader = u"CompID•Имя•Группа•Категория•Тест\r\n"
                        ">>Сохранение в файл (в таблицу не пишется)\r\n"
                        ">>Дата и время сохранения (в таблицу не пишется)\r\n"
                        "Задано вопр./макс. вопр.•Правильно•Неправильно•Пропущено•Непров. ввод с клав.\r\n"
                        "Дата время начала/завершения, длительность•Результат.%, баллы набр./max•Оценка\r\n"
                        "\r\n[TABLE]\r\n"_qs;

QString record(int id, const QString &name, int right)
{
    return QString::asprintf("%02d", id) + u"•"_qs + name
           + u"•9А•Физика•Оптика•\r\n"
             ">>Сохранение в файл: /r/a.rtf\r\n>>Дата и время сохранения: 05.03.2026 9:07:02\r\n"
             "10/12•"_qs
           + QString::number(right) + u"•3•1•0•\r\n05.03.2026 9:00:00/9:07:00, 7 мин•-•-•\r\n"_qs;
}

bool appendText(const QString &path, const QString &text)
{
    QFile f(path);
    return f.open(QIODevice::Append) && f.write(cp1251::encode(text)) > 0;
}

// A program folder with the day's results folder and the sounds; the window on it.
struct Table
{
    QTemporaryDir home;
    ScriptedServices services;
    std::unique_ptr<TableForm> form;

    explicit Table(const QString &tabOpt = QString())
    {
        services.clock.setNow(kStart);
        QDir(home.path()).mkpath(u"Results/2026-03-05"_qs);
        for (const char *sound : {"sndTab", "sndBook"})
            fixture::writeCp1251(home.filePath(u"sound/%1.wav"_qs.arg(QLatin1String(sound))), u"RIFF"_qs);
        if (!tabOpt.isEmpty())
            fixture::writeCp1251(home.filePath(u"TabOpt.ini"_qs), tabOpt);
        form = std::make_unique<TableForm>(services.services(), home.path() + u"/"_qs, TrayIcon::Mode::Simulated);
        form->startUp();
        form->show();
    }
    QString log() const { return form->watchedFile(); }
    ManualTicker *watch() const { return qobject_cast<ManualTicker *>(form->watchTicker()); }
    int played(const char *sound) const
    {
        return int(std::count_if(spyPlayed.begin(), spyPlayed.end(), [&](const QList<QVariant> &args) {
            return args.at(0).toString().endsWith(QLatin1String(sound) + u".wav"_qs);
        }));
    }
    QSignalSpy spyPlayed{&services.sound, &SoundPlayer::played};
    QStringList names() const
    {
        QStringList n;
        for (int r = 0; r < form->model()->rowCount(); ++r)
            n << form->model()->text(r, 2);
        return n;
    }
};

} // namespace

class TestTableForm : public QObject
{
    Q_OBJECT
private slots:
    void emptyDayThenRecordsFromOtherProcesses();
    void malformedRecordSwitchesToViewMode();
    void blinkAndNotificationArea_data();
    void blinkAndNotificationArea();
    void trayClickAndHotKey();
    void sortByHeaderClick();
    void tableKeys();
    void columnsShowNamesTitlesAndCaptions();
    void severalDays();
    void badLogsAmongSeveral_data();
    void badLogsAmongSeveral();
    void logWrittenTodayShowsItsEndTime();
    void logChooser();
};

// The table starts on a day without a log; two workstations (separate processes) save
// through the results log; one watch period later every record is in the table.
void TestTableForm::emptyDayThenRecordsFromOtherProcesses()
{
    Table t;
    TableForm &f = *t.form;
    QCOMPARE(f.mode(), TableForm::Mode::Watch);
    QCOMPARE(f.windowTitle(), u"Результаты теста [наблюдение]"_qs);
    QCOMPARE(f.eFName->text(), QDir::toNativeSeparators(t.home.filePath(u"Results/2026-03-05/Table.log"_qs)));
    QCOMPARE(f.labDat->text(), u"2026-03-05"_qs);
    QCOMPARE(f.model()->rowCount(), 0);
    QVERIFY(t.watch()->isActive());
    QCOMPARE(t.played("sndTab"), 0);
    QVERIFY(t.services.dialogs.calls().isEmpty());

    const qint64 start = QDateTime::currentMSecsSinceEpoch() + 200;
    QList<QProcess *> writers;
    for (auto [id, count] : {std::pair{1, 3}, std::pair{2, 4}}) {
        auto *p = new QProcess(this);
        p->start(QStringLiteral(LOGAPPENDER),
                 {t.log(), QString::number(id), QString::number(count), QString::number(start)});
        writers << p;
    }
    for (QProcess *p : writers) {
        QVERIFY(p->waitForFinished(20000));
        QCOMPARE(p->exitCode(), 0);
        delete p;
    }

    t.watch()->fire();
    QCOMPARE(f.model()->rowCount(), 7);
    QCOMPARE(f.indicatorColor(), TableForm::blinkColor());
    QCOMPARE(t.played("sndTab"), 1);
    QStringList ids;
    for (int r = 0; r < 7; ++r)
        ids << f.model()->text(r, 1);
    ids.sort();
    QCOMPARE(ids, (QStringList{u"01"_qs, u"01"_qs, u"01"_qs, u"02"_qs, u"02"_qs, u"02"_qs, u"02"_qs}));

    qobject_cast<ManualTicker *>(f.blinkTicker())->fire();
    QCOMPARE(f.indicatorColor(), TableForm::watchColor());
    t.watch()->fire(); // nothing changed: no blink, no sound
    QCOMPARE(t.played("sndTab"), 1);
    QVERIFY(t.services.dialogs.errors().isEmpty());
}

// A record cut short by hand: the error, view mode, watching stopped, the rows before it kept.
void TestTableForm::malformedRecordSwitchesToViewMode()
{
    Table t;
    TableForm &f = *t.form;
    QVERIFY(fixture::writeCp1251(t.log(), kHeader + record(1, u"A"_qs, 5)));
    t.services.clock.advance(3);
    QCOMPARE(f.model()->rowCount(), 1);

    QVERIFY(appendText(t.log(), u"\r\n02•B•9А•\r\n"_qs));
    t.services.clock.advance(3);
    QCOMPARE(f.mode(), TableForm::Mode::View);
    QVERIFY(f.rbProsm->isChecked() && !f.rbNabl->isChecked());
    QVERIFY(!t.watch()->isActive());
    QCOMPARE(f.windowTitle(), u"Результаты теста [просмотр]"_qs);
    QCOMPARE(t.names().first(), u"A"_qs);
    const auto errors = t.services.dialogs.calls(ScriptedDialogs::Kind::Message);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().icon, Icon::Error);
    // The box holds the two lines of the message and nothing more (it once added a third).
    QCOMPARE(errors.first().text, u"Ошибка чтения Table.log\r\nИмя файла: "_qs + QDir::toNativeSeparators(t.log()));
    QMessageBox box(QMessageBox::Critical, u"Veritally"_qs, Dialogs::screenText(errors.first().text));
    box.addButton(u"OK"_qs, QMessageBox::AcceptRole);
    box.show();
    screenshot::save(&box, u"table-bad-log"_qs);
    QVERIFY(f.isOnTop()); // on top again once the box is closed

    // Fixed by hand, then "Наблюдение" again: read at once, watched again.
    QVERIFY(fixture::writeCp1251(t.log(), kHeader + record(1, u"A"_qs, 5) + u"\r\n"_qs + record(2, u"B"_qs, 5)));
    QTest::mouseClick(f.rbNabl, Qt::LeftButton);
    QCOMPARE(f.mode(), TableForm::Mode::Watch);
    QVERIFY(t.watch()->isActive());
    QCOMPARE(f.model()->rowCount(), 2);
}

void TestTableForm::blinkAndNotificationArea_data()
{
    QTest::addColumn<QString>("tabOpt");
    QTest::addColumn<bool>("comesBack");
    QTest::addColumn<int>("sounds");
    QTest::newRow("sound, comes back") << QString() << true << 1;
    QTest::newRow("silent, comes back") << u"[MN]\r\nZV=0\r\n"_qs << true << 0;
    QTest::newRow("sound, stays in the tray") << u"[MN]\r\nSHOW=0\r\n"_qs << false << 1;
}

// Shift+Escape sends the window to the notification area; a save blinks it back (or not).
void TestTableForm::blinkAndNotificationArea()
{
    QFETCH(QString, tabOpt);
    QFETCH(bool, comesBack);
    QFETCH(int, sounds);

    Table t(tabOpt);
    TableForm &f = *t.form;
    QTest::keyClick(f.lv, Qt::Key_Escape, Qt::ShiftModifier);
    QVERIFY(f.inTray());
    QVERIFY(!f.isVisible());
    QCOMPARE(f.tray()->tip(), u"Результаты теста [наблюдение]"_qs);

    QVERIFY(fixture::writeCp1251(t.log(), kHeader + record(1, u"A"_qs, 5)));
    t.services.clock.advance(3);
    QCOMPARE(f.model()->rowCount(), 1);
    QCOMPARE(f.inTray(), !comesBack);
    QCOMPARE(f.isVisible(), comesBack);
    QCOMPARE(f.tray()->isShown(), !comesBack);
    QCOMPARE(t.played("sndTab"), sounds);
}

// A click on the icon always brings the window back; the hot key only from the tray.
void TestTableForm::trayClickAndHotKey()
{
    Table t;
    TableForm &f = *t.form;
    f.toTray();
    f.tray()->click();
    QVERIFY(f.isVisible() && !f.inTray() && !f.tray()->isShown());
    QVERIFY(f.isOnTop());

    f.toTray();
    emit f.hotKey()->activated();
    QVERIFY(f.isVisible() && !f.inTray());
    const QRect before = f.geometry();
    emit f.hotKey()->activated();
    QCOMPARE(f.geometry(), before);
    QVERIFY(!f.inTray());
}

// Clicking "Прав." sorts 10 before 9 with a sound; the same column again does nothing.
void TestTableForm::sortByHeaderClick()
{
    Table t;
    TableForm &f = *t.form;
    QVERIFY(fixture::writeCp1251(t.log(), kHeader + record(1, u"A"_qs, 9) + u"\r\n"_qs + record(2, u"B"_qs, 10)));
    t.services.clock.advance(3);
    QHeaderView *header = f.lv->header();
    const QPoint at(header->sectionViewportPosition(7) + header->sectionSize(7) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(f.model()->sortColumn(), 7);
    QCOMPARE(t.names(), (QStringList{u"B"_qs, u"A"_qs}));
    QCOMPARE(t.played("sndBook"), 1);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(t.played("sndBook"), 1);

    QTest::mouseClick(f.sbRefr, Qt::LeftButton); // a forced reload restores file order
    QCOMPARE(t.names(), (QStringList{u"A"_qs, u"B"_qs}));
}

// The window sees its keys before the table does; with an empty table they only beep.
void TestTableForm::tableKeys()
{
    Table t;
    TableForm &f = *t.form;
    f.lv->setFocus();
    QTest::keyClick(f.lv, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f.lv, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(f.lv, Qt::Key_F9);
    QCOMPARE(t.services.sound.beepCount(), 3);

    QVERIFY(fixture::writeCp1251(t.log(), kHeader + record(1, u"A"_qs, 9) + u"\r\n"_qs + record(2, u"B"_qs, 10)));
    t.services.clock.advance(3);
    QTest::keyClick(f.lv, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.lv->selectionModel()->selectedRows().size(), 2);
    QTest::keyClick(f.panBottom, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!f.lv->selectionModel()->hasSelection());
    QCOMPARE(t.services.sound.beepCount(), 3);

    const QRect opened = f.currentBounds();
    f.move(300, 200);
    f.resize(500, 250);
    QTest::keyClick(f.lv, Qt::Key_F5);
    QCOMPARE(f.currentBounds(), opened);
}

// Opened at its design size the window cut names, titles and captions ("Алексеева …", "57%,…"):
// the design widths were made for a narrower font. Columns the settings file does not size fit
// their captions (wrapped onto two lines at blanks) and their texts; a width in the file stays.
void TestTableForm::columnsShowNamesTitlesAndCaptions()
{
    const QString name = u"Константинопольский Владислав"_qs;
    const QString title = u"Электрический ток и напряжение"_qs;
    const QString result = u"57%, 23/40"_qs;
    const QString log = kHeader + u"04•"_qs + name + u"•11 «Б»•Физика•"_qs + title
                        + u"•\r\n"
                          ">>Сохранение в файл: /r/a.rtf\r\n>>Дата и время сохранения: 05.03.2026 9:07:02\r\n"
                          "12/12•9•3•0•0•\r\n05.03.2026 9:00:00/9:07:00, 7 мин•"_qs
                        + result + u"•Оценка: 4•\r\n"_qs;
    Table t;
    TableForm &f = *t.form;
    QVERIFY(fixture::writeCp1251(t.log(), log));
    t.services.clock.advance(3);
    QCOMPARE(f.model()->rowCount(), 1);
    QHeaderView *header = f.lv->header();
    const QFontMetrics text(f.lv->font());
    for (const auto &[column, shown] : {std::pair{2, name}, std::pair{5, title}, std::pair{12, result}})
        QVERIFY2(header->sectionSize(column) >= text.horizontalAdvance(shown) + 8, qPrintable(shown));
    // Every caption shows whole in the two lines the header has.
    const QFontMetrics captions(header->font());
    for (int c = 0; c < TableOptions::kColumns - 1; ++c) {
        const QString caption = f.model()->headerData(c, Qt::Horizontal).toString();
        const QRect room(0, 0, header->sectionSize(c) - 8, 1000);
        QVERIFY2(captions.boundingRect(room, Qt::TextWordWrap, caption).height() <= 2 * captions.lineSpacing(),
                 qPrintable(caption));
    }
    QVERIFY(header->height() >= 2 * captions.lineSpacing());
    screenshot::save(&f, u"tableform-fitted"_qs);

    Table saved(u"[SZ]\r\n2=60\r\n"_qs);
    QVERIFY(fixture::writeCp1251(saved.log(), log));
    saved.services.clock.advance(3);
    QCOMPARE(saved.form->lv->header()->sectionSize(2), 60);
    QVERIFY(saved.form->lv->header()->sectionSize(5) >= text.horizontalAdvance(title) + 8);
}

// Three logs in the chosen order give rows 1 … n; one log shows its full path.
void TestTableForm::severalDays()
{
    Table t;
    TableForm &f = *t.form;
    QTest::mouseClick(f.rbProsm, Qt::LeftButton);
    QCOMPARE(f.mode(), TableForm::Mode::View);
    QVERIFY(!t.watch()->isActive());
    QVERIFY(f.sbOpenFile->isEnabled() && !f.sbRefr->isEnabled());
    const QString results = t.home.filePath(u"Results/"_qs);
    QVERIFY(fixture::writeCp1251(results + u"2026-03-01/Table.log"_qs, kHeader + record(1, u"A"_qs, 1)));
    QVERIFY(fixture::writeCp1251(results + u"2026-03-02/Table.log"_qs, kHeader));
    QVERIFY(fixture::writeCp1251(results + u"2026-03-03/Table.log"_qs,
                                 kHeader + record(1, u"B"_qs, 1) + u"\r\n"_qs + record(1, u"C"_qs, 1)));

    f.openLogEntries({u"2026-03-03/Table.log"_qs, u"2026-03-02/Table.log"_qs, u"2026-03-01/Table.log"_qs});
    QCOMPARE(f.eFName->text(), QDir::toNativeSeparators(u"Файлы: 2026-03-03/Table.log; 2026-03-02/Table.log; "
                                                        "2026-03-01/Table.log; "_qs));
    QCOMPARE(t.names(), (QStringList{u"B"_qs, u"C"_qs, u"A"_qs}));
    QCOMPARE(f.model()->text(2, 0), u"3"_qs);
    QCOMPARE(t.played("sndTab"), 0); // no blink in view mode

    f.openLogEntries({u"2026-03-01/Table.log"_qs});
    QCOMPARE(f.eFName->text(), QDir::toNativeSeparators(results + u"2026-03-01/Table.log"_qs));
    QCOMPARE(t.names(), QStringList{u"A"_qs});
}

void TestTableForm::badLogsAmongSeveral_data()
{
    QTest::addColumn<QStringList>("days"); // the logs opened, in this order
    QTest::addColumn<QStringList>("names"); // the rows read
    QTest::addColumn<QStringList>("reported"); // the logs named in error boxes
    // Day 1: A; day 2: B, then a broken record; day 3: no "[TABLE]"; day 4: C and D.
    QTest::newRow("bad one first") << QStringList{u"02"_qs, u"01"_qs} << QStringList{u"B"_qs, u"X"_qs, u"A"_qs}
                                   << QStringList{u"02"_qs};
    QTest::newRow("bad one between") << QStringList{u"01"_qs, u"03"_qs, u"04"_qs}
                                     << QStringList{u"A"_qs, u"C"_qs, u"D"_qs} << QStringList{u"03"_qs};
    QTest::newRow("two bad ones") << QStringList{u"03"_qs, u"02"_qs, u"04"_qs}
                                  << QStringList{u"B"_qs, u"X"_qs, u"C"_qs, u"D"_qs} << QStringList{u"03"_qs, u"02"_qs};
}

// Every bad log among several opened is reported, and the logs after it are still read
// (reading once stopped at the first bad log, and the rows of the others were missing).
void TestTableForm::badLogsAmongSeveral()
{
    QFETCH(QStringList, days);
    QFETCH(QStringList, names);
    QFETCH(QStringList, reported);
    Table t;
    TableForm &f = *t.form;
    QTest::mouseClick(f.rbProsm, Qt::LeftButton);
    const QString results = t.home.filePath(u"Results/"_qs);
    QVERIFY(fixture::writeCp1251(results + u"2026-03-01/Table.log"_qs, kHeader + record(1, u"A"_qs, 1)));
    QVERIFY(fixture::writeCp1251(results + u"2026-03-02/Table.log"_qs,
                                 kHeader + record(1, u"B"_qs, 1)
                                     + u"\r\n02•X•9А•Физика•Оптика•\r\n>>a\r\n>>b\r\n1/1•\r\n"_qs));
    QVERIFY(fixture::writeCp1251(results + u"2026-03-03/Table.log"_qs, record(1, u"N"_qs, 1)));
    QVERIFY(fixture::writeCp1251(results + u"2026-03-04/Table.log"_qs,
                                 kHeader + record(1, u"C"_qs, 1) + u"\r\n"_qs + record(1, u"D"_qs, 1)));
    QStringList entries;
    for (const QString &d : days)
        entries << u"2026-03-"_qs + d + u"/Table.log"_qs;
    f.openLogEntries(entries);

    QCOMPARE(t.names(), names);
    QCOMPARE(f.model()->text(int(names.size()) - 1, 0), QString::number(names.size())); // numbered on
    const auto errors = t.services.dialogs.calls(ScriptedDialogs::Kind::Message);
    QCOMPARE(errors.size(), reported.size());
    for (int i = 0; i < reported.size(); ++i)
        QCOMPARE(errors[i].text,
                 u"Ошибка чтения Table.log\r\nИмя файла: "_qs
                     + QDir::toNativeSeparators(results + u"2026-03-"_qs + reported[i] + u"/Table.log"_qs));
    QCOMPARE(f.mode(), TableForm::Mode::View);
}

// The day's log as the tester writes it today shows its start and end times in the table,
// beside a record of the older form that repeated the end date.
void TestTableForm::logWrittenTodayShowsItsEndTime()
{
    Table t;
    TableForm &f = *t.form;
    QCOMPARE(todaylog::write(t.home.path()), t.log());
    QVERIFY(appendText(t.log(), u"\r\n"_qs + todaylog::olderRecord()));
    t.services.clock.advance(3);
    QCOMPARE(f.model()->rowCount(), 2);
    QCOMPARE(f.model()->text(0, 11), todaylog::kTimes);
    QCOMPARE(f.model()->text(1, 11), todaylog::kOlderTimes);
    QVERIFY(t.services.dialogs.errors().isEmpty());
}

// The chooser: OK with nothing selected beeps; an empty list closes as cancelled.
void TestTableForm::logChooser()
{
    SoundPlayer sound(SoundPlayer::Output::Silent);
    SpisForm chooser({u"2026-03-01/Table.log"_qs, u"2026-03-02/Table.log"_qs, u"2026-03-03/Table.log"_qs}, sound);
    chooser.show();
    QCOMPARE(chooser.lbFiles->item(0)->text(), QDir::toNativeSeparators(u"2026-03-01/Table.log"_qs));
    QTest::keyClick(chooser.lbFiles, Qt::Key_F9);
    QCOMPARE(sound.beepCount(), 1);
    QVERIFY(chooser.isVisible());
    chooser.lbFiles->item(2)->setSelected(true);
    chooser.lbFiles->item(0)->setSelected(true);
    QCOMPARE(chooser.selectedEntries(), (QStringList{u"2026-03-01/Table.log"_qs, u"2026-03-03/Table.log"_qs}));
    QTest::keyClick(chooser.lbFiles, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(chooser.selectedEntries().isEmpty());
    QTest::keyClick(chooser.lbFiles, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(chooser.selectedEntries().size(), 3);
    QTest::keyClick(chooser.lbFiles, Qt::Key_F9);
    QCOMPARE(chooser.result(), int(QDialog::Accepted));

    SpisForm empty({}, sound);
    empty.show();
    QTest::keyClick(empty.lbFiles, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(empty.result(), int(QDialog::Rejected));
    QVERIFY(!empty.isVisible());
}

QTEST_MAIN(TestTableForm)
#include "tst_tableform.moc"
