#include "forms/pages/ord007.h"

#include "blocks/field.h"
#include "blocks/form100.h"
#include "blocks/form100_g2.h"
#include "blocks/form100_g3.h"
#include "blocks/form100_g4.h"
#include "forms/page_positions.h"

namespace forms {

namespace {

namespace ord007_box = boxes::ORD007;
namespace g2 = f100::sec_g2;
// Per row: cells 0, 1, 2, 4, 5-11.
constexpr int kOtherCells[] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11};
// Per row: cells 0, 1, 2, 3, 5, 7-15.
constexpr int kTransferCells[] = {0, 1, 2, 3, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15};
constexpr RowSpan kOrd007Rows[] = {
    {ORD007::kOffsets, ord007_box::PNTIT1, ord007_box::PNTIT2 - ord007_box::PNTIT1, 2, "ORD007A"},
    {ORD007::kFunds, ord007_box::FATIT1, ord007_box::FATIT2 - ord007_box::FATIT1, 3, "ORD007B"},
    {ORD007::kOther, ord007_box::ATTIT1, ord007_box::ATTIT2 - ord007_box::ATTIT1, 3, "ORD007C", kOtherCells},
    {ORD007::kTransfers, ord007_box::TRTIT1, ord007_box::TRTIT2 - ord007_box::TRTIT1, 3, "ORD007D", kTransferCells}};

// The three lists go on continuation sheets, without the amounts to offset and the totals.
constexpr int kOrd007Continued[] = {ORD007::kFunds, ORD007::kOther, ORD007::kTransfers};
constexpr int kOrd007Cleared[] = {ord007_box::PNTIT1, ord007_box::PNIMP1, ord007_box::PNTIT2, ord007_box::PNIMP2, ord007_box::FAGCT,  ord007_box::FAPCT,
                            ord007_box::FAGLT,  ord007_box::FAPLT,  ord007_box::PREMET, ord007_box::PREESP, ord007_box::PREING, ord007_box::PREREP,
                            ord007_box::PRETOT, ord007_box::ATGCT,  ord007_box::ATPCT,  ord007_box::ATGLT,  ord007_box::ATPLT,  ord007_box::TRPCT,
                            ord007_box::TRGNE,  ord007_box::TRGRT};
constexpr SheetLayout kOrd007Sheets{ord007_box::HOJA, ord007_box::HOJACOMP, 97002, kOrd007Cleared, kOrd007Continued, "# "};

constexpr int kFundAnnexCell = 9, kOtherAnnexCell = 3, kRecordCell = 20;

bool Listed(std::uint8_t c) { return c == '1' || c == '2'; }
// The element-kind dialog of the class box writes the byte an asset item keeps its kind in.
static_assert(f100::sec_g3::AssetKind.off == f100::sec_g4::item::AssetType.off);

// The row buttons at the right end of each list's band.
constexpr CRowTableButtons::Pair kOrd007Buttons[] = {BandButtons(kOrd007Rows[1], 252), BandButtons(kOrd007Rows[2], 536),
                                               BandButtons(kOrd007Rows[3], 764)};

// An offset's amount opens with its first cell; the other gains' results and a transfer's results
// only show, and a transfer's values open with its class.
constexpr RowLock kOffsetLocks[] = {{1, 1, [](const RowState& r, int) { return !r.Has(0); }}};
constexpr RowLock kOtherLocks[] = {{4, 10, kAlwaysLocked}};
constexpr RowLock kTransferLocks[] = {
    {3, 4, [](const RowState& r, int) { return !r.Held() || !r.Has(2); }, "WIN1151"},
    {5, 13, kAlwaysLocked},
};

}  // namespace

ORD007::ORD007()
    : CLinkedRowsRules(kCode, {.rowAreas = RowAreasOf<kOrd007Rows>(),
                               .sheets = &kOrd007Sheets,
                               .commonRows = CommonRows::Spouses,
                               .rowButtons = kOrd007Buttons}) {}

