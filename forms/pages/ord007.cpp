#include "forms/pages/ord007.h"

#include "blocks/field.h"
#include "blocks/form100.h"
#include "blocks/form100_g3.h"
#include "forms/page_positions.h"

namespace forms {

namespace {

namespace pos = boxes::ORD007;
// Per row: cells 0, 1, 2, 4, 5-11.
constexpr int kOtherCells[] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11};
// Per row: cells 0, 1, 2, 3, 5, 7-15.
constexpr int kTransferCells[] = {0, 1, 2, 3, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15};
constexpr RowSpan kRows[] = {
    {ORD007::kOffsets, pos::PNTIT1, pos::PNTIT2 - pos::PNTIT1, 2, "ORD007A"},
    {ORD007::kFunds, pos::FATIT1, pos::FATIT2 - pos::FATIT1, 3, "ORD007B"},
    {ORD007::kOther, pos::ATTIT1, pos::ATTIT2 - pos::ATTIT1, 3, "ORD007C", kOtherCells},
    {ORD007::kTransfers, pos::TRTIT1, pos::TRTIT2 - pos::TRTIT1, 3, "ORD007D", kTransferCells}};

// The three lists go on continuation sheets, without the amounts to offset and the totals.
constexpr int kContinued[] = {ORD007::kFunds, ORD007::kOther, ORD007::kTransfers};
constexpr int kCleared[] = {pos::PNTIT1, pos::PNIMP1, pos::PNTIT2, pos::PNIMP2, pos::FAGCT,  pos::FAPCT,
                            pos::FAGLT,  pos::FAPLT,  pos::PREMET, pos::PREESP, pos::PREING, pos::PREREP,
                            pos::PRETOT, pos::ATGCT,  pos::ATPCT,  pos::ATGLT,  pos::ATPLT,  pos::TRPCT,
                            pos::TRGNE,  pos::TRGRT};
constexpr SheetLayout kSheets{pos::HOJA, pos::HOJACOMP, 97002, kCleared, kContinued, "# "};

constexpr int kFundAnnexCell = 9, kOtherAnnexCell = 3, kRecordCell = 20;

bool Listed(std::uint8_t c) { return c == '1' || c == '2'; }

// The row buttons at the right end of each list's band.
constexpr CRowTableButtons::Pair kButtons[] = {BandButtons(kRows[1], 252), BandButtons(kRows[2], 536),
                                               BandButtons(kRows[3], 764)};

// An offset's amount opens with its first cell; the other gains' results and a transfer's results
// only show, and a transfer's values open with its class.
constexpr RowLock kOffsetLocks[] = {{1, 1, [](const RowState& r, int) { return !r.Has(0); }}};
constexpr RowLock kOtherLocks[] = {{4, 10, kAlwaysLocked}};
constexpr RowLock kTransferLocks[] = {
    {3, 4, [](const RowState& r, int) { return !r.Held() || !r.Has(2); }},
    {5, 13, kAlwaysLocked},
};

}  // namespace

ORD007::ORD007()
    : CLinkedRowsRules(kCode, {.rowAreas = RowAreasOf<kRows>(),
                               .sheets = &kSheets,
                               .commonRows = CommonRows::Spouses,
                               .rowButtons = kButtons}) {}

void ORD007::LinkRows() {
  if (CScrollRowTable* t = Table(kOffsets))
    for (int r = 0; r < 2; ++r) ApplyLocks(kOffsetLocks, {*t, r}, RowStart(kRows, ORD007::kOffsets, r));
  if (CScrollRowTable* t = Table(kFunds))
    for (int r = 0; r < 3; ++r) {
      const int b = RowStart(kRows, ORD007::kFunds, r);
      ChainRow(*t, b, r, 5);
      for (int j = 2; j <= 5; ++j) Boxes().LinkBox(b + j, ui::RecordBytes{t->CellRef(r, kFundAnnexCell)});
    }
  if (CScrollRowTable* t = Table(kOther))
    for (int r = 0; r < 3; ++r) {
      const int b = RowStart(kRows, ORD007::kOther, r);
      ChainRow(*t, b, r, 3);
      ApplyLocks(kOtherLocks, {*t, r}, b);
      Boxes().LinkBox(b + 2, ui::RecordBytes{t->CellRef(r, kOtherAnnexCell)});
      Boxes().LinkBox(b + 3, ui::RecordBytes{t->CellRef(r, kOtherAnnexCell)});
    }
  if (CScrollRowTable* t = Table(kTransfers))
    for (int r = 0; r < 3; ++r) {
      const int b = RowStart(kRows, ORD007::kTransfers, r);
      ChainRow(*t, b, r, 2);
      ApplyLocks(kTransferLocks, {*t, r}, b);
      LinkValuedRow(links_[static_cast<std::size_t>(r)], *t, r, kRecordCell, 7, b + 2, b + 3, b + 4);
    }
  ChooseValueDialogs();
}

void ORD007::ChooseValueDialogs() {
  if (CScrollRowTable* t = Table(kTransfers))
    for (int r = 0; r < 3; ++r) {
      const int b = RowStart(kRows, ORD007::kTransfers, r);
      NameValueDialogs(*t, r, b + pos::TRVT1 - pos::TRTIT1, b + pos::TRVA1 - pos::TRTIT1, "");
    }
}

int ORD007::RowEvent(CScrollRowTable& t, int table, int row, int event, int extra) {
  if (table == kOffsets && event == EventCode(t, RowEventKind::kClear) && CellByte(&t, row, 0) != 0) return 0;
  return CLinkedRowsRules::RowEvent(t, table, row, event, extra);
}

// ---------------------------------------------------------------- the view's hooks

void ORD007::RowsScrolled(int table, int /*position*/) { Page().GoToBox(RowStart(kRows, table, 2) - 1); }

