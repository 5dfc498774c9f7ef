/*
 * Moves data between the three visible rows and the activity records of section E1. An edit ends
 * in row events: a commit stores the working row, the declaration is calculated, and a reload
 * brings the results back. Links and locks depend on the record a row shows and on its holder,
 * kind and modality, so they are renewed after a commit, a holder change or a scroll. Some rules
 * write to the declaration past the working row; these reload before the next commit, which would
 * otherwise put the old values back.
 */
#include "forms/pages/ord003.h"
#include "forms/pages/linked_rows.h"
#include "forms/pages/row_table_buttons.h"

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

std::span<const RowArea> Ord003RowAreas() {
  static const std::vector<RowBoxBinding> rows =
      RowBoxes(ORD003::kFirstRowBox, ORD003::kCellsPerRow, ORD003::kVisibleRows);
  static const RowArea areas[] = {{FindRowTableModel("ORD003"), rows}};
  return areas;
}

// Record offsets the page reads besides the cells.
constexpr std::size_t kHeadingBytes = 4, kHeadingWidth = 5, kMarkByte = 9, kRowBlock = 24;
constexpr std::size_t kPayments = e1::InstalmentPayments.off;
// The income links cut the record from kRowBlock on, so the build stops if the first income amount
// moves away from byte 24.
static_assert(e1::Income1Entered.off == kRowBlock);
// Cells that no state of the row opens, the net yield (31) among them; the reduction beside it
// (32) is left to the row's state.
constexpr int kAlwaysReadOnly[] = {9, 25, 27, 28, 29, 30, 31, 33};
constexpr int kAnswerAccept = 1, kAnswerCorrect = 8;

// The sheet box marks the continuation once per member slot, so that no member's occurrence
// reads past it.
constexpr int kOrd003Continued[] = {ORD003::kTableId};
constexpr int kOrd003Cleared[] = {ORD003::kNetYields};
constexpr SheetLayout kOrd003Sheets{ORD003::kSheetBox, ORD003::kSheetTitle, ORD003::kSheetTitleText,
                              kOrd003Cleared, kOrd003Continued, "#####", "S1*5.0          ", "010X"};
// The row buttons, placed by the page; F3 / F4 act on the rows' boxes.
constexpr CRowTableButtons::Pair kOrd003Buttons[] = {
    {ORD003::kTableId, 0, 0, 0, ORD003::PositionOf(0, 0), ORD003::PositionOf(ORD003::kVisibleRows, 0) - 1}};

bool Blank(std::uint8_t c) { return c == 0 || c == ' '; }

}  // namespace

ORD003::ORD003() : CPageRules(kCode, {.rowAreas = Ord003RowAreas(), .sheets = &kOrd003Sheets, .rowButtons = kOrd003Buttons}) {}

int ORD003::RowOf(int position) {
  const int i = position - kFirstRowBox;
  // The range test comes before the division, which rounds towards zero: an offset of -1 would
  // otherwise give row 0.
  return i >= 0 && i < kVisibleRows * kCellsPerRow ? i / kCellsPerRow : -1;
}

int ORD003::CellOf(int position) {
  const int i = position - kFirstRowBox;
  return i >= 0 && i < kVisibleRows * kCellsPerRow ? i % kCellsPerRow : -1;
}

CScrollRowTable* ORD003::Rows() const { return Boxes().Table(kTableId); }

std::uint8_t* ORD003::Cell(int row, int cell) const {
  CScrollRowTable* t = Rows();
  return t ? t->GetCell(row, cell) : nullptr;
}

double ORD003::Amount(int row, int cell) const {
  const std::uint8_t* p = Cell(row, cell);
  return p ? blocks::F64{0}.get(p) : 0.0;
}

// Scrolling moves the window over the records: with record 2 first, visible row 1 shows record 3.
int ORD003::RecordOf(int row) const {
  CScrollRowTable* t = Rows();
  return t ? t->FirstVisible() + row : row;
}

