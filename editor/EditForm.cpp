// The main window: opening a test, the question table, the status counter, keys and closing.

#include "EditForm.h"
#include "Version.h"

#include "AboutBox.h"
#include "editing/RecordTableModel.h"
#include "editing/TestCreation.h"
#include "files/IniFile.h"
#include "NewTestForm.h"
#include "Resources.h"
#include "RichForm.h"
#include "WindowPlace.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTreeView>

EditForm::EditForm(EditorContext &ctx, QWidget *parent)
    : QWidget(parent)
    , m_ctx(ctx)
{
    m_ctx.record = 0;
    m_ctx.razb = 0;
    m_ctx.balls = 0;
    buildWindow();
    installKeys();
    showPointsMode();
    showTestPicture();
    showSaveType();
    showAnalysisType();
    m_chooser = new NewTestForm(ctx, this);
    WindowPlace::centre(this);
}

EditForm::~EditForm() = default;

// --- The question table ---

QList<int> EditForm::selectedRecords() const
{
    QList<int> numbers;
    const QItemSelectionModel *selection = ListView->selectionModel();
    for (int row = 0; row < m_records->rowCount(); ++row)
        if (selection->isRowSelected(row))
            numbers.append(row + 1);
    return numbers;
}

void EditForm::resetTable()
{
    m_records->fillDefaults();
    updateStatusCount();
}

bool EditForm::readTable(const QString &path)
{
    m_records->read(path);
    updateStatusCount();
    if (m_records->rowCount() != RecordRows::kRecords) {
        m_ctx.inform(u"Ошибка! Число строк в таблице не равно 99!"_qs);
        return false;
    }
    return true;
}

void EditForm::updateStatusCount() { labStatusItogo->setText(RecordRows::statusText(m_records->statusCount())); }

void EditForm::selectAllRows(bool select)
{
    // Neither leaves a single row selected, so the panel stays on its record.
    if (m_records->rowCount() != RecordRows::kRecords)
        return;
    if (select)
        ListView->selectAll();
    else
        ListView->clearSelection();
}

void EditForm::rowSelected()
{
    // The panel shows the single highlighted row. Whenever a change of the selection leaves
    // exactly one row selected and that row is not the panel's record, the row is loaded: a
    // plain click on one row of several, or Ctrl+click taking the panel's row away, makes the
    // remaining row the single selection. Adding rows with Ctrl or Shift leaves the panel on
    // its record, and so does a change that leaves the panel's own row as the single one.
    const QList<int> selected = selectedRecords();
    if (selected.size() != 1)
        return;
    const int number = selected.first();
    if (number != m_ctx.record || !gbOtvet->isVisibleTo(this))
        loadRecord(number);
}

void EditForm::reselectRecord()
{
    const QModelIndex index = m_records->recordIndex(m_ctx.record);
    if (!index.isValid())
        return;
    // The row is selected again (alone) and the panel reloaded from it, even when it was the
    // only selected row already.
    ListView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    loadRecord(m_ctx.record);
}

bool EditForm::checkTestOpen(bool recordNeeded)
{
    if (eTestDescript->text().isEmpty() || m_ctx.testFile().isEmpty()) {
        m_ctx.inform(u"Ошибка! Отсутствует описание или название файла!"_qs);
        return false;
    }
    if (recordNeeded && (m_ctx.record < 1 || m_ctx.record > 99)) {
        m_ctx.inform(u"Ошибка строчки в таблице! Должна быть от 1 до 99! :-)"_qs);
        return false;
    }
    return true;
}

