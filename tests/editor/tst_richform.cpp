// Covers the rich-text editor of a question or answer through its controls, with the main
// window's own mini-save behind it: opening a part (sizes, captions, matching line), the height
// commands and limits, the questions of saving and closing with their lists of changes, the
// refusals, pastes, style commands and the style mark, the font dialog and the font-attribute
// store, pictures at their pixel size, the menu and the other commands; and that what it writes
// is what the tester reads and shows.
#include "EditForm.h"
#include "Fixture.h"
#include "RichForm.h"
#include "RichTextBox.h"
#include "RichTools.h"
#include "Screenshot.h"

#include "clock/Clock.h"
#include "editing/PictureRtf.h"
#include "run/QuestionSetup.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

const QString kTestIni =
    u"[AAA]\r\nDESC=Столицы\r\nCOMM=\r\nIMG=0\r\nRAZB=2\r\nDOPINF=0\r\n"
    u"[01]\r\nSTS=+\r\nCNT=3\r\nFLG=F\r\nVPR=Какие города - столицы?\r\nOTV1=Париж\r\nOTV2=-\r\nOTV3=Рим\r\n"
    u"RES=VNVNNNNN\r\nSOOTV=NNNNNNNN\r\nBLS=1\r\nHEI0=120\r\nHEI1=50\r\nHEI2=600\r\n"
    u"[02]\r\nSTS=+\r\nCNT=3\r\nFLG=S\r\nVPR=Сопоставьте страны и столицы\r\nOTV1=Франция\r\nOTV2=Италия\r\n"
    u"OTV3=Германия\r\nRES=NNNNNNNN\r\nSOOTV=0?NNNNNN\r\nBLS=0\r\nHEI1=70\r\n"
    u"[03]\r\nSTS=+\r\nCNT=1\r\nFLG=Z\r\nVPR=Столица России\r\nOTV1=Поле ввода\r\nRES=NNNNNNNN\r\nBLS=2\r\n"
    u"[04]\r\nSTS=+\r\nCNT=2\r\nFLG=S\r\nVPR=Мало строк\r\nRES=NNNNNNNN\r\nSOOTV=NNNNNNNN\r\nBLS=0\r\n"_qs;
// Record 02: lines 1 and 16 and an empty line 3 between filled ones; record 04 has one line.
const QString kAppIni = u"[02]\r\nSTV0=Париж\r\nSTV1=Рим\r\nSTV2=\r\nSTV3=Берлин\r\nSTV15=Мадрид\r\n"
                        u"[03]\r\nSTV0=Москва\r\n[04]\r\nSTV0=Одна\r\n"_qs;

QByteArray rtfOf(const QString &text)
{
    RichTextBox box;
    box.setPlainText(text);
    return box.rtf();
}

// A picture with a red corner, saved as `name` in `format`.
QString savePicture(const QString &path, QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(30, 110, 200));
    QPainter p(&image);
    p.fillRect(0, 0, size.width() / 3 + 1, size.height() / 3 + 1, QColor(220, 30, 30));
    p.end();
    return image.save(path, format) ? path : QString();
}

// The pictures of a document with the sizes they are shown at.
QList<QSizeF> pictureSizes(const QTextDocument *doc)
{
    QList<QSizeF> sizes;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                sizes << QSizeF(f.width(), f.height());
            }
    return sizes;
}

void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void selectRange(RichTextBox *box, int from, int to)
{
    QTextCursor c = box->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    box->setTextCursor(c);
}

} // namespace

class TestRichForm : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opening_data();
    void opening();
    void heightCommands_data();
    void heightCommands();
    void favouriteHeightRemembered();
    void closeQuestion_data();
    void closeQuestion();
    void saveRefusalsAndQuestions_data();
    void saveRefusalsAndQuestions();
    void matchingLineSaved_data();
    void matchingLineSaved();
    void typingBoxSavedEmpty();
    void failedWritesKeepState_data();
    void failedWritesKeepState();
    void tooFewMatchingLinesRefused();
    void pasteIntoDescription_data();
    void pasteIntoDescription();
    void pasteAndSelect();
    void styleCommandsAndMark();
    void fontAndColourDialogs();
    void fontAttributeStore();
    void storedFontForNewParts();
    void pictures_data();
    void pictures();
    void pictureRefusals_data();
    void pictureRefusals();
    void contextMenu();
    void otherCommands();
    void keysAndAlignment();
    void testerReadsWhatEditorWrites();
    void screenshotWithPictureAndRussianText();

private:
    // Opens the test and loads record `number` into the main window's panel, then shows part
    // `part` in the rich-text editor as the ">>" button does.
    bool openPart(int number, int part);
    QStringList texts() const;
    const ScriptedDialogs::Call *lastCall() const { return m_services->dialogs.last(); }
    QString path(const QString &name) const { return m_folder + name; }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedServices> m_services;
    std::unique_ptr<EditorContext> m_ctx;
    std::unique_ptr<EditForm> m_main;
    std::unique_ptr<RichForm> m_rich;
    QString m_folder;
    bool m_failMiniSave = false;
    QList<QPair<int, QString>> m_miniSaves;
};

void TestRichForm::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    const QString home = m_dir->path() + u'/';
    m_folder = home + u"Testes/География/capitals/"_qs;
    QVERIFY(fixture::writeCp1251(m_folder + u"test.ini"_qs, kTestIni));
    QVERIFY(fixture::writeCp1251(m_folder + u"app.ini"_qs, kAppIni));
    QVERIFY(fixture::writeCp1251(home + u"sound/sndSave.wav"_qs, u"RIFF"_qs));
    QFile text(m_folder + u"03_Otv1.rtf"_qs);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write(rtfOf(u"Москва"_qs));
    text.close();
    m_services = std::make_unique<ScriptedServices>();
    m_ctx = std::make_unique<EditorContext>(home, m_services->services());
    QVERIFY(m_ctx->makeTestsDir());
    m_main = std::make_unique<EditForm>(*m_ctx);
    m_failMiniSave = false;
    m_miniSaves.clear();
    m_rich = std::make_unique<RichForm>(*m_ctx, [this](int height, const QString &description) {
        m_miniSaves.append({height, description});
        return !m_failMiniSave && m_main->miniSave(height, description);
    });
    QApplication::clipboard()->clear();
}

