// The settings window's three pages: their controls, captions, limits, hints and dependencies.
#include "SettingsForm.h"

#include "TesterContext.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

using SettingsRules::Folder;

namespace {

// Makes an unparented checkbox with a caption and tooltip; it gets its parent when its layout is
// installed on a widget. With tri set, the box cycles through a third, partially checked state,
// which several settings use as a separate middle value, so code that reads them must use
// checkState rather than isChecked.
QCheckBox *check(const QString &text, const QString &hint, bool tri = false)
{
    auto *b = new QCheckBox(text);
    b->setTristate(tri);
    b->setToolTip(hint);
    return b;
}

// The range is inclusive, and QSpinBox clamps both typed and programmatically set values into it,
// so for example seTestTime can never hold 0. The fixed width of 70 pixels keeps the narrow boxes
// tight beside their captions in the rows built below.
QSpinBox *spin(int lo, int hi, const QString &hint)
{
    auto *s = new QSpinBox;
    s->setRange(lo, hi);
    s->setToolTip(hint);
    s->setFixedWidth(70);
    return s;
}

// No separator is inserted between programDir and the folder name, only after the name, so the
// result is a well-formed folder path only when programDir already ends in one.
QString local(const TesterContext &ctx, Folder f) { return ctx.programDir + SettingsRules::folderName(f) + u'/'; }

} // namespace

