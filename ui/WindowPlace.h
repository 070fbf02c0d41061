#pragma once
// @short Placing windows on the screen: centring in the work area.

class QWidget;

namespace WindowPlace {

// Moves the window so that its frame is centred in the work area of its screen.
void centre(QWidget *window);

} // namespace WindowPlace
