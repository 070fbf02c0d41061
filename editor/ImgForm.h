#pragma once
// @short The test picture window: built-in, standard and own pictures, a new one, the blank, the picture program.

#include "editing/TestPicture.h"
#include "PictureProgram.h"

#include <array>
#include <functional>
#include <QDialog>

class EditorContext;
class QLabel;
class QPushButton;

// Opened on the test's picture type (the context's img); maps its buttons onto TestPicture.
// "Изменить тип рисунка" puts the chosen type into the context and closes accepted; writing IMG
// is the command edit()'s.
class ImgForm : public QDialog
{
    Q_OBJECT
public:
    ImgForm(EditorContext &ctx, QWidget *parent = nullptr);

    // The main window's picture "...": opens the window when the open test file exists and writes
    // IMG when the type changed. True when it was written.
    static bool edit(EditorContext &ctx, QWidget *parent);

    const TestPicture &picture() const { return m_picture; }
    // Asked before the picture goes to the picture program; tests replace it.
    std::function<PictureProgram::Found()> findProgram = &PictureProgram::lookup;

    QLabel *Im = nullptr;
    QLabel *labNote = nullptr;
    std::array<QPushButton *, 3> sbType{}; // "Встроенный", "Стандартный", "Собственный"
    QPushButton *sbChoosStand = nullptr;
    QPushButton *sbChoosVybr = nullptr;
    QPushButton *sbSave = nullptr;
    QPushButton *sbOk = nullptr;
    QPushButton *sbExplorer = nullptr;
    QPushButton *sbCancel = nullptr;

private:
    void build();
    void showType(int type);
    void refresh();
    void choose(int mode);
    void save();
    void changeType();
    void external();

    EditorContext &m_ctx;
    TestPicture m_picture;
};
