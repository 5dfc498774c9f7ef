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
    {CBoxesORD007::kOffsets, pos::PNTIT1, pos::PNTIT2 - pos::PNTIT1, 2, "ORD007A"},
    {CBoxesORD007::kFunds, pos::FATIT1, pos::FATIT2 - pos::FATIT1, 3, "ORD007B"},
    {CBoxesORD007::kOther, pos::ATTIT1, pos::ATTIT2 - pos::ATTIT1, 3, "ORD007C", kOtherCells},
    {CBoxesORD007::kTransfers, pos::TRTIT1, pos::TRTIT2 - pos::TRTIT1, 3, "ORD007D", kTransferCells}};

// The three lists go on continuation sheets, without the amounts to offset and the totals.
constexpr int kContinued[] = {CBoxesORD007::kFunds, CBoxesORD007::kOther, CBoxesORD007::kTransfers};
constexpr int kCleared[] = {pos::PNTIT1, pos::PNIMP1, pos::PNTIT2, pos::PNIMP2, pos::FAGCT,  pos::FAPCT,
                            pos::FAGLT,  pos::FAPLT,  pos::PREMET, pos::PREESP, pos::PREING, pos::PREREP,
                            pos::PRETOT, pos::ATGCT,  pos::ATPCT,  pos::ATGLT,  pos::ATPLT,  pos::TRPCT,
                            pos::TRGNE,  pos::TRGRT};
constexpr SheetLayout kSheets{pos::HOJA, pos::HOJACOMP, 97002, kCleared, kContinued, "# "};

constexpr int kFundAnnexCell = 9, kOtherAnnexCell = 3, kRecordCell = 20;

bool Listed(std::uint8_t c) { return c == '1' || c == '2'; }

}  // namespace

CBoxesORD007::CBoxesORD007(std::span<const std::uint8_t> block, int memberIndex)
    : CLinkedRowsList(ORD007::kCode, block, memberIndex, RowAreasOf<kRows>()) {
  DeclareSheets(kSheets);
  commonRows = CommonRows::Spouses;
}

namespace {
// An offset's amount opens with its first cell; the other gains' results and a transfer's results
// only show, and a transfer's values open with its class.
constexpr RowLock kOffsetLocks[] = {{1, 1, [](const RowState& r, int) { return !r.Has(0); }}};
constexpr RowLock kOtherLocks[] = {{4, 10, kAlwaysLocked}};
constexpr RowLock kTransferLocks[] = {
    {3, 4, [](const RowState& r, int) { return !r.Held() || !r.Has(2); }},
    {5, 13, kAlwaysLocked},
};
}  // namespace

void CBoxesORD007::LinkRows() {
  if (CScrollRowTable* t = Table(kOffsets))
    for (int r = 0; r < 2; ++r) ApplyLocks(kOffsetLocks, {*t, r}, RowStart(kRows, kOffsets, r));
  if (CScrollRowTable* t = Table(kFunds))
    for (int r = 0; r < 3; ++r) {
      const int b = RowStart(kRows, kFunds, r);
      ChainRow(*t, b, r, 5);
      for (int j = 2; j <= 5; ++j) LinkBox(b + j, ui::RecordBytes{t->CellRef(r, kFundAnnexCell)});
    }
  if (CScrollRowTable* t = Table(kOther))
    for (int r = 0; r < 3; ++r) {
      const int b = RowStart(kRows, kOther, r);
      ChainRow(*t, b, r, 3);
      ApplyLocks(kOtherLocks, {*t, r}, b);
      LinkBox(b + 2, ui::RecordBytes{t->CellRef(r, kOtherAnnexCell)});
      LinkBox(b + 3, ui::RecordBytes{t->CellRef(r, kOtherAnnexCell)});
    }
  if (CScrollRowTable* t = Table(kTransfers))
    for (int r = 0; r < 3; ++r) {
      const int b = RowStart(kRows, kTransfers, r);
      ChainRow(*t, b, r, 2);
      ApplyLocks(kTransferLocks, {*t, r}, b);
      LinkValuedRow(links_[static_cast<std::size_t>(r)], *t, r, kRecordCell, 7, b + 2, b + 3, b + 4);
    }
  ChooseValueDialogs();
}

