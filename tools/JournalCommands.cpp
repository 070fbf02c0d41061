/*
 * Prints each named run journal as text, read one by one with RunJournal::read. A file that cannot
 * be read gives its reason on err and status 1, while the others still print. A header with the
 * file name appears only when several files are named.
 */
#include "JournalCommands.h"

#include "run/RunJournal.h"

#include <QDir>

int journalCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const QStringList files = args.mid(1);
    if (files.isEmpty()) {
        err << u"Использование: veritool journal ФАЙЛ_ЖУРНАЛА...\n"_qs;
        return 2;
    }
    int status = 0;
    for (const QString &file : files) {
        QString error;
        const std::optional<RunJournal> journal = RunJournal::read(file, &error);
        if (!journal) {
            err << u"Не удалось прочитать журнал "_qs << QDir::toNativeSeparators(file) << u": "_qs << error << u'\n';
            status = 1;
            continue;
        }
        if (files.size() > 1)
            out << u"== "_qs << QDir::toNativeSeparators(file) << u'\n';
        out << journal->text();
    }
    return status;
}
