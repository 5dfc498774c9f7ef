// Waiting in a widget test for what the program does later (a queued opening, a dialog, a repaint).
#pragma once

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <functional>

namespace qxtest {

// How long a test waits for what it expects before it gives up. The bound only ends a test that
// went wrong: under the sanitizers on a loaded two-core machine the program may take many times
// longer than on a quick one, so no test relies on how long it waits, and every wait of the tests
// takes this one bound rather than a shorter one of its own.
inline constexpr int kWaitBoundMs = 60000;

// Runs the event loop until `done` holds, and says whether it does.
inline bool WaitUntil(const std::function<bool()>& done) { return QTest::qWaitFor(done, kWaitBoundMs); }

// Waits until the window of `w` is the active one, and says whether it is.
inline bool WaitActive(QWidget* w) { return w && QTest::qWaitForWindowActive(w->window(), kWaitBoundMs); }

// Delivers what is already queued (posted events, zero-time timers), without waiting for time to
// pass: a check that something did NOT happen looks after this.
inline void DeliverQueued() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

}  // namespace qxtest