void CBoxesORD007::ChooseValueDialogs() {
  if (CScrollRowTable* t = Table(kTransfers))
    for (int r = 0; r < 3; ++r) {
      const int b = RowStart(kRows, kTransfers, r);
      NameValueDialogs(*t, r, b + pos::TRVT1 - pos::TRTIT1, b + pos::TRVA1 - pos::TRTIT1, "");
    }
}

int CBoxesORD007::RowEvent(CScrollRowTable& t, int table, int row, int event, int extra) {
  if (table == kOffsets && event == EventCode(t, RowEventKind::kClear) && RowHolder(&t, row) != 0) return 0;
  return CLinkedRowsList::RowEvent(t, table, row, event, extra);
}

// ---------------------------------------------------------------- view

ORD007::ORD007(IPageHost& host, QWidget* parent)
    : CLinkedRowsPage(host, kCode, std::make_unique<CBoxesORD007>(HostBlock(host)),
                {BandButtons(kRows[1], 252), BandButtons(kRows[2], 536), BandButtons(kRows[3], 764)},
                [this](int table, int) { GoToBox(RowStart(kRows, table, 2) - 1); }, parent) {}

bool ORD007::HandleNavigationKey(int key, Qt::KeyboardModifiers mods) {
  if (!Editor()) return true;
  buttons_.HandleKey(key);
  if (key == Qt::Key_F3 || key == Qt::Key_F4) return true;
  return CRentaVista::HandleNavigationKey(key, mods);
}

int ORD007::OnBoxEdited(int position) {
  CBoxesORD007* list = List();
  const RowBox b = LocateRowBox(kRows, position);
  if (!list || !GetDocument()) return EndEdit(position, 1);
  if (b.table == CBoxesORD007::kOffsets && b.column == 1) {
    list->Commit(b.table, b.row);
  } else if (b.table == CBoxesORD007::kFunds || b.table == CBoxesORD007::kOther) {
    list->Commit(b.table, b.row);
    // The entity's NIF of a fund: an entity's, normalised, or a blank.
    const bool nif = b.table == CBoxesORD007::kFunds && b.column == 1;
    if (nif && KeepEntityNif(*this, position, list->StoredRow(b.table, b.row), 1)) list->Commit(b.table, b.row);
    if (b.column == 1) {
      list->Remove(b.table, b.row);
      buttons_.Update();
    }
  } else if (b.table == CBoxesORD007::kTransfers && b.column == 1) {
    list->Commit(b.table, b.row);
  } else if (b.table == CBoxesORD007::kTransfers && b.column == 2) {
    // A class typed into its box follows the rule of a class chosen in its list.
    return OnBoxSubDialogValue(position);
  }
  Calculate();
  return EndEdit(position, 1);
}

int ORD007::OnBoxValueChanged(int position) {
  CBoxesORD007* list = List();
  const RowBox b = LocateRowBox(kRows, position);
  if (!list || !GetDocument()) return 0;
  if (b.table == CBoxesORD007::kOffsets && b.column == 0) {
    list->Commit(b.table, b.row);
    list->Send(b.table, b.row, RowEventKind::kClear);
    const StoredRecord offsets = Record(f100::SectionG1.offset, 32, 0);
    const std::uint8_t* rec = offsets.Bytes();
    if (rec[0] != 0 && rec[0] == rec[16]) {
      Ask("100R045", MessageIcon::Stop);
      offsets.Clear(16 * static_cast<std::size_t>(b.row), 16);
      list->Reload(b.table, b.row);
      list->Commit(b.table, b.row);
      list->Send(b.table, b.row, RowEventKind::kClear);
    }
  } else if (b && b.column == 0) {
    list->Commit(b.table, b.row);
    list->Remove(b.table, b.row);
    buttons_.Update();
  }
  Calculate();
  return 0;
}

