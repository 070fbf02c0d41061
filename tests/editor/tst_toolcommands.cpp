// Covers deleting and status through the main window's buttons: deleting the current record
// (its questions, the counts of deleted RTF files, the row left empty, declining), deleting one
// answer's data with Shift+click on its ">>", and switching the status of the selected rows,
// where records that do not qualify are skipped.
#include "ToolsHarness.h"

#include "editing/RecordRows.h"
#include "files/IniFile.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace tools;
using namespace RecordRows;

namespace {

// Record 01 has three answers, SOOTV=012NNNNN, 5 points, an answer text for OTV3 and two heights.
// Records 02 to 05 are off and differ in FLG, RES and CNT; switchStatus relies on these
// differences to decide which of them can be switched on.
const QString kTest = u"[01]\r\nSTS=+\r\nCNT=3\r\nFLG=S\r\nVPR=Столицы\r\nRES=NNNNNNNN\r\nSOOTV=012NNNNN\r\nBLS="
                      u"5\r\nOTV3=Берлин\r\nHEI3=90\r\nHEI0=200\r\n"
                      u"[02]\r\nSTS=-\r\nCNT=3\r\nFLG=F\r\nVPR=Без верных\r\nRES=NNNNNNNN\r\n"
                      u"[03]\r\nSTS=-\r\nCNT=3\r\nFLG=R\r\nVPR=Два верных\r\nRES=VVNNNNNN\r\n"
                      u"[04]\r\nSTS=-\r\nCNT=1\r\nFLG=V\r\nVPR=Эссе\r\n"
                      u"[05]\r\nSTS=-\r\nCNT=2\r\nFLG=S\r\nVPR=Пара\r\nSOOTV=0NNNNNNN\r\n"_qs;
// app.ini holds lines only for record 01, so deleting that record has to remove this section.
const QString kApp = u"[01]\r\nSTV0=Москва\r\nSTV1=Париж\r\nSTV2=Берлин\r\n"_qs;

} // namespace

class TestToolCommands : public QObject
{
    Q_OBJECT
private slots:
    void deleteRecord_data();
    void deleteRecord();
    void deleteAnswer();
    void switchStatus_data();
    void switchStatus();
};

void TestToolCommands::deleteRecord_data()
{
    QTest::addColumn<QList<int>>("texts"); // parts of record 1 with a text file
    QTest::addColumn<bool>("confirm"); // Yes to the second question
    QTest::addColumn<QString>("message");
    // Four texts: the question (part 0) and answers 1 to 3.
    QTest::newRow("four texts") << QList<int>{0, 1, 2, 3} << true << "Удалено 4 файлов RTF из 4 найденных.";
    QTest::newRow("texts never made") << QList<int>{} << true << "Удалено 0 файлов RTF из 0 найденных.";
    // No to saving: nothing is deleted and no count message appears.
    QTest::newRow("No to saving: nothing deleted") << QList<int>{0, 1} << false << "";
}

