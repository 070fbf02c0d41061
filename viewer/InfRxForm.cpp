/*
 * Builds a fixed-size information box with six read-only labelled fields and an OK button. It
 * fills the fields from a text cursor and a file path and shows the box modally. fill() writes the
 * strings that TextInfo computes for the cursor; showFor() fills, resizes, centres and runs the
 * dialog.
 */
#include "InfRxForm.h"

#include "DragMove.h"
#include "viewer/TextInfo.h"
#include "WindowPlace.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

InfRxForm::InfRxForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("InfRxForm"));
    setWindowTitle(QStringLiteral("Информация"));

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    // Makes one read-only field with a minimum width of 360 pixels, adds it and its label as a
    // form row, and lets the label drag the window too.
    auto field = [&](QLineEdit *&edit, const char *name, const QString &label) {
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        edit->setMinimumWidth(360);
        auto *lab = new QLabel(label, this);
        form->addRow(lab, edit);
        DragMove::install({lab});
    };
    field(leFile, "leFile", QStringLiteral("Открытый на чтение файл:"));
    field(leCurPosTxt_All, "leCurPosTxt_All", QStringLiteral("Курсор в тексте/всего:"));
    field(leNumStr, "leNumStr", QStringLiteral("Номер строки/всего\u2022%"));
    field(leCurPosStr, "leCurPosStr", QStringLiteral("Курсор в строке/всего\u2022символ слева (ординал)"));
    field(leSelTxt, "leSelTxt", QStringLiteral("Длина выделен. текста:"));
    field(leWordAtCur, "leWordAtCur", QStringLiteral("Слово под курсором:"));

    butOk = new QPushButton(QStringLiteral("OK"), this);
    butOk->setObjectName(QStringLiteral("butOk"));
    butOk->setDefault(true);
    butOk->setMinimumWidth(90);
    connect(butOk, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(butOk);
    buttons->addStretch();
    auto *top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);
    top->setSizeConstraint(QLayout::SetFixedSize);
    DragMove::install({this});
}

void InfRxForm::fill(const QString &currentPath, const QTextCursor &cursor)
{
    // Every caret figure comes from one TextInfo snapshot of the cursor, taken here.
    const TextInfo info = TextInfo::of(cursor);
    leFile->setText(currentPath);
    leFile->end(false); // the name of the file is at the end of a long path
    leCurPosTxt_All->setText(info.curPosTxtAll);
    leNumStr->setText(info.numStr);
    leCurPosStr->setText(info.curPosStr);
    leSelTxt->setText(info.selTxt);
    leWordAtCur->setText(info.wordAtCur);
}

void InfRxForm::showFor(const QString &currentPath, const QTextCursor &cursor)
{
    fill(currentPath, cursor);
    // The field texts change between showings, so the size is recomputed before centring.
    adjustSize();
    WindowPlace::centre(this);
    butOk->setFocus();
    // Blocks until OK, Escape or the close button ends the dialog.
    exec();
}
