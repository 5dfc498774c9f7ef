// The rules of the pages whose row boxes hand links to annexes and lock or open with their rows
// (pages 6, 7, 8 and 10): the visible rows are relinked from what they hold after every bind,
// member change, sheet turn and row event, and a row goes only once its holder is cleared. With
// what those pages share besides: where a row box lies, and the rules their rows have in common.
#pragma once

#include <array>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "forms/pages/page100.h"
#include "forms/pages/page_rules.h"
#include "forms/pages/row_table_buttons.h"
#include "forms/view/form_views.h"
#include "ui/annex_dlg.h"

namespace forms {

// The boxes of a row area: `rows` rows of `stride` boxes from `first`, over the row table named
// `model`; box j of a row shows cell `cells[j]` (cell j without `cells`).
struct RowSpan {
  int table, first, stride, rows;
  const char* model = nullptr;
  std::span<const int> cells = {};
};
// A row box: its table, visible row and column (the box's place in its row); table 0 for none.
struct RowBox {
  int table = 0, row = -1, column = -1;
  explicit operator bool() const { return table != 0; }
};
// The row box at `position`; none outside the spans.
RowBox LocateRowBox(std::span<const RowSpan> spans, int position);
// The first box of a visible row.
int RowStart(std::span<const RowSpan> spans, int table, int row);
// The row buttons of a span at the right end of its section's band, the previous button at `y`
// (page units); F3 / F4 act on the span's boxes.
constexpr CRowTableButtons::Pair BandButtons(const RowSpan& s, int y) {
  return {s.table, 0, 932, y, s.first, s.first + s.stride * s.rows - 1};
}
// The row areas of a page's spans (a page class keeps one for its lists).
class RowAreaSet {
 public:
  explicit RowAreaSet(std::span<const RowSpan> spans);
  std::span<const RowArea> Areas() const { return areas_; }

 private:
  std::vector<std::vector<RowBoxBinding>> boxes_;
  std::vector<RowArea> areas_;
};
// The row areas of a page's spans, made once for all the page's lists.
template <const auto& Spans>
std::span<const RowArea> RowAreasOf() {
  static const RowAreaSet areas(Spans);
  return areas.Areas();
}

// The first byte of a visible row's cell; 0 without one.
inline std::uint8_t CellByte(CScrollRowTable* t, int row, int cell) {
  const std::uint8_t* p = t ? t->GetCell(row, cell) : nullptr;
  return p ? *p : 0;
}
// The `width` bytes from a visible row's cell, for a box to hand to its dialog: no more than the
// record holds.
inline ui::HandedRef HandedCell(CScrollRowTable& t, int row, int cell, std::size_t width) {
  return ui::HandedRef(t.CellRef(row, cell)).Part(0, width);
}
// The holder byte of a visible row: the cell at the record's start; 0 without a row.
std::uint8_t RowHolderByte(CScrollRowTable& t, int row);
// A byte field that holds nothing (0 or a blank).
inline bool Unset(const std::uint8_t* p) { return !p || *p == 0 || *p == ' '; }

// A visible row as its lock rules read it.
struct RowState {
  CScrollRowTable& table;
  int row;
  std::uint8_t Holder() const { return RowHolderByte(table, row); }
  bool Held() const { return Holder() != 0; }
  // The row above has no holder: this one cannot be started yet.
  bool PreviousEmpty() const { return row > 0 && RowHolderByte(table, row - 1) == 0; }
  bool Has(int cell) const { return !Unset(table.GetCell(row, cell)); }
  double Amount(int cell) const {
    const std::uint8_t* p = table.GetCell(row, cell);
    return p ? blocks::F64{0}.get(p) : 0.0;
  }
};
// A page's lock rule, as data beside its boxes: boxes `first` to `last` of a row (counted from the
// row's first box) cannot be typed while `locked` holds for the row and the box. A box that waits
// for the row's other data says so (`why`, a message code) when the user types into it.
struct RowLock {
  int first, last;
  bool (*locked)(const RowState& row, int box);
  const char* why = nullptr;
};
inline constexpr auto kAlwaysLocked = [](const RowState&, int) { return true; };

// The rules of a page of linked rows: the visible rows relinked from what they hold after every
// bind, member change, sheet turn and row event.
class CLinkedRowsRules : public CPageRules {
 public:
  using CPageRules::CPageRules;
  void Bound(int /*rebind*/) override { LinkRows(); }
  void HolderModeApplied() override { LinkRows(); }
  void RowsTurned(int /*sheets*/) override { LinkRows(); }
  void DeclarationFollowed(bool rowsMoved) override {
    if (rowsMoved) LinkRows();
  }
  std::optional<int> OnRowTableEvent(int table, int row, int event, int extra) override;
  std::string WhyLocked(int position) const override;
  // A row event by its kind: the code the table's model gives it (none: nothing).
  int Send(int table, int row, RowEventKind kind);
  int Commit(int table, int row) { return Send(table, row, RowEventKind::kCommit); }
  int Reload(int table, int row) { return Send(table, row, RowEventKind::kReload); }
  int Remove(int table, int row) { return Send(table, row, RowEventKind::kDelete); }
  // Every visible row of a table reloaded from the block.
  void ReloadRows(int table);
  // The stored record a visible row shows; empty without the table or a declaration.
  StoredRecord StoredRow(int table, int row) const;
  CScrollRowTable* Table(int id) const { return Boxes().Table(id); }

