// Vericraft, the test editor: a teacher makes and edits tests here.

#include "EditForm.h"
#include "EditorContext.h"
#include "ProgramStart.h"
#include "Services.h"
#include "SingleInstance.h"
#include "Version.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTranslator>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Vericraft"_qs);
    QApplication::setApplicationVersion(QStringLiteral(VERITOR_VERSION));

    QTranslator qtRussian;
    ProgramStart::installRussianQtTexts(qtRussian);

    QCommandLineParser args;
    args.setApplicationDescription(u"Vericraft — редактирование и создание тестов"_qs);
    args.addHelpOption();
    args.addVersionOption();
    args.addOption({u"home"_qs, u"Папка программы: тесты в папке Testes, звуки, справка."_qs, u"ПАПКА"_qs});
    args.addOption({u"test"_qs, u"Открыть тест КАТЕГОРИЯ/ПАПКА из папки Testes."_qs, u"ТЕСТ"_qs});
    args.addOption({u"record"_qs, u"Выбрать в открытом тесте вопрос с этим номером (1-99)."_qs, u"НОМЕР"_qs});
    args.process(app);

    // The editor and the tester share one lock: a second start of either ends silently.
    SingleInstance instance(QLatin1String(SingleInstance::kTesterAndEditor));
    if (!instance.tryLock())
        return 0;

    DesktopServices desktop;
    EditorContext ctx(ProgramStart::programFolder(args.value(u"home"_qs)), desktop.services());
    ctx.makeTestsDir();
    EditForm form(ctx);
    // Another window (the results table's item analysis) may name a test and a record to show.
    if (const QString test = args.value(u"test"_qs); !test.isEmpty()) {
        const QString file = QDir(ctx.testsDir).filePath(test + u"/test.ini"_qs);
        if (QFileInfo::exists(file)) {
            ctx.setTestFile(file);
            form.openTest();
            bool ok = false;
            const int record = args.value(u"record"_qs).toInt(&ok);
            if (ok && record >= 1 && record <= 99) {
                ctx.record = record;
                form.reselectRecord();
            }
        }
    }
    form.show();
    return app.exec();
}
