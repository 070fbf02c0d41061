#pragma once
// @short The working state of the record shown in the editor panel, shared by the editor windows.

#include "files/TestFolder.h"

#include <array>
#include <QString>

// What belongs to the record shown in the editor panel of the main window. It is set when a row
// of the question table is loaded and read and changed by the windows that edit parts of the
// record (rich-text editor, matching list, points table, quick input).
struct RecordState
{
    // SOOTV: character k is the list line chosen for answer k as the character 48 + line, or 'N'.
    QString sootv = QStringLiteral("NNNNNNNN");
    // The matching lines (kind S) or the check words (kind Z) of app.ini, with STVORIG.
    ChoiceList list;
    // Cleared when a row is loaded and when the list window saves; the list is read again from
    // app.ini when it is needed and this is clear.
    bool listLoaded = false;
    // The rich-text editor sets this before it calls the main window's mini-save when the
    // answer's matching line changed; it has already put the new line into `sootv`.
    bool matchingChanged = false;
    // Index 0: the question's height (HEI0), 1..8: the answers' (HEI1..HEI8).
    std::array<int, 9> heights{160, 40, 40, 40, 40, 40, 40, 40, 40};
    // Per-answer points of Ballstab.ini (points value -1), read when first needed.
    bool pointsLoaded = false;
    PointsTable points;
    // The part given to the rich-text editor: 0 the question, k answer k; -1 none.
    int part = -1;

    // Reads the list and STVORIG of record `number` from app.ini of `folder` (editor's reading:
    // a line longer than 200 characters is cut and trimmed) and sets listLoaded.
    void loadList(const QString &folder, int number);
    // Reads BLSTBL1..8 of record `number` from Ballstab.ini (missing: 0), sets pointsLoaded.
    void loadPoints(const QString &folder, int number);
};
