// veritool: the command-line companion of the suite, for teachers and scripts.

#include "BankCommands.h"
#include "JournalCommands.h"
#include "LogCommands.h"
#include "RtfCommands.h"
#include "TestCommands.h"

#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <memory>

static void usage(QTextStream &out)
{
    out << u"veritool — спутник Veritor для командной строки\n\n"
           "Использование:\n"
           "  veritool check ПАПКА_ТЕСТА        проверить тест так, как его прочтёт тестер\n"
           "  veritool catalogue ПАПКА_TESTES   категории и тесты в порядке тестера\n"
           "  veritool log ФАЙЛ... [--csv]      строки журналов Table.log (--csv: для таблиц)\n"
           "  veritool rtf2txt ФАЙЛ             текст документа RTF\n"
           "  veritool rtf2html ФАЙЛ            документ RTF в виде HTML\n"
           "  veritool import ФАЙЛ --into ПАПКА_КАТЕГОРИИ [--name ПАПКА]   тесты из банка GIFT или Moodle XML\n"
           "  veritool export ПАПКА_ТЕСТА --format gift|moodle-xml [-o ФАЙЛ]   тест в банк вопросов\n"
           "  veritool journal ФАЙЛ...         журнал прерванного теста (ответы, время)\n"_qs;
}

// Commands that need no GUI application; any other gets one.
static const QList<QLatin1StringView> kTextOnly{QLatin1StringView("log"), QLatin1StringView("catalogue")};

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

int main(int argc, char **argv)
{
    // A command-line tool prints its own output and messages only, never Qt's.
    qInstallMessageHandler(quiet);
    // Reading RTF (fonts, pictures) needs a GUI application, never a display; the commands
    // that only read text files start faster without one.
    std::unique_ptr<QCoreApplication> app;
    if (argc > 1 && kTextOnly.contains(QLatin1StringView(argv[1]))) {
        app = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "minimal");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments().mid(1);
    const QString command = args.value(0);
    const int n = int(args.size());
    if (command == u"check" && n == 2)
        return checkCommand(args[1], out, err);
    if (command == u"catalogue" && n == 2)
        return catalogueCommand(args[1], out, err);
    if (command == u"log" && n >= 2) {
        const bool csv = args.removeAll(u"--csv"_qs) > 0;
        if (args.size() >= 2)
            return logCommand(args.mid(1), csv, out, err);
    }
    if (command == u"rtf2txt" && n == 2)
        return rtfToText(args[1], out, err);
    if (command == u"rtf2html" && n == 2)
        return rtfToHtml(args[1], out, err);
    if (command == u"journal")
        return journalCommand(args, out, err);
    if (command == u"import" || command == u"export")
        return bankCommand(args, out, err);
    if (command == u"help" || command == u"--help" || command == u"-h") {
        usage(out);
        return 0;
    }
    if (!command.isEmpty())
        err << u"Неизвестная команда или неверные аргументы: "_qs << args.join(u' ') << u"\n\n"_qs;
    usage(err);
    return 2;
}
