/*
 * Sets up real file systems for fault tests by running system programs through QProcess: a
 * size-limited tmpfs, a folder served by a loopback sshd and mounted with sshfs, and a Samba share
 * mounted with smbnetfs. runProgram runs a tool to its end, while mounted (reading
 * /proc/self/mounts) and listening (reading /proc/net/tcp) poll until a mount or a server is
 * ready. Each class keeps its keys, configuration and mount points inside its own QTemporaryDir,
 * puts failure text in m_why and sets m_ok only when setup succeeded. Mounts are made only after
 * construction, and destructors unmount lazily before stopping client and server processes.
 */
#include "FaultMounts.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sys/statvfs.h>
#include <unistd.h>

bool runProgram(const QString &program, const QStringList &args, QString *output, int timeoutMs)
{
    QProcess p;
    // Merging the channels lets the captured output hold error messages too.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Stdin is the null device, so a tool that prompts reads end of file instead of hanging.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, args);
    // If the program does not start within 5 s, waitForFinished is never called, and done is false
    // both then and on timeout.
    const bool done = p.waitForStarted(5000) && p.waitForFinished(timeoutMs);
    // On failure the output is the program name and QProcess's error text, not whatever partial
    // output it printed.
    if (output)
        *output = done ? QString::fromLocal8Bit(p.readAll()).trimmed() : program + u": "_qs + p.errorString();
    // A crash or any nonzero exit code counts as failure.
    return done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

namespace {

bool mounted(const QString &path)
{
    QFile mounts(u"/proc/self/mounts"_qs);
    if (!mounts.open(QIODevice::ReadOnly))
        return false;
    // Mount points in /proc/self/mounts stand between spaces; cleanPath drops a trailing slash, so
    // "/tmp/x/" and "/tmp/x" both look for " /tmp/x ".
    const QByteArray mark = ' ' + QFile::encodeName(QDir::cleanPath(path)) + ' ';
    return mounts.readAll().contains(mark);
}

} // namespace

// --- tmpfs ---

Tmpfs::Tmpfs(qint64 bytes)
{
    // The tmpfs goes over the temporary directory, capped at `bytes`, and the tool's output lands
    // in m_why.
    m_ok = runProgram(
        u"mount"_qs, {u"-t"_qs, u"tmpfs"_qs, u"-o"_qs, u"size="_qs + QString::number(bytes), u"tmpfs"_qs, m_dir.path()},
        &m_why);
    if (!m_ok)
        m_why = u"mounting is not allowed here (mount -t tmpfs: "_qs + m_why + u')';
}

Tmpfs::~Tmpfs()
{
    // Only a successful mount is undone; -l detaches it even while files are open, and it runs
    // before m_dir's destructor removes the folder.
    if (m_ok)
        runProgram(u"umount"_qs, {u"-l"_qs, m_dir.path()});
}

bool Tmpfs::setReadOnly(bool readOnly)
{
    // A remount switches the mode in place and keeps the files already there.
    return runProgram(u"mount"_qs, {u"-o"_qs, readOnly ? u"remount,ro"_qs : u"remount,rw"_qs, m_dir.path()});
}

bool Tmpfs::fill(qint64 keep)
{
    const QByteArray name = QFile::encodeName(m_dir.filePath(u".filler"_qs));
    // O_APPEND makes a second fill grow the same filler file.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    struct statvfs vfs;
    const QByteArray chunk(4096, 'f');
    for (;;) {
        // Free space is measured again every round.
        if (::statvfs(m_dir.path().toLocal8Bit().constData(), &vfs) != 0)
            break;
        // Free space is the blocks available to unprivileged users times the fragment size.
        const qint64 free = qint64(vfs.f_bavail) * qint64(vfs.f_frsize);
        if (free <= keep)
            break;
        // Writes at most one 4096-byte chunk; with keep 10000 and 12288 free it writes 2288 bytes,
        // then measures again.
        const qint64 n = std::min<qint64>(chunk.size(), free - keep);
        // A failed or empty write, as on a full disk, ends the loop; with keep 0 this is how
        // filling stops.
        if (::write(fd, chunk.constData(), size_t(n)) <= 0)
            break;
    }
    ::close(fd);
    // True once the file opened, even when statvfs or a write stopped the loop early.
    return true;
}

// Removing the filler gives its space back.
bool Tmpfs::unfill() { return QFile::remove(m_dir.filePath(u".filler"_qs)); }

// --- the share ---

SshShare::SshShare()
{
    // The first required tool missing from PATH is named in m_why, and m_ok stays false.
    for (const char *program : {"ssh-keygen", "sshfs", "fusermount3"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()) {
            m_why = u"no "_qs + QString::fromLatin1(program) + u" here (scripts/setup.sh installs it)"_qs;
            return;
        }
    // sshd is checked at the absolute path that startServer launches.
    if (!QFileInfo::exists(u"/usr/sbin/sshd"_qs)) {
        m_why = u"no /usr/sbin/sshd here (scripts/setup.sh installs openssh-server)"_qs;
        return;
    }
    // sshfs and fusermount3 need read and write access to /dev/fuse.
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        m_why = u"FUSE mounts are not allowed here (/dev/fuse is not usable)"_qs;
        return;
    }
    // The login name for sshfs; it stays empty if the lookup fails.
    const passwd *pw = ::getpwuid(::getuid());
    m_user = pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
    QDir().mkpath(served());
    // A throwaway host key and user key, known only to this test.
    for (const QString &key : {u"host"_qs, u"user"_qs})
        if (!runProgram(u"ssh-keygen"_qs,
                        {u"-q"_qs, u"-t"_qs, u"ed25519"_qs, u"-N"_qs, QString(), u"-f"_qs, m_dir.filePath(key)},
                        &m_why)) {
            m_why = u"ssh-keygen failed: "_qs + m_why;
            return;
        }
    // The user's public key becomes the only authorized key, and the server config names this
    // file.
    QFile::copy(m_dir.filePath(u"user.pub"_qs), m_dir.filePath(u"authorized_keys"_qs));
    QFile::setPermissions(m_dir.filePath(u"authorized_keys"_qs), QFile::ReadOwner | QFile::WriteOwner);
    // m_ok rests on the server alone; the share itself is mounted later through mount.
    m_ok = startServer();
}

bool SshShare::startServer()
{
    if (::getuid() == 0)
        QDir().mkpath(u"/run/sshd"_qs); // the server's privilege separation needs it
    // A taken port makes sshd exit, so up to 8 random ports are tried, and the config is rewritten
    // for each.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // bounded(40000) gives 0..39999, so ports run from 20000 to 59999.
        m_port = 20000 + int(QRandomGenerator::global()->bounded(40000));
        QFile config(m_dir.filePath(u"sshd_config"_qs));
        config.open(QIODevice::WriteOnly | QIODevice::Truncate);
        config.write(
            QStringLiteral("ListenAddress 127.0.0.1\nPort %1\nHostKey %2\nAuthorizedKeysFile %3\n"
                           "PasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                           "PubkeyAuthentication yes\nPermitRootLogin prohibit-password\nStrictModes no\n"
                           "UsePAM no\nPidFile %4\nSubsystem sftp internal-sftp\nMaxStartups 50\n")
                .arg(m_port)
                .arg(m_dir.filePath(u"host"_qs), m_dir.filePath(u"authorized_keys"_qs), m_dir.filePath(u"sshd.pid"_qs))
                .toLocal8Bit());
        config.close();
        // Each attempt gets a fresh QProcess; assigning destroys the one killed in the previous
        // attempt.
        m_server = std::make_unique<QProcess>();
        m_server->setProcessChannelMode(QProcess::MergedChannels);
        m_server->setStandardInputFile(QProcess::nullDevice());
        // -D keeps sshd in the foreground, owned by this QProcess; -e sends its log to stderr,
        // merged here so the readiness line can be read.
        m_server->start(u"/usr/sbin/sshd"_qs, {u"-D"_qs, u"-e"_qs, u"-f"_qs, config.fileName()});
        if (!m_server->waitForStarted(5000))
            continue;
        // Listening once it says so; gone when the port was taken.
        QDeadlineTimer deadline(5000);
        QByteArray said;
        // Reads until "listening" appears, the server exits, or 5 s pass.
        while (!deadline.hasExpired() && m_server->state() == QProcess::Running && !said.contains("listening")) {
            m_server->waitForReadyRead(100);
            said += m_server->readAll();
        }
        if (said.contains("listening"))
            return true;
        // m_why keeps only the last failed attempt's output.
        m_why = u"sshd did not start: "_qs + QString::fromLocal8Bit(said).trimmed();
        m_server->kill();
        m_server->waitForFinished();
    }
    return false;
}

