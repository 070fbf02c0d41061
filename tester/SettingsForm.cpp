/*
 * Keeps the settings dialog's controls and the context's settings in step. loadControls copies
 * m_ctx.settings into the controls and the chosen folder paths into m_work. fromControls reads the
 * page-0 controls back over a copy, so nothing changes until a save. saveMain and savePaths check,
 * ask and write the file veriOptPath names. Only after a good write do they replace
 * m_ctx.settings, call the optional callbacks and, in export mode, write the stamp. The page list
 * and the stacked pages share row indices.
 */
#include "SettingsForm.h"

#include "DragMove.h"
#include "settings/Backgrounds.h"
#include "TesterContext.h"
#include "WindowPlace.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

using SettingsRules::Folder;

namespace {

const QString kTitle = QStringLiteral("Veritor");

// Maps a check state to the 0/1/2 values the settings keep for three-state options.
int triState(const QCheckBox *box)
{
    switch (box->checkState()) {
    case Qt::Unchecked: return 0;
    case Qt::PartiallyChecked: return 1;
    case Qt::Checked: return 2;
    }
    return 0;
}

void setTri(QCheckBox *box, int value)
{
    // Any value other than 1 or 2, for example 3 or -1, shows as unchecked.
    box->setCheckState(value == 2 ? Qt::Checked : value == 1 ? Qt::PartiallyChecked : Qt::Unchecked);
}

} // namespace

SettingsForm::SettingsForm(TesterContext &ctx, Backgrounds &backgrounds, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_backgrounds(backgrounds)
{
    setWindowTitle(u"Настройки"_qs);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    lbPages = new QListWidget;
    lbPages->addItems({u"Основные настройки"_qs, u"Папки тестов/результатов"_qs, u"Персональные настройки"_qs});
    lbPages->setFixedWidth(190);
    pages = new QStackedWidget;
    // The pages must be added in the same order as the list items, because a list row is used
    // directly as the page index.
    pages->addWidget(buildMainPage());
    pages->addWidget(buildPathsPage());
    pages->addWidget(buildPersonalPage());

    sbRefresh = new QPushButton(u"Обновить"_qs);
    sbRefresh->setToolTip(u"Обновить: F5"_qs);
    sbSplash = new QPushButton(u"Старт-информ"_qs);
    sbSplash->setToolTip(u"Стартовая информация: F12"_qs);
    sbClose = new QPushButton(u"Закрыть"_qs);

    auto *left = new QVBoxLayout;
    left->addWidget(lbPages, 1);
    left->addWidget(sbRefresh);
    left->addWidget(sbSplash);
    left->addWidget(sbClose);
    auto *root = new QHBoxLayout(this);
    root->addLayout(left);
    root->addWidget(pages, 1);

    connect(lbPages, &QListWidget::currentRowChanged, pages, &QStackedWidget::setCurrentIndex);
    connect(sbRefresh, &QPushButton::clicked, this, [this] {
        loadControls();
        m_ctx.play(u"sndNext"_qs);
    });
    connect(sbSplash, &QPushButton::clicked, this, [this] {
        if (showSplash)
            showSplash();
    });
    connect(sbClose, &QPushButton::clicked, this, &QDialog::accept);

    // The window's keys come before its controls.
    auto key = [this](const QKeySequence &seq, auto fn) {
        auto *s = new QShortcut(seq, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, fn);
    };
    // Ctrl+S and F6 act only on the main page; on the other pages they do nothing.
    key(QKeySequence(Qt::CTRL | Qt::Key_S), [this] {
        if (page() == 0)
            saveMain();
    });
    // F5 and F12 go through click(), so they run exactly what the buttons run.
    key(QKeySequence(Qt::Key_F5), [this] { sbRefresh->click(); });
    key(QKeySequence(Qt::Key_F6), [this] {
        if (page() == 0)
            showComment();
    });
    key(QKeySequence(Qt::Key_F12), [this] { sbSplash->click(); });

    DragMove::install({this, gbMain, gbPaths, gbPersonal, labDescComp, labCompID, labPar, labExp});
    // The controls are filled before measuring, and the size is then fixed from the hint, so the
    // window cannot be resized.
    loadControls();
    adjustSize();
    setFixedSize(sizeHint());
}

void SettingsForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Every showing reloads from the settings, so edits left unsaved when the window was last
    // closed are dropped.
    loadControls();
    // With CompID 0 the personal page opens first so it can be set; otherwise the main page opens.
    showPage(m_ctx.identity.compId == 0 ? 2 : 0);
    lbPages->setFocus();
    WindowPlace::centre(this);
}

