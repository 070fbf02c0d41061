#pragma once
// @short The viewer's six sounds by number, as its windows play them.

#include <QString>

class SoundPlayer;

namespace ViewSounds {

enum : int {
    Save = 1,
    Select = 2,
    Next = 3,
    Stop = 4,
    Skip = 5,
    Book = 6
};

// Plays sound/<name>.wav of the program folder without waiting: 1 sndSave, 2 sndSelect,
// 3 sndNext, 4 sndStop, 5 sndSkip, 6 sndBook; other numbers play nothing. A missing file
// gives the system beep.
void play(SoundPlayer &player, const QString &programDir, int n);

} // namespace ViewSounds
