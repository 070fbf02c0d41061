/*
 * An options dialog that edits the TableForm's TableOptions. Four checkboxes are loaded from the
 * options and written back only by Save. The three font buttons edit a local copy, m_fonts, and
 * set m_changed flags that decide which fonts Save copies into the options and writes. A separate
 * button, after a yes/no question, stores the table window's bounds and column widths. Both paths
 * end in report(), which shows success or the error text.
 */
#include "TablOptForm.h"

#include "Dialogs.h"
#include "TableForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("Veritally");

} // namespace

TablOptForm::TablOptForm(TableForm *table, Dialogs &dialogs)
    : QDialog(table)
    , m_table(table)
    , m_dialogs(dialogs)
    , m_fonts(table->options().fonts)
{
    setWindowTitle(u"Настройки"_qs);
    const TableOptions &o = table->options();
    auto *layout = new QVBoxLayout(this);

    gbMain = new QGroupBox(u"Основные настройки"_qs, this);
    auto *main = new QVBoxLayout(gbMain);
    cbZv = new QCheckBox(u"Звук при мигании индикатора (режим наблюдения)"_qs, gbMain);
    cbShow = new QCheckBox(u"Восстанавливаться из трея при мигании индикатора"_qs, gbMain);
    cbPrintID = new QCheckBox(u"Писать CompID  в отчете"_qs, gbMain);
    cbGlob = new QCheckBox(u"Восстанавливаться из трея при нажатии Ctrl + Shift + F12"_qs, gbMain);
    cbZv->setChecked(o.sound);
    cbShow->setChecked(o.showOnBlink);
    cbPrintID->setChecked(o.printId);
    cbGlob->setChecked(o.globalHotKey);
    for (QCheckBox *c : {cbZv, cbShow, cbPrintID, cbGlob})
        main->addWidget(c);

    // Three captions and hints, one per font button; chooseFont trims the caption before using it
    // as the dialog title.
    static const char16_t *const captions[] = {u"Шрифт 1", u"Шрифт 2 ", u"Шрифт 3"};
    static const char16_t *const hints[] = {u"Шрифт начала строки отчета, формат RTF",
                                            u"Шрифт окончания строки отчета, формат RTF",
                                            u"Дополнительный шрифт для строки отчета, формат RTF"};
    auto *fonts = new QHBoxLayout;
    for (int i = 0; i < TableOptions::kFonts; ++i) {
        butFont[i] = new QPushButton(QString::fromUtf16(captions[i]), gbMain);
        butFont[i]->setToolTip(QString::fromUtf16(hints[i]));
        connect(butFont[i], &QPushButton::clicked, this, [this, i] { chooseFont(i); });
        fonts->addWidget(butFont[i]);
        showFont(i);
    }
    main->addLayout(fonts);
    butSave = new QPushButton(u"Сохранить"_qs, gbMain);
    connect(butSave, &QPushButton::clicked, this, &TablOptForm::save);
    auto *saveRow = new QHBoxLayout;
    saveRow->addStretch(1);
    saveRow->addWidget(butSave);
    main->addLayout(saveRow);
    layout->addWidget(gbMain);

    gbAdd = new QGroupBox(u"Дополнительные настройки"_qs, this);
    auto *add = new QVBoxLayout(gbAdd);
    butSaveSize = new QPushButton(u"Сохранить размеры и положение таблицы"_qs, gbAdd);
    connect(butSaveSize, &QPushButton::clicked, this, [this] {
        if (m_dialogs.question(kTitle, u"Сохранить размеры и положение окна программы\rи ширину всех колонок?"_qs)
            == Answer::Yes)
            saveSizes();
    });
    add->addWidget(butSaveSize);
    layout->addWidget(gbAdd);
    layout->addStretch(1);
    // A fixed size: the window manager then draws no resize strip under the last group.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Previews the font and its colour on the button itself.
void TablOptForm::showFont(int index)
{
    QPushButton *b = butFont[index];
    b->setFont(m_fonts[index].font());
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, m_fonts[index].qcolor());
    b->setPalette(p);
}

// Cancelling the font dialog changes nothing. Cancelling the colour dialog keeps the old colour
// but still marks the new font as changed.
void TablOptForm::chooseFont(int index)
{
    const QString title = butFont[index]->text().trimmed();
    const std::optional<QFont> font = m_dialogs.chooseFont(title, m_fonts[index].font());
    if (!font)
        return;
    m_fonts[index].setFont(*font);
    // Qt's font dialog has no colour of its own: the colour comes next, and may be kept.
    if (const std::optional<QColor> color = m_dialogs.chooseColor(title, m_fonts[index].qcolor()))
        m_fonts[index].setColor(*color);
    m_changed[index] = true;
    showFont(index);
}

void TablOptForm::save()
{
    TableOptions &o = m_table->options();
    // Compared before the options are overwritten, so the hot key is re-registered only when the
    // box actually changed.
    const bool globChanged = o.globalHotKey != cbGlob->isChecked();
    o.sound = cbZv->isChecked();
    o.showOnBlink = cbShow->isChecked();
    o.printId = cbPrintID->isChecked();
    o.globalHotKey = cbGlob->isChecked();
    for (int i = 0; i < TableOptions::kFonts; ++i)
        if (m_changed[i])
            o.fonts[i] = m_fonts[i];
    if (globChanged)
        m_table->setGlobalHotKey(o.globalHotKey);

    const QString path = TableOptions::filePath(m_table->programDir());
    QString error;
    bool ok = o.writeMain(path, &error);
    // The main section is written first, then each changed font. Writing stops at the first
    // failure; a flag clears only when its font was written, so failed and unwritten fonts are
    // written again on the next Save.
    for (int i = 0; ok && i < TableOptions::kFonts; ++i) {
        if (m_changed[i]) {
            ok = o.writeFont(path, i, &error);
            m_changed[i] = !ok;
        }
    }
    report(ok, error);
}

// Writes only the sizes section, not the checkboxes or fonts.
void TablOptForm::saveSizes()
{
    TableOptions &o = m_table->options();
    o.bounds = m_table->currentBounds();
    o.widths = m_table->columnWidths();
    QString error;
    const bool ok = o.writeSizes(TableOptions::filePath(m_table->programDir()), &error);
    report(ok, error);
}

void TablOptForm::report(bool ok, const QString &error)
{
    if (ok)
        m_dialogs.information(kTitle, u"Настройки сохранены"_qs);
    else
        m_dialogs.error(kTitle, u"Настройки не сохранены:\r\n"_qs + error);
}
