#pragma once
// @short The Dialogs of the programs: Qt's message, input and file boxes with Russian buttons.

#include "Dialogs.h"

class QWidget;
class ShellActions;
class SoundPlayer;

// Boxes open over the active window of the application. The About box needs the shell and the
// sound player, which the program owns.
class QtDialogs : public Dialogs
{
public:
    QtDialogs(ShellActions &shell, SoundPlayer &sound);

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
    static QWidget *owner();
    ShellActions &m_shell;
    SoundPlayer &m_sound;
};
