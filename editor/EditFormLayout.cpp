// Building the main window: its controls, captions, hints and connections.

#include "EditForm.h"
#include "Version.h"

#include "AboutBox.h"
#include "BankForm.h"
#include "DragMove.h"
#include "editing/RecordTableModel.h"
#include "Resources.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Every button made here never takes the keyboard focus on click and is not auto-default, so Enter
// never presses it. Its hint is the tool tip that applyHints later hides and restores.
QPushButton *button(const QString &text, const QString &hint, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    return b;
}

// These line edits are display-only: the user cannot type into them, so their text changes only
// from code such as loadRecord and savePart.
QLineEdit *readOnlyField(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setReadOnly(true);
    return e;
}

} // namespace

// The build helpers only create widgets, and the code after them only places them. The helpers
// must therefore run before any layout call below, or null member pointers would be added.
// connectControls runs last because it needs every widget and the table's selection model.
void EditForm::buildWindow()
{
    // The maker's web address follows two blanks when the build names one.
    QString caption = u"Vericraft v" VERITOR_VERSION "  Редактирование и создание тестов"_qs;
    // With an empty web page the caption ends after the program title, with no trailing blanks.
    if (!AboutBox::webPage().isEmpty())
        caption += u"  "_qs + AboutBox::webPage();
    setWindowTitle(caption);
    setWindowIcon(Resources::appIcon());
    // The title bar has only close and minimize buttons. Together with the fixed size, the window
    // cannot be maximized or resized.
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setFixedSize(854, 534);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 4, 6, 4);
    root->setSpacing(4);
    buildTop();
    buildTable();
    buildPanel();
    buildBottom();

    auto *top = new QWidget(this);
    top->setObjectName(u"panTop"_qs);
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);

    // Top left: file, description, comment.
    auto *left = new QGridLayout;
    left->setHorizontalSpacing(4);
    left->setVerticalSpacing(3);
    left->addWidget(labTestName, 0, 0);
    // The file name spans columns 1 and 2 because its row has no "..." button. Rows 1 and 2 keep
    // column 2 for their buttons, and column 1 takes all the spare width.
    left->addWidget(eTestName, 0, 1, 1, 2);
    left->addWidget(labTestDescript, 1, 0);
    left->addWidget(eTestDescript, 1, 1);
    left->addWidget(sbSmenTestDescript, 1, 2);
    // The comment box is 52 pixels high, so its label and button are aligned to its top rather
    // than its middle.
    left->addWidget(labComm, 2, 0, Qt::AlignTop);
    left->addWidget(memComm, 2, 1);
    left->addWidget(sbComm, 2, 2, Qt::AlignTop);
    left->setColumnStretch(1, 1);
    topLayout->addLayout(left, 1);

    // Top right: chooser, About, points mode, picture, additional information, analysis.
    auto *right = new QGridLayout;
    right->setHorizontalSpacing(4);
    right->setVerticalSpacing(3);
    auto *buttonsRow = new QHBoxLayout;
    buttonsRow->addWidget(sbInfo, 1);
    buttonsRow->addWidget(BankForm::menuButton(*this)); // import and export of question banks
    buttonsRow->addWidget(sbHelp);
    // The chooser, bank menu and About buttons share row 0 across all three columns, and sbInfo
    // stretches to fill that row.
    right->addLayout(buttonsRow, 0, 0, 1, 3);
    // The points button and the additional-information row occupy columns 0 and 1 of rows 1 and 2,
    // beside the picture block in column 2.
    right->addWidget(sbBalls, 1, 0, 1, 2);
    auto *dop = new QHBoxLayout;
    dop->setSpacing(2);
    dop->addWidget(cbDopInf);
    dop->addWidget(labDopInf);
    dop->addStretch(1);
    right->addLayout(dop, 2, 0, 1, 2);
    auto *razb = new QHBoxLayout;
    razb->addWidget(seRazbTest);
    razb->addWidget(labRazbTest, 1);
    razb->addWidget(sbSohrTypRes);
    // The analysis row spans all three columns under the picture, and its label stretches between
    // the spin box and the save button.
    right->addLayout(razb, 3, 0, 1, 3);
    auto *pic = new QVBoxLayout;
    pic->setSpacing(2);
    auto *picRow = new QHBoxLayout;
    picRow->addWidget(labImg, 1);
    picRow->addWidget(sbImg);
    pic->addLayout(picRow);
    pic->addWidget(img, 0, Qt::AlignRight);
    // The picture block covers rows 1 and 2 of column 2, and the 64 by 48 preview is pushed to the
    // right edge under its caption and button.
    right->addLayout(pic, 1, 2, 2, 1);
    topLayout->addLayout(right);
    root->addWidget(top);

    auto *middle = new QHBoxLayout;
    middle->setSpacing(6);
    // The table gets all the width the editor panel leaves. The panel is fixed at 424 pixels and
    // hidden until loadRecord shows it, so at first the table fills the whole row.
    middle->addWidget(ListView, 1);
    middle->addWidget(gbOtvet);
    // Stretch 1 gives this row all the vertical space left after the top and bottom bars.
    root->addLayout(middle, 1);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(u"panBottom"_qs);
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->setSpacing(4);
    bottomLayout->addWidget(sbClearSelect);
    bottomLayout->addWidget(sbSelectAll);
    bottomLayout->addWidget(labStatusItogo);
    bottomLayout->addWidget(sbStatusOn);
    bottomLayout->addWidget(sbStatusOff);
    bottomLayout->addSpacing(6);
    bottomLayout->addWidget(cbHints);
    bottomLayout->addWidget(cbFont);
    bottomLayout->addStretch(1);
    bottomLayout->addWidget(butTypeTesta);
    bottomLayout->addWidget(sbMinim);
    bottomLayout->addWidget(sbClose);
    bottomLayout->addWidget(butFocus);
    root->addWidget(bottom);

    DragMove::install({this, top, bottom, labTestName, labTestDescript, labComm, labImg, labRazbTest, labStatusItogo,
                       gbOtvet, labBalls});
    connectControls();
}