StoredRecord ORD003::Activity(int index) const {
  if (!Model() || index < 0) return {};
  return {Model(), f100::SectionE1.offset + e1::kRowSize * static_cast<std::size_t>(index), e1::kRowSize};
}

void ORD003::SetReadOnly(int row, int cell, bool readOnly) {
  if (CBoxField* box = Position(PositionOf(row, cell))) box->SoloLectur = readOnly || !box->IsBound() ? 1 : 0;
}

// The boxes receive pointers into headingLinks_ and incomeLinks_, which is why the links are
// members and not locals. Record number and holder are copied into them, so they go stale when a
// row shows another record or changes holder, and the method has to run again.
void ORD003::BindRowLinks() {
  for (int r = 0; r < kVisibleRows; ++r) {
    const auto i = static_cast<std::size_t>(r);
    const ui::HandedRef heading = Rows() ? HandedCell(*Rows(), r, kHeading, kHeadingWidth) : ui::HandedRef{};
    headingLinks_[i] = {heading, Rows() ? HandedCell(*Rows(), r, kKind, 1) : ui::HandedRef{}};
    if (CBoxField* box = Position(PositionOf(r, kHeading))) box->decimals = -1;  // a code chosen in a selection list
    Boxes().LinkBox(PositionOf(r, kHeading), heading ? &headingLinks_[i] : nullptr);
    const std::uint8_t* owner = Cell(r, kOwner);
    const ui::HandedRef record = Rows() ? ui::HandedRef(Rows()->CellRef(r, kOwner)) : ui::HandedRef{};
    incomeLinks_[i] = {record.Part(kRowBlock, record.Width()), {}, {}, RecordOf(r), owner ? *owner : std::uint8_t{0}};
    // The row's three income boxes share one link, so whichever is opened refers to the same
    // record and holder.
    for (int c = kIncome1; c <= kIncome3; ++c) {
      Boxes().LinkBox(PositionOf(r, c), owner ? &incomeLinks_[i] : nullptr);
    }
  }
}

// Works from the broad rule to the exceptions: a later call overrides an earlier one for the same
// cell, so the order counts. A row's cells are read only after its holder is confirmed, since Cell
// can return null.
void ORD003::ApplyRowRules() {
  for (int r = 0; r < kVisibleRows; ++r) {
    const bool owned = Boxes().RowHolder(Rows(), r) != 0;
    // The first row is open at once; the others wait for a holder in the row above, so the rows
    // fill without gaps.
    const bool ownerOpen = r == 0 || Boxes().RowHolder(Rows(), r - 1) != 0;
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
    // Last, because the loop above opens cells 4 to 32, and these lie in that range except 33.
    for (int c : kAlwaysReadOnly) SetReadOnly(r, c, true);
  }
}

void ORD003::Bound(int /*rebind*/) {
  BindRowLinks();
  ApplyRowRules();
}

void ORD003::HolderModeApplied() {
  BindRowLinks();
  ApplyRowRules();
}

// The table changes its rows first, then links and locks follow what the rows now show. An event
// that is refused, unknown or outside the three visible rows returns 0 and changes nothing.
std::optional<int> ORD003::OnRowTableEvent(int table, int row, int event, int extra) {
  if (!Rows() || row < 0 || row >= kVisibleRows) return 0;
  switch (event) {
    case kOwnerChanged:
      // A row that keeps its owner and kind keeps its data.
      if (Boxes().RowHolder(Rows(), row) != 0 && !Blank(*Cell(row, kKind))) return 0;
      extra = 1;
      break;
    case kCommitRow:
      // A member's filtered rows are for display: storing one would overwrite another record.
      if (Rows()->Filter() != 1 && Declaration().HouseholdHasSeveralHolders()) return 0;
      extra = 0;
      break;
    // A reload leaves before links and locks are renewed; a rule that changes what they depend on
    // has to commit as well.
    case kReloadRow: Boxes().TableRowEvent(table, row, event, 0); return 0;
    case -2: return Boxes().TableRowEvent(table, row, event, extra);
    case -1: break;  // scroll
    default: return 0;
  }
  const int result = Boxes().TableRowEvent(table, row, event, extra);
  BindRowLinks();
  ApplyRowRules();
  return event == -1 ? result : 0;
}

