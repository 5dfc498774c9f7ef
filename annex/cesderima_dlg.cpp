#include "annex/cesderima_dlg.h"

#include "blocks/cents.h"
#include "platform/icons.h"
#include "ui/messages.h"

namespace {
using ui::Ctl;
namespace cesderima = annex::cesderima;

constexpr ui::ControlDef kCesderimaControls[] = {
    {.kind = Ctl::Static, .textId = 97201, .row = 0, .col = 0},
    {.id = CCesderimaDlg::kImputed, .kind = Ctl::Money, .row = 0, .col = 1, .width = 8, .decimals = 2, .field = cesderima::Imputed},
    {.kind = Ctl::Static, .textId = 97202, .row = 1, .col = 0},
    {.id = CCesderimaDlg::kDoubleTaxation, .kind = Ctl::Money, .row = 1, .col = 1, .width = 8, .decimals = 2,
     .field = cesderima::DoubleTaxation},
    {.kind = Ctl::Static, .textId = 97203, .row = 2, .col = 0},
    {.id = CCesderimaDlg::kPaymentOnAccount, .kind = Ctl::Money, .row = 2, .col = 1, .width = 8, .decimals = 2,
     .field = cesderima::PaymentOnAccount},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = ui::kStrOkButton, .row = 3, .col = 0},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 3, .col = 1},
};
constexpr ui::DialogTemplate kCesderimaTemplate{.id = CCesderimaDlg::kId, .captionId = 97200, .controls = kCesderimaControls, .helpTopic = 361};
}  // namespace

CCesderimaDlg::CCesderimaDlg(const ui::AnnexArgs& args) : CAnnexDlg(kCesderimaTemplate, cesderima::kBlockSize, args) {}

bool CCesderimaDlg::ValidateOK() {
  const std::int64_t imputed = blocks::Cents(cesderima::Imputed.get(Data()));
  const char* code = blocks::Cents(cesderima::DoubleTaxation.get(Data())) > imputed     ? "100R043"
                     : blocks::Cents(cesderima::PaymentOnAccount.get(Data())) > imputed ? "100R044"
                                                                                 : nullptr;
  if (!code) return true;
  ui::ShowMessage(this, QString::fromLatin1(code), platform::kIconHand);
  return false;
}
