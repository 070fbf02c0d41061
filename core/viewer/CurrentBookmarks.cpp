/*
 * Builds bookmark n's caption from its stored caret position.
 */
#include "viewer/CurrentBookmarks.h"

QString CurrentBookmarks::caption(int n) const
{
    if (!isSet(n))
        return u"<не задана>"_qs;
    return QString::number(n) + u":  pos. "_qs + QString::number(position(n));
}
