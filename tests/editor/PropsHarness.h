#pragma once
// A test folder, scripted services and an editor context on it, for the tests of the matching,
// points, properties and picture windows; and a way to act in a modal window once it shows.

#include "EditorContext.h"
#include "Fixture.h"
#include "ModalAct.h"
#include "Screenshot.h"

#include <memory>
#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

struct PropsHarness
{
    std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();
    QString home = dir->path() + u'/';
    QString folder = home + u"Testes/География/capitals/"_qs;
    ScriptedServices services;
    EditorContext ctx{home, services.services()};

    // test.ini and app.ini as given, the test opened and record `record` current.
    PropsHarness(const QString &testIni, const QString &appIni = {}, int record = 1)
    {
        fixture::writeCp1251(folder + u"test.ini"_qs, testIni);
        if (!appIni.isEmpty())
            fixture::writeCp1251(folder + u"app.ini"_qs, appIni);
        ctx.setTestFile(folder + u"test.ini"_qs);
        ctx.record = record;
    }

    QByteArray bytes(const QString &name) const { return fixture::readAll(folder + name); }
    QString text(const QString &name) const { return cp1251::decode(bytes(name)); }

    // The texts of every box shown, in order.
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

using modal::whenShown;
