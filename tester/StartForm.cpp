/*
 * The tester's main window, its choosing and start-up half: it builds every control, runs the
 * start sequence on the splash window, fills the category and test lists from the run session and
 * routes the command keys. The session owns the catalogue, the chosen test, the report and the
 * save type, and the window mirrors them into the two lists, the picture, the save-type button and
 * the result text. Control runs startUp, then scanCategories, categoryChosen and testChosen, while
 * m_busy and signal blockers keep a list being filled from firing choices halfway. Keys reach
 * keyPressEvent directly or through the event filter on the two lists, because every other control
 * is kept without focus.
 */
#include "StartForm.h"
#include "Version.h"

#include "AboutBox.h"
#include "BackgroundForm.h"
#include "DragMove.h"
#include "ExamLock.h"
#include "files/CaselessPath.h"
#include "files/DateText.h"
#include "HintTimes.h"
#include "KeyboardLayout.h"
#include "NameForm.h"
#include "PictureBox.h"
#include "Resources.h"
#include "SplashForm.h"
#include "TesterContext.h"
#include "TestForm.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

// The designed size, used as the normal size, centred on the screen.
static const QSize kDesignSize(820, 600);

// m_session is built from the context here because buildWindow hands its report document to RxRes,
// so the session must exist before the controls do.
StartForm::StartForm(TesterContext &ctx, QWidget *parent)
    : QWidget(parent)
    , m_ctx(ctx)
    , m_session(ctx.programDir, ctx.identity, ctx.settings, ctx.start.day, ctx.clock())
{
    setWindowTitle(u"Veritor"_qs);
    setWindowIcon(Resources::appIcon());
    HintTimes::apply(250, 10000);
    buildWindow();
    m_nameForm = new NameForm(ctx, this);
    // The test window is made without a parent, which is why the destructor deletes it by hand;
    // its end signal leads to runFinished.
    m_testForm = new TestForm(ctx);
    connect(m_testForm, &TestForm::finished, this, &StartForm::runFinished);
    setUpJournal();
    m_splash = new SplashForm;
    // Shift is read from the keyboard when the window is made; setShiftAtStart can still override
    // it later.
    m_shiftAtStart = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
    makeSettingsForm();

    labDat->setText(ctx.start.day);
    m_size.setNormal(WindowPlace::centred(this, kDesignSize));
    // Every size change of the toggle goes through setBounds, so the fixed-size rule there holds
    // for normal, large and exam bounds alike.
    m_size.place = [this](const QRect &bounds) { setBounds(bounds); };
    applyBounds();
    // m_choosing is forced to false first so that setChoosingView(true) does not return early and
    // really sets the visibility of both views' controls.
    m_choosing = false;
    setChoosingView(true);
    resetSaveTypeButton();
}

StartForm::~StartForm()
{
    // Both windows have no parent, so Qt would not delete them with this one.
    delete m_testForm;
    delete m_splash;
    // The report is the session's and goes before the window's children: the result box lets
    // go of it first.
    RxRes->setDocument(nullptr);
}

