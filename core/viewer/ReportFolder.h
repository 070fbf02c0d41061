#pragma once
// @short The viewer's file list: the files of one folder of one kind, sorted, with a selection.
//
// The list is built once from the folder (sub-folders left out), sorted once by name
// without regard to case, and afterwards only shrinks when the selected file is deleted.
// Navigation stops at both ends of the list: it never wraps round and never leaves the
// folder. The rules for sizes, display formats and deletion live here as well, so that the
// main window only maps them to its controls.

#include <QString>
#include <QStringList>

class ReportFolder
{
public:
    // The list type, numbered as the entries of the open dialog's filter.
    enum Type {
        AnyFiles = 0,
        RtfFiles = 1,
        TxtFiles = 2,
        LogFiles = 3
    };
    enum class Format {
        None,
        Rtf,
        Txt
    };
    enum class Step {
        First,
        Previous,
        Next,
        Last
    };
    enum class StepResult {
        Nothing,
        Beep,
        Selected
    };
    enum class DeleteCheck {
        Allowed,
        NotRtfFile,
        NotRtfMode
    };

    // ".RTF" 1, ".TXT" 2, ".LOG" 3, anything else 0; the case of the extension does not matter.
    static int typeOf(const QString &path);
    // "*.RTF", "*.TXT", "*.LOG"; "*" for every other type.
    static QString maskOf(int type);
    // The display format a name asks for: none without an extension, RTF for ".RTF",
    // plain text for anything else.
    static Format formatOf(const QString &name);
    static QString formatText(Format f);
    // "1023  B", "1 KB": whole kilobytes from 1024 bytes on.
    static QString sizeText(qint64 bytes);
    // Only an ".RTF" file shown in rich-text mode may be deleted.
    static DeleteCheck deleteCheck(const QString &name, Format shown);
    static QString deleteRefusal(DeleteCheck check);
    static QString deleteFromDiskQuestion(const QString &path);

    // Lists the folder of path with the files matching the type and selects path's own
    // name when it is listed (compared exactly). False, with the list left empty and
    // "Ошибка определения папки" in error, when the path has no folder part.
    bool fill(const QString &path, int type, QString *error = nullptr);
    void clear();

    QString folder() const { return m_folder; }
    const QStringList &names() const { return m_names; }
    int count() const { return int(m_names.size()); }
    int selected() const { return m_selected; }
    QString selectedName() const;
    // folder + selected name; the folder alone when nothing is selected.
    QString currentPath() const { return m_folder + selectedName(); }
    // The current path names an existing file.
    bool currentExists() const;

    void select(int index);
    StepResult step(Step s);
    // Takes the selected name out of the list (after its file was deleted) and selects nothing.
    void removeSelected();

private:
    QString m_folder;
    QStringList m_names;
    int m_selected = -1;
};