bool EditForm::shiftHeld() const
{
    return m_clickShift || QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

// --- Opening a test ---

void EditForm::openTest()
{
    m_records->clear();
    gbOtvet->hide();
    const IniFile ini(m_ctx.testFile());
    m_ctx.description = ini.readString(u"AAA", u"DESC").trimmed();
    m_ctx.comment = ini.readString(u"AAA", u"COMM");
    m_ctx.img = ini.readInt(u"AAA", u"IMG", 0);
    m_ctx.razb = ini.readInt(u"AAA", u"RAZB", 0);
    m_ctx.balls = ini.readInt(u"AAA", u"BALLS", 0);
    m_ctx.type = ini.readInt(u"AAA", u"TYPE", 0);
    m_ctx.dopinf = ini.readBool(u"AAA", u"DOPINF", false);
    showProperties();
    checkTestOpen(false);
    readTable(m_ctx.testFile());
    seRazbTest->setValue(qBound(0, m_ctx.razb, 3));
    showAnalysisType();
}

void EditForm::showProperties()
{
    eTestName->setText(m_ctx.testFile());
    eTestName->setCursorPosition(eTestName->text().size());
    eTestDescript->setText(m_ctx.description);
    eTestDescript->setCursorPosition(0);
    showComment();
    cbDopInf->setChecked(m_ctx.dopinf);
    showTestPicture();
    showSaveType();
    showPointsMode();
}

void EditForm::showComment()
{
    memComm->setPlainText(TestFolder::convertLineMarks(m_ctx.comment).replace(u"\r\n"_qs, u"\n"_qs));
}

void EditForm::showTestPicture()
{
    int type = m_ctx.img;
    QString file;
    if (type == 1)
        file = m_ctx.programDir + QLatin1String(TestFolder::kImage);
    else if (type == 2 && !m_ctx.testFolder().isEmpty())
        file = m_ctx.testFolder() + QLatin1String(TestFolder::kImage);
    else
        type = 0;
    QPixmap picture;
    if (type != 0 && (!QFileInfo::exists(file) || !picture.load(file)))
        type = 0;
    if (type == 0) {
        picture = Resources::builtinPicture();
        labImg->setText(u"Рисунок теста: Встроенный"_qs);
    } else {
        labImg->setText(u"Рисунок теста: "_qs + (type == 1 ? u"Стандартный"_qs : u"Собственный"_qs));
    }
    img->setPixmap(picture);
}

void EditForm::showSaveType()
{
    const QString caption = SaveType::shortCaption(m_ctx.type >= 0 && m_ctx.type <= 9 ? m_ctx.type : 0);
    butTypeTesta->setText(caption);
    // The longest caption is shown whole: the stretch of the bottom row gives way to it.
    butTypeTesta->setMinimumWidth(std::max(150, butTypeTesta->fontMetrics().horizontalAdvance(caption) + 16));
}

void EditForm::showAnalysisType()
{
    static const char16_t *const names[] = {u"Нет разбора", u"Неполный разбор", u"Полный разбор", u"Подробный разбор"};
    const int value = seRazbTest->value();
    labRazbTest->setText(QString::fromUtf16(names[value >= 1 && value <= 3 ? value : 0]));
    // White while the value differs from the saved type, the window colour when equal.
    seRazbTest->setStyleSheet(value != m_ctx.razb ? u"QSpinBox { background: white; }"_qs : QString());
}

void EditForm::showPointsMode()
{
    const int mode = m_ctx.balls >= 0 && m_ctx.balls <= 2 ? m_ctx.balls : 0;
    static const char16_t *const captions[] = {u"Нет баллов", u"Оценка", u"Сумма баллов"};
    sbBalls->setText(QString::fromUtf16(captions[mode]));
}

// --- Window events ---

void EditForm::activated()
{
    if (m_ctx.testsDirFailed) {
        m_ctx.inform(u"Ошибка создания директории для тестов!\r\nПриложение будет закрыто."_qs);
        m_ctx.testsDirFailed = false;
        QMetaObject::invokeMethod(qApp, &QApplication::quit, Qt::QueuedConnection);
        return;
    }
    // The favourite height may have changed in another window: the hints show the current one.
    for (RichForm *rich : findChildren<RichForm *>())
        rich->refreshFavouriteHint();
    butFocus->setFocus();
}

bool EditForm::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        activated();
    return QWidget::event(e);
}

