#include "annex/rdto_trabajo_dlg.h"

#include <QLabel>

#include <cstring>

#include "blocks/cents.h"
#include "platform/icons.h"
#include "platform/strings.h"
#include "ui/box_field.h"
#include "ui/launcher_edit.h"
#include "ui/messages.h"

namespace {
using ui::Ctl;
namespace rdto_trabajo = annex::rdto_trabajo;

enum Column : int { kHolderCol, kPayCol, kWithholdingCol, kInKindCol, kPaymentCol, kPassedCol, kLauncherCol,
                    kIrregularCol, kSocialCol, kUnionCol, kAssociationCol, kLegalCol, kColumns };
// The id matrix, column by column, entries 1 to 6.
constexpr int kRdtoTrabajoCells[] = {
    1135, 1138, 1140, 1142, 1144, 1146,  // recipient
    463, 1932, 1165, 1176, 1185, 1200,   // money pay
    1918, 1269, 1292, 1324, 1390, 1412,  // withholding
    674, 1451, 1477, 1505, 1522, 711,    // valuation in kind
    725, 730, 740, 759, 773, 788,        // payment on account
    808, 797, 812, 836, 884, 896,        // payment on account passed on
    1926, 1927, 1928, 1929, 1930, 1931,  // promoter's contributions (launchers)
    954, 967, 978, 986, 991, 999,        // reductions of irregular income
    909, 912, 922, 936, 948, 957,        // social security
    994, 1012, 1021, 1027, 1030, 1919,   // union dues
    1004, 1016, 1024, 1033, 1035, 1920,  // professional association dues
    1009, 1037, 1039, 1042, 1044, 1921,  // legal defence
};
static_assert(std::size(kRdtoTrabajoCells) == kColumns * rdto_trabajo::kEntries);
constexpr int Cell(int column, int entry) { return kRdtoTrabajoCells[column * rdto_trabajo::kEntries + entry]; }

// Grid rows: the fields stacked under their group headings, the entries side by side.
constexpr int kGridRow[kColumns] = {0, 2, 3, 5, 6, 7, 9, 10, 11, 12, 13, 14};
constexpr blocks::F64 kAmount[kColumns] = {{0}, rdto_trabajo::MoneyPay, rdto_trabajo::Withholding, rdto_trabajo::InKind, rdto_trabajo::PaymentOnAccount, rdto_trabajo::PassedOn,
                                           rdto_trabajo::Contribution, rdto_trabajo::Irregular, rdto_trabajo::SocialSecurity, rdto_trabajo::UnionDues,
                                           rdto_trabajo::AssociationDues, rdto_trabajo::LegalDefence};
constexpr int kLabel[kColumns] = {95300, 95301, 95302, 95303, 95304, 95305, 95306, 95307, 95308, 95309, 95310, 95311};

constexpr ui::ControlDef EntryCell(int column, int entry) {
  if (column == kHolderCol)
    return {.id = Cell(column, entry), .kind = Ctl::Titular, .row = kGridRow[column], .col = entry + 1,
            .field = rdto_trabajo::Holder};
  if (column == kLauncherCol)
    return {.id = Cell(column, entry), .kind = Ctl::Launcher, .row = kGridRow[column], .col = entry + 1, .width = 8,
            .decimals = 2, .field = rdto_trabajo::Contribution, .table = "IDD_CONPROPP"};
  return {.id = Cell(column, entry), .kind = Ctl::Money, .row = kGridRow[column], .col = entry + 1, .width = 8,
          .decimals = 2, .field = kAmount[column]};
}

constexpr int kHeadings = 3, kButtons = 3, kExtra = 1;
constexpr std::size_t kControlCount = kColumns * (1 + rdto_trabajo::kEntries) + kHeadings + kExtra + kButtons;
constexpr std::array<ui::ControlDef, kControlCount> MakeControls() {
  std::array<ui::ControlDef, kControlCount> c{};
  std::size_t n = 0;
  for (int column = 0; column < kColumns; ++column) {
    c[n++] = {.kind = Ctl::Static, .textId = kLabel[column], .row = kGridRow[column], .col = 0};
    for (int e = 0; e < rdto_trabajo::kEntries; ++e) c[n++] = EntryCell(column, e);
  }
  c[n++] = {.kind = Ctl::Static, .textId = 95312, .row = 1, .col = 0, .colSpan = 7};
  c[n++] = {.kind = Ctl::Static, .textId = 95313, .row = 4, .col = 0, .colSpan = 7};
  c[n++] = {.kind = Ctl::Static, .textId = 95314, .row = 8, .col = 0, .colSpan = 7};
  c[n++] = {.id = CRdtoTrabajoDlg::kPrompt, .kind = Ctl::Legend, .row = 15, .col = 0, .colSpan = 7};
  c[n++] = {.id = ui::IDOK, .kind = Ctl::Ok, .textId = ui::kStrOkButton, .row = 16, .col = 4};
  c[n++] = {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 16, .col = 5};
  c[n++] = {.id = ui::kHelpButtonId, .kind = Ctl::Help, .textId = 91001, .row = 16, .col = 6};
  return c;
}
constexpr std::array<ui::ControlDef, kControlCount> kRdtoTrabajoControls = MakeControls();
constexpr ui::DialogTemplate kRdtoTrabajoTemplate{.id = CRdtoTrabajoDlg::kId, .captionId = 95299, .controls = kRdtoTrabajoControls, .helpTopic = 108};
constexpr ui::RowLayout kRdtoTrabajoLayout{.rows = rdto_trabajo::kEntries, .columns = kColumns, .first = 0, .stride = rdto_trabajo::kEntrySize,
                                .holder = rdto_trabajo::Holder.off, .cells = kRdtoTrabajoCells};

double RdtoTrabajoRound2(double x) { return ui::RoundToDecimals(x, 2); }

// One check of an entry: its code, whether it refuses (stop) or warns, and the cell of the amount
// it is about, where the keyboard goes to mend it.
struct EntryCheck {
  const char* code;
  bool error;
  int focusColumn;
  bool (*fails)(const std::uint8_t* e);
};
constexpr EntryCheck kChecks[] = {
    {"100R026", true, kPassedCol, [](const std::uint8_t* e) { return blocks::Cents(rdto_trabajo::PassedOn.get(e)) > blocks::Cents(rdto_trabajo::PaymentOnAccount.get(e)); }},
    {"100P018", false, kWithholdingCol,
     [](const std::uint8_t* e) { return RdtoTrabajoRound2(rdto_trabajo::MoneyPay.get(e) * 0.45) + 0.5 < rdto_trabajo::Withholding.get(e); }},
    {"100P019", false, kPaymentCol,
     [](const std::uint8_t* e) { return RdtoTrabajoRound2(rdto_trabajo::InKind.get(e) * 0.45) + 0.5 < rdto_trabajo::PaymentOnAccount.get(e); }},
    {"100P008", false, kIrregularCol, [](const std::uint8_t* e) {
       const double income = rdto_trabajo::MoneyPay.get(e) + rdto_trabajo::PaymentOnAccount.get(e) + rdto_trabajo::InKind.get(e) - rdto_trabajo::PassedOn.get(e);
       return RdtoTrabajoRound2(income * 0.75 + 0.5) < rdto_trabajo::Irregular.get(e);
     }},
    {"100P016", false, kSocialCol,
     [](const std::uint8_t* e) { return RdtoTrabajoRound2((rdto_trabajo::InKind.get(e) + rdto_trabajo::MoneyPay.get(e)) * 0.1) < rdto_trabajo::SocialSecurity.get(e); }},
    {"100P059", false, kSocialCol, [](const std::uint8_t* e) {
       return blocks::Cents(rdto_trabajo::MoneyPay.get(e), rdto_trabajo::InKind.get(e), rdto_trabajo::PaymentOnAccount.get(e)) -
                  blocks::Cents(rdto_trabajo::PassedOn.get(e)) <
              blocks::Cents(rdto_trabajo::SocialSecurity.get(e), rdto_trabajo::UnionDues.get(e), rdto_trabajo::LegalDefence.get(e),
                            rdto_trabajo::AssociationDues.get(e));
     }},
};
}  // namespace

