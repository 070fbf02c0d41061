#pragma once

#include <QString>

/// The target of a field instruction "HYPERLINK ...": its first argument, quoted or not, with
/// the bookmark of a \l switch appended as a fragment; empty for every other field.
QString rtfHyperlinkTarget(const QString &instruction);
