// Waiting in a widget test for what the program does later (a queued opening, a dialog, a repaint).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <string>

namespace qxtest {

// How long a test waits for what it expects before it gives up. The bound only ends a test that
// went wrong: under the sanitizers on a loaded two-core machine the program may take many times
// longer than on a quick one, so no test relies on how long it waits, and every wait of the tests
// takes this one bound rather than a shorter one of its own.
inline constexpr int kWaitBoundMs = 60000;

// Runs the event loop until `done` holds or `boundMs` have passed, and says whether it holds. What
// is queued is handled at once; with nothing to handle the loop waits for the next event (a timer,
// the window system, a thread's post), looking again every few milliseconds for what no event
// announces (another process's file). QTest::qWaitFor sleeps 10 ms after every pass that did not
// bring `done` instead, whatever the next event: thousands of waits in a run added minutes.
inline bool RunEventsUntil(const std::function<bool()>& done, int boundMs) {
  if (done()) return true;
  const QDeadlineTimer deadline(boundMs);
  QTimer look;
  look.start(5);
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (done()) return true;
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
}

// Runs the event loop until `done` holds, and says whether it does.
inline bool WaitUntil(const std::function<bool()>& done) { return RunEventsUntil(done, kWaitBoundMs); }

// Delivers what is already queued (posted events, zero-time timers), without waiting for time to
// pass: a check that something did NOT happen looks after this.
inline void DeliverQueued() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

// Runs the event loop until `done` holds, as WaitUntil does, but gives up as soon as `hopeless`
// holds once what is queued has been delivered: the state waited for can no longer come (the keys
// are all in and went elsewhere, the window it would come in is gone). The bound stays for a
// machine that is only slow. A failure says which of the two ended it and what `seen` describes,
// so that a test whose fault comes back ends within moments of the wrong state and names it.
// Without `hopeless` (an empty function) it waits as the plain WaitUntil does.
inline testing::AssertionResult WaitUntil(const std::function<bool()>& done, const std::function<bool()>& hopeless,
                                          const std::function<std::string()>& seen = {}) {
  bool given_up = false;
  // A call the program put off "to at once" (a zero-time timer) may run only when the loop next
  // goes idle: once one zero-time timer has fired the event loop holds the next ones back while
  // the window system or posted events keep it busy. Hope is given up only once a zero-time timer
  // started now has run, so every one started before it has run too.
  QObject armedNow;
  bool armedRan = false;
  QTimer::singleShot(0, &armedNow, [&armedRan] { armedRan = true; });
  const bool reached = RunEventsUntil(
      [&] {
        if (done()) return true;
        if (!armedRan || !hopeless || !hopeless()) return false;
        // Whatever the queue still holds may yet bring it.
        DeliverQueued();
        if (done()) return true;
        given_up = hopeless();
        return given_up;
      },
      kWaitBoundMs);
  if (reached && !given_up) return testing::AssertionSuccess();
  return testing::AssertionFailure() << (given_up ? "it can no longer come: " : "not within the wait's bound: ")
                                     << (seen ? seen() : std::string());
}

// Waits until the window of `w` is the one with the keyboard, as the application sees it, and
// says whether it is; a widget deleted meanwhile never will be. A dialog's own QWindow reads as
// active already while only the window it stands over has the keyboard: that is not the dialog
// having it.
inline bool WaitActive(QWidget* w) {
  const QPointer<QWidget> widget(w);
  return w && WaitUntil(
                  [&] {
                    const QWindow* window = widget ? widget->window()->windowHandle() : nullptr;
                    return window && window->isActive() && QGuiApplication::focusWindow() == window &&
                           QApplication::activeWindow() == widget->window();
                  },
                  [&] { return !widget; });
}

// WaitUntil's `hopeless` for a state that only what is already queued can bring: a key or a click
// handled as it is sent, a call posted, a window closed, with no timer, thread or window system's
// answer to come between. Once the queue is delivered it can no longer come.
inline bool OnlyQueued() { return true; }

// How long nothing has happened on screen or at the keyboard: no key, no click, no window shown,
// hidden or given the keyboard since it was made or since the last one. What guards against a hang
// where no wait can (a window left open holds the call that opened it) reads it against the tests'
// wait bound; no verdict rests on it.
class ActivityClock : public QObject {
 public:
  ActivityClock() {
    since_.start();
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~ActivityClock() override { QCoreApplication::instance()->removeEventFilter(this); }
  ActivityClock(const ActivityClock&) = delete;
  ActivityClock& operator=(const ActivityClock&) = delete;
  qint64 QuietMs() const { return since_.elapsed(); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::WindowActivate:
      case QEvent::WindowDeactivate: since_.restart(); break;
      default: break;
    }
    return false;
  }

 private:
  QElapsedTimer since_;
};

}  // namespace qxtest
