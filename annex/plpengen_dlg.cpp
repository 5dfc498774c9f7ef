#include "annex/plpengen_dlg.h"

#include "tallyvex.h"

#include <QPushButton>

#include "blocks/cents.h"
#include "blocks/form100.h"
#include "platform/icons.h"
#include "platform/strings.h"
#include "ui/messages.h"

namespace {
using ui::Ctl;
namespace plpengen = annex::plpengen;
// The promoter's contributions of 2003 above the holder's limit, mended in the work income.
constexpr int kStrPromoterOverLimit = 99940;

constexpr ui::ControlDef kOwnControls[] = {
    {.kind = Ctl::Static, .textId = 95213, .row = 0, .col = 0},
    {.id = CPlpengenDlg::kExcess, .kind = Ctl::Money, .row = 0, .col = 1, .width = 8, .decimals = 2, .field = plpengen::Excess},
    {.kind = Ctl::Static, .textId = 95214, .row = 1, .col = 0},
    {.id = CPlpengenDlg::kYear, .kind = Ctl::Money, .row = 1, .col = 1, .width = 8, .decimals = 2, .field = plpengen::Year},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = ui::kStrOkButton, .row = 2, .col = 0},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 2, .col = 1},
    {.id = ui::kHelpButtonId, .kind = Ctl::Help, .textId = 91001, .row = 2, .col = 2},
};
constexpr ui::ControlDef kPromoterControls[] = {
    {.kind = Ctl::Static, .textId = 95215, .row = 0, .col = 0},
    {.id = CPlpengen2Dlg::kExcess, .kind = Ctl::Money, .row = 0, .col = 1, .width = 8, .decimals = 2,
     .field = plpengen::Excess},
    {.kind = Ctl::Static, .textId = 95216, .row = 1, .col = 0},
    // Carried over by the declaration from the work-income entries of regime 1.
    {.id = CPlpengen2Dlg::kYear, .kind = Ctl::Money, .row = 1, .col = 1, .width = 8, .decimals = 2, .field = plpengen::Year,
     .options = ui::kOptDisabled},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = ui::kStrOkButton, .row = 2, .col = 0},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 2, .col = 1},
    {.id = ui::kHelpButtonId, .kind = Ctl::Help, .textId = 91001, .row = 2, .col = 2},
};
constexpr ui::DialogTemplate kOwnTemplate{.id = CPlpengenDlg::kId, .captionId = 95210, .controls = kOwnControls,
                                          .helpTopic = 890};
constexpr ui::DialogTemplate kPromoterTemplate{.id = CPlpengen2Dlg::kId, .captionId = 95211,
                                               .controls = kPromoterControls, .helpTopic = 890};
}  // namespace

double annex::plpengen::LimitForHolder(const doc::DeclarationRef& open, int holder) {
  const std::uint8_t* declaration = open.Form100Block();
  if (!declaration || holder < doc::kDeclarant || holder > doc::kChild2) return 0.0;
  return DameCuantiaMaximaPlanPensiones(f100::personal::Age(holder - 1).get(declaration));
}

namespace annex {

CPensionLimitDlg::CPensionLimitDlg(const ui::DialogTemplate& tmpl, int year, bool carried, const ui::AnnexArgs& args)
    : CAnnexDlg(tmpl, plpengen::kBlockSize, args), year_(year), carried_(carried) {}

void CPensionLimitDlg::SetListItems(const ui::AnnexPointerList& list) {
  if (const auto holder = list.item1.Bytes(); !holder.empty()) holder_ = holder[0];
}

void CPensionLimitDlg::OnInitAnnex() {
  if (QWidget* ok = GetDlgItem(ui::IDOK)) ok->setEnabled(true);
}

int CPensionLimitDlg::ValidateLimit() {
  // A row without a holder has no limit to compare with.
  const double limit = plpengen::LimitForHolder(Declaration(), holder_);
  if (limit == 0.0 || blocks::Cents(limit) >= blocks::Cents(plpengen::Year.get(Data()))) return 1;
  // The promoter's amount is carried over from the work income and closed here: nothing in this
  // dialog mends it, so the user is told where it is mended instead of being offered Corregir.
  if (carried_) {
    ui::ShowPlain(this, windowTitle(), platform::LoadString(kStrPromoterOverLimit), platform::kIconAsterisk,
                  PlainButtons::Ok, kStrPromoterOverLimit);
    return 1;
  }
  return ui::ShowFinding(GetDlgItem(year_), QStringLiteral("100P050"), platform::kIconAsterisk) == kAnsCorregir ? 0 : 1;
}

}  // namespace annex

CPlpengenDlg::CPlpengenDlg(const ui::AnnexArgs& args) : CPensionLimitDlg(kOwnTemplate, kYear, false, args) {}
CPlpengen2Dlg::CPlpengen2Dlg(const ui::AnnexArgs& args) : CPensionLimitDlg(kPromoterTemplate, kYear, true, args) {}
