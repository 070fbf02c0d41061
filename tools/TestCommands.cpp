#include "TestCommands.h"

#include "Catalogue.h"

#include <QDir>
#include <QFileInfo>

int catalogueCommand(const QString &testsRoot, QTextStream &out, QTextStream &err)
{
    if (!QFileInfo(testsRoot).isDir()) {
        err << u"Папка с тестами не найдена: "_qs << testsRoot << Qt::endl;
        return 2;
    }
    const auto categories = Catalogue::scanCategories(testsRoot);
    for (const auto &category : categories) {
        out << category.label() << Qt::endl;
        const auto tests = Catalogue::scanTests(testsRoot, category.name);
        for (qsizetype i = 0; i < tests.size(); ++i)
            out << u"  Тест N "_qs << (i + 1) << u": "_qs << tests[i].desc << u"  ["_qs
                << QFileInfo(tests[i].iniPath).dir().dirName() << u"]"_qs << Qt::endl;
    }
    out << u"Найдено тестов = "_qs << Catalogue::totalTests(categories) << Qt::endl;
    return 0;
}
