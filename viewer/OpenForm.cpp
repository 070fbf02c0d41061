/*
 * Lets the user pick one of three results folders and either open it or browse it in the file
 * manager. The choices are the local folder beside the program, the chosen folder from the
 * settings, and the folder last used. refill() copies the settings into the radios, the first two
 * lines, the arrow and the import notice. run() sets the third line, clears the previous pick and
 * runs the dialog modally. The buttons end it with an Outcome code and leave the folder in
 * m_picked.
 */
#include "OpenForm.h"

#include "DragMove.h"
#include "viewer/ResultsFolders.h"
#include "ViewSounds.h"
#include "WindowPlace.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Returns a wide read-only line for one folder path; the paths are shown here, not edited.
QLineEdit *folderLine(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setMinimumWidth(520);
    return e;
}

} // namespace

OpenForm::OpenForm(ResultsFolders &settings, const QString &programDir, Services services, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_settings(settings)
    , m_programDir(programDir)
    , m_services(services)
{
    setObjectName(QStringLiteral("OpenForm"));
    setWindowTitle(QStringLiteral("Открыть папки результатов из <локальных> настроек Veritor"));

    labImp = new QLabel(this);
    labImp->setObjectName(QStringLiteral("labImp"));
    rbLok = new QRadioButton(
        QStringLiteral("Локальная  (папка Results в своих настройках Veritor имеет тип Локальная)"), this);
    rbLok->setObjectName(QStringLiteral("rbLok"));
    rbVybr = new QRadioButton(
        QStringLiteral("Выбранная (папка Results в своих настройках Veritor, имеет тип Выбранная)"), this);
    rbVybr->setObjectName(QStringLiteral("rbVybr"));
    rbNoIzm = new QRadioButton(QStringLiteral("Не изменять папку, текущая инициализация"), this);
    rbNoIzm->setObjectName(QStringLiteral("rbNoIzm"));
    eLok = folderLine(this, "eLok");
    eVybr = folderLine(this, "eVybr");
    eNoIzm = folderLine(this, "eNoIzm");
    labArrow = new QLabel(QStringLiteral("<-"), this);
    labArrow->setObjectName(QStringLiteral("labArrow"));
    labArrow->setToolTip(QStringLiteral("Показывает, какой тип [Локальная/Выбранная] установлен в настройках"));
    QFont bold = labArrow->font();
    bold.setBold(true);
    labArrow->setFont(bold);

    m_grid = new QGridLayout;
    // Only column 2 stretches, so column 1, which holds the arrow, stays narrow beside the radios.
    m_grid->setColumnStretch(2, 1);
    m_grid->addWidget(rbLok, 0, 0);
    m_grid->addWidget(eLok, 1, 0, 1, 3);
    m_grid->addWidget(rbVybr, 2, 0);
    m_grid->addWidget(eVybr, 3, 0, 1, 3);
    m_grid->addWidget(rbNoIzm, 4, 0);
    m_grid->addWidget(eNoIzm, 5, 0, 1, 3);

    auto button = [this](QPushButton *&b, const char *name, const QString &text, const QString &hint) {
        b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        // Auto-default is off, so Enter triggers only butOpen, the single default button.
        b->setAutoDefault(false);
        b->setMinimumWidth(100);
    };
    button(butRefr, "butRefr", QStringLiteral("Обновить"),
           QStringLiteral("Восстановить значения как в файле настроек Veritor"));
    button(butOpen, "butOpen", QStringLiteral("Открыть"), QStringLiteral("Открыть файл в выбранном типе папки "));
    button(butExpl, "butExpl", QStringLiteral("Проводник"), QStringLiteral("Открыть выбранный тип папки в проводнике"));
    button(butCancel, "butCancel", QStringLiteral("Отмена"), QStringLiteral("Закрыть (Escape)"));
    butOpen->setDefault(true);
    connect(butRefr, &QPushButton::clicked, this, &OpenForm::refresh);
    connect(butOpen, &QPushButton::clicked, this, &OpenForm::openDir);
    connect(butExpl, &QPushButton::clicked, this, &OpenForm::explorer);
    // Cancel ends with code 0, the same code Escape gives through reject, so run() reads both as
    // Cancel.
    connect(butCancel, &QPushButton::clicked, this, [this] { done(Cancel); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(butRefr);
    buttons->addStretch();
    buttons->addWidget(butOpen);
    buttons->addWidget(butExpl);
    buttons->addWidget(butCancel);

    auto *top = new QVBoxLayout(this);
    top->addWidget(labImp);
    top->addSpacing(6);
    top->addLayout(m_grid);
    top->addSpacing(6);
    top->addLayout(buttons);
    top->setSizeConstraint(QLayout::SetFixedSize);
    DragMove::install({this, labImp, labArrow});

    // The dialog is filled once here; after that only refresh() refills it, so the user's radio
    // choice survives between showings.
    refill();
}

void OpenForm::refill()
{
    const bool chosen = m_settings.selectDirResult;
    (chosen ? rbVybr : rbLok)->setChecked(true);
    eLok->setText(QDir::toNativeSeparators(ResultsFolders::localDir(m_programDir)));
    eVybr->setText(QDir::toNativeSeparators(m_settings.strDirResult));
    // The arrow is removed first so it never sits in two cells. It then goes to column 1 of row 2
    // for the chosen type, or of row 0 for the local type.
    m_grid->removeWidget(labArrow);
    m_grid->addWidget(labArrow, chosen ? 2 : 0, 1);
    // With bImp set the notice is a red warning; otherwise it is a navy remark.
    if (m_settings.bImp) {
        labImp->setText(
            QStringLiteral("Включен импорт настроек! Импортируемые настройки могут не совпадать с локальными."));
        labImp->setStyleSheet(QStringLiteral("color: red;"));
    } else {
        labImp->setText(QStringLiteral("Импорт настроек выключен."));
        labImp->setStyleSheet(QStringLiteral("color: navy;"));
    }
}

OpenForm::Outcome OpenForm::run(const QString &lastFolder)
{
    eNoIzm->setText(QDir::toNativeSeparators(lastFolder));
    // Cleared so that a cancelled run leaves pickedFolder() empty.
    m_picked.clear();
    adjustSize();
    WindowPlace::centre(this);
    // exec returns the code given to done, 0, 1 or 2, which maps directly onto Outcome.
    return Outcome(exec());
}

void OpenForm::refresh()
{
    if (m_services.dialogs.question(QStringLiteral("Обновить"),
                                    u"Будут прочитаны локальные настройки папок результатов Veritor.\rПродолжить?"_qs)
        != Answer::Yes)
        return;
    // The settings are re-read only on Yes. refill then also resets the radio choice to the type
    // in the settings.
    m_settings.read(m_programDir);
    refill();
    ViewSounds::play(m_services.sound, m_programDir, ViewSounds::Save);
}

QString OpenForm::checkedFolder() const
{
    // The third line is used whenever neither of the first two radios is checked.
    const QLineEdit *e = rbLok->isChecked() ? eLok : rbVybr->isChecked() ? eVybr : eNoIzm;
    return QDir::fromNativeSeparators(e->text());
}

void OpenForm::openDir()
{
    const QString dir = ResultsFolders::pickForOpen(checkedFolder());
    // With no usable folder the dialog beeps and stays open, so another choice can be made.
    if (dir.isEmpty()) {
        m_services.sound.beep();
        return;
    }
    m_picked = dir;
    done(Open);
}

void OpenForm::explorer()
{
    bool missing = false;
    // The dialog closes with FileManager even when missing is set; the beep is the only sign of
    // it.
    m_picked = ResultsFolders::pickForFileManager(checkedFolder(), m_programDir, &missing);
    if (missing)
        m_services.sound.beep();
    done(FileManager);
}
