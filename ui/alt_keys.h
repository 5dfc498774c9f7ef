// Alt with a character is a window's shortcut, never typing: it presses the control whose caption
// has that letter underlined, or does nothing. Qt's shortcuts answer only in the active window; a
// window the keys reach without being active (a dialog closed with no window manager to hand the
// keyboard back) would let its focus widget take the key as text and type the letter.
#pragma once

#include <QObject>

class QEvent;
class QKeyEvent;
class QWidget;

namespace ui {

// The key of an Alt+character press (Alt without Ctrl or Meta, a key that types a character), in
// upper case; 0 for any other event.
int AltCharacterKey(const QEvent& e);

// Presses the shown, enabled control of `window` whose caption underlines the letter of `key` (a
// button is clicked, a label's buddy or a group box takes the focus, a tab or a menu opens), as the
// shortcut of an active window does; several such controls: the focus goes to the next one. False
// when no control answers that letter.
bool PressMnemonic(QWidget* window, int key);

// For a key handler: an Alt+character reaching `receiver` presses its window's control or nothing,
// and is used up. True when `e` was one. A popup's keys (a menu, an open list) stay its own.
bool TakeAltCharacter(QWidget* receiver, QKeyEvent* e);

// Set on the application: every widget's Alt+characters are taken so, before the widget sees them
// (Qt's own line edits, combo boxes and lists type or search the letter).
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
