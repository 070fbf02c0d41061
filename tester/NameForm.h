#pragma once
// @short The name window: the participant picks a group and a name, or types a name.

#include "files/Participants.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct TesterContext;

// List mode: group list, then the names of the chosen group. Hand mode: one field. The entry
// mode comes from the settings (0 both, switchable; 1 hand only; 2 lists only). F9 is OK,
// Shift+F9 switches, Escape cancels. The lists keep their content and choice between uses.
class NameForm : public QDialog
{
    Q_OBJECT
public:
    explicit NameForm(TesterContext &ctx, QWidget *parent = nullptr);

    // SetGroups: fills the group list from the name-lists folder; the names list empties.
    void setGroups();
    // SetName7: list mode unless hand entry only; the switch only when both are allowed.
    void setEntryMode(int user);
    bool handMode() const { return m_hand; }

    // Opens the window modally; true when a participant was accepted into `participant`.
    bool ask(Participants::Participant &participant);

    QLabel *labGr = nullptr;
    QLabel *labName = nullptr;
    QComboBox *cmbGr = nullptr;
    QComboBox *cmbName = nullptr;
    QLineEdit *eName7 = nullptr;
    QPushButton *sbSwitch = nullptr;
    QPushButton *sbOK = nullptr;
    QPushButton *sbCanc = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void groupChosen();
    void switchMode();
    void applyMode();
    void ok();

    TesterContext &m_ctx;
    bool m_hand = false;
    Participants::Participant m_result;
};
