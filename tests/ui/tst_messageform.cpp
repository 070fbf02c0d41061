// Covers the message window: the caller's caption and CR LF text shown as lines, on top of other
// windows, closed by OK, Enter or Escape.
#include "MessageForm.h"
#include "Screenshot.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

class TestMessageForm : public QObject
{
    Q_OBJECT
private slots:
    void showsTextAndCloses_data();
    void showsTextAndCloses();
};

void TestMessageForm::showsTextAndCloses_data()
{
    QTest::addColumn<int>("how"); // 0 OK button, 1 Enter, 2 Escape
    QTest::newRow("OK") << 0;
    QTest::newRow("Enter") << 1;
    QTest::newRow("Escape") << 2;
}

void TestMessageForm::showsTextAndCloses()
{
    QFETCH(int, how);
    MessageForm form;
    QString text = u"Тест по истории.\r\nОтвечайте не спеша.\rУдачи!\r\n"_qs;
    for (int i = 1; i <= 40; ++i)
        text += u"Строка "_qs + QString::number(i) + u"\r\n"_qs;
    form.setMessage(u"Информация к текущему вопросу"_qs, text);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), u"Информация к текущему вопросу"_qs);
    QVERIFY(form.text().startsWith(u"Тест по истории.\nОтвечайте не спеша.\nУдачи!\nСтрока 1\n"));
    QVERIFY(form.memo->isReadOnly());
    QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
    if (how == 0)
        screenshot::save(&form, u"messageform"_qs);

    if (how == 0)
        QTest::mouseClick(form.butOK, Qt::LeftButton);
    else
        QTest::keyClick(&form, how == 1 ? Qt::Key_Return : Qt::Key_Escape);
    QVERIFY(!form.isVisible());
}

QTEST_MAIN(TestMessageForm)
#include "tst_messageform.moc"
