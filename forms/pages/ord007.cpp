#include "forms/pages/ord007.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "blocks/field.h"
#include "blocks/form100.h"
#include "blocks/form100_g1.h"
#include "blocks/form100_g3.h"
#include "checks/validation_helper.h"
#include "forms/page_positions.h"
#include "platform/cp1252.h"
#include "platform/strings.h"
#include "ui/edit_ex.h"

namespace forms {

namespace {

namespace pos = boxes::ORD007;
// The transfer rows: first box and boxes per row.
constexpr int kTransfer = pos::TRTIT1, kTransferRow = pos::TRTIT2 - pos::TRTIT1;
// The row buttons sit at the right end of their section's band.
constexpr int kButtonsX = 932;

// Per row: cells 0, 1, 2, 4, 5-11.
constexpr int kOtherCells[] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11};
// Per row: cells 0, 1, 2, 3, 5, 7-15.
constexpr int kTransferCells[] = {0, 1, 2, 3, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15};

std::span<const RowArea> AreaList() {
  static const std::vector<RowBoxBinding> offsets = RowBoxes(3, 2, 2), funds = RowBoxes(8, 6, 3),
                                          other = RowBoxes(35, 11, 3, kOtherCells),
                                          transfers = RowBoxes(kTransfer, kTransferRow, 3, kTransferCells);
  static const RowArea areas[] = {{FindRowTableModel("ORD007A"), offsets},
                                  {FindRowTableModel("ORD007B"), funds},
                                  {FindRowTableModel("ORD007C"), other},
                                  {FindRowTableModel("ORD007D"), transfers}};
  return areas;
}

// The three lists go on continuation sheets, without the amounts to offset and the totals.
constexpr int kContinued[] = {CBoxesORD007::kFunds, CBoxesORD007::kOther, CBoxesORD007::kTransfers};
constexpr int kCleared[] = {3,          4,          5,          6,          pos::FAGCT, pos::FAPCT,
                            pos::FAGLT, pos::FAPLT, pos::PREMET, pos::PREESP, pos::PREING, pos::PREREP,
                            pos::PRETOT, pos::ATGCT, pos::ATPCT, pos::ATGLT, pos::ATPLT, pos::TRPCT,
                            pos::TRGNE, pos::TRGRT};
constexpr SheetLayout kSheets{pos::HOJA, pos::HOJACOMP, 97002, kCleared, kContinued, "# "};

constexpr int kFundAnnexCell = 9, kOtherAnnexCell = 3, kRecordCell = 20;
constexpr std::size_t kTransferRecord = f100::sec_g3::kRowSize;

bool Empty(const std::uint8_t* p) { return !p || *p == 0 || *p == ' '; }
bool Listed(std::uint8_t c) { return c == '1' || c == '2'; }

}  // namespace

CBoxesORD007::CBoxesORD007(std::span<std::uint8_t> block, int memberIndex)
    : CBindingTableList(ORD007::kCode, block, memberIndex, AreaList()) {
  DeclareSheets(kSheets);
  commonRows = CommonRows::Spouses;
}

int CBoxesORD007::Record(int table, int row) const {
  const CScrollRowTable* t = Table(table);
  return t ? t->FirstVisible() + row : row;
}

void CBoxesORD007::BindPageData(int rebind) {
  CBindingTableList::BindPageData(rebind);
  LinkAndEnable();
  ChooseValueDialogs();
}

void CBoxesORD007::ApplyHolderMode() {
  CBindingTableList::ApplyHolderMode();
  LinkAndEnable();
  ChooseValueDialogs();
}

void CBoxesORD007::TurnRows(int sheets) {
  CBindingTableList::TurnRows(sheets);
  LinkAndEnable();
  ChooseValueDialogs();
}

