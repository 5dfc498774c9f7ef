#include "annex/inmobiliario_dlg.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "blocks/rounding.h"
#include "platform/icons.h"
#include "platform/strings.h"
#include "ui/edit_ex.h"
#include "ui/edit_host.h"
#include "ui/messages.h"

namespace {
using ui::Ctl;
namespace inmobiliario = annex::inmobiliario;

// The cells in column order: holders, types, then the eight amounts in block order.
constexpr const int* kColumns[] = {CInmobiliarioDlg::kHolders,      CInmobiliarioDlg::kTypes,        CInmobiliarioDlg::kIncome,    CInmobiliarioDlg::kSublease,  CInmobiliarioDlg::kInterest,
                                   CInmobiliarioDlg::kAmortisation, CInmobiliarioDlg::kCompensation, CInmobiliarioDlg::kOther,     CInmobiliarioDlg::kReduction, CInmobiliarioDlg::kWithholdings};
constexpr auto kInmobiliarioCells = [] {
  std::array<int, inmobiliario::kItems * std::size(kColumns)> cells{};
  for (std::size_t c = 0; c < std::size(kColumns); ++c)
    for (int k = 0; k < inmobiliario::kItems; ++k) cells[c * inmobiliario::kItems + static_cast<std::size_t>(k)] = kColumns[c][k];
  return cells;
}();
constexpr ui::RowLayout kInmobiliarioLayout{.rows = inmobiliario::kItems, .columns = static_cast<int>(std::size(kColumns)), .first = 0,
                                .stride = inmobiliario::kItemSize, .holder = 0, .cells = kInmobiliarioCells};

// Each item is a column of the grid; each field a row, its caption in column 0.
#define QX_MONEY(ids, k, r, fld, opt) \
  {.id = ids[k], .kind = Ctl::Money, .row = (r), .col = (k) + 1, .width = 8, .decimals = 2, .field = fld, .options = (opt)}
#define QX_ITEM(k, number)                                                                                       \
  {.kind = Ctl::Static, .text = number, .row = 0, .col = (k) + 1},                                                 \
  {.id = CInmobiliarioDlg::kHolders[k], .kind = Ctl::Titular, .row = 1, .col = (k) + 1, .field = inmobiliario::Holder},                   \
  {.id = CInmobiliarioDlg::kTypes[k], .kind = Ctl::Lista, .row = 2, .col = (k) + 1, .width = 1, .field = inmobiliario::Type,              \
   .table = "TIPPATRE.TAB"},                                                                                   \
  QX_MONEY(CInmobiliarioDlg::kIncome, k, 3, inmobiliario::Income, 0u), QX_MONEY(CInmobiliarioDlg::kSublease, k, 4, inmobiliario::SubleaseShare, 0u),                 \
  QX_MONEY(CInmobiliarioDlg::kInterest, k, 5, inmobiliario::Interest, 0u), QX_MONEY(CInmobiliarioDlg::kAmortisation, k, 6, inmobiliario::Amortisation, 0u),          \
  QX_MONEY(CInmobiliarioDlg::kCompensation, k, 7, inmobiliario::FiscalCompensation, 0u), QX_MONEY(CInmobiliarioDlg::kOther, k, 8, inmobiliario::OtherExpenses, 0u),  \
  QX_MONEY(CInmobiliarioDlg::kReduction, k, 9, inmobiliario::Reduction, ui::kOptNegatives), QX_MONEY(CInmobiliarioDlg::kWithholdings, k, 10, inmobiliario::Withholdings, 0u)
constexpr ui::ControlDef kInmobiliarioControls[] = {
    {.kind = Ctl::Static, .textId = 97801, .row = 1, .col = 0},
    {.kind = Ctl::Static, .textId = 97802, .row = 2, .col = 0},
    {.kind = Ctl::Static, .textId = 97803, .row = 3, .col = 0},
    {.kind = Ctl::Static, .textId = 97804, .row = 4, .col = 0},
    {.kind = Ctl::Static, .textId = 97805, .row = 5, .col = 0},
    {.kind = Ctl::Static, .textId = 97806, .row = 6, .col = 0},
    {.kind = Ctl::Static, .textId = 97807, .row = 7, .col = 0},
    {.kind = Ctl::Static, .textId = 97808, .row = 8, .col = 0},
    {.kind = Ctl::Static, .textId = 97809, .row = 9, .col = 0},
    {.kind = Ctl::Static, .textId = 97810, .row = 10, .col = 0},
    QX_ITEM(0, "1"), QX_ITEM(1, "2"), QX_ITEM(2, "3"), QX_ITEM(3, "4"), QX_ITEM(4, "5"), QX_ITEM(5, "6"),
    {.kind = Ctl::Static, .textId = 97811, .row = 11, .col = 0, .colSpan = 7},
    {.id = CInmobiliarioDlg::kHint, .kind = Ctl::Legend, .row = 12, .col = 0, .colSpan = 7},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = ui::kStrOkButton, .row = 13, .col = 4},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 13, .col = 5},
    {.id = ui::kHelpButtonId, .kind = Ctl::Help, .textId = 91001, .row = 13, .col = 6},
};
#undef QX_ITEM
#undef QX_MONEY
constexpr ui::DialogTemplate kInmobiliarioTemplate{.id = CInmobiliarioDlg::kId, .captionId = 97800, .controls = kInmobiliarioControls, .helpTopic = 209};