void StartForm::buildWindow()
{
    // Makes the given widget's own font bold, keeping its family and size.
    auto bold = [](QWidget *w) {
        QFont f = w->font();
        f.setBold(true);
        w->setFont(f);
    };
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    panTop = new QFrame(this);
    panTop->setFrameShape(QFrame::StyledPanel);
    auto *top = new QGridLayout(panTop);
    eName = new QLineEdit(panTop);
    eName->setReadOnly(true);
    eName->setFocusPolicy(Qt::NoFocus);
    eName->setPlaceholderText(u"Фамилия, имя, класс (группа)"_qs);
    bold(eName);
    sbUser = new QPushButton(u"Выбрать"_qs, panTop);
    sbUser->setToolTip(u"Ввести фамилию, имя, класс (группу)"_qs);
    labDir = new QLabel(u"Категория тестов: "_qs, panTop);
    comDir = new QComboBox(panTop);
    comDir->setMaxVisibleItems(16);
    labDesc = new QLabel(u"Выберите тест: "_qs, panTop);
    comb = new QComboBox(panTop);
    comb->setMaxVisibleItems(16);
    comb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    comDir->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    labTestNum = new QLabel(panTop);
    labDat = new QLabel(panTop);
    labDat->setToolTip(u"Название папки для сохранения результатов тестов"_qs);
    bold(labDat);
    rxlab = new QLabel(u"Результаты теста:"_qs, panTop);
    bold(rxlab);
    legend = new QWidget(panTop);
    auto *leg = new QGridLayout(legend);
    leg->setContentsMargins(0, 0, 0, 0);
    leg->setVerticalSpacing(0);
    // Three legend rows, each a bold word "Ответ" in the report's green, red or blue, beside the
    // meaning of that colour.
    const QStringList legendText{u"Правильный ответ"_qs, u"Неправильный ответ"_qs, u"Правильный, но не названный"_qs};
    const QColor legendColour[3] = {ReportColour::green, ReportColour::red, ReportColour::blue};
    for (int i = 0; i < 3; ++i) {
        auto *mark = new QLabel(u"Ответ"_qs, legend);
        mark->setStyleSheet(u"color: %1; font-weight: bold;"_qs.arg(legendColour[i].name()));
        leg->addWidget(mark, i, 0);
        leg->addWidget(new QLabel(legendText[i], legend), i, 1);
    }
    sbHelp = new QPushButton(style()->standardIcon(QStyle::SP_MessageBoxInformation), QString(), panTop);
    sbHelp->setToolTip(u"О программе, настройки теста"_qs);
    sbHelp->setFixedWidth(32);
    sbExp = new QPushButton(style()->standardIcon(QStyle::SP_DriveNetIcon), QString(), panTop);
    sbExp->setToolTip(u"Включен режим экспорта настроек"_qs);
    sbExp->setFixedWidth(32);
    // Hidden until export mode shows it; clicking it leaves that mode.
    sbExp->hide();

    // Row 0 holds the name (columns 0–2), the choose button, the folder date and the two small
    // buttons; the lists in rows 1–2 span the rest, and column 2 alone stretches.
    top->addWidget(eName, 0, 0, 1, 3);
    top->addWidget(sbUser, 0, 3);
    top->addWidget(labDat, 0, 4, Qt::AlignRight);
    top->addWidget(sbExp, 0, 5);
    top->addWidget(sbHelp, 0, 6);
    top->addWidget(labDir, 1, 0);
    top->addWidget(comDir, 1, 1, 1, 6);
    top->addWidget(labDesc, 2, 0);
    top->addWidget(comb, 2, 1, 1, 5);
    top->addWidget(labTestNum, 2, 6);
    top->addWidget(rxlab, 3, 0, Qt::AlignTop);
    top->addWidget(legend, 3, 1, 1, 6, Qt::AlignLeft);
    top->setColumnStretch(2, 1);
    root->addWidget(panTop);

    panCenter = new QFrame(this);
    // Page 0 is the picture (choosing view), page 1 the result text; testChosen switches back to
    // the picture.
    auto *centre = new QStackedLayout(panCenter);
    Image1 = new PictureBox(panCenter);
    RxRes = new QTextEdit(panCenter);
    // The text box shows the session's report document without owning it; the destructor detaches
    // it before the children go.
    RxRes->setDocument(m_session.report());
    RxRes->setReadOnly(true);
    RxRes->setFocusPolicy(Qt::NoFocus);
    RxRes->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    centre->addWidget(Image1);
    centre->addWidget(RxRes);
    root->addWidget(panCenter, 1);
    // Called here with default settings so the text has a font at once; startUp calls it again
    // once the settings are read.
    applyResultFont();

    panBottom = new QFrame(this);
    panBottom->setFrameShape(QFrame::StyledPanel);
    auto *bottom = new QHBoxLayout(panBottom);
    BitBtnClose = new QPushButton(u"Выход"_qs, panBottom);
    BitBtnClose->setToolTip(u"Закрыть программу"_qs);
    BitBtnMinim = new QPushButton(style()->standardIcon(QStyle::SP_TitleBarMinButton), QString(), panBottom);
    BitBtnMinim->setToolTip(u"Свернуть"_qs);
    BitBtnMinim->setFixedWidth(32);
    sbRefrRx = new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), QString(), panBottom);
    sbRefrRx->setToolTip(u"Обновить текст результатов: F5"_qs);
    sbHome = new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QString(), panBottom);
    sbHome->setToolTip(u"Прокрутка на начало текста: Home"_qs);
    sbEnd = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QString(), panBottom);
    sbEnd->setToolTip(u"Прокрутка на конец текста: End"_qs);
    for (QPushButton *b : {sbRefrRx, sbHome, sbEnd})
        b->setFixedWidth(32);
    butTypeTesta = new QPushButton(u" Тип сохранения"_qs, panBottom);
    butTypeTesta->setMinimumWidth(190);
    butSave = new QPushButton(u"Сохранить"_qs, panBottom);
    butSave->setToolTip(u"Сохранить результаты теста в файл RTF : Ctrl + S"_qs);
    BitBtnOK = new QPushButton(u"Начать тест"_qs, panBottom);
    bold(BitBtnOK);
    BitBtnOK->setMinimumWidth(140);
    sbMaxx = new QPushButton(style()->standardIcon(QStyle::SP_TitleBarMaxButton), QString(), panBottom);
    sbMaxx->setToolTip(u"На весь экран/нормально: F11"_qs);
    sbMaxx->setFixedWidth(32);
    bottom->addWidget(BitBtnClose);
    bottom->addWidget(BitBtnMinim);
    bottom->addWidget(sbRefrRx);
    bottom->addWidget(sbHome);
    bottom->addWidget(sbEnd);
    bottom->addStretch();
    bottom->addWidget(butTypeTesta);
    bottom->addWidget(butSave);
    bottom->addWidget(BitBtnOK);
    bottom->addWidget(sbMaxx);
    root->addWidget(panBottom);

    // Every widget except the two lists loses keyboard focus, so keys land on the window itself;
    // the lists keep focus for their arrows and letters.
    for (QWidget *w : findChildren<QWidget *>())
        if (w->focusPolicy() != Qt::NoFocus && !qobject_cast<QComboBox *>(w))
            w->setFocusPolicy(Qt::NoFocus);
    DragMove::install({panTop, panBottom, labDir, labDesc, labTestNum, rxlab});
    // Double-clicks on both panels and on the date label are caught in eventFilter to put the
    // window back into its size state.
    for (QWidget *w :
         {static_cast<QWidget *>(panTop), static_cast<QWidget *>(panBottom), static_cast<QWidget *>(labDat)})
        w->installEventFilter(this);
    // The lists' key presses go through eventFilter so command keys still reach the window while a
    // list has focus.
    comDir->installEventFilter(this);
    comb->installEventFilter(this);

    // These fire on every index change, which is why the list fills below block them.
    connect(comDir, &QComboBox::currentIndexChanged, this, &StartForm::categoryChosen);
    connect(comb, &QComboBox::currentIndexChanged, this, &StartForm::testChosen);
    connect(sbUser, &QPushButton::clicked, this, &StartForm::chooseName);
    connect(sbHelp, &QPushButton::clicked, this, &StartForm::showInformation);
    connect(sbExp, &QPushButton::clicked, this, &StartForm::leaveExportMode);
    connect(Image1, &PictureBox::clicked, this, &StartForm::focusMain);
    // Exit goes through close(), so closeEvent's questions apply to it too.
    connect(BitBtnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(BitBtnMinim, &QPushButton::clicked, this, [this] {
        focusMain();
        showMinimized();
    });
    connect(sbRefrRx, &QPushButton::clicked, this, &StartForm::refreshResult);
    connect(sbHome, &QPushButton::clicked, this, [this] { RxRes->verticalScrollBar()->setValue(0); });
    connect(sbEnd, &QPushButton::clicked, this,
            [this] { RxRes->verticalScrollBar()->setValue(RxRes->verticalScrollBar()->maximum()); });
    connect(butTypeTesta, &QPushButton::clicked, this, &StartForm::chooseSaveType);
    connect(butSave, &QPushButton::clicked, this, [this] { askToSave(Buttons::YesNo); });
    connect(BitBtnOK, &QPushButton::clicked, this, &StartForm::startRequest);
    connect(sbMaxx, &QPushButton::clicked, this, &StartForm::toggleFullScreen);
}

