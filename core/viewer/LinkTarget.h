#pragma once
// @short Which links of a report the viewer hands to the desktop, and as what address.
//
// Only web and mail addresses are opened: http, https and ftp addresses, "www." names (as
// http) and mailto addresses. Paths and other schemes in a report are refused, so a click
// in a report can never start a program or open a local file.

#include <QUrl>

namespace LinkTarget {

// The URL a link opens, or an invalid URL when it is not one the viewer opens.
QUrl of(const QString &href);

} // namespace LinkTarget