void TestToolCommands::deleteRecord()
{
    QFETCH(QList<int>, texts);
    QFETCH(bool, confirm);
    QFETCH(QString, message);
    Harness h(kTest, kApp);
    // Part 0 is the question's text file; the others are answer texts of record 1.
    for (const int k : texts)
        writeRtf(k == 0 ? TestFolder::questionTextPath(h.folder, 1) : TestFolder::answerTextPath(h.folder, 1, k),
                 u"x"_qs);
    // Bytes kept to prove that declining leaves test.ini untouched.
    const QByteArray testIni = fixture::readAll(h.folder + u"test.ini"_qs);
    h.clickRow(1);
    // Yes to the delete question; then the scripted answer to the save question.
    h.services.dialogs.yes();
    confirm ? h.services.dialogs.yes() : h.services.dialogs.no();
    QTest::mouseClick(h.form->sbDelVopr, Qt::LeftButton);

    // The two questions come first, in this order; the count message follows only when the save is
    // confirmed.
    QStringList expected{u"Удалить вопрос?\r\nВнимание: все данные текущего вопроса будет НЕ восстановить!"_qs,
                         u"Сохранить изменения для записи номер 1?"_qs};
    if (confirm)
        expected << message;
    QCOMPARE(h.messages(), expected);
    if (!confirm) {
        // The files and the row stay; the panel shows the row again.
        QCOMPARE(fixture::readAll(h.folder + u"test.ini"_qs), testIni);
        QVERIFY(QFileInfo::exists(TestFolder::questionTextPath(h.folder, 1)));
        QVERIFY(h.form->rbSootv->isChecked());
        QCOMPARE(h.form->seCntOtv->value(), 3);
        QCOMPARE(h.form->MemoVopr->toPlainText(), u"Столицы"_qs);
        QCOMPARE(h.form->eOtv[2]->text(), u"Берлин"_qs);
        QVERIFY(h.clean());
        return;
    }
    const IniFile ini(h.folder + u"test.ini"_qs);
    // Only record 01's section goes; 02 stays.
    QVERIFY(!ini.hasSection(u"01"));
    QVERIFY(ini.hasSection(u"02"));
    QVERIFY(!IniFile(h.folder + u"app.ini"_qs).hasSection(u"01"));
    for (int k = 0; k <= 3; ++k)
        QVERIFY(!QFileInfo::exists(k == 0 ? TestFolder::questionTextPath(h.folder, 1)
                                          : TestFolder::answerTextPath(h.folder, 1, k)));
    // Row 1 stays in the table with its fields set to "-".
    QCOMPARE(h.form->records().field(1, Sts), u"-"_qs);
    QCOMPARE(h.form->records().field(1, Flg), u"-"_qs);
    QCOMPARE(h.form->records().field(1, Vpr), u"-"_qs);
    QCOMPARE(h.form->records().field(1, Otv1 + 2), u"-"_qs);
    // The matching string goes back to all N and the points to 0.
    QCOMPARE(h.form->records().field(1, Sootv), u"NNNNNNNN"_qs);
    QCOMPARE(h.form->records().field(1, Bls), u"0"_qs);
    // Heights keep their values until the test is opened again.
    QCOMPARE(h.form->records().field(1, Hei0), u"200"_qs);
    QCOMPARE(h.form->records().field(1, Hei1 + 2), u"90"_qs);
    // Record 01 was the only one switched on, so none are left on out of 99.
    QCOMPARE(h.form->labStatusItogo->text(), u"Включено: 0 \r\nИсключено: 99"_qs);
    // The panel shows an empty record.
    QVERIFY(!h.form->kindChosen());
    QCOMPARE(h.form->MemoVopr->toPlainText(), u"-"_qs);
    // The answer count shows 4 for an empty record.
    QCOMPARE(h.form->seCntOtv->value(), 4);
    QVERIFY(!h.form->cbVoprStatus->isChecked());
    QVERIFY(h.clean());
}