// ---------------------------------------------------------------- start-up

void StartForm::showCaption()
{
    // The supervisor's caption when ownCapt is set; otherwise the program name and version,
    // followed by the web page when that is not empty.
    QString caption =
        m_ctx.settings.ownCapt ? m_ctx.settings.capt : u"Veritor v" VERITOR_VERSION " Тестирование знаний"_qs;
    if (!m_ctx.settings.ownCapt && !AboutBox::webPage().isEmpty())
        caption += u' ' + AboutBox::webPage();
    setWindowTitle(caption);
}

void StartForm::applyResultFont()
{
    // The window's own font, 0, 3 or 4 points larger.
    QFont f = font();
    f.setBold(true);
    // pointSize() is -1 for a font sized in pixels, so 8 is taken as the base then. Example: base
    // 9 with startFont 1 gives 12; any startFont other than 1 or 2 adds nothing.
    const int base = f.pointSize() > 0 ? f.pointSize() : 8;
    f.setPointSize(base + (m_ctx.settings.startFont == 1 ? 3 : m_ctx.settings.startFont == 2 ? 4 : 0));
    RxRes->document()->setDefaultFont(f);
}

void StartForm::startUp(int pauseMs)
{
    // m_startingUp makes F12 (showSplash) do nothing during the sequence; m_busy makes testChosen
    // do nothing.
    m_startingUp = true;
    m_busy = true;
    hide();
    SplashForm &s = *m_splash;
    s.setTitle(u"Veritor v" VERITOR_VERSION "\rстарт "_qs + m_ctx.start.stamp);
    s.show();
    s.flush();

    s.setCaption(1, u"Чтение своих настроек"_qs);
    // The identity is read first because the settings read below takes it.
    m_ctx.identity.read(m_ctx.programDir);
    s.setResult(1, u"Comp ID = "_qs + QString::number(m_ctx.identity.compId),
                m_ctx.identity.compId == 0 ? SplashForm::Disc::Red : SplashForm::Disc::Lime);
    s.flush();

    s.setCaption(2, u"Чтение настроек ("_qs + (m_ctx.identity.bImp ? u"импорт)"_qs : u"локальные)"_qs));
    // Settings imported from elsewhere (bImp) show a yellow disc instead of lime.
    m_ctx.settingsFound = m_ctx.settings.read(m_ctx.identity, m_ctx.programDir);
    if (!m_ctx.settingsFound)
        s.setResult(2, u"Файл настроек не найден"_qs, SplashForm::Disc::Red);
    else
        s.setResult(2, u"Готово... "_qs, m_ctx.identity.bImp ? SplashForm::Disc::Yellow : SplashForm::Disc::Lime);
    s.flush();

    s.setCaption(3,
                 u"Чтение папки с тестами ("_qs + (m_ctx.settings.selectDirTest ? u"выбранная)"_qs : u"локальная)"_qs));
    showCaption();
    m_testForm->background()->pictures().build(m_ctx.programDir);
    // lay 0 leaves the keyboard layout alone, 1 selects English, any other value Russian.
    if (m_ctx.identity.lay != 0)
        KeyboardLayout::activate(m_ctx.identity.lay == 1 ? KeyboardLayout::English : KeyboardLayout::Russian);
    // Again, now that startFont is known from the settings.
    applyResultFont();

    m_startingUp = false;
    m_session.readDayCounter();
    showPicture(kNoneChosen);
    // m_busy is still true here and scanCategories restores it, so its own testChosen call does
    // nothing; the choice state is settled later by setChoosingView or the lists.
    const int found = scanCategories();
    // No tests found is red; otherwise a chosen test folder is yellow and the local one lime.
    s.setResult(3, u"Найдено тестов = "_qs + QString::number(found),
                found == 0                     ? SplashForm::Disc::Red
                : m_ctx.settings.selectDirTest ? SplashForm::Disc::Yellow
                                               : SplashForm::Disc::Lime);
    s.flush();
    m_busy = false;
    // The information button, and with it F1, exists only when blSsyl is above 0.
    sbHelp->setVisible(m_ctx.settings.blSsyl > 0);
    butTypeTesta->setVisible(m_ctx.settings.bType > 0 && m_choosing);
    if (pauseMs > 0) {
        // The start-up window stays a moment to be read. The window thread goes on meanwhile
        // (painting, timers); what the user does is left until the start window shows.
        QEventLoop pause;
        QTimer::singleShot(pauseMs, Qt::PreciseTimer, &pause, &QEventLoop::quit);
        // User input is excluded from this loop, so clicks and keys wait in the queue until the
        // loop ends.
        pause.exec(QEventLoop::ExcludeUserInputEvents);
    }
    s.close();
    // The exam dressing is applied before the window first shows.
    applyExamWindow();
    show();
    activateWindow();
    firstActivation();
    // Zero-delay timers run these once control is back in the event loop, after the window is
    // visible; the exam warning is queued before the journal offer.
    QTimer::singleShot(0, this, &StartForm::warnExamUnavailable);
    QTimer::singleShot(0, this, &StartForm::offerJournal);
}