std::optional<bool> ORD007::OnNavigationKey(int key, Qt::KeyboardModifiers /*mods*/) {
  if (!Page().Editing()) return true;
  Page().PressRowKey(key);
  if (key == Qt::Key_F3 || key == Qt::Key_F4) return true;
  return std::nullopt;
}

std::optional<int> ORD007::OnBoxEdited(int position) {
  const RowBox b = LocateRowBox(kRows, position);
  // The view ends the edit as every page does.
  if (!Model()) return std::nullopt;
  if (b.table == kOffsets && b.column == 1) {
    Commit(b.table, b.row);
  } else if (b.table == kFunds || b.table == kOther) {
    Commit(b.table, b.row);
    // The entity's NIF of a fund: an entity's, normalised, or a blank.
    const bool nif = b.table == kFunds && b.column == 1;
    if (nif && KeepEntityNif(Page(), position, StoredRow(b.table, b.row), 1)) Commit(b.table, b.row);
    if (b.column == 1) {
      Remove(b.table, b.row);
      Page().UpdateRowButtons();
    }
  } else if (b.table == kTransfers && b.column == 1) {
    Commit(b.table, b.row);
  } else if (b.table == kTransfers && b.column == 2) {
    // A class typed into its box follows the rule of a class chosen in its list.
    return OnBoxSubDialogValue(position);
  }
  Page().Calculate(1);
  return std::nullopt;
}

std::optional<int> ORD007::OnBoxValueChanged(int position) {
  const RowBox b = LocateRowBox(kRows, position);
  if (!Model()) return 0;
  if (b.table == kOffsets && b.column == 0) {
    Commit(b.table, b.row);
    Send(b.table, b.row, RowEventKind::kClear);
    const StoredRecord offsets(Model(), f100::SectionG1.offset, 32);
    const std::uint8_t* rec = offsets.Bytes();
    if (rec[0] != 0 && rec[0] == rec[16]) {
      Page().Ask("100R045", MessageIcon::Stop);
      offsets.Clear(16 * static_cast<std::size_t>(b.row), 16);
      Reload(b.table, b.row);
      Commit(b.table, b.row);
      Send(b.table, b.row, RowEventKind::kClear);
    }
  } else if (b && b.column == 0) {
    Commit(b.table, b.row);
    Remove(b.table, b.row);
    Page().UpdateRowButtons();
  }
  Page().Calculate(1);
  return 0;
}

std::optional<int> ORD007::OnBoxValueCleared(int position) {
  const RowBox b = LocateRowBox(kRows, position);
  if (!Model()) return 0;
  const bool holder = b.table != kOffsets && b.column == 0;
  if (holder && Page().Ask("100P023", MessageIcon::Information) != 1) return 0;
  if (b.table == kTransfers && (b.column == 0 || b.column == 2)) {
    // The stored transfer loses its holder or class too: the reload keeps it gone.
    StoredRow(b.table, b.row).Set(b.column == 0 ? f100::sec_g3::Holder : f100::sec_g3::AssetKind, 0);
    Reload(b.table, b.row);
  }
  if (holder || (b.table == kTransfers && b.column == 2)) Remove(b.table, b.row);
  Page().Calculate(1);
  ReloadRows(kTransfers);
  return 1;
}

void ORD007::ClassChanged(int row, std::uint8_t before) {
  const StoredRecord transfer = StoredRow(kTransfers, row);
  const std::uint8_t* rec = transfer.Bytes();
  namespace g3 = f100::sec_g3;
  Commit(kTransfers, row);
  const std::uint8_t now = rec[g3::AssetKind.off];
  auto amount = [&](const blocks::F64& f) { return f.get(rec); };
  const bool valued = amount(g3::TransferValue) != 0 || amount(g3::AcquisitionValue) != 0;
  if (!Unset(&before) &&
      ((Listed(before) != Listed(now) && valued) || (amount(g3::Reinvested) != 0 && before == '3' && !Listed(now)))) {
    if (Page().Ask("100P023", MessageIcon::Information) == 1) {
      transfer.Clear(g3::TransferInputs.off, g3::TransferInputs.size);
      transfer.Clear(g3::AcquisitionInputs.off, g3::AcquisitionInputs.size);
    } else {
      transfer.Set(g3::AssetKind, before);
    }
    Page().Calculate(1);
    Reload(kTransfers, row);
  } else if ((now == '5' || now == '6') && amount(g3::Amortisation) != 0) {
    if (Page().Ask("100P070", MessageIcon::Information) == 8) transfer.Set(g3::AssetKind, before);
    else transfer.Set(g3::Amortisation, 0.0);
    Page().Calculate(1);
    Reload(kTransfers, row);
  }
  ChooseValueDialogs();
}

std::optional<int> ORD007::OnBoxSubDialogValue(int position) {
  if (!Model()) return 0;
  const RowBox b = LocateRowBox(kRows, position);
  const bool amounts = (b.table == kFunds && b.column >= 2) ||
                       (b.table == kOther && (b.column == 2 || b.column == 3)) ||
                       (b.table == kTransfers && (b.column == 3 || b.column == 4));
  if (amounts)
    Commit(b.table, b.row);
  else if (b.table == kTransfers && b.column == 2)
    ClassChanged(b.row, StoredRow(b.table, b.row).Bytes()[f100::sec_g3::AssetKind.off]);
  else if (position < pos::PREMET || position > pos::PRETOT)
    return 0;
  Recalculated({kFunds, kOther, kTransfers});
  return 1;
}

std::optional<int> ORD007::OnBoxSetFocus(int position) {
  const RowBox b = LocateRowBox(kRows, position);
  if (b.table == kTransfers && b.column <= 4) ChooseValueDialogs();
  return 1;
}

}  // namespace forms
