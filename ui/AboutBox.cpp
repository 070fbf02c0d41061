/*
 * Builds the About dialog. The constructor lays out a read-only text, a picture and a button
 * panel. Which links appear depends on content.links and on the web page and mail address fixed at
 * build time. The picture acts as the web link through eventFilter, which is installed only when
 * that link is offered. The help and mail buttons go through ShellActions; a missing help file
 * gives a beep from SoundPlayer.
 */
#include "AboutBox.h"

#include "DragMove.h"
#include "Resources.h"
#include "ShellActions.h"
#include "SoundPlayer.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef VERITOR_WEB_PAGE
// An empty value hides the link it would feed.
#define VERITOR_WEB_PAGE ""
#endif
#ifndef VERITOR_MAIL
#define VERITOR_MAIL ""
#endif

// Trimmed, so a value of only spaces counts as empty and hides the link.
QString AboutBox::webPage() { return QString::fromUtf8(VERITOR_WEB_PAGE).trimmed(); }

QString AboutBox::mailAddress() { return QString::fromUtf8(VERITOR_MAIL).trimmed(); }

AboutBox::AboutBox(const AboutContent &content, ShellActions &shell, SoundPlayer &sound, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_content(content)
    , m_shell(shell)
    , m_sound(sound)
{
    setWindowTitle(QStringLiteral("О программе"));
    setWindowIcon(Resources::appIcon());

    memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("memo"));
    memo->setReadOnly(true);
    // The text can be neither focused nor selected, which leaves keys to the dialog and lets the
    // drag reach the viewport.
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setTextInteractionFlags(Qt::NoTextInteraction);
    memo->setPlainText(Dialogs::screenText(content.text));
    memo->setMinimumHeight(150);

    img = new QLabel(this);
    img->setObjectName(QStringLiteral("img"));
    img->setAlignment(Qt::AlignCenter);
    img->setPixmap(Resources::builtinPicture().scaledToWidth(360, Qt::SmoothTransformation));
    // The picture only acts as a link when links are on and a web page exists; otherwise it is a
    // plain picture or hidden.
    const bool web = content.links && !webPage().isEmpty();
    if (web) {
        img->setCursor(Qt::PointingHandCursor);
        img->setToolTip(webPage());
        img->installEventFilter(this);
    }
    img->setVisible(content.links);

    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    butHelp = new QPushButton(QStringLiteral("Справка"), panel);
    butHelp->setObjectName(QStringLiteral("butHelp"));
    butMail = new QPushButton(QStringLiteral("E-Mail"), panel);
    butMail->setObjectName(QStringLiteral("butMail"));
    butClose = new QPushButton(QStringLiteral("Закрыть"), panel);
    butClose->setObjectName(QStringLiteral("butClose"));
    // As the default button, "Закрыть" takes Enter.
    butClose->setDefault(true);
    for (auto *b : {butHelp, butMail, butClose})
        b->setMinimumWidth(100);
    butHelp->setVisible(content.links);
    // The mail button also needs a build-time address.
    butMail->setVisible(content.links && !mailAddress().isEmpty());

    auto *buttons = new QHBoxLayout(panel);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(butHelp);
    buttons->addStretch();
    // "Закрыть" sits where "E-Mail" is whenever "E-Mail" is not offered.
    buttons->addWidget(butMail);
    buttons->addWidget(butClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memo, 1);
    layout->addWidget(img);
    layout->addWidget(panel);

    connect(butHelp, &QPushButton::clicked, this, &AboutBox::openHelp);
    connect(butMail, &QPushButton::clicked, this, &AboutBox::openMail);
    connect(butClose, &QPushButton::clicked, this, &QDialog::accept);
    DragMove::install({memo->viewport(), panel});
    // A fixed size: the window manager then draws no resize strip under the buttons.
    setFixedSize(420, content.links ? 520 : 320);
}

void AboutBox::openHelp()
{
    // openPath reports failure, for example a missing help file, and that failure gives a beep.
    if (!m_shell.openPath(m_content.helpFile))
        m_sound.beep();
}

void AboutBox::openMail() { m_shell.openMail(mailAddress(), QStringLiteral("Veritor")); }

bool AboutBox::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on the picture opens the page; other events go on to QDialog.
    if (watched == img && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        m_shell.openUrl(QUrl::fromUserInput(webPage()));
        // Returning true consumes the release so the label does not handle it again.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
