// A menu popped up by a click, and one of its items clicked by the hand as a person picks it.
#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "support/ui_helpers.h"
#include "support/wait.h"
#include "support/window_manager.h"

namespace qxtest {

// What a menu popped up by a click offered, and whether the item asked for was clicked.
struct PopupChoice {
  bool came = false;
  QStringList enabled;         // the items offered enabled, by their captions
  std::vector<QString> items;  // every item shown, as written
  bool chosen = false;
};

// An item's caption: its text without its key and its accelerator's mark.
inline QString ItemCaption(const QAction* a) { return a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')); }

// `click` pops a menu up; once it is up, its item `item` is clicked by the hand when the menu offers
// it enabled, else the menu is closed. Returns once the click has reached the program and the menu
// is gone; where `menuComes`, a menu that pops up once the click is taken (not within it) first
// came.
inline PopupChoice ClickAndChooseInPopup(const std::function<testing::AssertionResult()>& click, const QString& item,
                                         bool menuComes = false) {
  PopupChoice seen;
  QTimer poll;
  poll.setInterval(1);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible()) return;
    poll.stop();
    seen.came = true;
    QAction* wanted = nullptr;
    for (QAction* a : menu->actions())
      if (a->isVisible() && !a->isSeparator()) seen.items.push_back(a->text());
    for (QAction* a : menu->actions())
      if (a->isEnabled() && a->isVisible() && !a->isSeparator()) {
        seen.enabled << ItemCaption(a);
        if (ItemCaption(a) == item) wanted = a;
      }
    if (!wanted) {
      menu->close();
      return;
    }
    seen.chosen = HandClick(menu, menu->actionGeometry(wanted).center());
  });
  poll.start();
  EXPECT_TRUE(click());
  if (menuComes) {
    EXPECT_TRUE(WaitUntil([&] { return !poll.isActive(); })) << "no menu came";
  }
  poll.stop();
  EXPECT_TRUE(WaitUntil([] { return !QApplication::activePopupWidget(); })) << "the menu stayed open";
  return seen;
}

// The field's own menu, opened by the right button at its text's end, its item `item` clicked; the
// keyboard back in the field once the menu is gone, as the window manager gives it back.
inline PopupChoice ChooseInFieldMenu(QWidget* field, const QString& item) {
  const PopupChoice seen = ClickAndChooseInPopup(
      [field] { return testing::AssertionResult(HandRightClick(field, TextEnd(field))) << "the right click on the field"; }, item,
      true);
  DeliverQueued();
  if (!QApplication::activeWindow()) {
    EXPECT_TRUE(ShowActive(field->window()));
  }
  EXPECT_TRUE(WaitUntil([field] { return field->hasFocus(); })) << "the keyboard did not come back to the field: " << KeyboardSeen();
  return seen;
}

}  // namespace qxtest
