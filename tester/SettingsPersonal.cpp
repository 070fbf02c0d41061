// The settings window's personal page: this computer's CompID.ini, written at once by each button.
#include "SettingsForm.h"

#include "files/IniFile.h"
#include "settings/AdminPassword.h"
#include "TesterContext.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {
// Title of the error dialog shown when hashing the password fails.
const QString kTitle = QStringLiteral("Veritor");
}

// Reloads every personal-page text from m_ctx.identity. It reads the password key straight from
// the ini file on disk, so the set/unset label reflects the file rather than any cached value.
// Each handler calls it after a successful write.
void SettingsForm::refreshPersonal()
{
    const ComputerIdentity &id = m_ctx.identity;
    labDescComp->setText(u"Описание: "_qs + id.compDescr);
    labCompID->setText(u"Comp ID = "_qs + QString::number(id.compId));
    sbLay->setText(SettingsRules::layCaption(id.lay));
    sbOwnExp->setText(SettingsRules::expCaption(id.ownExp));
    eImpNastr->setText(QDir::toNativeSeparators(id.strImp));
    eImpNastr->setVisible(rbImpNastr->isChecked());
    const IniFile ini(ComputerIdentity::filePath(m_ctx.programDir));
    const bool set =
        !ini.readString(QString::fromLatin1(ComputerIdentity::kSection), QString::fromLatin1(AdminPassword::kIniKey))
             .isEmpty();
    labPar->setText(u"Пароль администратора: "_qs + (set ? u"<задан>"_qs : u"<не задан>"_qs));
    // The stamp of the shared file: the one written in export mode, or the one this computer
    // imported, until the export mode is left in this run.
    const bool stamp = m_ctx.exportMode || (id.bImp && !m_exportLeft);
    labExp->setVisible(stamp);
    // In export mode the stamp comes from veriOptPath; otherwise it comes from the path readPath
    // gives for this identity.
    labExp->setText(stamp ? TesterSettings::exportStampText(
                        m_ctx.exportMode ? veriOptPath() : TesterSettings::readPath(id, m_ctx.programDir))
                          : QString());
}

// The flag is never cleared, so for the rest of this form's life the imported stamp stays hidden
// unless m_ctx.exportMode is true.
void SettingsForm::exportModeLeft()
{
    m_exportLeft = true;
    refreshPersonal();
}

// Confirmation is asked only when a description already exists. Input is trimmed first, so " Lab 3
// " becomes "Lab 3". Empty or unchanged text writes nothing.
void SettingsForm::changeDescription()
{
    ComputerIdentity &id = m_ctx.identity;
    if (!id.compDescr.isEmpty() && !ask(u"Вы уверены что хотите сменить описание компьютера?"_qs))
        return;
    const std::optional<QString> text =
        m_ctx.dialogs().inputText(u"Сменить описание"_qs, u"Введите новое описание"_qs, id.compDescr);
    if (!text)
        return;
    const QString t = text->trimmed();
    if (t.isEmpty() || t == id.compDescr) {
        info(u"Описание НЕ изменено"_qs);
        return;
    }
    QString error;
    // When writeFailed reports failure, the handler stops before refreshing.
    if (writeFailed(id.setCompDescr(m_ctx.programDir, t, &error), error))
        return;
    refreshPersonal();
    info(u"Описание изменено"_qs);
}

// Toggles between showing and hiding the CompID tools. Confirmation is needed only when showing
// them and the current id is not 0. Each toggle resets the box to the stored id, which discards
// unsaved edits.
void SettingsForm::toggleCompIdTools()
{
    const bool show = seCompID->isHidden();
    if (show && m_ctx.identity.compId != 0
        && !ask(u"Вы уверены что хотите сменить уникальный идентификатор Veritor на данном компьютере?\r\nID на ВСЕХ "
                u"компьютерах должны отличаться, иначе будут ошибки сохранения в общую папку."_qs))
        return;
    seCompID->setValue(m_ctx.identity.compId);
    seCompID->setVisible(show);
    sbsaveID->setVisible(show);
}

void SettingsForm::saveCompId()
{
    const int v = seCompID->value();
    // The handler returns silently for 0, an unchanged value, or a declined confirmation.
    if (v <= 0 || v == m_ctx.identity.compId || !ask(u"Сохранить изменения ID?"_qs))
        return;
    QString error;
    if (writeFailed(m_ctx.identity.setCompId(m_ctx.programDir, v, &error), error))
        return;
    info(u"Идентификатор изменен. Обновлена информация о номере теста за день."_qs);
    // The callback is optional and is called only when set, after the new id is written.
    if (dayCounterStale)
        dayCounterStale();
    refreshPersonal();
    seCompID->hide();
    sbsaveID->hide();
}

void SettingsForm::changeLayout()
{
    const std::optional<QString> text = m_ctx.dialogs().inputText(
        u"Введите код раскладки"_qs, u"0: Не менять, 1: EN, 2: RU"_qs, QString::number(m_ctx.identity.lay));
    // A cancelled dialog and text that parseCode rejects both end as nullopt, which is ignored
    // silently.
    const std::optional<int> code = text ? SettingsRules::parseCode(*text) : std::nullopt;
    if (!code)
        return;
    if (*code == m_ctx.identity.lay) {
        info(u"Тип раскладки при старте - не изменен."_qs);
        return;
    }
    QString error;
    if (writeFailed(m_ctx.identity.setLay(m_ctx.programDir, *code, &error), error))
        return;
    refreshPersonal();
    info(u"Настройки сохранены"_qs);
}

