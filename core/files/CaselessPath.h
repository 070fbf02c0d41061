#pragma once
// @short Finding files and folders the way Windows does: a name matches whatever the case of its letters.
//
// Test folders, name lists, pictures and sounds are made on Windows, where "TEST.INI", "Test.ini"
// and "test.ini" are one file. Here a file keeps the case it was saved with, so every reader
// looks names up through these functions. The exact name is tried first; a folder is listed
// only when it is missing, so the common case costs one look-up.

#include <QString>

namespace CaselessPath {

// The path as it exists on disk: every part that does not exist as written is replaced by the
// entry of its folder whose name equals it without regard to case. Parts that match nothing stay
// as written (so a missing file keeps the name a writer would give it). A trailing separator stays.
QString resolve(const QString &path);

// resolve(folder + "/" + name): `name` may hold separators ("sound/sndNext.wav").
QString find(const QString &folder, const QString &name);

// Whether the path exists, found without regard to case.
bool exists(const QString &path);

} // namespace CaselessPath
