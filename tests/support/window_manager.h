// What a window manager does that a virtual X server without one does not.
#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <Qt>

#include <functional>
#include <memory>
#include <string>

class QString;
class QWidget;

namespace qxtest {

// Gives the keyboard to `window`, as a window manager does when the window that had it has gone.
void GiveKeyboard(QWidget* window);

// Takes the keyboard from every window of the program, as the server does when the window that had
// it closes and no window manager hands it on: the windows stay on screen and none is active. The
// keys the server then passes to a window go to its focus widget, past its shortcuts. Under a window
// manager, which hands a keyboard left nowhere on, another program's window takes it.
void TakeKeyboard();

// A key pressed on the keyboard, with no test choosing where it goes. On the virtual X server it
// goes where the server sends a key: to the window the server gave the keyboard, or, when that is
// none of the program's windows (the screen's root), to the window under the mouse; the program
// then handles it as any key from the server (its shortcuts answer only in its active window).
// Elsewhere it goes to the active window. False when it reached no window of the program.
bool PressOnKeyboard(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The mouse moved over `w`, as the user's hand rests over the window worked in.
void PointerOver(QWidget* w);

// A click of the mouse's left button at the screen point `at`, where the window on top there takes
// it, as the user's hand clicks: on the virtual X server the pointer moves there and the button goes
// down and up through the server, and the window manager sees it as a person's click (the program
// then handles it as any click, refused by a window a modal one blocks); it returns once the
// program has handled what the click made. False when no window of the program is on top there.
bool ClickOnScreen(const QPoint& at);

// A click of the mouse's left button on `w` at `at` (when none is given its centre, a check box's or
// a radio button's box: a person clicks it, not the blank past its words), as the user's hand
// gives it: on the virtual X server through the server as ClickOnScreen's, once the screen is
// still, so that the window on top there takes it, and only that; elsewhere Qt's test click on `w`.
// The click must be the program's, taken where it is aimed: its press reaches `w` or a widget
// inside it and is kept there, not let go on to what lies under it, and a button is still down
// when the button is let go (its click). Else the test fails (a failure, not an end), naming `w`,
// the point and where the press went. True when taken.
bool HandClick(QWidget* w, QPoint at = {});
// The same with the mouse's right button: the press must be taken where it is aimed as HandClick's.
// The window system's request for a menu that follows the press is Qt's own, on the X server and
// elsewhere alike (there Qt's test click goes through the window, as the platform hands a press).
bool HandRightClick(QWidget* w, QPoint at = {});
// Where a click puts the caret at the end of what field `w` shows: near its right edge, left of any
// button drawn over the field there (a box's browse or list button), which a click there would press.
QPoint TextEnd(QWidget* w);
// Two such clicks at once: a double click, each press taken as HandClick's.
bool HandDoubleClick(QWidget* w, QPoint at = {});
// `clicks` such clicks at once, judged as HandClick's, the verdict returned rather than reported:
// for a helper that names what the click was for in a failure of its own.
testing::AssertionResult HandClicksTaken(QWidget* w, QPoint at, int clicks, Qt::MouseButton button = Qt::LeftButton);

// A fault on the hand's road, while it lives, for the tests of the hand itself (on the virtual X
// server): the screen that never comes still (a window the window manager keeps moving), whose
// wait gives up at once rather than at the tests' wait bound; or a click the server and the window
// manager never pass on nor answer. Only one at a time.
enum class ClickRoadFault { kScreenMoving, kRoadUnanswered };
class ScopedClickRoadFault {
 public:
  explicit ScopedClickRoadFault(ClickRoadFault fault);
  ~ScopedClickRoadFault();
  ScopedClickRoadFault(const ScopedClickRoadFault&) = delete;
  ScopedClickRoadFault& operator=(const ScopedClickRoadFault&) = delete;
};

// One round through the window manager and the server: the window manager has handled every
// request of the program made before (on the virtual X server, where one runs), and the program
// every event the server sent it. True when no window of the program was shown, hidden, moved or
// given the keyboard meanwhile: what the screen is to come to has come. A wait's `hopeless` for
// a state of the screen.
bool ScreenSettled();

// Whether the keyboard is in `window`: the X server's focus on the virtual X server, the
// application's active window elsewhere.
bool KeyboardIn(QWidget* window);

// Runs the event loop until every event the X server had sent the program when it was called has
// been handled, and so has every key the program sent itself again on their account (the keys it
// holds for a dialog that takes the keyboard, ui::KeysToModalWindow): a message of the test's own
// goes round through the server, and round again while keys or the keyboard's moves came before
// it. What a test reads then is what every key typed so far has made; Qt's own sync() does not
// wait for its reader thread to hand on what came before the answer. Elsewhere it delivers what
// is queued. False when the message never came back within the tests' wait bound.
bool ServerEventsHandled();

// Whether every key typed so far has landed in `window`: the hand that typed them is done, the
// window has the keyboard (the server's on the virtual X server, and the application's), and what
// the keys and the window's taking the keyboard set going has run (ServerEventsHandled). What a
// test reads of the window then is what the keys made. True too once the window has closed: no key
// lands there any more.
bool KeysLanded(const std::function<bool()>& handDone, QWidget* window);

// Waits until KeysLanded; a failure says that the window closed first, or where the keyboard was
// when the tests' wait bound passed.
testing::AssertionResult WaitKeysLanded(const std::function<bool()>& handDone, QWidget* window);

// Where the keyboard is, for a failure message: the windows on screen, the modal one, an open
// popup, the active window and its focus widget, and on the virtual X server the window the server
// sends keys to.
std::string KeyboardSeen();

// Keys typed on the keyboard of the virtual X server at a person's pace, `paceMs` apart, from the
// moment it is made, whatever the program is doing meanwhile (a hand does not wait for the screen):
// each goes where the server sends a key when it is typed, as PressOnKeyboard's. Letters and digits
// only. Elsewhere nothing is typed (Typing() is false).
class PacedKeyboard {
 public:
  PacedKeyboard(const QString& text, int paceMs);
  ~PacedKeyboard();
  PacedKeyboard(const PacedKeyboard&) = delete;
  PacedKeyboard& operator=(const PacedKeyboard&) = delete;
  bool Typing() const;
  // Every key has been sent to the server.
  bool Done() const;

 private:
  struct Hand;
  std::unique_ptr<Hand> hand_;
};

// Another core kept busy while it lives, as on a loaded machine.
class BusyCore {
 public:
  BusyCore();
  ~BusyCore();
  BusyCore(const BusyCore&) = delete;
  BusyCore& operator=(const BusyCore&) = delete;

 private:
  struct Loop;
  std::unique_ptr<Loop> loop_;
};

}  // namespace qxtest