// Creates every main-page control as a member, lays them out in two columns inside gbMain, and
// wires the signals. Controls get no values here. The returned group box becomes owned by whatever
// layout the caller adds it to.
QWidget *SettingsForm::buildMainPage()
{
    gbMain = new QGroupBox(u"Основные настройки"_qs);
    cbArSort = check(u"Перемешивать вопросы"_qs, u"Если установлен - в начале теста вопросы будут перемешаны"_qs);
    cbQFormat = check(
        u"Короткий формат результата"_qs,
        u"Если установлен - в результаты выводится только ОПИСАНИЕ вопроса.\nЕсли снят - выводятся вопрос и ответы в формате RTF "_qs);
    // As a tristate box, each of its three states has its own meaning: unchecked hides the button,
    // partial shows it with links blocked, and checked shows it.
    cbBlSsylF1 = check(
        u"Кнопка \"О программе\""_qs,
        u"Снят - кнопка <справа-вверху> не видна\n50/50 - видна,  блокированы ссылки E-Mail, справка, сайт\nУстановлен - видна"_qs,
        true);
    cbButType = check(
        u"Кнопка \"Тип сохранения\""_qs,
        u"Установлен (рекоменд): эта кнопка видна + запрос пароля при нажатии\n50/50: также видна, но пароль не спрашивается\nСнят: кнопка не видна.\n*При нажатии F6 в Veritor - информация о\nтипе сохранения/подсчете баллов для данного теста"_qs,
        true);
    cbLimTim = check(
        u"Лимит времени теста  "_qs,
        u"Если снят: при прохождении теста показывается сколько времени прошло\nЕсли установлен: задать лимит времени (сколько осталось от 1 до 99 мин)  "_qs);
    // Minutes of the time limit; applyDependencies shows this box only while cbLimTim is checked.
    seTestTime = spin(1, 99, u"От 1 до 99 мин"_qs);
    seLimitVopr = spin(1, 99, u"От 1 до 99"_qs);
    cbUser = check(
        u"Ввод имени, класса"_qs,
        u"Установлен: только выбор из списка (группа, имя и фамилия)\n50/50: только ввод вручную\nСнят: разрешено переключать тип ввода"_qs,
        true);
    cbCapt = check(u"Свой заголовок"_qs,
                   u"Установлен - установить свой заголовок для Veritor\nСнят - стандартный заголовок"_qs);
    eCapt = new QLineEdit;
    eCapt->setToolTip(u"Свой заголовок"_qs);
    cbOwnZast = check(
        u"Своя заставка"_qs,
        u"Установлен: вместо стандартной заставки Veritor\nбудет загружен рисунок Image.jpg из папки с файлом программы.\n*Этот же рисунок показывается при выборе теста, если\n в нем установлен тип рисунка \"Стандартный\""_qs);
    cbOneTestZap = check(
        u"Только один тест за один запуск"_qs,
        u"Установлен - кнопка \"Начать тест\" доступна только для однократного нажатия.\nЕсли тест проведен, кнопка заблокирована, а требуется еще 1 тест -\nнажмите в основном окне Shift + F3, или перезапустите Veritor"_qs);
    cbPercentsOwn = check(
        u"Проценты выставления оценки ->>"_qs,
        u"Если снят - в тесте, где выставляется оценка, она будет\nвыставлена по шагу 20% (0..19 -> [1], 20..39 -> [2] и т.д.)\nУстановлен - определите свои проценты оценки результата."_qs);
    // The four threshold ranges are staggered by one (1..96, 2..97, 3..98, 4..99), so a strictly
    // rising set of thresholds such as 96, 97, 98, 99 still fits below 100. The ranges alone do
    // not stop a lower box from exceeding a higher one.
    seOts1 = spin(1, 96, u"от 1% до 96%"_qs);
    seOts2 = spin(2, 97, u"от 2% до 97%"_qs);
    seOts3 = spin(3, 98, u"от 3% до 98%"_qs);
    seOts4 = spin(4, 99, u"от 4% до 99%"_qs);
    cbBgMain = check(
        u"Включить BackGrounds"_qs,
        u"Снят: нет рисунка при прохождении теста\n50/50: фоновое окно на весь экран\nУстановлен: показывать рисунки"_qs,
        true);
    cbBGRandom = check(u"Перемешивать рисунки"_qs,
                       u"Установлен: перемешать BackGrounds в начале теста\nСнят: рисунки подряд, по номерам"_qs);
    cbBackgrSmen = check(
        u"Менять BackGround (сек.):"_qs,
        u"Снят: рисунок не меняется\n50/50: рисунок меняется при переходе к следующему вопросу\nУстановлен: определить время от 3 сек до 1800 сек (30 минут)"_qs,
        true);
    // Seconds between background changes; this box is enabled only while cbBackgrSmen is fully
    // checked.
    seBackgrTime = spin(3, 1800, u"от 3 до 1800 сек."_qs);
    cbBackGrZv = check(u"Играть звук при смене BackGround"_qs, QString());
    cbBlockRazb = check(
        u"Блокировать разбор результата"_qs,
        u"Установлен - разбор результата не производится.\nСнят ( рекоменд.) - тип разбора определен в самом тесте"_qs);
    cbExchOtv = check(
        u"Перемешивать ответы"_qs,
        u"*Кроме ввода с клавиатуры\nЕсли установлен - ответы на вопрос поменяются местами в случайном порядке"_qs);
    cbSkip = check(
        u"Кнопка \"Пропустить\""_qs,
        u"Установлен - кнопка \"Пропустить\" видна, тестируемый нажимает ее, если не знает ответа.\nПропущенный вопрос считается как неправильный.\nСнят - кнопка \"Пропустить\" не видна"_qs);
    cbSwitchSize = check(
        u"Автоустановка размера окна"_qs,
        u"Установлен ( рекоменд.):  \n при выборе теста из списка - обычный размер окна,\n при завершении теста - на весь экран"_qs);
    cbShrift = check(
        u"Увеличивать шрифт"_qs,
        u"Снят: не менять шрифт результатов\n50/50: увеличенный на 3 пункта\nУстановлен: увеличенный на 4 пункта"_qs,
        true);
    cbPar = check(u"Пароль на вход в настройки"_qs,
                  u"Установлен - для входа в данные настройки (F2)\nтребуется ввод пароля"_qs);
    cbExam =
        check(u"Режим экзамена"_qs,
              u"Установлен - окна тестера занимают весь экран поверх других окон,\nво время теста клавиатура и мышь "
              "не переходят к другим программам,\nпопытки покинуть тест записываются в отчет.\n"
              "Изменение требует пароля администратора"_qs);
    sbCaptApply = new QPushButton(u"Сохранить"_qs);
    sbCaptApply->setToolTip(u"Сохранить основные настройки в файл настроек [ VeriOpt.ini ]: Ctrl + S"_qs);
    sbComm = new QPushButton(u"Комментарий"_qs);
    sbComm->setToolTip(u"Комментарий к текущему тесту: F6\nВозможны рекомендации по настройкам"_qs);

    // Puts the widgets left to right, followed by a stretch that keeps them packed at the left.
    // The returned layout has no parent until addLayout takes it.
    auto row = [](std::initializer_list<QWidget *> ws) {
        auto *h = new QHBoxLayout;
        for (QWidget *w : ws)
            h->addWidget(w);
        h->addStretch();
        return h;
    };
    auto *labLimit = new QLabel(u"Лимит вопросов : "_qs);

    // Rows 0..3 pair a label with a threshold box. Row 4 has only a label and no box, because the
    // top grade always runs up to 100%.
    panOts = new QGroupBox;
    auto *ots = new QGridLayout(panOts);
    // The boxes and labels line up by index: otsLabels[i] captions otsBoxes[i].
    const std::array<QSpinBox *, 4> otsBoxes{seOts1, seOts2, seOts3, seOts4};
    const QStringList otsLabels{u"[ 1 ]  От 0% до:"_qs, u"[ 2 ]  До:"_qs, u"[ 3 ]  До:"_qs, u"[ 4 ]  До:"_qs};
    for (int i = 0; i < 4; ++i) {
        ots->addWidget(new QLabel(otsLabels[i]), i, 0);
        ots->addWidget(otsBoxes[i], i, 1);
    }
    ots->addWidget(new QLabel(u"[ 5 ]  До 100%"_qs), 4, 0);

    auto *leftCol = new QVBoxLayout;
    for (QWidget *w : {cbArSort, cbQFormat, cbBlSsylF1, cbButType})
        leftCol->addWidget(w);
    leftCol->addLayout(row({cbLimTim, seTestTime}));
    leftCol->addLayout(row({labLimit, seLimitVopr}));
    leftCol->addWidget(cbUser);
    leftCol->addLayout(row({cbCapt, eCapt}));
    leftCol->addWidget(cbOwnZast);
    leftCol->addWidget(cbOneTestZap);
    leftCol->addWidget(cbPercentsOwn);
    leftCol->addWidget(panOts);
    leftCol->addStretch();

    auto *rightCol = new QVBoxLayout;
    rightCol->addWidget(cbBgMain);
    rightCol->addWidget(cbBGRandom);
    rightCol->addLayout(row({cbBackgrSmen, seBackgrTime}));
    rightCol->addWidget(cbBackGrZv);
    for (QWidget *w : {cbBlockRazb, cbExchOtv, cbSkip, cbSwitchSize, cbShrift, cbPar, cbExam})
        rightCol->addWidget(w);
    rightCol->addStretch();
    // The stretch added just before this row pushes the save and comment buttons to the bottom of
    // the right column.
    rightCol->addLayout(row({sbCaptApply, sbComm}));

    // Passing gbMain installs the layout on it, which reparents every widget in both columns,
    // including nested layouts, to the group box.
    auto *cols = new QHBoxLayout(gbMain);
    cols->addLayout(leftCol);
    cols->addSpacing(16);
    cols->addLayout(rightCol);

    // Only these five boxes drive applyDependencies. stateChanged fires on every state change, so
    // moving a tristate box into or out of its partial state also refreshes the dependent
    // controls.
    for (QCheckBox *b : {cbLimTim, cbCapt, cbPercentsOwn, cbBgMain, cbBackgrSmen})
        connect(b, &QCheckBox::stateChanged, this, &SettingsForm::applyDependencies);
    connect(sbCaptApply, &QPushButton::clicked, this, &SettingsForm::saveMain);
    connect(cbExam, &QCheckBox::toggled, this, &SettingsForm::examToggled);
    connect(sbComm, &QPushButton::clicked, this, &SettingsForm::showComment);
    return gbMain;
}

