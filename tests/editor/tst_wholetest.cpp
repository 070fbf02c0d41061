// A teacher builds a whole test from nothing through Vericraft's windows: a new category and
// test from the chooser, then one record of each answer kind (flags, radio buttons, matching,
// typed text with and without check) with formatted texts written in the rich-text editor, a
// picture in a question and in an answer, matching lines, points and status. The folder is
// then run through the tester's own run, judging and report code, which must score it as the
// teacher meant, and `veritool check` must find nothing wrong in it.
#include "EditForm.h"
#include "Fixture.h"
#include "NewTestForm.h"
#include "RecordClicks.h"
#include "RichForm.h"
#include "RichTextBox.h"

#include "editing/ChoiceListEdit.h"
#include "editing/PointsEdit.h"
#include "run/ReportComposer.h"
#include "run/ReportRecorder.h"
#include "run/TestRun.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// What one part of a record gets in the rich-text editor.
struct PartText
{
    QString plain; // typed into the text box
    QString bold; // a word of it made bold
    QString italic; // a word of it made italic
    QString description; // typed into the description field
    QString picture{}; // a picture inserted at the end, or empty
    int matchLine = -1; // the matching line chosen, or -1
};

// The pictures and bold or italic words of a document.
struct Look
{
    int pictures = 0;
    QStringList bold, italic;
};
Look lookOf(const QTextDocument *doc)
{
    Look look;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat())
                ++look.pictures;
            else if (f.fontWeight() >= QFont::Bold)
                look.bold << it.fragment().text().trimmed();
            else if (f.fontItalic())
                look.italic << it.fragment().text().trimmed();
        }
    return look;
}

} // namespace

class TestWholeTest : public QObject
{
    Q_OBJECT
private slots:
    void buildRunAndCheck();

private:
    void createCategoryAndTest();
    // Selects the record's row, writes the question and the answers in the rich-text editor.
    void writeTexts(int number, const PartText &question, const QList<PartText> &answers);
    void writePart(QPushButton *button, const PartText &text);
    // The panel's kind, count, correct boxes, points and status; then "Сохранить".
    void savePanel(QRadioButton *kind, int count, const QList<int> &correct, int points, bool pointsQuestion);
    void runAsTheTester();
    void checkTexts();

    QTemporaryDir m_dir;
    std::unique_ptr<ScriptedServices> m_services;
    std::unique_ptr<EditorContext> m_ctx;
    std::unique_ptr<EditForm> m_form;
    QString m_folder;
    QString m_picture;
};

void TestWholeTest::createCategoryAndTest()
{
    NewTestForm *chooser = m_form->findChild<NewTestForm *>();
    m_services->dialogs.text(u"Итоговые"_qs);
    QTimer::singleShot(0, this, [chooser] {
        QTest::mouseClick(chooser->sbNewKateg, Qt::LeftButton);
        chooser->lv->topLevelItem(0)->setSelected(true);
        QTest::mouseClick(chooser->sbNewTest, Qt::LeftButton);
        if (chooser->isVisible())
            chooser->done(NewTestForm::Nothing);
    });
    m_services->dialogs.text(u"География: итоговый тест"_qs).text(u"geografija_itogovyj_test"_qs);
    QTest::mouseClick(m_form->sbInfo, Qt::LeftButton);
    m_folder = m_ctx->testsDir + u"Итоговые/geografija_itogovyj_test/"_qs;
    QCOMPARE(m_ctx->testFile(), m_folder + u"test.ini"_qs);
    QCOMPARE(m_services->dialogs.last()->text,
             u"Новый тест создан. Имя файла теста: \r\n"_qs + m_folder + u"test.ini"_qs);
}

