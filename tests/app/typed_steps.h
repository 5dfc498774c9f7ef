// What a user does with the mouse and the keys in a window of the assembled program, for the tests
// that type a return as the user types it.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

#include "support/modal_driver.h"
#include "support/ui_helpers.h"
#include "ui/dialog_template.h"
#include "ui/lista_edit.h"

namespace apptest::typed {

// The window on screen becomes the active one, as the window manager makes it.
inline void Front(QWidget& w) {
  if (QApplication::activeWindow() == w.window()) return;
  QApplication::setActiveWindow(w.window());
  (void)QTest::qWaitForWindowActive(w.window(), 200);
}
// The control `id` of window `w`, visible and enabled as the user finds it.
inline QWidget* Control(QWidget& w, int id) {
  QWidget* c = ui::FindControl(&w, id);
  EXPECT_TRUE(c && c->isVisible() && c->isEnabled()) << "control " << id << " of " << w.metaObject()->className();
  return c;
}
// A mouse click on the button `caption`.
inline void Press(QWidget& w, const QString& caption) {
  Front(w);
  QAbstractButton* b = qxtest::ButtonNamed(w, caption);
  ASSERT_NE(b, nullptr) << "no button " << caption.toStdString() << " on " << w.metaObject()->className();
  ASSERT_TRUE(b->isEnabled()) << caption.toStdString();
  QTest::mouseClick(b, Qt::LeftButton);
}
inline void ClickMark(QWidget& page, int id) {
  QWidget* c = Control(page, id);
  if (!c) return;
  QTest::mouseClick(c, Qt::LeftButton);
  QCoreApplication::processEvents();
}
inline bool Marked(QWidget& page, int id) {
  auto* e = qobject_cast<QLineEdit*>(ui::FindControl(&page, id));
  return e && e->text().trimmed() == QStringLiteral("X");
}
// Opens the list of the lookup box `id` and picks the line that reads `item`.
inline void ChooseFromList(QWidget& w, int id, const QString& item) {
  auto* box = dynamic_cast<CListaEdit*>(Control(w, id));
  ASSERT_NE(box, nullptr) << id;
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
  QListWidget* list = box->List();
  ASSERT_NE(list, nullptr) << id;
  const auto found = list->findItems(item, Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << item.toStdString();
  list->setCurrentItem(found[0]);
  QTest::keyClick(list, Qt::Key_Return);
  QCoreApplication::processEvents();
}
// `done` after the events it waits for, within a bound.
inline bool Settle(const std::function<bool()>& done) {
  for (int i = 0; i < 2000 && !done(); ++i) QTest::qWait(5);
  return done();
}

}  // namespace apptest::typed