// Shift+click on ">>" of answer 3 of a matching record: its keys and text go, its line in the
// matching string becomes "N"; No to the question changes nothing.
void TestToolCommands::deleteAnswer()
{
    Harness h(kTest, kApp);
    writeRtf(TestFolder::answerTextPath(h.folder, 1, 3), u"Берлин"_qs);
    h.clickRow(1);
    // No to the first Shift+click, so the text and the file stay.
    h.services.dialogs.no();
    // butOtv is zero-based: index 2 is answer 3.
    QTest::mouseClick(h.form->butOtv[2], Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(h.form->eOtv[2]->text(), u"Берлин"_qs);
    QVERIFY(QFileInfo::exists(TestFolder::answerTextPath(h.folder, 1, 3)));

    h.services.dialogs.yes();
    QTest::mouseClick(h.form->butOtv[2], Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(h.messages().last(), u"Данные ответа удалены"_qs);
    QCOMPARE(
        h.messages().first(),
        u"Удалить данные ответа 3?\r\nВнимание: файл RTF, описание и высоту этого ответа будет НЕ восстановить!"_qs);
    const IniFile ini(h.folder + u"test.ini"_qs);
    // The third character of 012NNNNN becomes N, giving 01NNNNNN.
    QCOMPARE(ini.readString(u"01", u"SOOTV"), u"01NNNNNN"_qs);
    QVERIFY(!ini.hasKey(u"01", u"OTV3"));
    QVERIFY(!ini.hasKey(u"01", u"HEI3"));
    QVERIFY(!QFileInfo::exists(TestFolder::answerTextPath(h.folder, 1, 3)));
    QCOMPARE(h.form->eOtv[2]->text(), u"-"_qs);
    QCOMPARE(h.form->records().field(1, Sootv), u"01NNNNNN"_qs);
    QCOMPARE(h.form->records().field(1, Otv1 + 2), u"-"_qs);
    // The height of answer 3 goes back to 40, both in the table and in ctx.rec.heights; it is not
    // removed.
    QCOMPARE(h.form->records().field(1, Hei1 + 2), u"40"_qs);
    QCOMPARE(h.ctx.rec.heights[3], 40);
    QCOMPARE(h.ctx.rec.sootv, u"01NNNNNN"_qs);
    // The count label's tooltip now lists answer 3 as not set.
    QVERIFY(h.form->labVoprCount->toolTip().contains(u"3  ->  Не установлено"_qs));
    // Marks, count and points stay.
    QCOMPARE(h.form->records().field(1, Cnt), u"3"_qs);
    QCOMPARE(h.form->records().field(1, Bls), u"5"_qs);
    QVERIFY(h.clean());
}

void TestToolCommands::switchStatus_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("statuses"); // field 0 of rows 1..6 afterwards
    // Of records 2 to 6, only record 4 turns on. Record 1 was already on, and row 6 has no
    // section, so "+--+--".
    QTest::newRow("on: only the essay qualifies") << true << QList<int>{2, 3, 4, 5, 6} << "+--+--";
    // Switching off 1 and 2 leaves every record off.
    QTest::newRow("off: the record that was on") << false << QList<int>{1, 2} << "------";
}

void TestToolCommands::switchStatus()
{
    QFETCH(bool, on);
    QFETCH(QList<int>, selected);
    Harness h(kTest, kApp);
    // The first click chooses a row; Ctrl+click adds each further row to the selection.
    h.clickRow(selected.first());
    for (const int n : selected.mid(1))
        h.clickRow(n, Qt::ControlModifier);
    QCOMPARE(h.form->selectedRecords(), selected);
    h.services.dialogs.yes();
    QTest::mouseClick(on ? h.form->sbStatusOn : h.form->sbStatusOff, Qt::LeftButton);
    // Exactly one question, naming how many rows are selected.
    QCOMPARE(h.messages().size(), 1);
    QVERIFY(h.messages().first().startsWith((on ? u"Включить"_qs : u"ВЫключить"_qs) + u" статус для выделенных ("_qs
                                            + QString::number(selected.size()) + u" шт.) строчек?"_qs));
    QString statuses;
    const IniFile ini(h.folder + u"test.ini"_qs);
    for (int n = 1; n <= 6; ++n) {
        statuses += h.form->records().field(n, Sts);
        if (n <= 5)
            QCOMPARE(ini.readString(TestFolder::section(n), u"STS"), h.form->records().field(n, Sts));
    }
    QTEST(statuses, "statuses");
    // Row 6 was selected, yet no section is written for it.
    QVERIFY(!ini.hasSection(u"06"));
    const int count = int(statuses.count(u'+'));
    // The label counts the rows that are on, and 99 minus that number as off.
    QCOMPARE(h.form->labStatusItogo->text(), u"Включено: %1 \r\nИсключено: %2"_qs.arg(count).arg(99 - count));
    QVERIFY(h.clean());
}

QTEST_MAIN(TestToolCommands)
#include "tst_toolcommands.moc"
