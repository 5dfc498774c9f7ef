// Keys as a window system delivers them to a user's program: each key goes to the widget that has
// the keyboard focus when the key comes, and the event loop runs between two keys. The keys come
// from a timer, so they go on inside the event loop of a dialog that one of them opens, into
// whatever field has the focus there; a test that hands every key to one widget instead would let
// keys reach a field the user's keys never reach.
#pragma once

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPointer>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/modal_driver.h"
#include "support/wait.h"
#include "support/window_manager.h"

namespace qxtest {

class FocusTypist {
 public:
  struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text;
  };
  // The keys of `typed`: its characters, "\t" Tab and "\r" Enter.
  static std::vector<Key> KeysOf(const QString& typed) {
    std::vector<Key> keys;
    for (QChar c : typed) {
      if (c == u'\t') keys.push_back({Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")});
      else if (c == u'\r') keys.push_back({Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")});
      else keys.push_back({Qt::Key(c.toUpper().unicode()), Qt::NoModifier, QString(c)});
    }
    return keys;
  }
  static Key Backtab() { return {Qt::Key_Backtab, Qt::ShiftModifier, {}}; }
  static Key Plain(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { return {key, modifiers, {}}; }

  // How the time between two keys passes: waited for, each key sent from the timer (Direct) or
  // from a call it posts (Waited: a message a key opens takes the keys typed on), or stood in
  // (see TypeAtPace), each key from a posted call too.
  enum class Pause { Direct, Waited, StoodIn };

  // Starts typing `keys` once the event loop runs, one key every `paceMs` (a person types one key
  // every 120 ms or so; 0: as fast as the event loop goes). A pause stood in is not waited for:
  // the event loop runs until what the key before started is done, and the key carries a time
  // stamp `paceMs` after that key's.
  explicit FocusTypist(const QString& typed, int paceMs = 0, Pause pause = Pause::Direct)
      : FocusTypist(KeysOf(typed), paceMs, pause) {}
  explicit FocusTypist(const std::vector<Key>& keys, int paceMs = 0, Pause pause = Pause::Direct)
      : keys_(keys.begin(), keys.end()), paceMs_(paceMs), pause_(pause) {
    timer_.setInterval(pause_ == Pause::StoodIn ? 0 : paceMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Next(); });
    timer_.start();
  }
  FocusTypist(const FocusTypist&) = delete;
  FocusTypist& operator=(const FocusTypist&) = delete;

  bool Done() const { return keys_.empty(); }
  // Runs the event loop until every key is in; false when one found no window to go to.
  bool Finish() { return WaitUntil([this] { return Done(); }); }

  // The window manager's part: when the window that had the keyboard has gone (a dialog closed),
  // the window left on top takes it, the modal one when there is one, else the main window.
  static void KeyboardToWindowLeft() {
    if (QApplication::activeWindow() || QApplication::activePopupWidget()) return;
    QWidget* next = QApplication::activeModalWidget();
    if (!next || !next->isVisible()) {
      next = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) continue;
        if (!next || w->inherits("QMainWindow")) next = w;
      }
    }
    if (!next) return;
    GiveKeyboard(next);
    if (!WaitActive(next)) return;
  }
  // The widget a key typed now goes to: the open popup's focus, else the focus widget, else the
  // active window. None while a modal window is on screen but does not have the keyboard yet
  // (the keys of a window it blocks are dropped, and a user waits for the window to be there).
  static QWidget* KeyboardFocus() {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup->focusWidget() ? popup->focusWidget() : popup;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && QApplication::activeWindow() != modal) return nullptr;
    if (QWidget* focus = QApplication::focusWidget()) return focus;
    return QApplication::activeWindow();
  }

 private:
  void Next() {
    if (keys_.empty()) {
      timer_.stop();
      return;
    }
    if (pause_ == Pause::Direct) return Deliver();
    // Each key goes from a call posted here, not from the timer: a window the key opens runs its
    // own event loop, in which this timer (whose tick is still running) would never tick again.
    if (posted_) return;
    // A pause stood in: the calls the key before posted have run (the marker posted with it has),
    // and the event loop has gone round a few times since, the zero-time timers included.
    if (pause_ == Pause::StoodIn && (!settled_ || quietPasses_-- > 0)) return;
    posted_ = true;
    QMetaObject::invokeMethod(&timer_, [this] {
      posted_ = false;
      Deliver();
    }, Qt::QueuedConnection);
  }

  void Deliver() {
    KeyboardToWindowLeft();
    QWidget* to = KeyboardFocus();
    if (!to || keys_.empty()) return;
    const Key k = keys_.front();
    keys_.pop_front();
    // The press may close the window or move the focus: the release goes where the press went.
    const QPointer<QWidget> alive(to);
    if (pause_ != Pause::StoodIn) {
      QTest::sendKeyEvent(QTest::Press, to, k.key, k.text, k.modifiers);
      if (alive) QTest::sendKeyEvent(QTest::Release, to, k.key, k.text, k.modifiers);
      return;
    }
    // Armed before the key goes: a dialog it opens runs the next keys inside its own event loop.
    settled_ = false;
    quietPasses_ = kQuietPasses;
    QMetaObject::invokeMethod(&timer_, [this] { settled_ = true; }, Qt::QueuedConnection);
    const ulong at = static_cast<ulong>(Clock() += static_cast<quint64>(paceMs_));
    SendStamped(to, QEvent::KeyPress, k, at);
    if (alive) SendStamped(to, QEvent::KeyRelease, k, at);
  }

  // The time stamps of the keys typed with their pauses stood in, one clock for the whole run.
  static quint64& Clock() {
    static quint64 clock = 1000000;
    return clock;
  }
  // A key event as the window system delivers it, stamped with `at` (what QTest::sendKeyEvent
  // does, which stamps none): the shortcut override first, then the key to `to`.
  static void SendStamped(QWidget* to, QEvent::Type type, const Key& k, ulong at) {
    QKeyEvent e(type, k.key, k.modifiers, k.text);
    e.setTimestamp(at);
    QSpontaneKeyEvent::setSpontaneous(&e);
    if (type == QEvent::KeyPress && qt_sendShortcutOverrideEvent(to, at, k.key, k.modifiers, k.text)) return;
    QApplication::instance()->notify(to, &e);
  }

  static constexpr int kQuietPasses = 3;
  std::deque<Key> keys_;
  QTimer timer_;
  int paceMs_ = 0;
  Pause pause_ = Pause::Direct;
  bool posted_ = false;
  bool settled_ = true;
  int quietPasses_ = 0;
};

// In which order the event loop runs what the keys of one pass left behind: the deletions they
// asked for (deleteLater) before the zero timers and queued calls they started, or after them.
// Platforms' event loops differ; a test chooses one.
enum class Deletions { First, Last };

// The keys of `typed` (as FocusTypist::KeysOf) handled in one pass of the event loop, as when the
// window system hands over several keys at once: each goes to the keyboard focus as it comes, and
// no other event is handled between two keys. With Deletions::First the deferred deletions then
// run at once; with Deletions::Last they wait until Release (or the end of this object), after
// whatever the event loop runs meanwhile.
class OnePassKeys : public QObject {
 public:
  OnePassKeys(const QString& typed, Deletions order) {
    for (const FocusTypist::Key& k : FocusTypist::KeysOf(typed)) {
      QWidget* to = FocusTypist::KeyboardFocus();
      if (!to) {
        delivered_ = false;
        break;
      }
      const QPointer<QWidget> alive(to);
      QTest::sendKeyEvent(QTest::Press, to, k.key, k.text, k.modifiers);
      if (alive) QTest::sendKeyEvent(QTest::Release, to, k.key, k.text, k.modifiers);
    }
    // Held from here: a filter installed after the program's own sees the deletions first.
    if (order == Deletions::Last) QCoreApplication::instance()->installEventFilter(this);
    else QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  ~OnePassKeys() override { Release(); }
  OnePassKeys(const OnePassKeys&) = delete;
  OnePassKeys& operator=(const OnePassKeys&) = delete;

  // Whether every key found a widget to go to.
  bool Delivered() const { return delivered_; }
  // The deletions held back run now.
  void Release() {
    QCoreApplication::instance()->removeEventFilter(this);
    std::vector<QPointer<QObject>> held;
    held.swap(held_);
    for (const QPointer<QObject>& o : held) delete o.data();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::DeferredDelete) return false;
    held_.emplace_back(watched);
    return true;
  }

