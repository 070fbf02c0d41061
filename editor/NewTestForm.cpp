/*
 * Lists the categories and test folders of the tests folder in a flat table, and lets the user
 * open a test, create a category or start a test in a category. refr() scans the folder through
 * EditorCatalogue into m_rows and rebuilds the table in the same order, so a table row's index is
 * its index in m_rows. The dialog ends with done() and a Result code. Before ending with OpenTest
 * or CreateTest it stores the test file or the category folder in the shared context.
 */
#include "NewTestForm.h"

#include "editing/TestCreation.h"
#include "WindowPlace.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

NewTestForm::NewTestForm(EditorContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setWindowTitle(u"Выбрать/создать тест"_qs);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);

    lv = new QTreeWidget(this);
    lv->setRootIsDecorated(false);
    lv->setUniformRowHeights(true);
    // Several rows can be selected, but selectedRow() returns a row only when exactly one is.
    lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->setAllColumnsShowFocus(true);
    lv->setHeaderLabels({u"Номер"_qs, u"Категория"_qs, u"Папка теста"_qs, u"Описание теста"_qs});
    lv->setColumnWidth(0, 60);
    lv->setColumnWidth(1, 150);
    lv->setColumnWidth(2, 150);
    lv->header()->setStretchLastSection(true);
    // Double-clicking a row does the same as sbApply.
    connect(lv, &QTreeWidget::itemDoubleClicked, this, &NewTestForm::sbApplyClick);

    auto make = [this](const QString &text, const QString &hint, QStyle::StandardPixmap icon) {
        auto *b = new QPushButton(style()->standardIcon(icon), text, this);
        b->setToolTip(hint);
        // With autoDefault off, no button becomes the Enter default when it gets focus.
        b->setAutoDefault(false);
        return b;
    };
    sbRefr = make(u"Обновить"_qs, u"Найти все тесты в папке Testes"_qs, QStyle::SP_BrowserReload);
    sbNewKateg = make(u"Создать категорию"_qs, u"Создать категорию: папку для группы тестов в папке Testes"_qs,
                      QStyle::SP_FileDialogNewFolder);
    sbNewTest = make(u"Новый тест"_qs, u"Создать тест в выбранной категории"_qs, QStyle::SP_FileIcon);
    sbExplorer = make(u"Проводник"_qs, u"Открыть папку Testes в проводнике"_qs, QStyle::SP_DirOpenIcon);
    sbApply = make(u"Применить"_qs,
                   u"Открыть тест (выделенная строчка с номером) \r\nна редактирование или "
                   u"просмотр (DblClick)"_qs,
                   QStyle::SP_DialogApplyButton);
    sbClose = make(u"Выход"_qs, QString(), QStyle::SP_DialogCloseButton);
    connect(sbRefr, &QPushButton::clicked, this, &NewTestForm::sbRefrClick);
    connect(sbNewKateg, &QPushButton::clicked, this, &NewTestForm::sbNewKategClick);
    connect(sbNewTest, &QPushButton::clicked, this, &NewTestForm::sbNewTestClick);
    connect(sbExplorer, &QPushButton::clicked, this, &NewTestForm::sbExplorerClick);
    connect(sbApply, &QPushButton::clicked, this, &NewTestForm::sbApplyClick);
    // Closing gives the Nothing code rather than the code that reject() returns.
    connect(sbClose, &QPushButton::clicked, this, [this] { done(Nothing); });

    auto *bar = new QWidget(this);
    bar->setObjectName(u"buttonBar"_qs);
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {sbRefr, sbNewKateg, sbNewTest, sbExplorer, sbApply, sbClose})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->addWidget(bar);
    lay->addWidget(lv, 1);

    // The window may not become narrower than its button bar ("Выход" and 12 pixels).
    setMinimumSize(bar->sizeHint().width() + 12 + 12, 200);
    resize(820, 460);
}

void NewTestForm::showEvent(QShowEvent *event)
{
    // The scan runs before the window appears, and only when the context marks the list as stale;
    // otherwise the last table is shown again.
    if (m_ctx.catalogueStale)
        refr();
    QDialog::showEvent(event);
    WindowPlace::centre(this);
}