void SettingsForm::showPage(int p) { lbPages->setCurrentRow(p); }

int SettingsForm::page() const { return pages->currentIndex(); }

void SettingsForm::loadControls()
{
    const TesterSettings &s = m_ctx.settings;
    cbArSort->setChecked(s.arSort);
    cbQFormat->setChecked(s.qFormat);
    setTri(cbBlSsylF1, s.blSsyl);
    setTri(cbButType, s.bType);
    cbLimTim->setChecked(s.limTime);
    seTestTime->setValue(s.cntTime);
    seLimitVopr->setValue(s.limVpr);
    setTri(cbUser, s.user);
    cbCapt->setChecked(s.ownCapt);
    eCapt->setText(s.capt);
    cbOwnZast->setChecked(s.ownZast);
    cbOneTestZap->setChecked(s.oneTestZap);
    cbPercentsOwn->setChecked(s.persOwn);
    seOts1->setValue(s.ots1);
    seOts2->setValue(s.ots2);
    seOts3->setValue(s.ots3);
    seOts4->setValue(s.ots4);
    setTri(cbBgMain, s.bgMain);
    cbBGRandom->setChecked(s.bgRand);
    setTri(cbBackgrSmen, s.bgSmen);
    seBackgrTime->setValue(s.bgTime);
    cbBackGrZv->setChecked(s.bgZv);
    cbBlockRazb->setChecked(s.blockRazb);
    cbExchOtv->setChecked(s.exOtv);
    cbSkip->setChecked(s.skip);
    cbSwitchSize->setChecked(s.swSize);
    setTri(cbShrift, s.startFont);
    cbPar->setChecked(s.par);
    {
        // Blocked so that loading the stored value emits no toggled signal from the exam box.
        const QSignalBlocker quiet(cbExam);
        cbExam->setChecked(s.exam);
    }

    // Index 0 is tests, 1 results and 2 groups, the same order savePaths uses; chooseFolder
    // indexes m_work with int(f), so Folder's values must follow this order.
    const std::array<bool, 3> selected{s.selectDirTest, s.selectDirResult, s.selectDirGrp};
    // Resetting the working paths discards folders chosen but not yet saved.
    m_work = {s.strDirTest, s.strDirResult, s.strDirGrp};
    for (int i = 0; i < 3; ++i)
        (selected[i] ? rbSelected[i] : rbLocal[i])->setChecked(true);
    renewPathHints();

    rbLokNastr->setChecked(!m_ctx.identity.bImp);
    rbImpNastr->setChecked(m_ctx.identity.bImp);
    refreshPersonal();
    applyDependencies();
}

TesterSettings SettingsForm::fromControls() const
{
    // Starting from the current settings keeps every field not on the main page, such as the
    // folder paths, as it is.
    TesterSettings s = m_ctx.settings;
    s.arSort = cbArSort->isChecked();
    s.qFormat = cbQFormat->isChecked();
    s.blSsyl = triState(cbBlSsylF1);
    s.bType = triState(cbButType);
    s.limTime = cbLimTim->isChecked();
    s.cntTime = seTestTime->value();
    s.limVpr = seLimitVopr->value();
    s.user = triState(cbUser);
    s.ownCapt = cbCapt->isChecked();
    s.capt = eCapt->text();
    s.ownZast = cbOwnZast->isChecked();
    s.oneTestZap = cbOneTestZap->isChecked();
    s.persOwn = cbPercentsOwn->isChecked();
    s.ots1 = seOts1->value();
    s.ots2 = seOts2->value();
    s.ots3 = seOts3->value();
    s.ots4 = seOts4->value();
    s.bgMain = triState(cbBgMain);
    s.bgRand = cbBGRandom->isChecked();
    s.bgSmen = triState(cbBackgrSmen);
    s.bgTime = seBackgrTime->value();
    s.bgZv = cbBackGrZv->isChecked();
    s.blockRazb = cbBlockRazb->isChecked();
    s.exOtv = cbExchOtv->isChecked();
    s.skip = cbSkip->isChecked();
    s.swSize = cbSwitchSize->isChecked();
    s.startFont = triState(cbShrift);
    s.par = cbPar->isChecked();
    s.exam = cbExam->isChecked();
    return s;
}

