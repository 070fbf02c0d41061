#pragma once
// @short The log chooser: the Table.log files of all days, to read one or several into the table.

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;
class QToolButton;
class SoundPlayer;

class SpisForm : public QDialog
{
    Q_OBJECT
public:
    // entries: "day/Table.log" as DayLogs lists them.
    SpisForm(const QStringList &entries, SoundPlayer &sound, QWidget *parent = nullptr);

    // The selected entries in list order.
    QStringList selectedEntries() const;

    // OK: with an empty list the chooser closes as cancelled; with nothing selected it beeps.
    void ok();
    void selectAll();
    void selectNone();

    QListWidget *lbFiles = nullptr;
    QToolButton *sbAll = nullptr;
    QToolButton *sbNone = nullptr;
    QPushButton *butOk = nullptr;
    QPushButton *butCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKey(QKeyEvent *event);
    SoundPlayer &m_sound;
};
