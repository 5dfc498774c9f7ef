// Where a window stands over the window that opened it, as the user sees it: its frame whole on the
// usable area of its screen and centred over its owner's frame as far as that area lets it.
#pragma once

#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "support/wait.h"
#include "support/window_manager.h"

namespace qxtest {

inline std::string RectText(const QRect& r) {
  return "(" + std::to_string(r.left()) + ", " + std::to_string(r.top()) + ") " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// What is wrong with where `w` stands over `owner` (empty when nothing): its frame lies whole on the
// usable area of its screen, centred over the owner's frame as far as that area lets it (a pixel
// either way for an odd difference of sizes, and the frame's own border and title bar under a
// window manager); one larger than the area from the area's corner.
// The frame of window `w`: the window with the borders its window manager says it gives it (the
// toolkit's own account of a window's frame can lag behind).
inline QRect SystemFrame(const QWidget& w) {
  QMargins m = w.windowHandle() ? w.windowHandle()->frameMargins() : QMargins();
  // Not yet the window manager's (worked out from its frame as it is being made up).
  if (m.left() < 0 || m.left() != m.right() || m.top() < m.left() || m.bottom() < 0 || m.bottom() > m.top()) m = QMargins();
  return w.geometry().marginsAdded(m);
}

inline std::string PlaceProblem(const QWidget& w, const QWidget& owner) {
  if (!w.isVisible()) return "not shown";
  const QRect area = w.screen()->availableGeometry();
  const QRect f = SystemFrame(w), o = SystemFrame(owner);
  const auto within = [](int v, int low, int high) { return std::max(low, std::min(v, high)); };
  const QPoint wanted(within(o.left() + (o.width() - f.width()) / 2, area.left(), area.right() + 1 - f.width()),
                      within(o.top() + (o.height() - f.height()) / 2, area.top(), area.bottom() + 1 - f.height()));
  std::string out;
  // A window larger than the screen has its top-left corner on it.
  if (!area.contains(f) && f.width() <= area.width() && f.height() <= area.height())
    out = "past the screen's " + RectText(area) + "; ";
  // Within the window manager's frame: it may frame the window after it was placed, over it.
  const QRect g = w.geometry();
  if (std::abs(f.left() - wanted.x()) > 1 + g.left() - f.left() || std::abs(f.top() - wanted.y()) > 1 + g.top() - f.top())
    out += "not centred over its owner " + RectText(o) + " (its place would be (" + std::to_string(wanted.x()) + ", " +
           std::to_string(wanted.y()) + "))";
  return out.empty() ? out : "opens at " + RectText(f) + ", " + out;
}

// Waits until `w` stands over `owner` as PlaceProblem wants, and says where it stands otherwise:
// under a window manager the window is framed and placed in the window manager's time, so the
// verdict is read once the screen has come to what the showing made.
inline testing::AssertionResult OverOwner(const QWidget& w, const QWidget& owner) {
  // A frame that does not hold its window yet is the window manager's still being made.
  return qxtest::WaitUntil([&] { return PlaceProblem(w, owner).empty(); },
                           [&] { return qxtest::ScreenSettled() && SystemFrame(w).contains(w.geometry()); },
                           [&] { return PlaceProblem(w, owner); });
}

}  // namespace qxtest
