// Entry point of the widget tests: one offscreen QApplication for the whole run. A message shown
// with a placeholder left unfilled, or a finding's Corregir that names no field for the keyboard,
// fails the test that showed it (see unfilled_messages.h).
#include <QApplication>
#include <gtest/gtest.h>

#include <cstring>

#include "support/unfilled_messages.h"

namespace qxtest {

int& UnfilledAllowed() {
  static int allowed = 0;
  return allowed;
}
int& UnfilledSeen() {
  static int seen = 0;
  return seen;
}

}  // namespace qxtest

namespace {

QtMessageHandler g_previous = nullptr;

void FailOnUnfilledMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (context.category && std::strcmp(context.category, qxtest::kUnfilledCategory) == 0) {
    ++qxtest::UnfilledSeen();
    if (qxtest::UnfilledAllowed() == 0) ADD_FAILURE() << "a message with a hole: " << text.toStdString();
  }
  if (context.category && std::strcmp(context.category, qxtest::kUnaimedCategory) == 0)
    ADD_FAILURE() << "a finding's Corregir left the keyboard where it was: " << text.toStdString();
  if (g_previous) g_previous(type, context, text);
}

// The guard of a Corregir waits for the event loop to turn: a test that ends first is still the
// one to fail, not the next one whose loop turns.
class CorrectionsAimedByTheEnd : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { QCoreApplication::sendPostedEvents(qApp, QEvent::MetaCall); }
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                   : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  g_previous = qInstallMessageHandler(FailOnUnfilledMessage);
  ::testing::InitGoogleTest(&argc, argv);
  // After the printer, so heard at a test's end before it says how the test went.
  ::testing::UnitTest::GetInstance()->listeners().Append(new CorrectionsAimedByTheEnd);
  return RUN_ALL_TESTS();
}
