// Verilook, the results viewer: stored reports, folder by folder.

#include "Services.h"
#include "SingleInstance.h"
#include "ViewForm.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include "ProgramStart.h"
#include "Version.h"

// The open dialog: Qt's own, started on a filter entry and telling which one was chosen.
static QString chooseReport(QWidget *parent, const QString &startDir, int *filterIndex)
{
    QFileDialog dialog(parent, QStringLiteral("Открыть"), startDir);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setOption(QFileDialog::DontUseNativeDialog, false);
    const QStringList filters = ViewForm::kOpenFilter.split(u";;"_qs);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.value(qBound(1, *filterIndex, int(filters.size())) - 1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    *filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return dialog.selectedFiles().first();
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Verilook"_qs);
    QApplication::setApplicationVersion(QStringLiteral(VERITOR_VERSION));

    QTranslator qtRussian;
    ProgramStart::installRussianQtTexts(qtRussian);

    QCommandLineParser args;
    args.setApplicationDescription(u"Verilook — просмотр результатов тестов"_qs);
    args.addHelpOption();
    args.addVersionOption();
    args.addOption(
        {u"home"_qs, u"Папка программы: VeriOpt.ini, CompID.ini, ViewOpt.ini, book.ini, Save, sound."_qs, u"ПАПКА"_qs});
    args.addPositionalArgument(u"файл"_qs, u"Отчет или другой файл, который открыть при старте."_qs, u"[файл]"_qs);
    args.process(app);

    // One copy per computer: a second start hands its file to the running copy, which opens it
    // and comes to the front, and ends silently.
    SingleInstance instance(QLatin1String(SingleInstance::kViewer));
    if (!instance.tryLock()) {
        if (!args.positionalArguments().isEmpty())
            instance.send(QFileInfo(args.positionalArguments().first()).absoluteFilePath());
        return 0;
    }

    DesktopServices desktop;
    ViewForm view(desktop.services(), ProgramStart::programFolder(args.value(u"home"_qs)));
    view.setReportChooser(
        [&view](const QString &startDir, int *filterIndex) { return chooseReport(&view, startDir, filterIndex); });
    view.show();
    view.startUp(args.positionalArguments());
    instance.listen([&view](const QString &path) { view.openHandedFile(path); });
    return app.exec();
}
