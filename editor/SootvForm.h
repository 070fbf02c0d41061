#pragma once
// @short The matching list / check words window of one record: 16 lines, the STVORIG switch, import, save.

#include <QDialog>
#include <QStringList>

class EditorContext;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// Edits the 16 lines of the current record's list (the context's rec.list, which the caller has
// loaded): matching lines for a matching question, check words for a checked typed-text
// question (`checkWords`). Nothing is written before "Сохранить" is confirmed; then the lines go
// to app.ini compacted, the list counts as not loaded and the window closes accepted.
class SootvForm : public QDialog
{
    Q_OBJECT
public:
    SootvForm(EditorContext &ctx, bool checkWords, QWidget *parent = nullptr);

    // The command of the panel's "Настроить": opens the window on the loaded list; after a save
    // shows "Изменения сохранены". True when the list was saved.
    static bool edit(EditorContext &ctx, bool checkWords, QWidget *parent);

    const QStringList &lines() const { return m_lines; }
    int selectedLine() const;

    QLineEdit *eTop = nullptr;
    QListWidget *lbSootv = nullptr;
    QListWidget *lbNum = nullptr;
    QCheckBox *cbOrig = nullptr;
    QPushButton *sbTop = nullptr;
    QPushButton *sbDelVopr = nullptr;
    QPushButton *sbImpStv = nullptr;
    QPushButton *sbApply = nullptr;
    QPushButton *sbCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void showLines();
    void setIdle(bool idle);
    void lineClicked(int row);
    void numberClicked(int row);
    void replaceLine();
    void deleteLine();
    void importList();
    void save();

    EditorContext &m_ctx;
    bool m_checkWords;
    QStringList m_lines;
};
