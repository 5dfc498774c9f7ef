/*
 * Gives scrolled row tables their previous and next buttons. Create makes both for each pair,
 * places them and sets their state; clicks and the F3 and F4 keys meet in Press, which scrolls
 * through the view's box list and then refreshes the buttons, the boxes and the editor. Direction
 * is 0 for next and 1 for previous throughout.
 */
#include "forms/pages/row_table_buttons.h"

#include <QScrollBar>

#include "data/doc/document.h"
#include "platform/icons.h"
#include "platform/strings.h"
#include "ui/edit_ex.h"

namespace forms {

namespace {
// From the left edge of one button to that of the other: 20 pixels of button and 2 between them.
constexpr int kGap = 22;
}  // namespace

CRowTableButtons::CRowTableButtons(CFormView& view, std::vector<Pair> pairs, AfterScroll after)
    : view_(view), after_(std::move(after)) {
  for (const Pair& p : pairs) made_.push_back({p, nullptr, nullptr, false, {}, {}});
}

bool CRowTableButtons::Create() {
  // Both pictures are checked before any button is made, so a failure leaves no half-built pair.
  const QIcon nextIcon = platform::NamedBitmap(kNextPicture), previousIcon = platform::NamedBitmap(kPreviousPicture);
  if (nextIcon.isNull() || previousIcon.isNull()) return false;
  for (Made& m : made_) {
    auto make = [&](const QIcon& icon, int tip, int direction) {
      auto* b = new QToolButton(view_.viewport());
      b->setIcon(icon);
      b->setIconSize(QSize(kSide - 4, kSide - 4));
      b->setToolTip(platform::LoadString(tip));
      b->setFixedSize(kSide, kSide);
      b->setFocusPolicy(Qt::NoFocus);
      const int table = m.pair.table;
      QObject::connect(b, &QToolButton::clicked, &view_, [this, table, direction] { Press(table, direction); });
      b->show();
      return b;
    };
    m.previous = make(previousIcon, kPreviousTip, 1);
    m.next = make(nextIcon, kNextTip, 0);
  }
  Reposition();
  Update();
  return true;
}

void CRowTableButtons::Update() {
  CPageBoxList* list = view_.BoxList();
  for (Made& m : made_) {
    // A row argument of -2 asks whether the table can move that way; Press passes -1 to move it.
    if (m.next) m.next->setEnabled(list && list->OnRowTableEvent(m.pair.table, 0, -2, 0) != 0);
    if (m.previous) m.previous->setEnabled(list && list->OnRowTableEvent(m.pair.table, 1, -2, 0) != 0);
  }
}

void CRowTableButtons::Place(QPoint next, QPoint previous) {
  if (made_.empty()) return;
  made_.front().placed = true;
  made_.front().nextAt = next;
  made_.front().previousAt = previous;
  Reposition();
}

void CRowTableButtons::Reposition() {
  const QPoint scroll = view_.ScrollPosition();
  const doc::CProg32Doc* d = view_.GetDocument();
  const int left = d && d->Zoom() > 1.0 ? 5 : 0;
  for (Made& m : made_) {
    if (!m.previous || !m.next) continue;
    // Spots given through Place win over the pair's anchor.
    if (m.placed) {
      m.previous->move(m.previousAt - scroll);
      m.next->move(m.nextAt - scroll);
      continue;
    }
    if (m.pair.anchor == 0) {
      const double scale = view_.BoxScale();
      const int x = static_cast<int>(m.pair.dx * scale) - scroll.x();
      const int y = static_cast<int>(m.pair.dy * scale) - scroll.y();
      m.previous->move(x, y);
      m.next->move(x + kGap, y);
      continue;
    }
    const CBoxField* anchor = view_.GetBox(m.pair.anchor - 1);
    if (!anchor) continue;
    const QRect r = anchor->rect;
    // With a box whose right is 299, top 100 and bottom 120, dx 4, zoom 1 and no scroll, the
    // previous button lands at 299 + 20 + 4 = 323 and the next one at 345.
    const int x = r.right() + (r.bottom() - r.top()) + m.pair.dx - left - scroll.x();
    const int y = r.top() + m.pair.dy - scroll.y();
    m.previous->move(x, y);
    m.next->move(x + kGap, y);
  }
}

QToolButton* CRowTableButtons::Button(int table, int direction) const {
  for (const Made& m : made_)
    if (m.pair.table == table) return direction == 0 ? m.next.data() : m.previous.data();
  return nullptr;
}

void CRowTableButtons::Press(int table, int direction) {
  QToolButton* b = Button(table, direction);
  CPageBoxList* list = view_.BoxList();
  if (!b || !b->isEnabled() || !list) return;
  if (onPress) {
    onPress(table, direction);
    return;
  }
  CEditEx* editor = view_.Editor();
  if (editor && editor->IsModifiedEx()) {
    // The typed value is committed while its box still shows the same row; any answer but 1
    // cancels the scroll.
    if (view_.CommitPendingEdit() != 1) return;
  }
  list->OnRowTableEvent(table, direction, -1, 0);
  // The table may have reached an end, which disables one of the buttons.
  Update();
  view_.RepaintBoxes();
  if (editor) {
    editor->setFocus();
    const int position = editor->GetDlgCtrlID();
    if (onScrolled) {
      onScrolled(table, direction, position);
      return;
    }
    // Editor positions count from 1, GetBox from 0.
    const CBoxField* box = view_.GetBox(position - 1);
    if (box && box->SoloLectur && after_) after_(table, position);
  }
}

bool CRowTableButtons::HandleKey(int key) {
  if (key != Qt::Key_F3 && key != Qt::Key_F4) return false;
  const CEditEx* editor = view_.Editor();
  if (!editor) return false;
  const int position = editor->GetDlgCtrlID();
  for (const Made& m : made_)
    if (position >= m.pair.firstPosition && position <= m.pair.lastPosition) {
      // The key counts as handled even when the button is disabled and Press does nothing.
      Press(m.pair.table, key == Qt::Key_F4 ? 0 : 1);
      return true;
    }
  return false;
}

}  // namespace forms
