// veritool: the command-line companion of the suite, for teachers and scripts.
//
// This program needs Qt Core alone, so that the commands a script runs often (log,
// catalogue) start as fast as a small tool. The commands that read rich text or a test's
// questions need Qt Gui: they live in veritool-rich, which this program runs in its own
// place (same arguments, streams and exit status), from a fixed folder beside it.

#include "CatalogueCommand.h"
#include "LogCommands.h"
#include "StatsCommands.h"
#include "Version.h"

#include <QStringList>
#include <QTextStream>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>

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
           "  veritool export ПАПКА_ТЕСТА --format gift|moodle-xml [-o ФАЙЛ [--force]]   тест в банк вопросов\n"
           "  veritool journal ФАЙЛ...         журнал прерванного теста (ответы, время)\n"
           "  veritool stats ПАПКА_РЕЗУЛЬТАТОВ --test КАТЕГОРИЯ/ТЕСТ [ВЫБОР] [--csv|--json]\n"
           "                                    анализ теста по ответам: трудность, различение, ответы\n"
           "  veritool answers ПАПКА_РЕЗУЛЬТАТОВ --test КАТЕГОРИЯ/ТЕСТ [ВЫБОР] [--csv|--xlsx ФАЙЛ [--force]]\n"
           "                                    таблица ответов: строка на прохождение, столбцы вопросов\n"
           "    ВЫБОР: --day ГГГГ-ММ-ДД (можно несколько) | --from ДЕНЬ --to ДЕНЬ; --comp N; --group ГРУППА\n"
           "\n"
           "  --help, -h                        эта справка\n"
           "  --version                         версия\n"_qs;
}

// The commands veritool-rich runs, with arguments it can take (journal, import and export
// check theirs themselves).
static bool isRichCommand(int argc, char **argv)
{
    if (argc < 2)
        return false;
    const std::string_view command(argv[1]);
    if (command == "check" || command == "rtf2txt" || command == "rtf2html")
        return argc == 3;
    return command == "journal" || command == "import" || command == "export";
}

// Runs veritool-rich in place of this process. It is looked for where the package installs
// it (VERITOOL_RICH_DIR, relative to this program's folder) and then beside this program (the
// build tree); never on PATH. Returns only when it could not be started.
static int runRich(char **argv)
{
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string dir = n > 0 ? std::string(self, size_t(n)) : std::string();
    dir.erase(dir.find_last_of('/') + 1); // the folder, with its slash
    // Without its own folder (no /proc) it runs nothing rather than a file of the current one.
    const std::string installed = dir + VERITOOL_RICH_DIR "/veritool-rich";
    std::string path;
    int error = ENOENT;
    for (const std::string &candidate : {installed, dir + "veritool-rich"}) {
        if (dir.empty())
            break;
        path = candidate;
        argv[0] = path.data();
        ::execv(path.c_str(), argv);
        error = errno;
        if (error != ENOENT)
            break;
    }
    if (error == ENOENT)
        path = dir.empty() ? std::string("veritool-rich") : installed; // where it should be
    QTextStream err(stderr);
    err << u"Не удалось запустить "_qs << QString::fromLocal8Bit(path) << u": "_qs
        << QString::fromLocal8Bit(std::strerror(error)) << Qt::endl;
    return 2;
}

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) { }

int main(int argc, char **argv)
{
    if (isRichCommand(argc, argv))
        return runRich(argv);
    // A command-line tool prints its own output and messages only, never Qt's.
    qInstallMessageHandler(quiet);
    // No application object: these commands need none, and making one costs more than a
    // small log takes to print. The arguments are decoded as Qt would decode them.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString command = args.value(0);
    const int n = int(args.size());
    if (command == u"catalogue" && n == 2)
        return catalogueCommand(args[1], out, err);
    if (command == u"log" && n >= 2) {
        const bool csv = args.removeAll(u"--csv"_qs) > 0;
        if (args.size() >= 2)
            return logCommand(args.mid(1), csv, out, err);
    }
    if (command == u"stats" && n >= 2)
        return statsCommand(args.mid(1), out, err);
    if (command == u"answers" && n >= 2)
        return answersCommand(args.mid(1), out, err);
    if (command == u"--version" && n == 1) {
        out << u"veritool " VERITOR_VERSION "\n"_qs;
        return 0;
    }
    if (command == u"help" || command == u"--help" || command == u"-h") {
        usage(out);
        return 0;
    }
    if (!command.isEmpty())
        err << u"Неизвестная команда или неверные аргументы: "_qs << args.join(u' ') << u"\n\n"_qs;
    usage(err);
    return 2;
}
