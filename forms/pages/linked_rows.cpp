#include "forms/pages/linked_rows.h"

#include <algorithm>

#include "checks/validation_helper.h"

namespace forms {

RowBox LocateRowBox(std::span<const RowSpan> spans, int position) {
  for (const RowSpan& s : spans)
    if (position >= s.first && position < s.first + s.stride * s.rows)
      return {s.table, (position - s.first) / s.stride, (position - s.first) % s.stride};
  return {};
}

int RowStart(std::span<const RowSpan> spans, int table, int row) {
  const auto s = std::find_if(spans.begin(), spans.end(), [&](const RowSpan& x) { return x.table == table; });
  return s == spans.end() ? 0 : s->first + s->stride * row;
}

RowAreaSet::RowAreaSet(std::span<const RowSpan> spans) {
  for (const RowSpan& s : spans) boxes_.push_back(RowBoxes(s.first, s.stride, s.rows, s.cells));
  for (std::size_t i = 0; i < spans.size(); ++i) areas_.push_back({FindRowTableModel(spans[i].model), boxes_[i]});
}

std::uint8_t RowHolderByte(CScrollRowTable& t, int row) {
  const std::span<const RowCellRange> cells = t.Model().cells;
  const std::uint8_t* p = cells.empty() ? nullptr : t.GetCell(row, cells.front().first);
  return p ? *p : 0;
}

// ---------------------------------------------------------------- the rules

std::optional<int> CLinkedRowsRules::OnRowTableEvent(int table, int row, int event, int extra) {
  CScrollRowTable* t = Table(table);
  if (!t) return 0;
  // Whether the table can scroll changes nothing.
  if (event == -2) return std::nullopt;
  // The table stores its records through the declaration (CScrollRowTable::CommitRow).
  const int result = RowEvent(*t, table, row, event, extra);
  LinkRows();
  return result;
}

int CLinkedRowsRules::EventCode(const CScrollRowTable& t, RowEventKind kind) {
  for (const RowEventDef& e : t.Model().events)
    if (e.kind == kind) return e.code;
  return kNoEvent;
}

int CLinkedRowsRules::Send(int table, int row, RowEventKind kind) {
  const CScrollRowTable* t = Table(table);
  const int code = t ? EventCode(*t, kind) : kNoEvent;
  return code != kNoEvent ? Boxes().OnRowTableEvent(table, row, code, 0) : 0;
}

void CLinkedRowsRules::ReloadRows(int table) {
  const CScrollRowTable* t = Table(table);
  for (int r = 0; t && r < t->VisibleRows(); ++r) Reload(table, r);
}

StoredRecord CLinkedRowsRules::StoredRow(int table, int row) const {
  const CScrollRowTable* t = Table(table);
  doc::DeclarationModel* model = Model();
  if (!t || !model) return {};
  const auto size = static_cast<std::size_t>(t->Model().recordSize);
  return {model, t->Model().area + size * static_cast<std::size_t>(t->FirstVisible() + row), size};
}

int CLinkedRowsRules::RowEvent(CScrollRowTable& t, int table, int row, int event, int extra) {
  const std::span<const RowEventDef> events = t.Model().events;
  const bool remove = std::any_of(events.begin(), events.end(), [&](const RowEventDef& e) {
    return e.code == event && e.kind == RowEventKind::kDelete;
  });
  if (remove && RowHolderByte(t, row) != 0) return 0;
  return Boxes().CBindingTableList::OnRowTableEvent(table, row, event, extra);
}

void CLinkedRowsRules::ChainRow(CScrollRowTable& t, int first, int row, int boxes) {
  const RowLock chain[] = {{0, 0, [](const RowState& r, int) { return r.PreviousEmpty(); }, kHolderFirst},
                           {1, boxes, [](const RowState& r, int) { return !r.Held(); }, kHolderFirst}};
  ApplyLocks(chain, {t, row}, first);
}

void CLinkedRowsRules::ApplyLocks(std::span<const RowLock> rules, const RowState& row, int first) {
  for (const RowLock& rule : rules)
    for (int j = rule.first; j <= rule.last; ++j) {
      const bool locked = rule.locked(row, j);
      LockBox(first + j, locked);
      if (locked && rule.why) lockedWhy_[first + j] = rule.why;
      else lockedWhy_.erase(first + j);
    }
}

std::string CLinkedRowsRules::WhyLocked(int position) const {
  const auto it = lockedWhy_.find(position);
  return it == lockedWhy_.end() ? std::string() : std::string(it->second);
}

void CLinkedRowsRules::HandLink(ui::AnnexPointerList& kept, const ui::AnnexPointerList& link,
                                std::initializer_list<int> positions) {
  kept = link;
  for (int p : positions) Boxes().LinkBox(p, kept.block ? &kept : nullptr);
}

void CLinkedRowsRules::LinkValuedRow(ValuedRowLinks& links, CScrollRowTable& t, int row, int recordCell,
                                     unsigned char kindHolder, int kindBox, int transferBox, int acquisitionBox) {
  // The valuation annexes edit the whole record, no more: its size goes with the link.
  ui::AnnexPointerList link{.block = t.CellRef(row, recordCell), .value = t.FirstVisible() + row};
  HandLink(links[1], link, {transferBox, acquisitionBox});
  link.holder = kindHolder;
  HandLink(links[0], link, {kindBox});
  // The kind is chosen in its dialog, never typed: its box gets the selection editor.
  if (CBoxField* box = Position(kindBox)) box->decimals = -1;
}

void CLinkedRowsRules::NameValueDialogs(CScrollRowTable& t, int row, int transferBox, int acquisitionBox,
                                        const char* suffix) {
  const std::uint8_t* kind = t.GetCell(row, 2);
  const bool listed = kind && (*kind == '1' || *kind == '2');
  if (CBoxField* box = Position(transferBox))
    box->NombreVent = std::string(listed ? "IDD_VALTRANSEA" : "IDD_VALTRANSENA") + suffix;
  if (CBoxField* box = Position(acquisitionBox))
    box->NombreVent = std::string(listed ? "IDD_VALADQUIA" : "IDD_VALADQUINA") + suffix;
}

void CLinkedRowsRules::Recalculated(std::initializer_list<int> tables) {
  Page().Calculate(1);
  for (int table : tables) ReloadRows(table);
}

bool KeepEntityNif(IPageContext& page, int position, const StoredRecord& record, std::size_t at) {
  if (!record || Unset(record.Bytes() + at)) return false;
  const std::string typed(reinterpret_cast<const char*>(record.Bytes() + at), 9);
  std::string normal;
  const int kind = checks::CValidationHelper::ClassifyNif(typed.c_str(), &normal);
  if (kind == checks::kNifEntityDigit || kind == checks::kNifEntityLetter || kind == checks::kNifPublicEntityLetter) {
    normal.resize(9, ' ');
    record.Write(at, std::span(reinterpret_cast<const std::uint8_t*>(normal.data()), 9));
    page.SetEditorText(position, normal);
  } else {
    page.Ask("WIN003", MessageIcon::Warning);
    page.SetEditorText(position, " ");
  }
  return true;
}

}  // namespace forms