void TestRichForm::cleanup()
{
    QVERIFY2(m_services->dialogs.errors().isEmpty(), qPrintable(m_services->dialogs.errors().join(u'\n')));
    QCOMPARE(m_services->dialogs.pending(), 0);
    m_rich.reset();
    m_main.reset();
    m_ctx.reset();
    m_services.reset();
    m_dir.reset();
}

bool TestRichForm::openPart(int number, int part)
{
    m_ctx->setTestFile(m_folder + u"test.ini"_qs);
    m_main->chooseTest();
    m_main->loadRecord(number);
    m_ctx->rec.part = part;
    if (!m_rich->prepare(part, m_main->partDescription(part), m_main->kind()))
        return false;
    m_rich->show();
    return QTest::qWaitForWindowExposed(m_rich.get());
}

QStringList TestRichForm::texts() const
{
    QStringList t;
    for (const ScriptedDialogs::Call &call : m_services->dialogs.calls())
        t << call.text;
    return t;
}

void TestRichForm::opening_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("matching");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("stat");
    QTest::addColumn<bool>("heiFirst");

    QTest::newRow("question") << 1 << 0 << 885 << 120 << false << -1 << u"Какие города - столицы?"_qs
                              << u"Вопрос: 01"_qs << false;
    QTest::newRow("answer 1") << 1 << 1 << 832 << 50 << false << -1 << u"Париж"_qs << u"Ответ: 1 (вопр.01)"_qs
                              << false;
    QTest::newRow("answer of 600 opens at 40, '-' as empty") << 1 << 2 << 832 << 40 << false << -1 << QString()
                                                             << u"Ответ: 2 (вопр.01)"_qs << true;
    QTest::newRow("matching answer, line 1") << 2 << 1 << 832 << 70 << true << 0 << u"Франция"_qs
                                             << u"Ответ: 1 (вопр.02)"_qs << false;
    QTest::newRow("matching answer, ? is line 16") << 2 << 2 << 832 << 40 << true << 15 << u"Италия"_qs
                                                   << u"Ответ: 2 (вопр.02)"_qs << true;
    QTest::newRow("matching answer, N is no line") << 2 << 3 << 832 << 40 << true << -1 << u"Германия"_qs
                                                   << u"Ответ: 3 (вопр.02)"_qs << true;
}

void TestRichForm::opening()
{
    QFETCH(int, number);
    QFETCH(int, part);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, matching);
    QFETCH(int, line);
    QFETCH(QString, description);
    QFETCH(QString, stat);
    QFETCH(bool, heiFirst);
    QVERIFY(openPart(number, part));
    RichForm &r = *m_rich;
    const QString file = part == 0 ? path(u"%1_Vopr.rtf"_qs.arg(number, 2, 10, QChar(u'0')))
                                   : path(u"%1_Otv%2.rtf"_qs.arg(number, 2, 10, QChar(u'0')).arg(part));
    QCOMPARE(r.windowTitle(), u"Редактор файла: "_qs + file);
    QCOMPARE(r.sbSave->toolTip(), u"Сохранить изменения описания, высоты и в файле:\n"_qs + file);
    QCOMPARE(r.stat->text(), stat);
    QCOMPARE(r.eDescr->text(), description);
    QCOMPARE(r.heightValue(), height);
    QCOMPARE(r.eHei->text(), QString::number(height));
    QCOMPARE(r.sbHeiFirst->isEnabled(), heiFirst);
    QCOMPARE(r.Rx->width(), width);
    QCOMPARE(r.panBottom->isVisible(), matching);
    // The text box is the height value high; for a matching answer the panel takes its part.
    const int panel = matching ? r.cmbSootv->height() + 2 : 0;
    QCOMPARE(r.panBottom->isVisible() ? r.panBottom->height() : 0, panel);
    QCOMPARE(r.Rx->height(), height - panel);
    if (matching) {
        QCOMPARE(r.cmbSootv->count(), 16);
        QCOMPARE(r.cmbSootv->currentIndex(), line);
    }
    QVERIFY(!r.textChanged());
}

void TestRichForm::heightCommands_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("height");

    // Answer 2 of record 01 opens at 40 (its stored 600 is out of range); answer 1 is 50.
    QTest::newRow("standard answer") << 1 << 2 << u"sbStandHei"_qs << QString() << 40;
    QTest::newRow("standard question") << 1 << 0 << u"sbStandHei"_qs << QString() << 160;
    QTest::newRow("first answer's height") << 1 << 2 << u"sbHeiFirst"_qs << QString() << 50;
    QTest::newRow("favourite") << 1 << 2 << u"sbIzbHei"_qs << QString() << 60;
    QTest::newRow("entered 7 changes nothing") << 1 << 1 << u"eHei"_qs << u"7"_qs << 50;
    QTest::newRow("entered 501 changes nothing") << 1 << 1 << u"eHei"_qs << u"501"_qs << 50;
    QTest::newRow("entered 12") << 1 << 1 << u"eHei"_qs << u"12"_qs << 12;
    QTest::newRow("entered 500") << 1 << 1 << u"eHei"_qs << u" 500 "_qs << 500;
    QTest::newRow("entered text changes nothing") << 1 << 1 << u"eHei"_qs << u"abc"_qs << 50;
    QTest::newRow("restore after entering") << 1 << 1 << u"eHei+sbRestoreHei"_qs << u"300"_qs << 50;
    // A matching answer's height includes its panel: 12 is below its lower limit.
    QTest::newRow("matching: 12 clamped to panel + 12") << 2 << 1 << u"eHei"_qs << u"12"_qs << -12;
}

void TestRichForm::heightCommands()
{
    QFETCH(int, number);
    QFETCH(int, part);
    QFETCH(QString, command);
    QFETCH(QString, entry);
    QFETCH(int, height);
    QVERIFY(openPart(number, part));
    RichForm &r = *m_rich;
    if (command.startsWith(u"eHei")) {
        m_services->dialogs.text(entry);
        QTest::mouseClick(r.eHei, Qt::LeftButton);
        QCOMPARE(lastCall()->title, u"Введите высоту"_qs);
        QCOMPARE(lastCall()->text, u"От 12 до 500"_qs);
    }
    if (command.endsWith(u"sbRestoreHei"))
        QTest::mouseClick(r.sbRestoreHei, Qt::LeftButton);
    else if (!command.startsWith(u"eHei"))
        QTest::mouseClick(r.findChild<QToolButton *>(command), Qt::LeftButton);
    if (height < 0)
        height = -height + r.panBottom->height();
    QCOMPARE(r.heightValue(), height);
    QCOMPARE(r.eHei->text(), QString::number(height));
}

