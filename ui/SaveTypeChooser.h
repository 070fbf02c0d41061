#pragma once
// @short The save-type chooser: the ten save types of a test in a list, with their legend.

#include <QDialog>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// Opened on the current code; OK or a double click on an entry takes the selected code. With
// nothing selected nothing happens; the current code closes with the result unchanged; another
// code becomes the current one and closes with the result changed. "Отмена" and Escape close
// unchanged.
class SaveTypeChooser : public QDialog
{
    Q_OBJECT
public:
    explicit SaveTypeChooser(int current, QWidget *parent = nullptr);

    int code() const { return m_code; }
    bool changed() const { return m_changed; }

    // The list entry of a save type 0..9 (empty outside).
    static QString entry(int code);
    static QString legend();

    QListWidget *lbType = nullptr;
    QLabel *labLegend = nullptr;
    QPushButton *butOK = nullptr;
    QPushButton *butCancel = nullptr;

private:
    void take();
    int m_code;
    bool m_changed = false;
};
