/*
 * Builds the report of chosen results rows and puts it on disk. compose turns each Row into a
 * fixed sequence of text pieces, each tagged with a role. plainText joins the pieces into the text
 * report, and write pours them into a QTextDocument with one character format per role, so both
 * forms carry the same text. fileName, ensureSaveFolder and writeNew name the file, find or make
 * the Save folder, and create the file without overwriting one.
 */
#include "table/TableReport.h"

#include "files/DateText.h"
#include "results/ResultsLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// A row whose group reads exactly this gets no group line in the report.
const QString kHandEntry = QStringLiteral("<ручн>");
// A result or grade equal to this counts as absent.
const QString kNone = QStringLiteral("-");
const QString kEol = QStringLiteral("\r\n");
// A blank line added as a line of its own: the text "\r\n" plus the line's own end, so the
// two lines it stands in for stay two lines.
const QString kBlankLines = QStringLiteral("\r\n\r\n");

} // namespace

TableReport::Row TableReport::Row::fromLog(const ResultsLog &log, int row)
{
    auto c = [&](int column) { return log.cell(row, column).toString(); };
    // Column 0, the running row number, is left out; columns 1..13 fill the fields in declaration
    // order.
    return Row{c(1), c(2), c(3), c(4), c(5), c(6), c(7), c(8), c(9), c(10), c(11), c(12), c(13)};
}

QVector<TableReport::Piece> TableReport::compose(const QVector<Row> &rows, bool withCompId, const QDateTime &now)
{
    QVector<Piece> p;
    // The reserve is only a hint: a row with CompID, group, result and grade adds 27 pieces.
    p.reserve(rows.size() * 24 + 2);
    auto caption = [&](const QString &t) { p.append({t, Role::Caption}); };
    auto value = [&](const QString &t) { p.append({t, Role::Value}); };
    auto other = [&](const QString &t) { p.append({t, Role::Other}); };

    other(kEol); // the report opens with one empty line
    for (const Row &r : rows) {
        if (withCompId) {
            other(QStringLiteral("Идентификатор (CompID) Veritor:   "));
            value(r.compId + kEol + kEol);
        }
        caption(QStringLiteral("Фамилия и имя:    "));
        value(r.name + kEol);
        if (r.group != kHandEntry) {
            caption(QStringLiteral("Группа (класс):    "));
            value(r.group + kEol + kEol);
        } else {
            other(kBlankLines);
        }
        caption(QStringLiteral("Категория:    "));
        value(r.category + kEol);
        caption(QStringLiteral("Название теста:    "));
        value(r.title + kEol + kEol);
        caption(QStringLiteral("Задано / всего вопросов:    "));
        value(r.asked + kEol + kEol);
        caption(QStringLiteral("Правильно:    "));
        value(r.right + kEol);
        caption(QStringLiteral("Неправильно:    "));
        // Wrong and skipped share one line: no line end follows the wrong count, and the skipped
        // caption opens with a comma.
        value(r.wrong);
        caption(QStringLiteral(" , из них пропущено:    "));
        value(r.skipped + kEol);
        caption(QStringLiteral("Непроверяемый ввод с клавиатуры:    "));
        value(r.typed + kEol + kEol);
        caption(QStringLiteral("Длительность:    "));
        value(r.times + kEol + kEol);
        // A result of "-" drops both the result line and the grade line for two line ends; a
        // result with grade "-" keeps only the result line, one line shorter.
        if (r.result != kNone) {
            caption(QStringLiteral("Результативность (%), баллов набрано/максимум:    "));
            value(r.result + kEol);
            if (r.grade != kNone) {
                caption(QStringLiteral("Оценка:    "));
                value(r.grade + kEol);
            }
        } else {
            other(kBlankLines);
        }
        other(QStringLiteral("\r\n__________\r\n\r\n"));
    }
    // The closing stamp comes from DateText::dateTime, while fileName formats its own stamp.
    other(QStringLiteral("Отчет составлен программой просмотра результатов для Veritor\r\nДата создания: ")
          + DateText::dateTime(now) + kEol + kEol);
    return p;
}

QString TableReport::plainText(const QVector<Piece> &pieces)
{
    QString text;
    for (const Piece &piece : pieces)
        text += piece.text;
    return text;
}

void TableReport::write(QTextDocument *doc, const QVector<Piece> &pieces,
                        const std::array<ReportFont, TableOptions::kFonts> *fonts)
{
    doc->clear();
    QTextCursor cursor(doc);
    // One edit block makes the whole report a single undo step.
    cursor.beginEditBlock();
    std::array<QTextCharFormat, TableOptions::kFonts> formats;
    if (fonts) {
        for (int i = 0; i < TableOptions::kFonts; ++i) {
            formats[i].setFont((*fonts)[i].font());
            formats[i].setForeground((*fonts)[i].qcolor());
        }
    }
    for (const Piece &piece : pieces)
        cursor.insertText(piece.text, formats[int(piece.role)]);
    cursor.endEditBlock();
}

QString TableReport::fileName(const QDateTime &now, Kind kind)
{
    const QDate d = now.date();
    const QTime t = now.time();
    // Fields are zero-padded to a fixed width, so names sort by time as text; two reports made in
    // the same second get the same name, which writeNew then refuses.
    return QString::asprintf("VQ%04d-%02d-%02d_%02d-%02d-%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                             t.second())
           + (kind == Kind::Rtf ? QStringLiteral(".rtf") : QStringLiteral(".txt"));
}

QString TableReport::ensureSaveFolder(const QString &programDir)
{
    const QDir program(programDir);
    const QString path = program.filePath(QLatin1StringView(kSaveFolder));
    // An existing folder is used as it is; otherwise one level is created, and only inside an
    // existing program folder, so a missing program folder gives an empty result.
    if (QFileInfo(path).isDir() || (program.exists() && program.mkdir(QLatin1StringView(kSaveFolder))))
        return path;
    return QString();
}

bool TableReport::writeNew(const QString &path, const QByteArray &bytes, QString *error)
{
    QFile f(path);
    // NewOnly makes the open fail when the file already exists, so nothing already there is
    // overwritten.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (error)
            *error = QFile::exists(path) ? QString() : f.errorString();
        return false;
    }
    // The write counts only if every byte went out and the flush succeeded.
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        if (error)
            *error = f.errorString();
        f.close();
        f.remove();
        return false;
    }
    return true;
}