// Shift+click on the favourite-height button asks and remembers the current height instead of
// resizing; its hint follows.
void TestRichForm::favouriteHeightRemembered()
{
    QVERIFY(openPart(1, 1));
    RichForm &r = *m_rich;
    QCOMPARE(r.sbIzbHei->toolTip(), u"Избранная высота = 60\n• Запомнить текущую высоту: Shift + клик"_qs);
    m_services->dialogs.no().yes();
    QTest::mouseClick(r.sbIzbHei, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(m_ctx->favouriteHeight, 60);
    QTest::mouseClick(r.sbIzbHei, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(lastCall()->title, u"Избранная высота"_qs);
    QCOMPARE(lastCall()->text, u"Запомнить текущую высоту (50)?"_qs);
    QCOMPARE(m_ctx->favouriteHeight, 50);
    QCOMPARE(r.heightValue(), 50);
    QCOMPARE(r.sbIzbHei->toolTip(), u"Избранная высота = 50\n• Запомнить текущую высоту: Shift + клик"_qs);
}

void TestRichForm::closeQuestion_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("change"); // what the user does before closing
    QTest::addColumn<int>("answer");     // -1: no question expected
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");

    const int yes = int(Answer::Yes), no = int(Answer::No), cancel = int(Answer::Cancel);
    QTest::newRow("nothing changed: closes at once") << 1 << 1 << QString() << -1 << QString() << true << false;
    QTest::newRow("no description: reported as changed")
        << 1 << 2 << QString() << no << u"Описание изменено. "_qs << true << false;
    QTest::newRow("resized by hand: height") << 1 << 1 << u"resize"_qs << cancel << u"Высота изменена. "_qs << false
                                             << false;
    QTest::newRow("typed: text, Yes writes") << 1 << 1 << u"type"_qs << yes << u"Текст редактора изменен. "_qs << true
                                             << true;
    QTest::newRow("matching line changed") << 2 << 1 << u"line"_qs << no << u"Соответствия изменены. "_qs << true
                                           << false;
}

void TestRichForm::closeQuestion()
{
    QFETCH(int, number);
    QFETCH(int, part);
    QFETCH(QString, change);
    QFETCH(int, answer);
    QFETCH(QString, list);
    QFETCH(bool, closed);
    QFETCH(bool, written);
    QVERIFY(openPart(number, part));
    RichForm &r = *m_rich;
    const QByteArray iniBefore = fixture::readAll(path(u"test.ini"_qs));
    if (change == u"resize")
        r.resize(r.width(), r.height() + 17);
    else if (change == u"type")
        typeText(r.Rx, u"Лион"_qs);
    else if (change == u"line")
        r.cmbSootv->setCurrentIndex(3);
    if (answer >= 0)
        m_services->dialogs.button(Answer(answer));
    QTest::mouseClick(r.sbCancel, Qt::LeftButton);
    QCOMPARE(r.isVisible(), !closed);
    if (answer < 0) {
        QVERIFY(m_services->dialogs.calls().isEmpty());
    } else {
        QCOMPARE(lastCall()->title, u"Закрыть"_qs);
        QCOMPARE(lastCall()->text, list + u"\r\nСохранить изменения?"_qs);
        QCOMPARE(lastCall()->buttons, Buttons::YesNoCancel);
        QCOMPARE(lastCall()->icon, Icon::Warning);
    }
    QCOMPARE(QFileInfo::exists(r.textPath()), written);
    if (!written)
        QCOMPARE(fixture::readAll(path(u"test.ini"_qs)), iniBefore);
}

void TestRichForm::saveRefusalsAndQuestions_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("description"); // typed into the field; "=" keeps it
    QTest::addColumn<QStringList>("expected"); // the texts of the boxes, in order
    QTest::addColumn<QString>("vpr");          // the description key after the save

    const QString q = u"\r\nСохранить изменения?"_qs;
    QTest::newRow("nothing changed") << 1 << 1 << u"="_qs << QStringList{u"Не найдено изменений!"_qs} << QString();
    QTest::newRow("question of two characters saved as none")
        << 1 << 0 << u"ab"_qs << QStringList{u"Описание изменено. "_qs + q} << u"<НЕТ ОПИСАНИЯ>"_qs;
    QTest::newRow("answer description trimmed") << 1 << 3 << u"  Мадрид "_qs
                                                << QStringList{u"Описание изменено. "_qs + q} << u"Мадрид"_qs;
    QTest::newRow("answer emptied") << 1 << 1 << QString() << QStringList{u"Описание изменено. "_qs + q}
                                    << u"<НЕТ ОПИСАНИЯ>"_qs;
}

void TestRichForm::saveRefusalsAndQuestions()
{
    QFETCH(int, number);
    QFETCH(int, part);
    QFETCH(QString, description);
    QFETCH(QStringList, expected);
    QFETCH(QString, vpr);
    QVERIFY(openPart(number, part));
    RichForm &r = *m_rich;
    if (description != u"=")
        r.eDescr->setText(description);
    if (!vpr.isEmpty())
        m_services->dialogs.yes();
    QTest::mouseClick(r.sbSave, Qt::LeftButton);
    QCOMPARE(texts(), expected);
    if (vpr.isEmpty())
        return;
    QCOMPARE(lastCall()->title, u"Сохранить"_qs);
    QCOMPARE(lastCall()->icon, Icon::Question);
    const QuestionRecord rec = TestFolder::readRecord(m_folder, number, Reading::Editor);
    QCOMPARE(part == 0 ? rec.vpr : rec.otv[part - 1], vpr);
    QCOMPARE(r.eDescr->text(), vpr);
    QCOMPARE(r.initialDescription(), vpr);
    // Saved: closing asks nothing.
    m_services->dialogs.clear();
    QTest::mouseClick(r.sbCancel, Qt::LeftButton);
    QVERIFY(!r.isVisible());
    QVERIFY(m_services->dialogs.calls().isEmpty());
}

