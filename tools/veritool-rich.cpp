// veritool-rich: the commands of veritool that read rich text or a test's questions and so
// need Qt Gui. veritool runs it with its own arguments, after checking them; it is not meant
// to be run by hand.

#include "BankCommands.h"
#include "JournalCommands.h"
#include "RtfCommands.h"
#include "TestCommands.h"

#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>

#include <memory>

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) { }

int main(int argc, char **argv)
{
    // A command-line tool prints its own output and messages only, never Qt's.
    qInstallMessageHandler(quiet);
    // Plain text needs no GUI application; the documents, fonts and pictures of the other
    // commands do, never a display.
    std::unique_ptr<QCoreApplication> app;
    if (argc > 1 && qstrcmp(argv[1], "rtf2txt") == 0) {
        app = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "minimal");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const QString command = args.value(0);
    const int n = int(args.size());
    if (command == u"check" && n == 2)
        return checkCommand(args[1], out, err);
    if (command == u"rtf2txt" && n == 2)
        return rtfToText(args[1], out, err);
    if (command == u"rtf2html" && n == 2)
        return rtfToHtml(args[1], out, err);
    if (command == u"journal")
        return journalCommand(args, out, err);
    if (command == u"import" || command == u"export")
        return bankCommand(args, out, err);
    err << u"veritool-rich выполняет команды veritool; запустите veritool --help\n"_qs;
    return 2;
}