CRdtoTrabajoDlg::CRdtoTrabajoDlg(const ui::AnnexArgs& args) : CAnnexRowsDlg(kRdtoTrabajoTemplate, rdto_trabajo::kBlockSize, kRdtoTrabajoLayout, args) {}

int CRdtoTrabajoDlg::CellId(int column, int entry) { return Cell(column, entry); }

void CRdtoTrabajoDlg::ClearRowControls(int row) {
  CAnnexRowsDlg::ClearRowControls(row);
  if (row < 0 || row >= rdto_trabajo::kEntries) return;
  rdto_trabajo::NestedAmount.set(Row(row), 0.0);
  rdto_trabajo::NestedRegime.set(Row(row), ' ');
}

void CRdtoTrabajoDlg::MoveRow(int destination, int source) {
  CAnnexRowsDlg::MoveRow(destination, source);
  if (destination == source || destination < 0 || source < 0 || destination >= rdto_trabajo::kEntries || source >= rdto_trabajo::kEntries)
    return;
  // The nested holder is rewritten from the entry's holder afterwards.
  rdto_trabajo::NestedAmount.set(Row(destination), rdto_trabajo::NestedAmount.get(Row(source)));
  rdto_trabajo::NestedRegime.set(Row(destination), rdto_trabajo::NestedRegime.get(Row(source)));
}

