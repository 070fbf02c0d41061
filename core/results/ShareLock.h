#pragma once
// @short A lock beside a shared file that holds across computers on every network share: a folder made with mkdir.
//
// Computers of a classroom take turns at Table.log and result.ini through their own mounts
// of one share. An exclusive create (O_EXCL) is not carried to the server by every client
// (a FUSE SMB client looks up, creates, then opens: two computers both "win"), and flock
// stays on one machine. The lock is the folder "NAME.lock" with the file "owner" in it, which
// tells who holds it: computer, boot, process, time and a random mark. It is made whole under
// a name of its own ("NAME.lock.BOOT.PID.MARK") and renamed into place: the server itself
// refuses the rename while a lock with its owner is there, and a rename reaches the server
// whatever the client remembers of the name (sshfs answers a mkdir from its cache).
//
// A lock whose holder died stays behind. It is taken as stale when its holder ran on this
// computer in this boot and its process is gone, or when the same holder (the same random
// mark) has kept it for kStaleMs as the waiter's own clock counts, so that computers whose
// clocks differ never judge each other's times. Breaking a stale lock is done by one waiter
// at a time (under "NAME.lock.break", itself a folder) and never depends on deleting a file
// that is open: a file some other computer is reading cannot be deleted on SMB, so removals
// are retried for a while.

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

class ShareLock
{
public:
    static constexpr int kStaleMs = 8000;
    static constexpr int kWaitMs = 15000;

    // Takes the lock `path` (the folder "….lock"), waiting up to `waitMs`. A lock that
    // cannot be made at all (a read-only or missing folder) is not waited for.
    explicit ShareLock(const QString &path, int waitMs = kWaitMs);
    ~ShareLock();
    ShareLock(const ShareLock &) = delete;
    ShareLock &operator=(const ShareLock &) = delete;

    bool held() const { return m_held; }
    // Why the lock was not taken: the errno of making it, or 0 when another holder kept it
    // for the whole wait.
    int error() const { return m_error; }
    // Gives the lock up now (the destructor does it otherwise).
    void release();

    // What "owner" holds for this process, without the random mark and time.
    static QByteArray holderId();

private:
    bool tryBreak(const QByteArray &seenOwner);
    bool prepare();
    void dropMine();
    void clearLeftovers();

    QString m_path;
    QByteArray m_owner;
    QByteArray m_mine; // the lock being made, under its own name, until it is renamed into place
    bool m_held = false;
    QElapsedTimer m_heldFor;
    int m_error = 0;
};
