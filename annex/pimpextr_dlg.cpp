#include "annex/pimpextr_dlg.h"

#include <QString>

#include "blocks/cents.h"
#include "blocks/numtext.h"
#include "platform/icons.h"
#include "ui/box_field.h"
#include "ui/messages.h"

namespace {
using ui::Ctl;
namespace pimpextr = annex::pimpextr;
constexpr int kBoxes[] = {30331, 30332, 30333};
// A net value, or their sum, above the taxable base ("%s" the base).
constexpr const char* kAboveBase = "714R020";

#define QX_ELEMENT(e)                                                                                        \
  {.id = kBoxes[e], .kind = Ctl::GroupBox, .textId = 97221 + (e), .row = (e), .col = 0, .colSpan = 2},        \
  {.kind = Ctl::Static, .textId = 97224, .row = 0, .col = 0, .group = kBoxes[e]},                             \
  {.id = CPimpextrDlg::kTaxPaid[e], .kind = Ctl::Money, .row = 0, .col = 1, .group = kBoxes[e], .width = 10, .decimals = 2, \
   .field = pimpextr::TaxPaid(e)},                                                                                   \
  {.kind = Ctl::Static, .textId = 97225, .row = 1, .col = 0, .group = kBoxes[e]},                             \
  {.id = CPimpextrDlg::kNetValue[e], .kind = Ctl::Money, .row = 1, .col = 1, .group = kBoxes[e], .width = 10,            \
   .decimals = 2, .field = pimpextr::NetValue(e)}
constexpr ui::ControlDef kPimpextrControls[] = {
    QX_ELEMENT(0), QX_ELEMENT(1), QX_ELEMENT(2),
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = ui::kStrOkButton, .row = 3, .col = 0},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 3, .col = 1},
    {.id = ui::kHelpButtonId, .kind = Ctl::Help, .textId = 91001, .row = 3, .col = 2},
};
#undef QX_ELEMENT
constexpr ui::DialogTemplate kPimpextrTemplate{.id = CPimpextrDlg::kId, .captionId = 97220, .controls = kPimpextrControls, .helpTopic = 728};
}  // namespace

CPimpextrDlg::CPimpextrDlg(const ui::AnnexArgs& args) : CAnnexDlg(kPimpextrTemplate, pimpextr::kBlockSize, args) {}

void CPimpextrDlg::SetListItems(const ui::AnnexPointerList& list) {
  if (list.item1.Bytes().size() >= blocks::F64::width) base_ = blocks::F64{0}.get(list.item1.Bytes().data());
}

bool CPimpextrDlg::ValidateOK() {
  // Element 3 is looked at first, then 2, then 1; the sum last.
  int focus = 0;
  std::int64_t sum = 0;
  const std::int64_t base = blocks::Cents(base_);
  for (int e = pimpextr::kElements - 1; e >= 0; --e) {
    const std::int64_t value = blocks::Cents(pimpextr::NetValue(e).get(Data()));
    sum += value;
    if (!focus && value != 0 && value > base) focus = kNetValue[e];
  }
  if (!focus && sum != 0 && sum > base) focus = kNetValue[0];
  if (!focus) return true;
  // The base is named as page 9 shows it, for the user to compare.
  ui::ShowMessage(this, QString::fromLatin1(kAboveBase), platform::kIconHand,
                  ui::GroupThousands(QString::fromStdString(blocks::FormatFixed(base_, 2))));
  if (QWidget* w = GetDlgItem(focus)) w->setFocus();
  return false;
}
