#include "forms/pages/ord006.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "blocks/field.h"
#include "blocks/form100.h"
#include "blocks/form100_f1.h"
#include "blocks/form100_f2.h"
#include "checks/validation_helper.h"
#include "forms/page_positions.h"
#include "platform/cp1252.h"
#include "platform/icons.h"
#include "platform/strings.h"
#include "ui/edit_ex.h"

namespace forms {

namespace {

namespace pos = boxes::ORD006;
// The entity rows and the transparency rows: first box and boxes per row.
constexpr int kEntity = pos::F1TIT1, kEntityRow = pos::F1TIT2 - pos::F1TIT1;
constexpr int kImputed = pos::F2TIT1, kImputedRow = pos::F2TIT2 - pos::F2TIT1;
constexpr int kPartnersTip = 97003;
constexpr int kPartnersIcon = 227;
// The row buttons sit at the right end of their section's band.
constexpr int kButtonsX = 932;

// Row boxes: position = first + stride * row + j.
constexpr int kEntityCells[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18};
constexpr int kTransparencyCells[] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21, 23};  // then two of the member's
constexpr int kInternationalCells[] = {20, 21, 22, 23};
constexpr int kImageCells[] = {10, 11, 12, 13};
constexpr int kFundCells[] = {0, 1, 2};

std::span<const RowArea> AreaList() {
  static const std::vector<RowBoxBinding> entities = RowBoxes(kEntity, kEntityRow, 3, kEntityCells),
                                          transparency =
                                              RowBoxes(kImputed, kImputedRow, 3, kTransparencyCells),
                                          international = RowBoxes(108, 4, 3, kInternationalCells),
                                          image = RowBoxes(121, 4, 1, kImageCells), funds = RowBoxes(125, 3, 3, kFundCells);
  static const RowArea areas[] = {{FindRowTableModel("ORD006A"), entities},
                                  {FindRowTableModel("ORD006B"), transparency},
                                  {FindRowTableModel("ORD006C"), international},
                                  {FindRowTableModel("ORD006D"), image},
                                  {FindRowTableModel("ORD006E"), funds}};
  return areas;
}

// The lists' next rows go on continuation sheets, without the totals and the single image row.
constexpr int kContinued[] = {CBoxesORD006::kEntities, CBoxesORD006::kTransparency, CBoxesORD006::kInternational,
                              CBoxesORD006::kFunds};
constexpr int kCleared[] = {pos::F1RCM, pos::F1RCI, pos::F1RAE, pos::F1GPC, pos::F1PPC, pos::F1GPL,
                            pos::F1PPL, pos::F1RET, pos::F2BAS, pos::F2DED, pos::F2RET, pos::F3TOT,
                            121,        122,        123,        124,        pos::F5TOT};
constexpr SheetLayout kSheets{pos::HOJA, pos::HOJACOMP, 97002, kCleared, kContinued};

bool Empty(const std::uint8_t* p) { return !p || *p == 0 || *p == ' '; }
std::uint8_t HolderOf(CScrollRowTable* t, int row, int cell) {
  const std::uint8_t* p = t ? t->GetCell(row, cell) : nullptr;
  return p ? *p : 0;
}
// The first cell of each table: its holder byte.
int HolderCell(int table) {
  return table == CBoxesORD006::kTransparency || table == CBoxesORD006::kImage ? 10
         : table == CBoxesORD006::kInternational                                ? 20
                                                                               : 0;
}

}  // namespace

CBoxesORD006::CBoxesORD006(std::span<std::uint8_t> block, int memberIndex)
    : CBindingTableList(ORD006::kCode, block, memberIndex, AreaList()) {
  DeclareSheets(kSheets);
  commonRows = CommonRows::Everyone;
}

double CBoxesORD006::GetTableValue(int table, int row, int cell) {
  if (table < kEntities || table > kFunds) return 0.0;
  CScrollRowTable* t = Table(table);
  const std::uint8_t* p = t ? t->GetCell(row, cell) : nullptr;
  return p ? blocks::F64{0}.get(p) : 0.0;
}

