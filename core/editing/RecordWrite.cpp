/*
 * Writes one part's description, height and matching string into a record's section of test.ini
 * with a single save. Each value the editor left unchanged is skipped.
 */
#include "editing/RecordWrite.h"

#include "files/IniFile.h"
#include "files/TestFolder.h"

namespace RecordWrite {

QString descriptionKey(int part) { return part == 0 ? u"VPR"_qs : u"OTV"_qs + QString::number(part); }

QString heightKey(int part) { return u"HEI"_qs + QString::number(part); }

bool writePart(const QString &testIniPath, const Part &p, QString *error)
{
    // A bad part or record number returns false without opening the file, and leaves `error` as it
    // was.
    if (p.part < 0 || p.part > 8 || p.number < 1 || p.number > 99)
        return false;
    IniFile ini(testIniPath);
    const QString section = TestFolder::section(p.number);
    if (!p.description.isEmpty())
        ini.writeString(section, descriptionKey(p.part), p.description);
    if (p.height > 4)
        ini.writeInt(section, heightKey(p.part), p.height);
    // SOOTV is written only for an answer; for part 0 a non-empty sootv is ignored.
    if (p.part > 0 && !p.sootv.isEmpty())
        ini.writeString(section, u"SOOTV", p.sootv);
    return ini.save(error);
}

} // namespace RecordWrite