void CBoxesORD007::LinkAndEnable() {
  if (CScrollRowTable* t = Table(kOffsets))
    for (int r = 0; r < 2; ++r) LockBox(4 + 2 * r, Empty(t->GetCell(r, 0)));
  if (CScrollRowTable* t = Table(kFunds))
    for (int r = 0; r < 3; ++r) {
      const int b = 8 + 6 * r;
      if (r > 0) LockBox(b, RowHolder(t, r - 1) == 0);
      const bool empty = RowHolder(t, r) == 0;
      for (int j = 1; j <= 5; ++j) LockBox(b + j, empty);
      for (int j = 2; j <= 5; ++j) LinkBox(b + j, ui::Handed::Record, t->GetCell(r, kFundAnnexCell));
    }
  if (CScrollRowTable* t = Table(kOther))
    for (int r = 0; r < 3; ++r) {
      const int b = 35 + 11 * r;
      if (r > 0) LockBox(b, RowHolder(t, r - 1) == 0);
      const bool empty = RowHolder(t, r) == 0;
      for (int j = 1; j <= 3; ++j) LockBox(b + j, empty);
      for (int j = 4; j <= 10; ++j) LockBox(b + j, true);
      LinkBox(b + 2, ui::Handed::Record, t->GetCell(r, kOtherAnnexCell));
      LinkBox(b + 3, ui::Handed::Record, t->GetCell(r, kOtherAnnexCell));
    }
  if (CScrollRowTable* t = Table(kTransfers))
    for (int r = 0; r < 3; ++r) {
      const int b = kTransfer + kTransferRow * r;
      if (r > 0) LockBox(b, RowHolder(t, r - 1) == 0);
      const bool empty = RowHolder(t, r) == 0;
      LockBox(b + 1, empty);
      LockBox(b + 2, empty);
      const bool noClass = empty || Empty(t->GetCell(r, 2));
      LockBox(b + 3, noClass);
      LockBox(b + 4, noClass);
      for (int j = 5; j <= 13; ++j) LockBox(b + j, true);
      // The valuation annexes edit the whole record, no more: its size goes with the link.
      for (int k = 0; k < 2; ++k) {
        ui::AnnexPointerList& l = links_[static_cast<std::size_t>(2 * r + k)];
        l = {};
        l.block = t->GetCell(r, kRecordCell);
        l.value = t->FirstVisible() + r;
        l.holder = static_cast<unsigned char>(k == 0 ? 7 : 0);
        l.size = static_cast<std::int32_t>(kTransferRecord);
      }
      LinkBox(b + 2, ui::Handed::PointerList, links_[static_cast<std::size_t>(2 * r)].block ? &links_[static_cast<std::size_t>(2 * r)] : nullptr);
      void* value = links_[static_cast<std::size_t>(2 * r + 1)].block ? &links_[static_cast<std::size_t>(2 * r + 1)] : nullptr;
      LinkBox(b + 3, ui::Handed::PointerList, value);
      LinkBox(b + 4, ui::Handed::PointerList, value);
    }
}

void CBoxesORD007::ChooseValueDialogs() {
  CScrollRowTable* t = Table(kTransfers);
  if (!t) return;
  for (int r = 0; r < 3; ++r) {
    const std::uint8_t* cls = t->GetCell(r, 2);
    const bool listed = cls && Listed(*cls);
    if (CBoxField* box = Position(pos::TRVT1 + kTransferRow * r)) box->NombreVent = listed ? "IDD_VALTRANSEA" : "IDD_VALTRANSENA";
    if (CBoxField* box = Position(pos::TRVA1 + kTransferRow * r)) box->NombreVent = listed ? "IDD_VALADQUIA" : "IDD_VALADQUINA";
  }
}

int CBoxesORD007::OnRowTableEvent(int table, int row, int event, int extra) {
  CScrollRowTable* t = Table(table);
  if (!t || table < kOffsets || table > kTransfers) return 0;
  int result = 0;
  if (event == -2) return table == kOffsets ? 0 : CBindingTableList::OnRowTableEvent(table, row, event, extra);
  const bool holderEmpty = RowHolder(t, row) == 0;
  switch (table) {
    case kOffsets:
      if (event == -3) Event(table, row, 0);
      else if (event == 6) Event(table, row, 2);
      else if (event == 7 && holderEmpty) Event(table, row, 3);
      break;
    case kFunds:
    case kOther: {
      const int commit = table == kFunds ? 6 : 12, remove = table == kFunds ? 7 : 13, reload = table == kFunds ? 10 : 15;
      if (event == -1) result = Event(table, row, -1);
      else if (event == commit || event == reload) Event(table, row, event);
      else if (event == remove && holderEmpty) Event(table, row, remove);
      break;
    }
    case kTransfers:
      if (event == -1) {
        result = Event(table, row, -1);
        ChooseValueDialogs();
      } else if (event == 16 || event == 19) {
        Event(table, row, event);
      } else if (event == 17 && holderEmpty) {
        Event(table, row, 17);
      }
      break;
  }
  LinkAndEnable();
  return result;
}