void StartForm::firstActivation()
{
    // Any activation after the first only moves focus back to the window.
    if (m_activated) {
        focusMain();
        return;
    }
    m_activated = true;
    m_nameForm->setEntryMode(m_ctx.settings.user);
    m_nameForm->setGroups();
    eName->clear();
    // The participant is cleared together with the name field, so the session and the field agree.
    m_session.setParticipant({});
    focusMain();
    enterExportMode();
}

void StartForm::showSplash()
{
    if (m_startingUp)
        return;
    m_splash->show();
}

void StartForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Each later activation takes focus off any list, but not before firstActivation has run.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_activated)
        focusMain();
}

// ---------------------------------------------------------------- catalogue

int StartForm::scanCategories()
{
    // The previous busy state is kept so a call from startUp, already busy, stays busy after this
    // returns.
    const bool wasBusy = m_busy;
    m_busy = true;
    int found = 0;
    {
        const QSignalBlocker blockDir(comDir);
        const QSignalBlocker blockTests(comb);
        comDir->clear();
        comb->clear();
        found = m_session.scanCategories();
        for (const auto &c : m_session.categories())
            comDir->addItem(c.label());
        // No category is chosen after a scan, so the test list stays empty until the supervisor
        // picks one.
        comDir->setCurrentIndex(-1);
    }
    m_busy = wasBusy;
    // Brings the picture, test number and button tooltip to the no-test state, unless busy.
    testChosen();
    return found;
}

