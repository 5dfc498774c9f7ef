#include "annex/deportistas_dlg.h"

#include "blocks/cents.h"
#include "platform/icons.h"
#include "ui/messages.h"

namespace {
using ui::Ctl;
namespace deportistas = annex::deportistas;

// The two rows stand side by side, their fields stacked under one label each.
constexpr ui::ControlDef kDeportistasControls[] = {
    {.kind = Ctl::Static, .textId = 95251, .row = 0, .col = 0},
    {.id = CDeportistasDlg::kHolder1, .kind = Ctl::Titular, .row = 0, .col = 1, .field = deportistas::Holder},
    {.id = CDeportistasDlg::kHolder2, .kind = Ctl::Titular, .row = 0, .col = 2, .field = deportistas::Holder},
    {.kind = Ctl::Static, .textId = 95252, .row = 1, .col = 0},
    {.id = CDeportistasDlg::kOwn1, .kind = Ctl::Money, .row = 1, .col = 1, .width = 8, .decimals = 2, .field = deportistas::Own},
    {.id = CDeportistasDlg::kOwn2, .kind = Ctl::Money, .row = 1, .col = 2, .width = 8, .decimals = 2, .field = deportistas::Own},
    {.kind = Ctl::Static, .textId = 95253, .row = 2, .col = 0},
    {.id = CDeportistasDlg::kPromoter1, .kind = Ctl::Money, .row = 2, .col = 1, .width = 8, .decimals = 2, .field = deportistas::Promoter,
     .options = ui::kOptDisabled},
    {.id = CDeportistasDlg::kPromoter2, .kind = Ctl::Money, .row = 2, .col = 2, .width = 8, .decimals = 2, .field = deportistas::Promoter,
     .options = ui::kOptDisabled},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = ui::kStrOkButton, .row = 3, .col = 1},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 3, .col = 2},
};
constexpr ui::DialogTemplate kDeportistasTemplate{.id = CDeportistasDlg::kId, .captionId = 95250, .controls = kDeportistasControls, .helpTopic = 445};
constexpr int kDeportistasCells[] = {CDeportistasDlg::kHolder1, CDeportistasDlg::kHolder2, CDeportistasDlg::kOwn1, CDeportistasDlg::kOwn2, CDeportistasDlg::kPromoter1, CDeportistasDlg::kPromoter2};
constexpr ui::RowLayout kDeportistasLayout{.rows = deportistas::kRows, .columns = 3, .first = 0, .stride = deportistas::kRowSize,
                                .holder = deportistas::Holder.off, .cells = kDeportistasCells};
constexpr int kDeportistasHolders[] = {CDeportistasDlg::kHolder1, CDeportistasDlg::kHolder2};
}  // namespace

CDeportistasDlg::CDeportistasDlg(const ui::AnnexArgs& args) : CAnnexRowsDlg(kDeportistasTemplate, deportistas::kBlockSize, kDeportistasLayout, args) {}

void CDeportistasDlg::RefreshEnabledRows() {
  CAnnexRowsDlg::RefreshEnabledRows();
  for (int id : {kPromoter1, kPromoter2})
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(false);
  for (int r = 0; r < deportistas::kRows; ++r)
    if (QWidget* w = GetDlgItem(kDeportistasHolders[r])) w->setEnabled(IsEditable() && deportistas::Promoter.get(Row(r)) == 0.0);
  if (binder_.IsBound()) UpdateAll(false);
}

int CDeportistasDlg::OnEditValueChanged(int id) {
  CAnnexRowsDlg::OnEditValueChanged(id);
  const int row = id == kHolder1 ? 0 : id == kHolder2 ? 1 : -1;
  // The two rows never share a holder: the row just given the other's holder is freed.
  if (row >= 0 && deportistas::Holder.get(Row(0)) != 0 && deportistas::Holder.get(Row(0)) == deportistas::Holder.get(Row(1))) {
    deportistas::Holder.set(Row(row), 0);
    deportistas::Own.set(Row(row), 0.0);
    UpdateAll(false);
    RefreshEnabledRows();
  }
  return 1;
}

int CDeportistasDlg::ValidateRows() {
  for (int r = 0; r < deportistas::kRows; ++r) {
    if (blocks::Cents(deportistas::Own.get(Row(r)), deportistas::Promoter.get(Row(r))) <= blocks::Cents(deportistas::kLimit)) continue;
    // The row's own contribution is the figure the user can mend; the promoter's is read only.
    return ui::ShowFinding(GetDlgItem(r == 0 ? kOwn1 : kOwn2), QStringLiteral("100P074"), platform::kIconAsterisk) == kAnsCorregir ? 0 : 1;
  }
  return 1;
}

// Rows with a holder and no amounts keep their holder. A read-only view's working copy (other
// members' rows dropped) never replaces the block.
void CDeportistasDlg::OnOK() {
  UpdateAll(true);
  if (ValidateRows() != 1) return;
  if (IsEditable()) block_.Assign(working_.Bytes());
  CTemplateDlg::OnOK();
}
