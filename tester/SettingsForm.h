#pragma once
// @short The settings window: main settings, the three folders, and this computer's own settings.
//
// Three pages: "Основные настройки" (VeriOpt.ini, section APP and MAIN), "Папки
// тестов/результатов" (section PATH) and "Персональные настройки" (CompID.ini: description,
// CompID, layout and export codes, the administrator password, local or imported settings).
// The two save buttons write the file GetVeriOptPath names and the current settings together;
// personal settings are written at once by their own buttons. The pages are built in
// SettingsPages.cpp, the personal page's commands live in SettingsPersonal.cpp.

#include "settings/SettingsRules.h"

#include <array>
#include <functional>
#include <optional>
#include <QDialog>

class Backgrounds;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
struct TesterContext;
struct TesterSettings;

class SettingsForm : public QDialog
{
    Q_OBJECT
public:
    SettingsForm(TesterContext &ctx, Backgrounds &backgrounds, QWidget *parent = nullptr);

    // What the start window does when settings change under it.
    std::function<void()> mainSaved; // caption, results font, buttons, name-entry mode
    std::function<void()> dayCounterStale; // CompID or the folders changed: read the counter again
    std::function<void()> showSplash; // "Старт-информ", F12
    // The chosen test's comment (line marks already turned); nothing when no test is chosen.
    std::function<std::optional<QString>()> testComment;

    // The program must close: the settings type or the shared folder has changed.
    bool closeRequested() const { return m_closeRequested; }

    // "Обновить": every control from the current settings, unsaved edits dropped.
    void loadControls();
    // Page 0, 1 or 2, as choosing it in the page list does.
    void showPage(int page);
    int page() const;
    // The export stamp line and the code buttons follow the export mode and the codes.
    void refreshPersonal();
    // The export button has left the export mode: the stamp line is emptied until the next start.
    void exportModeLeft();

    // Commands of the buttons.
    void saveMain();
    void savePaths();
    void chooseFolder(SettingsRules::Folder f);
    void showComment();
    void changeDescription();
    void toggleCompIdTools();
    void saveCompId();
    void changeLayout();
    void changeExportCode();
    void changeAdminPassword();
    void applySettingsSource();

    // The working copy of a selected folder path.
    QString workingPath(SettingsRules::Folder f) const { return m_work[int(f)]; }

    // --- Controls, by their names in the documentation ---
    QListWidget *lbPages = nullptr;
    QStackedWidget *pages = nullptr;
    QPushButton *sbRefresh = nullptr, *sbSplash = nullptr, *sbClose = nullptr;

    // Page 1
    QGroupBox *gbMain = nullptr;
    QCheckBox *cbArSort = nullptr, *cbQFormat = nullptr, *cbBlSsylF1 = nullptr, *cbButType = nullptr;
    QCheckBox *cbLimTim = nullptr, *cbUser = nullptr, *cbCapt = nullptr, *cbOwnZast = nullptr;
    QCheckBox *cbOneTestZap = nullptr, *cbPercentsOwn = nullptr, *cbBgMain = nullptr, *cbBGRandom = nullptr;
    QCheckBox *cbBackgrSmen = nullptr, *cbBackGrZv = nullptr, *cbBlockRazb = nullptr, *cbExchOtv = nullptr;
    QCheckBox *cbSkip = nullptr, *cbSwitchSize = nullptr, *cbShrift = nullptr, *cbPar = nullptr;
    QCheckBox *cbExam = nullptr; // exam mode: changing it asks the administrator password
    QSpinBox *seTestTime = nullptr, *seLimitVopr = nullptr, *seBackgrTime = nullptr;
    QSpinBox *seOts1 = nullptr, *seOts2 = nullptr, *seOts3 = nullptr, *seOts4 = nullptr;
    QLineEdit *eCapt = nullptr;
    QGroupBox *panOts = nullptr;
    QPushButton *sbCaptApply = nullptr, *sbComm = nullptr;

    // Page 2
    QGroupBox *gbPaths = nullptr;
    QGroupBox *rgDirTest = nullptr, *rgDirResult = nullptr, *rgDirGroups = nullptr;
    std::array<QRadioButton *, 3> rbLocal{}, rbSelected{};
    QPushButton *sbDirTest = nullptr, *sbDirResult = nullptr, *sbDirGroups = nullptr, *sbSavePath = nullptr;

    // Page 3
    QGroupBox *gbPersonal = nullptr;
    QLabel *labDescComp = nullptr, *labCompID = nullptr, *labPar = nullptr, *labExp = nullptr;
    QPushButton *sbSetDescComp = nullptr, *sbSetID = nullptr, *sbsaveID = nullptr;
    QSpinBox *seCompID = nullptr;
    QPushButton *sbLay = nullptr, *sbOwnExp = nullptr, *sbAdminPar = nullptr;
    QRadioButton *rbLokNastr = nullptr, *rbImpNastr = nullptr;
    QLineEdit *eImpNastr = nullptr;
    QPushButton *sbImpNastr = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // SettingsPages.cpp
    QWidget *buildMainPage();
    QWidget *buildPathsPage();
    QWidget *buildPersonalPage();
    // Exam mode switched in the window: with an administrator password set, only after it is
    // given; otherwise the box goes back.
    void examToggled(bool on);
    void applyDependencies();
    void renewPathHints();

    // The main settings as the controls hold them, over the current ones.
    TesterSettings fromControls() const;
    QString veriOptPath() const;
    bool importRefused();
    void writeStamp();
    void info(const QString &text);
    bool ask(const QString &text);
    bool writeFailed(bool ok, const QString &error);

    TesterContext &m_ctx;
    Backgrounds &m_backgrounds;
    std::array<QString, 3> m_work;
    bool m_closeRequested = false;
    bool m_exportLeft = false;
};
