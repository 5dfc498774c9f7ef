// Only the mouse's primary button marks, chooses or presses (`ui::PrimaryButtonOnly`, set here as the
// program's assembly sets it). The right and the middle button, clicked on a mark, a combo box or a
// line of a list, leave each as it was; the right one still asks for the field's menu. An open list
// takes no line from them, and still closes on a press outside it, whatever the button.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <string>

#include "support/ui_helpers.h"
#include "support/wait.h"
#include "ui/box_edit.h"
#include "ui/primary_button.h"

namespace {

class PrimaryButton : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    mark = new CBoxEdit(1, &window);
    mark->setObjectName(QStringLiteral("mark"));
    combo = new QComboBox(&window);
    combo->setObjectName(QStringLiteral("combo"));
    combo->addItems({QStringLiteral("UNO"), QStringLiteral("DOS"), QStringLiteral("TRES")});
    list = new QListWidget(&window);
    list->setObjectName(QStringLiteral("list"));
    list->addItems({QStringLiteral("UNO"), QStringLiteral("DOS"), QStringLiteral("TRES")});
    list->setCurrentRow(0);
    layout->addWidget(mark);
    layout->addWidget(combo);
    layout->addWidget(list);
    window.resize(240, 220);
    ASSERT_TRUE(qxtest::ShowActive(&window));
  }

  // `click` given while a watch closes the first menu that comes up, as Escape does: whether one came.
  static bool MenuCame(const std::function<void()>& click) {
    bool came = false;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu || !menu->isVisible()) return;
      came = true;
      QTest::keyClick(menu, Qt::Key_Escape);
    });
    poll.start();
    click();
    poll.stop();
    EXPECT_TRUE(qxtest::WaitUntil([] { return !QApplication::activePopupWidget(); }, qxtest::OnlyQueued))
        << "a popup stayed open";
    return came;
  }
  // A click of `button` at `at` in `w`'s window, as the window system hands it to the window on
  // top there (an open list takes it wherever it lands).
  static void ClickWindow(QWidget* w, Qt::MouseButton button, QPoint at) {
    QWidget* top = w->window();
    QTest::mouseClick(top->windowHandle(), button, {}, w->mapTo(top, at));
    qxtest::DeliverQueued();
  }

  ui::PrimaryButtonOnly primaryOnly;
  QWidget window;
  CBoxEdit* mark = nullptr;
  QComboBox* combo = nullptr;
  QListWidget* list = nullptr;
};

// The other buttons on each control: nothing marked, opened or chosen; the right one on the mark
// still brings the field's menu.
TEST_F(PrimaryButton, TheOtherButtonsMarkOpenAndChooseNothing) {
  const struct {
    const char* what;
    std::function<QWidget*()> widget;
    std::function<QPoint()> at;  // in the widget; its centre when null
    bool menu;                   // the right button brings a menu
  } cases[] = {
      {"the mark", [&] { return mark; }, {}, true},
      {"the combo box", [&] { return combo; }, {}, false},
      {"the list's third line", [&] { return list->viewport(); },
       [&] { return list->visualItemRect(list->item(2)).center(); }, false},
  };
  for (const auto& c : cases)
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
      SCOPED_TRACE(std::string(c.what) + (button == Qt::RightButton ? ", right button" : ", middle button"));
      QWidget* w = c.widget();
      const QPoint at = c.at ? c.at() : w->rect().center();
      const bool came = MenuCame([&] { ClickWindow(w, button, at); });
      EXPECT_EQ(came, c.menu && button == Qt::RightButton) << "the menu";
      EXPECT_EQ(mark->text().trimmed().toStdString(), "") << "the mark";
      EXPECT_FALSE(combo->view()->isVisible()) << "the combo box's list opened";
      EXPECT_EQ(combo->currentIndex(), 0);
      EXPECT_EQ(list->currentRow(), 0) << "a line of the list chosen";
    }
  // The primary button still marks and chooses.
  ClickWindow(mark, Qt::LeftButton, mark->rect().center());
  EXPECT_EQ(mark->text().trimmed().toStdString(), "X");
  ClickWindow(list->viewport(), Qt::LeftButton, list->visualItemRect(list->item(2)).center());
  EXPECT_EQ(list->currentRow(), 2);
}

// An open list: a line clicked with the other buttons is not taken and the list stays open; a
// press of the right button outside it closes it, taking nothing, and marks nothing under it.
TEST_F(PrimaryButton, AnOpenListTakesNoLineFromTheOtherButtonsAndClosesOnAPressOutside) {
  combo->showPopup();
  QAbstractItemView* view = combo->view();
  ASSERT_TRUE(qxtest::WaitUntil([&] { return view->isVisible() && QApplication::activePopupWidget(); }));
  const QPoint line = view->visualRect(combo->model()->index(2, 0)).center();
  for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    ClickWindow(view->viewport(), button, line);
    EXPECT_TRUE(view->isVisible()) << "the list closed on the line clicked with button " << button;
    EXPECT_EQ(combo->currentIndex(), 0) << button;
  }
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  const QPoint outside = popup->mapFromGlobal(mark->mapToGlobal(mark->rect().center()));
  ASSERT_FALSE(popup->rect().contains(outside)) << "the list lies over the mark clicked outside it";
  QTest::mouseClick(popup->windowHandle(), Qt::RightButton, {}, outside);
  // The press is handled as it is sent.
  EXPECT_TRUE(qxtest::WaitUntil([&] { return !view->isVisible(); }, qxtest::OnlyQueued)) << "the list stayed open";
  if (view->isVisible()) combo->hidePopup();
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(mark->text().trimmed().toStdString(), "");
}

}  // namespace