// Recomputes visibility, read-only and enabled states from the current checkbox states alone. It
// keeps no state of its own, so calling it again gives the same result.
void SettingsForm::applyDependencies()
{
    seTestTime->setVisible(cbLimTim->isChecked());
    // Read-only keeps the caption text visible and selectable. The base colour marks the mode:
    // pale yellow when editable, light grey when locked.
    eCapt->setReadOnly(!cbCapt->isChecked());
    QPalette pal = eCapt->palette();
    pal.setColor(QPalette::Base, cbCapt->isChecked() ? QColor(255, 255, 204) : QColor(Qt::lightGray));
    eCapt->setPalette(pal);
    panOts->setEnabled(cbPercentsOwn->isChecked());
    // Only a full check counts. Example: when cbBgMain is partial (a full-screen background
    // window), pictures is false, so cbBGRandom, cbBackgrSmen, seBackgrTime and cbBackGrZv are all
    // hidden.
    const bool pictures = cbBgMain->checkState() == Qt::Checked;
    for (QWidget *w : std::initializer_list<QWidget *>{cbBGRandom, cbBackgrSmen, seBackgrTime, cbBackGrZv})
        w->setVisible(pictures);
    // The partial state (change on every question) also counts as not timed, so it disables both
    // the seconds box and the sound option. This is independent of visibility: when pictures is
    // false, both controls stay hidden whatever their enabled state.
    const bool timed = cbBackgrSmen->checkState() == Qt::Checked;
    seBackgrTime->setEnabled(timed);
    cbBackGrZv->setEnabled(timed);
}

