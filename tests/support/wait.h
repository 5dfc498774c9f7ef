// Waiting in a widget test for what the program does later (a queued opening, a dialog, a repaint).
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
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

// Runs the event loop until `done` holds, and says whether it does. Each pass handles what is
// queued and goes on at once; only when nothing is queued does it wait, for the next event or at
// most a moment (for what comes from outside the program's events, such as another process's
// file): a wait ends as soon as what it waits for has happened, never a fixed time after it.
inline bool WaitUntil(const std::function<bool()>& done) {
  if (done()) return true;
  const QDeadlineTimer deadline(kWaitBoundMs);
  QTimer wake;
  wake.start(10);
  while (!deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (done()) return true;
  }
  return done();
}

// Waits until the window of `w` is the active one, and says whether it is.
inline bool WaitActive(QWidget* w) {
  QWindow* window = w ? w->window()->windowHandle() : nullptr;
  return window && WaitUntil([window] { return window->isActive(); });
}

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
inline testing::AssertionResult WaitUntil(const std::function<bool()>& done, const std::function<bool()>& hopeless,
                                          const std::function<std::string()>& seen) {
  bool given_up = false;
  const bool reached = WaitUntil([&] {
    if (done()) return true;
    if (!hopeless()) return false;
    // Whatever the queue still holds may yet bring it.
    DeliverQueued();
    if (done()) return true;
    given_up = hopeless();
    return given_up;
  });
  if (reached && !given_up) return testing::AssertionSuccess();
  return testing::AssertionFailure() << (given_up ? "it can no longer come: " : "not within the wait's bound: ")
                                     << (seen ? seen() : std::string());
}

}  // namespace qxtest
