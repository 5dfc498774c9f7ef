/*
 * Keeps four scrolling row areas in step with the declaration block while holders, amounts and
 * identifications are edited. The constant tables give the base class the row geometry, the
 * continuation sheet and the lock, and LinkRows uses the same geometry to find the boxes that
 * receive annex links. The edit handlers turn a box position into an area, row and column, commit
 * that row, run the host's checks on the stored data and reload the row, so the block decides what
 * is shown afterwards.
 */
#include "forms/pages/ord010.h"

#include "blocks/form100.h"
#include "blocks/form100_j.h"
#include "forms/page_positions.h"
#include "ui/edit_ex.h"

namespace forms {

namespace {

namespace ord010_box = boxes::ORD010;
// The third value is the distance between rows, measured between the holder boxes of the first
// two, so the third compensatory row must be spaced like the second. The button table picks the
// disabled persons' entry by its index, so the order of entries matters as well.
constexpr RowSpan kOrd010Rows[] = {{ORD010::kPensions, ord010_box::PPTIT1, ord010_box::PPTIT2 - ord010_box::PPTIT1, 2, "ORD010A"},
                             {ORD010::kDisabled, ord010_box::MITIT1, ord010_box::MITIT2 - ord010_box::MITIT1, 2, "ORD010B"},
                             {ORD010::kCompensatory, ord010_box::PCTIT1, ord010_box::PCTIT2 - ord010_box::PCTIT1, 3, "ORD010C"},
                             {ORD010::kCarried, ord010_box::PETIT1, ord010_box::PETIT2 - ord010_box::PETIT1, 2, "ORD010D"}};

// The disabled persons' third and fourth rows go on a continuation sheet, without the rest.
constexpr int kOrd010Continued[] = {ORD010::kDisabled};
// Two runs of consecutive positions, 16 from PPTIT1 and 36 from JMINUSV, fill the 52 entries. The
// array size and both loops must change together, since an entry left unfilled would name position
// 0.
constexpr auto kOrd010Cleared = [] {
  std::array<int, 16 + 36> p{};
  for (int i = 0; i < 16; ++i) p[static_cast<std::size_t>(i)] = ord010_box::PPTIT1 + i;
  for (int i = 0; i < 36; ++i) p[static_cast<std::size_t>(16 + i)] = ord010_box::JMINUSV + i;
  return p;
}();
constexpr SheetLayout kOrd010Sheets{ord010_box::HOJA, ord010_box::HOJACOMP, 97002, kOrd010Cleared, kOrd010Continued};

// Cells of the contribution annexes: own and promoter's (pension rows), the disabled person's.
constexpr int kOwnAnnexCell = 10, kPromoterAnnexCell = 11, kDisabledAnnexCell = 7;

std::size_t PensionHolderAt(int row) { return f100::SectionJ.offset + f100::sec_j::pensionRow(row); }

// The disabled persons' rows scroll on their buttons.
constexpr CRowTableButtons::Pair kOrd010Buttons[] = {BandButtons(kOrd010Rows[1], 324)};

// The spouse's schemes apply only to the two individual declarations of a marriage.
bool Ord010SpousesFileApart(const LockFacts& facts, std::string_view) {
  // A block too short to hold the byte counts as kind 0, which keeps the spouse's box closed.
  const std::uint8_t kind = facts.block.size() > f100::Personal.offset ? facts.block[f100::Personal.offset] : 0;
  return kind == 1 || kind == 2;
}
constexpr BoxLock kOrd010Locks[] = {{{ord010_box::JCONYUGE}, Ord010SpousesFileApart}};

}  // namespace

ORD010::ORD010()
    : CLinkedRowsRules(kCode, {.rowAreas = RowAreasOf<kOrd010Rows>(), .sheets = &kOrd010Sheets, .rowButtons = kOrd010Buttons,
                               .locks = kOrd010Locks}) {}

// The base class binds first, so that the unbinding here has the last word. The lock's own
// predicate decides, and it gets only the block because it reads nothing else.
void ORD010::Bound(int rebind) {
  CLinkedRowsRules::Bound(rebind);
  // Without the spouse's schemes the box shows nothing and opens nothing (its lock: the table's).
  if (CBoxField* box = Position(ord010_box::JCONYUGE); box && !Ord010SpousesFileApart({.block = Block(), .member = 0, .declaration = {}}, {})) {
    box->Unbind();
    box->option = nullptr;
  }
}

namespace {
// A pension's totals and a disabled person's identification only show.
constexpr RowLock kPensionLocks[] = {{5, 6, kAlwaysLocked}};
constexpr RowLock kDisabledLocks[] = {{1, 1, kAlwaysLocked}};
}  // namespace

void ORD010::LinkRows() {
  auto link = [](CScrollRowTable& t, int row, int cell, std::size_t size) {
    return ui::AnnexPointerList{.block = HandedCell(t, row, cell, size), .item1 = t.CellRef(row, 0)};
  };
  if (CScrollRowTable* t = Table(kPensions))
    for (int r = 0; r < 2; ++r) {
      const int b = RowStart(kOrd010Rows, kPensions, r);
      // Pension row 0 uses links 0 and 1, row 1 uses 2 and 3, and the disabled rows take 4 and 5.
      // Within a pension row the own link serves boxes 1 and 3, the promoter's boxes 2 and 4.
      const auto i = static_cast<std::size_t>(2 * r);
      HandLink(links_[i], link(*t, r, kOwnAnnexCell, 16), {b + 1, b + 3});
      HandLink(links_[i + 1], link(*t, r, kPromoterAnnexCell, 16), {b + 2, b + 4});
      ChainRow(*t, b, r, 4);
      ApplyLocks(kPensionLocks, {*t, r}, b);
    }
  if (CScrollRowTable* t = Table(kDisabled))
    for (int r = 0; r < 2; ++r) {
      const int b = RowStart(kOrd010Rows, kDisabled, r);
      HandLink(links_[static_cast<std::size_t>(4 + r)], link(*t, r, kDisabledAnnexCell, 48), {b + 2, b + 3});
      ChainRow(*t, b, r, 3);
      ApplyLocks(kDisabledLocks, {*t, r}, b);
    }
  if (CScrollRowTable* t = Table(kCompensatory))
    for (int r = 0; r < 3; ++r) ChainRow(*t, RowStart(kOrd010Rows, kCompensatory, r), r, 2);
}

int ORD010::RowEvent(CScrollRowTable& t, int table, int row, int event, int extra) {
  const int result = CLinkedRowsRules::RowEvent(t, table, row, event, extra);
  if (event == EventCode(t, RowEventKind::kCommit)) TableEvent(table, row, EventCode(t, RowEventKind::kReload));
  return result;
}

std::optional<bool> ORD010::OnNavigationKey(int key, Qt::KeyboardModifiers /*mods*/) {
  if (key != Qt::Key_F3 && key != Qt::Key_F4) return std::nullopt;
  // Both keys are consumed even when nothing is being edited; only the row action depends on it.
  if (Page().Editing()) Page().PressRowKey(key);
  return true;
}

std::optional<int> ORD010::OnBoxSubDialogValue(int position) {
  const RowBox b = LocateRowBox(kOrd010Rows, position);
  const bool pensionAmount = b.table == kPensions && b.column >= 1 && b.column <= 4;
  if (pensionAmount || (b.table == kDisabled && b.column >= 2)) Commit(b.table, b.row);
  Recalculated({kPensions, kDisabled, kCarried});
  return 0;
}

std::optional<int> ORD010::OnBoxValueChanged(int position) {
  doc::DeclarationModel* d = Model();
  IPageHost* host = Page().Host();
  if (!d || !host) return 0;
  const std::span<const std::uint8_t> block = d->Block();
  const RuleRun run(d);
  const RowBox b = LocateRowBox(kOrd010Rows, position);
  // Only column 0 holds a holder. Zero can stand for any other column because no area has that
  // code.
  const int holderOf = b.column == 0 ? b.table : 0;
  if (holderOf == kPensions) {
    // Copied before the commit, because the same byte of the block is overwritten by it and the
    // refusal below needs the old holder.
    const std::uint8_t before = block[PensionHolderAt(b.row)];
    Commit(b.table, b.row);
    const std::uint8_t now = block[PensionHolderAt(b.row)];
    // With holders 1 and 2 in the rows, typing 1 in the second finds it in the first, so 2 is
    // stored back and neither Remove nor the first calculation runs. Zero is exempt, so both rows
    // may be empty. The other row is found as 1 - row, which holds only for two rows.
    if (now != 0 && now == block[PensionHolderAt(1 - b.row)]) {
      // Two rows never share a holder: the row keeps the one it had.
      d->Store(PensionHolderAt(b.row), {&before, 1});
      Reload(b.table, b.row);
    } else {
      Remove(b.table, b.row);
      Page().Calculate(1);
      ReloadRows(kCarried);
    }
    CheckField(*host, kPensionHoldersCheck, f100::SectionA.offset, f100::SectionA.size);
    Reload(b.table, b.row);
    Commit(b.table, b.row);
  } else if (holderOf == kDisabled) {
    Commit(b.table, b.row);
    Remove(b.table, b.row);
    CheckField(*host, kDisabledHoldersCheck, f100::SectionA.offset, f100::SectionA.size);
    Reload(b.table, b.row);
    Commit(b.table, b.row);
    Page().UpdateRowButtons();
  } else if (holderOf != 0) {
    Commit(b.table, b.row);
    Remove(b.table, b.row);
  }
  Page().Calculate(1);
  ReloadRows(kPensions);
  ReloadRows(kDisabled);
  return 0;
}

std::optional<int> ORD010::OnBoxEdited(int position) {
  const RowBox b = LocateRowBox(kOrd010Rows, position);
  IPageHost* host = Page().Host();
  if (b.table != kCompensatory) return std::nullopt;
  if (b.column == 1 && Model() && host) {
    Commit(b.table, b.row);
    // The check reads the block, so the row is committed first. The nine characters start after
    // the record's first byte.
    const std::size_t nif = StoredRow(b.table, b.row).Offset() + 1;
    if (!CheckField(*host, kNifCheck, nif, 9)) Page().SetEditorText(position, "");
    Reload(b.table, b.row);
  } else if (b.column == 2) {
    Commit(b.table, b.row);
    Page().Calculate(1);
    ReloadRows(b.table);
  }
  // The view ends the edit as every page does.
  return std::nullopt;
}

}  // namespace forms
