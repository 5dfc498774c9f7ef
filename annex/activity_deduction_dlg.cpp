/*
 * Computes two deductions by holder, for professional training and for information technology, in
 * a grid of two rows and four columns. Both dialogs share the layout and the handling of focus,
 * and differ in headings and formula. An edit is stored into the rows, the deduction is worked out
 * there and the controls are reloaded; the deduction boxes are then disabled again. The technology
 * dialog also adds up the declaration's yields by holder, to limit one base and to check both.
 */
#include "annex/activity_deduction_dlg.h"

#include <QLabel>

#include <algorithm>
#include <array>
#include <initializer_list>

#include "blocks/form100.h"
#include "blocks/rounding.h"
#include "platform/icons.h"
#include "tallyvex.h"
#include "ui/messages.h"

namespace {
using ui::Ctl;
namespace activity_deduction = annex::activity_deduction;

// Listed column by column, with both rows of a column together: the cell of a row is at column * 2
// + row, so kSecond[1] stands at 2 * 2 + 1 = 5. Keep this order when adding a column.
constexpr int kActivityDeductionCells[] = {CActivityDeductionDlg::kHolders[0], CActivityDeductionDlg::kHolders[1], CActivityDeductionDlg::kFirst[0],       CActivityDeductionDlg::kFirst[1],
                          CActivityDeductionDlg::kSecond[0],  CActivityDeductionDlg::kSecond[1],  CActivityDeductionDlg::kDeductions[0], CActivityDeductionDlg::kDeductions[1]};
constexpr ui::RowLayout kActivityDeductionLayout{.rows = activity_deduction::kRows, .columns = 4, .first = 0, .stride = activity_deduction::kRowSize, .holder = 0,
                                .cells = kActivityDeductionCells};

// Row 0 of the grid holds the headings, hence the (r) + 1. The deduction is computed, so its box
// starts disabled.
#define QX_ROW(r)                                                                                              \
  {.id = CActivityDeductionDlg::kHolders[r], .kind = Ctl::Titular, .row = (r) + 1, .col = 0, .field = activity_deduction::Holder},                   \
  {.id = CActivityDeductionDlg::kFirst[r], .kind = Ctl::Money, .row = (r) + 1, .col = 1, .width = 8, .decimals = 2, .field = activity_deduction::First}, \
  {.id = CActivityDeductionDlg::kSecond[r], .kind = Ctl::Money, .row = (r) + 1, .col = 2, .width = 8, .decimals = 2, .field = activity_deduction::Second}, \
  {.id = CActivityDeductionDlg::kDeductions[r], .kind = Ctl::Money, .row = (r) + 1, .col = 3, .width = 8, .decimals = 2,             \
   .field = activity_deduction::Deduction, .options = ui::kOptDisabled}
// The two tables differ only in the headings of the middle columns; ids and fields are the same,
// which lets the base class serve both.
#define QX_TABLE(name, first, second)                                                 \
  constexpr ui::ControlDef name[] = {                                                 \
      {.kind = Ctl::Static, .textId = 97861, .row = 0, .col = 0},                     \
      {.kind = Ctl::Static, .textId = first, .row = 0, .col = 1},                     \
      {.kind = Ctl::Static, .textId = second, .row = 0, .col = 2},                    \
      {.kind = Ctl::Static, .textId = 97874, .row = 0, .col = 3},                     \
      QX_ROW(0),                                                                      \
      QX_ROW(1),                                                                      \
      {.id = CActivityDeductionDlg::kPrompt, .kind = Ctl::Legend, .row = 3, .col = 0, .colSpan = 4},      \
      {.id = ui::IDOK, .kind = Ctl::Ok, .textId = ui::kStrOkButton, .row = 4, .col = 2}, \
      {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 4, .col = 3}, \
  }
QX_TABLE(kTrainingControls, 97870, 97871);
QX_TABLE(kTechnologyControls, 97872, 97873);
#undef QX_TABLE
#undef QX_ROW
constexpr ui::DialogTemplate kTraining{.id = CFormprofDlg::kId, .captionId = 97875, .controls = kTrainingControls,
                                       .helpTopic = 598};
constexpr ui::DialogTemplate kTechnology{.id = CGtotecinfDlg::kId, .captionId = 97876,
                                         .controls = kTechnologyControls, .helpTopic = 592};

using Vec = std::array<double, 5>;

// The activity rows of the declaration that hold yields by holder.
struct Rows {
  // Byte offset of the section's first row in the declaration block, and the length of one row.
  std::size_t first, size;
};
constexpr Rows kE1{f100::SectionE1.offset, 288}, kE4{f100::SectionE4.offset, 1416}, kE5{f100::SectionE5.offset, 2056},
    kF1{f100::SectionF1.offset, 184}, kF2{f100::SectionF2.offset, 216};

// Adds each row's amount (`amount` of the row, 0 where `taken` says no) by its holder code, as the
// calculation library does.
template <class Amount>
void AddRows(Vec& v, const std::uint8_t* decl, Rows rows, Amount amount) {
  // Each section is read as six consecutive rows. Row 2 of kF1, for instance, starts 2 * 184 = 368
  // bytes after the section's offset.
  for (int r = 0; r < 6; ++r) {
    const std::uint8_t* row = decl + rows.first + rows.size * static_cast<std::size_t>(r);
    // A fresh array for each row, added to v afterwards, so that v gathers the sums over rows and
    // over successive calls for several sections.
    Vec one{};
    SumaASuTitular(one.data(), 5, static_cast<int>(row[0]), amount(row), -1);
    for (int k = 0; k < 5; ++k) v[k] += one[k];
  }
}
double At(const std::uint8_t* row, std::size_t off) { return blocks::F64{off}.get(row); }
}  // namespace