int ORD007::OnBoxValueCleared(int position) {
  CBoxesORD007* list = List();
  const RowBox b = LocateRowBox(kRows, position);
  if (!list || !GetDocument()) return 0;
  const bool holder = b.table != CBoxesORD007::kOffsets && b.column == 0;
  if (holder && Ask("100P023", MessageIcon::Information) != 1) return 0;
  if (b.table == CBoxesORD007::kTransfers && (b.column == 0 || b.column == 2)) {
    // The stored transfer loses its holder or class too: the reload keeps it gone.
    list->StoredRow(b.table, b.row).Set(b.column == 0 ? f100::sec_g3::Holder : f100::sec_g3::AssetKind, 0);
    list->Reload(b.table, b.row);
  }
  if (holder || (b.table == CBoxesORD007::kTransfers && b.column == 2)) list->Remove(b.table, b.row);
  Calculate();
  list->ReloadRows(CBoxesORD007::kTransfers);
  return 1;
}

void ORD007::ClassChanged(int row, std::uint8_t before) {
  CBoxesORD007* list = List();
  const StoredRecord transfer = list->StoredRow(CBoxesORD007::kTransfers, row);
  const std::uint8_t* rec = transfer.Bytes();
  namespace g3 = f100::sec_g3;
  list->Commit(CBoxesORD007::kTransfers, row);
  const std::uint8_t now = rec[g3::AssetKind.off];
  auto amount = [&](const blocks::F64& f) { return f.get(rec); };
  const bool valued = amount(g3::TransferValue) != 0 || amount(g3::AcquisitionValue) != 0;
  if (!Unset(&before) &&
      ((Listed(before) != Listed(now) && valued) || (amount(g3::Reinvested) != 0 && before == '3' && !Listed(now)))) {
    if (Ask("100P023", MessageIcon::Information) == 1) {
      transfer.Clear(g3::TransferInputs.off, g3::TransferInputs.size);
      transfer.Clear(g3::AcquisitionInputs.off, g3::AcquisitionInputs.size);
    } else {
      transfer.Set(g3::AssetKind, before);
    }
    Calculate();
    list->Reload(CBoxesORD007::kTransfers, row);
  } else if ((now == '5' || now == '6') && amount(g3::Amortisation) != 0) {
    if (Ask("100P070", MessageIcon::Information) == 8) transfer.Set(g3::AssetKind, before);
    else transfer.Set(g3::Amortisation, 0.0);
    Calculate();
    list->Reload(CBoxesORD007::kTransfers, row);
  }
  list->ChooseValueDialogs();
}

int ORD007::OnBoxSubDialogValue(int position) {
  CBoxesORD007* list = List();
  doc::CProg32Doc* d = GetDocument();
  if (!list || !d) return 0;
  const RowBox b = LocateRowBox(kRows, position);
  const bool amounts = (b.table == CBoxesORD007::kFunds && b.column >= 2) ||
                       (b.table == CBoxesORD007::kOther && (b.column == 2 || b.column == 3)) ||
                       (b.table == CBoxesORD007::kTransfers && (b.column == 3 || b.column == 4));
  if (amounts)
    list->Commit(b.table, b.row);
  else if (b.table == CBoxesORD007::kTransfers && b.column == 2)
    ClassChanged(b.row, list->StoredRow(b.table, b.row).Bytes()[f100::sec_g3::AssetKind.off]);
  else if (position < pos::PREMET || position > pos::PRETOT)
    return 0;
  Recalculated({CBoxesORD007::kFunds, CBoxesORD007::kOther, CBoxesORD007::kTransfers});
  return 1;
}

int ORD007::OnBoxSetFocus(int position) {
  const RowBox b = LocateRowBox(kRows, position);
  if (b.table == CBoxesORD007::kTransfers && b.column <= 4 && List()) List()->ChooseValueDialogs();
  return 1;
}

}  // namespace forms
