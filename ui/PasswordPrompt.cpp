/*
 * The administrator password dialog. The constructor builds a fixed-size layout and keeps the
 * caller's accept function and a default beep. OK runs tryEntry, which either closes the dialog as
 * Accepted or beeps, emits refused and clears the field for another try. Cancel, Escape and the
 * close button reject the dialog.
 */
#include "PasswordPrompt.h"

#include "Resources.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PasswordPrompt::PasswordPrompt(const QString &purpose, std::function<bool(const QString &)> accept, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_accept(std::move(accept))
    , m_beep([] { QApplication::beep(); })
{
    setWindowTitle(QStringLiteral("Введите пароль: "));
    setWindowIcon(Resources::appIcon());

    labPurpose = new QLabel(purpose, this);
    labPurpose->setObjectName(QStringLiteral("labPurpose"));
    labPurpose->setStyleSheet(QStringLiteral("color: #0000ff;"));
    labPurpose->setWordWrap(true);

    ePar = new QLineEdit(this);
    ePar->setObjectName(QStringLiteral("ePar"));
    ePar->setEchoMode(QLineEdit::Password);
    // The entry is shown as stars whatever the desktop style draws for hidden text.
    ePar->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    // Typing stops at 100 characters.
    ePar->setMaxLength(100);

    butOK = new QPushButton(QStringLiteral("OK"), this);
    butOK->setObjectName(QStringLiteral("butOK"));
    butOK->setDefault(true);
    butCancel = new QPushButton(QStringLiteral("Cancel"), this);
    butCancel->setObjectName(QStringLiteral("butCancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(butOK);
    buttons->addWidget(butCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(labPurpose);
    layout->addWidget(ePar);
    layout->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized; the minimum widths below decide
    // its width.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(300);
    ePar->setMinimumWidth(280);

    connect(butOK, &QPushButton::clicked, this, &PasswordPrompt::tryEntry);
    connect(butCancel, &QPushButton::clicked, this, &QDialog::reject);
    ePar->setFocus();
}

void PasswordPrompt::tryEntry()
{
    // An empty accept function refuses every entry, so the dialog can then only be cancelled.
    if (m_accept && m_accept(ePar->text())) {
        accept();
        return;
    }
    if (m_beep)
        m_beep();
    emit refused();
    // The next attempt starts from an empty field, and the focus goes back to it so typing can
    // resume without a click.
    ePar->clear();
    ePar->setFocus();
}
