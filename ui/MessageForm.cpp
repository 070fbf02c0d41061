/*
 * Builds the message dialog: a read-only text area that never takes the focus, above a bottom
 * panel with a centred OK button. setMessage sets the caption and the screened text. showEvent
 * centres the window and focuses OK each time it appears, so Enter accepts.
 */
#include "MessageForm.h"

#include "Dialogs.h"
#include "DragMove.h"
#include "Resources.h"
#include "WindowPlace.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

MessageForm::MessageForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowIcon(Resources::appIcon());
    memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("memo"));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setFocusPolicy(Qt::NoFocus); // Escape and Enter always reach the window

    panBottom = new QWidget(this);
    panBottom->setObjectName(QStringLiteral("panBottom"));
    butOK = new QPushButton(QStringLiteral("OK"), panBottom);
    butOK->setObjectName(QStringLiteral("butOK"));
    butOK->setDefault(true);
    butOK->setMinimumWidth(96);
    auto *bottom = new QHBoxLayout(panBottom);
    bottom->setContentsMargins(0, 4, 0, 0);
    bottom->addStretch();
    bottom->addWidget(butOK);
    bottom->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memo, 1);
    layout->addWidget(panBottom);

    connect(butOK, &QPushButton::clicked, this, &QDialog::accept);
    // The bottom panel serves as the drag handle; the text area is not made draggable.
    DragMove::install({panBottom});
    resize(560, 380);
}

void MessageForm::setMessage(const QString &caption, const QString &text)
{
    setWindowTitle(caption);
    // Dialogs::screenText is applied before display, so text() returns the screened text, not the
    // caller's original.
    memo->setPlainText(Dialogs::screenText(text));
}

QString MessageForm::text() const { return memo->toPlainText(); }

void MessageForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on every show, after the base handler has run.
    WindowPlace::centre(this);
    butOK->setFocus();
}