void CBoxesORD006::BindAllRows() {
  for (int table = kEntities; table <= kFunds; ++table) {
    for (int r = 0; r < 3; ++r) BindTableRow(table, r);
    EnableRows(table);
  }
}

void CBoxesORD006::BindPageData(int rebind) {
  CBindingTableList::BindPageData(rebind);
  BindAllRows();
}

void CBoxesORD006::ReleasePageData() {
  // The member's share boxes show the working rows going now.
  for (int r = 0; r < 3; ++r)
    for (int p : {pos::F2IT11, pos::F2IT21})
      if (CBoxField* box = Position(p + kImputedRow * r)) box->data = nullptr;
  CBindingTableList::ReleasePageData();
}

void CBoxesORD006::ApplyHolderMode() {
  CBindingTableList::ApplyHolderMode();
  BindAllRows();
}

void CBoxesORD006::TurnRows(int sheets) {
  CBindingTableList::TurnRows(sheets);
  BindAllRows();
}

void CBoxesORD006::BindTableRow(int table, int r) {
  CScrollRowTable* t = Table(table);
  if (!t) return;
  const auto i = static_cast<std::size_t>(r);
  if (table == kEntities && r < 3) {
    LinkBox(pos::F1ICM1 + kEntityRow * r, ui::Handed::Record, t->GetCell(r, 4));
    ui::AnnexPointerList& l = activityLinks_[i];
    l = {};
    l.block = t->GetCell(r, 11);
    l.value = t->FirstVisible() + r;
    l.holder = HolderOf(t, r, 0);
    l.size = 24;
    LinkBox(pos::F1IAE1 + kEntityRow * r, ui::Handed::PointerList, l.block ? &l : nullptr);
  } else if (table == kTransparency && r < 3) {
    LinkBox(pos::F2DIV1 + kImputedRow * r, ui::Handed::Record, t->GetCell(r, 19));
    ui::AnnexPointerList& l = imputationLinks_[i];
    l = {};
    l.block = t->GetCell(r, 22);
    l.item1 = t->GetCell(r, 12);
    l.item2 = t->GetCell(r, 14);
    // The record of the row, for both of its boxes: asking the page for the focused row would give
    // record 0 to the second box (cell 23) and recompute the dialog's block in another row.
    l.value = t->FirstVisible() + r;
    l.size = 88;
    LinkBox(pos::F2OIM1 + kImputedRow * r, ui::Handed::PointerList, l.block ? &l : nullptr);
    LinkBox(pos::F2TOI1 + kImputedRow * r, ui::Handed::PointerList, l.block ? &l : nullptr);
    // The holder's share: the family unit's columns or the member's.
    std::uint8_t* rec = t->GetCell(r, 505);
    const bool unit = Declaration().ShownMember() == doc::kFamilyUnit;
    for (int k = 0; k < 2; ++k)
      if (CBoxField* box = Position(pos::F2IT11 + kImputedRow * r + k)) {
        box->data = rec ? rec + (k == 0 ? (unit ? 184 : 192) : (unit ? 200 : 208)) : nullptr;
        box->SoloLectur = 1;
      }
  } else if (table == kImage && r == 0) {
    LinkBox(124, ui::Handed::Record, t->GetCell(0, 502));
  }
}