 private:
  std::vector<QPointer<QObject>> held_;
  bool delivered_ = true;
};

// Before a click on `w`: its window takes the keyboard, as the window manager gives it to the
// window clicked (a test's click alone does not activate a window).
inline bool ClickGivesKeyboard(QWidget* w) {
  QWidget* window = w ? w->window() : nullptr;
  if (!window || window->isActiveWindow()) return window != nullptr;
  GiveKeyboard(window);
  return WaitActive(window);
}

// `typed` keyed in at the keyboard focus, one key at a time, until the last key is in.
inline bool TypeAtFocus(const QString& typed, int paceMs = 0) { return FocusTypist(typed, paceMs).Finish(); }

// The paces people type at, in milliseconds between two keys: at once, a quick typist, just past
// the keyboard interval, a person, a slow person (a loaded machine spaces keys as much). A test
// types its cases at Paces(), not at each of these.
inline constexpr int kPaces[] = {0, 150, 450, 800, 1500};
// A person's pace, a key every 800 ms: the pace at which a key comes after what the one before set
// going (a message, a dialog opening) has long been on screen.
inline constexpr int kPersonsPaceMs = 800;

// `typed` keyed in at the keyboard focus at `paceMs` between two keys, until the last key is in.
// On the X server the pauses are waited for; elsewhere they are stood in (FocusTypist::Pause): each
// key comes once what the key before started is done, stamped `paceMs` after it, so that a walk
// types at a person's pace at the speed of the program.
inline FocusTypist::Pause PauseHere() {
  return QGuiApplication::platformName() == QStringLiteral("xcb") ? FocusTypist::Pause::Waited
                                                                   : FocusTypist::Pause::StoodIn;
}
// The paces each case of a typing test is typed at. Only on the X server does a pause take time the
// program can answer in: there a case is typed at once and at a person's pace. Elsewhere a pause is
// stood in, a time stamp on the key that no code of the program reads, so every pace types the same
// events: a case is typed once, at once.
inline std::vector<int> Paces() {
  if (PauseHere() == FocusTypist::Pause::Waited) return {0, kPersonsPaceMs};
  return {0};
}
inline bool TypeAtPace(const QString& typed, int paceMs) { return FocusTypist(typed, paceMs, PauseHere()).Finish(); }
inline bool TypeAtPace(const std::vector<FocusTypist::Key>& keys, int paceMs) {
  return FocusTypist(keys, paceMs, PauseHere()).Finish();
}
inline bool TypeAtFocus(const std::vector<FocusTypist::Key>& keys, int paceMs = 0) {
  return FocusTypist(keys, paceMs).Finish();
}

// Waits until `done` holds in `window`; gives up once the keys `hand` types (without one, every key
// typed so far) have landed there and it still does not: what they set going has run
// (KeysLanded). A failure says what `seen` describes and where the keyboard was.
inline testing::AssertionResult WaitOnKeys(QWidget* window, const std::function<bool()>& done, const FocusTypist* hand = nullptr,
                                           const std::function<std::string()>& seen = {}) {
  const QPointer<QWidget> alive(window);
  return WaitUntil(done, [&] { return KeysLanded([hand] { return !hand || hand->Done(); }, alive); },
                   [&] { return (seen ? seen() + "; " : std::string()) + KeyboardSeen(); });
}

// Runs `drive` until its steps have run. The windows they wait for come from what was done before
// (a key handled as it was sent, a command run) or from the keys `hand` is still typing: once those
// are all in, no window is up and every event the program was sent has been handled, the next one
// can no longer come, and the failure names the step it waited for and where the keyboard was.
inline testing::AssertionResult DriveUntilDone(ModalDriver& drive, const FocusTypist* hand = nullptr) {
  return drive.RunUntilDone([hand] { return (!hand || hand->Done()) && ServerEventsHandled(); },
                            [hand] { return std::string(hand && !hand->Done() ? "keys still to type; " : "") + KeyboardSeen(); });
}
inline testing::AssertionResult DriveUntilDone(ModalDriver& drive, const FocusTypist& hand) { return DriveUntilDone(drive, &hand); }

}  // namespace qxtest
