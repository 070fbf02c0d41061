#pragma once
// @short The About box shared by the four programs: their text, help, e-mail and web page.

#include "Dialogs.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class ShellActions;
class SoundPlayer;

// A read-only text on top, the picture below it (a link to the maker's web page), and the
// buttons "Справка" (the help page; a beep when it is missing), "E-Mail" (a new message to the
// maker) and "Закрыть". Without links (content.links false) only "Закрыть" stays, in the place of
// "E-Mail". The web page and the address come from the build (VERITOR_WEB_PAGE, VERITOR_MAIL);
// where one is empty, its link is not offered. Escape closes; the text and the panel drag it.
class AboutBox : public QDialog
{
    Q_OBJECT
public:
    AboutBox(const AboutContent &content, ShellActions &shell, SoundPlayer &sound, QWidget *parent = nullptr);

    static QString webPage();
    static QString mailAddress();

    QPlainTextEdit *memo = nullptr;
    QLabel *img = nullptr;
    QPushButton *butHelp = nullptr;
    QPushButton *butMail = nullptr;
    QPushButton *butClose = nullptr;
    QWidget *panel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openHelp();
    void openMail();
    AboutContent m_content;
    ShellActions &m_shell;
    SoundPlayer &m_sound;
};
