// Keys typed while a dialog opens. The window system sends each key to the window that has the
// keyboard when it is typed; a dialog that opens takes the keyboard a moment after it shows, and
// until then the keys typed go to the window under it, which the dialog already blocks, and the
// toolkit drops them. While a KeysToModalWindow lives, such keys are held and handed, in the order
// typed, to the modal window once it has the keyboard. Done on the X server, whose events the
// program reads; elsewhere it does nothing.
#pragma once

namespace ui {

class KeysToModalWindow {
 public:
  KeysToModalWindow();
  ~KeysToModalWindow();
  KeysToModalWindow(const KeysToModalWindow&) = delete;
  KeysToModalWindow& operator=(const KeysToModalWindow&) = delete;
};

}  // namespace ui
