/*
 * Runs the dialog that collects a participant, either from two lists or from one typed field.
 * setGroups fills the group list, and choosing a group loads that group's names. ok checks the
 * candidate, stores it in m_result and accepts, and ask runs the dialog modally and hands the
 * stored result back. setEntryMode decides whether hand mode is on and whether the switch is
 * offered, and applyMode shows the matching controls. setGroups is meant to run before ask;
 * otherwise the group list is empty.
 */
#include "NameForm.h"

#include "DragMove.h"
#include "TesterContext.h"
#include "WindowPlace.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

NameForm::NameForm(TesterContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setWindowTitle(u"Ввести фамилию, имя, класс (группу)"_qs);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    labGr = new QLabel(u"Класс, группа:"_qs, this);
    labName = new QLabel(u"Фамилия и имя:"_qs, this);
    cmbGr = new QComboBox(this);
    cmbName = new QComboBox(this);
    eName7 = new QLineEdit(this);
    eName7->setMaxLength(200);
    for (QComboBox *c : {cmbGr, cmbName}) {
        c->setMaxVisibleItems(16);
        c->setMinimumWidth(380);
    }
    sbSwitch = new QPushButton(u"Переключить"_qs, this);
    sbSwitch->setToolTip(u"Переключить Выбор из списка <-> Вручную: Shift + F9"_qs);
    sbOK = new QPushButton(u"OK"_qs, this);
    sbOK->setToolTip(u"OK: F9"_qs);
    sbOK->setDefault(true);
    sbCanc = new QPushButton(u"Отмена"_qs, this);
    sbCanc->setToolTip(u"Отмена: Escape"_qs);

    auto *grid = new QGridLayout(this);
    grid->addWidget(labGr, 0, 0);
    grid->addWidget(cmbGr, 1, 0);
    grid->addWidget(labName, 2, 0);
    grid->addWidget(cmbName, 3, 0);
    grid->addWidget(eName7, 4, 0);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(sbSwitch);
    buttons->addStretch();
    buttons->addWidget(sbOK);
    buttons->addWidget(sbCanc);
    grid->addLayout(buttons, 5, 0);
    DragMove::install({labGr, labName});

    connect(cmbGr, &QComboBox::currentIndexChanged, this, &NameForm::groupChosen);
    connect(sbSwitch, &QPushButton::clicked, this, &NameForm::switchMode);
    connect(sbOK, &QPushButton::clicked, this, &NameForm::ok);
    connect(sbCanc, &QPushButton::clicked, this, &QDialog::reject);
    applyMode();
}

void NameForm::setGroups()
{
    // Blocking the signal keeps groupChosen from running while the list is cleared, refilled and
    // left with no choice; the names list is cleared here directly instead.
    const QSignalBlocker block(cmbGr);
    cmbGr->clear();
    cmbName->clear();
    cmbGr->addItems(Participants::groups(m_ctx.settings.groupsDir));
    // With index -1 no group is chosen, so the names stay empty until the participant picks one.
    cmbGr->setCurrentIndex(-1);
}

void NameForm::setEntryMode(int user)
{
    // 1 gives hand entry only, 0 starts in list mode with the switch shown, and 2 or any other
    // value gives lists with no switch.
    m_hand = user == 1;
    sbSwitch->setVisible(user == 0);
    applyMode();
}

void NameForm::applyMode()
{
    labGr->setVisible(!m_hand);
    cmbGr->setVisible(!m_hand);
    cmbName->setVisible(!m_hand);
    eName7->setVisible(m_hand);
    // The window resizes to the controls now visible, because the lists and the field are never
    // shown together.
    adjustSize();
}

void NameForm::groupChosen()
{
    cmbName->clear();
    // This is reached with -1 when the group list is cleared or its choice removed; the names then
    // stay empty.
    if (cmbGr->currentIndex() < 0)
        return;
    bool ok = true;
    const QString group = cmbGr->currentText();
    // names reports an unreadable list file through ok; the error below names that group's file.
    cmbName->addItems(Participants::names(m_ctx.settings.groupsDir, group, &ok));
    cmbName->setCurrentIndex(-1);
    if (!ok)
        m_ctx.dialogs().error(u"Veritor"_qs,
                              u"Не удалось прочитать файл списка: "_qs
                                  + QDir::toNativeSeparators(Participants::groupFile(m_ctx.settings.groupsDir, group)));
}

void NameForm::switchMode()
{
    // Shift+F9 reaches here even when the switch is hidden (entry mode 1 or 2), so the mode can
    // only change while the button is shown.
    if (!sbSwitch->isVisible())
        return;
    m_hand = !m_hand;
    applyMode();
    m_ctx.play(u"sndNext"_qs);
    if (m_hand)
        eName7->setFocus();
    else
        cmbGr->setFocus();
}

void NameForm::ok()
{
    QString candidate;
    // In list mode both lists need a choice; the candidate is the name, a comma and the group (for
    // example "Ivanov Ivan, 5A"), and otherwise it stays empty and check gives Empty, which beeps.
    if (m_hand)
        candidate = eName7->text().trimmed();
    else if (cmbGr->currentIndex() >= 0 && cmbName->currentIndex() >= 0)
        candidate = (cmbName->currentText() + u", "_qs + cmbGr->currentText()).trimmed();

    switch (Participants::check(candidate)) {
    case Participants::Check::ForbiddenCharacter:
        m_ctx.dialogs().error(u"Veritor"_qs, Participants::forbiddenMessage());
        return;
    case Participants::Check::Empty: m_ctx.sound().beep(); return;
    case Participants::Check::Ok: break;
    }
    // The joined text is used only for the check: list mode stores name and group separately, and
    // hand mode stores the typed text with handGroup as its group.
    if (m_hand)
        m_result = {candidate, Participants::handGroup()};
    else
        m_result = {cmbName->currentText().trimmed(), cmbGr->currentText().trimmed()};
    accept();
}

bool NameForm::ask(Participants::Participant &participant)
{
    // Only the typed field is emptied; the lists keep their content and choice between uses.
    eName7->clear();
    if (exec() != QDialog::Accepted)
        return false;
    participant = m_result;
    return true;
}

void NameForm::keyPressEvent(QKeyEvent *event)
{
    // F9 is handled here and never reaches QDialog; other keys, Escape among them, go to QDialog,
    // which rejects on Escape.
    if (event->key() == Qt::Key_F9) {
        if (event->modifiers() & Qt::ShiftModifier)
            switchMode();
        else
            ok();
        return;
    }
    QDialog::keyPressEvent(event);
}

void NameForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centring and focus are done on every show, after the base class has shown the window.
    WindowPlace::centre(this);
    if (m_hand)
        eName7->setFocus();
    else
        cmbGr->setFocus();
}
