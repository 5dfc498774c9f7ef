#include "annex/redapooc_dlg.h"

#include "blocks/cents.h"
#include "platform/icons.h"
#include "ui/messages.h"

namespace {
using ui::Ctl;
namespace redapooc = annex::redapooc;

constexpr ui::ControlDef kRedapoocControls[] = {
    {.kind = Ctl::Static, .textId = 95259, .row = 0, .col = 0, .colSpan = 3},
    {.kind = Ctl::Static, .textId = 95256, .row = 1, .col = 0},
    {.id = CRedapoocDlg::kHolder, .kind = Ctl::Titular, .row = 1, .col = 1, .field = redapooc::Holder},
    {.kind = Ctl::Static, .textId = 95257, .row = 2, .col = 0},
    {.id = CRedapoocDlg::kPersonal, .kind = Ctl::Money, .row = 2, .col = 1, .width = 8, .decimals = 2, .field = redapooc::Personal},
    {.kind = Ctl::Static, .textId = 95258, .row = 3, .col = 0},
    {.id = CRedapoocDlg::kPromoter, .kind = Ctl::Money, .row = 3, .col = 1, .width = 8, .decimals = 2, .field = redapooc::Promoter,
     .options = ui::kOptDisabled},
    {.kind = Ctl::Static, .textId = 95260, .row = 4, .col = 0, .colSpan = 3},
    {.kind = Ctl::Static, .textId = 95261, .row = 5, .col = 0, .colSpan = 3},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = ui::kStrOkButton, .row = 6, .col = 0},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 6, .col = 1},
};
// Help has no button here; the topic serves the help key.
constexpr ui::DialogTemplate kRedapoocTemplate{.id = CRedapoocDlg::kId, .captionId = 95255, .controls = kRedapoocControls, .helpTopic = 452};
constexpr int kRedapoocCells[] = {CRedapoocDlg::kHolder, CRedapoocDlg::kPersonal, CRedapoocDlg::kPromoter};
constexpr ui::RowLayout kRedapoocLayout{.rows = 1, .columns = 3, .first = 0, .stride = redapooc::kBlockSize,
                                .holder = redapooc::Holder.off, .cells = kRedapoocCells};
}  // namespace

CRedapoocDlg::CRedapoocDlg(const ui::AnnexArgs& args) : CAnnexRowsDlg(kRedapoocTemplate, redapooc::kBlockSize, kRedapoocLayout, args) {}

void CRedapoocDlg::RefreshEnabledRows() {
  CAnnexRowsDlg::RefreshEnabledRows();
  if (QWidget* w = GetDlgItem(kPromoter)) w->setEnabled(false);
  if (redapooc::Promoter.get(Row(0)) != 0.0)
    if (QWidget* w = GetDlgItem(kHolder)) w->setEnabled(false);
}

int CRedapoocDlg::ValidateBlock() {
  if (blocks::Cents(redapooc::Personal.get(Row(0)), redapooc::Promoter.get(Row(0))) <= blocks::Cents(redapooc::kLimit)) return 1;
  // The promoter's part is carried over: the personal one is what the user may mend.
  return ui::ShowFinding(GetDlgItem(kPersonal), QStringLiteral("100P051"), platform::kIconAsterisk) == kAnsCorregir ? 0 : 1;
}