void CBoxesORD006::EnableRows(int table) {
  CScrollRowTable* t = Table(table);
  if (!t) return;
  const int hc = HolderCell(table);
  for (int r = 0; r < (table == kImage ? 1 : 3); ++r) {
    const bool prevEmpty = r > 0 && HolderOf(t, r - 1, hc) == 0;
    const std::uint8_t holder = HolderOf(t, r, hc);
    const bool empty = holder == 0;
    switch (table) {
      case kEntities: {
        const int b = kEntity + kEntityRow * r;
        LockBox(b, prevEmpty);
        if (empty) {
          for (int j = 1; j <= 16; ++j) LockBox(b + j, true);
          break;
        }
        for (int j : {1, 2, 3, 4, 6, 7}) LockBox(b + j, false);
        for (int j : {5, 8, 11}) LockBox(b + j, true);
        LockBox(b + 9, holder == 1);
        LockBox(b + 10, holder == 1);
        for (int j = 12; j <= 16; ++j) LockBox(b + j, false);
        break;
      }
      case kTransparency: {
        const int b = kImputed + kImputedRow * r;
        for (int j = 0; j <= 3; ++j) LockBox(b + j, prevEmpty);
        const bool locked = empty || Empty(t->GetCell(r, 12));
        const bool noAmount = GetTableValue(kTransparency, r, 14) == 0.0;
        LockBox(b + 4, locked);
        for (int j = 5; j <= 9; ++j) LockBox(b + j, locked || noAmount);
        LockBox(b + 10, locked);
        LockBox(b + 11, locked);
        LockBox(b + 12, true);
        LockBox(b + 13, true);
        break;
      }
      case kInternational: {
        const int b = 108 + 4 * r;
        LockBox(b, prevEmpty);
        for (int j = 1; j <= 3; ++j) LockBox(b + j, empty);
        break;
      }
      case kImage:
        for (int p : {122, 123, 124}) LockBox(p, empty);
        break;
      case kFunds: {
        const int b = 125 + 3 * r;
        LockBox(b, prevEmpty);
        LockBox(b + 1, empty);
        LockBox(b + 2, empty);
        break;
      }
    }
  }
}

int CBoxesORD006::OnRowTableEvent(int table, int row, int event, int extra) {
  if (table < kEntities || table > kFunds) table = kFunds;
  CScrollRowTable* t = Table(table);
  if (!t) return 0;
  if (event == -3) return 0;
  if (event == -2) return table == kImage ? 0 : CBindingTableList::OnRowTableEvent(table, row, event, extra);
  int result = 0;
  const bool holderZero = HolderOf(t, row, HolderCell(table)) == 0;
  if (event == -1) {
    result = Event(table, row, -1);
  } else if (event == 191) {
    t->ShowRecord(t->FirstVisible() + row, t->FirstVisible() + row);
    BindRows();
  } else if (event == 502) {
    Event(table, row, 502);
  } else {
    struct Codes {
      int commit, remove, clear;
    };
    // commit, delete when the holder is empty, clear (-1: none)
    static constexpr Codes kCodes[] = {{19, 20, 21}, {28, 27, 26}, {24, 25, -1}, {15, 14, -1}, {3, 4, -1}};
    const Codes& c = kCodes[table - kEntities];
    if (event == c.commit) Event(table, row, event);
    else if (event == c.remove && holderZero) Event(table, row, event);
    else if (event == c.clear) Event(table, row, event);
    else if (table == kTransparency && event == 29 && GetTableValue(table, row, 14) == 0.0) {
      // No imputed base: the amounts that hang on it go.
      if (std::uint8_t* rec = t->GetCell(row, 505)) {
        std::memset(rec + 16, 0, 80 - 16);
        Event(table, row, 28);
      }
    }
  }
  for (int r = 0; r < 3; ++r) BindTableRow(table, r);
  EnableRows(table);
  return result;
}

// ---------------------------------------------------------------- view

ORD006::ORD006(IPageHost& host, QWidget* parent)
    : CRowsPage(host, kCode, std::make_unique<CBoxesORD006>(HostBlock(host)),
               {{CBoxesORD006::kEntities, 0, kButtonsX, 156, kEntity, pos::F1RET3},
                {CBoxesORD006::kTransparency, 0, kButtonsX, 440, kImputed, pos::F2IT23},
                {CBoxesORD006::kInternational, 0, kButtonsX, 706, 108, 119},
                {CBoxesORD006::kFunds, 0, kButtonsX, 908, 125, 133}},
               [this](int table, int) {
                 const int anchor = table == CBoxesORD006::kEntities         ? pos::F1TIT3
                                    : table == CBoxesORD006::kTransparency   ? pos::F2TIT3
                                    : table == CBoxesORD006::kInternational ? 116
                                                                             : 131;
                 GoToBox(anchor - 1);
               },
               parent) {}

