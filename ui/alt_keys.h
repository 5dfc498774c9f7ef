// Alt with a character is a window's shortcut, never typing: it presses the control whose caption
// has that letter underlined, or does nothing. One road takes it, the application's filter, before
// any widget or Qt's own shortcuts see it: Qt's shortcuts answer only in the active window (a
// window the keys reach without being active would let its focus widget type the letter), and
// they press a button without moving the focus, so the field being edited would not run its rules
// before the button acts.
#pragma once

#include <QObject>

class QEvent;
class QWidget;

namespace ui {

// The key of an Alt+character press or its shortcut override (Alt without Ctrl or Meta, a key that
// types a character), in upper case; 0 for any other event.
int AltCharacterKey(const QEvent& e);

// Presses the shown, enabled control of `window` whose caption underlines the letter of `key` as a
// click does (a button takes the focus and is pressed, a label's buddy or a group box takes the
// focus, a tab or a menu opens: the field left runs its rules first, ui::PressAsClick); several
// such controls: the focus goes to the next one. False when no control answers that letter.
bool PressMnemonic(QWidget* window, int key);

// Set on the application by the program's assembly: every Alt+character is taken so, in every
// window and editor, before the widget with the focus sees it. A popup's keys (a menu, an open
// list) stay its own.
class AltCharacters : public QObject {
 public:
  AltCharacters();
  ~AltCharacters() override;
  AltCharacters(const AltCharacters&) = delete;
  AltCharacters& operator=(const AltCharacters&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace ui
