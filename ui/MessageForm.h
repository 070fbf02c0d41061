#pragma once
// @short The message window: a caption, a long read-only text and "OK".

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QWidget;

// Shows texts too long for a message box (a test's comment, the end-of-test summary). Stays on
// top, centred on the screen; OK or Escape closes it; its bottom panel drags it.
class MessageForm : public QDialog
{
    Q_OBJECT
public:
    explicit MessageForm(QWidget *parent = nullptr);
    void setMessage(const QString &caption, const QString &text);
    QString text() const;

    QPlainTextEdit *memo = nullptr;
    QPushButton *butOK = nullptr;
    QWidget *panBottom = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
