/*
 * Carries out the program's dialog requests with Qt widgets. Each method parents its dialog on the
 * active window through owner() and runs it modally. Cancelling becomes std::nullopt, an empty
 * string or Answer::No or Cancel. Message and question boxes get explicit buttons and screened
 * text. One-line entries go through askLine, which widens the box for the caption and the longest
 * allowed entry. The password prompt, message window, about box and save-type chooser are the
 * program's own dialogs, sharing the shell and sound objects passed to the constructor.
 */
#include "QtDialogs.h"

#include "AboutBox.h"
#include "MessageForm.h"
#include "PasswordPrompt.h"
#include "SaveTypeChooser.h"
#include "SoundPlayer.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace {

// Icon::None, and any value outside the listed cases, maps to NoIcon.
QMessageBox::Icon boxIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Room the window manager takes in the title bar beside the caption: the icon and the buttons.
constexpr int kTitleBarExtra = 140;

std::optional<QString> askLine(const QString &title, const QString &prompt, const QString &initial,
                               QLineEdit::EchoMode echo, int longest, QWidget *parent)
{
    QInputDialog box(parent);
    box.setWindowTitle(title);
    box.setLabelText(Dialogs::screenText(prompt));
    box.setTextValue(initial);
    box.setTextEchoMode(echo);
    box.setOkButtonText(QStringLiteral("OK"));
    box.setCancelButtonText(QStringLiteral("Отмена"));
    // Wide enough for the whole caption in the title bar and for the longest entry allowed (a
    // lower-case "о" stands for an average letter), within the screen.
    const QFontMetrics metrics(box.font());
    // The field holds at least the initial text: with longest 10 and a 15-character initial value,
    // fifteen "о"s are measured.
    const int field = metrics.horizontalAdvance(QString(std::max<qsizetype>(longest, initial.size()), u'о'));
    // The wider of two: the caption plus the title-bar room, or the field plus 60 pixels.
    int width = std::max(metrics.horizontalAdvance(title) + kTitleBarExtra, field + 60);
    // Capped at the available screen width less 40, using the primary screen when there is no
    // parent; without any screen there is no cap.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        width = std::min(width, screen->availableGeometry().width() - 40);
    // The box keeps to its layout's size: the entry line carries the width.
    if (auto *entry = box.findChild<QLineEdit *>())
        entry->setMinimumWidth(width - 2 * box.style()->pixelMetric(QStyle::PM_LayoutLeftMargin));
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

} // namespace

QtDialogs::QtDialogs(ShellActions &shell, SoundPlayer &sound)
    : m_shell(shell)
    , m_sound(sound)
{ }

// With no active window, the dialogs open without a parent.
QWidget *QtDialogs::owner() { return QApplication::activeWindow(); }

void QtDialogs::showMessage(Icon icon, const QString &title, const QString &text)
{
    // Starting with NoButton and adding one button makes OK both the Enter and the Escape button.
    QMessageBox box(boxIcon(icon), title, screenText(text), QMessageBox::NoButton, owner());
    QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

Answer QtDialogs::askQuestion(const QString &title, const QString &text, Buttons buttons, Icon icon,
                              Answer defaultAnswer)
{
    QMessageBox box(boxIcon(icon), title, screenText(text), QMessageBox::NoButton, owner());
    QPushButton *yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    QPushButton *cancel =
        buttons == Buttons::YesNoCancel ? box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole) : nullptr;
    // The default is No when asked for, Cancel when asked for and present, and Yes otherwise, so
    // Cancel requested with YesNo falls back to Yes.
    box.setDefaultButton(defaultAnswer == Answer::No ? no : defaultAnswer == Answer::Cancel && cancel ? cancel : yes);
    // Escape means Cancel when that button exists, else No.
    box.setEscapeButton(cancel ? cancel : no);
    box.exec();
    if (box.clickedButton() == yes)
        return Answer::Yes;
    // With three buttons, anything other than Yes or No counts as Cancel; with two, anything but
    // Yes counts as No.
    if (cancel && box.clickedButton() != no)
        return Answer::Cancel;
    return Answer::No;
}

std::optional<QString> QtDialogs::askText(const QString &title, const QString &prompt, const QString &initial,
                                          int longest)
{
    return askLine(title, prompt, initial, QLineEdit::Normal, longest, owner());
}

std::optional<QString> QtDialogs::askPassword(const QString &title, const QString &prompt)
{
    // No initial text and a longest of 0, so the field adds nothing and the width comes from the
    // caption, at least 60 pixels.
    return askLine(title, prompt, {}, QLineEdit::Password, 0, owner());
}

bool QtDialogs::askAdminPassword(const QString &purpose, const std::function<bool(const QString &)> &accept)
{
    PasswordPrompt prompt(purpose, accept, owner());
    // Refused entries play the program's own beep through the SoundPlayer.
    prompt.setBeep([this] { m_sound.beep(); });
    return prompt.exec() == QDialog::Accepted;
}

QString QtDialogs::askOpenFile(const QString &title, const QString &start, const QString &filter)
{
    return QFileDialog::getOpenFileName(owner(), title, start, filter);
}

QStringList QtDialogs::askOpenFiles(const QString &title, const QString &start, const QString &filter)
{
    return QFileDialog::getOpenFileNames(owner(), title, start, filter);
}

QString QtDialogs::askSaveFile(const QString &title, const QString &start, const QString &filter)
{
    return QFileDialog::getSaveFileName(owner(), title, start, filter);
}

QString QtDialogs::askFolder(const QString &title, const QString &start)
{
    return QFileDialog::getExistingDirectory(owner(), title, start);
}

std::optional<QFont> QtDialogs::askFont(const QString &title, const QFont &initial)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, owner(), title);
    // QFontDialog returns a font even when cancelled, so ok decides.
    return ok ? std::optional<QFont>(font) : std::nullopt;
}

std::optional<QColor> QtDialogs::askColor(const QString &title, const QColor &initial)
{
    const QColor colour = QColorDialog::getColor(initial, owner(), title);
    // An invalid colour from QColorDialog means the dialog was cancelled.
    return colour.isValid() ? std::optional<QColor>(colour) : std::nullopt;
}

void QtDialogs::showMessageWindow(const QString &caption, const QString &text)
{
    MessageForm form(owner());
    form.setMessage(caption, text);
    form.exec();
}

void QtDialogs::showAbout(const AboutContent &content)
{
    AboutBox box(content, m_shell, m_sound, owner());
    box.exec();
}

std::optional<int> QtDialogs::askSaveType(int current)
{
    SaveTypeChooser chooser(current, owner());
    // code() is read only when the chooser was accepted.
    if (chooser.exec() == QDialog::Accepted)
        return chooser.code();
    return std::nullopt;
}