// ---------------------------------------------------------------- saving

void SettingsForm::examToggled(bool on)
{
    // An empty string matching means no administrator password is set, so the change stands
    // without a question.
    if (m_ctx.adminPasswordMatches(QString()))
        return; // no password set
    const QString purpose = on ? u"Включить режим экзамена"_qs : u"Выключить режим экзамена"_qs;
    if (!m_ctx.dialogs().adminPassword(purpose, [this](const QString &e) { return m_ctx.adminPasswordMatches(e); })) {
        const QSignalBlocker quiet(cbExam);
        // On a wrong or cancelled password the box is put back, with signals blocked so the revert
        // causes no second toggle.
        cbExam->setChecked(!on);
    }
}

QString SettingsForm::veriOptPath() const
{
    return TesterSettings::writePath(m_ctx.identity, m_ctx.exportMode, m_ctx.programDir);
}

void SettingsForm::info(const QString &text) { m_ctx.dialogs().information(kTitle, text); }

bool SettingsForm::ask(const QString &text) { return m_ctx.dialogs().question(kTitle, text) == Answer::Yes; }

bool SettingsForm::writeFailed(bool ok, const QString &error)
{
    // Returns true on failure, after showing the error, so callers can write if (writeFailed(...))
    // return.
    if (!ok)
        m_ctx.dialogs().error(kTitle, error);
    return !ok;
}

// In import mode the local file is never written; only export mode writes the shared one.
bool SettingsForm::importRefused()
{
    if (!m_ctx.identity.bImp)
        return false;
    // The warning is always shown in import mode; whether the save then stops is decided by
    // saveRefused from the import and export flags.
    m_ctx.dialogs().warning(u"Предупреждение"_qs,
                            u"Включен импорт настроек.\rСохранение в локальные настройки запрещено."_qs);
    return SettingsRules::saveRefused(m_ctx.identity.bImp, m_ctx.exportMode);
}

void SettingsForm::writeStamp()
{
    // Outside export mode no stamp is written.
    if (!m_ctx.exportMode)
        return;
    QString error;
    if (writeFailed(TesterSettings::writeExportStamp(veriOptPath(), m_ctx.identity.compId, m_ctx.clock().now(), &error),
                    error))
        return;
    // The personal page is redrawn so its stamp line shows the new time.
    refreshPersonal();
}

void SettingsForm::saveMain()
{
    if (importRefused())
        return;
    TesterSettings s = fromControls();
    // Clamping may change the values; the caption field shows the clamped caption even if the save
    // stops below.
    SettingsRules::clampMain(s);
    eCapt->setText(s.capt);
    // The percentage check applies only when own percentages are on; a failure stops the save
    // before any question is asked.
    if (s.persOwn && !SettingsRules::percentsRise(s.ots1, s.ots2, s.ots3, s.ots4)) {
        info(u"Ошибка! Не выставлены проценты оценки.\rПроверьте, что они увеличиваются от оценки [1] к оценке [4]"_qs);
        return;
    }
    if (!ask(u"Сохранить основные настройки?"_qs + SettingsRules::exportWarning(m_ctx.exportMode)))
        return;
    QString error;
    if (writeFailed(s.saveMain(veriOptPath(), &error), error))
        return;
    // Memory is updated only after the file was written, so a failed write leaves the current
    // settings unchanged.
    m_ctx.settings = s;
    if (mainSaved)
        mainSaved();
    writeStamp();
    info(u"Настройки сохранены"_qs);
    m_backgrounds.settingsSaved(m_ctx.settings);
    // settingsSaved gets the context's settings and may change bgMain; comparing it with the saved
    // copy shows that change in the box.
    if (m_ctx.settings.bgMain != s.bgMain)
        setTri(cbBgMain, m_ctx.settings.bgMain);
}

