#include "annex/aragon1_dlg.h"

#include "platform/icons.h"
#include "ui/messages.h"

namespace {
using ui::Ctl;
namespace aragon1 = annex::aragon1;
namespace hc = annex::holder_counts;

constexpr ui::ControlDef kAragon1Controls[] = {
    QX_HOLDER_COUNTS(1, 97941, 2),
    {.kind = Ctl::Static, .textId = 95661, .row = 2, .col = 0},
    {.id = CAragon1Dlg::kPersonsDeclarant, .kind = Ctl::Money, .row = 2, .col = 2, .width = 1, .decimals = 0,
     .field = aragon1::PersonsDeclarant},
    {.id = CAragon1Dlg::kPersonsSpouse, .kind = Ctl::Money, .row = 2, .col = 3, .width = 1, .decimals = 0,
     .field = aragon1::PersonsSpouse, .options = ui::kOptSpouse},
    {.kind = Ctl::Static, .textId = 97942, .row = 3, .col = 0, .colSpan = 3},
    {.id = CAragon1Dlg::kFamilyBase, .kind = Ctl::Box, .row = 3, .col = 3, .width = 1, .field = aragon1::FamilyBase},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = 61, .row = 4, .col = 1},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = 65, .row = 4, .col = 2},
    {.id = ui::kHelpButtonId, .kind = Ctl::Help, .textId = 91001, .row = 4, .col = 3},
};
constexpr ui::DialogTemplate kAragon1Template{.id = CAragon1Dlg::kId, .captionId = 97943, .controls = kAragon1Controls, .helpTopic = 548};
}  // namespace

CAragon1Dlg::CAragon1Dlg(const ui::AnnexArgs& args) : CAnnexDlg(kAragon1Template, aragon1::kBlockSize, args) {}

void CAragon1Dlg::OnInitAnnex() {
  const bool joint = Declaration().Form100Joint();
  if (joint)
    if (QWidget* w = GetDlgItem(kFamilyBase)) w->setEnabled(false);
  hc::ApplyPersonsRule(*this, hc::Declarant, aragon1::PersonsDeclarant, kPersonsDeclarant);
  hc::ApplyPersonsRule(*this, hc::Spouse, aragon1::PersonsSpouse, kPersonsSpouse);
}

int CAragon1Dlg::OnEditKillFocus(int id) {
  if (id != hc::kDeclarant && id != hc::kSpouse) return 0;
  UpdateAll(true);
  if (id == hc::kDeclarant) hc::ApplyPersonsRule(*this, hc::Declarant, aragon1::PersonsDeclarant, kPersonsDeclarant);
  else hc::ApplyPersonsRule(*this, hc::Spouse, aragon1::PersonsSpouse, kPersonsSpouse);
  UpdateAll(false);
  return 1;
}

int CAragon1Dlg::OnEditValueChanged(int id) {
  if (id != kFamilyBase) return 0;
  if (QWidget* w = GetDlgItem(kFamilyBase)) w->setFocus();
  UpdateAll(false);
  return 1;
}

bool CAragon1Dlg::ValidateOK() {
  const std::uint8_t* b = Data();
  if ((hc::Declarant.get(b) > 0 && aragon1::PersonsDeclarant.get(b) == 0) || (hc::Spouse.get(b) > 0 && aragon1::PersonsSpouse.get(b) == 0)) {
    ui::ShowMessage(this, QStringLiteral("100R084"), platform::kIconHand);
    return false;
  }
  return true;
}
