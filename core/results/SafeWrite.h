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

enum class Create {
    Done,
    Exists,
    Failed
};

// Writes all of `bytes` at offset `at`, or at the file's position when `at` is -1, through
// short writes and interruptions. A write that takes nothing counts as a full disk (ENOSPC).
// False with errno set.
bool writeAll(int fd, const QByteArray &bytes, qint64 at = -1);
// Fills `into` from offset `at`, through interruptions and short reads; false on an error or
// an end of file before it is full.
bool readAt(int fd, QByteArray &into, qint64 at);

// Creates `path` with `bytes`, never over an existing file or link. On Failed, *error
// gets the errno of the step that failed. Nothing but the finished file is left behind.
Create createNew(const QString &path, const QByteArray &bytes, int *error = nullptr);

// A folder with the setgid bit is one home shared by a group (the classroom set-up): what
// the programs make in it must be writable by every account of the group, whatever their
// umask. Elsewhere files and folders keep the modes the umask gives them.
bool sharedByGroup(const QString &folder);
// Gives a file just made in `folder` mode 0664 when the folder is shared by a group; the
// mode is set on the open file, so the umask has no say. Best effort.
void shareFile(int fd, const QString &folder);
void shareFile(const QString &path);
// Makes one folder (its parent must exist); in a folder shared by a group it becomes 2775.
// False with errno set when it could not be made (EEXIST when it is there already).
bool makeFolder(const QString &path);

// Replaces the whole of `path` with `bytes`: written to a hidden temporary file beside it,
// flushed, then renamed over it, so a reader finds the old file or the new one, never half
// of either. On SMB a file another computer has open cannot be replaced: the rename is tried
// again with growing pauses for a few seconds. Call while holding the file's lock: temporary
// files left by a writer that died are removed first. On false, *error gets the errno.
bool replace(const QString &path, const QByteArray &bytes, int *error = nullptr);

// The size of a file as its file system has it now, asked of the server itself: a network
// client's cached size may be a moment old, and an append placed by it would land over
// another computer's record. Also renews the client's cached size and attributes. -1 when
// the file cannot be reached.
qint64 freshSize(int fd);
qint64 freshSize(const QString &path);

// Opens a log for reading and appending, creating it when missing, though another computer may
// be creating or removing it at that moment: a network client may still think it missing (its
// create then says EEXIST), or there after it was cut back and removed. A few tries 50 ms apart;
// -1 with errno set when it cannot be opened.
int openLog(const QByteArray &name);

// Flushes a folder's entries to the disk (a rename or a new name inside it), best effort.
void syncFolder(const QString &folder);

// Where a results log should end so that it holds only whole records: its size when its
// last record is whole, less when the tail is a record (or header) cut short. `tail` is the
// last bytes of the file, `size` the file's size. A damaged record before the end (cut off
// in the middle and followed by others) is not cut, which would take whole records with it:
// `damagedAt`, when given, gets the file offset of the first such record's first line within
// reach of the tail, or -1.
qint64 wholeLogEnd(const QByteArray &tail, qint64 size, qint64 *damagedAt = nullptr);

} // namespace SafeWrite
