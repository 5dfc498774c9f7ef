/*
 * Runs a page of annex totals, six imputed-income slot codes and a three-row table of holder,
 * share and amount. Binding the page or applying the holder mode fills the slot texts from section
 * C and then sets the row locks. Edits in the row boxes become row events: OnRowTableEvent passes
 * them to the table as a commit or delete and refreshes the locks. A value coming from an annex
 * first runs that section's calculation, then the page's own. The box positions are consecutive
 * numbers, and both the row arithmetic and the annex ranges depend on that.
 */
#include "forms/pages/ord002.h"

#include <algorithm>
#include <vector>

#include "blocks/field.h"
#include "blocks/form100.h"
#include "data/doc/field_ref.h"
#include "data/message_service.h"
#include "forms/page_positions.h"
#include "tallyvex.h"

namespace forms {

namespace {

namespace ord002_box = boxes::ORD002;

// A row's boxes: holder, share, amount.
constexpr int kHolderCell = 0, kShareCell = 1, kAmountCell = 2, kCells = 3;
// RowOf and the loops find a box by arithmetic, so the nine row boxes must be numbered without
// gaps: the second holder is 3 after the first, the third amount 8 after it.
static_assert(ord002_box::TITC2TIT == ord002_box::TITC1TIT + kCells && ord002_box::TITC3IMP == ord002_box::TITC1TIT + 3 * kCells - 1);
constexpr double kWholeShare = 100.0;
// Byte offsets inside section C: row i starts at 1560 + 40 * i, so row 2 is at 1640, and its first
// byte is the holder.
constexpr std::size_t kRowTableArea = 1560, kRowSize = 40;
// The one-byte code of each of the six imputed-income slots: one per slot, not per member.
constexpr int kSlotCodeFirst = ord002_box::IMP1CLA, kSlotStride = ord002_box::IMP2CLA - ord002_box::IMP1CLA, kSlots = 6;
constexpr std::size_t kSlotCodes = 472;

// The annex boxes, by the calculation a value they store runs: work (A), movable capital (B, mode
// 1 the yields, 2 the gains and losses), real estate (D); the total recalculates only the whole.
enum class Calc { A, B1, B2, D, None };
struct AnnexBoxes {
  int first, last;
  Calc calc;
};
// Both ends of a range are included. The total has an entry with no calculation so that it still
// counts as an annex box.
constexpr AnnexBoxes kAnnexBoxes[] = {
    {ord002_box::TDINERA, ord002_box::TDEFJUR, Calc::A},     {ord002_box::MINTERES, ord002_box::MASISTEC, Calc::B1},
    {ord002_box::MREDUC, ord002_box::MREDDT, Calc::B1},       {ord002_box::MGANLP, ord002_box::MPERLP, Calc::B2},
    {ord002_box::IINGRESOS, ord002_box::ISUBARR, Calc::D},   {ord002_box::IINTERES, ord002_box::IOTROS, Calc::D},
    {ord002_box::IMPTOTAL, ord002_box::IMPTOTAL, Calc::None},
};

// The tables are static because the returned span only points at them and is used after the call
// ends.
std::span<const RowArea> Ord002RowAreas() {
  static const std::vector<RowBoxBinding> rows = RowBoxes(ORD002::kFirstRowBox, kCells, ORD002::kRows);
  static const RowArea areas[] = {{FindRowTableModel("ORD002"), rows}};
  return areas;
}

double Share(const std::uint8_t* cell) { return blocks::F64{0}.get(cell); }

// Field checks of the work income after its annex stored a value.
constexpr int kWorkChecks[] = {203, 204, 209, 205};

// The row of a row box showing `cell`, -1 for another box.
int RowOf(int position, int cell) {
  // A box 7 after the first gives 7 % 3 = 1 and 7 / 3 = 2: the share of row 2.
  const int at = position - ORD002::kFirstRowBox;
  return at >= 0 && at < kCells * ORD002::kRows && at % kCells == cell ? at / kCells : -1;
}

}  // namespace

ORD002::ORD002() : CPageRules(kCode, {.rowAreas = Ord002RowAreas()}) {}

void ORD002::Bound(int /*rebind*/) {
  ShowSlotKeys();
  for (int r = 0; r < kRows; ++r)
    if (CBoxField* share = Position(kFirstRowBox + kCells * r + kShareCell)) share->decimals = 2;
  RefreshRowStates();
}

void ORD002::HolderModeApplied() {
  ShowSlotKeys();
  RefreshRowStates();
}

void ORD002::ShowSlotKeys() {
  const std::span<const std::uint8_t> b = Block();
  // Section C is read only when the block reaches its end; otherwise the texts are blanked and the
  // boxes unbound.
  const bool held = b.size() >= f100::SectionC.offset + f100::SectionC.size;
  const std::span<std::uint8_t> keys = slotKeys_.Edit();
  for (int s = 0; s < kSlots; ++s) {
    const std::size_t at = static_cast<std::size_t>(s) * kSlotKeyBytes;
    const std::uint8_t code =
        held ? blocks::U8{kSlotCodes}(static_cast<std::size_t>(s)).get(f100::record(b.data(), f100::SectionC)) : 0;
    // Code 3 becomes the text "3"; zero or a code above 9 shows as blank, since only one digit
    // fits before the terminator.
    keys[at] = code >= 1 && code <= 9 ? static_cast<std::uint8_t>('0' + code) : 0;
    keys[at + 1] = 0;
    if (CBoxField* box = Position(kSlotCodeFirst + kSlotStride * s)) {
      if (held) box->Bind(doc::BindBytes(slotKeys_, at, kSlotKeyBytes));
      else box->Unbind();
    }
  }
}

// Rows open in order. With a holder in row 0 alone, its share and amount and the holder of row 1
// can be typed, while the rest of row 1 and all of row 2 stay locked.
void ORD002::RefreshRowStates() {
  CScrollRowTable* t = Boxes().Table(kTable);
  if (!t) return;
  if (CBoxField* first = Position(kFirstRowBox)) first->SoloLectur = first->IsBound() ? 0 : 1;
  for (int r = 0; r < kRows; ++r) {
    const CBoxField* holderBox = Position(kFirstRowBox + kCells * r);
    const int locked = CPageRulesList::RowHolder(t, r, kHolderCell) != 0 && holderBox && holderBox->IsBound() ? 0 : 1;
    for (int p : {kFirstRowBox + kCells * r + kShareCell, kFirstRowBox + kCells * r + kAmountCell})
      if (CBoxField* box = Position(p)) box->SoloLectur = locked;
    if (r + 1 < kRows)
      if (CBoxField* next = Position(kFirstRowBox + kCells * (r + 1))) next->SoloLectur = locked;
  }
}

std::optional<int> ORD002::OnRowTableEvent(int table, int row, int event, int /*extra*/) {
  CScrollRowTable* t = Boxes().Table(kTable);
  if (!t || row < 0 || row >= kRows) return 0;
  switch (event) {
    case kHolderTyped: {
      // A holder typed into a row not stored yet owns the whole property until told otherwise.
      const std::span<const std::uint8_t> b = Block();
      // The visible row is shifted by the scroll position to reach the stored record.
      const auto i = static_cast<std::size_t>(t->FirstVisible() + row);
      const blocks::U8 storedHolder{kRowTableArea + i * kRowSize};
      const bool held = b.size() >= f100::SectionC.offset + f100::SectionC.size;
      // The stored holder still being zero marks a new row; replacing the holder of a stored row
      // leaves its share alone. The share is set before the commit so that it is stored with the
      // holder.
      if (CPageRulesList::RowHolder(t, row, kHolderCell) != 0 && held &&
          storedHolder.get(f100::record(b.data(), f100::SectionC)) == 0)
        blocks::F64{0}.set(t->GetCell(row, kShareCell), kWholeShare);
      Boxes().TableRowEvent(table, row, kCommit, 0);
      break;
    }
    case kCommit: case kDelete:
      Boxes().TableRowEvent(table, row, event, event == kDelete ? 1 : 0);
      break;
    default: return 0;
  }
  // Storing or deleting a holder changes which boxes are open, in its own row and the next.
  RefreshRowStates();
  return 0;
}

std::optional<int> ORD002::OnBoxSubDialogValue(int position) {
  doc::DeclarationModel* model = Model();
  if (!model || model->Block().size() < f100::SectionD.offset + f100::SectionD.size) return 0;
  const RuleRun run(model);
  const auto annex = std::find_if(std::begin(kAnnexBoxes), std::end(kAnnexBoxes),
                                  [&](const AnnexBoxes& a) { return position >= a.first && position <= a.last; });
  // The total also answers 1 although it runs no section calculation; a box outside the ranges
  // answers 0.
  const int result = annex != std::end(kAnnexBoxes) ? 1 : 0;
  const Calc calc = result ? annex->calc : Calc::None;
  // The section's pass of the calculation over what its annex stored.
  if (calc != Calc::None)
    model->Calculate([calc](std::span<std::uint8_t> block) {
      std::uint8_t* b = block.data();
      void* summary = f100::record(b, f100::Summary);
      switch (calc) {
        case Calc::A: Calculos100A(f100::record(b, f100::SectionA), summary); break;
        case Calc::B1: Calculos100B(f100::record(b, f100::SectionB), summary, 1); break;
        case Calc::B2: Calculos100B(f100::record(b, f100::SectionB), summary, 2); break;
        case Calc::D: Calculos100D(f100::record(b, f100::SectionD), summary); break;
        case Calc::None: break;
      }
    });
  // The checks come after the section A calculation so that they see its results, and they need a
  // host.
  if (IPageHost* host = Page().Host(); host && calc == Calc::A)
    for (int check : kWorkChecks) CheckField(*host, check, f100::SectionA.offset, f100::SectionA.size);
  // Runs for every box that gets this far, annex or not.
  Page().Calculate(1);
  return result;
}

std::optional<int> ORD002::OnBoxValueCleared(int position) {
  // Only clearing the holder deletes the row; clearing a share or amount just repaints.
  if (const int row = RowOf(position, kHolderCell); row >= 0) Boxes().OnRowTableEvent(kTable, row, kDelete, 0);
  Page().RepaintBoxes();
  return 0;
}

// Only holder boxes are handled here; shares and amounts are committed by OnBoxEdited.
std::optional<int> ORD002::OnBoxValueChanged(int position) {
  const int row = RowOf(position, kHolderCell);
  if (row < 0) return 0;
  Boxes().OnRowTableEvent(kTable, row, kHolderTyped, 0);
  return 1;
}

std::optional<int> ORD002::OnBoxEdited(int position) {
  CScrollRowTable* t = Boxes().Table(kTable);
  if (const int row = RowOf(position, kShareCell); row >= 0 && t) {
    std::uint8_t* share = t->GetCell(row, kShareCell);
    // Exactly 100 is accepted. At 120 the cell is zeroed and no commit is sent.
    if (share && Share(share) > kWholeShare) {
      // A share above the whole property: the row keeps what it has stored.
      Page().Ask("100R009", MessageIcon::Information);
      blocks::F64{0}.set(share, 0.0);
    } else {
      Boxes().OnRowTableEvent(kTable, row, kCommit, 0);
    }
  } else if (const int amountRow = RowOf(position, kAmountCell); amountRow >= 0) {
    Boxes().OnRowTableEvent(kTable, amountRow, kCommit, 0);
  }
  Page().Calculate(1);
  return 1;
}

}  // namespace forms
