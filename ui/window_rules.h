#pragma once

// The rules every window of the program follows, set on the application as one: the program holds
// them for as long as it runs, and so does whatever shows its windows as the program does.

#include "ui/alt_keys.h"
#include "ui/keyboard_focus.h"
#include "ui/list_type_ahead.h"
#include "ui/primary_button.h"
#include "ui/whole_windows.h"

namespace ui {

class WindowRules {
 public:
  WindowRules() = default;
  WindowRules(const WindowRules&) = delete;
  WindowRules& operator=(const WindowRules&) = delete;

 private:
  // Characters typed into a list box select its first line that begins with them.
  ListTypeAhead listTypeAhead_;
  // Only the mouse's primary button marks, chooses or presses.
  PrimaryButtonOnly primaryButtonOnly_;
  // Alt with a character presses its window's control, or nothing; no field types it.
  AltCharacters altCharacters_;
  // A window closed while it had the keyboard hands it to the window left under it.
  KeyboardToWindowLeft keyboardToWindowLeft_;
  // Every window opens over its owner, whole on the screen, wide enough for its title.
  WholeWindows wholeWindows_;
};

}  // namespace ui
