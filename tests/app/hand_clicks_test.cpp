// The tests' hand, its left button and its right: a click the program does not take where it is
// aimed (its press let go on to what lies under the widget, a double click's second press let go,
// another widget or window on top, a button let go before the release, a modal window blocking, a
// screen never still, a road through the server never answered) fails the test that gave it, naming
// the widget, and the test goes on; a click taken passes and acts once.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>
#include <string>

#include "support/wait.h"
#include "support/window_manager.h"

namespace apptest::hand_clicks {
namespace {

// An area that keeps a single press and lets a double click's second press go on to what holds it.
class KeepsOnePress : public QWidget {
 public:
  using QWidget::QWidget;
  int presses = 0;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    ++presses;
    e->accept();
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override { e->ignore(); }
};

class HandClicks : public testing::Test {
 protected:
  void SetUp() override {
    window.setWindowTitle(QStringLiteral("hand"));
    window.resize(320, 200);
    field.setObjectName(QStringLiteral("field"));
    field.setGeometry(10, 10, 140, 28);
    button.setObjectName(QStringLiteral("button"));
    button.setGeometry(10, 50, 140, 28);
    area.setObjectName(QStringLiteral("area"));
    area.setGeometry(10, 90, 140, 40);
    keeps.setObjectName(QStringLiteral("keeps"));
    keeps.setGeometry(170, 10, 140, 120);
    QObject::connect(&button, &QPushButton::clicked, [this] { ++clicked; });
    window.show();
    ASSERT_TRUE(qxtest::WaitUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
    ASSERT_TRUE(qxtest::WaitUntil([] { return qxtest::ScreenSettled(); }));
  }

  static bool OnXServer() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

  // A window the window manager does not place, over `w`'s place on screen, on top of it.
  std::unique_ptr<QWidget> CoverOver(QWidget* w) {
    auto cover = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    cover->setObjectName(QStringLiteral("cover"));
    cover->setGeometry(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).adjusted(-4, -4, 4, 4));
    cover->show();
    EXPECT_TRUE(qxtest::WaitUntil([&] { return cover->windowHandle() && cover->windowHandle()->isExposed(); }));
    EXPECT_TRUE(qxtest::WaitUntil([] { return qxtest::ScreenSettled(); }));
    return cover;
  }

  QWidget window;
  QLineEdit field{&window};
  QPushButton button{QStringLiteral("Go"), &window};
  // A plain area: it lets a press go on to the window, which lets it go too.
  QWidget area{&window};
  KeepsOnePress keeps{&window};
  int clicked = 0;
};

// What takes its clicks passes, and acts once.
TEST_F(HandClicks, AClickTakenWhereItIsAimedPasses) {
  EXPECT_TRUE(qxtest::HandClick(&field));
  EXPECT_TRUE(qxtest::HandClick(&button));
  EXPECT_EQ(clicked, 1);
  EXPECT_TRUE(qxtest::HandClick(&keeps));
  EXPECT_EQ(keeps.presses, 1);
  EXPECT_TRUE(qxtest::HandClicksTaken(&field, {}, 2));
  EXPECT_TRUE(qxtest::HandRightClick(&keeps));
  EXPECT_EQ(keeps.presses, 2);
}

// A press let go on to what holds the widget: the failure names the widget and where the press
// went; the test goes on.
TEST_F(HandClicks, APressLetGoOnFailsNamingTheWidget) {
  EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(qxtest::HandClick(&area)),
                          "the click on QWidget area at ");
  EXPECT_NONFATAL_FAILURE(qxtest::HandClick(&area), "let go on to QWidget \"hand\"");
  EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(qxtest::HandRightClick(&area)), "let go on to QWidget \"hand\"");
  // A double click whose second press is let go.
  EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(qxtest::HandDoubleClick(&keeps)), "press 2 reached");
  const testing::AssertionResult taken = qxtest::HandClicksTaken(&keeps, {}, 2);
  EXPECT_FALSE(taken);
  EXPECT_NE(std::string(taken.message()).find("keeps"), std::string::npos) << taken.message();
}

// On the X server a widget drawn over the one aimed at takes the click: a failure that names it.
TEST_F(HandClicks, AClickAnotherWidgetLiesOverFails) {
  if (!OnXServer()) GTEST_SKIP() << "only the X server's click goes to the widget on top";
  QPushButton over(QStringLiteral("Over"), &window);
  over.setGeometry(field.geometry());
  over.show();
  over.raise();
  ASSERT_TRUE(qxtest::WaitUntil([] { return qxtest::ScreenSettled(); }));
  EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(qxtest::HandClick(&field)), "reached QPushButton \"Over\"");
}

// A button that lets its press go before the release (as one does that loses the keyboard
// meanwhile) makes no click: a failure that names it.
TEST_F(HandClicks, AButtonLetGoBeforeTheReleaseFails) {
  QObject::connect(&button, &QPushButton::pressed, &button, [this] { button.setDown(false); });
  EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(qxtest::HandClick(&button)), "QPushButton button \"Go\"");
  EXPECT_EQ(clicked, 0);
  EXPECT_NONFATAL_FAILURE(qxtest::HandClick(&button), "no longer down");
}

// On the X server the window on top takes a click: another window over the widget, or a modal
// window that blocks the widget's own, leaves the widget's click untaken.
TEST_F(HandClicks, AClickAnotherWindowTakesOrBlocksFails) {
  if (!OnXServer()) GTEST_SKIP() << "only the X server stacks windows and blocks a click";
  {
    const std::unique_ptr<QWidget> cover = CoverOver(&field);
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(qxtest::HandClick(&field)), "reached QWidget cover");
  }
  QDialog modal(&window);
  modal.setWindowTitle(QStringLiteral("modal"));
  modal.setModal(true);
  modal.resize(100, 60);
  modal.move(window.mapToGlobal(QPoint(200, 150)));
  modal.show();
  ASSERT_TRUE(qxtest::WaitUntil([&] { return modal.windowHandle() && modal.windowHandle()->isExposed(); }));
  ASSERT_TRUE(qxtest::WaitUntil([] { return qxtest::ScreenSettled(); }));
  EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(qxtest::HandClick(&button)), "no press reached the program");
  EXPECT_EQ(clicked, 0);
}

// On the X server a click waits for a still screen and goes round the server and the window
// manager: a screen that never comes still, or a road that never answers, fails the click saying
// which, and the widget takes no click; the road mended, it does.
TEST_F(HandClicks, AClickWhoseRoadFailsFailsSayingWhere) {
  if (!OnXServer()) GTEST_SKIP() << "only the X server's click waits for the screen and goes round it";
  const struct {
    qxtest::ClickRoadFault fault;
    const char* says;
  } cases[] = {
      {qxtest::ClickRoadFault::kScreenMoving, "the screen never came still for the click on QPushButton button \"Go\""},
      {qxtest::ClickRoadFault::kRoadUnanswered, "never went round the server and the window manager"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    const testing::AssertionResult taken = [&] {
      const qxtest::ScopedClickRoadFault fault(c.fault);
      return qxtest::HandClicksTaken(&button, {}, 1);
    }();
    EXPECT_FALSE(taken);
    EXPECT_NE(std::string(taken.message()).find(c.says), std::string::npos) << taken.message();
    ASSERT_TRUE(qxtest::ServerEventsHandled());
    EXPECT_EQ(clicked, 0);
  }
  EXPECT_TRUE(qxtest::HandClick(&button));
  EXPECT_EQ(clicked, 1);
}

}  // namespace
}  // namespace apptest::hand_clicks
