#include "annex/imasd_dlg.h"

#include <QGridLayout>
#include <QLabel>

#include "blocks/rounding.h"
#include "platform/strings.h"
#include "ui/typed_opening.h"

namespace {
using ui::Ctl;
namespace imasd = annex::imasd;

constexpr int kImasdCells[] = {CImasdDlg::kInnovationHolders[0], CImasdDlg::kInnovationHolders[1], CImasdDlg::kCommissioned[0], CImasdDlg::kCommissioned[1],
                          CImasdDlg::kOther[0], CImasdDlg::kOther[1], CImasdDlg::kInnovationDeductions[0], CImasdDlg::kInnovationDeductions[1]};
constexpr ui::RowLayout kImasdLayout{.rows = 2, .columns = 4, .first = imasd::kInnovationFirst, .stride = imasd::kInnovationSize,
                                .holder = 0, .cells = kImasdCells};

constexpr blocks::U8 ResearchHolderAt(int r) { return {imasd::kResearchSize * static_cast<std::size_t>(r)}; }
constexpr blocks::F64 ResearchAt(blocks::F64 field, int r) { return {field.off + imasd::kResearchSize * static_cast<std::size_t>(r)}; }

// Cells of the row matrix name their field in the first innovation row.
constexpr blocks::U8 FirstRow(blocks::U8 field) { return {imasd::kInnovationFirst + field.off}; }
constexpr blocks::F64 FirstRow(blocks::F64 field) { return {imasd::kInnovationFirst + field.off}; }

constexpr int kResearchGroup = 30083, kInnovationGroup = 30084;
#define QX_MONEY(ident, r, c, fld, g, opt) \
  {.id = ident, .kind = Ctl::Money, .row = r, .col = c, .group = g, .width = 8, .decimals = 2, .field = fld, .options = opt}
#define QX_RESEARCH(r)                                                                                          \
  {.id = CImasdDlg::kResearchHolders[r], .kind = Ctl::Titular, .row = (r) + 1, .col = 0, .group = kResearchGroup,       \
   .field = ResearchHolderAt(r)},                                                                               \
  QX_MONEY(CImasdDlg::kTotals[r], (r) + 1, 1, ResearchAt(imasd::Total, r), kResearchGroup, 0u),                             \
  QX_MONEY(CImasdDlg::kAverages[r], (r) + 1, 2, ResearchAt(imasd::Average, r), kResearchGroup, 0u),                         \
  QX_MONEY(CImasdDlg::kAdditional[r], (r) + 1, 3, ResearchAt(imasd::Additional, r), kResearchGroup, 0u),                    \
  QX_MONEY(CImasdDlg::kResearchDeductions[r], (r) + 1, 4, ResearchAt(imasd::ResearchDeduction, r), kResearchGroup, ui::kOptDisabled)
#define QX_INNOVATION(r)                                                                                        \
  {.id = CImasdDlg::kInnovationHolders[r], .kind = Ctl::Titular, .row = (r) + 1, .col = 0, .group = kInnovationGroup,   \
   .field = FirstRow(imasd::InnovationHolder)},                                                                               \
  QX_MONEY(CImasdDlg::kCommissioned[r], (r) + 1, 1, FirstRow(imasd::Commissioned), kInnovationGroup, 0u),                   \
  QX_MONEY(CImasdDlg::kOther[r], (r) + 1, 2, FirstRow(imasd::Other), kInnovationGroup, 0u),                                 \
  QX_MONEY(CImasdDlg::kInnovationDeductions[r], (r) + 1, 3, FirstRow(imasd::InnovationDeduction), kInnovationGroup, ui::kOptDisabled)
constexpr ui::ControlDef kImasdControls[] = {
    {.id = kResearchGroup, .kind = Ctl::GroupBox, .textId = 97881, .row = 0, .col = 0, .colSpan = 2},
    {.kind = Ctl::Static, .textId = 97861, .row = 0, .col = 0, .group = kResearchGroup},
    {.kind = Ctl::Static, .textId = 97882, .row = 0, .col = 1, .group = kResearchGroup},
    {.kind = Ctl::Static, .textId = 97871, .row = 0, .col = 2, .group = kResearchGroup},
    {.id = CImasdDlg::kAdditionalHeading, .kind = Ctl::Legend, .textId = 97883, .row = 0, .col = 3, .group = kResearchGroup},
    {.kind = Ctl::Static, .textId = 97874, .row = 0, .col = 4, .group = kResearchGroup},
    QX_RESEARCH(0), QX_RESEARCH(1),
    {.kind = Ctl::Static, .textId = 97884, .row = 3, .col = 0, .colSpan = 5, .group = kResearchGroup},
    {.id = kInnovationGroup, .kind = Ctl::GroupBox, .textId = 97885, .row = 1, .col = 0, .colSpan = 2},
    {.kind = Ctl::Static, .textId = 97861, .row = 0, .col = 0, .group = kInnovationGroup},
    {.kind = Ctl::Static, .textId = 97886, .row = 0, .col = 1, .group = kInnovationGroup},
    {.kind = Ctl::Static, .textId = 97887, .row = 0, .col = 2, .group = kInnovationGroup},
    {.kind = Ctl::Static, .textId = 97888, .row = 0, .col = 3, .group = kInnovationGroup},
    QX_INNOVATION(0), QX_INNOVATION(1),
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = ui::kStrOkButton, .row = 2, .col = 0},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 2, .col = 1},
};
#undef QX_INNOVATION
#undef QX_RESEARCH
#undef QX_MONEY
constexpr ui::DialogTemplate kImasdTemplate{.id = CImasdDlg::kId, .captionId = 97880, .controls = kImasdControls, .helpTopic = 598};