void StartForm::categoryChosen()
{
    // The button loses the previous test's caption and hint before the new category's tests
    // arrive.
    resetSaveTypeButton();
    {
        const QSignalBlocker block(comb);
        comb->clear();
        // The index may be -1 when the list was just cleared or reset by chooseTest.
        m_session.chooseCategory(comDir->currentIndex());
        for (const auto &t : m_session.tests())
            comb->addItem(t.desc);
        // No test is chosen after a category change; testChosen below then shows the no-test
        // state.
        comb->setCurrentIndex(-1);
    }
    testChosen();
    // Holding Ctrl leaves the focus on the list, for choosing again from the keyboard.
    if (!(QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier))
        focusMain();
}

void StartForm::resetSaveTypeButton()
{
    butTypeTesta->setText(u" Тип сохранения"_qs);
    butTypeTesta->setToolTip(QString());
}

void StartForm::testChosen()
{
    // Skipped while the catalogue is being read or filled.
    if (m_busy)
        return;
    static_cast<QStackedLayout *>(panCenter->layout())->setCurrentWidget(Image1);
    const int index = comb->currentIndex();
    const RunSession::TestChoice choice = m_session.chooseTest(index);
    // Anything short of a chosen test resets the number, picture and hint; only a test that is
    // listed but missing beeps.
    if (choice != RunSession::TestChoice::Chosen) {
        labTestNum->clear();
        showPicture(kNoneChosen);
        butTypeTesta->setToolTip(u"Тест не выбран"_qs);
        if (choice == RunSession::TestChoice::Missing)
            m_ctx.sound().beep();
        return;
    }
    // The number shown is 1-based: index 0 shows "Тест N 1".
    labTestNum->setText(u"Тест N "_qs + QString::number(index + 1));
    showPicture(m_session.properties().img);
    applySaveType(m_session.properties().type);
    if (!(QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier))
        focusMain();
}

