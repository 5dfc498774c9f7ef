/*
 * Rebuilds a window's Qt focus chain from the current geometry of its fields. TabAsDrawn collects
 * the Tab-taking widgets from the existing chain, sorts the shown ones into rows, puts the hidden
 * ones back behind their predecessors, regroups matrix entries and relinks the chain only if the
 * result differs. ReadAsEntry must have tagged a field beforehand for the regrouping to see it;
 * the tag lives on the widget as a dynamic property.
 */
#include "ui/tab_order.h"

#include <QLayout>
#include <QRect>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ui {

namespace {

bool TakesTab(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy(); }

struct Drawn {
  QWidget* w;
  QRect at;  // in the window's coordinates
};

// The fields on screen in reading order.
std::vector<QWidget*> ReadingOrder(std::vector<Drawn> shown) {
  std::stable_sort(shown.begin(), shown.end(), [](const Drawn& a, const Drawn& b) {
    return a.at.top() != b.at.top() ? a.at.top() < b.at.top() : a.at.left() < b.at.left();
  });
  std::vector<QWidget*> out;
  std::vector<bool> placed(shown.size(), false);
  for (std::size_t head = 0; head < shown.size(); ++head) {
    if (placed[head]) continue;
    const QRect& h = shown[head].at;
    std::vector<const Drawn*> row;
    for (std::size_t k = head; k < shown.size(); ++k) {
      const QRect& r = shown[k].at;
      // Overlap is tested against the row's head only, so a tall neighbour can't pull in lower
      // fields. With a head at top 10, height 20, a field at top 29 joins and one at 30 waits for
      // a later row.
      if (placed[k] || r.top() >= h.top() + h.height() || h.top() >= r.top() + r.height()) continue;
      placed[k] = true;
      row.push_back(&shown[k]);
    }
    std::stable_sort(row.begin(), row.end(), [](const Drawn* a, const Drawn* b) { return a->at.left() < b->at.left(); });
    for (const Drawn* d : row) out.push_back(d->w);
  }
  return out;
}

constexpr char kTabOrderEntry[] = "qx.tabEntry";

int EntryOf(const QWidget* w) {
  const QVariant entry = w->property(kTabOrderEntry);
  return entry.isValid() ? entry.toInt() : -1;
}

// The fields of entries drawn as columns, in the places the reading order gave them all, entry by
// entry, each entry's fields as they read.
void ReadEntriesDown(std::vector<QWidget*>& order) {
  std::vector<std::size_t> places;
  std::vector<QWidget*> fields;
  for (std::size_t i = 0; i < order.size(); ++i)
    if (EntryOf(order[i]) >= 0) {
      places.push_back(i);
      fields.push_back(order[i]);
    }
  std::stable_sort(fields.begin(), fields.end(), [](const QWidget* a, const QWidget* b) { return EntryOf(a) < EntryOf(b); });
  // Untagged fields keep their index. Tagged entries 0,1,0,1 at places 0 to 3 become 0,0,1,1, the
  // stable sort keeping reading order within each entry.
  for (std::size_t k = 0; k < places.size(); ++k) order[places[k]] = fields[k];
}

}  // namespace

void ReadAsEntry(QWidget* field, int entry) {
  // An invalid QVariant removes the property, so a negative entry untags the field.
  if (field) field->setProperty(kTabOrderEntry, entry >= 0 ? QVariant(entry) : QVariant());
}

void TabAsDrawn(QWidget* w) {
  QWidget* window = w ? w->window() : nullptr;
  if (!window) return;
  // Applies pending layout changes first, as the positions read below would otherwise be stale.
  if (QLayout* l = window->layout()) l->activate();
  std::vector<QWidget*> chain;
  for (QWidget* f = window->nextInFocusChain(); f && f != window; f = f->nextInFocusChain())
    if (f->window() == window && TakesTab(f)) chain.push_back(f);
  std::vector<Drawn> shown;
  for (QWidget* f : chain)
    if (f->isVisibleTo(window)) shown.push_back({f, QRect(f->mapTo(window, QPoint(0, 0)), f->size())});
  std::vector<QWidget*> order = ReadingOrder(std::move(shown));
  // The fields off screen, each after the one it followed.
  for (std::size_t i = 0; i < chain.size(); ++i) {
    if (chain[i]->isVisibleTo(window)) continue;
    auto at = order.begin();
    // The predecessor is always found: it was either shown or inserted by an earlier pass.
    if (i > 0) at = std::find(order.begin(), order.end(), chain[i - 1]) + 1;
    order.insert(at, chain[i]);
  }
  ReadEntriesDown(order);
  if (order == chain) return;
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace ui