int ORD006::GetFocusedTableRow() const {
  const CEditEx* e = Editor();
  CScrollRowTable* t = Table(CBoxesORD006::kTransparency);
  if (!e || !t) return 0;
  const int f = t->FirstVisible();
  switch (e->GetDlgCtrlID()) {
    case pos::F2OIM1: return f;
    case pos::F2OIM2: return f + 1;
    case pos::F2OIM3: return f + 2;
    default: return 0;
  }
}

bool ORD006::InitPageControls() {
  const bool result = CRowsPage::InitPageControls();
  for (std::size_t r = 0; r < icons_.size(); ++r) {
    auto* b = new QToolButton(viewport());
    b->setIcon(platform::ProgramIcon(kPartnersIcon));
    b->setIconSize(QSize(16, 16));
    b->setToolTip(platform::LoadString(kPartnersTip));
    b->setFocusPolicy(Qt::NoFocus);
    const int row = static_cast<int>(r);
    connect(b, &QToolButton::clicked, this, [this, row] { TransparencyCommand(row); });
    b->show();
    icons_[r] = b;
  }
  RepositionPageControls();
  return result;
}

void ORD006::RepositionPageControls() {
  buttons_.Reposition();
  const QPoint scroll = ScrollPosition();
  for (std::size_t r = 0; r < icons_.size(); ++r) {
    const CBoxField* anchor = GetBox(pos::F2TIP1 + kImputedRow * static_cast<int>(r) - 1);
    if (!anchor || !icons_[r]) continue;
    const QRect a = anchor->rect;
    const int side = a.bottom() - a.top();
    icons_[r]->setGeometry(a.right() - scroll.x(), a.top() - scroll.y(), side, side);
  }
}

bool ORD006::HandleNavigationKey(int key, Qt::KeyboardModifiers mods) {
  CEditEx* e = Editor();
  if (!e) return true;
  if (key == Qt::Key_F3 || key == Qt::Key_F4) {
    buttons_.HandleKey(key);
    return CRentaVista::HandleNavigationKey(key, mods);
  }
  const int p = e->GetDlgCtrlID();
  if (key == Qt::Key_F7 && (p == pos::F2TIP1 || p == pos::F2TIP2 || p == pos::F2TIP3)) {
    const int row = (p - pos::F2TIP1) / kImputedRow;
    if (icons_[static_cast<std::size_t>(row)] && icons_[static_cast<std::size_t>(row)]->isEnabled()) {
      TransparencyCommand(row);
      if (doc::CProg32Doc* d = GetDocument()) d->Model().WrittenAll();
      Calculate();
      if (Editor()) Editor()->LoadFromData(0);
      RepaintBoxes();
      return true;
    }
  }
  return CRentaVista::HandleNavigationKey(key, mods);
}

void ORD006::ReloadAllRows() {
  if (CBoxesORD006* list = List())
    for (int table = CBoxesORD006::kEntities; table <= CBoxesORD006::kFunds; ++table)
      for (int r = 0; r < (table == CBoxesORD006::kImage ? 1 : 3); ++r) list->OnRowTableEvent(table, r, 502, 0);
}

void ORD006::SyncHolderAmount(std::uint8_t holder, int record) {
  const StoredRecord mine = Record(f100::SectionF1.offset, f100::sec_f1::kRowSize, record);
  if (!mine || record >= f100::sec_f1::kRows) return;
  const blocks::F64 payments = f100::sec_f1::InstalmentPayments;
  for (int n = 0; n < f100::sec_f1::kRows; ++n) {
    const std::uint8_t* other = Record(f100::SectionF1.offset, f100::sec_f1::kRowSize, n).Bytes();
    if (other[0] == holder && payments.get(other) != payments.get(mine.Bytes())) mine.Set(payments, payments.get(other));
  }
}

