#pragma once
// @short Keeps a program to one running copy through a named lock file, and lets a second start
// hand its file to the running copy.

#include <functional>
#include <memory>
#include <QLockFile>
#include <QString>

class QLocalServer;

// The lock is a file of the given name in the user's runtime folder, held for the life of the
// object. A holder that crashed leaves a file whose process is gone; the next start takes it
// over. The tester and the editor share one name, so only one of the two runs.
//
// The holder may open a channel beside the lock: a local socket of the same name (".sock" in
// place of ".lock") that only the same user can reach. A start that finds the lock held sends
// its message (a file to open) through it and ends; the holder gets each message as it comes.
class SingleInstance
{
public:
    static constexpr const char *kTesterAndEditor = "VERIRUN";
    static constexpr const char *kTable = "TALLYFORVERI";
    static constexpr const char *kViewer = "LOOKRUN";
    // The longest message the channel carries, encoded; a longer one is refused.
    static constexpr int kMessageMax = 64 * 1024;

    // `folder` empty: QStandardPaths::RuntimeLocation.
    explicit SingleInstance(const QString &name, const QString &folder = {});
    ~SingleInstance();

    // True when this process now holds the lock (or held it already); false when another
    // running process holds it or the file cannot be made.
    bool tryLock();
    bool isLocked() const;
    QString filePath() const { return m_path; }
    QString channelPath() const { return m_channel; }

    // For the holder: opens the channel and hands every message received to `receive` (in the
    // event loop). Connections from another user are dropped. False when this process does not
    // hold the lock or the channel cannot be opened; the program then runs on without it.
    bool listen(std::function<void(const QString &)> receive);

    // For a start that found the lock held: hands `message` to the holder, trying for up to
    // `timeoutMs` while the holder is still opening its channel. True once the holder has
    // confirmed it. A channel that is not a socket of this user is never used.
    bool send(const QString &message, int timeoutMs = 3000) const;

private:
    QString m_path;
    QString m_channel;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};