void StartForm::showPicture(int type)
{
    // IMG 0 built-in, 1 standard, 2 own; any other value of a test (IMG=-1 too) is built-in.
    if (type == kNoneChosen)
        type = m_ctx.settings.ownZast ? 1 : 0;
    // A failed load, or any type other than 1 and 2, leaves the pixmap null, and the built-in
    // picture is used.
    QPixmap picture;
    if (type == 2)
        picture.load(TestFolder::filePath(m_session.testFolder(), TestFolder::kImage));
    else if (type == 1)
        picture.load(TestFolder::filePath(m_ctx.programDir, TestFolder::kImage));
    if (picture.isNull())
        picture = Resources::builtinPicture();
    Image1->setPicture(picture);
}

void StartForm::applySaveType(int code)
{
    // The session takes the type, and with it whether a save by hand is possible.
    m_session.setSaveType(code);
    // balls selects the button caption and the hint; qBound keeps any value outside 0–2 on the
    // nearest hint, so 5 gives the sum-of-points hint and -1 none.
    const int balls = m_session.properties().balls;
    butTypeTesta->setText(ResultsStore::buttonCaption(code, balls));
    static const char16_t *const hints[3] = {u"Нет подсчета баллов", u"Подсчет баллов для теста: тип ОЦЕНКА",
                                             u"Подсчет баллов для теста: тип СУММА БАЛЛОВ"};
    butTypeTesta->setToolTip(QString::fromUtf16(hints[qBound(0, balls, 2)]));
}

bool StartForm::chooseTest(const QString &categoryAndFolder)
{
    const QString given = QDir::fromNativeSeparators(categoryAndFolder);
    // With no slash, left(-1) returns the whole text as the category and the folder is empty;
    // "Math/Alg1" gives category "Math" and folder "Alg1".
    const qsizetype slash = given.indexOf(u'/');
    const QString category = given.left(slash);
    const QString folder = slash < 0 ? QString() : given.mid(slash + 1);
    const int c = m_session.findCategory(category);
    if (c >= 0) {
        // Setting the index fires categoryChosen, which fills the test list, so findTest searches
        // the category just chosen.
        comDir->setCurrentIndex(c);
        const int t = m_session.findTest(folder);
        if (t >= 0) {
            // This fires testChosen, which loads the test's picture and save type.
            comb->setCurrentIndex(t);
            return true;
        }
        // A category whose test is not found is unselected again before the warning.
        comDir->setCurrentIndex(-1);
    }
    // The message quotes the text as given, native separators included.
    m_ctx.dialogs().warning(u"Veritor"_qs, u"Тест не найден: "_qs + categoryAndFolder
                                               + u"\r\nВыберите категорию и тест из списка."_qs);
    return false;
}

// ---------------------------------------------------------------- views and commands

bool StartForm::setChoosingView(bool choosing)
{
    // Nothing is redone when the view already matches.
    if (m_choosing == choosing)
        return false;
    m_choosing = choosing;
    for (QWidget *w : std::initializer_list<QWidget *>{labDesc, sbUser, labDir, comDir, labTestNum, comb})
        w->setVisible(choosing);
    rxlab->setVisible(!choosing);
    legend->setVisible(!choosing);
    for (QWidget *w : {sbHome, sbEnd, sbRefrRx})
        w->setVisible(!choosing);
    butTypeTesta->setVisible(choosing && m_ctx.settings.bType > 0);
    // The save button appears in the result view only while the session says a save by hand is
    // possible.
    butSave->setVisible(!choosing && m_session.savePossible());
    // With swSize, the result view goes large and the choosing view normal; exam mode keeps its
    // whole-screen bounds.
    if (m_ctx.settings.swSize && !examOn() && m_size.isLarge() != !choosing)
        m_size.setLarge(!choosing);
    // Returning to choosing re-applies the chosen test's picture and save type.
    if (choosing)
        testChosen();
    return true;
}

void StartForm::setParticipant(const Participants::Participant &p)
{
    m_session.setParticipant(p);
    eName->setText(p.display());
}

void StartForm::chooseName()
{
    // In the result view the choose button is hidden, so Shift+F9 does nothing there once the
    // window has been activated.
    if (!sbUser->isVisible() && m_activated)
        return;
    Participants::Participant p = m_session.participant();
    if (m_nameForm->ask(p))
        setParticipant(p);
}

