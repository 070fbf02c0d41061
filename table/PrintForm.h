#pragma once
// @short The report window of the results table: the report of selected rows, to save or print.

#include "Services.h"
#include "table/TableReport.h"

#include "WindowPlace.h"

#include <QDialog>

class QFrame;
class QPushButton;
class RichTextBox;

class PrintForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 696;
    static constexpr int kDesignHeight = 480;

    PrintForm(const Services &services, const QString &programDir, QWidget *parent = nullptr);

    // Replaces the text with the report; a text report has no fonts.
    void setReport(TableReport::Kind kind, const QVector<TableReport::Piece> &pieces,
                   const std::array<ReportFont, TableOptions::kFonts> &fonts);
    TableReport::Kind kind() const { return m_kind; }

    // Ctrl+S: asks, then writes a new file in the folder Save named by the current time.
    // Returns the path written, or empty.
    QString save();
    // Ctrl+P: asks, then prints through the services' printing. True when printed.
    bool print();
    // "Проводник": the folder Save in the file manager; a beep when that fails.
    bool openFolder();
    // F11: the whole work area of the screen, or back to the normal bounds.
    void toggleSize();
    // F5: the bounds of the current size state again.
    void restoreBounds();
    bool isLarge() const { return m_size.isLarge(); }

    RichTextBox *RxRes = nullptr;
    QFrame *panBottom = nullptr;
    QPushButton *butExpl = nullptr;
    QPushButton *butSave = nullptr;
    QPushButton *butPrint = nullptr;
    QPushButton *butSize = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKey(QKeyEvent *event);
    void textMenu(const QPoint &pos);
    void cursorTo(bool end);
    QRect normalBounds() const;

    Services m_services;
    QString m_programDir;
    TableReport::Kind m_kind = TableReport::Kind::Rtf;
    WindowPlace::SizeToggle m_size{this, WindowPlace::SizeToggle::Large::WorkArea};
};
