#include "annex/pgacuinm_dlg.h"

#include <QLabel>


namespace {
using ui::Ctl;
namespace pgacuinm = annex::pgacuinm;

constexpr int kPgacuinmCells[] = {CPgacuinmDlg::kHolders[0],  CPgacuinmDlg::kHolders[1],  CPgacuinmDlg::kHolders[2],  CPgacuinmDlg::kHolders[3],  CPgacuinmDlg::kHolders[4],
                          CPgacuinmDlg::kCapital[0],  CPgacuinmDlg::kCapital[1],  CPgacuinmDlg::kCapital[2],  CPgacuinmDlg::kCapital[3],  CPgacuinmDlg::kCapital[4],
                          CPgacuinmDlg::kActivity[0], CPgacuinmDlg::kActivity[1], CPgacuinmDlg::kActivity[2], CPgacuinmDlg::kActivity[3], CPgacuinmDlg::kActivity[4]};
constexpr ui::RowLayout kPgacuinmLayout{.rows = pgacuinm::kRows, .columns = 3, .first = 0, .stride = pgacuinm::kRowSize, .holder = 0,
                                .cells = kPgacuinmCells};

#define QX_ROW(r)                                                                                              \
  {.id = CPgacuinmDlg::kHolders[r], .kind = Ctl::Titular, .row = (r) + 1, .col = 0, .field = pgacuinm::Holder},                  \
  {.id = CPgacuinmDlg::kCapital[r], .kind = Ctl::Money, .row = (r) + 1, .col = 1, .width = 8, .decimals = 2,              \
   .field = pgacuinm::OnCapitalIncome, .options = ui::kOptDisabled},                                                  \
  {.id = CPgacuinmDlg::kActivity[r], .kind = Ctl::Money, .row = (r) + 1, .col = 2, .width = 8, .decimals = 2,             \
   .field = pgacuinm::OnActivityIncome}
constexpr ui::ControlDef kPgacuinmControls[] = {
    {.kind = Ctl::Static, .textId = 95411, .row = 0, .col = 0},
    {.kind = Ctl::Static, .textId = 95412, .row = 0, .col = 1},
    {.kind = Ctl::Static, .textId = 95413, .row = 0, .col = 2},
    QX_ROW(0), QX_ROW(1), QX_ROW(2), QX_ROW(3), QX_ROW(4),
    {.id = CPgacuinmDlg::kLegend, .kind = Ctl::Legend, .row = 6, .col = 0, .colSpan = 3},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = 61, .row = 7, .col = 0},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = 65, .row = 7, .col = 1},
    {.id = ui::kHelpButtonId, .kind = Ctl::Help, .textId = 91001, .row = 7, .col = 2},
};
#undef QX_ROW
constexpr ui::DialogTemplate kPgacuinmTemplate{.id = CPgacuinmDlg::kId, .captionId = 95410, .controls = kPgacuinmControls, .helpTopic = 515};
}  // namespace

CPgacuinmDlg::CPgacuinmDlg(const ui::AnnexArgs& args) : CAnnexRowsDlg(kPgacuinmTemplate, pgacuinm::kBlockSize, kPgacuinmLayout, args) {}

void CPgacuinmDlg::RefreshEnabledRows() {
  CAnnexRowsDlg::RefreshEnabledRows();
  UpdateEnabledCells();
}

void CPgacuinmDlg::UpdateEnabledCells() {
  for (int id : kCapital)
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(false);
  if (Declaration().ShownMember() == 0 || !IsEditable()) return;
  for (int r = 0; r < pgacuinm::kRows; ++r) {
    if (pgacuinm::OnCapitalIncome.get(Row(r)) == 0.0) continue;
    if (QWidget* w = GetDlgItem(kHolders[r])) w->setEnabled(false);
    if (pgacuinm::Holder.get(Row(r)) == 1)
      if (QWidget* w = GetDlgItem(kActivity[r])) w->setEnabled(false);
  }
}

int CPgacuinmDlg::OnEditSetFocus(int id) {
  if (GetColumnOfControl(id) == 0)
    if (auto* legend = Item<QLabel>(kLegend)) legend->setText(GetHolderLegend());
  return 1;
}

int CPgacuinmDlg::OnEditValueChanged(int id) {
  const int handled = CAnnexRowsDlg::OnEditValueChanged(id);
  UpdateEnabledCells();
  return handled;
}
