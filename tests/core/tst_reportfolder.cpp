// Covers the viewer's file list: which files a folder lists and in what order, stepping at
// both ends of the list, the size texts and the rule that only RTF shown as RTF is deleted.
#include "viewer/ReportFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Qt Test runs these private slots in the order declared, and each slot ending in _data supplies
// the rows for the test slot of the same name.
class TestReportFolder : public QObject
{
    Q_OBJECT
private slots:
    void listsFolderInOrder_data();
    void listsFolderInOrder();
    void selectsOpenedNameExactly();
    void pathWithoutFolderIsAnError();
    void steps_data();
    void steps();
    void emptyListDoesNothing();
    void removingLastNameLeavesEmptyList();
    void sizeText_data();
    void sizeText();
    void deleteRule_data();
    void deleteRule();
    void typeAndFormatFromNames();

private:
    static QString touch(const QString &dir, const QString &name, qint64 size = 1);
};

// Writes size bytes of 'x' so every file has a known length, stops the whole run with qFatal if
// the file cannot be opened, and returns the full path built from dir and name.
QString TestReportFolder::touch(const QString &dir, const QString &name, qint64 size)
{
    QFile f(dir + u'/' + name);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(f.fileName()));
    f.write(QByteArray(size, 'x'));
    return f.fileName();
}

void TestReportFolder::listsFolderInOrder_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("listed");

    // The list sorts by name with case ignored, so "A.rtf" comes before "b.RTF" and "c.rtf". The
    // upper-case ".RTF" still passes the RTF filter.
    QTest::newRow("case does not decide the order")
        << QStringList{"c.rtf", "b.RTF", "A.rtf"} << int(ReportFolder::RtfFiles)
        << QStringList{"A.rtf", "b.RTF", "c.rtf"};
    // Reports are named CompID_nn-Num_nn: one computer's reports stand together in number order.
    QTest::newRow("reports of a result folder")
        << QStringList{"CompID_02-Num_01.rtf", "CompID_01-Num_10.rtf", "CompID_01-Num_02.rtf", "CompID_10-Num_01.rtf",
                       "result.ini"}
        << int(ReportFolder::RtfFiles)
        << QStringList{"CompID_01-Num_02.rtf", "CompID_01-Num_10.rtf", "CompID_02-Num_01.rtf", "CompID_10-Num_01.rtf"};
    // "sub/" is made as a folder and must not be listed. "Table.log" comes after "b.txt" because
    // case is ignored, so 't' sorts after 'b'.
    QTest::newRow("any files, sub-folder left out")
        << QStringList{"b.txt", "a.rtf", "Table.log", "sub/"} << int(ReportFolder::AnyFiles)
        << QStringList{"a.rtf", "b.txt", "Table.log"};
    QTest::newRow("log files only") << QStringList{"Table.log", "x.LOG", "a.rtf"} << int(ReportFolder::LogFiles)
                                    << QStringList{"Table.log", "x.LOG"};
    // Cyrillic names also sort with case ignored: "анна" comes before "Борис", even though 'Б' is
    // upper-case.
    QTest::newRow("russian names") << QStringList{"Яша.txt", "анна.txt", "Борис.txt"} << int(ReportFolder::TxtFiles)
                                   << QStringList{"анна.txt", "Борис.txt", "Яша.txt"};
}

void TestReportFolder::listsFolderInOrder()
{
    QFETCH(QStringList, files);
    QFETCH(int, type);
    QTemporaryDir tmp;
    for (const QString &f : files) {
        // A trailing slash marks a sub-folder; chopped(1) removes the slash before mkdir.
        if (f.endsWith(u'/'))
            QDir(tmp.path()).mkdir(f.chopped(1));
        else
            touch(tmp.path(), f);
    }
    ReportFolder list;
    // fill takes the path of a file and lists the folder that holds it; the first entry of each
    // row only supplies a name.
    QVERIFY(list.fill(tmp.path() + "/" + files.first(), type));
    QTEST(list.names(), "listed");
    // The folder text keeps its trailing separator, so currentPath can be built by appending a
    // name.
    QCOMPARE(list.folder(), tmp.path() + u'/');
}

