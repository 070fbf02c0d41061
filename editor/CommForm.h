#pragma once
// @short The comment window: the test's comment (at most 510 characters, "®" for line breaks).

#include <QDialog>

class EditorContext;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// Edits the comment as one line: Enter does not break it and a pasted line break becomes the
// line mark "®". "Сохранить" keeps the first 510 characters, trimmed, as comment().
class CommForm : public QDialog
{
    Q_OBJECT
public:
    CommForm(EditorContext &ctx, QWidget *parent = nullptr);

    // The main window's "..." of the comment: opens the window when the open test file exists
    // and writes COMM when the comment changed. True when it was written.
    static bool edit(EditorContext &ctx, QWidget *parent);

    QString comment() const { return m_comment; }

    QLabel *labNote = nullptr;
    QPlainTextEdit *memComm = nullptr;
    QPushButton *butSave = nullptr;
    QPushButton *butCancel = nullptr;
    QPushButton *butPrev = nullptr;
    QPushButton *butCopyR = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    QString entry() const;
    void limit();
    void save();
    void preview();
    void copyMark();

    EditorContext &m_ctx;
    QString m_comment;
};