void TestRichForm::matchingLineSaved_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("line");     // chosen in the box; -2 leaves it as opened
    QTest::addColumn<QList<int>>("answers"); // scripted replies, in order
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("sootv"); // SOOTV after; empty: not written

    const int yes = int(Answer::Yes), no = int(Answer::No);
    // Answer 2 opens on "?" (line 16): saving without touching the box reports no matching change.
    QTest::newRow("line 16 untouched: no change") << 2 << -2 << QList<int>{} << QStringList{u"Vericraft"_qs}
                                                  << QString();
    QTest::newRow("line 4 chosen") << 2 << 3 << QList<int>{yes} << QStringList{u"Сохранить"_qs} << u"03NNNNNN"_qs;
    QTest::newRow("empty line: warning, Yes saves its index")
        << 3 << 2 << QList<int>{yes, yes} << QStringList{u"Соответствия"_qs, u"Сохранить"_qs} << u"0?2NNNNN"_qs;
    QTest::newRow("no line: warning, No stops") << 3 << -2 << QList<int>{no} << QStringList{u"Соответствия"_qs}
                                                << QString();
}

void TestRichForm::matchingLineSaved()
{
    QFETCH(int, part);
    QFETCH(int, line);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, titles);
    QFETCH(QString, sootv);
    QVERIFY(openPart(2, part));
    RichForm &r = *m_rich;
    if (line > -2)
        r.cmbSootv->setCurrentIndex(line);
    for (int a : answers)
        m_services->dialogs.button(Answer(a));
    QTest::mouseClick(r.sbSave, Qt::LeftButton);
    QStringList seen;
    for (const auto &c : m_services->dialogs.calls())
        seen << c.title;
    QCOMPARE(seen, titles);
    if (titles.first() == u"Соответствия") {
        QCOMPARE(m_services->dialogs.calls().first().text, u"Ошибка! Не установлено соответствие! Все равно продолжить?"_qs);
        QCOMPARE(m_services->dialogs.calls().first().icon, Icon::Warning);
    }
    if (titles.first() == u"Vericraft")
        QCOMPARE(lastCall()->text, u"Не найдено изменений!"_qs);
    const QuestionRecord rec = TestFolder::readRecord(m_folder, 2, Reading::Editor);
    QCOMPARE(rec.sootv, sootv.isEmpty() ? u"0?NNNNNN"_qs : sootv);
    if (!sootv.isEmpty()) {
        QCOMPARE(m_ctx->rec.sootv, sootv);
        QCOMPARE(m_main->field(2, EditForm::fSootv), sootv);
        QCOMPARE(rec.otv[part - 1], m_main->partDescription(part)); // unchanged, not rewritten
    }
}

// The first answer of a checked typed-text record is the participant's box: the question
// starts with the warning and the file is saved without text.
void TestRichForm::typingBoxSavedEmpty()
{
    QVERIFY(openPart(3, 1));
    RichForm &r = *m_rich;
    QCOMPARE(r.Rx->toPlainText(), u"Москва"_qs);
    m_services->dialogs.yes();
    QTest::mouseClick(r.sbSave, Qt::LeftButton);
    QCOMPARE(lastCall()->text, u"Внимание! Для типа \"Проверяемый ввод текста\", ПОЛЕ ВВОДА - пустое!\r\n"
                               "Текст редактора изменен. \r\nСохранить изменения?"_qs);
    RichTextBox tester;
    QVERIFY(tester.loadFile(path(u"03_Otv1.rtf"_qs)));
    QCOMPARE(tester.toPlainText(), QString());
}

void TestRichForm::failedWritesKeepState_data()
{
    QTest::addColumn<bool>("fileFails");
    QTest::newRow("text file cannot be written") << true;
    QTest::newRow("mini-save fails") << false;
}

// A failed write says so, keeps the window open and keeps what is not on disk marked as
// changed, so that the next close asks again; the matching line in memory stays the one on disk.
void TestRichForm::failedWritesKeepState()
{
    QFETCH(bool, fileFails);
    QVERIFY(openPart(2, 1));
    RichForm &r = *m_rich;
    if (fileFails)
        QVERIFY(QDir().mkpath(path(u"02_Otv1.rtf"_qs))); // a folder where the file should go
    else
        m_failMiniSave = true;
    typeText(r.Rx, u"Франция"_qs);
    r.setHeightValue(90);
    r.cmbSootv->setCurrentIndex(3);
    const QByteArray iniBefore = fixture::readAll(path(u"test.ini"_qs));
    m_services->dialogs.yes();
    QTest::mouseClick(r.sbSave, Qt::LeftButton);
    QCOMPARE(lastCall()->text, u"Ошибка сохранения изменений!"_qs);
    QCOMPARE(fixture::readAll(path(u"test.ini"_qs)), iniBefore);
    QCOMPARE(r.textChanged(), fileFails);
    QCOMPARE(r.storedHeight(), 70);
    QCOMPARE(m_ctx->rec.sootv, u"0?NNNNNN"_qs);
    QVERIFY(r.isVisible());
    // Closing asks again with everything still changed; Cancel keeps the window.
    m_services->dialogs.cancel();
    QTest::mouseClick(r.sbCancel, Qt::LeftButton);
    QCOMPARE(lastCall()->text, (fileFails ? u"Высота изменена. Текст редактора изменен. Соответствия изменены. "_qs
                                          : u"Высота изменена. Соответствия изменены. "_qs)
                                   + u"\r\nСохранить изменения?"_qs);
    QVERIFY(r.isVisible());
}

void TestRichForm::tooFewMatchingLinesRefused()
{
    m_ctx->setTestFile(m_folder + u"test.ini"_qs);
    m_main->chooseTest();
    m_main->loadRecord(4);
    QVERIFY(!m_rich->prepare(1, QString(), AnswerKind::S));
    QCOMPARE(texts(), QStringList{u"В списке соответствий должно быть от 2 до 16 строк\r\nНайдено: 1. Настройте список"_qs});
}

void TestRichForm::pasteIntoDescription_data()
{
    QTest::addColumn<QString>("clipboard"); // empty: a picture, no text
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("field");

    const int yes = int(Answer::Yes), no = int(Answer::No);
    QTest::newRow("300 characters: 252 and dots") << QString(300, u'ж') << yes << QString(252, u'ж') + u"..."_qs
                                                  << QString(252, u'ж') + u"..."_qs;
    QTest::newRow("lines joined, No keeps the field") << u" раз\r\nдва "_qs << no << u"раз  два"_qs << u"Париж"_qs;
    QTest::newRow("no text on the clipboard") << QString() << -1 << QString() << u"Париж"_qs;
}

