#pragma once
// A test folder opened in Vericraft's main window with scripted services, for the tests of quick
// input, the import window, deleting and status; and a way to act in a modal window once it shows.

#include "EditForm.h"
#include "EditorContext.h"
#include "Fixture.h"
#include "ModalAct.h"
#include "RecordClicks.h"
#include "RtfWriter.h"
#include "Screenshot.h"

#include <memory>
#include <QApplication>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

namespace tools {

inline QByteArray rtf(const QString &text)
{
    QTextDocument doc;
    doc.setPlainText(text);
    return RtfWriter().write(&doc);
}

inline void writeRtf(const QString &path, const QString &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(rtf(text));
}

using modal::whenShown;

struct Harness
{
    std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();
    QString home = dir->path() + u'/';
    QString folder = home + u"Testes/География/capitals/"_qs;
    ScriptedServices services;
    EditorContext ctx{home, services.services()};
    std::unique_ptr<EditForm> form;

    // test.ini ([AAA] and the records) and app.ini as given, opened in the main window.
    explicit Harness(const QString &records, const QString &appIni = {})
    {
        fixture::writeCp1251(folder + u"test.ini"_qs, u"[AAA]\r\nDESC=Столицы\r\nRAZB=1\r\n"_qs + records);
        if (!appIni.isEmpty())
            fixture::writeCp1251(folder + u"app.ini"_qs, appIni);
        fixture::writeCp1251(home + u"sound/sndSave.wav"_qs, QString());
        fixture::writeCp1251(home + u"sound/sndSelect.wav"_qs, QString());
        ctx.makeTestsDir();
        form = std::make_unique<EditForm>(ctx);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        ctx.setTestFile(folder + u"test.ini"_qs);
        form->openTest();
    }

    void clickRow(int number, Qt::KeyboardModifiers modifiers = {}) { clickRecord(*form, number, modifiers); }

    QString text(const QString &name) const { return cp1251::decode(fixture::readAll(folder + name)); }
    QStringList messages() const
    {
        QStringList texts;
        for (const ScriptedDialogs::Call &call : services.dialogs.calls())
            texts << call.text;
        return texts;
    }
    // Every scripted reply was taken and none misfit.
    bool clean() const { return services.dialogs.errors().isEmpty() && services.dialogs.pending() == 0; }
};

} // namespace tools