SshShare::~SshShare()
{
    // Each mount is detached lazily before its sshfs client is killed.
    for (auto &[mountPoint, client] : m_clients) {
        runProgram(u"fusermount3"_qs, {u"-u"_qs, u"-z"_qs, mountPoint});
        if (client) {
            client->kill();
            client->waitForFinished(5000);
        }
    }
    if (m_server) {
        m_server->kill();
        m_server->waitForFinished(5000);
    }
}

bool SshShare::mountAt(const QString &mountPoint)
{
    auto client = std::make_unique<QProcess>();
    // sshfs errors go to the test's own stderr.
    client->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client->setStandardInputFile(QProcess::nullDevice());
    // -f keeps sshfs in the foreground so the QProcess tracks its life; BatchMode and the
    // throwaway known-hosts file stop any prompt.
    client->start(u"sshfs"_qs, {u"-f"_qs, u"-p"_qs, QString::number(m_port), u"-o"_qs,
                                u"IdentityFile="_qs + m_dir.filePath(u"user"_qs)
                                    + u",StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes,"
                                      "LogLevel=ERROR"_qs,
                                m_user + u"@127.0.0.1:"_qs + served(), mountPoint});
    if (!client->waitForStarted(5000))
        return false;
    QDeadlineTimer deadline(10000);
    // Polls every 20 ms until the point is mounted, sshfs exits, or 10 s pass.
    while (!mounted(mountPoint) && !deadline.hasExpired() && client->state() == QProcess::Running)
        QThread::msleep(20);
    const bool ok = mounted(mountPoint);
    // A remount replaces the client of an existing point, so each mount point keeps one entry and
    // the old process object is released.
    for (auto &entry : m_clients)
        if (entry.first == mountPoint) {
            entry.second = std::move(client);
            return ok;
        }
    m_clients.emplace_back(mountPoint, std::move(client));
    return ok;
}

