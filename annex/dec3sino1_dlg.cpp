#include "annex/dec3sino1_dlg.h"

#include "platform/icons.h"
#include "ui/messages.h"

namespace {
using ui::Ctl;
namespace dec3sino1 = annex::dec3sino1;
namespace hc = annex::holder_counts;

constexpr ui::ControlDef kDec3sino1Controls[] = {
    QX_HOLDER_COUNTS(1, 95607, 2),
    {.kind = Ctl::Static, .textId = 95608, .row = 2, .col = 0},
    {.id = CDec3sino1Dlg::kLivesWithBoth, .kind = Ctl::YesNo, .row = 2, .col = 2, .field = dec3sino1::LivesWithBoth},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = 61, .row = 3, .col = 1},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = 65, .row = 3, .col = 2},
    {.id = ui::kHelpButtonId, .kind = Ctl::Help, .textId = 91001, .row = 3, .col = 3},
};
constexpr ui::DialogTemplate kDec3sino1Template{.id = CDec3sino1Dlg::kId, .captionId = 95604, .controls = kDec3sino1Controls,
                                       .helpTopic = 947};
}  // namespace

CDec3sino1Dlg::CDec3sino1Dlg(const ui::AnnexArgs& args) : CAnnexDlg(kDec3sino1Template, dec3sino1::kBlockSize, args) {}

bool CDec3sino1Dlg::HasOwnChildren() { return hc::Declarant.get(Data()) + hc::Spouse.get(Data()) > 0.0; }

void CDec3sino1Dlg::ApplyLivesWithBoth() {
  hc::ApplyLivesWithBoth(*this, {hc::Declarant, hc::Spouse}, dec3sino1::LivesWithBoth, kLivesWithBoth);
}

int CDec3sino1Dlg::OnEditKillFocus(int id) {
  if (id != hc::kDeclarant && id != hc::kSpouse) return 0;
  UpdateAll(true);
  ApplyLivesWithBoth();
  UpdateAll(false);
  return 1;
}

bool CDec3sino1Dlg::ValidateOK() {
  if (HasOwnChildren() && dec3sino1::LivesWithBoth.get(Data()) == dec3sino1::kBlank) {
    ui::ShowMessage(this, QStringLiteral("100R104"), platform::kIconHand);
    if (QWidget* w = GetDlgItem(kLivesWithBoth)) w->setFocus();
    return false;
  }
  return true;
}
