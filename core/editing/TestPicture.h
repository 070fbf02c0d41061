#pragma once
// @short The test picture window's state: the three pictures, a new one chosen, saving, the blank.

#include <QImage>
#include <QString>

// The window shows the built-in, the standard (Image.jpg of the program folder) or the own
// picture (Image.jpg of the test folder); it can replace the standard or the own picture by a
// JPEG file, write a blank picture to draw in, hand a picture to the desktop's picture program,
// and choose the test's picture type. This class holds what the window shows and decides; the
// window only maps its buttons onto it.
class TestPicture
{
public:
    static constexpr int kWidth = 768;
    static constexpr int kHeight = 496;

    // 0, 1, 2: that type's stored picture is shown; 5, 6: a new standard or own picture was
    // chosen and is not saved yet; 7: the picture went to the picture program.
    enum Mode {
        Builtin = 0,
        Standard = 1,
        Own = 2,
        NewStandard = 5,
        NewOwn = 6,
        External = 7
    };

    TestPicture(const QString &standardPath, const QString &ownPath, const QImage &builtin);

    const QString &standardPath() const { return m_standard; }
    const QString &ownPath() const { return m_own; }
    int mode() const { return m_mode; }
    // The picture shown; null when the box is hidden (missing or unreadable file).
    const QImage &image() const { return m_image; }
    bool saveEnabled() const { return m_saveEnabled; }
    QString caption() const;

    // Shows type 0, 1 or 2 from its stored picture.
    void showType(int type);
    // Shows `file` as the new standard (mode 5) or own (mode 6) picture, not saved yet.
    void choose(const QString &file, int mode);

    // "Сохранить" acts only in mode 5 or 6 while the chosen file still exists.
    bool canSave() const;
    QString saveQuestion() const;
    // Writes the shown picture as JPEG over the target and, on success, shows that type again
    // from its file; either way "Сохранить" is disabled. The message to show.
    QString save();

    // "Изменить тип рисунка": the refusal ("Ошибка! ..."), or empty when the test's type may
    // become mode().
    QString changeTypeRefusal(int testType) const;

    // "Explorer / Paint": a refusal to show, a beep (built-in picture), or the file to open.
    struct ExternalTarget
    {
        enum Kind {
            Refused,
            Beep,
            File
        } kind = Refused;
        QString text; // the refusal, or the path
    };
    ExternalTarget externalTarget() const;
    // Writes the blank picture to the shown type's path and shows the type again; false when it
    // could not be written.
    bool createBlank(QString *error = nullptr);
    // The picture program was started on the picture: a type must be chosen again.
    void editorStarted() { m_mode = External; }

    // A white 768 x 496 picture written as JPEG.
    static bool writeBlank(const QString &path, QString *error = nullptr);
    // Writes `image` as JPEG, atomically, over any file at `path`.
    static bool writeJpeg(const QImage &image, const QString &path, QString *error = nullptr);

private:
    QString pathOf(int type) const;

    QString m_standard;
    QString m_own;
    QImage m_builtin;
    QImage m_image;
    QString m_chosen;
    int m_mode = Builtin;
    bool m_saveEnabled = false;
};