int ORD006::ShowTransparency(int row) {
  CBoxesORD006* list = List();
  CScrollRowTable* t = Table(CBoxesORD006::kTransparency);
  std::uint8_t* rec = t ? t->GetCell(row, 505) : nullptr;
  if (!list || !rec || rec[0] == 0) return 0;
  ui::AnnexArgs args;
  args.parent = this;
  std::unique_ptr<ui::IAnnexDialog> dlg = ui::CreateAnnexDialog("CTransparenciaFiscalDlg", args);
  if (!dlg || dlg->AnnexBlock().empty()) {
    Ask("WIN1102", MessageIcon::Warning);
    return 0;
  }
  namespace f2 = f100::sec_f2::row;
  dlg->AnnexBlock()[0] = rec[f2::Qualifier.off];
  if (dlg->Dialog().DoModal() != ui::IDOK) return 0;
  const std::uint8_t before = rec[f2::Qualifier.off], now = dlg->AnnexBlock()[0];
  rec[f2::Qualifier.off] = now;
  rec[88] = now;
  if (now != before && blocks::F64{80}.get(rec) != 0.0) {
    if (now == 1) std::memset(rec + 112, 0, 16);
    Ask("100I008", MessageIcon::Information);
  }
  return 1;
}

void ORD006::TransparencyCommand(int row) {
  const CBoxField* type = GetBox(pos::F2TIP1 + kImputedRow * row - 1);
  CScrollRowTable* t = Table(CBoxesORD006::kTransparency);
  if (!type || type->SoloLectur || !t) return;
  const std::uint8_t* code = t->GetCell(row, 12);
  if (!code || Empty(code) || *code == '1' || *code == '4') return;
  if (ShowTransparency(row) == 1 && List()) List()->OnRowTableEvent(CBoxesORD006::kTransparency, row, 28, 0);
  GoToBox(pos::F2NIF1 + kImputedRow * row);
}