void SettingsForm::savePaths()
{
    const std::array<Folder, 3> folders{Folder::Tests, Folder::Results, Folder::Groups};
    // Missing selected folders are reported first, before the import check or any question.
    for (int i = 0; i < 3; ++i) {
        if (rbSelected[i]->isChecked() && !SettingsRules::selectedFolderValid(folders[i], m_work[i])) {
            info(u"Ошибка! Несуществующая <выбранная> папка для "_qs + SettingsRules::folderWhat(folders[i]));
            return;
        }
    }
    if (importRefused())
        return;
    const bool anyLocal = rbLocal[0]->isChecked() || rbLocal[1]->isChecked() || rbLocal[2]->isChecked();
    // In export mode, local folders get an extra confirmation, because shared use needs folders
    // chosen over the network.
    if (m_ctx.exportMode && anyLocal
        && !ask(u"Вы уверены, что хотите экспортировать ЛОКАЛЬНЫЕ установки папок для тестов/результатов/списков "
                u"имен?\rДля сетевого использования пути к папкам Testes, Results, Groups и ShareOpt должны быть "
                u"выбраны по сети."_qs))
        return;
    if (!ask(u"Сохранить пути к папкам Testes, Results и Groups?"_qs + SettingsRules::exportWarning(m_ctx.exportMode)))
        return;

    // Only the folder fields come from this page; unsaved edits on the main page are not written
    // by this save.
    TesterSettings s = m_ctx.settings;
    s.selectDirTest = rbSelected[0]->isChecked();
    s.selectDirResult = rbSelected[1]->isChecked();
    s.selectDirGrp = rbSelected[2]->isChecked();
    s.strDirTest = m_work[0];
    s.strDirResult = m_work[1];
    s.strDirGrp = m_work[2];
    QString error;
    if (writeFailed(s.savePaths(veriOptPath(), &error), error))
        return;
    // The file gets the paths as chosen; resolveFolders then runs only on the copy kept in memory.
    s.resolveFolders(m_ctx.programDir);
    m_ctx.settings = s;
    // The folders changed, so the start window is told to read its day counter again.
    if (dayCounterStale)
        dayCounterStale();
    writeStamp();
    info(u"Настройки сохранены"_qs);
}

void SettingsForm::chooseFolder(Folder f)
{
    const int i = int(f);
    const QString name = SettingsRules::folderName(f);
    const QString chosen = m_ctx.dialogs().chooseFolder(
        u"Выберите папку "_qs + name + u" на локальном или сетевом компьютере"_qs, m_work[i]);
    // An empty result means the choice was cancelled; no message is shown.
    if (chosen.isEmpty())
        return;
    // A refused choice leaves the working path as it was, but the message below still names the
    // normalised folder that was picked.
    const std::optional<QString> kept = SettingsRules::acceptChoice(f, chosen);
    if (kept) {
        m_work[i] = *kept;
        renewPathHints();
    }
    info((kept ? u"Папка выбрана!\r\nНажмите Сохранить для сохранения в файл настроек"_qs
               : u"Ошибка! Папка не выбрана"_qs)
         + u" Имя папки: \r\n"_qs + QDir::toNativeSeparators(SettingsRules::normalisedDir(chosen)));
}

void SettingsForm::showComment()
{
    // Without a testComment callback the result is the same as having no test chosen; an empty
    // comment is different and shows "Нет комментария".
    const std::optional<QString> comment = testComment ? testComment() : std::nullopt;
    if (!comment) {
        info(u"Тест не выбран"_qs);
        return;
    }
    m_ctx.dialogs().messageWindow(u"Комментарий к текущему тесту"_qs,
                                  comment->isEmpty() ? u"Нет комментария"_qs : *comment);
}
