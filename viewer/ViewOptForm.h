#pragma once
// @short The viewer's settings window: hyperlinks at start and closing without a question.

#include <QDialog>

class QCheckBox;
class QPushButton;

// Made when needed and destroyed after use. OK takes both switches; Отмена and Escape
// leave everything as it was.
class ViewOptForm : public QDialog
{
    Q_OBJECT
public:
    ViewOptForm(bool href, bool noVpr, QWidget *parent = nullptr);

    QCheckBox *cbHref = nullptr;
    QCheckBox *cbNoVopr = nullptr;
    QPushButton *butOk = nullptr;
    QPushButton *butCancel = nullptr;
};