void StartForm::showInformation()
{
    // Guards F1, which bypasses the button: only when the button shows (blSsyl above 0).
    if (!sbHelp->isVisible())
        return;
    const TesterSettings &s = m_ctx.settings;
    // The leading empty string makes the text begin with a blank line.
    const QStringList lines{
        QString(),
        u"---\r\nНастройки:\r\nСохранено тестов за день: "_qs + QString::number(m_session.dayCounter()),
        u"CompID: "_qs + QString::number(m_ctx.identity.compId),
        u"Лимит времени теста: "_qs + (s.limTime ? QString::number(s.cntTime) + u" мин."_qs : u"<Нет лимита>"_qs),
        u"Лимит вопросов: "_qs + QString::number(s.limVpr),
        u"Кнопка \"Пропустить\": "_qs + (s.skip ? u"<Видна>"_qs : u"<Не видна>"_qs),
        u"Перемешивание вопросов: "_qs + (s.arSort ? u"<Включено>"_qs : u"<Снято>"_qs),
        u"Формат результата: "_qs + (s.qFormat ? u"<Короткий>"_qs : u"<Полный>"_qs),
    };
    AboutContent content;
    content.text = lines.join(u"\r\n"_qs);
    content.helpFile = CaselessPath::find(m_ctx.programDir, u"Help/help.htm"_qs);
    // Links are offered for every blSsyl other than 1.
    content.links = s.blSsyl != 1;
    m_ctx.dialogs().about(content);
    focusMain();
}

void StartForm::showTestInformation()
{
    // A test counts as chosen only when both the session's category and its test file are
    // non-empty.
    const bool chosen = !m_session.category().isEmpty() && !m_session.testFile().isEmpty();
    m_ctx.dialogs().information(u"Информация о выбранном тесте"_qs, chosen
                                                                        ? u"Тип сохранения: "_qs + butTypeTesta->text()
                                                                              + u"\r\r"_qs + butTypeTesta->toolTip()
                                                                        : u"Тест не выбран"_qs);
}

void StartForm::unblock()
{
    // Only a disabled start button asks for the admin password; an enabled one leaves Shift+F3
    // without effect.
    if (BitBtnOK->isEnabled())
        return;
    const auto accept = [this](const QString &entry) { return m_ctx.adminPasswordMatches(entry); };
    if (m_ctx.dialogs().adminPassword(u"Разблокировать кнопку \"Начать тест\""_qs, accept)) {
        BitBtnOK->setEnabled(true);
        m_ctx.play(u"sndNext"_qs);
    }
}

void StartForm::chooseSaveType()
{
    // Needs a chosen test and the button shown (choosing view with bType above 0); bType 2 also
    // asks for the admin password.
    if (m_session.testFile().isEmpty() || !butTypeTesta->isVisible())
        return;
    if (m_ctx.settings.bType == 2) {
        const auto accept = [this](const QString &entry) { return m_ctx.adminPasswordMatches(entry); };
        if (!m_ctx.dialogs().adminPassword(u"Сменить тип сохранения теста"_qs, accept))
            return;
    }
    // A cancelled dialog gives no code, and the current type stays.
    if (const auto code = m_ctx.dialogs().chooseSaveType(m_session.saveType().code))
        applySaveType(*code);
    focusMain();
}

void StartForm::toggleFullScreen()
{
    if (examOn())
        return; // the window fills the screen for as long as exam mode is on
    m_size.toggle();
}

void StartForm::applyBounds()
{
    const QScreen *screen = WindowPlace::screenOf(this);
    // In exam mode the whole screen's geometry is used; with no screen found the toggle's own size
    // applies.
    if (examOn() && screen)
        setBounds(screen->geometry());
    else
        m_size.apply();
}

void StartForm::setBounds(const QRect &bounds)
{
    RxRes->setUpdatesEnabled(false);
    // The fixed size is set first, since setGeometry is held to the old minimum and maximum size
    // otherwise.
    setFixedSize(bounds.size());
    setGeometry(bounds);
    RxRes->setUpdatesEnabled(true);
}

void StartForm::refreshResult()
{
    // Guards F5: only in the result view, where the button shows.
    if (!sbRefrRx->isVisible())
        return;
    RxRes->viewport()->update();
    m_ctx.play(u"sndBook"_qs);
}

