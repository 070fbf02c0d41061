#pragma once
// The rich-text editor's tests share this: a test folder with a record of each kind the editor
// treats apart (flags, matching, checked typing, a matching list too short), the main window
// whose mini-save the editor calls, and helpers that make pictures and read documents.
#include "EditForm.h"
#include "Fixture.h"
#include "RichForm.h"
#include "RichTextBox.h"

#include <memory>
#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextImageFormat>
#include <QtTest>

namespace richtest {

inline const QString kTestIni =
    u"[AAA]\r\nDESC=Столицы\r\nCOMM=\r\nIMG=0\r\nRAZB=2\r\nDOPINF=0\r\n"
    u"[01]\r\nSTS=+\r\nCNT=3\r\nFLG=F\r\nVPR=Какие города - столицы?\r\nOTV1=Париж\r\nOTV2=-\r\nOTV3=Рим\r\n"
    u"RES=VNVNNNNN\r\nSOOTV=NNNNNNNN\r\nBLS=1\r\nHEI0=120\r\nHEI1=50\r\nHEI2=600\r\n"
    u"[02]\r\nSTS=+\r\nCNT=3\r\nFLG=S\r\nVPR=Сопоставьте страны и столицы\r\nOTV1=Франция\r\nOTV2=Италия\r\n"
    u"OTV3=Германия\r\nRES=NNNNNNNN\r\nSOOTV=0?NNNNNN\r\nBLS=0\r\nHEI1=70\r\n"
    u"[03]\r\nSTS=+\r\nCNT=1\r\nFLG=Z\r\nVPR=Столица России\r\nOTV1=Поле ввода\r\nRES=NNNNNNNN\r\nBLS=2\r\n"
    u"[04]\r\nSTS=+\r\nCNT=2\r\nFLG=S\r\nVPR=Мало строк\r\nRES=NNNNNNNN\r\nSOOTV=NNNNNNNN\r\nBLS=0\r\n"_qs;
// Record 02: lines 1 and 16 and an empty line 3 between filled ones; record 04 has one line.
inline const QString kAppIni = u"[02]\r\nSTV0=Париж\r\nSTV1=Рим\r\nSTV2=\r\nSTV3=Берлин\r\nSTV15=Мадрид\r\n"
                               u"[03]\r\nSTV0=Москва\r\n[04]\r\nSTV0=Одна\r\n"_qs;

inline QByteArray rtfOf(const QString &text)
{
    RichTextBox box;
    box.setPlainText(text);
    return box.rtf();
}

// A picture with a red corner, saved as `name` in `format`.
inline QString savePicture(const QString &path, QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(30, 110, 200));
    QPainter p(&image);
    p.fillRect(0, 0, size.width() / 3 + 1, size.height() / 3 + 1, QColor(220, 30, 30));
    p.end();
    return image.save(path, format) ? path : QString();
}

// The pictures of a document with the sizes they are shown at.
inline QList<QSizeF> pictureSizes(const QTextDocument *doc)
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

inline void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

inline void selectRange(RichTextBox *box, int from, int to)
{
    QTextCursor c = box->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    box->setTextCursor(c);
}

} // namespace richtest

class RichHarness : public QObject
{
protected:
    void setUp()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        const QString home = m_dir->path() + u'/';
        m_folder = home + u"Testes/География/capitals/"_qs;
        QVERIFY(fixture::writeCp1251(m_folder + u"test.ini"_qs, richtest::kTestIni));
        QVERIFY(fixture::writeCp1251(m_folder + u"app.ini"_qs, richtest::kAppIni));
        QVERIFY(fixture::writeCp1251(home + u"sound/sndSave.wav"_qs, u"RIFF"_qs));
        QFile text(m_folder + u"03_Otv1.rtf"_qs);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(richtest::rtfOf(u"Москва"_qs));
        text.close();
        m_services = std::make_unique<ScriptedServices>();
        m_ctx = std::make_unique<EditorContext>(home, m_services->services());
        QVERIFY(m_ctx->makeTestsDir());
        m_main = std::make_unique<EditForm>(*m_ctx);
        m_failMiniSave = false;
        m_rich = std::make_unique<RichForm>(*m_ctx, [this](int height, const QString &description) {
            return !m_failMiniSave && m_main->savePart(height, description);
        });
        QApplication::clipboard()->clear();
    }

    void tearDown()
    {
        QVERIFY2(m_services->dialogs.errors().isEmpty(), qPrintable(m_services->dialogs.errors().join(u'\n')));
        QCOMPARE(m_services->dialogs.pending(), 0);
        m_rich.reset();
        m_main.reset();
        m_ctx.reset();
        m_services.reset();
        m_dir.reset();
    }

    // Opens the test and loads record `number` into the main window's panel, then shows part
    // `part` in the rich-text editor as the ">>" button does.
    bool openPart(int number, int part)
    {
        m_ctx->setTestFile(m_folder + u"test.ini"_qs);
        m_main->openTest();
        m_main->loadRecord(number);
        m_ctx->rec.part = part;
        if (!m_rich->prepare(part, m_main->partDescription(part), m_main->kind()))
            return false;
        m_rich->show();
        return QTest::qWaitForWindowExposed(m_rich.get());
    }

    // The texts of every box shown so far.
    QStringList texts() const
    {
        QStringList t;
        for (const ScriptedDialogs::Call &call : m_services->dialogs.calls())
            t << call.text;
        return t;
    }

    const ScriptedDialogs::Call *lastCall() const { return m_services->dialogs.last(); }
    QString path(const QString &name) const { return m_folder + name; }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedServices> m_services;
    std::unique_ptr<EditorContext> m_ctx;
    std::unique_ptr<EditForm> m_main;
    std::unique_ptr<RichForm> m_rich;
    QString m_folder;
    bool m_failMiniSave = false;
};