// ---------------------------------------------------------------- view

ORD007::ORD007(IPageHost& host, QWidget* parent)
    : CRowsPage(host, kCode, std::make_unique<CBoxesORD007>(HostBlock(host)),
               {{CBoxesORD007::kFunds, 0, kButtonsX, 252, 8, 25},
                {CBoxesORD007::kOther, 0, kButtonsX, 536, 35, 67},
                {CBoxesORD007::kTransfers, 0, kButtonsX, 764, kTransfer, pos::TRGRC3}},
               [this](int table, int) {
                 if (table == CBoxesORD007::kTransfers && List()) List()->ChooseValueDialogs();
                 const int anchor = table == CBoxesORD007::kFunds ? 20 : table == CBoxesORD007::kOther ? 57 : pos::TRTIT3;
                 GoToBox(anchor - 1);
               },
               parent) {}

bool ORD007::HandleNavigationKey(int key, Qt::KeyboardModifiers mods) {
  if (!Editor()) return true;
  buttons_.HandleKey(key);
  if (key == Qt::Key_F3 || key == Qt::Key_F4) return true;
  return CRentaVista::HandleNavigationKey(key, mods);
}

void ORD007::ReloadAllRows() {
  if (CBoxesORD007* list = List())
    for (int r = 0; r < 3; ++r) {
      list->OnRowTableEvent(CBoxesORD007::kFunds, r, 10, 0);
      list->OnRowTableEvent(CBoxesORD007::kOther, r, 15, 0);
      list->OnRowTableEvent(CBoxesORD007::kTransfers, r, 19, 0);
    }
}

int ORD007::OnBoxEdited(int position) {
  CBoxesORD007* list = List();
  doc::CProg32Doc* d = GetDocument();
  if (!list || !d) return EndEdit(position, 1);
  auto ev = [&](int table, int row, int event) { list->OnRowTableEvent(table, row, event, 0); };
  if (position == 4 || position == 6) {
    ev(CBoxesORD007::kOffsets, position == 4 ? 0 : 1, 6);
  } else if (position >= 8 && position <= 25) {
    const int r = (position - 8) / 6, j = (position - 8) % 6;
    ev(CBoxesORD007::kFunds, r, 6);
    if (j == 1) {
      // The entity's NIF: an entity's, normalised, or a blank.
      const std::size_t at = f100::SectionG1.offset + 32 + f100::sec_g1::kRowSize *
                                                               static_cast<std::size_t>(list->Record(CBoxesORD007::kFunds, r)) + 1;
      char* text = reinterpret_cast<char*>(d->Block().data() + at);
      if (!Empty(reinterpret_cast<std::uint8_t*>(text))) {
        std::string normal;
        const int cls = checks::CValidationHelper::ClassifyNif(std::string(text, 9).c_str(), &normal);
        CEditEx* e = Editor();
        if (cls == checks::kNifEntityDigit || cls == checks::kNifEntityLetter || cls == checks::kNifPublicEntityLetter) {
          normal.resize(9, ' ');
          Record(at, 9, 0).Write(0, std::span(reinterpret_cast<const std::uint8_t*>(normal.data()), 9));
          if (e) e->setText(QString::fromStdString(normal).trimmed());
        } else {
          Ask("WIN003", MessageIcon::Warning);
          if (e) e->setText(QStringLiteral(" "));
        }
        if (e && e->GetDlgCtrlID() == position) e->StoreToData();
        ev(CBoxesORD007::kFunds, r, 6);
      }
      ev(CBoxesORD007::kFunds, r, 7);
      buttons_.Update();
    }
  } else if (position >= 35 && position <= 67) {
    const int r = (position - 35) / 11, j = (position - 35) % 11;
    ev(CBoxesORD007::kOther, r, 12);
    if (j == 1) {
      ev(CBoxesORD007::kOther, r, 13);
      buttons_.Update();
    }
  } else if (position >= kTransfer && position <= pos::TRGRC3) {
    const int r = (position - kTransfer) / kTransferRow, j = (position - kTransfer) % kTransferRow;
    if (j == 1) ev(CBoxesORD007::kTransfers, r, 16);
    // A class typed into its box follows the rule of a class chosen in its list.
    if (j == 2) return OnBoxSubDialogValue(position);
  }
  Calculate();
  return EndEdit(position, 1);
}

