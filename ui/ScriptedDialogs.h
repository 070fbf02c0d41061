#pragma once
// @short Dialogs for tests: answers come from a script, and every call is logged.

#include "Dialogs.h"

#include <QList>
#include <QStringList>

// A test queues the answers in the order the program will ask, runs the program's command, and
// then checks the log: which boxes opened, with which title, text, icon and buttons.
//
// Every asking call takes the next reply. A reply that does not fit the call (a text for a Yes/No
// question), or an empty queue, is noted in errors() and the call gets its "cancelled" answer:
// No (Cancel when offered), nothing, an empty file name. Calls that only show something (message,
// messageWindow, about) take no reply.
class ScriptedDialogs : public Dialogs
{
public:
    enum class Kind {
        Message,
        Question,
        InputText,
        InputPassword,
        AdminPassword,
        OpenFile,
        OpenFiles,
        SaveFile,
        ChooseFolder,
        ChooseFont,
        ChooseColor,
        MessageWindow,
        About,
        ChooseSaveType
    };

    struct Call
    {
        Kind kind;
        QString title; // the caption; the admin password purpose; the save type shown; About: the help file
        QString text; // the message, prompt or About text; the start folder of a file chooser
        Icon icon = Icon::None;
        Buttons buttons = Buttons::YesNo;
        Answer defaultAnswer = Answer::Yes;
        bool links = true; // About: whether the links were offered
        int longest = 0; // InputText: the longest entry the box was sized for
    };

    struct Reply
    {
        enum class Type {
            Button,
            Text,
            Files,
            Font,
            Color,
            Code,
            Cancel
        };
        explicit Reply(Type t = Type::Cancel)
            : type(t)
        { }
        Type type;
        Answer button = Answer::No;
        QString text;
        QStringList files;
        QFont font;
        QColor color;
        int code = 0;
    };

    // Queueing replies, in the order the program will ask.
    ScriptedDialogs &yes() { return button(Answer::Yes); }
    ScriptedDialogs &no() { return button(Answer::No); }
    ScriptedDialogs &button(Answer answer);
    // Cancel of a question with Cancel; the Cancel button of any input, chooser or prompt.
    ScriptedDialogs &cancel() { return push(Reply(Reply::Type::Cancel)); }
    // An entry of an input box or of the admin password prompt; a file or folder name.
    ScriptedDialogs &text(const QString &t);
    ScriptedDialogs &files(const QStringList &names);
    ScriptedDialogs &font(const QFont &f);
    ScriptedDialogs &color(const QColor &c);
    // The code the user picks in the save-type chooser (the current one again: unchanged).
    ScriptedDialogs &saveType(int code);
    ScriptedDialogs &push(const Reply &reply);

    const QList<Call> &calls() const { return m_calls; }
    // The calls of one kind, in order.
    QList<Call> calls(Kind kind) const;
    const Call *last() const { return m_calls.isEmpty() ? nullptr : &m_calls.last(); }
    int pending() const { return int(m_replies.size()); }
    // Misfits and unanswered calls; a test expects this empty.
    const QStringList &errors() const { return m_errors; }
    void clear();

    // Refused admin password entries, for the beep a real prompt gives.
    int refusedPasswords() const { return m_refused; }

protected:
    void showMessage(Icon icon, const QString &title, const QString &text) override;
    Answer askQuestion(const QString &title, const QString &text, Buttons buttons, Icon icon,
                       Answer defaultAnswer) override;
    std::optional<QString> askText(const QString &title, const QString &prompt, const QString &initial,
                                   int longest) override;
    std::optional<QString> askPassword(const QString &title, const QString &prompt) override;
    bool askAdminPassword(const QString &purpose, const std::function<bool(const QString &)> &accept) override;
    QString askOpenFile(const QString &title, const QString &start, const QString &filter) override;
    QStringList askOpenFiles(const QString &title, const QString &start, const QString &filter) override;
    QString askSaveFile(const QString &title, const QString &start, const QString &filter) override;
    QString askFolder(const QString &title, const QString &start) override;
    std::optional<QFont> askFont(const QString &title, const QFont &initial) override;
    std::optional<QColor> askColor(const QString &title, const QColor &initial) override;
    void showMessageWindow(const QString &caption, const QString &text) override;
    void showAbout(const AboutContent &content) override;
    std::optional<int> askSaveType(int current) override;

private:
    // The next reply if it has one of the types; else notes the misfit and gives Cancel.
    Reply take(const Call &call, std::initializer_list<Reply::Type> fits);
    QString fileReply(Call call);

    QList<Reply> m_replies;
    QList<Call> m_calls;
    QStringList m_errors;
    int m_refused = 0;
};