void TestReportFolder::selectsOpenedNameExactly()
{
    // The opened file is looked up by its exact name: a name that differs in case is another
    // file on this platform and must not be selected in its place.
    QTemporaryDir tmp;
    touch(tmp.path(), "a.rtf");
    touch(tmp.path(), "B.rtf");
    ReportFolder list;
    QVERIFY(list.fill(tmp.path() + "/B.rtf", ReportFolder::RtfFiles));
    // The index is 1 because "a.rtf" sorts ahead of "B.rtf".
    QCOMPARE(list.selected(), 1);
    QCOMPARE(list.currentPath(), tmp.path() + "/B.rtf");
    QVERIFY(list.currentExists());

    // fill still succeeds when the opened name is not in the list; the list is filled and nothing
    // is selected.
    QVERIFY(list.fill(tmp.path() + "/b.rtf", ReportFolder::RtfFiles));
    QCOMPARE(list.selected(), -1);
    QVERIFY(!list.currentExists());
}

void TestReportFolder::pathWithoutFolderIsAnError()
{
    ReportFolder list;
    QString error;
    // A bare file name has no folder part, so fill returns false, writes the message to error and
    // leaves the list empty.
    QVERIFY(!list.fill("report.rtf", ReportFolder::RtfFiles, &error));
    QCOMPARE(error, u"Ошибка определения папки"_qs);
    QCOMPARE(list.count(), 0);
}

void TestReportFolder::steps_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("beeps");
    QTest::addColumn<int>("to");
    using S = ReportFolder::Step;
    // three names: 0, 1, 2
    QTest::newRow("next in the middle") << 1 << int(S::Next) << false << 2;
    QTest::newRow("next on the last beeps") << 2 << int(S::Next) << true << 2;
    // With nothing selected, Next starts at the first name. Previous in the same state beeps and
    // keeps -1, as the following row shows.
    QTest::newRow("next with none selected") << -1 << int(S::Next) << false << 0;
    QTest::newRow("previous on the first beeps") << 0 << int(S::Previous) << true << 0;
    QTest::newRow("previous with none selected beeps") << -1 << int(S::Previous) << true << -1;
    QTest::newRow("previous") << 2 << int(S::Previous) << false << 1;
    QTest::newRow("first on the first beeps") << 0 << int(S::First) << true << 0;
    QTest::newRow("first") << 2 << int(S::First) << false << 0;
    QTest::newRow("first with none selected") << -1 << int(S::First) << false << 0;
    QTest::newRow("last on the last beeps") << 2 << int(S::Last) << true << 2;
    // Last jumps to index 2 from no selection without beeping; Beep is returned only when the
    // selection is already at that end.
    QTest::newRow("last") << -1 << int(S::Last) << false << 2;
}

void TestReportFolder::steps()
{
    QFETCH(int, from);
    QFETCH(int, step);
    QFETCH(bool, beeps);
    QTemporaryDir tmp;
    for (const char *n : {"1.rtf", "2.rtf", "3.rtf"})
        touch(tmp.path(), n);
    ReportFolder list;
    QVERIFY(list.fill(tmp.path() + "/1.rtf", ReportFolder::RtfFiles));
    // select(-1) clears the selection, which is how the rows with from = -1 are set up.
    list.select(from);
    const auto r = list.step(ReportFolder::Step(step));
    QCOMPARE(r, beeps ? ReportFolder::StepResult::Beep : ReportFolder::StepResult::Selected);
    QTEST(list.selected(), "to");
}

void TestReportFolder::emptyListDoesNothing()
{
    QTemporaryDir tmp;
    ReportFolder list;
    // The folder is empty and "gone.rtf" does not exist, yet fill succeeds. Every step then
    // returns Nothing, not Beep.
    QVERIFY(list.fill(tmp.path() + "/gone.rtf", ReportFolder::RtfFiles));
    for (auto s :
         {ReportFolder::Step::First, ReportFolder::Step::Previous, ReportFolder::Step::Next, ReportFolder::Step::Last})
        QCOMPARE(list.step(s), ReportFolder::StepResult::Nothing);
}

void TestReportFolder::removingLastNameLeavesEmptyList()
{
    QTemporaryDir tmp;
    touch(tmp.path(), "a.rtf");
    touch(tmp.path(), "b.rtf");
    ReportFolder list;
    QVERIFY(list.fill(tmp.path() + "/b.rtf", ReportFolder::RtfFiles));
    // "b.rtf" is the selected name at index 1. Removing it does not move the selection to "a.rtf".
    list.removeSelected();
    QCOMPARE(list.names(), QStringList{"a.rtf"});
    QCOMPARE(list.selected(), -1); // names remain, but none is selected
    list.select(0);
    list.removeSelected();
    QCOMPARE(list.count(), 0);
    QCOMPARE(list.selected(), -1);
    QCOMPARE(list.step(ReportFolder::Step::Next), ReportFolder::StepResult::Nothing);
}

