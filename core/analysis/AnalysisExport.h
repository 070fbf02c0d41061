#pragma once
// @short The item analysis and the per-answer matrix as text, CSV, JSON and an .xlsx workbook.
//
// veritool stats and export print these; a window saves them the same way. CSV is UTF-8 with
// the byte order mark, fields separated by commas, CR LF line ends (as veritool log --csv),
// numbers with a decimal point; texts for people use decimal commas.

#include "analysis/ItemAnalysis.h"

#include <QByteArray>
#include <QString>

namespace Analysis {

// What the analysis is of, for the headings: the test and the days taken.
struct Scope
{
    QString category, test, title;
    QStringList days;
};

// The analysis as text for people (veritool stats), Russian, LF line ends.
QString statsText(const Result &result, const Scope &scope, const ReadResult &read);
// One row per question: the figures, the flags, and per answer the shares (all, upper, lower).
QByteArray statsCsv(const Result &result);
// The whole analysis: summary, histogram, versions, questions with their answers and flags.
QByteArray statsJson(const Result &result, const Scope &scope);

// The per-answer matrix: one row per run, per question (by record number) its value (points,
// or 1 right / 0 wrong or skipped; empty when not reached or not checked) and the answer
// taken, then the run's totals.
QByteArray matrixCsv(const QVector<Run> &runs);
// The matrix as a workbook: sheet "Ответы" (header row, frozen panes, number formats) and
// sheet "Анализ" with the item analysis. False with *error in Russian when it cannot be written.
bool writeXlsx(const QString &path, const QVector<Run> &runs, const Result &result, const Scope &scope,
               QString *error = nullptr);

} // namespace Analysis
