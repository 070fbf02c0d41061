#pragma once
// @short Hands files, folders, web pages and mail to the desktop; moves files to the trash.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// Nothing here goes through a shell command line: paths travel as URLs to the desktop's own
// handlers. In Record mode the desktop is never called and every call is logged (tests); a file
// sent to the trash is then simply deleted, so tests leave nothing in the user's trash.
class ShellActions
{
public:
    enum class Mode {
        Desktop,
        Record
    };
    struct Call
    {
        QString action; // "open", "show", "mail", "trash", "start"
        QString target; // a path, or the URL as text; the program started
        QStringList arguments = {}; // "start": the program's arguments
    };

    explicit ShellActions(Mode mode = Mode::Desktop)
        : m_mode(mode)
    { }
    virtual ~ShellActions() = default;

    // Opens a file or folder with the desktop's default application. False when the path does
    // not exist or the desktop refused.
    virtual bool openPath(const QString &path);
    // Opens a web address (or any URL) with the default application.
    virtual bool openUrl(const QUrl &url);
    // A new message in the mail program, to `address` with `subject`.
    virtual bool openMail(const QString &address, const QString &subject);
    // Shows the file selected in the file manager (org.freedesktop.FileManager1 over D-Bus);
    // where there is none, opens its folder.
    virtual bool showInFileManager(const QString &path);
    // Starts another program of the suite on its own (not through a shell), with `arguments`.
    // False when it could not be started.
    virtual bool startProgram(const QString &program, const QStringList &arguments);
    // Moves a file to the user's trash the freedesktop way: the home trash's folders are made
    // when missing, and the move counts only when the file has left its folder and its trash
    // entry (the file under "files", its description under "info") is there; otherwise the
    // file is put back. False with a Russian `error` when it could not.
    virtual bool moveToTrash(const QString &path, QString *error = nullptr);
    // $XDG_DATA_HOME/Trash, by default ~/.local/share/Trash.
    static QString homeTrashDir();

    Mode mode() const { return m_mode; }
    const QList<Call> &calls() const { return m_calls; }

    // The URL of a new message to `address` with `subject`, safely encoded.
    static QUrl mailUrl(const QString &address, const QString &subject);

private:
    bool dispatch(const QString &action, const QUrl &url);
    Mode m_mode;
    QList<Call> m_calls;
};
