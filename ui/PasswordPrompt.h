#pragma once
// @short The administrator password prompt that guards the supervisor's commands.

#include <functional>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// A small stay-on-top dialog: the purpose in blue above a masked field, "OK" and "Cancel".
// Enter is OK, Escape is Cancel. OK hands the entry to `accept`: a refused entry beeps (through
// `beep`), empties the field and keeps the focus there; an accepted one closes with Accepted.
class PasswordPrompt : public QDialog
{
    Q_OBJECT
public:
    PasswordPrompt(const QString &purpose, std::function<bool(const QString &)> accept, QWidget *parent = nullptr);
    // Called for every refused entry; QApplication::beep() unless replaced.
    void setBeep(std::function<void()> beep) { m_beep = std::move(beep); }

    QLabel *labPurpose = nullptr;
    QLineEdit *ePar = nullptr;
    QPushButton *butOK = nullptr;
    QPushButton *butCancel = nullptr;

signals:
    void refused();

private:
    void tryEntry();
    std::function<bool(const QString &)> m_accept;
    std::function<void()> m_beep;
};