constexpr int kHigherAdditionalHeading = 354;
double ImasdRound2(double v) { return blocks::RoundToDecimals(v, 2); }
}  // namespace

CImasdDlg::CImasdDlg(const ui::AnnexArgs& args) : CAnnexRowsDlg(kImasdTemplate, imasd::kBlockSize, kImasdLayout, args) {}

void CImasdDlg::CalculateDeductions() {
  if (index != 1 && index != 2) return;
  const bool higher = index == 2;
  for (int r = 0; r < 2; ++r) {
    std::uint8_t* row = ResearchRow(r);
    const double t = imasd::Total.get(row), m = imasd::Average.get(row), a = imasd::Additional.get(row);
    const double deduction = higher ? (t > m ? (t - m) * 0.9 + a * 0.3 + m * 0.54 : a * 0.3 + t * 0.54)
                                    : (t > m ? (t - m) * 0.5 + a * 0.1 + m * 0.3 : a * 0.1 + t * 0.3);
    imasd::ResearchDeduction.set(row, ImasdRound2(deduction));
    std::uint8_t* innovation = Row(r);
    imasd::InnovationDeduction.set(innovation, ImasdRound2(imasd::Commissioned.get(innovation) * (higher ? 0.35 : 0.15)) +
                                               ImasdRound2(imasd::Other.get(innovation) * (higher ? 0.3 : 0.10)));
  }
}

QWidget* CImasdDlg::HolderAwaitedBy(const QWidget* field) const {
  const int id = ui::ControlId(field);
  for (int r = 0; r < 2; ++r)
    for (const int* column : {kTotals, kAverages, kAdditional})
      if (column[r] == id) {
        QWidget* holder = GetDlgItem(kResearchHolders[r]);
        const bool waits = holder && holder->isEnabled() &&
                           imasd::ResearchHolder.get(const_cast<CImasdDlg*>(this)->ResearchRow(r)) == 0;
        return waits ? holder : nullptr;
      }
  return CAnnexRowsDlg::HolderAwaitedBy(field);
}

void CImasdDlg::EnableResearchRow(int row, bool enable) {
  for (const int* column : {kTotals, kAverages, kAdditional})
    if (QWidget* w = GetDlgItem(column[row]); w && !ui::TypingAwaitedFigure(w)) w->setEnabled(enable && IsEditable());
}

void CImasdDlg::ClearResearchRow(int row) {
  std::uint8_t* r = ResearchRow(row);
  imasd::ResearchHolder.set(r, 0);
  for (const blocks::F64 field : {imasd::Total, imasd::Average, imasd::Additional}) field.set(r, 0.0);
}

void CImasdDlg::MoveResearchRow1Up() {
  std::uint8_t *to = ResearchRow(0), *from = ResearchRow(1);
  imasd::ResearchHolder.set(to, imasd::ResearchHolder.get(from));
  for (const blocks::F64 field : {imasd::Total, imasd::Average, imasd::Additional}) field.set(to, field.get(from));
}

// The second research row opens only after the first.
void CImasdDlg::UpdateResearchRows() {
  const bool first = imasd::ResearchHolder.get(ResearchRow(0)) != 0;
  EnableResearchRow(0, first);
  EnableResearchRow(1, first && imasd::ResearchHolder.get(ResearchRow(1)) != 0);
  if (QWidget* w = GetDlgItem(kResearchHolders[1])) w->setEnabled(first && IsEditable());
  for (const int* column : {kResearchDeductions, kInnovationDeductions})
    for (int r = 0; r < 2; ++r)
      if (QWidget* w = GetDlgItem(column[r])) w->setEnabled(false);
}

void CImasdDlg::OnInitAnnex() {
  // OK and Cancel side by side in the middle, at their own width.
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
    if (QWidget* ok = GetDlgItem(ui::IDOK)) grid->setAlignment(ok, Qt::AlignRight);
    if (QWidget* cancel = GetDlgItem(ui::IDCANCEL)) grid->setAlignment(cancel, Qt::AlignLeft);
  }
  if (index == 2)
    if (auto* heading = Item<QLabel>(kAdditionalHeading)) heading->setText(platform::LoadString(kHigherAdditionalHeading));
}

void CImasdDlg::RefreshEnabledRows() {
  CAnnexRowsDlg::RefreshEnabledRows();
  UpdateResearchRows();
}

void CImasdDlg::ResearchHolderStored(int id) {
  if (id == kResearchHolders[0] && imasd::ResearchHolder.get(ResearchRow(0)) == 0) {
    ClearResearchRow(0);
    if (imasd::ResearchHolder.get(ResearchRow(1)) != 0) {
      MoveResearchRow1Up();
      ClearResearchRow(1);
    }
  } else if (id == kResearchHolders[1] && imasd::ResearchHolder.get(ResearchRow(1)) == 0) {
    ClearResearchRow(1);
  }
  UpdateResearchRows();
}

void CImasdDlg::AfterChange() {
  CalculateDeductions();
  UpdateAll(false);
  UpdateResearchRows();
}

int CImasdDlg::OnEditKillFocus(int id) {
  if (!CAnnexRowsDlg::OnEditKillFocus(id)) return 0;
  UpdateAll(true);
  AfterChange();
  return 1;
}

int CImasdDlg::OnEditValueChanged(int id) {
  const int handled = CAnnexRowsDlg::OnEditValueChanged(id);
  UpdateAll(true);
  if (id == kResearchHolders[0] || id == kResearchHolders[1]) ResearchHolderStored(id);
  AfterChange();
  return handled;
}

int CImasdDlg::OnEditValueCleared(int id) {
  if (id != kResearchHolders[0] && id != kResearchHolders[1]) return CAnnexRowsDlg::OnEditValueCleared(id);
  UpdateAll(true);
  ResearchHolderStored(id);
  AfterChange();
  return 1;
}
