#pragma once
// Real file systems for the fault tests: a size-limited tmpfs that can be filled and turned
// read-only, and a share served by an SSH server on loopback (a throwaway key, started by the
// test) and mounted with sshfs, which can be dropped as a network does and mounted again.
// Each says why it cannot be had (not allowed to mount, a program missing), for a clear skip.

#include <memory>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

// A Samba server on loopback with a private configuration (its own smb.conf, state folders
// and password database holding one throwaway password for the running account, on a free
// port), its share mounted through the FUSE SMB client smbnetfs, as a classroom computer
// mounts the school's share. Needs root (smbd), smbd, smbpasswd, smbnetfs and /dev/fuse.
class SmbShare
{
public:
    SmbShare();
    ~SmbShare();
    bool ok() const { return m_ok; }
    QString why() const { return m_why; }
    QString served() const { return m_dir.path() + u"/share/"_qs; }
    // Mounts the server at a new mount point `name`; returns the share's folder in it
    // (trailing separator), empty on failure.
    QString mount(const QString &name);

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
    QString m_why;
    int m_port = 0;
    std::unique_ptr<QProcess> m_server;
    std::vector<std::pair<QString, std::unique_ptr<QProcess>>> m_clients;
};

// Runs a program to its end; true on exit status 0. *output gets what it printed.
bool runProgram(const QString &program, const QStringList &args, QString *output = nullptr, int timeoutMs = 30000);

class Tmpfs
{
public:
    explicit Tmpfs(qint64 bytes);
    ~Tmpfs();
    bool ok() const { return m_ok; }
    QString why() const { return m_why; }
    QString path() const { return m_dir.path() + u'/'; }
    bool setReadOnly(bool readOnly);
    // Fills the file system up to `keep` bytes left (0: until the disk refuses more).
    bool fill(qint64 keep = 0);
    bool unfill();

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
    QString m_why;
};

class SshShare
{
public:
    SshShare();
    ~SshShare();
    bool ok() const { return m_ok; }
    QString why() const { return m_why; }
    // The served folder, as the server sees it.
    QString served() const { return m_dir.path() + u"/share/"_qs; }
    // Mounts the share at a new mount point `name`; returns the mount point (trailing
    // separator), empty on failure.
    QString mount(const QString &name);
    // The network goes: the client dies and its mount is taken away (lazily).
    void drop(const QString &mountPoint);
    bool remount(const QString &mountPoint);

private:
    bool startServer();
    bool mountAt(const QString &mountPoint);

    QTemporaryDir m_dir;
    bool m_ok = false;
    QString m_why;
    int m_port = 0;
    QString m_user;
    std::unique_ptr<QProcess> m_server;
    std::vector<std::pair<QString, std::unique_ptr<QProcess>>> m_clients;
};
