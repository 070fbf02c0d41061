/*
 * Builds the start window's lists by scanning folders: a category is a sub-folder of the tests
 * root, and a test is a sub-folder of a category holding a test.ini found whatever its case.
 * scanCategories counts the tests of each category and sorts the names by Russian collation;
 * scanTests reads each DESC and sorts the tests by their Windows-1251 bytes.
 */
#include "files/Catalogue.h"

#include "files/CaselessPath.h"
#include "files/Cp1251.h"
#include "files/IniFile.h"
#include "files/TestFolder.h"

#include <algorithm>
#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace Catalogue {

QString Category::label() const { return name + u": (тестов - "_qs + QString::number(tests) + u')'; }

QString missingDescription() { return u"<!!! Ошибка чтения описания !!!>"_qs; }

// Immediate sub-folders of a folder (not . and .., but those whose names begin with a dot),
// unsorted.
static QStringList subFolders(const QString &folder)
{
    QStringList out;
    // QDir::Hidden keeps folders whose names begin with a dot; NoDotAndDotDot drops "." and "..".
    QDirIterator it(folder, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        out.append(it.fileName());
    }
    return out;
}

// The test.ini of a test folder, whatever the case of its name; empty when there is none.
static QString testIniOf(const QString &folder)
{
    // The exact name is tried first, so the common case costs one look-up and no listing.
    const QString exact = folder + u'/' + QLatin1String(TestFolder::kTestIni);
    if (QFileInfo::exists(exact))
        return exact;
    const QString found = CaselessPath::find(folder, QLatin1String(TestFolder::kTestIni));
    // find gives the path as written when nothing matches, so existence is checked again; a folder
    // named test.ini does not count.
    return QFileInfo(found).isFile() ? found : QString();
}

QVector<Category> scanCategories(const QString &testsFolder)
{
    // Only the root is resolved; category and test names are used as listed, so their case is
    // already right.
    const QString testsRoot = CaselessPath::resolve(testsFolder);
    QStringList names = subFolders(testsRoot);
    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), [&](const QString &a, const QString &b) {
        const int c = collator.compare(a, b);
        // Names the collator holds equal, such as "abc" and "ABC", are ordered by QString
        // comparison, giving "ABC" first, so the order does not depend on the sort.
        return c != 0 ? c < 0 : a < b;
    });
    QVector<Category> out;
    out.reserve(names.size());
    const QDir root(testsRoot);
    for (const QString &name : names) {
        const QString folder = root.filePath(name);
        int count = 0;
        for (const QString &test : subFolders(folder))
            if (!testIniOf(folder + u'/' + test).isEmpty())
                ++count;
        out.append(Category{name, count});
    }
    return out;
}

int totalTests(const QVector<Category> &categories)
{
    int sum = 0;
    for (const Category &c : categories)
        sum += c.tests;
    return sum;
}

QVector<Test> scanTests(const QString &testsRoot, const QString &category)
{
    struct Keyed
    {
        Test test;
        QByteArray descKey, pathKey;
    };
    QVector<Keyed> keyed;
    // An empty category gives no tests instead of scanning the root's own sub-folders.
    if (category.isEmpty())
        return {};
    const QString folder = QDir(CaselessPath::resolve(testsRoot)).filePath(category);
    for (const QString &test : subFolders(folder)) {
        const QString ini = testIniOf(folder + u'/' + test);
        if (ini.isEmpty())
            continue;
        QString desc = IniFile(ini).readString(u"AAA", u"DESC");
        // A DESC that reads as empty gets the read-error text.
        if (desc.isEmpty())
            desc = missingDescription();
        // The byte keys are encoded once per test rather than in each comparison.
        keyed.append(Keyed{Test{desc, ini}, cp1251::encode(desc), cp1251::encode(ini)});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        const int c = a.descKey.compare(b.descKey); // unsigned bytes
        return c != 0 ? c < 0 : a.pathKey < b.pathKey;
    });
    QVector<Test> out;
    out.reserve(keyed.size());
    for (Keyed &k : keyed)
        out.append(std::move(k.test));
    return out;
}

QString resultSubPath(const QString &category, const QString &testFolder)
{
    // Only the last folder name is kept: "…/Физика/Test1" with category "Физика" gives "Физика",
    // the native separator and "Test1".
    return category + QDir::separator() + QDir(testFolder).dirName();
}

} // namespace Catalogue