void EditForm::buildTop()
{
    labTestName = new QLabel(u"Файл теста: "_qs, this);
    eTestName = readOnlyField(this);
    labTestDescript = new QLabel(u"Описание теста:"_qs, this);
    eTestDescript = readOnlyField(this);
    sbSmenTestDescript = button(u"..."_qs, u"Изменить описание теста (от 1 до 80 симв.)"_qs, this);
    labComm = new QLabel(u"Комментарий:"_qs, this);
    memComm = new QPlainTextEdit(this);
    memComm->setReadOnly(true);
    // With the scroll bar always on, the box keeps one text width whether or not the comment
    // overflows its 52-pixel height.
    memComm->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memComm->setFixedHeight(52);
    sbComm = button(u"..."_qs, u"Изменить комментарий теста (от 0 до 510 симв.)"_qs, this);
    for (QPushButton *b : {sbSmenTestDescript, sbComm})
        b->setFixedWidth(28);

    sbInfo =
        button(u"Выбрать или создать тест"_qs, u"Информация о созданных тестах и их описаниях, проводник"_qs, this);
    // Icons come from the current style's standard set, so their look follows the platform style.
    sbInfo->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    sbHelp = button(QString(), u"О программе (F1)"_qs, this);
    sbHelp->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    sbBalls = button(u"Нет баллов"_qs, u"Установить подсчет баллов для теста"_qs, this);
    labImg = new QLabel(u"Рисунок теста: "_qs, this);
    labImg->setToolTip(u"Тип рисунка для данного теста"_qs);
    sbImg =
        button(u"..."_qs,
               u"Выбрать рисунок, который будет показан при выборе\r\nданного теста в Veritor, и сохранить"_qs, this);
    sbImg->setFixedWidth(28);
    // The picture label has a fixed 64 by 48 size with scaled contents, so any picture set on it
    // is stretched to that box regardless of its aspect ratio.
    img = new QLabel(this);
    img->setFixedSize(64, 48);
    img->setScaledContents(true);
    img->setFrameShape(QFrame::Box);
    cbDopInf = new QCheckBox(this);
    // The box is disabled, so clicks cannot flip it. toggleDopInf sets its check from m_ctx.dopinf
    // after PropsCommands::toggleDopInf reports a change.
    cbDopInf->setEnabled(false);
    labDopInf = new QLabel(u"Доп.информ."_qs, this);
    labDopInf->setToolTip(u"Если установлен - при прохождении теста будет кнопка \"Дополн.информация\",\r\n"
                          u"при ее нажатии выводится окно с ОПИСАНИЕМ к вопросу."_qs);
    labRazbTest = new QLabel(u"Нет разбора"_qs, this);
    seRazbTest = new QSpinBox(this);
    // The range 0 to 3 gives one value per analysis type listed in the tool tip. showAnalysisType
    // follows the value as it changes, and the value is saved only through sbSohrTypRes.
    seRazbTest->setRange(0, 3);
    seRazbTest->setToolTip(
        u"Тип разбора результата для текущего теста.\r\n0: Нет разбора\r\n1: Неполный (для ошибочных "
        u"ответов)\r\n2: Полный (все описания подряд)\r\n3: Подробный (описания к правильным + неполный разбор)"_qs);
    sbSohrTypRes = button(QString(), u"Сохранить тип разбора результата"_qs, this);
    sbSohrTypRes->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
}