// Builds one group per folder. Each group holds a Local and a Selected radio button, parented to
// that group, so Qt makes them exclusive within the group and independent across groups. No radio
// is checked here.
QWidget *SettingsForm::buildPathsPage()
{
    gbPaths = new QGroupBox(u"Папки тестов/результатов"_qs);
    auto *v = new QVBoxLayout(gbPaths);
    auto *note = new QLabel(u"При сетевом использовании, папки Testes, Results и Groups должны выбираться по сети с "
                            u"компьютера-клиента, в режиме экспорта настроек."_qs);
    note->setWordWrap(true);
    note->setStyleSheet(u"color: red"_qs);
    v->addWidget(note);

    const QStringList captions{u"Папка с созданными тестами ( Testes )"_qs,
                               u"Папка для сохранения результатов ( Results )"_qs,
                               u"Папка со списками имен ( Groups )"_qs};
    const std::array<Folder, 3> folders{Folder::Tests, Folder::Results, Folder::Groups};
    // Pointers to the member pointers let the loop assign rgDirTest, sbDirTest and the rest. Index
    // i also selects rbLocal[i], rbSelected[i] and, in renewPathHints, m_work[i], so every array
    // must keep the order Tests, Results, Groups.
    std::array<QGroupBox **, 3> groups{&rgDirTest, &rgDirResult, &rgDirGroups};
    std::array<QPushButton **, 3> buttons{&sbDirTest, &sbDirResult, &sbDirGroups};
    for (int i = 0; i < 3; ++i) {
        auto *g = new QGroupBox(captions[i]);
        *groups[i] = g;
        rbLocal[i] = new QRadioButton(u"Локальная"_qs, g);
        rbSelected[i] = new QRadioButton(u"Сетевая (выбранная)"_qs, g);
        auto *b = new QPushButton(u"Выбрать"_qs);
        *buttons[i] = b;
        b->setToolTip(u"Выбрать папку с названием "_qs + SettingsRules::folderName(folders[i]));
        auto *h = new QHBoxLayout(g);
        h->addWidget(rbLocal[i]);
        h->addWidget(rbSelected[i]);
        h->addWidget(b);
        h->addStretch();
        v->addWidget(g);
        // The choose button follows rbSelected directly. toggled fires on both check and uncheck,
        // so switching to Local hides the button again.
        connect(rbSelected[i], &QRadioButton::toggled, b, &QWidget::setVisible);
        // The folder is copied into the lambda, so each button still calls chooseFolder with its
        // own folder after the loop ends.
        connect(b, &QPushButton::clicked, this, [this, f = folders[i]] { chooseFolder(f); });
    }
    sbSavePath = new QPushButton(u"Сохранить"_qs);
    sbSavePath->setToolTip(u"Сохранить пути к папкам в файл настроек [ VeriOpt.ini ] "_qs);
    auto *h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(sbSavePath);
    v->addStretch();
    v->addLayout(h);
    connect(sbSavePath, &QPushButton::clicked, this, &SettingsForm::savePaths);
    return gbPaths;
}

// Puts both candidate paths into each group's tooltip, converted to native separators. It also
// syncs each choose button with its Selected radio, which covers the state before any toggled
// signal has fired, since the connection alone acts only on a change.
void SettingsForm::renewPathHints()
{
    const std::array<Folder, 3> folders{Folder::Tests, Folder::Results, Folder::Groups};
    const std::array<QGroupBox *, 3> groups{rgDirTest, rgDirResult, rgDirGroups};
    const std::array<QPushButton *, 3> buttons{sbDirTest, sbDirResult, sbDirGroups};
    for (int i = 0; i < 3; ++i) {
        groups[i]->setToolTip(u"Локальная: "_qs + QDir::toNativeSeparators(local(m_ctx, folders[i]))
                              + u"\nВыбранная: "_qs + QDir::toNativeSeparators(m_work[i]));
        buttons[i]->setVisible(rbSelected[i]->isChecked());
    }
}