void CRdtoTrabajoDlg::EnableContributionLaunchers() {
  const bool lockedView = shownMember != doc::kFamilyUnit && Declaration().HouseholdHasSeveralHolders();
  for (int e = 0; e < rdto_trabajo::kEntries; ++e) {
    std::uint8_t* entry = Row(e);
    const int holder = rdto_trabajo::Holder.get(entry);
    bool enable = !(holder == 0 || holder == doc::kChild1 || holder == doc::kChild2);
    if (!enable) {
      rdto_trabajo::Contribution.set(entry, 0.0);
      std::memset(entry + rdto_trabajo::kNested, 0, annex::conpropp::kBlockSize);
    }
    if (lockedView) enable = false;
    if (auto* launcher = Item<CDialogLauncherEdit>(Cell(kLauncherCol, e))) {
      launcher->setEnabled(enable);
      if (launcher->Button()) launcher->Button()->setEnabled(enable);
    }
    rdto_trabajo::NestedHolder.set(entry, static_cast<std::uint8_t>(holder));
  }
}

void CRdtoTrabajoDlg::OnInitAnnex() {
  for (int e = 0; e < rdto_trabajo::kEntries; ++e)
    if (CEditEx* launcher = Edit(Cell(kLauncherCol, e))) launcher->HandOver(ui::RecordBytes{RowRef(e, rdto_trabajo::kNested, annex::conpropp::kBlockSize)});
  EnableContributionLaunchers();
}

int CRdtoTrabajoDlg::OnEditSetFocus(int id) {
  auto* prompt = Item<QLabel>(kPrompt);
  if (!prompt) return 1;
  const int column = GetColumnOfControl(id);
  if (column == kHolderCol) prompt->setText(GetHolderLegend());
  else if (column == kSocialCol) prompt->setText(platform::LoadString(55));
  else if (column == kIrregularCol) prompt->setText(platform::LoadString(60));
  else prompt->clear();
  return 1;
}

int CRdtoTrabajoDlg::OnEditKillFocus(int id) {
  if (!CAnnexRowsDlg::OnEditKillFocus(id)) return 0;
  const int column = GetColumnOfControl(id);
  if (column == kHolderCol) {
    if (auto* prompt = Item<QLabel>(kPrompt)) prompt->clear();
  } else if (column == kLauncherCol) {
    UpdateAll(false);
  }
  return 1;
}

int CRdtoTrabajoDlg::OnSubDialogValue(int id) {
  if (GetColumnOfControl(id) != kLauncherCol) return 0;
  const int e = GetRowOfControl(id);
  rdto_trabajo::Contribution.set(Row(e), rdto_trabajo::NestedAmount.get(Row(e)));
  UpdateAll(false);
  RefreshEnabledRows();
  EnableContributionLaunchers();
  return 1;
}

int CRdtoTrabajoDlg::OnEditValueChanged(int id) {
  const int result = CAnnexRowsDlg::OnEditValueChanged(id);
  EnableContributionLaunchers();
  UpdateAll(false);
  return result;
}

int CRdtoTrabajoDlg::ValidateEntries() {
  for (const EntryCheck& c : kChecks) {
    for (int e = 0; e < rdto_trabajo::kEntries; ++e) {
      if (!c.fails(Row(e))) continue;
      const QString code = QString::fromLatin1(c.code);
      QWidget* field = GetDlgItem(Cell(c.focusColumn, e));
      if (c.error) {
        ui::ShowMessage(this, code, platform::kIconHand);
        ui::KeyboardToFinding(field);
        return 0;
      }
      if (ui::ShowFinding(field, code, platform::kIconAsterisk) == kAnsCorregir) return 0;
    }
  }
  // Only one holder may carry promoter contributions under the spouse-contribution regime.
  // The holder to mend is that of the first entry of the second holder found.
  int holders = 0;
  int second = -1;
  for (int h = doc::kDeclarant; h <= doc::kChild2; ++h) {
    int first = -1;
    for (int e = 0; e < rdto_trabajo::kEntries && first < 0; ++e)
      if (rdto_trabajo::Holder.get(Row(e)) == h && rdto_trabajo::Contribution.get(Row(e)) > 0.0 &&
          rdto_trabajo::NestedRegime.get(Row(e)) == annex::conpropp::kSpouse)
        first = e;
    if (first < 0) continue;
    if (++holders == 2) second = first;
  }
  if (holders > 1) {
    ui::ShowMessage(this, QStringLiteral("100R020"), platform::kIconHand);
    ui::KeyboardToFinding(GetDlgItem(Cell(kHolderCol, second)));
    return 0;
  }
  return 1;
}
