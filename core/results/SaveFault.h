#pragma once
// @short Why a write into the results folder failed, told in Russian for the person at the computer.
//
// A failed save must say what failed and where, in words a teacher can act on: the disk is
// full, the folder is read-only, the share is gone. The system's own error number says it
// best when there is one; otherwise the folder is examined (does it exist, is its file
// system read-only or full, may we write there).

#include <QString>

namespace SaveFault {

// "нет места на диске", "папка доступна только для чтения", … for an errno value.
QString reason(int errnoValue);
// Examines the folder a write went to: the reason it cannot be written, or `fallback`
// (the system's message) when nothing wrong is found. `errnoValue`, when the failed write
// gave one, is believed first for a full disk or a read-only file system. A network share
// that tells no free space (an SMB share through FUSE gives 0 of 0 blocks) is not called
// full unless the write said so.
QString diagnose(const QString &folder, const QString &fallback = QString(), int errnoValue = 0);

// The kind of file system a folder lives on (statfs f_type), of its nearest existing
// parent when it does not exist; 0 when even that cannot be told. A network share that
// drops leaves its empty mount point behind, on the local disk: a change of kind tells a
// save not to write its results there, where the share would hide them once it is back.
quint64 fileSystemKind(const QString &folder);
// Whether `kind` names a network or user-space (FUSE) file system.
bool isNetworkKind(quint64 kind);

} // namespace SaveFault
