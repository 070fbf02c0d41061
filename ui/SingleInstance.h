#pragma once
// @short Keeps a program to one running copy through a named lock file.

#include <QLockFile>
#include <QString>
#include <memory>

// The lock is a file of the given name in the user's runtime folder, held for the life of the
// object. A holder that crashed leaves a file whose process is gone; the next start takes it
// over. The tester and the editor share one name, so only one of the two runs.
class SingleInstance
{
public:
    static constexpr const char *kTesterAndEditor = "VERIRUN";
    static constexpr const char *kTable = "TALLYFORVERI";
    static constexpr const char *kViewer = "LOOKRUN";

    // `folder` empty: QStandardPaths::RuntimeLocation.
    explicit SingleInstance(const QString &name, const QString &folder = {});
    ~SingleInstance();

    // True when this process now holds the lock (or held it already); false when another
    // running process holds it or the file cannot be made.
    bool tryLock();
    bool isLocked() const;
    QString filePath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
