/*
 * Registers the ui library's compiled resources once, then builds the start picture and the icon
 * from their resource paths.
 */
#include "Resources.h"

#include <QString>

static void initUiResources()
{
    // Outside any namespace, as Q_INIT_RESOURCE requires.
    Q_INIT_RESOURCE(ui);
}

namespace Resources {

void init()
{
    // A function-local static is initialised once, on the first call, so the resources are
    // registered only once.
    static const bool done = (initUiResources(), true);
    Q_UNUSED(done);
}

QPixmap builtinPicture()
{
    init();
    return QPixmap(QString::fromLatin1(kBuiltinPicture));
}

QIcon appIcon()
{
    init();
    return QIcon(QString::fromLatin1(kIcon));
}

} // namespace Resources
