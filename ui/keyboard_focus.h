// Where the keyboard goes when a key acts instead of the mouse. A button pressed from the keyboard
// (its Alt letter, Return) acts as a click on it: the focus comes to it first, so the field being
// left runs its rules (it stores its text, the dialog checks it) before the button acts. And a
// window that closes while it has the keyboard hands it to the window left under it, as a window
// manager does, also on a screen without one: the menu's shortcuts and the Alt letters work there
// at once, not after a click.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QEvent;
class QWidget;

namespace ui {

// Gives `to` its window's focus, as a click on it does: the widget that had the focus is left and
// runs its rules, also in a window that does not have the keyboard (Qt then moves the focus
// without telling either widget). Nothing for a widget that takes no focus.
void TakeFocus(QWidget* to, Qt::FocusReason reason);

// Presses `b` as a click does: the focus first (when a click would take it), then the press. The
// rules of the field left may refuse what it holds and put the focus back in it (a value refused
// with a message), or close or disable the button: then nothing is pressed, as a click whose
// release the message took. True when it was pressed.
bool PressAsClick(QAbstractButton* b);

// Return in a field of `window` (the field has checked its text): `moveOn` takes the focus on as
// Tab does, the field left with its rules, also onto a push button that stands between fields;
// when no enabled field follows in the Tab order (only push buttons are left before it goes round to
// its start), `button` is pressed as a click. Nothing more when the field's rules kept the focus or
// closed the window.
void ReturnFromField(QWidget& window, QAbstractButton* button, const std::function<void()>& moveOn);

// Set on the application: a window that closes while it has the keyboard hands it to the window
// left on top (the modal one still open, else the window it was opened over, else the main
// window), with or without a window manager. A window closed before the window system had given
// it the keyboard leaves the keyboard nowhere too, once the server reverts its focus: until a
// window of ours has it again, or the user acts, losing it is handed on the same way.
class KeyboardToWindowLeft : public QObject {
 public:
  KeyboardToWindowLeft();
  ~KeyboardToWindowLeft() override;
  KeyboardToWindowLeft(const KeyboardToWindowLeft&) = delete;
  KeyboardToWindowLeft& operator=(const KeyboardToWindowLeft&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void HandOn(QPointer<QWidget> closed, QPointer<QWidget> under);
  void HandOnLater(QWidget* closed);

  bool afterClose_ = false;  // a window closed, and no window has had the keyboard since
};

}  // namespace ui
