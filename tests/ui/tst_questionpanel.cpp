// Covers the question window's body shared by the tester and the editor's preview: a line of
// text fits whole in the height a test gives an answer box, for every answer kind, and the
// boxes show scroll bars only when their text is taller than they are; pictures of the answers
// at the smallest heights the test format allows.
#include "Fixture.h"
#include "Screenshot.h"

#include "clock/Clock.h"
#include "files/IniFile.h"
#include "QuestionPanel.h"

#include <QAbstractTextDocumentLayout>
#include <QGroupBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

namespace {

// One line of text in RTF, in the default font of the boxes (the application's), or in a font
// of `points` points as many texts carry (the demo's are 12 pt).
QString lineRtf(const QString &text, int points = 0)
{
    QString escaped;
    for (const QChar c : text)
        escaped += c.unicode() < 128 ? QString(c) : u"\\u%1?"_qs.arg(c.unicode());
    const QFont font = QApplication::font();
    const int size = 2 * (points > 0 ? points : font.pointSize());
    return u"{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 %1;}}\r\n"
           "\\viewkind4\\uc1\r\n\\pard \\plain\\f0\\fs%2 "_qs.arg(font.family())
               .arg(size)
           + escaped + u"\\par\r\n}\r\n"_qs;
}

const QStringList kAnswers{u"Франция — Париж"_qs, u"Германия — Берлин"_qs, u"Италия — Рим"_qs};

// A test folder with record 1 of a kind, three answers (one for typing) of the same height.
struct Folder
{
    Folder(QChar kind, int height, int questionHeight, int points = 0)
    {
        folder = dir.path() + u"/"_qs;
        const int count = kind == u'V' || kind == u'Z' ? 1 : 3;
        QString rec = u"[AAA]\r\nDESC=Тест\r\n[01]\r\nSTS=+\r\nVPR=Вопрос\r\nCNT=%1\r\nFLG=%2\r\nRES=VNNNNNNN\r\n"
                      "SOOTV=012NNNNN\r\nHEI0=%3\r\n"_qs.arg(count)
                          .arg(kind)
                          .arg(questionHeight);
        for (int k = 1; k <= 3; ++k)
            rec += u"HEI%1=%2\r\n"_qs.arg(k).arg(height);
        fixture::writeCp1251(folder + u"test.ini"_qs, rec);
        fixture::writeCp1251(folder + u"app.ini"_qs, u"[01]\r\nSTV0=Париж\r\nSTV1=Берлин\r\nSTV2=Рим\r\n"_qs);
        fixture::writeCp1251(TestFolder::questionTextPath(folder, 1),
                             lineRtf(u"Назовите столицы государств."_qs, points));
        for (int k = 1; k <= 3; ++k)
            fixture::writeCp1251(TestFolder::answerTextPath(folder, 1, k), lineRtf(kAnswers[k - 1], points));
    }

    QuestionState load() const
    {
        QuestionState q;
        FixedClock clock;
        const QuestionSetup::Error e = QuestionSetup::load(q, TestFolder::readRecord(folder, 1),
                                                           TestFolder::readChoiceList(folder, 1), false, clock);
        if (e != QuestionSetup::Error::None)
            qWarning() << "record did not load:" << QuestionSetup::errorText(e);
        return q;
    }

    QTemporaryDir dir;
    QString folder;
};

// The panel in a window of the question window's size.
struct Window
{
    Window()
    {
        window.resize(915, 620);
        panel = new QuestionPanel(&window);
        panel->setGeometry(4, 4, 907, 612);
        window.show();
    }
    void present(const Folder &f)
    {
        const QuestionState q = f.load();
        panel->clear();
        panel->present(q);
        panel->loadTexts(f.folder, q);
        QApplication::processEvents();
    }

    QWidget window;
    QuestionPanel *panel = nullptr;
};

} // namespace

class TestQuestionPanel : public QObject
{
    Q_OBJECT
private slots:
    void lineFitsWhole_data();
    void lineFitsWhole();
    void tallTextScrolls();
    void screenshots();
};

