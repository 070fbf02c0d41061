/*
 * Writes single test properties into section AAA of the open test's ini file and keeps the editor
 * context's copy of each in step. Each command first requires an existing test file, compares the
 * requested value with the context's copy, asks the user where needed, and then calls
 * writeProperty. writeProperty runs the lambda that copies the value into the context only after
 * the write succeeded, so after a failed write the context still holds the value on disk.
 */
#include "PropsCommands.h"

#include "editing/PointsEdit.h"
#include "editing/TestPropsEdit.h"
#include "EditorContext.h"
#include "files/IniFile.h"

#include <algorithm>
#include <QFileInfo>

namespace PropsCommands {

bool testFileExists(const EditorContext &ctx)
{
    // An empty path and a path naming a folder both give false.
    return !ctx.testFile().isEmpty() && QFileInfo(ctx.testFile()).isFile();
}

bool writeProperty(EditorContext &ctx, const QString &key, const QString &value, const std::function<void()> &apply)
{
    QString error;
    // On failure `apply` is skipped, so the context keeps its old value.
    if (!IniFile::write(ctx.testFile(), u"AAA", key, value, &error)) {
        ctx.inform(u"Ошибка сохранения изменений!\r\n"_qs + error);
        return false;
    }
    if (apply)
        apply();
    return true;
}

Description changeDescription(EditorContext &ctx, const QString &entered)
{
    if (!testFileExists(ctx))
        return Description::Unchanged;
    // Read before the write, because the lambda below overwrites ctx.description; it alone decides
    // between Changed and Reopen, e.g. "" then "Algebra" gives Reopen.
    const bool wasEmpty = ctx.description.isEmpty();
    // An empty entry never clears an existing description.
    if (entered.isEmpty() || entered == ctx.description)
        return Description::Unchanged;
    if (!writeProperty(ctx, u"DESC"_qs, entered, [&] { ctx.description = entered; }))
        return Description::Unchanged;
    ctx.catalogueStale = true;
    ctx.inform(QString::fromUtf16(TestPropsEdit::kDescriptionChanged));
    if (!wasEmpty)
        return Description::Changed;
    ctx.inform(QString::fromUtf16(TestPropsEdit::kReopen));
    return Description::Reopen;
}

bool saveAnalysisType(EditorContext &ctx, int value)
{
    if (!testFileExists(ctx))
        return false;
    // Out-of-range values are pulled in before the comparison: 7 becomes 3 and -1 becomes 0.
    value = std::clamp(value, 0, 3);
    if (value == ctx.razb) {
        ctx.inform(QString::fromUtf16(TestPropsEdit::kAnalysisUnchanged));
        return false;
    }
    if (!ctx.confirm(QString::fromUtf16(TestPropsEdit::kAnalysisQuestion)))
        return false;
    return writeProperty(ctx, u"RAZB"_qs, QString::number(value), [&] { ctx.razb = value; });
}

bool changeSaveType(EditorContext &ctx)
{
    if (!testFileExists(ctx))
        return false;
    // A stored type outside 0..9 is offered as 0, so choosing 0 then counts as unchanged and
    // nothing is written.
    const int current = ctx.type >= 0 && ctx.type <= 9 ? ctx.type : 0;
    const std::optional<int> chosen = ctx.dialogs().pickSaveType(current);
    if (!chosen)
        return false;
    if (*chosen == current) {
        ctx.inform(QString::fromUtf16(TestPropsEdit::kSaveTypeUnchanged));
        return false;
    }
    if (!writeProperty(ctx, u"TYPE"_qs, QString::number(*chosen), [&] { ctx.type = *chosen; }))
        return false;
    ctx.inform(TestPropsEdit::saveTypeSaved(PointsEdit::normalMode(ctx.balls), ctx.type));
    return true;
}

bool toggleDopInf(EditorContext &ctx)
{
    if (!testFileExists(ctx))
        return false;
    // The question is built from the flag before it is toggled.
    if (!ctx.confirm(TestPropsEdit::dopInfQuestion(ctx.dopinf)))
        return false;
    const bool value = !ctx.dopinf;
    return writeProperty(ctx, u"DOPINF"_qs, value ? u"1"_qs : u"0"_qs, [&] { ctx.dopinf = value; });
}

} // namespace PropsCommands
