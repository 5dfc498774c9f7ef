// What a window manager does that a virtual X server without one does not.
#pragma once

#include <Qt>

class QWidget;

namespace qxtest {

// Gives the keyboard to `window`, as a window manager does when the window that had it has gone.
void GiveKeyboard(QWidget* window);

// Takes the keyboard from every window of the program, as the server does when the window that had
// it closes and no window manager hands it on: the windows stay on screen and none is active. The
// keys the server then passes to a window go to its focus widget, past its shortcuts.
void TakeKeyboard();

// A key pressed on the keyboard, with no test choosing where it goes. On the virtual X server it
// goes where the server sends a key: to the window the server gave the keyboard, or, when that is
// none of the program's windows (the screen's root), to the window under the mouse; the program
// then handles it as any key from the server (its shortcuts answer only in its active window).
// Elsewhere it goes to the active window. False when it reached no window of the program.
bool PressOnKeyboard(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The mouse moved over `w`, as the user's hand rests over the window worked in.
void PointerOver(QWidget* w);

// Whether the keyboard is in `window`: the X server's focus on the virtual X server, the
// application's active window elsewhere.
bool KeyboardIn(QWidget* window);

}  // namespace qxtest
