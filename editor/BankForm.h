#pragma once
// @short Vericraft's question banks: importing a GIFT or Moodle XML bank as new tests of a
// category, and exporting the open test as a bank, each ending in a summary window.
//
// The main window offers both through the menu of its button "Банк вопросов" (menuButton).
// Import: the bank file, the category folder, a new folder name when the proposed one is
// taken, the import with a progress window for big banks, the summary of what was carried
// and what was not; the first new test is then opened. Export: the file to write (its
// extension chooses GIFT or Moodle XML), the export, the summary.

#include <QString>

class EditForm;
class QPushButton;

class BankForm
{
public:
    explicit BankForm(EditForm &form)
        : m_form(form)
    { }

    // The button with its menu, for the main window's bottom row.
    static QPushButton *menuButton(EditForm &form);

    void importBank();
    void exportTest();

    // The captions of the summary windows.
    static QString importCaption() { return QStringLiteral("Импорт банка вопросов"); }
    static QString exportCaption() { return QStringLiteral("Экспорт теста в банк вопросов"); }

private:
    EditForm &m_form;
};