QString SshShare::mount(const QString &name)
{
    // The mount point lies inside the temporary directory, beside the served folder.
    const QString mountPoint = m_dir.filePath(name);
    QDir().mkpath(mountPoint);
    if (!mountAt(mountPoint)) {
        m_why = u"sshfs could not mount the share"_qs;
        return QString();
    }
    // Returns the mount point with a trailing separator.
    return mountPoint + u'/';
}

void SshShare::drop(const QString &mountPoint)
{
    // cleanPath strips the trailing separator that mount added, so it matches the stored point.
    const QString point = QDir::cleanPath(mountPoint);
    for (auto &[where, client] : m_clients)
        if (where == point && client) {
            ::kill(pid_t(client->processId()), SIGKILL);
            client->waitForFinished(5000);
        }
    // A lazy unmount detaches the dead mount even while files in it are open.
    runProgram(u"fusermount3"_qs, {u"-u"_qs, u"-z"_qs, point});
}

bool SshShare::remount(const QString &mountPoint) { return mountAt(QDir::cleanPath(mountPoint)); }

// --- the Samba share ---

namespace {

bool listening(int port)
{
    QFile tcp(u"/proc/net/tcp"_qs);
    if (!tcp.open(QIODevice::ReadOnly))
        return false;
    // Local address 127.0.0.1 (0100007F) on the port, state 0A (listen).
    const QByteArray mark =
        "0100007F:" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0') + " 00000000:0000 0A";
    return tcp.readAll().contains(mark);
}

} // namespace

