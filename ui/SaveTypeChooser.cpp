/*
 * Builds a fixed-size dialog that lists the ten save types of a test, codes 0 to 9, above a legend
 * of the three flags. The static entry and legend give the texts without needing a dialog. The
 * constructor selects the row of the starting code. take reads the selected row when OK is pressed
 * or an entry is double-clicked, records whether it differs from the starting code and accepts.
 */
#include "SaveTypeChooser.h"

#include "Resources.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QString SaveTypeChooser::entry(int code)
{
    // The row order is the code, because the constructor adds entries 0 to 9 in turn and take
    // returns the row as the code.
    static const char16_t *const entries[10] = {
        u"Ручное сохранение. Все результаты видны. Есть кнопка \"Сохранить\" <все следующие типы - сохраняют "
        u"результаты>",
        u"Автосохранение. После завершения теста все результаты видны <все следующие типы - скрывают файл результата>",
        u"[---] Опрос. Показать только информацию о сохранении результатов.",
        u"[+--] Стандартный. Показать только число верных/неверных ответов.",
        u"[-+-] Только набранные баллы. <Если нет подсчета баллов в тесте - определяется как тип Опрос>",
        u"[--+] Только итог. <Если нет подсчета баллов в тесте - определяется как тип Опрос>",
        u"[++-] Станд, набранные баллы. <Если нет подсчета баллов в тесте - определяется как тип Стандартный>",
        u"[+-+] Станд, итог. <Если нет подсчета баллов в тесте - определяется как тип Стандартный>",
        u"[-++] Набранные баллы, итог. <Если нет подсчета баллов в тесте - определяется как тип Опрос>",
        u"[+++] Станд, набранные баллы, итог. <Если нет подсчета баллов в тесте - определяется как тип Стандартный>",
    };
    // A code outside 0..9 gives an empty string instead of reading past the table.
    return code >= 0 && code <= 9 ? QString::fromUtf16(entries[code]) : QString();
}

QString SaveTypeChooser::legend()
{
    // The lines end in CR LF, and the constructor turns them into LF before showing them in a
    // label.
    return QStringLiteral("Флажки типов сохранения теста [123]: \r\n"
                          "1) Показывать число правильных/неправильных ответов\r\n"
                          "2) Показывать число набранных баллов и для типа подсчета \"Оценка\" - оценку \r\n"
                          "3) Показывать итоги теста (если есть в тесте)");
}

SaveTypeChooser::SaveTypeChooser(int current, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_code(current)
{
    setWindowTitle(QStringLiteral("Выбрать тип сохранения теста"));
    setWindowIcon(Resources::appIcon());

    lbType = new QListWidget(this);
    lbType->setObjectName(QStringLiteral("lbType"));
    // Word wrap, varying item heights and no horizontal scroll bar let a long entry wrap onto as
    // many lines as the list width needs.
    lbType->setWordWrap(true);
    lbType->setUniformItemSizes(false);
    lbType->setAlternatingRowColors(true);
    lbType->setSpacing(2);
    lbType->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbType->setTextElideMode(Qt::ElideNone);
    for (int c = 0; c <= 9; ++c)
        lbType->addItem(entry(c));
    // With an unknown code no row is current, so OK does nothing until the user picks an entry.
    if (current >= 0 && current <= 9)
        lbType->setCurrentRow(current);
    else
        lbType->setCurrentRow(-1);

    labLegend = new QLabel(QString(legend()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), this);
    labLegend->setObjectName(QStringLiteral("labLegend"));
    labLegend->setWordWrap(true);

    butOK = new QPushButton(QStringLiteral("OK"), this);
    butOK->setObjectName(QStringLiteral("butOK"));
    butOK->setDefault(true);
    butCancel = new QPushButton(QStringLiteral("Отмена"), this);
    butCancel->setObjectName(QStringLiteral("butCancel"));
    for (auto *b : {butOK, butCancel})
        b->setMinimumWidth(96);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(butOK);
    buttons->addWidget(butCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbType, 1);
    layout->addWidget(labLegend);
    layout->addLayout(buttons);

    connect(butOK, &QPushButton::clicked, this, &SaveTypeChooser::take);
    connect(butCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lbType, &QListWidget::itemDoubleClicked, this, &SaveTypeChooser::take);
    // A fixed size: the window manager then draws no resize strip under the buttons.
    setFixedSize(720, 430);
}

void SaveTypeChooser::take()
{
    QListWidgetItem *item = lbType->currentItem();
    // The dialog stays open, and the code and the changed flag keep their values.
    if (!item || !item->isSelected())
        return;
    const int chosen = lbType->row(item);
    // The comparison is with the code the dialog opened with, so picking the starting row again
    // accepts with changed() false.
    m_changed = chosen != m_code;
    m_code = chosen;
    accept();
}
