#pragma once
// @short The results table's options window: signals, the CompID in reports, the hot key, report fonts.

#include "table/TableOptions.h"

#include <array>
#include <QDialog>

class Dialogs;
class QCheckBox;
class QGroupBox;
class QPushButton;
class TableForm;

class TablOptForm : public QDialog
{
    Q_OBJECT
public:
    // Takes the table's current options on opening; writes TabOpt.ini only on the buttons.
    TablOptForm(TableForm *table, Dialogs &dialogs);

    // "Сохранить": the check boxes and the changed fonts become current, a changed hot-key
    // flag takes effect, then section MN and the changed font sections are written.
    void save();
    // "Сохранить размеры и положение таблицы", after a Yes to the question.
    void saveSizes();
    // The font dialog (and then the colour dialog) for report font 0..2.
    void chooseFont(int index);
    bool fontChanged(int index) const { return m_changed[index]; }

    QGroupBox *gbMain = nullptr;
    QCheckBox *cbZv = nullptr;
    QCheckBox *cbShow = nullptr;
    QCheckBox *cbPrintID = nullptr;
    QCheckBox *cbGlob = nullptr;
    std::array<QPushButton *, TableOptions::kFonts> butFont{};
    QPushButton *butSave = nullptr;
    QGroupBox *gbAdd = nullptr;
    QPushButton *butSaveSize = nullptr;

private:
    void showFont(int index);
    void report(bool ok, const QString &error);

    TableForm *m_table;
    Dialogs &m_dialogs;
    std::array<ReportFont, TableOptions::kFonts> m_fonts;
    std::array<bool, TableOptions::kFonts> m_changed{};
};