void NewTestForm::refr()
{
    m_rows = EditorCatalogue::scan(m_ctx.testsDir);
    m_ctx.catalogueStale = false;
    lv->setUpdatesEnabled(false);
    lv->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(m_rows.size());
    // Items are built in m_rows order and added in one call; selectedRow() relies on the table
    // index matching m_rows.
    for (const EditorCatalogue::Row &row : std::as_const(m_rows)) {
        auto *item = new QTreeWidgetItem(
            {row.number > 0 ? QString::number(row.number) : QString(), row.category, row.folder, row.description});
        if (row.isCategory()) {
            // Category rows stand out from the folders listed under them.
            QFont bold = lv->font();
            bold.setBold(true);
            item->setFont(1, bold);
        }
        items.append(item);
    }
    lv->addTopLevelItems(items);
    lv->setUpdatesEnabled(true);
}

void NewTestForm::infNew(const QString &text) { m_ctx.dialogs().information(u"Выбрать/создать тест"_qs, text); }

const EditorCatalogue::Row *NewTestForm::selectedRow() const
{
    const QList<QTreeWidgetItem *> selected = lv->selectedItems();
    if (selected.size() != 1)
        return nullptr;
    const int index = lv->indexOfTopLevelItem(selected.first());
    // An item index outside m_rows also gives null.
    return index >= 0 && index < m_rows.size() ? &m_rows[index] : nullptr;
}

void NewTestForm::sbRefrClick()
{
    refr();
    m_ctx.playSelectSound();
    sbRefr->setFocus();
}

void NewTestForm::sbNewKategClick()
{
    const std::optional<QString> entry = m_ctx.dialogs().inputText(QString::fromUtf16(TestCreation::kCategoryCaption),
                                                                   QString::fromUtf16(TestCreation::kCategoryPrompt),
                                                                   QString(), TestCreation::kFolderNameLength);
    if (!entry)
        return;
    // An empty message shows nothing and rescans nothing; after a message, only a successful
    // result rescans, with the sound and focus of sbRefrClick.
    const TestCreation::Result r = TestCreation::createCategory(m_ctx.testsDir, *entry);
    if (r.message.isEmpty())
        return;
    infNew(r.message);
    if (r.ok)
        sbRefrClick();
}

void NewTestForm::sbNewTestClick()
{
    const EditorCatalogue::Row *row = selectedRow();
    if (!row) {
        infNew(u"Выберите строчку с категорией, в которой нужно создать тест."_qs);
        return;
    }
    // The category path gets a trailing slash, so category X becomes the tests folder's path plus
    // "/X/". It is stored in the context before the folder is checked.
    QString folder = QDir(m_ctx.testsDir).filePath(row->category);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    m_ctx.categoryFolder = folder;
    if (QFileInfo(folder).isDir()) {
        infNew(u"Выбранная категория:\r"_qs + folder + u"\r\r"_qs
               + u"1)Введите описание (от 1 до 80 симв)\r2)Введите имя папки нового теста (от 1 до 40 симв) или "
                 u"оставьте сгенерированное."_qs);
        done(CreateTest);
        return;
    }
    // If the folder is gone, the table is rescanned so that it matches the disk again.
    infNew(u"Ошибка! Категория не найдена: \r\n"_qs + folder + u"\r\n\r\nТаблица будет обновлена!"_qs);
    refr();
}

void NewTestForm::sbExplorerClick()
{
    // When the desktop cannot open the folder, the only feedback is a beep.
    if (!m_ctx.services.shell.openPath(m_ctx.testsDir))
        m_ctx.sound().beep();
}

void NewTestForm::sbApplyClick()
{
    const EditorCatalogue::Row *row = selectedRow();
    // Category rows show no number and cannot be opened.
    if (!row || row->number <= 0) {
        infNew(u"Выберите тест в таблице (строчка с номером)"_qs);
        return;
    }
    const QString path = EditorCatalogue::testIniPath(m_ctx.testsDir, *row);
    if (QFileInfo(path).isFile()) {
        m_ctx.setTestFile(path);
        m_ctx.playSelectSound();
        done(OpenTest);
        return;
    }
    // A missing file makes the table rescan, so stale rows disappear.
    infNew(u"Не найден файл:\r\n"_qs + path + u"\r\n\r\nТаблица будет обновлена!"_qs);
    refr();
}
