#pragma once
// @short The per-answer points window: eight points 0..100 for the answers of one radio-button record.

#include "editing/AnswerPoints.h"

#include <array>
#include <QDialog>

class EditorContext;
class QLabel;
class QPushButton;
class QSpinBox;

// Shows the current record's per-answer points (the context's rec.points); "Сохранить" checks
// that one answer alone has the greatest value, asks, and copies the values back into the
// context. The command edit() then writes them to Ballstab.ini.
class BallsTableForm : public QDialog
{
    Q_OBJECT
public:
    BallsTableForm(EditorContext &ctx, QWidget *parent = nullptr);

    // The panel's "Баллы" for a record of `kind` whose points spin edit shows `points`.
    enum class Outcome {
        Refused,
        HideButton,
        Closed,
        Saved
    };
    static Outcome edit(EditorContext &ctx, AnswerKind kind, int points, QWidget *parent);

    AnswerPoints::Values values() const;

    std::array<QSpinBox *, 8> seBal{};
    QLabel *labNote = nullptr;
    QPushButton *sbObn = nullptr;
    QPushButton *sbImp = nullptr;
    QPushButton *butOk = nullptr;
    QPushButton *butCancel = nullptr;

private:
    void build();
    void setValues(const AnswerPoints::Values &values);
    void zero();
    void importPoints();
    void save();

    EditorContext &m_ctx;
};
