#include "forms/pages/ord003.h"
#include "forms/pages/linked_rows.h"

#include <cmath>
#include <vector>

#include "blocks/field.h"
#include "blocks/form100.h"
#include "blocks/form100_e1.h"
#include "blocks/rounding.h"
#include "data/message_service.h"

namespace forms {

namespace {

namespace e1 = f100::sec_e1;

std::span<const RowArea> RowAreas() {
  static const std::vector<RowBoxBinding> rows =
      RowBoxes(CBoxesORD003::kFirstRowBox, CBoxesORD003::kCellsPerRow, CBoxesORD003::kVisibleRows);
  static const RowArea areas[] = {{FindRowTableModel("ORD003"), rows}};
  return areas;
}

// Record offsets the page reads besides the cells.
constexpr std::size_t kHeadingBytes = 4, kHeadingWidth = 5, kMarkByte = 9, kRowBlock = 24;
constexpr std::size_t kPayments = e1::InstalmentPayments.off;
constexpr int kAlwaysReadOnly[] = {9, 25, 27, 28, 29, 30, 31, 33};
constexpr int kAnswerAccept = 1, kAnswerCorrect = 8;

// The sheet box marks the continuation once per member slot, so that no member's occurrence
// reads past it.
constexpr int kContinued[] = {CBoxesORD003::kTableId};
constexpr int kCleared[] = {CBoxesORD003::kNetYields};
constexpr SheetLayout kSheets{CBoxesORD003::kSheetBox, CBoxesORD003::kSheetTitle, CBoxesORD003::kSheetTitleText,
                              kCleared, kContinued, "#####", "S1*5.0          ", "010X"};

bool Blank(std::uint8_t c) { return c == 0 || c == ' '; }

}  // namespace

CBoxesORD003::CBoxesORD003(std::span<const std::uint8_t> block, int memberIndex)
    : CBindingTableList(kCode, block, memberIndex, RowAreas()) {
  DeclareSheets(kSheets);
}

int CBoxesORD003::RowOf(int position) {
  const int i = position - kFirstRowBox;
  return i >= 0 && i < kVisibleRows * kCellsPerRow ? i / kCellsPerRow : -1;
}

int CBoxesORD003::CellOf(int position) {
  const int i = position - kFirstRowBox;
  return i >= 0 && i < kVisibleRows * kCellsPerRow ? i % kCellsPerRow : -1;
}

std::uint8_t* CBoxesORD003::Cell(int row, int cell) const {
  CScrollRowTable* t = Rows();
  return t ? t->GetCell(row, cell) : nullptr;
}

double CBoxesORD003::Amount(int row, int cell) const {
  const std::uint8_t* p = Cell(row, cell);
  return p ? blocks::F64{0}.get(p) : 0.0;
}

int CBoxesORD003::RecordOf(int row) const {
  CScrollRowTable* t = Rows();
  return t ? t->FirstVisible() + row : row;
}

void CBoxesORD003::SetReadOnly(int row, int cell, bool readOnly) {
  if (CBoxField* box = Position(PositionOf(row, cell))) box->SoloLectur = readOnly || !box->IsBound() ? 1 : 0;
}

void CBoxesORD003::BindRowLinks() {
  for (int r = 0; r < kVisibleRows; ++r) {
    const auto i = static_cast<std::size_t>(r);
    const ui::HandedRef heading = Rows() ? HandedCell(*Rows(), r, kHeading, kHeadingWidth) : ui::HandedRef{};
    headingLinks_[i] = {heading, Rows() ? HandedCell(*Rows(), r, kKind, 1) : ui::HandedRef{}};
    if (CBoxField* box = Position(PositionOf(r, kHeading))) box->decimals = -1;  // a code chosen in a selection list
    LinkBox(PositionOf(r, kHeading), heading ? &headingLinks_[i] : nullptr);
    const std::uint8_t* owner = Cell(r, kOwner);
    const ui::HandedRef record = Rows() ? ui::HandedRef(Rows()->CellRef(r, kOwner)) : ui::HandedRef{};
    incomeLinks_[i] = {record.Part(kRowBlock, record.Width()), {}, {}, RecordOf(r), owner ? *owner : std::uint8_t{0}};
    for (int c = kIncome1; c <= kIncome3; ++c)
      LinkBox(PositionOf(r, c), owner ? &incomeLinks_[i] : nullptr);
  }
}

void CBoxesORD003::ApplyRowRules() {
  for (int r = 0; r < kVisibleRows; ++r) {
    const bool owned = RowHolder(Rows(), r) != 0;
    const bool ownerOpen = r == 0 || RowHolder(Rows(), r - 1) != 0;
    SetReadOnly(r, kOwner, !ownerOpen);
    for (int c = kKind; c <= kSimplified; ++c) SetReadOnly(r, c, !owned);
    const bool kind = owned && !Blank(*Cell(r, kKind));
    const bool normal = owned && *Cell(r, kNormal) != 0;
    const bool simplified = owned && *Cell(r, kSimplified) != 0;
    const bool open = kind && (normal || simplified);
    for (int c = kHeading; c <= kReduction; ++c) SetReadOnly(r, c, !open);
    if (open) {
      SetReadOnly(r, kMark, *Cell(r, kKind) == '1' && normal);
      SetReadOnly(r, kNormalProvisions, !normal);
    }
    for (int c : kAlwaysReadOnly) SetReadOnly(r, c, true);
  }
}

void CBoxesORD003::BindPageData(int rebind) {
  CBindingTableList::BindPageData(rebind);
  BindRowLinks();
  ApplyRowRules();
}

void CBoxesORD003::ApplyHolderMode() {
  CBindingTableList::ApplyHolderMode();
  BindRowLinks();
  ApplyRowRules();
}

void CBoxesORD003::TurnRows(int sheets) {
  CBindingTableList::TurnRows(sheets);
  BindRowLinks();
}

int CBoxesORD003::OnRowTableEvent(int table, int row, int event, int extra) {
  if (!Rows() || row < 0 || row >= kVisibleRows) return 0;
  switch (event) {
    case kOwnerChanged:
      // A row that keeps its owner and kind keeps its data.
      if (RowHolder(Rows(), row) != 0 && !Blank(*Cell(row, kKind))) return 0;
      extra = 1;
      break;
    case kCommitRow:
      // A member's filtered rows are for display: storing one would overwrite another record.
      if (Rows()->Filter() != 1 && Declaration().HouseholdHasSeveralHolders()) return 0;
      extra = 0;
      break;
    case kReloadRow: CBindingTableList::OnRowTableEvent(table, row, event, 0); return 0;
    case -2: return CBindingTableList::OnRowTableEvent(table, row, event, extra);
    case -1: break;  // scroll
    default: return 0;
  }
  const int result = CBindingTableList::OnRowTableEvent(table, row, event, extra);
  BindRowLinks();
  ApplyRowRules();
  return event == -1 ? result : 0;
}

// ---------------------------------------------------------------- the view

ORD003::ORD003(IPageHost& host, QWidget* parent)
    : CRowsPage(host, kCode, std::make_unique<CBoxesORD003>(HostBlock(host)),
                {{CBoxesORD003::kTableId, 0, 0, 0, CBoxesORD003::PositionOf(0, 0),
                  CBoxesORD003::PositionOf(CBoxesORD003::kVisibleRows, 0) - 1}},
                // An editor left on a box the new rows lock goes to the holder of the last row.
                [this](int, int) { GoToBox(CBoxesORD003::PositionOf(2, 0) - 1); }, parent) {}

int ORD003::Event(int row, int event) {
  CBoxesORD003* list = Rows();
  return list ? list->OnRowTableEvent(CBoxesORD003::kTableId, row, event, 0) : 0;
}

void ORD003::ReloadRows() {
  for (int r = 0; r < CBoxesORD003::kVisibleRows; ++r) Event(r, CBoxesORD003::kReloadRow);
}

void ORD003::CalculateAndReload() {
  Calculate();
  ReloadRows();
}

int ORD003::OnBoxEdited(int position) {
  const int row = CBoxesORD003::RowOf(position);
  if (row >= 0) {
    Event(row, CBoxesORD003::kCommitRow);
    buttons_.Update();
  }
  CalculateAndReload();
  if (row >= 0 && CBoxesORD003::CellOf(position) == CBoxesORD003::kReduction) {
    const double a = Rows()->Amount(row, CBoxesORD003::kNetYield);
    const double b = Rows()->Amount(row, CBoxesORD003::kReduction);
    if (std::fabs(b) > blocks::RoundToDecimals(std::fabs(a * 0.4), 2) + 0.5 &&
        Ask("100P025", MessageIcon::Information) == kAnswerCorrect)
      return 0;
    if (((a > 0 && b < 0) || (a < 0 && b > 0)) && Ask("100P026", MessageIcon::Information) == kAnswerCorrect)
      return 0;
  }
  if (CPageBoxList* list = BoxList()) list->RefreshBoxStates(position);
  return 1;
}

int ORD003::OnBoxValueChanged(int position) {
  CBoxesORD003* list = Rows();
  const int row = CBoxesORD003::RowOf(position);
  const int cell = CBoxesORD003::CellOf(position);
  doc::CProg32Doc* d = GetDocument();
  if (!list || row < 0 || !d) return 0;
  const StoredRecord activity = Record(f100::SectionE1.offset, e1::kRowSize, list->RecordOf(row));
  if (!activity) return 0;
  const std::uint8_t* stored = activity.Bytes();
  const blocks::U8 mark{kMarkByte};
  auto reload = [&] { Event(row, CBoxesORD003::kReloadRow); };
  auto commit = [&] { Event(row, CBoxesORD003::kCommitRow); };
  switch (cell) {
    case CBoxesORD003::kOwner:
      commit();
      Event(row, CBoxesORD003::kOwnerChanged);
      buttons_.Update();
      break;
    case CBoxesORD003::kKind: {
      const std::uint8_t before = stored[1];
      commit();
      if (stored[1] != before) {
        activity.Clear(kHeadingBytes, kMarkByte - kHeadingBytes);
        reload();
      }
      if (stored[1] == '1') {
        activity.Set(mark, 0);
        reload();
      }
      break;
    }
    case CBoxesORD003::kNormal:
    case CBoxesORD003::kSimplified: {
      commit();
      const bool normal = cell == CBoxesORD003::kNormal;
      const std::size_t own = normal ? e1::NormalModality.off : e1::SimplifiedModality.off;
      const std::size_t other = normal ? e1::SimplifiedModality.off : e1::NormalModality.off;
      // The two modalities exclude each other; one of them is always marked. The normal one drops
      // the row's mark, the simplified one the normal provisions.
      const bool marked = stored[own] != 0;
      activity.Set(blocks::U8{other}, marked ? 0 : 1);
      if (marked == normal) activity.Set(mark, 0);
      else activity.Set(e1::NormalProvisions, 0.0);
      reload();
      commit();
      break;
    }
    case CBoxesORD003::kMark: commit(); break;
    default: return 0;
  }
  CalculateAndReload();
  return 1;
}

int ORD003::OnBoxValueCleared(int position) {
  const int row = CBoxesORD003::RowOf(position);
  const int cell = CBoxesORD003::CellOf(position);
  if (cell == CBoxesORD003::kOwner) {
    IMessageService* m = Host().Messages();
    return m && m->ShowMessage("100P001", MessageIcon::Information) == kAnswerAccept ? 1 : 0;
  }
  int result = 1;
  if (cell == CBoxesORD003::kKind) {
    Event(row, CBoxesORD003::kOwnerChanged);
    Event(row, CBoxesORD003::kCommitRow);
  } else if (cell == CBoxesORD003::kNormal || cell == CBoxesORD003::kSimplified) {
    result = OnBoxValueChanged(position);
  }
  return result;
}

int ORD003::OnBoxSubDialogValue(int position) {
  CBoxesORD003* list = Rows();
  const int row = CBoxesORD003::RowOf(position);
  const int cell = CBoxesORD003::CellOf(position);
  doc::CProg32Doc* d = GetDocument();
  if (!list || !d || row < 0) return 0;
  const RuleRun run(d);
  if (cell == CBoxesORD003::kHeading) {
    Event(row, CBoxesORD003::kCommitRow);
    buttons_.Update();
  } else if (cell >= CBoxesORD003::kIncome1 && cell <= CBoxesORD003::kIncome3) {
    Event(row, CBoxesORD003::kCommitRow);
    if (Record(f100::SectionE1.offset, e1::kRowSize, e1::kRows - 1)) {
      const std::uint8_t* r = Record(f100::SectionE1.offset, e1::kRowSize, list->RecordOf(row)).Bytes();
      // A holder's fractional payments are the same in all his activities.
      const double payments = blocks::F64{kPayments}.get(r);
      for (int i = 0; i < e1::kRows; ++i) {
        const StoredRecord other = Record(f100::SectionE1.offset, e1::kRowSize, i);
        if (other.Bytes()[0] == r[0] && blocks::F64{kPayments}.get(other.Bytes()) != 0)
          other.Set(blocks::F64{kPayments}, payments);
      }
    }
    ReloadRows();
  } else {
    return 0;
  }
  for (int r = 0; r < CBoxesORD003::kVisibleRows; ++r) Event(r, CBoxesORD003::kCommitRow);
  CalculateAndReload();
  return 1;
}

bool ORD003::InitPageControls() {
  const bool base = CPage100::InitPageControls();
  if (!buttons_.Create()) {
    Ask("WIN025", MessageIcon::Warning);
    return false;
  }
  if (CBoxField* anchor = GetBox(CBoxesORD003::kFirstRowBox - 1)) {
    const QRect r = anchor->Area();
    const double zoom = Zoom();
    const int shift = zoom == 1.25 ? 55 : zoom == 1.5 ? 60 : 45;
    const int x = r.left() - shift;
    buttons_.Place(QPoint(x, r.bottom() - 40), QPoint(x, r.bottom() - 20));
  }
  buttons_.Update();
  return base;
}

bool ORD003::HandleNavigationKey(int key, Qt::KeyboardModifiers mods) {
  // F3 / F4 in a row box scroll the rows.
  return buttons_.HandleKey(key) || CPage100::HandleNavigationKey(key, mods);
}

}  // namespace forms
