/*
 * Holds the picture window's state: m_mode says what is shown (a stored type 0 to 2, an unsaved
 * chosen file in 5 or 6, or 7 after the picture went to the picture program), and m_image holds
 * the picture itself. showType loads a stored type's file or takes the built-in image, choose
 * loads a chosen file and enables saving, and save writes the shown image through writeJpeg and
 * then shows the stored type again. A new-picture mode maps to its stored type by subtracting 4,
 * so mode 5 targets the standard path and mode 6 the own one.
 */
#include "TestPicture.h"

#include "TestPropsEdit.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

TestPicture::TestPicture(const QString &standardPath, const QString &ownPath, const QImage &builtin)
    : m_standard(standardPath)
    , m_own(ownPath)
    , m_builtin(builtin)
{ }

// Any type other than 1 or 2 gives an empty path, which showType and writeJpeg treat as no file.
QString TestPicture::pathOf(int type) const { return type == Standard ? m_standard : type == Own ? m_own : QString(); }

QString TestPicture::caption() const
{
    if (m_mode == External)
        return u"Сохраните изменения в графическом редакторе и выберите тип рисунка"_qs;
    if (m_mode == NewStandard || m_mode == NewOwn)
        return u"Рисунок теста:  <Изменен>"_qs;
    return u"Рисунок теста:  "_qs + TestPropsEdit::pictureName(m_mode);
}

void TestPicture::showType(int type)
{
    // Any other type falls back to the built-in picture: showType(5) shows Builtin.
    m_mode = type == Standard || type == Own ? type : Builtin;
    m_saveEnabled = false;
    // The image is cleared first so that a missing or unreadable file leaves it null (box hidden)
    // instead of keeping the previous picture.
    m_image = QImage();
    if (m_mode == Builtin) {
        m_image = m_builtin;
        return;
    }
    const QString path = pathOf(m_mode);
    if (!path.isEmpty() && QFileInfo(path).isFile())
        m_image.load(path);
}

void TestPicture::choose(const QString &file, int mode)
{
    m_chosen = file;
    m_image = QImage();
    // A failed load leaves the image null while the mode still becomes new and saving is enabled;
    // any mode other than 5 becomes 6.
    m_image.load(file);
    m_mode = mode == NewStandard ? NewStandard : NewOwn;
    m_saveEnabled = true;
}

bool TestPicture::canSave() const
{
    // The chosen file is checked again on each call, so a file removed after choosing turns saving
    // off.
    return (m_mode == NewStandard || m_mode == NewOwn) && QFileInfo(m_chosen).isFile();
}

QString TestPicture::saveQuestion() const
{
    // 5 − 4 = 1 (standard), 6 − 4 = 2 (own).
    const int type = m_mode - 4;
    return u"Сохранить  <"_qs + TestPropsEdit::pictureName(type) + u">  рисунок?\r\nФайл: "_qs
           + QDir::toNativeSeparators(pathOf(type)) + u"\r\nЕсли такой файл существует, то будет перезаписан!"_qs;
}

QString TestPicture::save()
{
    const int type = m_mode - 4;
    // Turned off before writing so that a failed write leaves saving off too.
    m_saveEnabled = false;
    if (!writeJpeg(m_image, pathOf(type)))
        return u"Ошибка сохранения!"_qs;
    // Reloads from the written file, so the shown image is the JPEG as stored.
    showType(type);
    return u"Рисунок сохранен."_qs;
}

QString TestPicture::changeTypeRefusal(int testType) const
{
    QString why;
    // Modes 5, 6 and 7 are all refused before the other checks.
    if (m_mode >= 3)
        why = u"Изменения не сохранены / Рисунок не выбран."_qs;
    else if (m_mode == testType)
        why = u"Тип рисунка не изменен!"_qs;
    else if (m_image.isNull())
        why = u"Рисунок пустой!"_qs;
    // Empty means the change is allowed; only a reason gets the "Ошибка! " prefix.
    return why.isEmpty() ? why : u"Ошибка! "_qs + why;
}

TestPicture::ExternalTarget TestPicture::externalTarget() const
{
    if (m_mode >= 3)
        return {ExternalTarget::Refused, u"Ошибка! Сохраните изменения рисунка / Выберите тип рисунка"_qs};
    if (m_mode == Builtin)
        return {ExternalTarget::Beep, {}};
    return {ExternalTarget::File, pathOf(m_mode)};
}

bool TestPicture::createBlank(QString *error)
{
    // Only a stored standard or own picture; other modes return false without setting an error.
    const int type = m_mode;
    if (type != Standard && type != Own)
        return false;
    const bool ok = writeBlank(pathOf(type), error);
    // Shown again even after a failed write, so the image matches whatever file is there.
    showType(type);
    return ok;
}

bool TestPicture::writeBlank(const QString &path, QString *error)
{
    QImage blank(kWidth, kHeight, QImage::Format_RGB32);
    blank.fill(Qt::white);
    return writeJpeg(blank, path, error);
}

bool TestPicture::writeJpeg(const QImage &image, const QString &path, QString *error)
{
    if (image.isNull() || path.isEmpty()) {
        if (error)
            *error = u"Нет рисунка"_qs;
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so any failure
    // leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QImageWriter writer(&file, "jpg");
    writer.setQuality(95);
    if (!writer.write(image)) {
        if (error)
            *error = writer.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
