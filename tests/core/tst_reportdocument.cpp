// Covers the report steps on a rich-text document: where lines go, and which text a format
// step reaches back to.
#include "run/ReportDocument.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

class TestReportDocument : public QObject
{
    Q_OBJECT
private slots:
    void addLineStartsANewLineOnlyWhenNeeded();
    void formatReachesBackToThePieceJustWritten();
    void toEndStopsTheReachBack();
    void pasteKeepsItsOwnFormat();
};

static QColor colourAt(const QTextDocument &doc, const QString &needle)
{
    const QTextCursor found = doc.find(needle);
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat().foreground().color();
}

void TestReportDocument::addLineStartsANewLineOnlyWhenNeeded()
{
    QTextDocument doc;
    ReportDocument r(&doc);
    r.addLine(u"Начало"_qs); // empty document: the text and a break
    r.addLine(u"второй"_qs); // ends with a break: the same again
    r.write(u"хвост"_qs);
    r.addLine(u"третий"_qs); // ends with text: a break first
    r.addLine(QString()); // one break
    QCOMPARE(doc.toPlainText(), u"Начало\nвторой\nхвост\nтретий\n"_qs);
    r.write(u"a\r\nb\rc\nd"_qs);
    QCOMPARE(doc.blockCount(), 8);
}

void TestReportDocument::formatReachesBackToThePieceJustWritten()
{
    QTextDocument doc;
    ReportDocument r(&doc);
    r.write(u"имя блок"_qs);
    r.setFormat(true, false, ReportColour::brown);
    r.write(u" дальше"_qs);
    QCOMPARE(colourAt(doc, u"имя"_qs), ReportColour::brown);
    QCOMPARE(colourAt(doc, u"дальше"_qs), ReportColour::brown);
    r.setFormat(false, true, ReportColour::green); // reaches back to " дальше" only
    QCOMPARE(colourAt(doc, u"дальше"_qs), ReportColour::green);
    QCOMPARE(colourAt(doc, u"имя"_qs), ReportColour::brown);
}

void TestReportDocument::toEndStopsTheReachBack()
{
    QTextDocument doc;
    ReportDocument r(&doc);
    r.write(u"Оценка вопроса:  "_qs);
    r.setFormat(true, false, ReportColour::black);
    r.toEnd();
    r.setFormat(true, false, ReportColour::red);
    r.write(u"Неправильно"_qs);
    QCOMPARE(colourAt(doc, u"Оценка"_qs), ReportColour::black);
    QCOMPARE(colourAt(doc, u"Неправильно"_qs), ReportColour::red);
}

void TestReportDocument::pasteKeepsItsOwnFormat()
{
    QTextDocument doc;
    ReportDocument r(&doc);
    r.setFormat(true, false, ReportColour::grey);
    r.write(u"до "_qs);
    r.pasteRtf("{\\rtf1\\ansi\\ansicpg1251{\\colortbl;\\red0\\green0\\blue255;}\\cf1 \\'c2\\'ee\\'ef\\'f0\\'ee\\'f1}");
    r.setFormat(true, false, ReportColour::red); // a paste ends the reach back
    QVERIFY(doc.toPlainText().contains(u"Вопрос"_qs));
    QCOMPARE(colourAt(doc, u"Вопрос"_qs), QColor(0, 0, 255));
    QCOMPARE(colourAt(doc, u"до"_qs), ReportColour::grey);
}

QTEST_MAIN(TestReportDocument)
#include "tst_reportdocument.moc"