CActivityDeductionDlg::CActivityDeductionDlg(const ui::DialogTemplate& tmpl, const ui::AnnexArgs& args)
    : CAnnexRowsDlg(tmpl, activity_deduction::kBlockSize, kActivityDeductionLayout, args) {}

// The base class handles whole rows, deduction included, so this is repeated after its calls to
// keep the computed boxes closed to typing.
void CActivityDeductionDlg::DisableDeductions() {
  for (int id : kDeductions)
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(false);
}

void CActivityDeductionDlg::OnInitAnnex() { DisableDeductions(); }

void CActivityDeductionDlg::RefreshEnabledRows() {
  CAnnexRowsDlg::RefreshEnabledRows();
  DisableDeductions();
}

int CActivityDeductionDlg::OnEditSetFocus(int id) {
  if (auto* prompt = Item<QLabel>(kPrompt)) {
    // Column 0 is the holder's; the legend of holder codes is shown only while one of those cells
    // has the focus.
    if (GetColumnOfControl(id) == 0) prompt->setText(GetHolderLegend());
    else prompt->clear();
  }
  return 1;
}

// ---------------------------------------------------------------- professional training

CFormprofDlg::CFormprofDlg(const ui::AnnexArgs& args) : CActivityDeductionDlg(kTraining, args) {}

void CFormprofDlg::CalculateDeduction() {
  // With any other index the deductions already in the rows stay as they are.
  if (index != 1 && index != 2) return;
  const double above = index == 1 ? 0.10 : 0.30, base = index == 1 ? 0.05 : 0.25;
  for (int r = 0; r < activity_deduction::kRows; ++r) {
    std::uint8_t* row = Row(r);
    const double e = activity_deduction::First.get(row), m = activity_deduction::Second.get(row);
    // The part of First above Second earns the higher rate, and the rest the base rate. With index
    // 1, 1000 against 600 gives 400 * 0.10 + 600 * 0.05 = 70, while 500 against 600 gives 500 *
    // 0.05 = 25.
    activity_deduction::Deduction.set(row, blocks::RoundToDecimals(e > m ? (e - m) * above + m * base : e * base, 2));
  }
  UpdateAll(false);
}

int CFormprofDlg::OnEditKillFocus(int id) {
  if (!CActivityDeductionDlg::OnEditKillFocus(id)) return 0;
  DisableDeductions();
  // CalculateDeduction reads the rows and not the controls, so the typed figures have to be stored
  // first.
  UpdateAll(true);
  CalculateDeduction();
  return 1;
}

// The deduction is not recalculated here; it follows when the edit loses the focus.
int CFormprofDlg::OnEditValueChanged(int id) {
  if (!CActivityDeductionDlg::OnEditValueChanged(id)) return 0;
  DisableDeductions();
  return 1;
}

// ---------------------------------------------------------------- information technology

CGtotecinfDlg::CGtotecinfDlg(const ui::AnnexArgs& args) : CActivityDeductionDlg(kTechnology, args) {}