int ORD007::OnBoxValueChanged(int position) {
  CBoxesORD007* list = List();
  doc::CProg32Doc* d = GetDocument();
  if (!list || !d) return 0;
  auto ev = [&](int table, int row, int event) { list->OnRowTableEvent(table, row, event, 0); };
  if (position == 3 || position == 5) {
    const int r = position == 3 ? 0 : 1;
    RepaintBoxes();
    RepaintBoxes();
    ev(CBoxesORD007::kOffsets, r, 6);
    ev(CBoxesORD007::kOffsets, r, 7);
    const StoredRecord offsets = Record(f100::SectionG1.offset, 32, 0);
    const std::uint8_t* rec = offsets.Bytes();
    if (rec[0] != 0 && rec[0] == rec[16]) {
      Ask("100R045", MessageIcon::Stop);
      offsets.Clear(16 * static_cast<std::size_t>(r), 16);
      ev(CBoxesORD007::kOffsets, r, -3);
      ev(CBoxesORD007::kOffsets, r, 6);
      ev(CBoxesORD007::kOffsets, r, 7);
    }
  } else if (position == 8 || position == 14 || position == 20) {
    const int r = (position - 8) / 6;
    ev(CBoxesORD007::kFunds, r, 6);
    ev(CBoxesORD007::kFunds, r, 7);
    buttons_.Update();
  } else if (position == 35 || position == 46 || position == 57) {
    const int r = (position - 35) / 11;
    ev(CBoxesORD007::kOther, r, 12);
    ev(CBoxesORD007::kOther, r, 13);
    buttons_.Update();
  } else if (position == pos::TRTIT1 || position == pos::TRTIT2 || position == pos::TRTIT3) {
    const int r = (position - kTransfer) / kTransferRow;
    ev(CBoxesORD007::kTransfers, r, 16);
    ev(CBoxesORD007::kTransfers, r, 17);
    buttons_.Update();
  }
  Calculate();
  RepaintBoxes();
  RepaintBoxes();
  return 0;
}

int ORD007::OnBoxValueCleared(int position) {
  CBoxesORD007* list = List();
  doc::CProg32Doc* d = GetDocument();
  if (!list || !d) return 0;
  auto ev = [&](int table, int row, int event) { list->OnRowTableEvent(table, row, event, 0); };
  auto transfer = [&](int r) {
    return Record(f100::SectionG3.offset, kTransferRecord, list->Record(CBoxesORD007::kTransfers, r));
  };
  if (position == 8 || position == 14 || position == 20) {
    if (Ask("100P023", MessageIcon::Information) != 1) return 0;
    ev(CBoxesORD007::kFunds, (position - 8) / 6, 7);
  } else if (position == 35 || position == 46 || position == 57) {
    if (Ask("100P023", MessageIcon::Information) != 1) return 0;
    ev(CBoxesORD007::kOther, (position - 35) / 11, 13);
  } else if (position == pos::TRTIT1 || position == pos::TRTIT2 || position == pos::TRTIT3) {
    if (Ask("100P023", MessageIcon::Information) != 1) return 0;
    const int r = (position - kTransfer) / kTransferRow;
    transfer(r).Set(blocks::U8{1}, 0);
    ev(CBoxesORD007::kTransfers, r, 19);
    ev(CBoxesORD007::kTransfers, r, 17);
  } else if (position == pos::TRCLA1 || position == pos::TRCLA2 || position == pos::TRCLA3) {
    const int r = (position - pos::TRCLA1) / kTransferRow;
    transfer(r).Set(f100::sec_g3::AssetKind, 0);
    ev(CBoxesORD007::kTransfers, r, 19);
    ev(CBoxesORD007::kTransfers, r, 17);
  }
  Calculate();
  for (int r = 0; r < 3; ++r) ev(CBoxesORD007::kTransfers, r, 19);
  RepaintBoxes();
  RepaintBoxes();
  return 1;
}