void TestReportFolder::sizeText_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    // Below 1024 the text is the byte count followed by two spaces and "B".
    QTest::newRow("empty") << qint64(0) << "0  B";
    QTest::newRow("1023") << qint64(1023) << "1023  B";
    QTest::newRow("1024") << qint64(1024) << "1 KB";
    // From 1024 up the text is whole kilobytes, rounded down: 2047 / 1024 is about 1.999, which
    // gives "1 KB".
    QTest::newRow("2047") << qint64(2047) << "1 KB";
    QTest::newRow("2048") << qint64(2048) << "2 KB";
    // There is no unit above KB: 5 × 1024 × 1024 × 1024 bytes gives 5 × 1024 × 1024 = 5242880 KB.
    // The value needs qint64 because it exceeds the int range.
    QTest::newRow("5 GB") << qint64(5) * 1024 * 1024 * 1024 << "5242880 KB";
}

void TestReportFolder::sizeText()
{
    QFETCH(qint64, bytes);
    QTEST(ReportFolder::sizeText(bytes), "text");
}

void TestReportFolder::deleteRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("hint");
    using F = ReportFolder::Format;
    // Deletion is allowed only when the name has an "rtf" extension, with case ignored, and the
    // file is shown as RTF.
    QTest::newRow("report shown as RTF") << "a.rtf" << int(F::Rtf) << true << false;
    QTest::newRow("upper-case extension") << "A.RTF" << int(F::Rtf) << true << false;
    // Only this case adds the hint, because the file is RTF and merely shown as TXT, so switching
    // the format would allow deletion.
    QTest::newRow("report shown as text: hint to switch") << "a.rtf" << int(F::Txt) << false << true;
    QTest::newRow("text file switched to RTF: no hint") << "a.txt" << int(F::Rtf) << false << false;
    QTest::newRow("text file") << "a.txt" << int(F::Txt) << false << false;
    // "rtf" with no dot is a name without an extension, so its format is None.
    QTest::newRow("no extension") << "rtf" << int(F::None) << false << false;
}

void TestReportFolder::deleteRule()
{
    QFETCH(QString, name);
    QFETCH(int, shown);
    QFETCH(bool, allowed);
    QFETCH(bool, hint);
    const auto check = ReportFolder::deleteCheck(name, ReportFolder::Format(shown));
    QCOMPARE(check == ReportFolder::DeleteCheck::Allowed, allowed);
    // deleteRefusal gives empty text for Allowed and a message for every refusal.
    const QString text = ReportFolder::deleteRefusal(check);
    QCOMPARE(text.isEmpty(), allowed);
    if (!allowed) {
        QVERIFY(text.startsWith(u"Разрешено удаление только файлов формата RTF"_qs));
        // When the hint is present, it follows the refusal sentence after two carriage returns.
        QCOMPARE(text.endsWith(u"\r\rСмените в контекстном меню формат текста с TXT на RTF"_qs), hint);
    }
}

void TestReportFolder::typeAndFormatFromNames()
{
    // typeOf decides from the extension with case ignored. Anything without a known extension
    // counts as AnyFiles.
    QCOMPARE(ReportFolder::typeOf("/r/a.Rtf"), int(ReportFolder::RtfFiles));
    QCOMPARE(ReportFolder::typeOf("/r/a.TXT"), int(ReportFolder::TxtFiles));
    QCOMPARE(ReportFolder::typeOf("/r/Table.log"), int(ReportFolder::LogFiles));
    // The ".rtf" here belongs to the folder, not to the file name, so it does not make the file an
    // RTF file.
    QCOMPARE(ReportFolder::typeOf("/r.rtf/README"), int(ReportFolder::AnyFiles));
    QCOMPARE(ReportFolder::formatOf("a.rtf"), ReportFolder::Format::Rtf);
    // A log file is shown as text. An empty name, or a name with no extension, gives None.
    QCOMPARE(ReportFolder::formatOf("Table.log"), ReportFolder::Format::Txt);
    QCOMPARE(ReportFolder::formatOf(""), ReportFolder::Format::None);
    QCOMPARE(ReportFolder::formatOf("README"), ReportFolder::Format::None);
}

// QTEST_GUILESS_MAIN runs the tests without a GUI application. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestReportFolder)
#include "tst_reportfolder.moc"
