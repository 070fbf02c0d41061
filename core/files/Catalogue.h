#pragma once
// @short The catalogue of a tests folder: its categories and the tests of a category, in the
// order the start window lists them.

#include <QString>
#include <QVector>

namespace Catalogue {

struct Category
{
    QString name;
    int tests = 0; // sub-folders that hold a test.ini
    // As listed: name + ": (тестов - " + count + ")". A folder's name may hold ':' itself
    // ("Физика: 9 класс"), so a chosen entry is known by its index, never by its label.
    QString label() const;
};

struct Test
{
    QString desc; // DESC of section AAA, or the read-error text when missing or empty
    QString iniPath; // full path of the test's test.ini
};

// The description shown for a test whose DESC is missing or empty.
QString missingDescription();

// Every folder of the tests root (those beginning with a dot too), in case-insensitive
// alphabetical order of the user's language, each with its number of tests. The root and every
// test.ini are found whatever the case of their names.
QVector<Category> scanCategories(const QString &testsRoot);
int totalTests(const QVector<Category> &categories);

// The tests of one category, ordered by description byte by byte in Windows-1251 (so
// capitals before small letters, Latin before Cyrillic), then by path the same way.
QVector<Test> scanTests(const QString &testsRoot, const QString &category);

// Category, separator and the test folder's own name: where the results of a test go.
QString resultSubPath(const QString &category, const QString &testFolder);

} // namespace Catalogue