int ORD006::OnBoxEdited(int position) {
  CBoxesORD006* list = List();
  doc::CProg32Doc* d = GetDocument();
  if (!list || !d) return EndEdit(position, 1);
  auto ev = [&](int table, int row, int event) { list->OnRowTableEvent(table, row, event, 0); };
  struct Pair {
    int x, y;
    const char* code;
  };
  static constexpr Pair kPairs[] = {{3, 5, "100P035"}, {7, 8, "100P036"}, {10, 12, "100P037"}};
  bool due[3] = {false, false, false};
  auto check = [&](int r, int pair) {
    const double x = list->GetTableValue(CBoxesORD006::kEntities, r, kPairs[pair].x);
    const double y = list->GetTableValue(CBoxesORD006::kEntities, r, kPairs[pair].y);
    due[pair] = (y > 0 && (y > 0.4 * x + 0.5 || x < 0)) || (y < 0 && x > 0);
  };
  CEditEx* e = Editor();
  auto setEditor = [&](const std::string& text) {
    if (e && e->GetDlgCtrlID() == position) {
      e->setText(QString::fromStdString(text));
      e->StoreToData();
    }
  };
  if (position >= kEntity && position <= pos::F1RET3) {
    const int r = (position - kEntity) / kEntityRow, j = (position - kEntity) % kEntityRow;
    constexpr int t = CBoxesORD006::kEntities;
    ev(t, r, 19);
    if (j == 1) {
      CScrollRowTable* table = Table(t);
      char* nif = reinterpret_cast<char*>(d->Block().data() + f100::SectionF1.offset +
                                          f100::sec_f1::kRowSize * static_cast<std::size_t>(table->FirstVisible() + r) + 1);
      if (!Empty(reinterpret_cast<std::uint8_t*>(nif))) {
        const bool ok = Host().RunFieldCheck(kEntityNifCheck, nif) != 0;
        setEditor(ok ? std::string(nif, strnlen(nif, 9)) : std::string(" "));
        ev(t, r, 19);
      }
    }
    if (j == 3 || j == 4) check(r, 0);
    if (j == 6 || j == 7) check(r, 1);
    if (j == 9 || j == 10) check(r, 2);
    if (j != 0) ev(t, r, 20);
  } else if (position >= kImputed && position <= pos::F2IT23) {
    const int r = (position - kImputed) / kImputedRow, j = (position - kImputed) % kImputedRow;
    constexpr int t = CBoxesORD006::kTransparency;
    if (j == 2 || j == 3) return OnBoxValueChanged(position) == 1 ? EndEdit(position, 1) : EndEdit(position, 1);
    ev(t, r, 28);
    if (j == 1) {
      CScrollRowTable* table = Table(t);
      char* nif = reinterpret_cast<char*>(d->Block().data() + f100::SectionF2.offset +
                                          f100::sec_f2::kRowSize * static_cast<std::size_t>(table->FirstVisible() + r) + 1);
      if (!Empty(reinterpret_cast<std::uint8_t*>(nif))) {
        std::string normal;
        const int cls = checks::CValidationHelper::ClassifyNif(std::string(nif, 9).c_str(), &normal);
        if (cls == checks::kNifEntityDigit || cls == checks::kNifEntityLetter || cls == checks::kNifPublicEntityLetter) {
          normal.resize(9, ' ');
          Record(f100::SectionF2.offset, f100::sec_f2::kRowSize, table->FirstVisible() + r)
              .Write(1, std::span(reinterpret_cast<const std::uint8_t*>(normal.data()), 9));
          setEditor(normal);
        } else {
          Ask("WIN003", MessageIcon::Warning);
          setEditor(" ");
        }
        ev(t, r, 28);
      }
    }
    ev(t, r, 27);
    if (j == 4) ev(t, r, 29);
  } else if (position >= 108 && position <= 119 && (position - 108) % 4 != 0) {
    const int r = (position - 108) / 4;
    ev(CBoxesORD006::kInternational, r, 24);
    ev(CBoxesORD006::kInternational, r, 25);
  } else if (position == 122 || position == 123) {
    ev(CBoxesORD006::kImage, 0, 15);
    ev(CBoxesORD006::kImage, 0, 14);
  } else if (position >= 125 && position <= 133 && (position - 125) % 3 != 0) {
    const int r = (position - 125) / 3;
    ev(CBoxesORD006::kFunds, r, 3);
    ev(CBoxesORD006::kFunds, r, 4);
  }
  Calculate();
  ReloadAllRows();
  RepaintBoxes();
  RepaintBoxes();
  d->Model().WrittenAll();
  if (CPageBoxList* l = BoxList()) l->RefreshBoxStates(position);
  for (int k = 0; k < 3; ++k)
    if (due[k] && Ask(kPairs[k].code, MessageIcon::Information) == 8) return 0;
  return 1;
}

int ORD006::OnBoxValueCleared(int position) {
  CBoxesORD006* list = List();
  if (!list) return 0;
  struct Clear {
    int first, stride, rows, offset, table, event;
    bool ask;
  };
  static constexpr Clear kClears[] = {{kEntity, kEntityRow, 3, 0, CBoxesORD006::kEntities, 20, true},
                                      {kImputed, kImputedRow, 3, 0, CBoxesORD006::kTransparency, 27, true},
                                      {kImputed, kImputedRow, 3, 2, CBoxesORD006::kTransparency, 26, true},
                                      {kImputed, kImputedRow, 3, 3, CBoxesORD006::kTransparency, 28, false},
                                      {108, 4, 3, 0, CBoxesORD006::kInternational, 25, true},
                                      {121, 4, 1, 0, CBoxesORD006::kImage, 14, true},
                                      {125, 3, 3, 0, CBoxesORD006::kFunds, 4, true}};
  for (const Clear& c : kClears)
    for (int r = 0; r < c.rows; ++r)
      if (position == c.first + c.stride * r + c.offset) {
        if (c.ask && Ask("100I007", MessageIcon::Information) != 1) return 0;
        list->OnRowTableEvent(c.table, r, c.event, 0);
      }
  RepaintBoxes();
  RepaintBoxes();
  return 1;
}