void ORD007::LinkRows() {
  if (CScrollRowTable* t = Table(kOffsets))
    for (int r = 0; r < 2; ++r) ApplyLocks(kOffsetLocks, {*t, r}, RowStart(kOrd007Rows, ORD007::kOffsets, r));
  if (CScrollRowTable* t = Table(kFunds))
    for (int r = 0; r < 3; ++r) {
      const int b = RowStart(kOrd007Rows, ORD007::kFunds, r);
      ChainRow(*t, b, r, 5);
      for (int j = 2; j <= 5; ++j) Boxes().LinkBox(b + j, ui::RecordBytes{t->CellRef(r, kFundAnnexCell)});
    }
  if (CScrollRowTable* t = Table(kOther))
    for (int r = 0; r < 3; ++r) {
      const int b = RowStart(kOrd007Rows, ORD007::kOther, r);
      ChainRow(*t, b, r, 3);
      ApplyLocks(kOtherLocks, {*t, r}, b);
      Boxes().LinkBox(b + 2, ui::RecordBytes{t->CellRef(r, kOtherAnnexCell)});
      Boxes().LinkBox(b + 3, ui::RecordBytes{t->CellRef(r, kOtherAnnexCell)});
    }
  if (CScrollRowTable* t = Table(kTransfers))
    for (int r = 0; r < 3; ++r) {
      const int b = RowStart(kOrd007Rows, ORD007::kTransfers, r);
      ChainRow(*t, b, r, 2);
      ApplyLocks(kTransferLocks, {*t, r}, b);
      LinkValuedRow(links_[static_cast<std::size_t>(r)], *t, r, kRecordCell, 7, b + 2, b + 3, b + 4);
    }
  ChooseValueDialogs();
}

void ORD007::ChooseValueDialogs() {
  if (CScrollRowTable* t = Table(kTransfers))
    for (int r = 0; r < 3; ++r) {
      const int b = RowStart(kOrd007Rows, ORD007::kTransfers, r);
      NameValueDialogs(*t, r, b + ord007_box::TRVT1 - ord007_box::TRTIT1, b + ord007_box::TRVA1 - ord007_box::TRTIT1, "");
    }
}

int ORD007::RowEvent(CScrollRowTable& t, int table, int row, int event, int extra) {
  if (table == kOffsets && event == EventCode(t, RowEventKind::kClear) && CellByte(&t, row, 0) != 0) return 0;
  return CLinkedRowsRules::RowEvent(t, table, row, event, extra);
}

// ---------------------------------------------------------------- the view's hooks

void ORD007::RowsScrolled(int table, int /*position*/) { Page().GoToBox(RowStart(kOrd007Rows, table, 2) - 1); }

std::optional<bool> ORD007::OnNavigationKey(int key, Qt::KeyboardModifiers /*mods*/) {
  if (!Page().Editing()) return true;
  Page().PressRowKey(key);
  if (key == Qt::Key_F3 || key == Qt::Key_F4) return true;
  return std::nullopt;
}

std::optional<int> ORD007::OnBoxEdited(int position) {
  const RowBox b = LocateRowBox(kOrd007Rows, position);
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
  }
  Page().Calculate(1);
  return std::nullopt;
}

std::optional<int> ORD007::OnBoxValueChanged(int position) {
  const RowBox b = LocateRowBox(kOrd007Rows, position);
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
  const RowBox b = LocateRowBox(kOrd007Rows, position);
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
  const RowBox b = LocateRowBox(kOrd007Rows, position);
  const bool amounts = (b.table == kFunds && b.column >= 2) ||
                       (b.table == kOther && (b.column == 2 || b.column == 3)) ||
                       (b.table == kTransfers && (b.column == 3 || b.column == 4));
  if (amounts)
    Commit(b.table, b.row);
  else if (b.table == kTransfers && b.column == 2)
    ClassChanged(b.row, StoredRow(b.table, b.row).Bytes()[f100::sec_g3::AssetKind.off]);
  else if (position < ord007_box::PREMET || position > ord007_box::PRETOT)
    return 0;
  Recalculated({kFunds, kOther, kTransfers});
  return 1;
}

std::optional<int> ORD007::OnBoxSetFocus(int position) {
  const RowBox b = LocateRowBox(kOrd007Rows, position);
  if (b.table == kTransfers && b.column <= 4) ChooseValueDialogs();
  return 1;
}

}  // namespace forms