void EditForm::buildTable()
{
    m_records = new RecordTableModel(this);
    ListView = new QTreeView(this);
    ListView->setModel(m_records);
    ListView->setRootIsDecorated(false);
    ListView->setUniformRowHeights(true);
    // Several whole rows can be selected at once, and switchStatus acts on that selection.
    ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // There is no in-place editing: cells change only through the model calls that the editor
    // panel makes.
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->setAllColumnsShowFocus(true);
    QHeaderView *header = ListView->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionsClickable(false); // no sorting: the rows stay in record order
    header->setMinimumSectionSize(1);
    // The columns of the answer descriptions, marks, heights and matching carry data only.
    for (int column = RecordTableModel::column(RecordRows::Otv1); column <= RecordTableModel::column(RecordRows::Hei0);
         ++column)
        ListView->setColumnHidden(column, true);
    // The short columns are as wide as their captions; "Вопрос" takes what is left, so that
    // "Баллы" stays in view without a horizontal scroll also while the editor panel is shown.
    for (const int column : {0, RecordTableModel::column(RecordRows::Sts), RecordTableModel::column(RecordRows::Cnt),
                             RecordTableModel::column(RecordRows::Flg), RecordTableModel::column(RecordRows::Bls)})
        ListView->setColumnWidth(column, std::max(40, header->sectionSizeHint(column)));
    // Vpr is the only stretching column, because last-section stretching is off. The short columns
    // keep the widths set above, at least 40 pixels each.
    header->setSectionResizeMode(RecordTableModel::column(RecordRows::Vpr), QHeaderView::Stretch);
    // Selected rows keep the active highlight colors when the table loses focus. Clicks elsewhere
    // hand the focus to the invisible button, so without this the selection would mostly look
    // inactive.
    ListView->setStyleSheet(u"QTreeView::item:selected:!active { background: palette(highlight);"
                            u" color: palette(highlighted-text); }"_qs);
}