// ---------------------------------------------------------------- the view's hooks

int ORD003::Event(int row, int event) { return Boxes().OnRowTableEvent(kTableId, row, event, 0); }

void ORD003::ReloadRows() {
  for (int r = 0; r < kVisibleRows; ++r) Event(r, kReloadRow);
}

// The calculation works on the declaration while the visible rows are working copies, so its
// results appear only after the reload.
void ORD003::CalculateAndReload() {
  Page().Calculate(1);
  ReloadRows();
}

void ORD003::RowsScrolled(int /*table*/, int /*position*/) { Page().GoToBox(PositionOf(2, 0) - 1); }

bool ORD003::RowButtonsMade(CRowTableButtons* buttons) {
  if (!buttons) {
    Page().AskAbout("WIN025", MessageIcon::Warning, CRowTableButtons::kPictures);
    return false;
  }
  if (const CBoxField* anchor = Position(kFirstRowBox)) {
    const QRect r = anchor->Area();
    const doc::CProg32Doc* d = Page().Host() ? Page().Host()->PageDocument() : nullptr;
    const double zoom = d ? d->Zoom() : 1.0;
    // A first row with its left edge at 200 puts the buttons at 145 for zoom 1.25, at 140 for 1.5
    // and at 155 otherwise. Both factors are exact in binary, so == is enough.
    const int shift = zoom == 1.25 ? 55 : zoom == 1.5 ? 60 : 45;
    const int x = r.left() - shift;
    buttons->Place(QPoint(x, r.bottom() - 40), QPoint(x, r.bottom() - 20));
  }
  buttons->Update();
  return true;
}

std::optional<bool> ORD003::OnNavigationKey(int key, Qt::KeyboardModifiers /*mods*/) {
  // F3 / F4 in a row box scroll the rows.
  if (Page().PressRowKey(key)) return true;
  return std::nullopt;
}

std::optional<int> ORD003::OnBoxEdited(int position) {
  const int row = RowOf(position);
  // Only the kinds that name a family of headings are filed: another digit is refused before the
  // row takes it, and the message gives the keys.
  if (row >= 0 && CellOf(position) == kKind) {
    const std::uint8_t* kind = Cell(row, kKind);
    // A typed '7' is undone by the reload, which puts the stored kind back; a blank passes, as it
    // means no kind yet.
    if (kind && !Blank(*kind) && (*kind < '1' || *kind > '5')) {
      Event(row, kReloadRow);
      Page().Ask("100R160", MessageIcon::Warning);
      return 0;
    }
    // The box stores what is typed without a notice of its own: a typed kind goes through the same
    // rule as a kind changed otherwise, so the heading of another kind's list does not stay.
    return OnBoxValueChanged(position);
  }
  if (row >= 0) {
    Event(row, kCommitRow);
    Page().UpdateRowButtons();
  }
  CalculateAndReload();
  if (row >= 0 && CellOf(position) == kReduction) {
    const double a = Amount(row, kNetYield);
    const double b = Amount(row, kReduction);
    // Checked after the recalculation, against the new net yield. A yield of 1000.00 allows 400.00
    // plus a tolerance of 0.50: 400.50 passes and 400.51 asks. Signs are ignored here; the next
    // test deals with them.
    if (std::fabs(b) > blocks::RoundToDecimals(std::fabs(a * 0.4), 2) + 0.5 &&
        Page().Ask("100P025", MessageIcon::Information) == kAnswerCorrect)
      return 0;
    if (((a > 0 && b < 0) || (a < 0 && b > 0)) && Page().Ask("100P026", MessageIcon::Information) == kAnswerCorrect)
      return 0;
  }
  return 1;
}

