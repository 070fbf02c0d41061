// veritool: the command-line companion of the suite, for teachers and scripts.

#include "TestCommands.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

static void usage(QTextStream &out)
{
    out << u"veritool — спутник Veritor для командной строки\n\n"
           "Использование:\n"
           "  veritool catalogue ПАПКА        категории и тесты папки Testes в порядке тестера\n"_qs;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    const QString command = args.value(0);
    if (command == u"catalogue" && args.size() == 2)
        return catalogueCommand(args[1], out, err);
    if (command == u"help" || command == u"--help" || command == u"-h") {
        usage(out);
        return 0;
    }
    if (!command.isEmpty())
        err << u"Неизвестная команда или неверные аргументы: "_qs << args.join(u' ') << u"\n\n"_qs;
    usage(err);
    return 2;
}
