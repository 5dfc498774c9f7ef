#include "annex/tipoactividad_dlg.h"

#include "annex/activity_rows.h"
#include "platform/icons.h"
#include "ui/messages.h"

namespace {
using ui::Ctl;
namespace tipoactividad = annex::tipoactividad;
namespace rows = annex::activity_rows;
constexpr int kRegimeBox = 30080;

constexpr ui::ControlDef kTipoactividadControls[] = {
    {.id = kRegimeBox, .kind = Ctl::GroupBox, .textId = 97841, .row = 0, .col = 0, .colSpan = 2},
    {.kind = Ctl::Static, .textId = 97842, .row = 0, .col = 0, .group = kRegimeBox},
    {.id = CTipoactividadDlg::kDirect, .kind = Ctl::Box, .row = 0, .col = 1, .group = kRegimeBox, .width = 1, .field = tipoactividad::Direct},
    {.kind = Ctl::Static, .textId = 97843, .row = 1, .col = 0, .group = kRegimeBox},
    {.id = CTipoactividadDlg::kObjective, .kind = Ctl::Box, .row = 1, .col = 1, .group = kRegimeBox, .width = 1, .field = tipoactividad::Objective},
    {.kind = Ctl::Static, .textId = 97844, .row = 1, .col = 0},
    {.id = CTipoactividadDlg::kNetYield, .kind = Ctl::Money, .row = 1, .col = 1, .width = 8, .decimals = 2, .field = tipoactividad::NetYield,
     .options = ui::kOptNegatives},
    {.kind = Ctl::Static, .textId = 97845, .row = 2, .col = 0},
    {.id = CTipoactividadDlg::kPayments, .kind = Ctl::Money, .row = 2, .col = 1, .width = 8, .decimals = 2, .field = tipoactividad::FractionalPayments},
    {.kind = Ctl::Static, .textId = 97846, .row = 3, .col = 0, .colSpan = 2},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = ui::kStrOkButton, .row = 4, .col = 0},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 4, .col = 1},
};
constexpr ui::DialogTemplate kTipoactividadTemplate{.id = CTipoactividadDlg::kId, .captionId = 97840, .controls = kTipoactividadControls, .helpTopic = 361};
}  // namespace

CTipoactividadDlg::CTipoactividadDlg(const ui::AnnexArgs& args) : CAnnexDlg(kTipoactividadTemplate, tipoactividad::kBlockSize, args) {}

void CTipoactividadDlg::OtherMark(int id, bool set) {
  const blocks::U8 other = id == kObjective ? tipoactividad::Direct : tipoactividad::Objective;
  other.set(Data(), set ? 0 : 1);
  UpdateAll(false);
  if (QWidget* mark = GetDlgItem(id)) mark->setFocus();
}

int CTipoactividadDlg::OnEditValueChanged(int id) {
  if (id != kDirect && id != kObjective) return 0;
  const blocks::U8 touched = id == kObjective ? tipoactividad::Objective : tipoactividad::Direct;
  OtherMark(id, touched.get(Data()) != 0);
  return 1;
}

int CTipoactividadDlg::OnEditValueCleared(int id) {
  if (id != kDirect && id != kObjective) return 0;
  OtherMark(id, false);
  return 1;
}

int CTipoactividadDlg::OnEditKillFocus(int id) {
  if (id != kNetYield) return 0;
  UpdateAll(true);
  if (tipoactividad::NetYield.get(Data()) == 0.0) {
    tipoactividad::Direct.set(Data(), 0);
    tipoactividad::Objective.set(Data(), 0);
  }
  UpdateAll(false);
  return 1;
}

bool CTipoactividadDlg::ValidateOK() {
  const std::uint8_t* b = Data();
  if (tipoactividad::NetYield.get(b) != 0.0 && tipoactividad::Direct.get(b) == 0 && tipoactividad::Objective.get(b) == 0) {
    ui::ShowMessage(this, QStringLiteral("100R138"), platform::kIconHand);
    return false;
  }
  return true;
}

// The payments go to every other attributed-income row of the same holder, handed to the
// declaration on OK together with the block, which brings them to the edited row: a change of
// that row's record would have the page show it anew from the declaration, losing the block.
void CTipoactividadDlg::OnOK() {
  UpdateAll(true);
  if (!ValidateOK()) return;
  if (const std::uint8_t* declaration = holder_ != 0 && !ReadOnlyView() ? DeclarationBlock() : nullptr)
    rows::SetHolderPayments(DeclarationChanges(), declaration, rows::kAttributed, holder_,
                            tipoactividad::FractionalPayments.get(Data()), row_);
  CTemplateDlg::OnOK();
}