void TestRichForm::pasteIntoDescription()
{
    QFETCH(QString, clipboard);
    QFETCH(int, answer);
    QFETCH(QString, proposed);
    QFETCH(QString, field);
    QVERIFY(openPart(1, 1));
    RichForm &r = *m_rich;
    if (clipboard.isEmpty()) {
        auto *data = new QMimeData;
        data->setImageData(QImage(4, 4, QImage::Format_RGB32));
        QApplication::clipboard()->setMimeData(data);
    } else {
        QApplication::clipboard()->setText(clipboard);
    }
    if (answer >= 0)
        m_services->dialogs.button(Answer(answer));
    QTest::keyClick(r.Rx, Qt::Key_F9, Qt::ShiftModifier);
    if (answer < 0) {
        QCOMPARE(texts(), QStringList{u"Невозможно вставить текст в описание из буфера обмена, неверный формат."_qs});
    } else {
        QCOMPARE(lastCall()->title, u"Вставить в описание"_qs);
        QCOMPARE(lastCall()->text, u"Текст в буфере обмена:\r\n"_qs + proposed + u"\r\nУстановить его в описание?"_qs);
    }
    QCOMPARE(r.eDescr->text(), field);
    QVERIFY(!r.textChanged());
}

// F9 and the paste button put the clipboard in at the caret and select what came in.
void TestRichForm::pasteAndSelect()
{
    QVERIFY(openPart(1, 1));
    RichForm &r = *m_rich;
    typeText(r.Rx, u"АБВ"_qs);
    r.Rx->moveCursor(QTextCursor::Left);
    QApplication::clipboard()->setText(u"где"_qs);
    QTest::keyClick(r.Rx, Qt::Key_F9);
    QCOMPARE(r.Rx->toPlainText(), u"АБгдеВ"_qs);
    QCOMPARE(r.Rx->textCursor().selectedText(), u"где"_qs);
    r.Rx->moveCursor(QTextCursor::End);
    QTest::mouseClick(r.sbPaste, Qt::LeftButton);
    QCOMPARE(r.Rx->toPlainText(), u"АБгдеВгде"_qs);
    QCOMPARE(r.Rx->textCursor().selectionStart(), 6);
    QCOMPARE(r.Rx->textCursor().selectionEnd(), 9);
}

void TestRichForm::styleCommandsAndMark()
{
    QVERIFY(openPart(1, 1));
    RichForm &r = *m_rich;
    const int rest = r.tools()->markRest();
    QCOMPARE(r.im->y(), rest);
    typeText(r.Rx, u"Полужирный текст"_qs);
    // Without a selection nothing happens.
    QTest::mouseClick(r.sbBold, Qt::LeftButton);
    QCOMPARE(r.im->y(), rest);
    QVERIFY(r.Rx->document()->begin().begin().fragment().charFormat().fontWeight() <= QFont::Normal);

    struct Case { QToolButton *button; std::function<bool(const QTextCharFormat &)> has; };
    const QList<Case> cases{
        {r.sbBold, [](const QTextCharFormat &f) { return f.fontWeight() > QFont::Normal; }},
        {r.sbItalic, [](const QTextCharFormat &f) { return f.fontItalic(); }},
        {r.sbUnderline, [](const QTextCharFormat &f) { return f.fontUnderline(); }},
    };
    for (const Case &c : cases) {
        selectRange(r.Rx, 0, 10);
        QTest::mouseClick(c.button, Qt::LeftButton);
        QVERIFY(c.has(r.Rx->selectionFormat()));
        QCOMPARE(r.im->y(), rest - 4);
        QTest::mouseClick(c.button, Qt::LeftButton);
        QVERIFY(!c.has(r.Rx->selectionFormat()));
        QCOMPARE(r.im->y(), rest + 4);
        // The word after the selection never changed.
        QTextCursor after(r.Rx->document());
        after.setPosition(12);
        QVERIFY(!c.has(after.charFormat()));
    }
    QVERIFY(r.tools()->timStyle->isActive());
    QCOMPARE(r.tools()->timStyle->interval(), 1000);
    QTRY_COMPARE_WITH_TIMEOUT(r.im->y(), rest, 2000);
    QVERIFY(r.textChanged());
}

void TestRichForm::fontAndColourDialogs()
{
    QVERIFY(openPart(1, 1));
    RichForm &r = *m_rich;
    typeText(r.Rx, u"Цветной текст"_qs);
    selectRange(r.Rx, 0, 7);
    m_services->dialogs.color(QColor(200, 0, 0));
    QTest::mouseClick(r.sbCol, Qt::LeftButton);
    QCOMPARE(lastCall()->kind, ScriptedDialogs::Kind::ChooseColor);
    QCOMPARE(r.Rx->selectionFormat().foreground().color(), QColor(200, 0, 0));
    QCOMPARE(r.im->y(), r.tools()->markRest() - 4);

    QFont chosen(u"DejaVu Serif"_qs, 15);
    chosen.setBold(true);
    chosen.setUnderline(true);
    chosen.setStrikeOut(true);
    m_services->dialogs.font(chosen);
    QTest::mouseClick(r.sbFont, Qt::LeftButton);
    QCOMPARE(lastCall()->kind, ScriptedDialogs::Kind::ChooseFont);
    const QTextCharFormat f = r.Rx->selectionFormat();
    QCOMPARE(f.fontFamilies().toStringList().value(0), u"DejaVu Serif"_qs);
    QCOMPARE(f.fontPointSize(), 15.0);
    QVERIFY(f.fontWeight() > QFont::Normal);
    QVERIFY(f.fontUnderline());
    QVERIFY(!f.fontItalic());
    QVERIFY(!f.fontStrikeOut());                             // strike-out is not applied
    QCOMPARE(f.foreground().color(), QColor(200, 0, 0));     // the colour stays

    // Cancelled dialogs change nothing.
    m_services->dialogs.cancel().cancel();
    QTest::mouseClick(r.sbCol, Qt::LeftButton);
    QTest::mouseClick(r.sbFont, Qt::LeftButton);
    QCOMPARE(r.Rx->selectionFormat().fontPointSize(), 15.0);
}