void EditForm::buildBottom()
{
    sbClearSelect = button(QString(), u"Снять выделение вопросов"_qs, this);
    sbClearSelect->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    sbSelectAll = button(QString(), u"Выделить все вопросы"_qs, this);
    sbSelectAll->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    labStatusItogo = new QLabel(u"Включено: 0\r\nИсключено: 0"_qs, this);
    // The minimum width fits the longer line with a two-digit count, so counts up to 99 do not
    // make the bar shift.
    labStatusItogo->setMinimumWidth(labStatusItogo->fontMetrics().horizontalAdvance(u"Исключено: 99 "_qs));
    labStatusItogo->setToolTip(u"Число вопросов с включенным статусом (т.е.будут заданы\r\nпри прохождении теста в "
                               u"Veritor)\r\n*Двойной клик - сообщение"_qs);
    sbStatusOn = button(u"Включить"_qs,
                        u"Включить статус у выделенных строчек вопросов\r\n(вопрос будет задан при "
                        u"прохождении теста)"_qs,
                        this);
    sbStatusOff = button(u"Исключить"_qs,
                         u"Снять статус у выделенных строчек\r\n(вопрос без статуса не будет задан "
                         u"при прохождении теста)"_qs,
                         this);
    cbHints = new QCheckBox(u"Подсказки"_qs, this);
    // Hints start on, and applyHints runs only on a toggle, so at start every tool tip set during
    // the build is shown.
    cbHints->setChecked(true);
    cbHints->setToolTip(u"Если снят - подсказки к компонентам не видны.\r\n*Для надписи \"Ответов\" подсказка всегда "
                        u"видна, \r\nв ней пишутся настройки соответствий"_qs);
    cbFont = new QCheckBox(u"Шрифт"_qs, this);
    butTypeTesta = button(u"Ручное сохранение"_qs, u"Выбрать и сохранить тип теста"_qs, this);
    butTypeTesta->setMinimumWidth(150);
    sbMinim = button(QString(), u"Свернуть"_qs, this);
    sbMinim->setIcon(style()->standardIcon(QStyle::SP_TitleBarMinButton));
    sbClose = button(u"Выход"_qs, u"Закрыть редактор (Alt + F4)"_qs, this);
    sbClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    // The focus button has no size and no frame, so it is invisible yet can still hold the
    // keyboard focus. It is not auto-default, so Enter does not press it.
    butFocus = new QPushButton(this);
    butFocus->setFixedSize(0, 0);
    butFocus->setFlat(true);
    butFocus->setAutoDefault(false);
}