void TestQuestionPanel::lineFitsWhole_data()
{
    QTest::addColumn<QChar>("kind");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("points"); // 0: the default font
    for (const QChar kind : QStringView(u"FRSVZ")) {
        for (const int height : {40, 20, 12})
            QTest::addRow("%c %d", char(kind.unicode()), height) << kind << height << 0;
    }
    QTest::addRow("S 60") << QChar(u'S') << 60 << 0;
    QTest::addRow("S 40, 12 pt as in the demo") << QChar(u'S') << 40 << 12;
    QTest::addRow("F 20, 12 pt") << QChar(u'F') << 20 << 12;
}

// Wherever the box is as high as a line, the line shows whole, without scroll bars. A lower box
// shows the top of its text, with a scroll bar only when it is taller than the bar needs.
void TestQuestionPanel::lineFitsWhole()
{
    QFETCH(QChar, kind);
    QFETCH(int, height);
    QFETCH(int, points);
    Folder f(kind, height, 160, points);
    Window w;
    w.present(f);
    AnswerPanel *a = w.panel->answers;
    const int n = kind == u'V' || kind == u'Z' ? 1 : 3;
    for (int i = 0; i < n; ++i) {
        TextBox *box = a->RxOtv[i];
        QCOMPARE(box->toPlainText(), kAnswers[i]);
        const QTextBlock block = box->document()->firstBlock();
        const QRectF line = box->document()->documentLayout()->blockBoundingRect(block);
        const int room = box->viewport()->height();
        const QScrollBar *bar = box->verticalScrollBar();
        QCOMPARE(line.top(), 0.0);
        QCOMPARE(bar->value(), 0);
        if (box->height() >= line.height()) {
            QVERIFY2(room >= line.height(),
                     qPrintable(u"box %1: text %2 of %3 high"_qs.arg(box->height()).arg(room).arg(line.height())));
            QVERIFY(!bar->isVisible());
        } else if (bar->isVisible()) {
            QVERIFY(box->height() >= 2 * box->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        }
        QVERIFY(!box->horizontalScrollBar()->isVisible());
        // The list right under the text, even where the answer is lower than the list.
        if (kind == u'S')
            QCOMPARE(a->cmb[i]->y(), box->y() + height - (a->listHeight() + 1));
    }
}

// A text taller than its box can still be read: the box scrolls.
void TestQuestionPanel::tallTextScrolls()
{
    Folder f(u'F', 60, 160);
    fixture::writeCp1251(
        TestFolder::answerTextPath(f.folder, 1, 2),
        lineRtf(u"один"_qs)
            .replace(u"\\par\r\n}"_qs, u"\\par два\\par три\\par четыре\\par пять\\par шесть\\par\r\n}"_qs));
    Window w;
    w.present(f);
    QVERIFY(w.panel->answers->RxOtv[1]->verticalScrollBar()->isVisible());
    QVERIFY(!w.panel->answers->RxOtv[0]->verticalScrollBar()->isVisible());
}

// Pictures of every answer kind at the smallest heights the test format allows (answers 12,
// the question group 30) and at the default height, for a person to look at.
void TestQuestionPanel::screenshots()
{
    if (qEnvironmentVariableIsEmpty("VERITOR_SCREENSHOT_DIR"))
        QSKIP("VERITOR_SCREENSHOT_DIR is not set");
    Window w;
    for (const QChar kind : QStringView(u"FRSVZ")) {
        for (const int height : {12, 40}) {
            Folder f(kind, height, height == 12 ? 30 - w.panel->frame() : 60);
            w.present(f);
            screenshot::save(&w.window, u"questionpanel-%1-%2"_qs.arg(kind).arg(height));
        }
    }
    // The demo's texts are 12 pt.
    Folder demo(u'S', 40, 60, 12);
    w.present(demo);
    screenshot::save(&w.window, u"questionpanel-S-40-12pt"_qs);
}

QTEST_MAIN(TestQuestionPanel)
#include "tst_questionpanel.moc"
