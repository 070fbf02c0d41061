#pragma once
// @short Switches the keyboard to the English or Russian layout at start, where the system allows.

#include <QString>

namespace KeyboardLayout {

enum Layout {
    English,
    Russian
};

// Locks the X keyboard extension's group of "us" or "ru" when the keyboard has it. Returns
// whether a group was switched; without X11, or without such a group, nothing happens.
bool activate(Layout layout);

// The group index (0..3) of a layout ("us", "ru") in an XKB symbols name such as
// "pc+us+ru:2+inet(evdev)"; -1 when it is not there.
int groupOf(const QString &symbols, const QString &layout);

} // namespace KeyboardLayout
