#include "CatalogueCommand.h"

#include "files/Catalogue.h"

#include <QDir>
#include <QFileInfo>

int catalogueCommand(const QString &testsRoot, QTextStream &out, QTextStream &err)
{
    if (!QFileInfo(testsRoot).isDir()) {
        err << u"Папка с тестами не найдена: "_qs << QDir::toNativeSeparators(testsRoot) << Qt::endl;
        return 2;
    }
    // Lines end with '\n', not Qt::endl: a flush (a write to the terminal or pipe) for each of
    // 10,000 tests cost more than reading them.
    const auto categories = Catalogue::scanCategories(testsRoot);
    for (const auto &category : categories) {
        out << category.label() << '\n';
        const auto tests = Catalogue::scanTests(testsRoot, category.name);
        for (qsizetype i = 0; i < tests.size(); ++i)
            out << u"  Тест N "_qs << (i + 1) << u": "_qs << tests[i].desc << u"  ["_qs
                << QFileInfo(tests[i].iniPath).dir().dirName() << u"]\n"_qs;
    }
    out << u"Найдено тестов = "_qs << Catalogue::totalTests(categories) << Qt::endl;
    return 0;
}