void TestRichForm::fontAttributeStore()
{
    QVERIFY(openPart(1, 1));
    RichForm &r = *m_rich;
    QTest::mouseClick(r.labDescr, Qt::LeftButton);
    QCOMPARE(lastCall()->title, u"Буфер обмена шрифта"_qs);
    QCOMPARE(lastCall()->text, u"Ошибка! Выделите текст в редакторе."_qs);
    QCOMPARE(lastCall()->icon, Icon::Information);

    typeText(r.Rx, u"Образец и цель"_qs);
    QTextCharFormat sample;
    sample.setFontFamilies({u"DejaVu Serif"_qs});
    sample.setFontPointSize(16);
    sample.setFontItalic(true);
    sample.setForeground(QColor(0, 120, 0));
    QTextCursor c(r.Rx->document());
    c.setPosition(0);
    c.setPosition(7, QTextCursor::KeepAnchor);
    c.mergeCharFormat(sample);

    // No: remember the selection's attributes in the label.
    selectRange(r.Rx, 0, 7);
    m_services->dialogs.no();
    QTest::mouseClick(r.labDescr, Qt::LeftButton);
    QCOMPARE(lastCall()->title, u"Атрибуты шрифта: Восстановить/Запомнить"_qs);
    QCOMPARE(lastCall()->text, u"Да: Восстановить, шрифт надписи -> шрифт текста редактора.\r"
                               "Нет: Запомнить, шрифт текста редактора -> шрифт надписи."_qs);
    QCOMPARE(lastCall()->buttons, Buttons::YesNoCancel);
    QCOMPARE(lastCall()->defaultAnswer, Answer::Cancel);
    QCOMPARE(r.labDescr->text(), u"Шрифт "_qs);
    QCOMPARE(r.labDescr->font().family(), u"DejaVu Serif"_qs);
    QVERIFY(r.labDescr->font().italic());
    QCOMPARE(m_ctx->fontStore.color, QColor(0, 120, 0));
    QCOMPARE(m_ctx->fontStore.font.pointSizeF(), 16.0);

    // Cancel changes nothing; Yes puts the stored attributes on another selection.
    selectRange(r.Rx, 10, 14);
    m_services->dialogs.cancel();
    QTest::mouseClick(r.labDescr, Qt::LeftButton);
    QVERIFY(!r.Rx->selectionFormat().fontItalic());
    m_services->dialogs.yes();
    QTest::mouseClick(r.labDescr, Qt::LeftButton);
    const QTextCharFormat f = r.Rx->selectionFormat();
    QCOMPARE(f.fontFamilies().toStringList().value(0), u"DejaVu Serif"_qs);
    QCOMPARE(f.fontPointSize(), 16.0);
    QVERIFY(f.fontItalic());
    QCOMPARE(f.foreground().color(), QColor(0, 120, 0));
}

// With the main window's "Шрифт" checked, a new part is typed in the stored font, and the
// file keeps it.
void TestRichForm::storedFontForNewParts()
{
    m_ctx->fontOn = true;
    m_ctx->fontStore.font = QFont(u"DejaVu Serif"_qs, 18);
    m_ctx->fontStore.font.setBold(true);
    m_ctx->fontStore.color = QColor(0, 0, 160);
    QVERIFY(openPart(1, 1));
    RichForm &r = *m_rich;
    typeText(r.Rx, u"Жирный синий"_qs);
    m_services->dialogs.yes();
    QVERIFY(r.save());
    RichTextBox tester;
    QVERIFY(tester.loadFile(r.textPath()));
    QTextCursor c(tester.document());
    c.setPosition(3);
    QCOMPARE(c.charFormat().fontPointSize(), 18.0);
    QVERIFY(c.charFormat().fontWeight() > QFont::Normal);
    QCOMPARE(c.charFormat().foreground().color(), QColor(0, 0, 160));

    // Unchecked again: the next new part is typed in the box's own font.
    m_ctx->fontOn = false;
    m_rich->hide();
    QVERIFY(m_rich->prepare(3, QString(), AnswerKind::F));
    typeText(r.Rx, u"Обычный"_qs);
    QTextCursor plain(r.Rx->document());
    plain.setPosition(3);
    QVERIFY(plain.charFormat().fontWeight() <= QFont::Normal);
}

void TestRichForm::pictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::newRow("PNG") << u"схема.png"_qs << QByteArray("png") << QSize(120, 45);
    QTest::newRow("JPEG, upper-case name") << u"ФОТО.JPG"_qs << QByteArray("jpeg") << QSize(300, 200);
    QTest::newRow("BMP") << u"b.bmp"_qs << QByteArray("bmp") << QSize(33, 17);
    QTest::newRow("ICO") << u"i.ico"_qs << QByteArray("ico") << QSize(32, 32);
}

// A picture goes in at the caret at its pixel size, and stays so through saving and loading
// the file as the tester does.
void TestRichForm::pictures()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QVERIFY(openPart(1, 0));
    RichForm &r = *m_rich;
    const QString file = savePicture(m_dir->filePath(name), size, format.constData());
    QVERIFY(!file.isEmpty());
    typeText(r.Rx, u"До  после"_qs);
    r.Rx->moveCursor(QTextCursor::Left);
    for (int i = 0; i < 5; ++i)
        r.Rx->moveCursor(QTextCursor::Left);
    m_services->dialogs.text(file);
    r.miPicture->trigger();
    QCOMPARE(lastCall()->kind, ScriptedDialogs::Kind::OpenFile);
    QCOMPARE(r.Rx->toPlainText(), u"До \uFFFC после"_qs);
    QCOMPARE(r.Rx->textCursor().position(), 4);
    QVERIFY(!r.Rx->textCursor().hasSelection());
    QCOMPARE(pictureSizes(r.Rx->document()), QList<QSizeF>{QSizeF(size)});
    // What is typed after the picture looks like what was typed before it.
    typeText(r.Rx, u"ё"_qs);
    QTextCursor typed(r.Rx->document());
    typed.setPosition(5);
    QTextCursor before(r.Rx->document());
    before.setPosition(2);
    QCOMPARE(typed.charFormat().font(), before.charFormat().font());

    m_services->dialogs.yes();
    QVERIFY(r.save());
    RichTextBox tester;
    QVERIFY(tester.loadFile(TestFolder::questionTextPath(m_folder, 1)));
    QCOMPARE(tester.toPlainText(), u"До \uFFFCё после"_qs);
    QCOMPARE(pictureSizes(tester.document()), QList<QSizeF>{QSizeF(size)});
    // Opening the part again shows the same.
    r.hide();
    QVERIFY(r.prepare(0, m_main->partDescription(0), m_main->kind()));
    QCOMPARE(pictureSizes(r.Rx->document()), QList<QSizeF>{QSizeF(size)});
}