void ORD007::ClassChanged(int row, std::uint8_t before) {
  CBoxesORD007* list = List();
  const StoredRecord transfer =
      Record(f100::SectionG3.offset, kTransferRecord, list->Record(CBoxesORD007::kTransfers, row));
  const std::uint8_t* rec = transfer.Bytes();
  namespace g3 = f100::sec_g3;
  list->OnRowTableEvent(CBoxesORD007::kTransfers, row, 16, 0);
  const std::uint8_t now = rec[g3::AssetKind.off];
  auto amount = [&](std::size_t off) { return blocks::F64{off}.get(rec); };
  const bool valued = amount(g3::TransferValue.off) != 0 || amount(g3::AcquisitionValue.off) != 0;
  if (!Empty(&before) &&
      ((Listed(before) != Listed(now) && valued) || (amount(g3::Reinvested.off) != 0 && before == '3' && !Listed(now)))) {
    if (Ask("100P023", MessageIcon::Information) == 1) {
      transfer.Clear(32, 96 - 32);
      transfer.Clear(104, 128 - 104);
    } else {
      transfer.Set(g3::AssetKind, before);
    }
    Calculate();
    list->OnRowTableEvent(CBoxesORD007::kTransfers, row, 19, 0);
  } else if ((now == '5' || now == '6') && amount(g3::Amortisation.off) != 0) {
    if (Ask("100P070", MessageIcon::Information) == 8) transfer.Set(g3::AssetKind, before);
    else transfer.Set(g3::Amortisation, 0.0);
    Calculate();
    list->OnRowTableEvent(CBoxesORD007::kTransfers, row, 19, 0);
  }
  list->ChooseValueDialogs();
}

int ORD007::OnBoxSubDialogValue(int position) {
  CBoxesORD007* list = List();
  doc::CProg32Doc* d = GetDocument();
  if (!list || !d) return 0;
  auto ev = [&](int table, int row, int event) { list->OnRowTableEvent(table, row, event, 0); };
  bool listed = true;
  if (position >= 10 && position <= 25 && (position - 8) % 6 >= 2) {
    ev(CBoxesORD007::kFunds, (position - 8) / 6, 6);
  } else if (position >= 35 && position <= 67 && ((position - 35) % 11 == 2 || (position - 35) % 11 == 3)) {
    ev(CBoxesORD007::kOther, (position - 35) / 11, 12);
  } else if (position >= kTransfer && position <= pos::TRGRC3 && ((position - kTransfer) % kTransferRow == 3 || (position - kTransfer) % kTransferRow == 4)) {
    ev(CBoxesORD007::kTransfers, (position - kTransfer) / kTransferRow, 16);
  } else if (position == pos::TRCLA1 || position == pos::TRCLA2 || position == pos::TRCLA3) {
    const int r = (position - pos::TRCLA1) / kTransferRow;
    const std::size_t at = f100::SectionG3.offset + f100::sec_g3::AssetKind.off +
                           kTransferRecord * static_cast<std::size_t>(list->Record(CBoxesORD007::kTransfers, r));
    ClassChanged(r, d->Block()[at]);
  } else if (position < 30 || position > 34) {
    listed = false;
  }
  if (!listed) {
    d->Model().WrittenAll();
    return 0;
  }
  Calculate();
  ReloadAllRows();
  RepaintBoxes();
  RepaintBoxes();
  d->Model().WrittenAll();
  return 1;
}

int ORD007::OnBoxSetFocus(int position) {
  const int j = position >= kTransfer && position <= pos::TRGRC3 ? (position - kTransfer) % kTransferRow : -1;
  if (j >= 0 && j <= 4 && List()) List()->ChooseValueDialogs();
  return 1;
}

}  // namespace forms
