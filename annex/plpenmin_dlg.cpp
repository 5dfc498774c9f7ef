#include "annex/plpenmin_dlg.h"

#include <QApplication>

#include <string>

#include "blocks/cents.h"
#include "blocks/form100.h"
#include "checks/validation_helper.h"
#include "platform/icons.h"
#include "platform/strings.h"
#include "ui/messages.h"

namespace {
using ui::Ctl;
namespace plpenmin = annex::plpenmin;

constexpr ui::ControlDef kPlpenminControls[] = {
    {.kind = Ctl::Static, .textId = 95217, .row = 0, .col = 0},
    {.id = CPlpenminDlg::kNif, .kind = Ctl::Edit, .row = 0, .col = 1, .width = 9, .field = plpenmin::Nif},
    {.kind = Ctl::Static, .textId = 95221, .row = 1, .col = 1},
    {.kind = Ctl::Static, .textId = 95218, .row = 2, .col = 0},
    {.id = CPlpenminDlg::kOwn, .kind = Ctl::Money, .row = 2, .col = 1, .width = 8, .decimals = 2, .field = plpenmin::Own},
    {.kind = Ctl::Static, .textId = 95219, .row = 3, .col = 0},
    // Carried over by the declaration from the work-income entries of regime 2.
    {.id = CPlpenminDlg::kPromoter, .kind = Ctl::Money, .row = 3, .col = 1, .width = 8, .decimals = 2,
     .field = plpenmin::Promoter, .options = ui::kOptDisabled},
    {.kind = Ctl::Static, .textId = 95220, .row = 4, .col = 0},
    {.id = CPlpenminDlg::kRelatives, .kind = Ctl::Money, .row = 4, .col = 1, .width = 8, .decimals = 2,
     .field = plpenmin::Relatives},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = ui::kStrOkButton, .row = 5, .col = 0},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 5, .col = 1},
    {.id = ui::kHelpButtonId, .kind = Ctl::Help, .textId = 91001, .row = 5, .col = 2},
};
constexpr ui::DialogTemplate kPlpenminTemplate{.id = CPlpenminDlg::kId, .captionId = 95212, .controls = kPlpenminControls,
                                       .helpTopic = 893};

// The findings on the person's own amount, told instead where another row holds the person's own
// contributions and this row's own amount takes no keyboard: where they are mended.
constexpr int kStrPlpenminDisabilityCodeElsewhere = 99990;  // 100P049: the personal data
constexpr int kStrPlpenminPromoterOverLimit = 99991;        // 100R106: the work income

// A warning about `field`, answered Corregir: the keyboard goes there. Where the field takes no
// keyboard, nothing here mends it: the user is told where it is mended (`told`), with no Corregir.
bool PlpenminCorrected(QWidget* field, const char* code, int told = 0) {
  if (told && field && !field->isEnabled()) {
    QWidget* window = field->window();
    ui::ShowPlain(window, window->windowTitle(), platform::LoadString(told), platform::kIconAsterisk, PlainButtons::Ok, told);
    return false;
  }
  return ui::ShowFinding(field, QString::fromLatin1(code), platform::kIconAsterisk) == kAnsCorregir;
}
}  // namespace

CPlpenminDlg::CPlpenminDlg(const ui::AnnexArgs& args) : CAnnexDlg(kPlpenminTemplate, plpenmin::kBlockSize, args) {}

void CPlpenminDlg::SetListItems(const ui::AnnexPointerList& list) {
  if (const auto holder = list.item1.Bytes(); !holder.empty()) holder_ = holder[0];
}

void CPlpenminDlg::OnInitAnnex() {
  if (QWidget* ok = GetDlgItem(ui::IDOK)) ok->setEnabled(true);
  // A disabled person's own contributions are entered in one row only.
  const std::uint8_t* declaration = Declaration().Form100Block();
  if (declaration && plpenmin::Own.get(Data()) == 0.0) {
    namespace j = f100::sec_j;
    const std::uint8_t* section = f100::record(declaration, f100::SectionJ);
    for (int r = 0; r < j::kDisabledRowCount; ++r) {
      const std::uint8_t* row = section + j::disabledRow(r);
      if (j::disabled::Own.get(row) != 0.0 && j::disabled::Holder.get(row) == holder_)
        if (QWidget* own = GetDlgItem(kOwn)) own->setEnabled(false);
    }
  }
}

int CPlpenminDlg::OnEditKillFocus(int id) {
  QWidget* focus = QApplication::focusWidget();
  if (!focus || ui::ControlId(focus) == ui::IDCANCEL) return 0;
  if (id != kNif) return 1;
  UpdateAll(true);
  std::string nif(plpenmin::Nif.raw(Data()));
  if (checks::CValidationHelper::ValidateNif(nif.data(), static_cast<int>(plpenmin::Nif.width), false)) {
    plpenmin::Nif.set(Data(), nif);
    UpdateAll(false);
    return 1;
  }
  ui::ShowMessage(this, QStringLiteral("WIN004"), platform::kIconExclamation);
  plpenmin::Nif.clear(Data());
  UpdateAll(false);
  if (QWidget* w = GetDlgItem(kNif)) w->setFocus();
  return 1;
}

int CPlpenminDlg::ValidateBlock() {
  if (ReadOnlyView()) return 1;
  const double own = plpenmin::Own.get(Data()), relatives = plpenmin::Relatives.get(Data()), promoter = plpenmin::Promoter.get(Data());
  QWidget* ownField = GetDlgItem(kOwn);
  QWidget* relativesField = GetDlgItem(kRelatives);
  if (relatives > 0.0 && plpenmin::Nif.isAbsent(Data()) && PlpenminCorrected(GetDlgItem(kNif), "100P062")) return 0;
  const std::uint8_t* declaration = Declaration().Form100Block();
  // The disability code lies in the personal data: here the person's own amount is what it questions.
  if (declaration && holder_ >= doc::kDeclarant && holder_ <= doc::kChild2 && own + promoter > 0.0 &&
      f100::personal::DisabilityCode(holder_ - 1).get(declaration) != '3' &&
      PlpenminCorrected(ownField, "100P049", kStrPlpenminDisabilityCodeElsewhere))
    return 0;
  if (blocks::Cents(own, promoter) > blocks::Cents(plpenmin::kOwnLimit) && PlpenminCorrected(ownField, "100R106", kStrPlpenminPromoterOverLimit)) return 0;
  if (blocks::Cents(relatives) > blocks::Cents(plpenmin::kRelativesLimit) && PlpenminCorrected(relativesField, "100P061")) return 0;
  // Both kinds at once: the relatives' amount, the one this row may not add to the person's own.
  if (own + promoter > 0.0 && relatives > 0.0 && PlpenminCorrected(relativesField, "100P052")) return 0;
  return 1;
}