void EditForm::buildPanel()
{
    gbOtvet = new QGroupBox(u"Редактор вопроса: "_qs, this);
    gbOtvet->setFixedWidth(424);
    // The panel stays hidden until loadRecord shows it, and panelVisible reports this state.
    gbOtvet->hide();
    auto *lay = new QVBoxLayout(gbOtvet);
    lay->setContentsMargins(6, 4, 6, 4);
    lay->setSpacing(3);

    // All five kind buttons share gbOtvet as parent, so auto-exclusivity lets only one be checked
    // at a time. setKind relies on this and briefly opens the group to clear them all.
    rbFlags = new QRadioButton(u"Флажки"_qs, gbOtvet);
    rbRadiobut = new QRadioButton(u"Радиокнопки"_qs, gbOtvet);
    rbSootv = new QRadioButton(u"Соответствия"_qs, gbOtvet);
    rbVvod = new QRadioButton(u"Ввод текста (без проверки)"_qs, gbOtvet);
    rbProvVvod = new QRadioButton(u"Проверяемый ввод текста"_qs, gbOtvet);
    rbFlags->setToolTip(u"Несколько ответов (от 2 до 8 вариантов ответа) "_qs);
    rbRadiobut->setToolTip(u"Один правильный ответ (от 2 до 8 вариантов ответа)"_qs);
    rbSootv->setToolTip(u"Создайте список соответствий ответам (кнопка \"Настроить\")"_qs);
    rbVvod->setToolTip(
        u"Только один вариант ответа - первый\r\n(установите высоту и, если нужно, небольшой текст в поле "
        u"ответа)\r\nБаллы не начисляются, правильность оценивает учитель."_qs);
    rbProvVvod->setToolTip(u"Только один вариант ответа - первый\r\n(установите высоту и описание, поле RTF для ввода "
                           u"ученика - пустое)\r\nНастройте список проверочных слов (кнопка \"Настроить\")"_qs);
    auto *kinds = new QGridLayout;
    kinds->setVerticalSpacing(0);
    kinds->addWidget(rbFlags, 0, 0);
    kinds->addWidget(rbRadiobut, 0, 1);
    kinds->addWidget(rbSootv, 0, 2);
    kinds->addWidget(rbVvod, 1, 0, 1, 2);
    kinds->addWidget(rbProvVvod, 1, 2);
    lay->addLayout(kinds);

    MemoVopr = new QPlainTextEdit(gbOtvet);
    MemoVopr->setReadOnly(true);
    MemoVopr->setFixedHeight(40);
    MemoVopr->setToolTip(u"Описание вопроса"_qs);
    butVopr = button(u">>>"_qs, u"Редактировать вопрос"_qs, gbOtvet);
    auto *question = new QGridLayout;
    question->setHorizontalSpacing(3);
    question->setVerticalSpacing(1);
    question->addWidget(MemoVopr, 0, 1);
    question->addWidget(butVopr, 0, 2);
    // Answer k + 1 sits in grid row k + 1, and index 0 to 7 of cbOtv, eOtv and butOtv stands for
    // answers 1 to 8. editPart and the tool tips use this plus-one numbering.
    for (int k = 0; k < 8; ++k) {
        cbOtv[k] = new QCheckBox(gbOtvet);
        cbOtv[k]->setToolTip(u"Установите, если ответ %1 - верный"_qs.arg(k + 1));
        eOtv[k] = readOnlyField(gbOtvet);
        eOtv[k]->setToolTip(u"Описание ответа %1"_qs.arg(k + 1));
        butOtv[k] =
            button(u">>"_qs, u"Редактировать ответ %1\r\nShift + клик: удалить данные ответа"_qs.arg(k + 1), gbOtvet);
        question->addWidget(cbOtv[k], k + 1, 0);
        question->addWidget(eOtv[k], k + 1, 1);
        question->addWidget(butOtv[k], k + 1, 2);
    }
    butVopr->setFixedWidth(40);
    for (QPushButton *b : butOtv)
        b->setFixedSize(40, 21);
    lay->addLayout(question);

    labVoprCount = new QLabel(u"Ответов: "_qs, gbOtvet);
    seCntOtv = new QSpinBox(gbOtvet);
    // The count range 1 to 8 matches the eight answer rows. The starting value 4 is replaced by
    // loadRecord before the panel is first shown.
    seCntOtv->setRange(1, 8);
    seCntOtv->setValue(4);
    seCntOtv->setFixedWidth(44);
    // These are only the first captions of the three favourite-count buttons. A Shift + click
    // replaces a caption with the current count in favouriteCount.
    const QStringList favourites{u"3"_qs, u"5"_qs, u"8"_qs};
    for (int i = 0; i < 3; ++i) {
        sbcnt[i] = button(favourites[i],
                          u"Установить избранное число ответов.\r\nShift + клик: запомнить текущее "
                          u"число ответов."_qs,
                          gbOtvet);
        sbcnt[i]->setFixedWidth(26);
    }
    labBalls = new QLabel(u"Баллы:"_qs, gbOtvet);
    seBalls = new QSpinBox(gbOtvet);
    // The value -1 means points per answer and is the only value below 0, so pointsChanged shows
    // sbBallsTable exactly when -1 is picked. The value 0 means no points.
    seBalls->setRange(-1, 100);
    seBalls->setFixedWidth(54);
    seBalls->setToolTip(u"Баллы за правильный ответ (0 - без баллов,\r\n-1 - баллы для каждого ответа)"_qs);
    sbBallsTable = button(u"Баллы"_qs,
                          u"При общих баллах за ответ, равных минус 1, можно настроить для\r\n"
                          u"радиокнопок число баллов за каждый ответ этого вопроса"_qs,
                          gbOtvet);
    // The button stays hidden until pointsChanged or kindChanged sees points of -1.
    sbBallsTable->hide();
    auto *counts = new QHBoxLayout;
    counts->setSpacing(3);
    counts->addWidget(labVoprCount);
    counts->addWidget(seCntOtv);
    for (QPushButton *b : sbcnt)
        counts->addWidget(b);
    counts->addSpacing(10);
    counts->addWidget(labBalls);
    counts->addWidget(seBalls);
    counts->addWidget(sbBallsTable);
    counts->addStretch(1);
    lay->addLayout(counts);

    cbVoprStatus = new QCheckBox(u"Статус вопроса"_qs, gbOtvet);
    cbVoprStatus->setToolTip(u"Установлен - вопрос будет задан при прохождении теста"_qs);
    sbNastrSootv =
        button(u"Настроить"_qs, u"Настроить список соответствий или\r\nпроверочных слов и сохранить "_qs, gbOtvet);
    sbQVvod = button(u"Быстрый ввод"_qs, u"Быстрый ввод: флажки ответов и высоты"_qs, gbOtvet);
    sbPrev = button(QString(), u"Предпросмотр (F2)"_qs, gbOtvet);
    sbPrev->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    auto *tools = new QHBoxLayout;
    tools->setSpacing(3);
    tools->addWidget(cbVoprStatus);
    tools->addStretch(1);
    tools->addWidget(sbNastrSootv);
    tools->addWidget(sbQVvod);
    tools->addWidget(sbPrev);
    lay->addLayout(tools);

    sbApply = button(u"Сохранить"_qs, u"Сохранить вопрос (Ctrl + S)"_qs, gbOtvet);
    sbApply->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    sbCancel = button(u"Обновить"_qs, u"Восстановить вопрос  и показать его в таблице"_qs, gbOtvet);
    sbCancel->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    sbDelVopr = button(u"Удалить"_qs,
                       u"Удалить описания вопроса и ответов, метки ответов, снять статус\r\nи удалить "
                       u"все файлы RTF текущего вопроса"_qs,
                       gbOtvet);
    sbDelVopr->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    auto *save = new QHBoxLayout;
    save->setSpacing(3);
    save->addWidget(sbApply);
    save->addWidget(sbCancel);
    save->addWidget(sbDelVopr);
    lay->addLayout(save);
    lay->addStretch(1);
}

