#include "annex/autonom5g_dlg.h"

#include "annex/holder_counts.h"
#include "platform/icons.h"
#include "ui/messages.h"

namespace {
using ui::Ctl;
namespace autonom5g = annex::autonom5g;
using annex::holder_counts::ApplyLivesWithBoth;
constexpr int kMultiple[3] = {24663, 24665, 24666};

constexpr ui::ControlDef kAutonom5gControls[] = {
    QX_HOLDER_HEADINGS,
    QX_HOLDER_ROW(1, 95655, 2, autonom5g::Common2003, autonom5g::Declarant2003, autonom5g::Spouse2003, 24625, 392, 393),
    {.kind = Ctl::Static, .textId = 95654, .row = 2, .col = 0},
    {.id = CAutonom5GDlg::kLivesWithBoth2003, .kind = Ctl::YesNo, .row = 2, .col = 2, .field = autonom5g::LivesWithBoth2003},
    QX_HOLDER_ROW(3, 95657, 2, autonom5g::MultipleCommon, autonom5g::MultipleDeclarant, autonom5g::MultipleSpouse, kMultiple[0], kMultiple[1],
                  kMultiple[2]),
    QX_HOLDER_ROW(4, 95656, 2, autonom5g::CommonEarlier, autonom5g::DeclarantEarlier, autonom5g::SpouseEarlier, 395, 396, 397),
    {.kind = Ctl::Static, .textId = 95654, .row = 5, .col = 0},
    {.id = CAutonom5GDlg::kLivesWithBothEarlier, .kind = Ctl::YesNo, .row = 5, .col = 2,
     .field = autonom5g::LivesWithBothEarlier},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = 61, .row = 6, .col = 1},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = 65, .row = 6, .col = 2},
    {.id = ui::kHelpButtonId, .kind = Ctl::Help, .textId = 91001, .row = 6, .col = 3},
};
constexpr ui::DialogTemplate kAutonom5gTemplate{.id = CAutonom5GDlg::kId, .captionId = 95603, .controls = kAutonom5gControls,
                                       .helpTopic = 577};
}  // namespace

CAutonom5GDlg::CAutonom5GDlg(const ui::AnnexArgs& args) : CAnnexDlg(kAutonom5gTemplate, autonom5g::kBlockSize, args) {}

void CAutonom5GDlg::OnInitAnnex() {
  ApplyLivesWithBoth(*this, {autonom5g::Declarant2003, autonom5g::Spouse2003}, autonom5g::LivesWithBoth2003, kLivesWithBoth2003);
  ApplyLivesWithBoth(*this, {autonom5g::DeclarantEarlier, autonom5g::SpouseEarlier}, autonom5g::LivesWithBothEarlier, kLivesWithBothEarlier);
}

int CAutonom5GDlg::OnEditKillFocus(int id) {
  if (id != 392 && id != 393 && id != 396 && id != 397) return 0;
  UpdateAll(true);
  if (id == 392 || id == 393)
    ApplyLivesWithBoth(*this, {autonom5g::Declarant2003, autonom5g::Spouse2003}, autonom5g::LivesWithBoth2003, kLivesWithBoth2003);
  else
    ApplyLivesWithBoth(*this, {autonom5g::DeclarantEarlier, autonom5g::SpouseEarlier}, autonom5g::LivesWithBothEarlier, kLivesWithBothEarlier);
  UpdateAll(false);
  return 1;
}

bool CAutonom5GDlg::ValidateOK() {
  const std::uint8_t* b = Data();
  bool accept = true;
  const bool unanswered =
      (autonom5g::Declarant2003.get(b) + autonom5g::Spouse2003.get(b) > 0.0 && autonom5g::LivesWithBoth2003.get(b) == 255) ||
      (autonom5g::DeclarantEarlier.get(b) + autonom5g::SpouseEarlier.get(b) > 0.0 && autonom5g::LivesWithBothEarlier.get(b) == 255);
  if (unanswered) {
    ui::ShowMessage(this, QStringLiteral("100R085"), platform::kIconHand);
    accept = false;
  }
  // The multiple count of the first holder without children of 2003: Corregir goes there.
  int multipleAlone = 0;
  if (autonom5g::MultipleCommon.get(b) > 0.0 && autonom5g::Common2003.get(b) == 0.0) multipleAlone = kMultiple[0];
  else if (autonom5g::MultipleDeclarant.get(b) > 0.0 && autonom5g::Declarant2003.get(b) == 0.0) multipleAlone = kMultiple[1];
  else if (autonom5g::MultipleSpouse.get(b) > 0.0 && autonom5g::Spouse2003.get(b) == 0.0) multipleAlone = kMultiple[2];
  if (multipleAlone &&
      ui::ShowFinding(GetDlgItem(multipleAlone), QStringLiteral("100P083"), platform::kIconAsterisk) == kAnsCorregir)
    accept = false;
  return accept;
}
