#pragma once
// @short The find and replace dialog of a rich-text box: each match found is selected in the text.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class RichTextBox;

// A modeless dialog bound to one text box. "Найти далее" searches from the caret in the
// chosen direction and selects the match. In replace mode "Заменить" replaces the selected
// match and finds the next, "Заменить все" replaces every match as one undo step. Whatever
// finds nothing beeps.
class FindDialog : public QDialog
{
    Q_OBJECT
public:
    FindDialog(RichTextBox *text, QWidget *parent = nullptr);

    // Shows the dialog with the search text given (and an empty replacement).
    void start(const QString &search, bool replace);
    // The buttons' commands; each returns whether it found (or replaced) something.
    bool findFirst();
    bool replaceOne();
    int replaceAll();

    QLineEdit *eFind = nullptr;
    QLineEdit *eReplace = nullptr;
    QCheckBox *cbCase = nullptr;
    QCheckBox *cbWord = nullptr;
    QRadioButton *rbUp = nullptr;
    QRadioButton *rbDown = nullptr;
    QPushButton *butFind = nullptr;
    QPushButton *butReplace = nullptr;
    QPushButton *butReplaceAll = nullptr;
    QPushButton *butCancel = nullptr;

signals:
    void notFound();

private:
    int flags() const;
    QLabel *m_replaceLabel = nullptr;
    RichTextBox *m_text;
};
