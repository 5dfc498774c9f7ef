#include "annex/conpropp_dlg.h"

#include "platform/icons.h"
#include "ui/messages.h"

namespace {
using ui::Ctl;
namespace conpropp = annex::conpropp;

constexpr ui::ControlDef kConproppControls[] = {
    {.kind = Ctl::Static, .textId = 95290, .row = 0, .col = 0},
    {.id = CConproppDlg::kAmount, .kind = Ctl::Money, .row = 0, .col = 1, .width = 8, .decimals = 2, .field = conpropp::Amount},
    {.kind = Ctl::Static, .textId = 95291, .row = 1, .col = 0},
    {.id = CConproppDlg::kRegime, .kind = Ctl::Lista, .row = 1, .col = 1, .width = 1, .field = conpropp::Regime, .table = "CONPROPE.TAB"},
    {.id = 30001, .kind = Ctl::GroupBox, .textId = 95292, .row = 2, .col = 0, .colSpan = 2},
    {.kind = Ctl::Static, .textId = 95293, .row = 0, .col = 0, .group = 30001},
    {.kind = Ctl::Static, .textId = 95294, .row = 1, .col = 0, .group = 30001},
    {.kind = Ctl::Static, .textId = 95295, .row = 2, .col = 0, .group = 30001},
    {.kind = Ctl::Static, .textId = 95296, .row = 3, .col = 0, .group = 30001},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = ui::kStrOkButton, .row = 3, .col = 0},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 3, .col = 1},
};
constexpr ui::DialogTemplate kConproppTemplate{.id = CConproppDlg::kId, .captionId = 95289, .controls = kConproppControls, .helpTopic = 890};

bool NoRegime(unsigned char k) { return k == ' ' || k == 0; }
int Ask(QWidget* parent, const char* code, int icon) { return ui::ShowMessage(parent, QString::fromLatin1(code), icon); }
}  // namespace

CConproppDlg::CConproppDlg(const ui::AnnexArgs& args) : CAnnexDlg(kConproppTemplate, conpropp::kBlockSize, args) {}

int CConproppDlg::OnEditValueChanged(int id) {
  if (id != kRegime) return 0;
  const std::uint8_t* declaration = Declaration().Form100Block();
  if (!declaration || conpropp::Regime.get(Data()) != conpropp::kSpouse) return 0;
  const std::uint8_t* spouse = declaration + conpropp::kSpouseRecord;
  // The spouse-contribution record already names this holder with contributions of its own.
  if (conpropp::Holder.get(spouse) != conpropp::Holder.get(Data()) || blocks::F64{8}.get(spouse) == 0.0) return 0;
  Ask(this, "100R094", platform::kIconHand);
  conpropp::Regime.set(Data(), ' ');
  UpdateAll(false);
  return 0;
}

int CConproppDlg::ValidateBlock() {
  const std::uint8_t* declaration = Declaration().Form100Block();
  const unsigned char k = conpropp::Regime.get(Data());
  const int h = conpropp::Holder.get(Data());
  const double amount = conpropp::Amount.get(Data());
  if (declaration) {
    const unsigned char civil = conpropp::CivilStatus.get(declaration);
    const bool joint = Declaration().Form100Joint();
    if (k == conpropp::kSpouse && (civil == conpropp::kSingle || civil == conpropp::kSeparated)) {
      Ask(this, "100R150", platform::kIconHand);
      return 0;
    }
    // Both warnings question the regime: Corregir goes there.
    QWidget* regime = GetDlgItem(kRegime);
    if (k == conpropp::kSpouse && (!joint || civil == conpropp::kWidowed) &&
        ui::ShowFinding(regime, QStringLiteral("100P087"), platform::kIconAsterisk) == kAnsCorregir)
      return 0;
    for (int holder : {doc::kDeclarant, doc::kSpouse})
      if (h == holder && k == conpropp::kDisabled && f100::personal::DisabilityCode(holder - 1).get(declaration) != '3' &&
          ui::ShowFinding(regime, QStringLiteral("100P057"), platform::kIconAsterisk) == kAnsCorregir)
        return 0;
  }
  if (amount != 0.0 && NoRegime(k)) {
    Ask(this, "100R028", platform::kIconHand);
    return 0;
  }
  if (amount == 0.0 && !NoRegime(k)) conpropp::Regime.set(Data(), 0);
  return 1;
}

bool CConproppDlg::ValidateOK() {
  if (ValidateBlock() == 1) return true;
  UpdateAll(false);
  return false;
}
