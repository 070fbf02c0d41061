/*
 * A chooser dialog listing log entries with multi-selection; each item shows its entry with native
 * separators and keeps the entry unchanged in UserRole, which selectedEntries returns in list
 * order. OK, F9 and a double-click accept only when something is selected and beep otherwise. With
 * an empty list, OK, select all and select none all close the dialog as cancelled. Key presses in
 * the list reach handleKey before the list handles them.
 */
#include "SpisForm.h"

#include "Dialogs.h"
#include "SoundPlayer.h"

#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

SpisForm::SpisForm(const QStringList &entries, SoundPlayer &sound, QWidget *parent)
    : QDialog(parent)
    , m_sound(sound)
{
    setWindowTitle(u"Список Table.log"_qs);
    auto *layout = new QVBoxLayout(this);
    lbFiles = new QListWidget(this);
    // Extended selection lets Shift and Ctrl pick ranges and several entries.
    lbFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Shown as the platform writes paths; the entry itself stays as the list gave it.
    for (const QString &e : entries) {
        auto *item = new QListWidgetItem(QDir::toNativeSeparators(e), lbFiles);
        item->setData(Qt::UserRole, e);
    }
    layout->addWidget(lbFiles, 1);

    auto *buttons = new QHBoxLayout;
    sbAll = new QToolButton(this);
    sbAll->setIcon(style()->standardIcon(QStyle::SP_DialogYesButton));
    sbAll->setToolTip(u"Выделить все (Ctrl + A)"_qs);
    sbNone = new QToolButton(this);
    sbNone->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    sbNone->setToolTip(u"Снять выделение (Ctrl + Z)"_qs);
    butOk = new QPushButton(u"OK"_qs, this);
    butOk->setToolTip(u"Прочитать выделенные в таблицу (F9)"_qs);
    butOk->setDefault(true);
    butCancel = new QPushButton(u"Отмена"_qs, this);
    butCancel->setToolTip(u"Отмена (Escape)"_qs);
    buttons->addWidget(sbAll);
    buttons->addWidget(sbNone);
    buttons->addStretch(1);
    buttons->addWidget(butOk);
    buttons->addWidget(butCancel);
    layout->addLayout(buttons);

    connect(sbAll, &QToolButton::clicked, this, &SpisForm::selectAll);
    connect(sbNone, &QToolButton::clicked, this, &SpisForm::selectNone);
    connect(butOk, &QPushButton::clicked, this, &SpisForm::ok);
    connect(butCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click also selects the item, so it accepts at once unless the list is empty.
    connect(lbFiles, &QListWidget::itemDoubleClicked, this, &SpisForm::ok);
    lbFiles->installEventFilter(this);
    resize(320, 360);
}

// Collects the stored UserRole entries, not the displayed native-separator text.
QStringList SpisForm::selectedEntries() const
{
    QStringList chosen;
    for (int i = 0; i < lbFiles->count(); ++i)
        if (lbFiles->item(i)->isSelected())
            chosen.append(lbFiles->item(i)->data(Qt::UserRole).toString());
    return chosen;
}

void SpisForm::ok()
{
    if (lbFiles->count() == 0) {
        reject();
        return;
    }
    if (selectedEntries().isEmpty()) {
        m_sound.beep();
        return;
    }
    accept();
}

// On an empty list there is nothing to select, so the button and Ctrl+A close the chooser.
void SpisForm::selectAll()
{
    if (lbFiles->count() == 0)
        reject();
    else
        lbFiles->selectAll();
}

void SpisForm::selectNone()
{
    if (lbFiles->count() == 0)
        reject();
    else
        lbFiles->clearSelection();
}

bool SpisForm::handleKey(QKeyEvent *event)
{
    // Only Shift, Ctrl and Alt are compared, and exactly, so Ctrl+Shift+A does not count as
    // Ctrl+A.
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::ControlModifier && event->key() == Qt::Key_A)
        selectAll();
    else if (mods == Qt::ControlModifier && event->key() == Qt::Key_Z)
        selectNone();
    else if (mods == Qt::NoModifier && event->key() == Qt::Key_F9)
        ok();
    else
        return false;
    return true;
}

void SpisForm::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event))
        QDialog::keyPressEvent(event);
}

bool SpisForm::eventFilter(QObject *watched, QEvent *event)
{
    // The chooser's keys come before the list's own (its Ctrl+A would not close an empty list).
    if (event->type() == QEvent::KeyPress)
        return handleKey(static_cast<QKeyEvent *>(event));
    // Only the list is filtered, so any other event falls through to the base filter.
    return QDialog::eventFilter(watched, event);
}