void SettingsForm::changeExportCode()
{
    const std::optional<QString> text = m_ctx.dialogs().inputText(
        u"Введите код: 0, 1 или 2"_qs, u"0: Никогда, 1: Shift, 2: Всегда"_qs, QString::number(m_ctx.identity.ownExp));
    // Uses the same flow as changeLayout, but for the export code.
    const std::optional<int> code = text ? SettingsRules::parseCode(*text) : std::nullopt;
    if (!code)
        return;
    if (*code == m_ctx.identity.ownExp) {
        info(u"Код экспорта не изменен"_qs);
        return;
    }
    QString error;
    if (writeFailed(m_ctx.identity.setOwnExp(m_ctx.programDir, *code, &error), error))
        return;
    refreshPersonal();
    info(u"Настройки сохранены"_qs);
}

// The password is kept only as a salted hash; whoever changes it must know the old one first.
void SettingsForm::changeAdminPassword()
{
    const QString path = ComputerIdentity::filePath(m_ctx.programDir);
    const QString section = QString::fromLatin1(ComputerIdentity::kSection);
    const QString key = QString::fromLatin1(AdminPassword::kIniKey);
    // Whether a password is set comes from the file itself. With none set, the old-password check
    // is skipped.
    const bool set = !IniFile(path).readString(section, key).isEmpty();
    if (set && !m_ctx.dialogs().adminPassword(u"Введите старый пароль"_qs, [this](const QString &e) {
            return m_ctx.adminPasswordMatches(e);
        }))
        return;
    const std::optional<QString> first = m_ctx.dialogs().inputPassword(
        u"Пароль администратора"_qs, u"Введите новый пароль\r\n(пустой пароль - без пароля)"_qs);
    if (!first)
        return;
    // An empty first entry means removing the password, so no repeat is asked.
    if (!first->isEmpty()) {
        const std::optional<QString> again =
            m_ctx.dialogs().inputPassword(u"Пароль администратора"_qs, u"Повторите новый пароль"_qs);
        if (!again)
            return;
        if (*again != *first) {
            info(u"Пароли не совпадают. Пароль НЕ изменен"_qs);
            return;
        }
    }
    // A fresh in-memory copy of the file. Disk is changed only by the save call below, so an empty
    // hash returns before anything is written.
    IniFile ini(path);
    if (first->isEmpty()) {
        ini.deleteKey(section, key);
    } else {
        const QString hash = AdminPassword::hash(*first);
        if (hash.isEmpty()) {
            m_ctx.dialogs().error(kTitle, u"Ошибка! Пароль НЕ изменен"_qs);
            return;
        }
        ini.writeString(section, key, hash);
    }
    QString error;
    if (writeFailed(ini.save(&error), error))
        return;
    refreshPersonal();
    info(first->isEmpty() ? u"Пароль снят"_qs : u"Пароль изменен"_qs);
}

// Switches between local and imported settings. With neither radio checked, nothing happens;
// choosing Local while already local only informs. keep decides whether the stored import folder
// is reused. Example: currently local, strImp known, Import chosen, [YES] answered, so keep is
// true, the known folder must pass isShareFolder, and setImport is given nullptr.
void SettingsForm::applySettingsSource()
{
    ComputerIdentity &id = m_ctx.identity;
    const bool imp = rbImpNastr->isChecked();
    const bool lok = rbLokNastr->isChecked();
    if (!imp && !lok)
        return;
    if (lok && !id.bImp) {
        info(u"Локальные настройки уже включены!"_qs);
        return;
    }
    if (!ask(u"Внимание! При изменении типа или файла настроек программа будет закрыта!\rВы уверены, что хотите "
             u"продолжить?"_qs))
        return;
    bool keep = lok;
    const QString known = id.strImp;
    if (imp && !known.isEmpty()) {
        if (!id.bImp) {
            keep = ask(u"Выберите действие\r[ДА]: Только сменить тип настроек\"локальные/импорт\"\r[НЕТ]: Выбрать "
                       u"ДРУГУЮ папку импорта (НЕ рекомендуется!)"_qs);
        } else {
            if (!ask(u"Папку импорта менять НЕ рекомендуется!\rВы уверены, что хотите продолжить?"_qs))
                return;
            // Changing an already active import always means choosing a new folder.
            keep = false;
        }
    }
    std::optional<QString> newFolder;
    if (imp && keep) {
        if (!TesterSettings::isShareFolder(known)) {
            info(u"Ошибка! Папка импорта:\r"_qs + QDir::toNativeSeparators(known) + u"\rне определена."_qs);
            return;
        }
    } else if (imp) {
        const QString chosen =
            m_ctx.dialogs().chooseFolder(u"Выберите папку ShareOpt на локальном или сетевом компьютере"_qs, known);
        if (chosen.isEmpty())
            return;
        const SettingsRules::ShareResult r = SettingsRules::chooseShareOpt(chosen, id.bImp, known);
        switch (r.outcome) {
        // TooShort ends silently; the other failures tell the user why.
        case SettingsRules::ShareChoice::TooShort: return;
        case SettingsRules::ShareChoice::NotShareOpt: info(u"Ошибка! Папка ShareOpt не выбрана"_qs); return;
        case SettingsRules::ShareChoice::Unchanged: info(u"Ошибка! Путь к папке ShareOpt не изменен!"_qs); return;
        case SettingsRules::ShareChoice::Ok: newFolder = r.path; break;
        }
    }
    // nullptr leaves the stored folder as it is. Only after success is the close flag set and the
    // dialog accepted.
    if (!id.setImport(m_ctx.programDir, imp, newFolder ? &*newFolder : nullptr)) {
        info(u"Ошибка! Настройки НЕ изменены"_qs);
        return;
    }
    refreshPersonal();
    info(u"Настройки изменены, перезапустите программу."_qs);
    m_closeRequested = true;
    accept();
}
