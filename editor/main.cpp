// Vericraft, the test editor: a teacher makes and edits tests here.

#include "EditForm.h"
#include "EditorContext.h"
#include "ProgramStart.h"
#include "Services.h"
#include "SingleInstance.h"
#include "Version.h"

#include <QApplication>
#include <QCommandLineParser>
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
    args.process(app);

    // The editor and the tester share one lock: a second start of either ends silently.
    SingleInstance instance(QLatin1String(SingleInstance::kTesterAndEditor));
    if (!instance.tryLock())
        return 0;

    DesktopServices desktop;
    EditorContext ctx(ProgramStart::programFolder(args.value(u"home"_qs)), desktop.services());
    ctx.makeTestsDir();
    EditForm form(ctx);
    form.show();
    return app.exec();
}