// Connects each control to its handler and installs the window as event filter on the widgets that
// must give the focus back. Every widget has to be built before this runs.
void EditForm::connectControls()
{
    connect(sbInfo, &QPushButton::clicked, this, &EditForm::openChooser);
    connect(sbHelp, &QPushButton::clicked, this, &EditForm::showAbout);
    connect(sbSmenTestDescript, &QPushButton::clicked, this, &EditForm::changeDescription);
    connect(sbComm, &QPushButton::clicked, this, &EditForm::changeComment);
    connect(sbBalls, &QPushButton::clicked, this, &EditForm::editPointsMode);
    connect(sbImg, &QPushButton::clicked, this, &EditForm::changePicture);
    connect(sbSohrTypRes, &QPushButton::clicked, this, &EditForm::saveAnalysisType);
    connect(butTypeTesta, &QPushButton::clicked, this, &EditForm::changeSaveType);
    // The label follows the spin box as it changes, but nothing is written until sbSohrTypRes is
    // clicked.
    connect(seRazbTest, &QSpinBox::valueChanged, this, &EditForm::showAnalysisType);

    // The selection model exists only after buildTable has set the model, so this connection must
    // come after that call.
    connect(ListView->selectionModel(), &QItemSelectionModel::selectionChanged, this, &EditForm::rowSelected);
    connect(sbSelectAll, &QPushButton::clicked, this, [this] { selectAllRows(true); });
    connect(sbClearSelect, &QPushButton::clicked, this, [this] { selectAllRows(false); });
    connect(sbStatusOn, &QPushButton::clicked, this, [this] { switchStatus(true); });
    connect(sbStatusOff, &QPushButton::clicked, this, [this] { switchStatus(false); });
    connect(cbHints, &QCheckBox::toggled, this, [this](bool on) {
        applyHints(on);
        m_ctx.playSelectSound();
    });
    connect(cbFont, &QCheckBox::toggled, this, [this](bool on) {
        m_ctx.fontOn = on;
        m_ctx.playSelectSound();
    });
    connect(sbMinim, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(sbClose, &QPushButton::clicked, this, &QWidget::close);

    // Switching kinds emits toggled both for the button turned off and for the one turned on.
    // Checking on makes kindChanged run only once per switch.
    for (QRadioButton *rb : {rbFlags, rbRadiobut, rbSootv, rbVvod, rbProvVvod})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                kindChanged();
        });
    connect(seCntOtv, &QSpinBox::valueChanged, this, &EditForm::countChanged);
    connect(seBalls, &QSpinBox::valueChanged, this, &EditForm::pointsChanged);
    connect(butVopr, &QPushButton::clicked, this, [this] { editPart(0); });
    for (int k = 0; k < 8; ++k)
        connect(butOtv[k], &QPushButton::clicked, this, [this, k] { editPart(k + 1); });
    for (int i = 0; i < 3; ++i)
        connect(sbcnt[i], &QPushButton::clicked, this, [this, i] { favouriteCount(i, shiftHeld()); });
    connect(sbApply, &QPushButton::clicked, this, &EditForm::saveRecord);
    connect(sbCancel, &QPushButton::clicked, this, &EditForm::reloadRecord);
    connect(sbDelVopr, &QPushButton::clicked, this, &EditForm::deleteRecord);
    connect(sbPrev, &QPushButton::clicked, this, &EditForm::preview);
    connect(sbNastrSootv, &QPushButton::clicked, this, &EditForm::editMatchingList);
    connect(sbBallsTable, &QPushButton::clicked, this, &EditForm::editPointsTable);
    connect(sbQVvod, &QPushButton::clicked, this, &EditForm::quickInput);

    // Clicks on read-only fields, boxes and spin edits give the focus back to the invisible
    // button, so that F1, F2 and Ctrl+S keep reaching the window.
    const QList<QWidget *> focusReturners{eTestName,    eTestDescript, memComm,    MemoVopr, cbHints, cbFont,
                                          cbVoprStatus, rbFlags,       rbRadiobut, rbSootv,  rbVvod,  rbProvVvod,
                                          seRazbTest,   seCntOtv,      seBalls,    ListView};
    for (QWidget *w : focusReturners)
        w->installEventFilter(this);
    for (int k = 0; k < 8; ++k) {
        eOtv[k]->installEventFilter(this);
        cbOtv[k]->installEventFilter(this);
    }
    // Every button that is a child of the window when this runs gets the filter; a button created
    // later would not.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->installEventFilter(this);
    // These labels get the filter too, although labels take no focus; labStatusItogo's hint
    // mentions a double-click message.
    labStatusItogo->installEventFilter(this);
    labVoprCount->installEventFilter(this);
    labDopInf->installEventFilter(this);
}

void EditForm::applyHints(bool on)
{
    m_ctx.hintsOn = on;
    // Tool tips are kept in a property while hints are off, so that turning them on brings them back.
    const QList<QWidget *> widgets = findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        // cbHints keeps its own tip. labVoprCount keeps the matching summary that
        // updateMatchingHint writes into its tip, as the cbHints tip says.
        if (w == cbHints || w == labVoprCount)
            continue;
        if (on) {
            const QVariant saved = w->property("savedHint");
            // Only widgets with a stored tip are restored, and the property is then cleared, so
            // the next switch-off saves whatever tip is current at that moment.
            if (saved.isValid()) {
                w->setToolTip(saved.toString());
                w->setProperty("savedHint", QVariant());
            }
        } else if (!w->toolTip().isEmpty()) {
            w->setProperty("savedHint", w->toolTip());
            w->setToolTip(QString());
        }
    }
}
