// Keys as a window system delivers them to a user's program: each key goes to the widget that has
// the keyboard focus when the key comes, and the event loop runs between two keys. The keys come
// from a timer, so they go on inside the event loop of a dialog that one of them opens, into
// whatever field has the focus there; a test that hands every key to one widget instead would let
// keys reach a field the user's keys never reach.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <utility>
#include <vector>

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

  // Starts typing `keys` once the event loop runs, one key every `paceMs` (a person types one key
  // every 120 ms or so; 0: as fast as the event loop goes).
  explicit FocusTypist(const QString& typed, int paceMs = 0) : FocusTypist(KeysOf(typed), paceMs) {}
  explicit FocusTypist(const std::vector<Key>& keys, int paceMs = 0) : keys_(keys.begin(), keys.end()) {
    timer_.setInterval(paceMs);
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
    KeyboardToWindowLeft();
    QWidget* to = KeyboardFocus();
    if (!to) return;
    const Key k = keys_.front();
    keys_.pop_front();
    // The press may close the window or move the focus: the release goes where the press went.
    const QPointer<QWidget> alive(to);
    QTest::sendKeyEvent(QTest::Press, to, k.key, k.text, k.modifiers);
    if (alive) QTest::sendKeyEvent(QTest::Release, to, k.key, k.text, k.modifiers);
  }

  std::deque<Key> keys_;
  QTimer timer_;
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
// the keyboard interval, a person, a slow person (a loaded machine spaces keys as much).
inline constexpr int kPaces[] = {0, 150, 450, 800, 1500};

// `typed` keyed in at the keyboard focus at `paceMs` between two keys, until the last key is in.
inline bool TypeAtPace(const QString& typed, int paceMs) { return FocusTypist(typed, paceMs).Finish(); }
inline bool TypeAtPace(const std::vector<FocusTypist::Key>& keys, int paceMs) {
  return FocusTypist(keys, paceMs).Finish();
}
inline bool TypeAtFocus(const std::vector<FocusTypist::Key>& keys, int paceMs = 0) {
  return FocusTypist(keys, paceMs).Finish();
}

}  // namespace qxtest