void StartForm::focusMain() { setFocus(); }

void StartForm::scrollResult(int lines, bool pages)
{
    QScrollBar *bar = RxRes->verticalScrollBar();
    // lines gives direction and count: -1 with pages set moves up one page step, 1 without moves
    // down one line.
    bar->setValue(bar->value() + lines * (pages ? bar->pageStep() : bar->singleStep()));
}

void StartForm::keyPressEvent(QKeyEvent *event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // The scrolling keys act only while the result text is visible, that is, in the result view.
    const bool result = RxRes->isVisible();
    switch (event->key()) {
    case Qt::Key_PageUp:
        if (result)
            scrollResult(-1, true);
        return;
    case Qt::Key_PageDown:
        if (result)
            scrollResult(1, true);
        return;
    case Qt::Key_Home:
        if (result)
            sbHome->click();
        return;
    case Qt::Key_End:
        if (result)
            sbEnd->click();
        return;
    // F7 and F8 scroll one line, or a page with Shift.
    case Qt::Key_F7:
        if (result)
            scrollResult(-1, shift);
        return;
    case Qt::Key_F8:
        if (result)
            scrollResult(1, shift);
        return;
    case Qt::Key_S:
        // Ctrl+S saves only when the save button is shown and enabled.
        if (ctrl && butSave->isVisible() && butSave->isEnabled())
            askToSave(Buttons::YesNo);
        return;
    case Qt::Key_F1: showInformation(); return;
    case Qt::Key_F2: settingsCommand(); return;
    case Qt::Key_F3:
        if (shift)
            unblock();
        return;
    case Qt::Key_F5: refreshResult(); return;
    case Qt::Key_F6: showTestInformation(); return;
    case Qt::Key_F9:
        if (shift)
            chooseName();
        else
            startRequest();
        return;
    case Qt::Key_F11: toggleFullScreen(); return;
    case Qt::Key_F12: showSplash(); return;
    default: break;
    }
    // Keys handled above return without reaching the base class.
    QWidget::keyPressEvent(event);
}

bool StartForm::eventFilter(QObject *watched, QEvent *event)
{
    // Double-clicking the panels or the date puts the window back into its current size state, or
    // whole-screen in exam mode.
    if (event->type() == QEvent::MouseButtonDblClick
        && (watched == panTop || watched == panBottom || watched == labDat)) {
        applyBounds();
        return true;
    }
    if (event->type() == QEvent::KeyPress && (watched == comDir || watched == comb)) {
        // The lists keep their arrows and letters; every command key still reaches the window.
        auto *key = static_cast<QKeyEvent *>(event);
        const int k = key->key();
        // Only F1–F12, PageUp, PageDown and Ctrl+S are taken from the lists; Home, End, arrows and
        // letters stay with the list.
        if ((k >= Qt::Key_F1 && k <= Qt::Key_F12) || k == Qt::Key_PageUp || k == Qt::Key_PageDown
            || (k == Qt::Key_S && (key->modifiers() & Qt::ControlModifier))) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void StartForm::closeEvent(QCloseEvent *event)
{
    // Once m_closeRequested is set, closing goes through without any question.
    if (m_closeRequested) {
        event->accept();
        return;
    }
    // While a run is on the window stays, and the test is asked to stop instead.
    if (m_testForm->running()) {
        event->ignore();
        m_testForm->requestStop();
        return;
    }
    // An unsaved result adds what the journal says of it to the question.
    const QString ask = resultUnsaved() ? u"Результат не сохранён. Закрыть программу?\r\n\r\n"_qs + journalNote()
                                        : u"Закрыть программу?"_qs;
    // The default answer is No, so Enter alone does not close the program.
    if (m_ctx.dialogs().question(u"Выход из Veritor"_qs, ask, Buttons::YesNo, Icon::Warning, Answer::No)
        != Answer::Yes) {
        event->ignore();
        return;
    }
    // The parentless test and splash windows are closed along with this one.
    m_testForm->close();
    m_splash->close();
    event->accept();
}

// The report as plain text, without its colours.
QString StartForm::resultText() const { return RxRes->toPlainText(); }
