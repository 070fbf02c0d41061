#pragma once
// @short The editor's writes of one record part: description, height and matching of a part.

#include <QString>

namespace RecordWrite {

// What the rich-text editor hands to the main window when it saved part `part` (0 the question,
// k answer k) of record `number`: a description (empty: unchanged), a height (4 or less:
// unchanged) and, for an answer whose matching line changed, the record's new SOOTV (empty:
// unchanged). Writes VPR or OTVk, HEIp and SOOTV in one atomic rewrite of test.ini.
struct Part
{
    int number = 0;
    int part = 0;
    QString description;
    int height = 0;
    QString sootv;
};
bool writePart(const QString &testIniPath, const Part &part, QString *error = nullptr);

// The keys of a part: "VPR"/"OTVk" and "HEIp".
QString descriptionKey(int part);
QString heightKey(int part);

} // namespace RecordWrite
