// Covers the results table's model: the watch (a stamp from one stat, reloads only on a
// change, a vanished file), loading several logs with running numbers, errors that keep the
// rows read so far, sorting by the table's comparison rules, and the list of day logs.
#include "Fixture.h"
#include "results/DayLogs.h"
#include "table/ResultsTableModel.h"

#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The header ends with an empty line and [TABLE], and records follow it, so logText({}) is a log
// with no rows.
const QString kHeader = u"CompID•Имя•Группа•Категория•Тест\r\n"
                        ">>Сохранение в файл (в таблицу не пишется)\r\n"
                        ">>Дата и время сохранения (в таблицу не пишется)\r\n"
                        "Задано вопр./макс. вопр.•Правильно•Неправильно•Пропущено•Непров. ввод с клав.\r\n"
                        "Дата время начала/завершения, длительность•Результат.%, баллы набр./max•Оценка\r\n"
                        "\r\n[TABLE]\r\n"_qs;

// Five CRLF-ended lines: the two-digit CompID with the name and a fixed group, category and test;
// two save lines; the answer counts, with right in the second field; and the time line.
QString record(int id, const QString &name, int right = 5)
{
    return QString::asprintf("%02d", id) + u"•"_qs + name
           + u"•9А•Физика•Оптика•\r\n"
             ">>Сохранение в файл: /r/a.rtf\r\n>>Дата и время сохранения: 05.03.2026 9:07:02\r\n"
             "10/12•"_qs
           + QString::number(right) + u"•3•1•0•\r\n05.03.2026 9:00:00/9:07:00, 7 мин•-•-•\r\n"_qs;
}

// Each record already ends in CRLF, so joining with another CRLF leaves one empty line between
// records.
QString logText(const QStringList &records) { return kHeader + records.join(u"\r\n"_qs); }

// The texts of column c for every row, in the model's present order.
QStringList column(const ResultsTableModel &m, int c)
{
    QStringList texts;
    for (int r = 0; r < m.rowCount(); ++r)
        texts << m.text(r, c);
    return texts;
}

// Returns false when the file cannot be opened or nothing is written, so an empty text also gives
// false.
bool appendText(const QString &path, const QString &text)
{
    QFile f(path);
    return f.open(QIODevice::Append) && f.write(cp1251::encode(text)) > 0;
}

} // namespace

class TestResultsTableModel : public QObject
{
    Q_OBJECT
private slots:
    void watchCycle();
    void appendWithinOneTimestamp();
    void errorKeepsRowsReadSoFar();
    void severalLogsNumberOn();
    void sorting_data();
    void sorting();
    void sortKeepsSelectionAndReloadRestoresOrder();
    void dayLogs();
};

// Start on an empty day, see the file appear, stay idle while it is unchanged, reload on
// a change or when forced, and empty the table when it goes away.
void TestResultsTableModel::watchCycle()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Table.log"_qs);
    ResultsTableModel m;
    QSignalSpy resets(&m, &QAbstractItemModel::modelReset);

    // With no file yet there is nothing to load or show and no error. The second argument forces a
    // reload, and the third, used with several logs, keeps the rows already loaded.
    auto r = m.refresh(path, false, false);
    QVERIFY(!r.blink && !r.loaded && !r.error);
    QCOMPARE(m.rowCount(), 0);

    // The file appears holding only a header, so the change blinks and loads, still with no rows.
    QVERIFY(fixture::writeCp1251(path, logText({})));
    r = m.refresh(path, false, false);
    QVERIFY(r.blink && r.loaded && !r.error);
    QCOMPARE(m.rowCount(), 0);

    r = m.refresh(path, false, false);
    QVERIFY(!r.blink && !r.loaded);
    // The resets counted so far, so the next checks can show that one reload makes exactly one
    // reset.
    const int resetsWhileIdle = resets.count();

    QVERIFY(appendText(path, record(1, u"Иванов"_qs)));
    r = m.refresh(path, false, false);
    QVERIFY(r.blink && r.loaded);
    QCOMPARE(column(m, 2), QStringList{u"Иванов"_qs});
    QCOMPARE(resets.count(), resetsWhileIdle + 1);

    // A forced reload loads the unchanged file again but does not blink.
    r = m.refresh(path, true, false);
    QVERIFY(!r.blink && r.loaded);
    QCOMPARE(m.rowCount(), 1);

    QVERIFY(QFile::remove(path));
    // A removed file blinks once and empties the table, and the next call finds nothing changed.
    r = m.refresh(path, false, false);
    QVERIFY(r.blink && !r.loaded);
    QCOMPARE(m.rowCount(), 0);
    r = m.refresh(path, false, false);
    QVERIFY(!r.blink);
}

