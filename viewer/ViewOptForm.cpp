/*
 * Builds the settings dialog in code: two check boxes preset from the values passed in, stacked
 * above a right-aligned OK and Отмена row. OK is bound to accept and Отмена to reject. The caller
 * reads the boxes' states itself once exec returns Accepted, as showSettings does. The dialog
 * keeps no other state.
 */
#include "ViewOptForm.h"

#include "Dialogs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

ViewOptForm::ViewOptForm(bool href, bool noVpr, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("ViewOptForm"));
    setWindowTitle(QStringLiteral("Настройки"));

    cbHref = new QCheckBox(QStringLiteral("\"Гиперссылки\" при старте"), this);
    cbHref->setObjectName(QStringLiteral("cbHref"));
    cbHref->setToolTip(Dialogs::screenText(
        u"Если установлен, при старте программы будет установлен\r\nфлажок \"Открывать гиперссылки\" в контекстном меню"_qs));
    cbHref->setChecked(href);

    cbNoVopr = new QCheckBox(QStringLiteral("Не спрашивать при закрытии Verilook"), this);
    cbNoVopr->setObjectName(QStringLiteral("cbNoVopr"));
    cbNoVopr->setToolTip(Dialogs::screenText(
        u"Если установлен, программа закроется без подтверждения.\r\n*Если у вас в редакторе имеется текст, то вопрос о подтверждении\r\nпри закрытии будет."_qs));
    cbNoVopr->setChecked(noVpr);

    butOk = new QPushButton(QStringLiteral("OK"), this);
    butOk->setObjectName(QStringLiteral("butOk"));
    butOk->setDefault(true);
    butCancel = new QPushButton(QStringLiteral("Отмена"), this);
    butCancel->setObjectName(QStringLiteral("butCancel"));
    connect(butOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(butCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(butOk);
    buttons->addWidget(butCancel);
    auto *top = new QVBoxLayout(this);
    top->addWidget(cbHref);
    top->addWidget(cbNoVopr);
    top->addSpacing(8);
    top->addLayout(buttons);
    // The dialog's size is fixed to the layout's size hint, so it cannot be resized.
    top->setSizeConstraint(QLayout::SetFixedSize);
}