SmbShare::SmbShare()
{
    // Starting smbd here needs root.
    if (::getuid() != 0) {
        m_why = u"the Samba server needs root here"_qs;
        return;
    }
    // The tools are searched in these system folders, not on PATH.
    for (const char *program : {"smbd", "smbpasswd", "smbnetfs", "fusermount3"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(program), {u"/usr/sbin"_qs, u"/usr/bin"_qs, u"/sbin"_qs})
                .isEmpty()) {
            m_why =
                u"no "_qs + QString::fromLatin1(program) + u" here (scripts/setup.sh installs samba and smbnetfs)"_qs;
            return;
        }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        m_why = u"FUSE mounts are not allowed here (/dev/fuse is not usable)"_qs;
        return;
    }
    const QString root = m_dir.path();
    // These folders are the ones named in the configuration below, so Samba keeps all its state in
    // the temporary directory.
    for (const char *sub : {"share", "lock", "state", "private", "cache", "pid", "ncalrpc", "home/.smb", "client"})
        QDir().mkpath(root + u'/' + QString::fromLatin1(sub));
    const passwd *pw = ::getpwuid(::getuid());
    const QString user = pw ? QString::fromLocal8Bit(pw->pw_name) : u"root"_qs;
    // A random 64-bit number in base 36 serves as the throwaway password.
    const QString password = QString::number(QRandomGenerator::global()->generate64(), 36);
    const QString config = root + u"/smb.conf"_qs;
    // Up to 8 random ports from 20000 to 59999, stopping at the first server that listens.
    for (int attempt = 0; attempt < 8 && !m_ok; ++attempt) {
        m_port = 20000 + int(QRandomGenerator::global()->bounded(40000));
        QFile conf(config);
        conf.open(QIODevice::WriteOnly | QIODevice::Truncate);
        conf.write(QStringLiteral("[global]\nserver role = standalone server\ninterfaces = 127.0.0.1\n"
                                  "bind interfaces only = yes\nsmb ports = %1\ndisable netbios = yes\n"
                                  "lock directory = %2/lock\nstate directory = %2/state\nprivate dir = %2/private\n"
                                  "cache directory = %2/cache\npid directory = %2/pid\nncalrpc dir = %2/ncalrpc\n"
                                  "passdb backend = tdbsam:%2/private/passdb.tdb\nlog file = %2/smbd.log\n"
                                  "load printers = no\nprinting = bsd\nprintcap name = /dev/null\n"
                                  "disable spoolss = yes\nserver min protocol = SMB2\n"
                                  "[share]\npath = %2/share\nread only = no\n")
                       .arg(m_port)
                       .arg(root)
                       .toLocal8Bit());
        conf.close();
        // The account is added only once, because the password database path in root does not
        // change with the port.
        if (attempt == 0) {
            QProcess add;
            add.setProcessChannelMode(QProcess::MergedChannels);
            // -s makes smbpasswd read the new password twice from stdin, which is written next.
            add.start(u"smbpasswd"_qs, {u"-c"_qs, config, u"-s"_qs, u"-a"_qs, user});
            add.write((password + u'\n' + password + u'\n').toLocal8Bit());
            add.closeWriteChannel();
            if (!add.waitForFinished(20000) || add.exitCode() != 0) {
                m_why = u"smbpasswd failed: "_qs + QString::fromLocal8Bit(add.readAll()).trimmed();
                return;
            }
        }
        m_server = std::make_unique<QProcess>();
        m_server->setProcessChannelMode(QProcess::MergedChannels);
        m_server->setStandardInputFile(QProcess::nullDevice());
        // -F keeps smbd in the foreground; its log goes to stdout, which is merged here.
        m_server->start(u"smbd"_qs, {u"-F"_qs, u"--debug-stdout"_qs, u"-d0"_qs, u"-s"_qs, config});
        if (!m_server->waitForStarted(5000))
            continue;
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && m_server->state() == QProcess::Running && !listening(m_port))
            m_server->waitForFinished(50);
        m_ok = m_server->state() == QProcess::Running && listening(m_port);
        if (!m_ok) {
            // Only the last 400 characters of smbd's output are kept.
            m_why = u"smbd did not start: "_qs + QString::fromLocal8Bit(m_server->readAll()).trimmed().right(400);
            m_server->kill();
            m_server->waitForFinished(5000);
        }
    }
    if (!m_ok)
        return;
    // The client's own configuration: where it connects, with which password.
    QFile client(root + u"/home/.smb/smb.conf"_qs);
    client.open(QIODevice::WriteOnly);
    client.write(QStringLiteral("[global]\nclient min protocol = SMB2\nlock directory = %1/client\n"
                                "state directory = %1/client\ncache directory = %1/client\nprivate dir = %1/client\n")
                     .arg(root)
                     .toLocal8Bit());
    client.close();
    QFile auth(root + u"/home/.smb/smbnetfs.conf"_qs);
    auth.open(QIODevice::WriteOnly);
    auth.write(QStringLiteral("auth \"127.0.0.1\" \"%1\" \"%2\"\nsmb_query_browsers false\nshow_hidden_hosts true\n")
                   .arg(user, password)
                   .toLocal8Bit());
    auth.close();
    // Only the owner may read the file, since it holds the password.
    auth.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

