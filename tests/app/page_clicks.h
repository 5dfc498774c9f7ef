// A click on a box of a page as the user's hand gives it: the page scrolled to the box, then a click
// through the X server where one runs (Qt's test click elsewhere), so that whatever is drawn over the
// point takes it, as it would take a person's.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QPoint>
#include <QRect>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "forms/view/form_views.h"
#include "forms/view/page_view.h"
#include "support/focus_typist.h"
#include "support/wait.h"
#include "support/window_manager.h"

namespace qxtest {

// Where a box is clicked: near its left edge, since a box that opens a dialog has its button on
// the right.
inline QPoint BoxClickPoint(const QRect& area) {
  return QPoint(area.left() + std::min(8, std::max(1, area.width() / 4)), area.center().y());
}

// The widget of the program a click at `global` reaches, for a failure message.
inline std::string WidgetAtForMessage(const QPoint& global) {
  QWidget* w = QApplication::widgetAt(global);
  if (!w) return "nothing of the program";
  std::string s = w->metaObject()->className();
  if (!w->objectName().isEmpty()) s += " \"" + w->objectName().toStdString() + "\"";
  return s;
}

// Box `index` (from 0) of `page` scrolled into view and clicked at `inBox` (page coordinates; the
// box's click point when none) with `button`. Fails, naming what lies there, when something other
// than the page or its editor would take the click, or when the page did not take it. Returns once
// the click has reached the program.
inline testing::AssertionResult ClickPageBox(forms::CFormView& page, int index,
                                             std::optional<QPoint> inBox = std::nullopt,
                                             Qt::MouseButton button = Qt::LeftButton) {
  CBoxField* box = page.GetBox(index);
  if (!box) return testing::AssertionFailure() << "no box " << index + 1 << " on the page";
  const QRect area = box->Area();
  const QPoint point = inBox.value_or(BoxClickPoint(area));
  // Scrolled to the box until it shows, as a person scrolls again when the page moved on its own
  // meanwhile (a page laid out again after a change of language); across too when the point lies
  // beyond the window's width.
  QPoint at;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int across = page.ScrollPosition().x();
    const bool inWidth = point.x() >= across && point.x() < across + page.viewport()->width();
    page.ScrollTo(QPoint(inWidth ? across : std::max(0, area.left() - 40), std::max(0, area.top() - 40)));
    QCoreApplication::processEvents();
    at = point - page.ScrollPosition();
    if (page.viewport()->rect().contains(at)) break;
  }
  if (!page.viewport()->rect().contains(at))
    return testing::AssertionFailure() << "box " << index + 1 << " is not in view after scrolling to it: its point "
                                       << at.x() << "," << at.y() << " in a window of " << page.viewport()->width()
                                       << "x" << page.viewport()->height();
  // A box's own click point is off the button an open box draws over its right part, which a click
  // there would press (a narrow box's may cover most of it).
  if (!inBox) {
    const QRect shown = area.translated(-page.ScrollPosition());
    const auto onButton = [&](QPoint p) { return qobject_cast<QAbstractButton*>(page.viewport()->childAt(p)) != nullptr; };
    for (int x = shown.left() + 1; onButton(at) && x < shown.right(); ++x) at.setX(x);
  }
  // The window takes the keyboard with the click, as the window manager gives it.
  if (!ClickGivesKeyboard(page.viewport()))
    return testing::AssertionFailure() << "the page's window never took the keyboard: " << KeyboardSeen();
  // What a person's click there reaches: the page, this box's editor, or a control of this box.
  QWidget* top = page.viewport()->childAt(at);
  QWidget* editor = page.Editor();
  const bool editsThis = editor && page.EditedBox() == index && (top == editor || editor->isAncestorOf(top));
  const bool boxControl = top && top != editor && !(editor && editor->isAncestorOf(top)) &&
                          area.translated(-page.ScrollPosition()).contains(top->mapTo(page.viewport(), QPoint(0, 0)));
  if (top && !editsThis && !boxControl)
    return testing::AssertionFailure() << "box " << index + 1 << " is covered by "
                                       << WidgetAtForMessage(page.viewport()->mapToGlobal(at));
  if (const testing::AssertionResult taken = HandClicksTaken(page.viewport(), at, 1, button); !taken)
    return testing::AssertionFailure() << "box " << index + 1 << ": " << taken.message();
  return testing::AssertionSuccess();
}

}  // namespace qxtest
