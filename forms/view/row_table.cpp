/*
 * Keeps an editable copy of a fixed array of records and shows part of it through a window that
 * starts at first_. Cells reached through GetCell or CellRef change the copy alone; OnCellChange
 * turns the page's event codes into commits, reloads, deletes and clears. The holder filter
 * rebuilds the copy from the stored bytes, halving the common records' amounts on the way. seen_
 * remembers the stored bytes as last known, so FollowStored can tell an outside write from the
 * table's own.
 */
#include "forms/view/row_table.h"

#include <algorithm>
#include <cstring>

#include <optional>

#include "blocks/rounding.h"

namespace forms {

namespace {

// Copied bytewise because a position in a byte record carries no alignment guarantee for a double.
double ReadAmount(const std::uint8_t* p) {
  double v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void WriteAmount(std::uint8_t* p, double v) { std::memcpy(p, &v, sizeof v); }

bool TextEmpty(const std::uint8_t* p) { return p[0] == 0 || p[0] == ' '; }

}  // namespace

// The model is held by reference and the block as a span, so both must outlive the table. With
// block_ left empty the working copy stays zeroed.
CScrollRowTable::CScrollRowTable(const RowTableModel& model, std::span<const std::uint8_t> block)
    : model_(model),
      working_("row table records", static_cast<std::size_t>(model.capacity) * static_cast<std::size_t>(model.recordSize)) {
  // A block too short for the area gives a table without records rather than reads past it.
  if (block.size() >= model.area + working_.Bytes().size()) block_ = block;
  Reload();
}

std::uint8_t CScrollRowTable::GetRecordOwner(int record) const {
  return record >= 0 && record < Capacity() && !block_.empty() ? Stored(record)[0] : 0;
}

std::uint8_t CScrollRowTable::GetRowOwnerInput(int working) const {
  return working >= 0 && working < Capacity() ? Working(working)[0] : 0;
}

// The first range holding the id wins. With a range of first 7, count 27, offset 72 and step 8, id
// 9 gives 72 + 8 * 2 = 88.
int CScrollRowTable::CellOffset(int id) const {
  for (const RowCellRange& c : model_.cells)
    if (id >= c.first && id < c.first + c.count) return c.offset + c.step * (id - c.first);
  return -1;
}

// `row` counts from the top of the window: with first_ at 2, row 1 is working record 3.
std::uint8_t* CScrollRowTable::GetCell(int row, int id) {
  const int w = first_ + row;
  const int at = CellOffset(id);
  if (row < 0 || row >= VisibleRows() || w >= Capacity() || block_.empty() || at < 0) return nullptr;
  return Working(w) + at;
}

doc::FieldRef CScrollRowTable::CellRef(int row, int id) {
  const int w = first_ + row;
  const int at = CellOffset(id);
  if (row < 0 || row >= VisibleRows() || w >= Capacity() || block_.empty() || at < 0) return {};
  // The binding runs from the cell to the end of its record, so a box can't reach into the next
  // one.
  return doc::BindBytes(working_, static_cast<std::size_t>(w) * Size() + static_cast<std::size_t>(at),
                        Size() - static_cast<std::size_t>(at));
}

int CScrollRowTable::ShowRecord(int working, int record) {
  if (record < 0 || record >= Capacity() || working < 0 || working >= Capacity() || block_.empty()) return 0;
  std::memcpy(Working(working), Stored(record), Size());
  return 1;
}

// When this returns early the working row is left as it was; SetOwnerFilter has zeroed it
// beforehand. The halves are taken from a fresh copy of the stored record, so showing it again
// doesn't halve twice: a stored 100 shows as 50 each time.
void CScrollRowTable::ShowCommonRecord(int working, int record) {
  if (!model_.commonRows || GetRecordOwner(record) == 0 || !ShowRecord(working, record)) return;
  for (const RowAmountRange& r : model_.halved)
    for (int k = 0; k < r.count; ++k) {
      std::uint8_t* p = Working(working) + r.offset + 8 * k;
      double v = ReadAmount(p) * 0.5;
      if (model_.roundHalved) v = blocks::RoundToDecimals(v, 2);
      WriteAmount(p, v);
    }
}

void CScrollRowTable::CommitRow(int working) {
  if (working < 0 || working >= Capacity() || block_.empty()) return;
  std::uint8_t* rec = Working(working);
  // Within the cell's own width: the bytes after it are the next cell's.
  for (const RowCellRange& c : model_.cells)
    for (int k = 0; c.trimmed && k < c.count; ++k) {
      const auto n = static_cast<std::size_t>(c.width);
      std::uint8_t* text = rec + c.offset + c.step * k;
      std::size_t lead = 0;
      while (lead < n && text[lead] == ' ') ++lead;
      // The ranges overlap, hence memmove. With width 20 and two leading blanks, 18 bytes move
      // left and the last 2 become zero; an all-blank cell ends up all zeros.
      std::memmove(text, text + lead, n - lead);
      std::memset(text + n - lead, 0, lead);
    }
  const std::size_t at = model_.area + static_cast<std::size_t>(working) * Size();
  if (doc::DeclarationModel* model = WritesTo()) {
    // Noted first: the model tells its listeners, this table's page among them, as it stores.
    NoteStored(working, {rec, Size()});
    model->Store(at, {rec, Size()});
  }
}

// Without this note FollowStored would take the table's own commit for an outside change and copy
// the stored record over later edits in that row.
void CScrollRowTable::NoteStored(int index, std::span<const std::uint8_t> record) {
  if (index < 0 || index >= Capacity() || record.size() != Size() || seen_.empty()) return;
  std::copy(record.begin(), record.end(), seen_.begin() + static_cast<std::ptrdiff_t>(index * Size()));
}

void CScrollRowTable::RememberStored() {
  if (block_.empty()) return;
  const auto area = block_.subspan(model_.area, working_.Bytes().size());
  seen_.assign(area.begin(), area.end());
}

bool CScrollRowTable::FollowStored() {
  if (block_.empty() || seen_.empty()) return false;
  std::vector<bool> changed(static_cast<std::size_t>(Capacity()), false);
  bool any = false;
  for (int j = 0; j < Capacity(); ++j) {
    const std::size_t at = static_cast<std::size_t>(j) * Size();
    changed[static_cast<std::size_t>(j)] = std::memcmp(Stored(j), seen_.data() + at, Size()) != 0;
    any = any || changed[static_cast<std::size_t>(j)];
  }
  if (!any) return false;
  // Taken before the rows are shown anew, so the next call compares against these bytes and
  // doesn't report the same change again.
  RememberStored();
  // Both tests are needed: shown_ is also empty when a member's filter matches no record.
  if (shown_.empty() && ShowsAll(filter_)) {
    for (int j = 0; j < Capacity(); ++j)
      if (changed[static_cast<std::size_t>(j)]) ShowRecord(j, j);
    return true;
  }
  if (RowsOf(filter_) != shown_) {
    // Records came into or left the member's rows: the filter again, the window where it was.
    const int first = first_;
    // This resets first_ to 0, which is why the old position was saved. With 6 records and 3
    // visible rows it is put back no further than 3.
    SetOwnerFilter(filter_);
    first_ = std::clamp(first, 0, std::max(Capacity() - VisibleRows(), 0));
    return true;
  }
  for (std::size_t w = 0; w < shown_.size(); ++w) {
    const ShownRow& r = shown_[w];
    if (!changed[static_cast<std::size_t>(r.record)]) continue;
    if (r.common) ShowCommonRecord(static_cast<int>(w), r.record);
    else ShowRecord(static_cast<int>(w), r.record);
  }
  // The fresh copies brought the stored holder bytes back, so the rows are marked again.
  AfterFilter();
  return true;
}

void CScrollRowTable::ClearVisibleRows() {
  std::ranges::fill(working_.Edit(), std::uint8_t{0});
  first_ = 0;
}

// Count() ends as the whole capacity, unused records included, or 0 without a block, since
// ShowRecord then fails at once.
void CScrollRowTable::Reload() {
  count_ = 0;
  ClearVisibleRows();
  shown_.clear();
  RememberStored();
  for (int i = 0; i < Capacity() && ShowRecord(i, i); ++i) ++count_;
}

// Holder 2 sees the array unfiltered, and at full amounts, when the household has no spouse and
// neither child.
bool CScrollRowTable::ShowsAll(std::uint8_t holder) const {
  const bool alone = !declaration_.HouseholdHas(doc::kSpouse) && !declaration_.HouseholdHas(doc::kChild1) &&
                     !declaration_.HouseholdHas(doc::kChild2);
  return holder == 1 || (holder == 2 && alone);
}

// Owners 2, 1, 0, 3 filtered for holder 2 give record 0 as its own and record 1 as common. Holders
// 4 and 5 get no common records, and an owner of 0 marks an unused one.
std::vector<CScrollRowTable::ShownRow> CScrollRowTable::RowsOf(std::uint8_t holder) const {
  std::vector<ShownRow> rows;
  for (int j = 0; j < Capacity(); ++j) {
    const std::uint8_t owner = GetRecordOwner(j);
    if (owner == holder) rows.push_back({j, false});
    else if (owner == 1 && holder != 4 && holder != 5) rows.push_back({j, true});
  }
  return rows;
}

int CScrollRowTable::SetOwnerFilter(std::uint8_t holder) {
  filter_ = holder;
  if (ShowsAll(holder)) {
    Reload();
    return 1;
  }
  count_ = 0;
  ClearVisibleRows();
  RememberStored();
  shown_ = RowsOf(holder);
  for (std::size_t w = 0; w < shown_.size(); ++w) {
    if (shown_[w].common) ShowCommonRecord(static_cast<int>(w), shown_[w].record);
    else ShowRecord(static_cast<int>(w), shown_[w].record);
    ++count_;
  }
  AfterFilter();
  return 1;
}

// A zero holder byte keeps marking an empty row; other values become 2 in the working copy.
void CScrollRowTable::AfterFilter() {
  for (int i = 0; i < Capacity(); ++i)
    if (Working(i)[0] != 0) Working(i)[0] = 2;
}

int CScrollRowTable::Scroll(int direction) {
  if (direction == 0 && first_ + VisibleRows() < Capacity()) ++first_;
  else if (direction == 1 && first_ > 0) --first_;
  return 0;
}

// Moving on needs every visible row filled, so a page can't scroll past a row still open for
// entry.
bool CScrollRowTable::CanScroll(int direction) const {
  if (direction == 1) return first_ != 0;
  for (int r = 0; r < VisibleRows(); ++r) {
    const int w = first_ + r;
    if (w >= Capacity()) return false;
    if (GetRowOwnerInput(w) == 0 && !RowCountsAsFilled(w)) return false;
  }
  // Under a member's filter in a household of several holders the window stops at the last
  // matching row: 4 matches and 3 visible rows allow first_ to reach 1.
  const int limit = filter_ != 1 && declaration_.HouseholdHasSeveralHolders() ? count_ : Capacity();
  return first_ < limit - VisibleRows();
}

int CScrollRowTable::PageDown() {
  // With 6 records and 3 visible rows, a window at 2 moves to 3, not 5.
  first_ = std::min(first_ + VisibleRows(), std::max(Capacity() - VisibleRows(), 0));
  return 0;
}

bool CScrollRowTable::HasRowsAfterWindow() const {
  for (int w = first_ + VisibleRows(); w < Capacity(); ++w)
    if (GetRowOwnerInput(w) != 0) return true;
  return false;
}

// A textOffset of 0 makes the text test read the holder byte itself.
bool CScrollRowTable::Holds(RowCondition when, int working) const {
  const std::uint8_t holder = Working(working)[0];
  const bool blank = holder == 0 || holder == ' ';
  const bool textEmpty = TextEmpty(Working(working) + model_.textOffset);
  switch (when) {
    case RowCondition::kAlways: return true;
    case RowCondition::kHolderZero: return holder == 0;
    case RowCondition::kHolderSet: return holder != 0;
    case RowCondition::kHolderBlank: return blank;
    case RowCondition::kHolderBlankOrTextEmpty: return blank || textEmpty;
    case RowCondition::kTextEmpty: return textEmpty;
  }
  return false;
}

// `working` must already be in range, as OnCellChange ensures. Deleting row 0 of 3 moves rows 1
// and 2 up to 0 and 1, then empties row 2.
void CScrollRowTable::DeleteRecord(int working) {
  // The records moved up are one change of the declaration.
  std::optional<doc::DeclarationModel::Transaction> tx;
  if (doc::DeclarationModel* model = WritesTo()) tx.emplace(*model);
  const int last = Capacity() - 1;
  std::memset(Working(working), 0, Size());
  CommitRow(working);
  for (int k = working; k < last; ++k) {
    std::memcpy(Working(k), Working(k + 1), Size());
    CommitRow(k);
  }
  // The last row still holds the record just copied up, which would otherwise appear twice.
  std::memset(Working(last), 0, Size());
  CommitRow(last);
  if (tx) tx->Commit();
}

int CScrollRowTable::OnCellChange(int row, int event, int /*flag*/) {
  const int i = first_ + row;
  if (row < 0 || i >= Capacity() || block_.empty()) return 0;
  for (const RowEventDef& e : model_.events) {
    if (e.code != event) continue;
    switch (e.kind) {
      case RowEventKind::kCommit: CommitRow(i); return 0;
      case RowEventKind::kReload: ShowRecord(i, i); return 0;
      case RowEventKind::kDelete:
        // A failed condition moves on to the next entry, so one code can have several outcomes
        // depending on the row's state.
        if (!Holds(e.when, i)) continue;
        DeleteRecord(i);
        return 0;
      case RowEventKind::kClear: {
        if (!Holds(e.when, i)) continue;
        const std::uint8_t holder = Working(i)[0];
        std::memset(Working(i), 0, Size());
        Working(i)[0] = holder;
        if (e.commit) CommitRow(i);
        return 0;
      }
    }
  }
  return 0;
}

}  // namespace forms