void TestRichForm::pictureRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message"); // empty: nothing said
    QTest::newRow("gif inserts nothing") << u"a.gif"_qs << QByteArray("GIF89a\x01\x00\x01\x00") << QString();
    QTest::newRow("broken jpeg") << u"a.jpg"_qs << QByteArray("\xff\xd8\xff\xe0garbage") << u"Не удалось прочитать рисунок:\r\n"_qs;
    QTest::newRow("cancelled") << QString() << QByteArray() << QString();
}

void TestRichForm::pictureRefusals()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QVERIFY(openPart(1, 1));
    RichForm &r = *m_rich;
    QString file;
    if (name.isEmpty()) {
        m_services->dialogs.cancel();
    } else {
        file = m_dir->filePath(name);
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        m_services->dialogs.text(file);
    }
    r.miPicture->trigger();
    QCOMPARE(r.Rx->toPlainText(), QString());
    QVERIFY(!r.textChanged());
    QCOMPARE(m_services->dialogs.calls().size(), message.isEmpty() ? 1 : 2);
    if (!message.isEmpty())
        QCOMPARE(lastCall()->text, message + file);
}

void TestRichForm::contextMenu()
{
    QVERIFY(openPart(1, 1));
    RichForm &r = *m_rich;
    QStringList items;
    for (QAction *a : r.pmRx->actions())
        items << (a->isSeparator() ? u"-"_qs : a->text());
    QCOMPARE(items, (QStringList{u"Добавить пустую строчку в начало"_qs, u"-"_qs, u"Копировать (Ctrl + C)"_qs,
                                 u"Вырезать (Ctrl + X)"_qs, u"Удалить"_qs, u"-"_qs, u"Выравнивание "_qs,
                                 u"Выбрать и вставить рисунок "_qs, u"Вставить из буфера (Ctrl + V)"_qs, u"-"_qs,
                                 u"Выделить все (Ctrl + A)"_qs, u"-"_qs, u"Отменить (Ctrl + Z)"_qs,
                                 u"Дополнительно"_qs}));
    QStringList more;
    for (QAction *a : r.pmRx->actions().last()->menu()->actions())
        more << (a->isSeparator() ? u"-"_qs : a->text());
    QCOMPARE(more, (QStringList{u"Найти файл в проводнике"_qs, u"-"_qs,
                                u"Копировать символ разделения для описания"_qs, u"Предпросмотр описания (F6)"_qs}));

    // Empty box, empty clipboard: nothing to undo, paste, copy, cut or delete.
    r.contextMenu();
    for (QAction *a : {r.miUndo, r.miPaste, r.miCopy, r.miCut, r.miDelete})
        QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
    typeText(r.Rx, u"слово"_qs);
    r.Rx->selectAll();
    QApplication::clipboard()->setText(u"x"_qs);
    r.contextMenu();
    for (QAction *a : {r.miUndo, r.miPaste, r.miCopy, r.miCut, r.miDelete})
        QVERIFY2(a->isEnabled(), qPrintable(a->text()));
    // The menu opens when the right button is released over the text.
    QTest::mouseRelease(r.Rx->viewport(), Qt::RightButton, {}, QPoint(10, 10));
    QTRY_VERIFY(r.pmRx->isVisible());
    r.pmRx->hide();
    r.miDelete->trigger();
    QCOMPARE(r.Rx->toPlainText(), QString());
    QVERIFY(r.sbUndo->isEnabled());
    r.sbUndo->click();
    QCOMPARE(r.Rx->toPlainText(), u"слово"_qs);
    QVERIFY(r.sbRedo->isEnabled());
    r.miAddLine->trigger();
    QCOMPARE(r.Rx->toPlainText(), u"\nслово"_qs);
    QCOMPARE(r.Rx->textCursor().position(), 0);
}

void TestRichForm::otherCommands()
{
    QVERIFY(openPart(1, 1));
    RichForm &r = *m_rich;
    // The file does not exist yet.
    r.miFindFile->trigger();
    QCOMPARE(lastCall()->text, u"Файл еще не создан!\rВведите текст и нажмите Сохранить.\rИмя файла:\r"_qs + r.textPath());
    QVERIFY(m_services->shell.calls().isEmpty());
    typeText(r.Rx, u"Париж"_qs);
    m_services->dialogs.yes();
    QVERIFY(r.save());
    r.miFindFile->trigger();
    QCOMPARE(m_services->shell.calls().size(), 1);
    QCOMPARE(m_services->shell.calls().first().action, u"show"_qs);
    QCOMPARE(m_services->shell.calls().first().target, r.textPath());

    r.miCopyMark->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString(QChar(0x00AE)));
    QCOMPARE(m_services->sound.lastPlayed(), SoundPlayer::soundPath(m_ctx->programDir, u"sndSave"_qs));

    r.eDescr->setText(u"  Первая строка®Вторая  "_qs);
    QTest::keyClick(r.eDescr, Qt::Key_F6);
    QCOMPARE(lastCall()->kind, ScriptedDialogs::Kind::MessageWindow);
    QCOMPARE(lastCall()->title, u"Предпросмотр описания"_qs);
    QCOMPARE(lastCall()->text, u"Первая строка\r\nВторая"_qs);

    QString import;
    r.onImport = [&import](const QString &status) { import = status; };
    QTest::mouseClick(r.stat, Qt::LeftButton);
    QCOMPARE(import, u"Редактируется:  Ответ: 1 (вопр.01)"_qs);
    QVERIFY(r.isVisible()); // clicks on the panel's texts do not drag or close

    // Escape belongs to the text box: the window stays.
    QTest::keyClick(r.Rx, Qt::Key_Escape);
    QVERIFY(r.isVisible());
    m_services->dialogs.no();
    r.close();
    QVERIFY(!r.isVisible());
}

