#pragma once
// @short The one way every window asks, tells, takes input and shows the shared small windows.

#include <functional>
#include <optional>
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

// Answers of a question box.
enum class Answer {
    Yes,
    No,
    Cancel
};
enum class Buttons {
    YesNo,
    YesNoCancel
};
enum class Icon {
    None,
    Information,
    Warning,
    Error,
    Question
};

// What the About box shows: the program's own lines, and whether the help, e-mail and web links
// are offered (the tester's information box can turn them off).
struct AboutContent
{
    QString text;
    QString helpFile; // the program folder's Help/help.htm
    bool links = true;
};

// Windows never open a QMessageBox, QInputDialog or QFileDialog themselves: they go through a
// Dialogs, which is QtDialogs in the programs and ScriptedDialogs in the tests. Texts are passed
// exactly as the program composes them, CR LF included; the Qt side turns CR and CR LF into line
// breaks when it shows them.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // A composed text as a widget shows it: CR LF and a lone CR become one line break.
    static QString screenText(const QString &text);

    // A message with one "OK" button.
    void message(Icon icon, const QString &title, const QString &text) { showMessage(icon, title, text); }
    void information(const QString &title, const QString &text) { showMessage(Icon::Information, title, text); }
    void warning(const QString &title, const QString &text) { showMessage(Icon::Warning, title, text); }
    void error(const QString &title, const QString &text) { showMessage(Icon::Error, title, text); }

    // "Да"/"Нет" or "Да"/"Нет"/"Отмена". Closing the box counts as "Нет", or "Отмена" when offered.
    Answer question(const QString &title, const QString &text, Buttons buttons = Buttons::YesNo,
                    Icon icon = Icon::Question, Answer defaultAnswer = Answer::Yes)
    {
        return askQuestion(title, text, buttons, icon, defaultAnswer);
    }

    // A one-line entry; nothing when cancelled. The box is wide enough for its caption and, when
    // `longest` is given, for an entry of that many characters (it does not refuse a longer one).
    std::optional<QString> inputText(const QString &title, const QString &prompt, const QString &initial = {},
                                     int longest = 0)
    {
        return askText(title, prompt, initial, longest);
    }
    // A masked one-line entry (setting a new password); nothing when cancelled.
    std::optional<QString> inputPassword(const QString &title, const QString &prompt)
    {
        return askPassword(title, prompt);
    }
    // The administrator password prompt with its purpose text. Each entry goes to `accept`; a
    // refused entry beeps and the prompt stays. True once an entry is accepted, false on Cancel.
    bool adminPassword(const QString &purpose, const std::function<bool(const QString &)> &accept)
    {
        return askAdminPassword(purpose, accept);
    }

    // File and folder choosers; an empty result means cancelled. `filter` as QFileDialog takes it
    // ("Тексты RTF (*.rtf *.RTF);;Все файлы (*)").
    QString openFile(const QString &title, const QString &start, const QString &filter = {})
    {
        return askOpenFile(title, start, filter);
    }
    QStringList openFiles(const QString &title, const QString &start, const QString &filter = {})
    {
        return askOpenFiles(title, start, filter);
    }
    QString saveFile(const QString &title, const QString &start, const QString &filter = {})
    {
        return askSaveFile(title, start, filter);
    }
    QString chooseFolder(const QString &title, const QString &start) { return askFolder(title, start); }
    std::optional<QFont> chooseFont(const QString &title, const QFont &initial) { return askFont(title, initial); }
    std::optional<QColor> chooseColor(const QString &title, const QColor &initial) { return askColor(title, initial); }

    // The shared small windows, modal.
    void messageWindow(const QString &caption, const QString &text) { showMessageWindow(caption, text); }
    void about(const AboutContent &content) { showAbout(content); }
    // The save-type chooser on `current`; the new code when the user chose another one.
    std::optional<int> chooseSaveType(int current)
    {
        const std::optional<int> code = askSaveType(current);
        return code && *code != current ? code : std::nullopt;
    }
    // The same chooser where the current code chosen again matters ("unchanged"): the code
    // picked, the current one included; nothing on cancel.
    std::optional<int> pickSaveType(int current) { return askSaveType(current); }

protected:
    // What an implementation provides; the public calls above add the defaults.
    virtual void showMessage(Icon icon, const QString &title, const QString &text) = 0;
    virtual Answer askQuestion(const QString &title, const QString &text, Buttons buttons, Icon icon,
                               Answer defaultAnswer) = 0;
    virtual std::optional<QString> askText(const QString &title, const QString &prompt, const QString &initial,
                                           int longest) = 0;
    virtual std::optional<QString> askPassword(const QString &title, const QString &prompt) = 0;
    virtual bool askAdminPassword(const QString &purpose, const std::function<bool(const QString &)> &accept) = 0;
    virtual QString askOpenFile(const QString &title, const QString &start, const QString &filter) = 0;
    virtual QStringList askOpenFiles(const QString &title, const QString &start, const QString &filter) = 0;
    virtual QString askSaveFile(const QString &title, const QString &start, const QString &filter) = 0;
    virtual QString askFolder(const QString &title, const QString &start) = 0;
    virtual std::optional<QFont> askFont(const QString &title, const QFont &initial) = 0;
    virtual std::optional<QColor> askColor(const QString &title, const QColor &initial) = 0;
    virtual void showMessageWindow(const QString &caption, const QString &text) = 0;
    virtual void showAbout(const AboutContent &content) = 0;
    // The code picked, the current one included; nothing on cancel.
    virtual std::optional<int> askSaveType(int current) = 0;
};