// Builds the personal page. The label and button texts stay empty until refreshPersonal fills them
// from the computer identity. Each button is wired to a handler that writes its change at once.
QWidget *SettingsForm::buildPersonalPage()
{
    gbPersonal = new QGroupBox(u"Изменить описание, CompID, экспорт/импорт настроек"_qs);
    auto *v = new QVBoxLayout(gbPersonal);
    auto *heading = new QLabel(u"Персональные настройки для данного компьютера [ CompID.ini ]"_qs);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    v->addWidget(heading);

    // Unlike row on the main page, this lambda holds v and appends each row straight to the page.
    auto line = [v](std::initializer_list<QWidget *> ws) {
        auto *h = new QHBoxLayout;
        for (QWidget *w : ws)
            h->addWidget(w);
        h->addStretch();
        v->addLayout(h);
    };
    auto small = [](const QString &hint) {
        auto *b = new QPushButton(u">>"_qs);
        b->setFixedWidth(36);
        b->setToolTip(hint);
        return b;
    };

    labDescComp = new QLabel;
    sbSetDescComp = small(u"Сменить описание данного компьютера с Veritor"_qs);
    line({labDescComp, sbSetDescComp});

    labCompID = new QLabel;
    sbSetID =
        small(u"Показать или спрятать инструменты смены ID - личного идентификатора\nVeritor на данном компьютере"_qs);
    // The range starts at 0 so the box can show an identity that is not yet set; saveCompId
    // rejects any value of 0 or below. The box and the save button stay hidden until sbSetID
    // toggles them.
    seCompID = spin(
        0, 99,
        u"Comp ID должно быть уникальным для каждого компьютера с Veritor\nНазначьте число от 1 до 99, нажмите кнопку справа"_qs);
    sbsaveID = new QPushButton(u"Запомнить CompID"_qs);
    sbsaveID->setToolTip(u"Сохранить новый идентификатор\n(менять не рекомендуется)"_qs);
    seCompID->hide();
    sbsaveID->hide();
    line({labCompID, sbSetID, seCompID, sbsaveID});

    // The button texts come from layCaption and expCaption in refreshPersonal.
    sbLay = new QPushButton;
    sbLay->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    line({sbLay});
    sbOwnExp = new QPushButton;
    sbOwnExp->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    sbOwnExp->setToolTip(
        u"Вход в режим экспорта при старте возможен при условиях:\n1) Не заблокирован данной кнопкой\n2) Включен режим импорта настроек\n3) Правильно введен пароль"_qs);
    line({sbOwnExp});

    labPar = new QLabel;
    sbAdminPar =
        small(u"Задать, сменить или снять пароль администратора.\nСтарый пароль спрашивается до ввода нового."_qs);
    line({labPar, sbAdminPar});

    auto *src = new QGroupBox(u"Тип настроек"_qs);
    // Both radios share the parent src, so they are mutually exclusive.
    rbLokNastr = new QRadioButton(u"Локальные настройки"_qs, src);
    rbLokNastr->setToolTip(u"При старте будут прочитаны настройки из папки с программой."_qs);
    rbImpNastr = new QRadioButton(u"Импорт настроек"_qs, src);
    rbImpNastr->setToolTip(
        u"Для сетевого использования программ.\nПри старте программа прочитает настройки из папки ShareOpt.\n*Перед тестом с новыми настройками - экспортируйте настройки\nс ОДНОГО компьютера и перезапустите все копии Veritor."_qs);
    eImpNastr = new QLineEdit;
    eImpNastr->setReadOnly(true);
    eImpNastr->setToolTip(u"Папка для импорта настроек ShareOpt"_qs);
    sbImpNastr = small(
        u"Запомнить выбор Локальные/Импорт настроек.\n*Для импорта настроек есть возможность выбрать папку общих настроек ShareOpt"_qs);
    auto *g = new QGridLayout(src);
    g->addWidget(rbLokNastr, 0, 0);
    g->addWidget(rbImpNastr, 1, 0);
    g->addWidget(eImpNastr, 1, 1);
    // The button spans both rows in column 2, while stretch on column 1 gives the extra width to
    // the path field.
    g->addWidget(sbImpNastr, 0, 2, 2, 1);
    g->setColumnStretch(1, 1);
    v->addWidget(src);

    labExp = new QLabel;
    labExp->setStyleSheet(u"color: navy"_qs);
    v->addWidget(labExp);
    v->addStretch();

    connect(sbSetDescComp, &QPushButton::clicked, this, &SettingsForm::changeDescription);
    connect(sbSetID, &QPushButton::clicked, this, &SettingsForm::toggleCompIdTools);
    connect(sbsaveID, &QPushButton::clicked, this, &SettingsForm::saveCompId);
    connect(sbLay, &QPushButton::clicked, this, &SettingsForm::changeLayout);
    connect(sbOwnExp, &QPushButton::clicked, this, &SettingsForm::changeExportCode);
    connect(sbAdminPar, &QPushButton::clicked, this, &SettingsForm::changeAdminPassword);
    connect(sbImpNastr, &QPushButton::clicked, this, &SettingsForm::applySettingsSource);
    // Only covers later changes; refreshPersonal sets the field's initial visibility.
    connect(rbImpNastr, &QRadioButton::toggled, eImpNastr, &QWidget::setVisible);
    return gbPersonal;
}