// Two saves within one tick of the file-system clock: the size tells them apart.
void TestResultsTableModel::appendWithinOneTimestamp()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Table.log"_qs);
    QVERIFY(fixture::writeCp1251(path, logText({record(1, u"A"_qs)})));
    // Both writes get this same modification time, so only the file's size can show the change.
    const QDateTime stamp(QDate(2026, 3, 5), QTime(9, 7, 2));
    auto setTime = [&] {
        QFile f(path);
        // setFileTime needs an open file, and ReadWrite opens it without truncating.
        return f.open(QIODevice::ReadWrite) && f.setFileTime(stamp, QFileDevice::FileModificationTime);
    };
    QVERIFY(setTime());
    ResultsTableModel m;
    QVERIFY(m.refresh(path, false, false).loaded);

    QVERIFY(appendText(path, u"\r\n"_qs + record(2, u"B"_qs)));
    QVERIFY(setTime());
    const auto r = m.refresh(path, false, false);
    QVERIFY(r.blink && r.loaded);
    QCOMPARE(m.rowCount(), 2);
}

void TestResultsTableModel::errorKeepsRowsReadSoFar()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Table.log"_qs);
    // The third record's CompID is 7 where the others have two digits, and its other lines are
    // missing.
    QVERIFY(fixture::writeCp1251(path, logText({record(1, u"A"_qs), record(2, u"B"_qs), u"7•C•9А•Ф•О•\r\n"_qs})));
    ResultsTableModel m;
    const auto r = m.refresh(path, false, false);
    QCOMPARE(r.error.kind, ResultsLog::ErrorKind::CompId);
    QCOMPARE(r.error.message(), u"Ошибка чтения Table.log\r\nИмя файла: "_qs + path);
    QCOMPARE(column(m, 2).mid(0, 2), (QStringList{u"A"_qs, u"B"_qs}));
}

// Opening three logs gives rows numbered 1 … n across them in the chosen order.
void TestResultsTableModel::severalLogsNumberOn()
{
    QTemporaryDir dir;
    // The files are loaded in list order 3, 1, 2, not in name order.
    const QStringList paths{dir.filePath(u"3.log"_qs), dir.filePath(u"1.log"_qs), dir.filePath(u"2.log"_qs)};
    QVERIFY(fixture::writeCp1251(paths[0], logText({record(1, u"A"_qs), record(2, u"B"_qs)})));
    QVERIFY(fixture::writeCp1251(paths[1], logText({})));
    QVERIFY(fixture::writeCp1251(paths[2], logText({record(3, u"C"_qs)})));
    ResultsTableModel m;
    QVERIFY(m.refresh(paths[0], true, false).loaded);
    // Sorting the first log by column 2 lets the test see that clear puts the sort column back to
    // 0.
    QVERIFY(m.sortBy(2));
    m.clear();
    QCOMPARE(m.sortColumn(), 0);
    for (const QString &p : paths)
        QVERIFY(!m.refresh(p, true, true).error);
    // Row numbers run on across the files, and the empty 1.log adds no rows.
    QCOMPARE(column(m, 0), (QStringList{u"1"_qs, u"2"_qs, u"3"_qs}));
    QCOMPARE(column(m, 2), (QStringList{u"A"_qs, u"B"_qs, u"C"_qs}));
}

void TestResultsTableModel::sorting_data()
{
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<QStringList>("names");

    // In file order the rows are в (CompID 5, 10 right), Г (5, 9), Б (1, 10) and а (5, 100).
    // Column 7 compared as text gives 10, 10, 100, 9, and equal texts keep their row order.
    QTest::newRow("Прав.: as texts, 10 before 9") << 7 << QStringList{u"в"_qs, u"Б"_qs, u"а"_qs, u"Г"_qs};
    QTest::newRow("Фамилия, имя: case ignored") << 2 << QStringList{u"а"_qs, u"Б"_qs, u"в"_qs, u"Г"_qs};
    // Б with CompID 1 comes first, and the three rows with CompID 5 follow in row order.
    QTest::newRow("ID: equal texts by row number") << 1 << QStringList{u"Б"_qs, u"в"_qs, u"Г"_qs, u"а"_qs};
    QTest::newRow("№ after another column: as texts") << 0 << QStringList{u"в"_qs, u"Г"_qs, u"Б"_qs, u"а"_qs};
}