void TestRichForm::keysAndAlignment()
{
    QVERIFY(openPart(1, 1));
    RichForm &r = *m_rich;
    typeText(r.Rx, u"Абзац"_qs);
    QTest::keyClick(r.Rx, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(r.Rx->textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(r.Rx->toPlainText(), u"Абзац"_qs); // not moved to the end of the line
    QTest::keyClick(r.Rx, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(r.Rx->textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    r.miAlign->actions().at(0)->trigger();
    QCOMPARE(r.Rx->textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QTest::keyClick(r.Rx, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(r.Rx, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(r.Rx->textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QTest::mouseClick(r.sbSelAll, Qt::LeftButton);
    QCOMPARE(r.Rx->textCursor().selectedText(), u"Абзац"_qs);
}

// The file the editor writes is what the tester shows: Veritor's question set-up reads the
// heights and descriptions the mini-save wrote, its text boxes load the files, and the boxes
// are as high as the editor's.
void TestRichForm::testerReadsWhatEditorWrites()
{
    const QString picture = savePicture(m_dir->filePath(u"карта.png"_qs), QSize(90, 40), "png");
    // The question: a bold word, a picture, height 75, a new description.
    QVERIFY(openPart(1, 0));
    RichForm &r = *m_rich;
    typeText(r.Rx, u"Какие из городов - столицы? "_qs);
    selectRange(r.Rx, 0, 5);
    QTest::mouseClick(r.sbBold, Qt::LeftButton);
    r.Rx->moveCursor(QTextCursor::End);
    m_services->dialogs.text(picture).text(u"75"_qs).yes();
    r.miPicture->trigger();
    QTest::mouseClick(r.eHei, Qt::LeftButton);
    r.eDescr->setText(u"Столицы Европы"_qs);
    QVERIFY(r.save());
    const int questionBox = r.Rx->height();
    const QString questionText = r.Rx->toPlainText();
    r.hide();
    // Answer 2 in red at height 64.
    QVERIFY(r.prepare(2, m_main->partDescription(2), m_main->kind()));
    r.show();
    typeText(r.Rx, u"Лондон"_qs);
    r.Rx->selectAll();
    m_services->dialogs.color(QColor(200, 0, 0)).text(u"64"_qs).yes();
    QTest::mouseClick(r.sbCol, Qt::LeftButton);
    QTest::mouseClick(r.eHei, Qt::LeftButton);
    r.eDescr->setText(u"Лондон"_qs);
    QVERIFY(r.save());
    const int answerBox = r.Rx->height();

    const QuestionRecord record = TestFolder::readRecord(m_folder, 1);
    QCOMPARE(record.vpr, u"Столицы Европы"_qs);
    QCOMPARE(record.otv[1], u"Лондон"_qs);
    QuestionState q;
    FixedClock clock;
    QCOMPARE(QuestionSetup::load(q, record, ChoiceList(), false, clock), QuestionSetup::Error::None);
    QCOMPARE(q.heights[0], 75);
    QCOMPARE(questionBox, 75);
    const QList<QuestionState::Place> places = q.layout(24);
    QCOMPARE(places.size(), 3);
    QCOMPARE(places[1].boxHeight, 64);
    QCOMPARE(answerBox, 64);

    // The tester's boxes load the files by the same names and show the same text.
    RichTextBox rxVopr;
    QVERIFY(rxVopr.loadFile(TestFolder::questionTextPath(m_folder, 1)));
    QCOMPARE(rxVopr.toPlainText(), questionText);
    QTextCursor bold(rxVopr.document());
    bold.setPosition(3);
    QVERIFY(bold.charFormat().fontWeight() > QFont::Normal);
    bold.setPosition(8);
    QVERIFY(bold.charFormat().fontWeight() <= QFont::Normal);
    QCOMPARE(pictureSizes(rxVopr.document()), QList<QSizeF>{QSizeF(90, 40)});
    RichTextBox rxOtv;
    QVERIFY(rxOtv.loadFile(TestFolder::answerTextPath(m_folder, 1, 2)));
    QCOMPARE(rxOtv.toPlainText(), u"Лондон"_qs);
    QTextCursor red(rxOtv.document());
    red.setPosition(2);
    QCOMPARE(red.charFormat().foreground().color(), QColor(200, 0, 0));

    // A matching answer: the height includes the list under the box, as the tester places it.
    r.hide();
    m_main->loadRecord(2);
    QVERIFY(r.prepare(1, m_main->partDescription(1), m_main->kind()));
    r.show();
    const int listHeight = r.cmbSootv->height();
    const QuestionRecord matching = TestFolder::readRecord(m_folder, 2);
    QuestionState qm;
    QCOMPARE(QuestionSetup::load(qm, matching, TestFolder::readChoiceList(m_folder, 2), false, clock),
             QuestionSetup::Error::None);
    const int testerBox = qm.layout(listHeight).first().boxHeight;
    QVERIFY2(qAbs(r.Rx->height() - testerBox) <= 1,
             qPrintable(u"editor %1, tester %2"_qs.arg(r.Rx->height()).arg(testerBox)));
}

void TestRichForm::screenshotWithPictureAndRussianText()
{
    QVERIFY(openPart(1, 0));
    RichForm &r = *m_rich;
    const QString picture = savePicture(m_dir->filePath(u"схема.png"_qs), QSize(160, 70), "png");
    typeText(r.Rx, u"Какие из перечисленных городов являются столицами европейских государств? "_qs);
    selectRange(r.Rx, 0, 5);
    r.tools()->toggleBold();
    r.Rx->moveCursor(QTextCursor::End);
    m_services->dialogs.text(picture);
    r.miPicture->trigger();
    typeText(r.Rx, u" Выберите все верные ответы."_qs);
    r.setHeightValue(150);
    QCOMPARE(r.Rx->width(), 885);
    // Every button shows its caption whole.
    for (QToolButton *b : r.panTop->findChildren<QToolButton *>())
        QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->objectName() + u" %1 < %2"_qs.arg(b->width()).arg(b->sizeHint().width())));
    QVERIFY(r.eDescr->width() > 300);
    screenshot::save(&r, u"richform-question"_qs);
    r.hide();
    m_main->loadRecord(2);
    QVERIFY(r.prepare(2, m_main->partDescription(2), m_main->kind()));
    r.show();
    typeText(r.Rx, u"Италия — Рим"_qs);
    for (QToolButton *b : r.panTop->findChildren<QToolButton *>())
        QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->objectName() + u" %1 < %2"_qs.arg(b->width()).arg(b->sizeHint().width())));
    screenshot::save(&r, u"richform-matching-answer"_qs);
    m_services->dialogs.no();
    r.close();
}

QTEST_MAIN(TestRichForm)
#include "tst_richform.moc"
