/*
 * Turns sound numbers 1 to 6 into names for the player; any other number is ignored.
 */
#include "ViewSounds.h"

#include "SoundPlayer.h"

namespace ViewSounds {

void play(SoundPlayer &player, const QString &programDir, int n)
{
    static const char *const names[] = {"sndSave", "sndSelect", "sndNext", "sndStop", "sndSkip", "sndBook"};
    if (n < 1 || n > 6)
        return;
    player.playSound(programDir, QString::fromLatin1(names[n - 1]));
}

} // namespace ViewSounds
