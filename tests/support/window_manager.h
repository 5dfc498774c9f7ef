// What a window manager does that a virtual X server without one does not.
#pragma once

class QWidget;

namespace qxtest {

// Gives the keyboard to `window`, as a window manager does when the window that had it has gone.
void GiveKeyboard(QWidget* window);

}  // namespace qxtest
