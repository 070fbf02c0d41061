#include "viewer/LinkTarget.h"

namespace LinkTarget {

QUrl of(const QString &href)
{
    QString h = href.trimmed();
    if (h.startsWith(u"www."_qs, Qt::CaseInsensitive))
        h.prepend(u"http://"_qs);
    const QUrl url(h, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || !(scheme == u"http" || scheme == u"https" || scheme == u"ftp" || scheme == u"mailto"))
        return QUrl();
    // A mailto address lives in the path; the other schemes need a host.
    if (scheme == u"mailto" ? url.path().isEmpty() : url.host().isEmpty())
        return QUrl();
    return url;
}

} // namespace LinkTarget
