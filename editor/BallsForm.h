#pragma once
// @short The points window: the test's points mode, its five result texts and the four sum bounds.

#include "files/TestFolder.h"

#include <array>
#include <QDialog>

class EditorContext;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// Reads DS1..DS5 and BL1..BL4 of app.ini when it opens and keeps that copy: "Сохранить" writes
// the mode (BALLS of test.ini) when it changed and only the values that differ from the copy.
class BallsForm : public QDialog
{
    Q_OBJECT
public:
    BallsForm(EditorContext &ctx, QWidget *parent = nullptr);

    // The command of the main window's points button: opens the window when the open test file
    // exists. True when a new points mode was saved (the button is then drawn again).
    static bool edit(EditorContext &ctx, QWidget *parent);

    // The mode the radio buttons select: 0, 1 or 2.
    int chosenMode() const;
    // The nine values as the window shows them.
    ResultTexts shownValues() const;

    std::array<QRadioButton *, 3> rbBalls{}; // 0 no points, 1 grade, 2 sum
    std::array<QLineEdit *, 5> eDS{};
    std::array<QSpinBox *, 4> seBL{};
    std::array<QLabel *, 4> labDo{};
    QLabel *labMax = nullptr;
    QPushButton *sbPrev = nullptr;
    QPushButton *sbApply = nullptr;
    QPushButton *sbCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void modeChanged();
    void colourBound(int i);
    void preview();
    void save();

    EditorContext &m_ctx;
    ResultTexts m_stored;
};
