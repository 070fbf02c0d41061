#pragma once
// @short veritool stats and veritool answers: a test's item analysis and per-answer matrix over days.

#include <QStringList>
#include <QTextStream>

// veritool stats RESULTS --test CATEGORY/TEST [--day DAY]... [--from DAY] [--to DAY]
//                [--comp N]... [--group NAME]... [--csv | --json]
int statsCommand(const QStringList &args, QTextStream &out, QTextStream &err);
// veritool answers RESULTS --test CATEGORY/TEST [the same choice of days, computers, groups]
//                  [--csv | --xlsx FILE [--force]]
int answersCommand(const QStringList &args, QTextStream &out, QTextStream &err);
