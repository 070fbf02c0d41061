#pragma once
// @short The results folders dialog: the tester's local or chosen results folder, to open or browse.

#include "Services.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QGridLayout;
class ResultsFolders;

// Made once at start and shown modally; the radio choice stays between showings. It reads
// the viewer's copy of the tester's settings and re-reads them on "Обновить".
class OpenForm : public QDialog
{
    Q_OBJECT
public:
    enum Outcome {
        Cancel = 0,
        Open = 1,
        FileManager = 2
    };

    OpenForm(ResultsFolders &settings, const QString &programDir, Services services, QWidget *parent = nullptr);

    // Shows the dialog with lastFolder (the folder the open dialog last used) in the third
    // line; returns the outcome, the folder is pickedFolder().
    Outcome run(const QString &lastFolder);
    QString pickedFolder() const { return m_picked; }

    // The radio choice, the two folder lines, the arrow and the warning, from the settings.
    void refill();
    void refresh(); // "Обновить"
    void openDir(); // "Открыть"
    void explorer(); // "Проводник"

    QLabel *labImp = nullptr;
    QRadioButton *rbLok = nullptr;
    QRadioButton *rbVybr = nullptr;
    QRadioButton *rbNoIzm = nullptr;
    QLineEdit *eLok = nullptr;
    QLineEdit *eVybr = nullptr;
    QLineEdit *eNoIzm = nullptr;
    QLabel *labArrow = nullptr;
    QPushButton *butRefr = nullptr;
    QPushButton *butOpen = nullptr;
    QPushButton *butExpl = nullptr;
    QPushButton *butCancel = nullptr;

private:
    QString checkedFolder() const;

    ResultsFolders &m_settings;
    QString m_programDir;
    Services m_services;
    QGridLayout *m_grid = nullptr;
    QString m_picked;
};
