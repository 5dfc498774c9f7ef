// What a window manager does that a virtual X server without one does not.
#pragma once

class QWidget;

namespace qxtest {

// Gives the keyboard to `window`, as a window manager does when the window that had it has gone.
void GiveKeyboard(QWidget* window);

// Takes the keyboard from every window of the program, as the server does when the window that had
// it closes and no window manager hands it on: the windows stay on screen and none is active. The
// keys the server then passes to a window go to its focus widget, past its shortcuts.
void TakeKeyboard();

}  // namespace qxtest