void CGtotecinfDlg::CalculateDeduction() {
  // Stores the edits first, because the holders and bases below are read from the rows.
  UpdateAll(true);
  Vec s{};
  if (const std::uint8_t* decl = Declaration().Form100Block()) {
    AddRows(s, decl, kE4, [](const std::uint8_t* row) { return At(row, 1392); });
    AddRows(s, decl, kE5, [](const std::uint8_t* row) { return At(row, 2032); });
    // An F1 row counts here only when its byte 105 is set.
    AddRows(s, decl, kF1, [](const std::uint8_t* row) { return row[105] != 0 ? At(row, 112) : 0.0; });
  }
  // Done after adding up, so one row's loss still reduces another row's gain for the same holder.
  // A negative total would otherwise win the min below and eat into the First base.
  for (double& v : s) v = std::max(v, 0.0);
  // An index other than 1 or 2 gives a rate of 0, which sets the deductions to 0.
  const double rate = index == 1 ? 0.1 : index == 2 ? 0.3 : 0.0;
  for (int r = 0; r < activity_deduction::kRows; ++r) {
    std::uint8_t* row = Row(r);
    const int h = activity_deduction::Holder.get(row);
    // A row without a holder from 1 to 5 keeps its deduction; its code would index outside s.
    if (h < 1 || h > 5) continue;
    // Second counts only up to the holder's yields, and not at all without a declaration block.
    // With index 2, First 1000, Second 500 and yields of 300, the deduction is (1000 + 300) * 0.3
    // = 390.
    const double objective = std::min(activity_deduction::Second.get(row), s[static_cast<std::size_t>(h - 1)]);
    activity_deduction::Deduction.set(row, blocks::RoundToDecimals((activity_deduction::First.get(row) + objective) * rate, 2));
  }
  UpdateAll(false);
}

// Refuses a positive base whose holder has no yields of the matching sort, stopping at the first
// case found. Second is checked before First, and holders in order from 1 to 5. Without a
// declaration block all yields are 0, so any positive base with a valid holder is refused.
bool CGtotecinfDlg::CheckBases() {
  const std::uint8_t* decl = Declaration().Form100Block();
  Vec objective{}, direct{};
  if (decl) {
    // The E4 and E5 amounts come from other offsets than in CalculateDeduction, so the two sums
    // are not interchangeable.
    AddRows(objective, decl, kE4, [](const std::uint8_t* row) { return At(row, 1272); });
    AddRows(objective, decl, kE5, [](const std::uint8_t* row) { return At(row, 1832); });
    AddRows(objective, decl, kF1, [](const std::uint8_t* row) { return row[105] != 0 ? At(row, 112) : 0.0; });
    AddRows(direct, decl, kF2, [](const std::uint8_t* row) { return row[10] == '1' ? 0.0 : At(row, 16); });
    // Byte 105 sends an F1 row to one side or the other, never to both; with bytes 104 and 105
    // both 0 it counts in neither.
    AddRows(direct, decl, kF1, [](const std::uint8_t* row) { return row[105] == 0 && row[104] != 0 ? At(row, 112) : 0.0; });
    AddRows(direct, decl, kE1, [](const std::uint8_t* row) { return At(row, 88); });
  }
  struct Check {
    blocks::F64 base;
    const Vec& yields;
    const char* code;
  };
  for (const Check& c : {Check{activity_deduction::Second, objective, "100R059"}, Check{activity_deduction::First, direct, "100R060"}})
    for (int h = 1; h <= 5; ++h)
      for (int r = 0; r < activity_deduction::kRows; ++r) {
        const std::uint8_t* row = Row(r);
        // Only a total of exactly 0 is refused; a holder with a loss passes.
        if (activity_deduction::Holder.get(row) == h && c.base.get(row) > 0 && c.yields[static_cast<std::size_t>(h - 1)] == 0.0) {
          ui::ShowMessage(this, QString::fromLatin1(c.code), platform::kIconHand);
          return false;
        }
      }
  return true;
}

int CGtotecinfDlg::OnEditKillFocus(int id) {
  if (!CActivityDeductionDlg::OnEditKillFocus(id)) return 0;
  // No separate store is needed before this call, since CalculateDeduction begins with one.
  CalculateDeduction();
  DisableDeductions();
  return 1;
}

// Unlike the training dialog, this one recalculates on every change, since a new holder code also
// changes the yields that limit Second.
int CGtotecinfDlg::OnEditValueChanged(int id) {
  if (!CActivityDeductionDlg::OnEditValueChanged(id)) return 0;
  CalculateDeduction();
  DisableDeductions();
  return 1;
}