void TestWholeTest::writePart(QPushButton *button, const PartText &text)
{
    bool saved = false;
    QTimer::singleShot(0, this, [&] {
        RichForm *r = m_form->findChild<RichForm *>();
        if (!r || !r->isVisible())
            return;
        typeText(r->Rx, text.plain);
        auto style = [&](const QString &word, QToolButton *b) {
            const int at = int(text.plain.indexOf(word));
            if (word.isEmpty() || at < 0)
                return;
            QTextCursor c = r->Rx->textCursor();
            c.setPosition(at);
            c.setPosition(at + int(word.size()), QTextCursor::KeepAnchor);
            r->Rx->setTextCursor(c);
            QTest::mouseClick(b, Qt::LeftButton);
        };
        style(text.bold, r->sbBold);
        style(text.italic, r->sbItalic);
        r->Rx->moveCursor(QTextCursor::End);
        if (!text.picture.isEmpty()) {
            m_services->dialogs.text(text.picture);
            r->miPicture->trigger();
        }
        r->eDescr->clear();
        typeText(r->eDescr, text.description);
        if (text.matchLine >= 0)
            r->cmbSootv->setCurrentIndex(text.matchLine);
        m_services->dialogs.yes();
        QTest::mouseClick(r->sbSave, Qt::LeftButton);
        saved = m_services->dialogs.last()->text.endsWith(u"Сохранить изменения?"_qs);
        QTest::mouseClick(r->sbCancel, Qt::LeftButton);
        if (r->isVisible())
            r->done(0);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY2(saved, qPrintable(m_services->dialogs.last() ? m_services->dialogs.last()->text : QString()));
}

void TestWholeTest::writeTexts(int number, const PartText &question, const QList<PartText> &answers)
{
    clickRecord(*m_form, number);
    QCOMPARE(m_ctx->record, number);
    writePart(m_form->butVopr, question);
    QCOMPARE(m_form->MemoVopr->toPlainText(), question.description);
    for (int k = 0; k < answers.size(); ++k) {
        writePart(m_form->butOtv[k], answers[k]);
        QCOMPARE(m_form->eOtv[k]->text(), answers[k].description);
    }
}

void TestWholeTest::savePanel(QRadioButton *kind, int count, const QList<int> &correct, int points, bool pointsQuestion)
{
    QTest::mouseClick(kind, Qt::LeftButton);
    m_form->seCntOtv->setValue(count);
    for (int k = 0; k < 8; ++k)
        if (m_form->cbOtv[k]->isVisible() && m_form->cbOtv[k]->isChecked() != correct.contains(k + 1))
            QTest::mouseClick(m_form->cbOtv[k], Qt::LeftButton);
    m_form->seBalls->setValue(points);
    if (!m_form->cbVoprStatus->isChecked())
        QTest::mouseClick(m_form->cbVoprStatus, Qt::LeftButton);
    m_services->dialogs.clear();
    if (pointsQuestion)
        m_services->dialogs.yes();
    m_services->dialogs.yes();
    QTest::mouseClick(m_form->sbApply, Qt::LeftButton);
    QCOMPARE(m_services->dialogs.last()->text, u"Изменения сохранены"_qs);
}

void TestWholeTest::buildRunAndCheck()
{
    const QString home = m_dir.path() + u'/';
    m_services = std::make_unique<ScriptedServices>();
    m_ctx = std::make_unique<EditorContext>(home, m_services->services());
    QVERIFY(m_ctx->makeTestsDir());
    m_form = std::make_unique<EditForm>(*m_ctx);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QImage map(48, 32, QImage::Format_RGB32);
    map.fill(QColor(40, 120, 200));
    QPainter(&map).fillRect(0, 0, 16, 16, QColor(220, 40, 40));
    m_picture = home + u"карта.png"_qs;
    QVERIFY(map.save(m_picture, "PNG"));

    createCategoryAndTest();
    // The points window would set a grade by percentage with its result texts.
    ResultTexts texts;
    texts.ds = {u"Плохо"_qs, u"Слабо"_qs, u"Удовлетворительно"_qs, u"Хорошо"_qs, u"Отлично"_qs};
    QVERIFY(PointsEdit::save(m_ctx->testFile(), m_ctx->testFolder(), 1, 0, texts, ResultTexts()));
    m_ctx->balls = 1;

    // 1. Flags: answers 1 and 3 correct, a picture in the question.
    writeTexts(1, {u"Какие из чисел чётные?"_qs, u"чётные"_qs, QString(), u"Чётные числа"_qs, m_picture},
               {{u"Число 2"_qs, u"2"_qs, {}, u"два"_qs},
                {u"Число 3"_qs, {}, u"3"_qs, u"три"_qs},
                {u"Число 4"_qs, u"4"_qs, {}, u"четыре"_qs}});
    savePanel(m_form->rbFlags, 3, {1, 3}, 2, false);

    // 2. Radio buttons: answer 2 correct, a picture in answer 2.
    writeTexts(
        2, {u"Столица Франции?"_qs, u"Франции"_qs, {}, u"Столица Франции"_qs},
        {{u"Лондон"_qs, {}, u"Лондон"_qs, u"Лондон"_qs}, {u"Париж "_qs, u"Париж"_qs, {}, u"Париж"_qs, m_picture}});
    savePanel(m_form->rbRadiobut, 2, {2}, 3, false);

    // 3. Matching: the list window would write two lines; each answer picks its line.
    clickRecord(*m_form, 3);
    QTest::mouseClick(m_form->rbSootv, Qt::LeftButton);
    m_form->seCntOtv->setValue(2);
    QVERIFY(
        ChoiceListEdit::save(m_ctx->testFolder(), 3, QStringList{u"Берлин"_qs, u"Париж"_qs} + QStringList(14), true));
    m_ctx->rec.listLoaded = false;
    writeTexts(3, {u"Сопоставьте страны и столицы"_qs, u"страны"_qs, {}, u"Страны и столицы"_qs},
               {{u"Франция"_qs, u"Франция"_qs, {}, u"Франция"_qs, {}, 1},
                {u"Германия"_qs, {}, u"Германия"_qs, u"Германия"_qs, {}, 0}});
    QCOMPARE(m_form->records().field(3, RecordRows::Sootv), u"10NNNNNN"_qs);
    savePanel(m_form->rbSootv, 2, {}, 4, false);

    // 4. Typed text without check: no points, the question about it answered Yes.
    writeTexts(4, {u"Какой город вы хотели бы посетить?"_qs, u"посетить"_qs, {}, u"Город мечты"_qs},
               {{u"Мой город: "_qs, {}, u"город"_qs, u"Поле ответа"_qs}});
    savePanel(m_form->rbVvod, 1, {}, 5, true);
    QCOMPARE(m_form->seBalls->value(), 0);

    // 5. Checked typed text: the list window would write the check word.
    clickRecord(*m_form, 5);
    QTest::mouseClick(m_form->rbProvVvod, Qt::LeftButton);
    QVERIFY(ChoiceListEdit::save(m_ctx->testFolder(), 5, QStringList{u"Москва"_qs} + QStringList(15), false));
    m_ctx->rec.listLoaded = false;
    writeTexts(5, {u"Столица России?"_qs, u"России"_qs, {}, u"Столица России"_qs},
               {{u"Подсказка"_qs, {}, {}, u"Ввод"_qs}}); // the typing box is saved empty
    savePanel(m_form->rbProvVvod, 1, {}, 5, false);

    QCOMPARE(m_form->labStatusItogo->text(), u"Включено: 5 \r\nИсключено: 94"_qs);
    QVERIFY2(m_services->dialogs.errors().isEmpty(), qPrintable(m_services->dialogs.errors().join(u'\n')));

    checkTexts();
    runAsTheTester();

    // veritool check reads the folder as the tester would and finds it sound.
    QProcess veritool;
    veritool.start(QStringLiteral(VERITOOL_PATH), {u"check"_qs, m_folder});
    QVERIFY(veritool.waitForFinished(60000));
    const QString out = QString::fromUtf8(veritool.readAllStandardOutput() + veritool.readAllStandardError());
    QVERIFY2(veritool.exitStatus() == QProcess::NormalExit && veritool.exitCode() == 0, qPrintable(out));
}

void TestWholeTest::checkTexts()
{
    // The texts are RTF files as the tester loads them: formatted words and pictures kept.
    RichTextBox box;
    QVERIFY(box.loadFile(TestFolder::questionTextPath(m_folder, 1)));
    QCOMPARE(box.toPlainText(), u"Какие из чисел чётные?\uFFFC"_qs);
    Look look = lookOf(box.document());
    QCOMPARE(look.pictures, 1);
    QCOMPARE(look.bold, QStringList{u"чётные"_qs});
    QVERIFY(box.loadFile(TestFolder::answerTextPath(m_folder, 2, 2)));
    look = lookOf(box.document());
    QCOMPARE(look.pictures, 1);
    QCOMPARE(look.bold, QStringList{u"Париж"_qs});
    QVERIFY(box.loadFile(TestFolder::answerTextPath(m_folder, 1, 2)));
    QCOMPARE(lookOf(box.document()).italic, QStringList{u"3"_qs});
    // The typing box of checked typed text starts empty.
    QVERIFY(box.loadFile(TestFolder::answerTextPath(m_folder, 5, 1)));
    QVERIFY(box.toPlainText().trimmed().isEmpty());

    const QuestionRecord r1 = TestFolder::readRecord(m_folder, 1);
    QCOMPARE(QStringList({r1.sts, r1.cnt, r1.flg, r1.res, r1.bls, r1.vpr, r1.otv[2]}),
             QStringList({u"+"_qs, u"3"_qs, u"F"_qs, u"VNVNNNNN"_qs, u"2"_qs, u"Чётные числа"_qs, u"четыре"_qs}));
    const QuestionRecord r3 = TestFolder::readRecord(m_folder, 3);
    QCOMPARE(r3.sootv, u"10NNNNNN"_qs);
    const QuestionRecord r4 = TestFolder::readRecord(m_folder, 4);
    QCOMPARE(QStringList({r4.cnt, r4.flg, r4.bls}), QStringList({u"1"_qs, u"V"_qs, u"0"_qs}));
}

void TestWholeTest::runAsTheTester()
{
    // The participant answers 1 and 2 right, matches both countries, writes a wish for 4 and
    // "москва" for 5 (the check is not case-sensitive): 2 + 3 + 4 + 5 of 14 points.
    FixedClock clock;
    ReportRecorder report;
    ReportComposer composer{report};
    TestRun run;
    RunOptions options;
    options.qFormat = true; // the short report names each question by its description
    const TestProperties test = TestFolder::readProperties(m_folder);
    QCOMPARE(test.desc, u"География: итоговый тест"_qs);
    QCOMPARE(test.balls, 1);
    QCOMPARE(run.prepare(m_folder, test, 1, options, clock), 5);
    run.start(clock.now());
    for (int n = 1; n <= 5; ++n) {
        QCOMPARE(run.advance(composer, clock), TestRun::Next::Question);
        const QuestionState &q = run.question();
        QCOMPARE(q.number, n);
        Capture c;
        switch (n) {
        case 1: c.taken[0] = c.taken[2] = true; break;
        case 2: c.taken[1] = true; break;
        case 3:
            c.selected[0] = int(q.offeredLines().indexOf(u"Париж"_qs));
            c.selected[1] = int(q.offeredLines().indexOf(u"Берлин"_qs));
            break;
        case 4: c.typed = u"Рим"_qs; break;
        case 5: c.typed = u"москва"_qs; break;
        }
        QCOMPARE(Judge::checkAnswer(q, c), Judge::AnswerCheck::Accepted);
        const Judgement j = run.recordAnswer(c, composer, [](int) { return QByteArray(); });
        // Typed text without check is neither right nor wrong; the others are right.
        QCOMPARE(j.judged, n != 4);
        QVERIFY2(!j.judged || !j.wrong, qPrintable(QString::number(n)));
    }
    QCOMPARE(run.advance(composer, clock), TestRun::Next::Ended);
    run.finish(clock.now());
    const RunScore &s = run.score();
    QCOMPARE(s.scoring, Scoring::Grade);
    QCOMPARE(s.right, 4);
    QCOMPARE(s.wrong, 0);
    QCOMPARE(s.unverifiable, 1);
    QCOMPARE(s.gained, 14);
    QCOMPARE(s.maxPoints, 14);
    QCOMPARE(run.grade(), 5);
    QVERIFY(run.texts().result.contains(u"Отлично"_qs));
    // The report names the questions by the descriptions written in the editor.
    const QString text = report.text();
    for (const char16_t *description :
         {u"Чётные числа", u"Столица Франции", u"Страны и столицы", u"Город мечты", u"Столица России"})
        QVERIFY2(text.contains(QString::fromUtf16(description)), qPrintable(text));
}

QTEST_MAIN(TestWholeTest)
#include "tst_wholetest.moc"