SmbShare::~SmbShare()
{
    for (auto &[mountPoint, client] : m_clients) {
        runProgram(u"fusermount3"_qs, {u"-u"_qs, u"-z"_qs, mountPoint});
        if (client) {
            // Clients and server get a terminate first and are killed only if they have not exited
            // within the timeout.
            client->terminate();
            if (!client->waitForFinished(3000)) {
                client->kill();
                client->waitForFinished(3000);
            }
        }
    }
    if (m_server) {
        m_server->terminate();
        if (!m_server->waitForFinished(5000)) {
            m_server->kill();
            m_server->waitForFinished(5000);
        }
    }
}

QString SmbShare::mount(const QString &name)
{
    const QString mountPoint = m_dir.filePath(name);
    QDir().mkpath(mountPoint);
    auto client = std::make_unique<QProcess>();
    client->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client->setStandardInputFile(QProcess::nullDevice());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME points at home, so smbnetfs reads the .smb files written in the constructor.
    env.insert(u"HOME"_qs, m_dir.filePath(u"home"_qs));
    client->setProcessEnvironment(env);
    client->start(u"smbnetfs"_qs, {mountPoint, u"-f"_qs, u"-o"_qs, u"smb_query_browsers=false"_qs});
    if (!client->waitForStarted(5000)) {
        m_why = u"smbnetfs did not start"_qs;
        return QString();
    }
    // smbnetfs exposes the share below its mount point as host:port/share.
    const QString share = mountPoint + u"/127.0.0.1:"_qs + QString::number(m_port) + u"/share/"_qs;
    QDeadlineTimer deadline(15000);
    bool ready = false;
    // ready is set inside the condition; the loop ends as soon as the share folder shows up.
    while (!deadline.hasExpired() && client->state() == QProcess::Running && !(ready = QFileInfo(share).isDir()))
        QThread::msleep(50);
    // The client is kept even on failure, so the destructor still unmounts and stops it.
    m_clients.emplace_back(mountPoint, std::move(client));
    if (!ready) {
        m_why = u"smbnetfs could not reach the share"_qs;
        return QString();
    }
    return share;
}