void EditForm::installKeys()
{
    // Shortcuts of the window come before its controls.
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &EditForm::showAbout);
    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(f2, &QShortcut::activated, this, [this] {
        if (panelVisible())
            preview();
    });
    auto *save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(save, &QShortcut::activated, this, [this] {
        if (panelVisible())
            saveRecord();
    });
}

bool EditForm::eventFilter(QObject *watched, QEvent *e)
{
    // The keyboard state of a click on a button, for the buttons whose Shift+click differs.
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease)
        m_clickShift = static_cast<QMouseEvent *>(e)->modifiers().testFlag(Qt::ShiftModifier);
    else if (e->type() == QEvent::KeyPress)
        m_clickShift = false;
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (watched == labStatusItogo) {
            m_ctx.inform(labStatusItogo->text());
            return true;
        }
        if (watched == labVoprCount) {
            showMatchingSummaryBox();
            return true;
        }
    }
    // "Доп.информ." is clicked, not dragged: its press does not reach the panel behind it, which
    // would take it for the start of a window move.
    if (e->type() == QEvent::MouseButtonPress && watched == labDopInf
        && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton)
        return true;
    if (e->type() == QEvent::MouseButtonRelease && watched == labDopInf) {
        toggleDopInf();
        return true;
    }
    if (e->type() == QEvent::MouseButtonRelease && watched != ListView) {
        // After a click on a field, box or spin edit the invisible button takes the focus back.
        QMetaObject::invokeMethod(butFocus, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, e);
}

void EditForm::closeEvent(QCloseEvent *e)
{
    if (m_ctx.dialogs().question(u"Вопрос"_qs, u"Закрыть программу Vericraft?"_qs) == Answer::Yes)
        e->accept();
    else
        e->ignore();
}

void EditForm::showAbout()
{
    AboutContent content;
    content.text = u"Создание тестов для Veritor v" VERITOR_VERSION ""_qs;
    content.helpFile = m_ctx.programDir + u"Help/help.htm"_qs;
    m_ctx.dialogs().about(content);
}

// --- The test chooser and creating tests ---

void EditForm::openChooser()
{
    const int result = m_chooser->exec();
    if (result == NewTestForm::OpenTest)
        openTest();
    else if (result == NewTestForm::CreateTest)
        newTest();
}

QString EditForm::askDescription(const QString &current)
{
    const std::optional<QString> entry = m_ctx.dialogs().inputText(
        QString::fromUtf16(TestCreation::kDescriptionCaption), QString::fromUtf16(TestCreation::kDescriptionPrompt),
        current, TestCreation::kDescriptionLength);
    return entry ? TestCreation::cleanDescription(*entry) : current;
}

bool EditForm::createTestInCategory(const QString &description)
{
    const std::optional<QString> entry = m_ctx.dialogs().inputText(
        QString::fromUtf16(TestCreation::kFolderCaption), QString::fromUtf16(TestCreation::kFolderPrompt),
        TestCreation::proposedFolderName(description), TestCreation::kFolderNameLength);
    if (!entry)
        return false;
    const TestCreation::Result r = TestCreation::createTest(m_ctx.categoryFolder, description, *entry);
    if (!r.message.isEmpty())
        m_ctx.inform(r.message);
    if (!r.ok)
        return false;
    m_ctx.setTestFile(r.path);
    m_ctx.catalogueStale = true;
    return true;
}

void EditForm::newTest()
{
    const QString description = askDescription(QString());
    if (description.isEmpty() || !createTestInCategory(description)) {
        m_ctx.inform(QString::fromUtf16(TestCreation::kNotCreated));
        return;
    }
    m_ctx.description = description;
    m_ctx.comment.clear();
    m_ctx.dopinf = false;
    gbOtvet->hide();
    m_ctx.img = 0;
    m_ctx.razb = 0;
    m_ctx.balls = 0;
    m_ctx.type = 0;
    showProperties();
    seRazbTest->setValue(0);
    showAnalysisType();
    m_ctx.inform(u"Новый тест создан. Имя файла теста: \r\n"_qs + m_ctx.testFile());
    resetTable();
}