void TestResultsTableModel::sorting()
{
    QFETCH(int, sortColumn);
    QFETCH(QStringList, names);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"Table.log"_qs);
    QVERIFY(fixture::writeCp1251(path, logText({record(5, u"в"_qs, 10), record(5, u"Г"_qs, 9), record(1, u"Б"_qs, 10),
                                                record(5, u"а"_qs, 100)})));
    ResultsTableModel m;
    QVERIFY(m.refresh(path, false, false).loaded);
    if (sortColumn == 0) {
        // "10" sorts before "2": needs ten rows; the column starts as the sort column.
        QVERIFY(!m.sortBy(0));
        // Six more rows named я make ten rows, numbered 5 to 10.
        QVERIFY(appendText(path, u"\r\n"_qs + QStringList(6, record(9, u"я"_qs)).join(u"\r\n"_qs)));
        QVERIFY(m.refresh(path, false, false).loaded);
        QVERIFY(m.sortBy(2));
        QVERIFY(m.sortBy(0));
        // After sorting by name the numbers read 4, 3, 1, 2, 5 … 10. Sorted as text by column 0
        // they start 1, 10, 2, 3, which are в, я, Г, Б.
        QCOMPARE(column(m, 0).mid(0, 4), (QStringList{u"1"_qs, u"10"_qs, u"2"_qs, u"3"_qs}));
        QCOMPARE(column(m, 2).mid(0, 4), (QStringList{u"в"_qs, u"я"_qs, u"Г"_qs, u"Б"_qs}));
        return;
    }
    QVERIFY(m.sortBy(sortColumn));
    QCOMPARE(column(m, 2), names);
    QVERIFY(!m.sortBy(sortColumn)); // a second click does nothing
}

void TestResultsTableModel::sortKeepsSelectionAndReloadRestoresOrder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Table.log"_qs);
    QVERIFY(fixture::writeCp1251(path, logText({record(1, u"в"_qs), record(2, u"б"_qs), record(3, u"а"_qs)})));
    ResultsTableModel m;
    QVERIFY(m.refresh(path, false, false).loaded);
    QItemSelectionModel selection(&m);
    // The selection model holds persistent indexes, so it follows в only if the sort moves those
    // indexes with the rows.
    selection.select(m.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

    QVERIFY(m.sortBy(2));
    QCOMPARE(m.sortColumn(), 2);
    const QModelIndexList rows = selection.selectedRows(2);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().data().toString(), u"в"_qs);

    // A forced reload puts the rows back in file order, with column 0 as the sort column.
    QVERIFY(m.refresh(path, true, false).loaded);
    QCOMPARE(m.sortColumn(), 0);
    QCOMPARE(column(m, 2), (QStringList{u"в"_qs, u"б"_qs, u"а"_qs}));

    ResultsTableModel single;
    QVERIFY(fixture::writeCp1251(path, logText({record(1, u"в"_qs)})));
    QVERIFY(single.refresh(path, false, false).loaded);
    // A table of one row has nothing to reorder, so sortBy reports no change.
    QVERIFY(!single.sortBy(2));
}

// The log chooser lists day folders holding a Table.log, in name order.
void TestResultsTableModel::dayLogs()
{
    QTemporaryDir results;
    for (const char *day : {"2026-03-05", "2025-12-31", "2026-03-04", "empty-day"})
        QVERIFY(QDir(results.path()).mkpath(QString::fromLatin1(day)));
    for (const char *file :
         {"2026-03-05/Table.log", "2025-12-31/Table.log", "2026-03-04/Table.log", "Table.log", "empty-day/other.log"})
        QVERIFY(fixture::writeCp1251(results.filePath(QString::fromLatin1(file)), kHeader));
    QVERIFY(QDir(results.path()).mkpath(u"folder/Table.log"_qs)); // a folder, not a file

    // Listed paths are relative to the results folder. The Table.log at the top and empty-day,
    // which holds another file, are left out.
    QCOMPARE(DayLogs::list(results.path()),
             (QStringList{u"2025-12-31/Table.log"_qs, u"2026-03-04/Table.log"_qs, u"2026-03-05/Table.log"_qs}));
    QVERIFY(DayLogs::list(results.filePath(u"missing"_qs)).isEmpty());
}

QTEST_MAIN(TestResultsTableModel)
#include "tst_resultstablemodel.moc"
