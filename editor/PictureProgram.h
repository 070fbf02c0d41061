#pragma once
// @short Whether the desktop has a default program for JPEG pictures.

// The picture window hands a picture to the desktop's default program for pictures (through
// ShellActions::openPath, never a shell command line). Before that it asks the desktop, through
// xdg-mime started with an argument list, whether such a program is set, so that the user gets
// a clear message instead of nothing happening.
namespace PictureProgram {

enum class Found {
    Yes, // a default program for image/jpeg is set
    No, // the desktop was asked and has none
    Unknown // the desktop could not be asked (no xdg-mime): try opening anyway
};

Found lookup();

} // namespace PictureProgram