 protected:
  // The links and locks of the visible rows, from what they hold.
  virtual void LinkRows() = 0;
  // A row event of a table of the page before the relink.
  virtual int RowEvent(CScrollRowTable& t, int table, int row, int event, int extra);
  static constexpr int kNoEvent = -1000;
  static int EventCode(const CScrollRowTable& t, RowEventKind kind);
  // The table's own event.
  int TableEvent(int table, int row, int event) {
    return Boxes().CBindingTableList::OnRowTableEvent(table, row, event, 0);
  }
  // Row `row` of boxes from `first`: its holder box opens once the row above has a holder, its
  // next `boxes` boxes while it has one itself.
  void ChainRow(CScrollRowTable& t, int first, int row, int boxes);
  // The lock rules of a visible row whose first box is at `first`, in their order.
  void ApplyLocks(std::span<const RowLock> rules, const RowState& row, int first);
  // A row's annex link: `kept` set to `link` and handed to `positions` (nothing without a block).
  void HandLink(ui::AnnexPointerList& kept, const ui::AnnexPointerList& link, std::initializer_list<int> positions);
  // A row of valued assets hands its record (cell `recordCell`, the record index and size) to its
  // kind box, with `kindHolder`, and to its two value boxes; the kind box is a selection box.
  using ValuedRowLinks = std::array<ui::AnnexPointerList, 2>;
  void LinkValuedRow(ValuedRowLinks& links, CScrollRowTable& t, int row, int recordCell, unsigned char kindHolder,
                     int kindBox, int transferBox, int acquisitionBox);
  // The value boxes of a row name the valuation dialogs of listed assets (class '1' or '2') or of
  // the others: "IDD_VALTRANSEA" + suffix and so on.
  void NameValueDialogs(CScrollRowTable& t, int row, int transferBox, int acquisitionBox, const char* suffix);
  // After a rule or an annex wrote rows: the declaration recalculated, the rows of `tables` reloaded.
  void Recalculated(std::initializer_list<int> tables);
  // What a box locked by a row rule waits for: the row's holder, the row above's.
  static constexpr const char* kHolderFirst = "WIN1153";

 private:
  // The message of each box a rule locks now and says why, by position.
  std::map<int, const char*> lockedWhy_;
};

// An entity's NIF typed at `position` (9 characters at `at` in `record`): an entity's is kept
// normalised, any other is refused with a warning and the box emptied. Nothing for an empty box.
// TRUE when there was a NIF to look at.
bool KeepEntityNif(IPageContext& page, int position, const StoredRecord& record, std::size_t at);

}  // namespace forms
