// Waiting in a widget test for what the program does later (a queued opening, a dialog, a repaint).
#pragma once

#include <QCoreApplication>
#include <QTest>

#include <functional>

namespace qxtest {

// Runs the event loop until `done` holds, and says whether it does. The bound only ends a test that
// went wrong: under the sanitizers on a loaded two-core machine the program may take many times
// longer than on a quick one, so no test relies on how long it waits.
inline bool WaitUntil(const std::function<bool()>& done) { return QTest::qWaitFor(done, 60000); }

// Delivers what is already queued (posted events, zero-time timers), without waiting for time to
// pass: a check that something did NOT happen looks after this.
inline void DeliverQueued() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

}  // namespace qxtest