constexpr int kIrregularIncomeHint = 60;
constexpr blocks::F64 kExpenses[] = {inmobiliario::Interest, inmobiliario::Amortisation, inmobiliario::FiscalCompensation, inmobiliario::OtherExpenses};

double InmobiliarioRound2(double v) { return blocks::RoundToDecimals(v, 2); }
bool NoType(char c) { return c == 0 || c == ' '; }
}  // namespace

CInmobiliarioDlg::CInmobiliarioDlg(const ui::AnnexArgs& args) : CAnnexRowsDlg(kInmobiliarioTemplate, inmobiliario::kBlockSize, kInmobiliarioLayout, args) {}

int CInmobiliarioDlg::ItemOf(int id) const { return GetRowOfControl(id); }

bool CInmobiliarioDlg::IsHolderOrTypeCell(int id) const {
  const int column = GetColumnOfControl(id);
  return column == 0 || column == 1;
}

void CInmobiliarioDlg::TakeSavedTypes() {
  for (int k = 0; k < inmobiliario::kItems; ++k) savedTypes_[static_cast<std::size_t>(k)] = inmobiliario::Type.raw(Row(k))[0];
}

void CInmobiliarioDlg::ClearItem(int item) { ClearRowControls(item); }

// A cleared item has no type (0, as an item never used), whatever the row base writes into texts.
void CInmobiliarioDlg::ClearRowControls(int row) {
  CAnnexRowsDlg::ClearRowControls(row);
  Row(row)[inmobiliario::Type.off] = 0;
}

QWidget* CInmobiliarioDlg::ChoiceAwaitedBy(const QWidget* field) const {
  const int id = ui::ControlId(field);
  const int item = GetRowOfControl(id);
  if (item < 0 || IsHolderOrTypeCell(id)) return nullptr;
  const std::uint8_t* row = const_cast<CInmobiliarioDlg*>(this)->Row(item);
  QWidget* type = GetDlgItem(kTypes[item]);
  const bool waits = inmobiliario::Holder.get(row) != 0 && NoType(inmobiliario::Type.raw(row)[0]) && type && type->isEnabled();
  return waits ? type : nullptr;
}

void CInmobiliarioDlg::ClearItemExpenses(int item) {
  std::uint8_t* row = Row(item);
  for (const blocks::F64 amount : kExpenses) amount.set(row, 0.0);
  inmobiliario::Reduction.set(row, 0.0);
}

bool CInmobiliarioDlg::HasExpensesOrReduction(int item) {
  const std::uint8_t* row = Row(item);
  return std::any_of(std::begin(kExpenses), std::end(kExpenses), [&](blocks::F64 a) { return a.get(row) != 0.0; }) ||
         inmobiliario::Reduction.get(row) != 0.0;
}

void CInmobiliarioDlg::UpdateItemCells() {
  const bool editable = IsEditable();
  auto enable = [this](int id, bool on) {
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(on);
  };
  for (int k = 0; k < inmobiliario::kItems; ++k) {
    const std::uint8_t* row = Row(k);
    const bool held = inmobiliario::Holder.get(row) != 0;
    const char type = inmobiliario::Type.raw(row)[0];
    enable(kTypes[k], editable && held);
    const bool any = editable && held && !NoType(type);
    const bool incomeOnly = type == inmobiliario::kIncomeOnlyType;
    for (const int* column : {kIncome, kSublease, kWithholdings}) enable(column[k], any);
    for (const int* column : {kInterest, kAmortisation, kCompensation, kOther, kReduction})
      enable(column[k], any && !incomeOnly);
  }
}

void CInmobiliarioDlg::OnInitAnnex() { TakeSavedTypes(); }

