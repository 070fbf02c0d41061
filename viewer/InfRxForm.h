#pragma once
// @short The viewer's information box: the open file and the caret statistics of a text box.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTextCursor;

// A fixed dialog made once at start and filled anew before each showing, for the main
// window's text box or the editor window's. Its file field always names the main window's
// current file. OK or Escape closes it; the background drags it.
class InfRxForm : public QDialog
{
    Q_OBJECT
public:
    explicit InfRxForm(QWidget *parent = nullptr);

    void fill(const QString &currentPath, const QTextCursor &cursor);
    // Fills and shows the box modally.
    void showFor(const QString &currentPath, const QTextCursor &cursor);

    QLineEdit *leFile = nullptr;
    QLineEdit *leCurPosTxt_All = nullptr;
    QLineEdit *leNumStr = nullptr;
    QLineEdit *leCurPosStr = nullptr;
    QLineEdit *leSelTxt = nullptr;
    QLineEdit *leWordAtCur = nullptr;
    QPushButton *butOk = nullptr;
};
