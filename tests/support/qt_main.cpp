// Entry point of the widget tests: one offscreen QApplication for the whole run. A message shown
// with a placeholder left unfilled, or a finding's Corregir that names no field for the keyboard,
// fails the test that showed it (see unfilled_messages.h).
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

// A Corregir answered as a test ends, its event loop done, is that test's fault: its check would
// otherwise run in the next test and fail that one.
class UnaimedAtTestEnd : public ::testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const ::testing::TestInfo& test) override {
    // Where the program keeps the code of a Corregir whose field is not yet named.
    const QString code = qApp->property("qx.correctionUnaimed").toString();
    if (code.isEmpty()) return;
    qApp->setProperty("qx.correctionUnaimed", QString());
    const std::string line = std::string(test.test_suite_name()) + "." + test.name() + ": a finding's Corregir left the keyboard where it was (" +
                             code.toStdString() + ")";
    std::fprintf(stderr, "[  FAILED  ] %s\n", line.c_str());
    late.push_back(line);
  }
  std::vector<std::string> late;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                   : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  g_previous = qInstallMessageHandler(FailOnUnfilledMessage);
  ::testing::InitGoogleTest(&argc, argv);
  auto* unaimed = new UnaimedAtTestEnd;
  ::testing::UnitTest::GetInstance()->listeners().Append(unaimed);
  const int result = RUN_ALL_TESTS();
  for (const std::string& line : unaimed->late) std::fprintf(stderr, "[  FAILED  ] %s\n", line.c_str());
  return unaimed->late.empty() ? result : 1;
}