int ORD006::OnBoxValueChanged(int position) {
  CBoxesORD006* list = List();
  if (!list) return 0;
  auto ev = [&](int table, int row, int event) { list->OnRowTableEvent(table, row, event, 0); };
  bool handled = true;
  if (position == pos::F1TIT1 || position == pos::F1TIT2 || position == pos::F1TIT3) {
    const int r = (position - kEntity) / kEntityRow;
    ev(CBoxesORD006::kEntities, r, 19);
    ev(CBoxesORD006::kEntities, r, 20);
    CScrollRowTable* t = Table(CBoxesORD006::kEntities);
    SyncHolderAmount(HolderOf(t, r, 0), t->FirstVisible() + r);
    buttons_.Update();
  } else if (position == pos::F2TIT1 || position == pos::F2TIT2 || position == pos::F2TIT3) {
    const int r = (position - kImputed) / kImputedRow;
    ev(CBoxesORD006::kTransparency, r, 28);
    ev(CBoxesORD006::kTransparency, r, 27);
    buttons_.Update();
  } else if (position == pos::F2TIP1 || position == pos::F2TIP2 || position == pos::F2TIP3) {
    const int r = (position - pos::F2TIP1) / kImputedRow;
    ev(CBoxesORD006::kTransparency, r, 28);
    const std::uint8_t c = HolderOf(Table(CBoxesORD006::kTransparency), r, 12);
    // A type-4 imputation may be negative.
    if (CBoxField* amount = GetBox(pos::F2BAS1 + kImputedRow * r - 1)) amount->AdmitNega = c == '4' ? 1 : 0;
    if (c == '2' || c == '3') {
      ShowTransparency(r);
      ev(CBoxesORD006::kTransparency, r, 28);
    }
    buttons_.Update();
  } else if (position == pos::F2EJE1 || position == pos::F2EJE2 || position == pos::F2EJE3) {
    ev(CBoxesORD006::kTransparency, (position - pos::F2EJE1) / kImputedRow, 28);
  } else if (position == 108 || position == 112 || position == 116) {
    const int r = (position - 108) / 4;
    ev(CBoxesORD006::kInternational, r, 24);
    ev(CBoxesORD006::kInternational, r, 25);
    buttons_.Update();
  } else if (position == 110 || position == 114 || position == 118) {
    ev(CBoxesORD006::kInternational, (position - 110) / 4, 24);
  } else if (position == 121) {
    ev(CBoxesORD006::kImage, 0, 15);
    ev(CBoxesORD006::kImage, 0, 14);
  } else if (position == 125 || position == 128 || position == 131) {
    const int r = (position - 125) / 3;
    ev(CBoxesORD006::kFunds, r, 3);
    ev(CBoxesORD006::kFunds, r, 4);
    buttons_.Update();
  } else {
    handled = false;
  }
  if (!handled) return 0;
  Calculate();
  RepaintBoxes();
  RepaintBoxes();
  return 1;
}

int ORD006::OnBoxSubDialogValue(int position) {
  CBoxesORD006* list = List();
  doc::CProg32Doc* d = GetDocument();
  if (!list || !d) return 0;
  if (position >= kEntity && position <= pos::F1RET3 && ((position - kEntity) % kEntityRow == 3 || (position - kEntity) % kEntityRow == 9))
    list->OnRowTableEvent(CBoxesORD006::kEntities, (position - kEntity) / kEntityRow, 19, 0);
  else if (position >= kImputed && position <= pos::F2IT23 && ((position - kImputed) % kImputedRow == 8 || (position - kImputed) % kImputedRow == 10 ||
                                                 (position - kImputed) % kImputedRow == 11))
    list->OnRowTableEvent(CBoxesORD006::kTransparency, (position - kImputed) / kImputedRow, 28, 0);
  else if (position == 124)
    list->OnRowTableEvent(CBoxesORD006::kImage, 0, 15, 0);
  Calculate();
  ReloadAllRows();
  RepaintBoxes();
  RepaintBoxes();
  d->Model().WrittenAll();
  return 0;
}

}  // namespace forms