std::optional<int> ORD003::OnBoxValueChanged(int position) {
  const int row = RowOf(position);
  const int cell = CellOf(position);
  if (row < 0 || !Model()) return 0;
  const StoredRecord activity = Activity(RecordOf(row));
  if (!activity) return 0;
  // Points into the declaration, not the working row, so reading it before and after a commit
  // shows whether the commit changed anything.
  const std::uint8_t* stored = activity.Bytes();
  const blocks::U8 mark{kMarkByte};
  auto reload = [&] { Event(row, kReloadRow); };
  auto commit = [&] { Event(row, kCommitRow); };
  switch (cell) {
    case kOwner:
      commit();
      Event(row, kOwnerChanged);
      Page().UpdateRowButtons();
      break;
    case kKind: {
      const std::uint8_t before = stored[1];
      commit();
      if (stored[1] != before) {
        // Clears bytes 4 to 8, the heading, and stops short of the mark at byte 9.
        activity.Clear(kHeadingBytes, kMarkByte - kHeadingBytes);
        reload();
      }
      if (stored[1] == '1') {
        activity.Set(mark, 0);
        reload();
      }
      break;
    }
    case kNormal:
    case kSimplified: {
      commit();
      const bool normal = cell == kNormal;
      const std::size_t own = normal ? e1::NormalModality.off : e1::SimplifiedModality.off;
      const std::size_t other = normal ? e1::SimplifiedModality.off : e1::NormalModality.off;
      // The two modalities exclude each other; one of them is always marked. The normal one drops
      // the row's mark, the simplified one the normal provisions.
      const bool marked = stored[own] != 0;
      activity.Set(blocks::U8{other}, marked ? 0 : 1);
      // Equal values mean that the normal modality is now in force. Marking normal gives true and
      // true, unmarking simplified false and false, and both drop the mark. Unmarking normal gives
      // false and true: simplified is in force and the provisions become 0.
      if (marked == normal) activity.Set(mark, 0);
      else activity.Set(e1::NormalProvisions, 0.0);
      // The other modality went straight into the declaration, so the reload must come first:
      // committing the old working row would undo it. The commit then renews the locks, which a
      // reload does not.
      reload();
      commit();
      break;
    }
    case kMark: commit(); break;
    default: return 0;
  }
  CalculateAndReload();
  return 1;
}

std::optional<int> ORD003::OnBoxValueCleared(int position) {
  const int row = RowOf(position);
  const int cell = CellOf(position);
  if (cell == kOwner) {
    // Without a message service the holder stays.
    IMessageService* m = Page().Host() ? Page().Host()->Messages() : nullptr;
    return m && m->ShowMessage("100P001", MessageIcon::Information) == kAnswerAccept ? 1 : 0;
  }
  int result = 1;
  if (cell == kKind) {
    Event(row, kOwnerChanged);
    Event(row, kCommitRow);
  } else if (cell == kNormal || cell == kSimplified) {
    result = OnBoxValueChanged(position).value_or(0);
  }
  return result;
}

std::optional<int> ORD003::OnBoxSubDialogValue(int position) {
  const int row = RowOf(position);
  const int cell = CellOf(position);
  if (!Model() || row < 0) return 0;
  const RuleRun run(Model());
  if (cell == kHeading) {
    Event(row, kCommitRow);
    Page().UpdateRowButtons();
  } else if (cell >= kIncome1 && cell <= kIncome3) {
    Event(row, kCommitRow);
    if (Activity(e1::kRows - 1)) {
      const std::uint8_t* r = Activity(RecordOf(row)).Bytes();
      // A holder's fractional payments are the same in all his activities.
      const double payments = blocks::F64{kPayments}.get(r);
      for (int i = 0; i < e1::kRows; ++i) {
        const StoredRecord other = Activity(i);
        if (other.Bytes()[0] == r[0] && blocks::F64{kPayments}.get(other.Bytes()) != 0)
          other.Set(blocks::F64{kPayments}, payments);
      }
    }
    // The payments were written past the working rows; without this reload the commits below would
    // write the old amounts back.
    ReloadRows();
  } else {
    return 0;
  }
  for (int r = 0; r < kVisibleRows; ++r) Event(r, kCommitRow);
  CalculateAndReload();
  return 1;
}

}  // namespace forms
