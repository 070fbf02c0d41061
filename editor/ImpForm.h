#pragma once
// @short The import window: the text, description and height of another part of the open test
// taken into the rich-text editor.

#include "editing/PartImport.h"

#include <functional>
#include <QDialog>

class EditorContext;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class RichTextBox;

// Made once for the program run and opened modally by the rich-text editor (a click on its
// status line). "Загрузить" (F9) shows a question or answer of any record of the open test in
// the preview group; "Применить" hands what is ticked to the rich-text editor and closes.
// Nothing is written to disk here. The last loaded numbers and file last for the program run.
class ImpForm : public QDialog
{
    Q_OBJECT
public:
    // Where "Применить" puts what it takes: the part being edited (0 the question) and the
    // rich-text editor's text, description and height.
    struct Target
    {
        int part = 0;
        std::function<void(const QString &file)> loadText;
        std::function<void(const QString &description)> setDescription;
        std::function<void(int height)> setHeight;
    };

    // `rows` gives the question table's rows when a part is loaded.
    ImpForm(EditorContext &ctx, std::function<QVector<RecordRows::Row>()> rows, QWidget *parent = nullptr);

    // Shows the window modally for `target`; `status` is "Редактируется:  " + the editor's status
    // line. True when "Применить" applied.
    bool open(const Target &target, const QString &status);

    // sbLoad, F9: loads the part of the spin edits; false when its file is missing.
    bool load();
    // "Применить": false when refused or declined (the window stays open).
    bool apply();

    int lastRecord() const { return m_record; }
    int lastPart() const { return m_part; }
    QString lastFile() const { return m_file; }

    // --- Controls ---
    QSpinBox *seVopr = nullptr;
    QSpinBox *seOtv = nullptr;
    QPushButton *sbLoad = nullptr;
    QGroupBox *gbPrev = nullptr;
    RichTextBox *RxPrev = nullptr;
    QLineEdit *eOpis = nullptr;
    QLineEdit *eHei = nullptr;
    QLabel *labSource = nullptr;
    QCheckBox *cbText = nullptr, *cbOpis = nullptr, *cbHei = nullptr;
    QLabel *labStatus = nullptr;
    QPushButton *butApply = nullptr, *butClose = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build();
    void tint(QCheckBox *box, QWidget *field);
    void error(const QString &text);

    EditorContext &m_ctx;
    std::function<QVector<RecordRows::Row>()> m_rows;
    Target m_target;
    int m_record = 1;
    int m_part = 1;
    QString m_file;
};
