#pragma once
// @short Writes that leave a file whole or absent: new files made atomically, a torn log tail cut off.
//
// A process killed, a power cut or a full disk must never leave half a report or half a
// record behind. A new file is written in full to a temporary file, flushed to the disk,
// and only then given its name, in a way that fails when the name is taken. Table.log grows
// by appends; one cut short (a full disk, a writer killed mid-write) is cut back to its
// last whole record before the next append, while the log's lock is held.

#include <QByteArray>
#include <QString>

namespace SafeWrite {

enum class Create { Done, Exists, Failed };

// Creates `path` with `bytes`, never over an existing file or link. On Failed, *error
// gets the errno of the step that failed. Nothing but the finished file is left behind.
Create createNew(const QString &path, const QByteArray &bytes, int *error = nullptr);

// Flushes a folder's entries to the disk (a rename or a new name inside it), best effort.
void syncFolder(const QString &folder);

// Where a results log should end so that it holds only whole records: its size when its
// last record is whole, less when the tail is a record (or header) cut short. `tail` is the
// last bytes of the file, `size` the file's size.
qint64 wholeLogEnd(const QByteArray &tail, qint64 size);
// Cuts a results log back to its last whole record. Call only while holding its lock.
// False when the file could not be read or cut.
bool trimLog(const QString &path);

} // namespace SafeWrite
