// Covers the administrator password: hashing, checking an entry against the stored hash, and
// the rule that with no password set only the empty entry opens the prompt.
#include "settings/AdminPassword.h"

#include <QtTest>

class TestAdminPassword : public QObject
{
    Q_OBJECT
private slots:
    void verify_data();
    void verify();
    void hashKeepsNoTraceOfPassword();
    void hashIsSalted();
};

void TestAdminPassword::verify_data()
{
    QTest::addColumn<QString>("password"); // what was set; empty: none
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("match");

    QTest::newRow("right entry") << u"Учитель-7"_qs << u"Учитель-7"_qs << true;
    QTest::newRow("case differs") << u"Учитель-7"_qs << u"учитель-7"_qs << false;
    QTest::newRow("trailing blank") << u"secret"_qs << u"secret "_qs << false;
    QTest::newRow("empty entry with a password set") << u"secret"_qs << QString() << false;
    QTest::newRow("no password, empty entry") << QString() << QString() << true;
    QTest::newRow("no password, any entry") << QString() << u"secret"_qs << false;
}

void TestAdminPassword::verify()
{
    QFETCH(QString, password);
    QFETCH(QString, entry);
    const QString stored = AdminPassword::hash(password);
    QCOMPARE(stored.isEmpty(), password.isEmpty());
    QTEST(AdminPassword::verify(stored, entry), "match");
}

void TestAdminPassword::hashKeepsNoTraceOfPassword()
{
    // The hash goes into a plain INI file that anyone at the workstation can read.
    const QString password = u"mypassword2026"_qs;
    const QString stored = AdminPassword::hash(password);
    QVERIFY(stored.startsWith(u"$argon2id$"));
    QVERIFY(!stored.contains(password, Qt::CaseInsensitive));
    QVERIFY(!stored.contains(u"mypassword", Qt::CaseInsensitive));
    QVERIFY(!stored.contains(u'\n') && !stored.contains(u'\r')); // one INI line
    // A value typed into the INI file by hand is not a hash and opens nothing, not even
    // with itself as the entry.
    QVERIFY(!AdminPassword::verify(password, password));
    QVERIFY(!AdminPassword::verify(u"$argon2id$broken"_qs, u"x"_qs));
}

void TestAdminPassword::hashIsSalted()
{
    const QString a = AdminPassword::hash(u"1234"_qs);
    const QString b = AdminPassword::hash(u"1234"_qs);
    QVERIFY(a != b);
    QVERIFY(AdminPassword::verify(a, u"1234"_qs) && AdminPassword::verify(b, u"1234"_qs));
}

QTEST_APPLESS_MAIN(TestAdminPassword)
#include "tst_adminpassword.moc"