// Every cell stores its value as it loses the focus (the one still typed in is stored here, as
// Enter can end the dialog without leaving it); an item with a holder stays even without amounts.
// A member view changes nothing.
void CInmobiliarioDlg::OnOK() {
  if (auto* typed = dynamic_cast<CEditEx*>(QApplication::focusWidget()); typed && isAncestorOf(typed) && typed->IsModifiedEx())
    typed->StoreToData();
  if (!ValidateItems()) return;
  if (IsEditable()) block_.Assign(working_.Bytes());
  CTemplateDlg::OnOK();
}

void CInmobiliarioDlg::RefreshEnabledRows() {
  CAnnexRowsDlg::RefreshEnabledRows();
  UpdateItemCells();
}

int CInmobiliarioDlg::OnEditSetFocus(int id) {
  auto* hint = Item<QLabel>(kHint);
  if (!hint) return 1;
  if (GetColumnOfControl(id) == 0) hint->setText(GetHolderLegend());
  else if (std::find(std::begin(kReduction), std::end(kReduction), id) != std::end(kReduction))
    hint->setText(platform::LoadString(kIrregularIncomeHint));
  else hint->clear();
  return 1;
}

int CInmobiliarioDlg::OnEditValueCleared(int id) {
  const int item = ItemOf(id);
  if (item < 0) return 0;
  if (IsHolderOrTypeCell(id)) ClearItem(item);
  TakeSavedTypes();
  CompactRows();
  UpdateItemCells();
  UpdateAll(false);
  return 1;
}

int CInmobiliarioDlg::OnEditValueChanged(int id) {
  const int item = ItemOf(id);
  if (item < 0) return 0;
  bool putBack = false;
  if (IsHolderOrTypeCell(id)) {
    std::uint8_t* row = Row(item);
    if (inmobiliario::Type.raw(row)[0] == inmobiliario::kIncomeOnlyType && HasExpensesOrReduction(item)) {
      if (ui::ShowMessage(this, QStringLiteral("100P080"), platform::kIconAsterisk) == kAnsCorregir) {
        row[inmobiliario::Type.off] = static_cast<std::uint8_t>(savedTypes_[static_cast<std::size_t>(item)]);
        putBack = true;
      } else {
        ClearItemExpenses(item);
      }
    }
    if (NoType(inmobiliario::Type.raw(row)[0]) || inmobiliario::Holder.get(row) == 0) ClearItem(item);
  }
  CompactRows();
  if (!putBack) {
    UpdateItemCells();
    TakeSavedTypes();
  }
  UpdateAll(false);
  // Corregir: the type put back, the keyboard in it for another.
  if (putBack) ui::KeyboardToFinding(GetDlgItem(kTypes[item]));
  return 1;
}

bool CInmobiliarioDlg::ValidateItems() {
  int k = 0;
  // A warning about the item's field `ids`: Corregir keeps the dialog open, the keyboard there.
  auto warn = [this, &k](const int (&ids)[inmobiliario::kItems], const char* code) {
    return ui::ShowFinding(GetDlgItem(ids[k]), QString::fromLatin1(code), platform::kIconAsterisk) != kAnsCorregir;
  };
  for (; k < inmobiliario::kItems; ++k) {
    const std::uint8_t* row = Row(k);
    const double gross = inmobiliario::Income.get(row) + inmobiliario::SubleaseShare.get(row);
    double net = gross;
    for (const blocks::F64 expense : kExpenses) net -= expense.get(row);
    const double r = inmobiliario::Reduction.get(row), w = inmobiliario::Withholdings.get(row);
    const double amortisation = inmobiliario::Amortisation.get(row), compensation = inmobiliario::FiscalCompensation.get(row);
    if (r > 0 && InmobiliarioRound2(0.4 * gross + 0.5) < r) {
      ui::ShowMessage(this, QStringLiteral("100R021"), platform::kIconHand);
      ui::KeyboardToFinding(GetDlgItem(kReduction[k]));
      return false;
    }
    if (InmobiliarioRound2(0.15 * gross + 0.5) < w && !warn(kWithholdings, "100P044")) return false;
    if (amortisation > 0 && compensation > amortisation && !warn(kCompensation, "100P068")) return false;
    if (std::abs(InmobiliarioRound2(0.4 * net)) + 0.5 < std::abs(r) && !warn(kReduction, "100P069")) return false;
    if (((r < 0 && net > 0) || (r > 0 && net < 0)) && !warn(kReduction, "100P014")) return false;
  }
  return true;
}
