#pragma once
// @short Who takes the test: name lists of the groups folder and the checks of a name.

#include <QString>
#include <QStringList>

namespace Participants {

// The group a name typed by hand belongs to.
QString handGroup();

// Names of the "*.txt" files of the folder (".TXT" and any other case too; not folders), without ".txt", sorted
// alphabetically without regard to case.
QStringList groups(const QString &groupsFolder);

// The file of a group: group + ".txt" in the folder, found whatever the case of its name.
QString groupFile(const QString &groupsFolder, const QString &group);

// The trimmed, non-empty lines of a group's file, sorted the same way. ok is false when
// the file cannot be read (the list is then empty).
QStringList names(const QString &groupsFolder, const QString &group, bool *ok = nullptr);

struct Participant
{
    QString name;
    QString group;
    // As the start window shows it: the name alone when typed by hand, else "name, group".
    QString display() const;
};

enum class Check {
    Ok,
    Empty,
    ForbiddenCharacter
};

// The bullet separates the fields of the results log, so a name may not hold it.
Check check(const QString &candidate);
QString forbiddenMessage();

} // namespace Participants
