/*
 * Lets the user pick whose form-100 declaration is printed or filed, and hands back the choice in
 * public fields. OnInitDialog ticks, disables or hides the radios from the household flags and a
 * few bytes of the declaration's block, then calls UpdateAvailability. Each press of a radio comes
 * through OnButton to UpdateAvailability, which has ReadRadios turn the ticks into member and
 * jointSelection and then sets what can be pressed. The ticks are the working state: the two
 * fields are rewritten from them each time, last of all in OnOK.
 */
#include "forms/print/member_selection_dlg.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include "blocks/form100.h"
#include "platform/strings.h"

namespace forms {

namespace {
using ui::Ctl;
// Two separate groups, so that joint or individual keeps its tick beside the tick of a member.
constexpr int kKindGroup = 1, kMemberGroup = 2;

// Row and col of a control with a group count inside that frame, so the printer controls start
// again at row 0. The printer's name has no text here because it is known only when the dialog
// opens.
constexpr ui::ControlDef kControls[] = {
    {.id = CSeleccionDeclaracionImprimirDlg::kJoint, .kind = Ctl::Radio, .textId = 96200, .row = 0, .col = 0, .radioGroup = kKindGroup},
    {.id = CSeleccionDeclaracionImprimirDlg::kIndividual, .kind = Ctl::Radio, .textId = 96201, .row = 0, .col = 1, .radioGroup = kKindGroup},
    {.id = CSeleccionDeclaracionImprimirDlg::kDeclarant, .kind = Ctl::Radio, .textId = 96202, .row = 1, .col = 0, .radioGroup = kMemberGroup},
    {.id = CSeleccionDeclaracionImprimirDlg::kSpouse, .kind = Ctl::Radio, .textId = 96203, .row = 1, .col = 1, .radioGroup = kMemberGroup},
    {.id = CSeleccionDeclaracionImprimirDlg::kChild1, .kind = Ctl::Radio, .textId = 96204, .row = 2, .col = 0, .radioGroup = kMemberGroup},
    {.id = CSeleccionDeclaracionImprimirDlg::kChild2, .kind = Ctl::Radio, .textId = 96205, .row = 2, .col = 1, .radioGroup = kMemberGroup},
    {.id = CSeleccionDeclaracionImprimirDlg::kExtraCopy, .kind = Ctl::CheckBox, .textId = 96206, .row = 3, .col = 0, .colSpan = 2},
    {.id = CSeleccionDeclaracionImprimirDlg::kPrinterFrame, .kind = Ctl::GroupBox, .row = 4, .col = 0, .colSpan = 2},
    {.id = CSeleccionDeclaracionImprimirDlg::kPrinterLabel, .kind = Ctl::Static, .textId = 96207, .row = 0, .col = 0,
     .group = CSeleccionDeclaracionImprimirDlg::kPrinterFrame},
    {.id = CSeleccionDeclaracionImprimirDlg::kPrinterName, .kind = Ctl::Legend, .row = 0, .col = 1,
     .group = CSeleccionDeclaracionImprimirDlg::kPrinterFrame},
    {.id = CSeleccionDeclaracionImprimirDlg::kPrinterButton, .kind = Ctl::Button, .textId = 99384, .row = 0, .col = 2,
     .group = CSeleccionDeclaracionImprimirDlg::kPrinterFrame},
    {.id = CSeleccionDeclaracionImprimirDlg::kErrorsText, .kind = Ctl::Static, .textId = 2254, .row = 5, .col = 0, .colSpan = 2},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = ui::kStrOkButton, .row = 6, .col = 0},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 6, .col = 1},
};
constexpr ui::DialogTemplate kTemplate{.id = CSeleccionDeclaracionImprimirDlg::kId, .captionId = 96208, .controls = kControls};
constexpr int kFilingCaption = 138;
constexpr int kDeclarantAndSpouse = 306;
}  // namespace

CSeleccionDeclaracionImprimirDlg::CSeleccionDeclaracionImprimirDlg(Declaration declaration, int mode, QWidget* parent)
    : CTemplateDlg(kTemplate, parent), declaration_(std::move(declaration)), mode_(mode) {}

bool CSeleccionDeclaracionImprimirDlg::Checked(int id) const {
  auto* b = Item<QAbstractButton>(id);
  return b && b->isChecked();
}

void CSeleccionDeclaracionImprimirDlg::Check(int id, bool on) {
  if (auto* b = Item<QAbstractButton>(id)) {
    // An exclusive group keeps its one checked button: a member's radio is cleared (the joint
    // declaration chosen) only with the group's exclusivity lifted meanwhile.
    QButtonGroup* group = b->group();
    if (group) group->setExclusive(false);
    // Outside a group Qt applies the same rule to sibling radios through autoExclusive, which
    // would also refuse to clear the ticked one.
    b->setAutoExclusive(false);
    b->setChecked(on);
    b->setAutoExclusive(true);
    if (group) group->setExclusive(true);
  }
}

void CSeleccionDeclaracionImprimirDlg::Enable(int id, bool on) {
  if (QWidget* w = GetDlgItem(id)) w->setEnabled(on);
}

// The declarant's request to compensate the spouses' results (Form100Summary +9881).
bool CSeleccionDeclaracionImprimirDlg::Compensated() const {
  // The size is tested first, so a short or empty block answers no and is not read past its end.
  return declaration_.block.size() > f100::Summary.offset + 9881 && declaration_.block[f100::Summary.offset + 9881] == 1;
}

// A 1 here undoes the pairing of declarant and spouse in modes 0 and 2: the declarant's radio then
// means member 2, not 6.
bool CSeleccionDeclaracionImprimirDlg::DeclarantPrinted() const {
  return declaration_.block.size() > f100::Family.offset + 1 && declaration_.block[f100::Family.offset + 1] == 1;
}

void CSeleccionDeclaracionImprimirDlg::OnInitDialog() {
  CTemplateDlg::OnInitDialog();
  const std::span<const std::uint8_t> b = declaration_.block;
  // Byte 2070 of Family is the last one read from that part, hence 2071. With a shorter block both
  // values below stay 0, which leaves the spouse's radio disabled.
  const bool blockOk = b.size() >= f100::Family.offset + 2071;
  // This byte of the declaration is not the dialog's mode_. The spouse can be chosen separately
  // only when it is 1.
  const std::uint8_t mode = blockOk ? b[f100::Personal.offset] : 0;
  const bool excluded = blockOk && b[f100::Family.offset + 2070] != 0;
  const auto& h = declaration_.household;
  if (mode_ == 1) {
    for (int id : {kPrinterButton, kPrinterName, kPrinterLabel, kPrinterFrame, kExtraCopy})
      if (QWidget* w = GetDlgItem(id)) w->hide();
    caption = platform::LoadString(kFilingCaption);
    setWindowTitle(caption);
  }
  // Member 6 has no radio of its own. In mode 3 a printMember of 6 ticks the declarant's radio
  // below, and ReadRadios makes it 6 again while Compensated() holds.
  member = mode_ == 0 || mode_ == 1 ? declaration_.shownMember : declaration_.printMember;
  jointSelection = member == 1 ? 1 : 0;
  // An excluded declaration cannot be joint: even with member 1 it starts as individual, with the
  // declarant ticked.
  if (member != 1 || excluded) {
    Check(kIndividual, true);
    const int radio = member == 3 ? kSpouse : member == 4 ? kChild1 : member == 5 ? kChild2 : kDeclarant;
    Check(radio, true);
  } else {
    Check(kJoint, true);
  }
  // The same condition stands in ReadRadios and the two must change together, or the radio's text
  // would name both spouses while member came back as 2.
  const bool compensated = Compensated() && !((mode_ == 0 || mode_ == 2) && DeclarantPrinted());
  if (!compensated) {
    const bool none = !h[0] && !h[2] && !h[3] && !h[4];
    // The last test catches a spouse who is present but not separately printable: household
    // {0,1,1,0,0} with mode 0 is not none, yet only the declarant is left.
    if (none || excluded || (!h[3] && !h[4] && !h[0] && mode != 1)) {
      for (int id : {kJoint, kSpouse, kChild1, kChild2}) {
        // UpdateAvailability sets the members' radios again later but leaves kJoint alone, so for
        // the joint declaration this is final. The ticks are cleared too because ReadRadios looks
        // at ticks, not at whether a radio is enabled.
        Enable(id, false);
        Check(id, false);
      }
      Check(kIndividual, true);
    } else if (mode != 1) {
      Enable(kSpouse, false);
      Check(kSpouse, false);
    } else if (!h[3] && !h[4]) {
      for (int id : {kChild1, kChild2}) {
        Enable(id, false);
        Check(id, false);
      }
    }
  } else {
    if (member == 3) Check(kDeclarant, true);
    // With the results compensated the spouse is no separate choice: the declarant's radio takes a
    // text naming both, and ReadRadios reports it as 6.
    if (QWidget* w = GetDlgItem(kSpouse)) w->hide();
    if (auto* d = Item<QAbstractButton>(kDeclarant)) d->setText(platform::LoadString(kDeclarantAndSpouse));
  }
  // The choice is fixed, so the radios are disabled but keep their ticks, from which ReadRadios
  // still works out the member.
  if (mode_ == 2 || mode_ == 3)
    for (int id : {kJoint, kIndividual, kDeclarant, kSpouse, kChild1, kChild2}) Enable(id, false);
  if (mode_ == 1 || mode_ == 3)
    if (QWidget* w = GetDlgItem(kExtraCopy)) w->hide();
  if (mode_ != 1) {
    printerName = declaration_.printer.printerName;
    ShowPrinterName(*this, printerName);
    OfferExtraCopy(*this, copiesMode);
  }
  // Comes last because it reads the ticks set above and derives the final member and the state of
  // the OK button from them.
  UpdateAvailability();
}

// Individual ticked without a member gives jointSelection 0 and member -1, which is not yet a
// complete choice.
void CSeleccionDeclaracionImprimirDlg::ReadRadios() {
  jointSelection = Checked(kJoint) ? 1 : Checked(kIndividual) ? 0 : -1;
  if (Checked(kDeclarant)) member = Compensated() && !((mode_ == 0 || mode_ == 2) && DeclarantPrinted()) ? 6 : 2;
  else if (Checked(kSpouse)) member = 3;
  else if (Checked(kChild1)) member = 4;
  else if (Checked(kChild2)) member = 5;
  else if (Checked(kJoint)) member = 1;
  else member = -1;
}

// A choice of joint or individual, and of the member: which members can be chosen, whether the
// declaration can be printed (errors lead to the corrections panel).
void CSeleccionDeclaracionImprimirDlg::UpdateAvailability() {
  // Modes 2 and 3 skip this part, which would enable again the radios that OnInitDialog disabled.
  if (mode_ != 2 && mode_ != 3) {
    ReadRadios();
    const std::span<const std::uint8_t> b = declaration_.block;
    const bool blockOk = b.size() >= f100::Family.offset + 2071;
    const bool excluded = blockOk && b[f100::Family.offset + 2070] != 0;
    const std::uint8_t mode = blockOk ? b[f100::Personal.offset] : 0;
    const auto& h = declaration_.household;
    // Pressing joint while the declarant is still ticked first reads as member 2. Clearing the
    // members here lets the second ReadRadios below find only kJoint and give 1. Going back to
    // individual then finds no member ticked, so OK stays disabled until one is picked.
    if (jointSelection == 1) {
      for (int id : {kDeclarant, kSpouse, kChild1, kChild2}) {
        Check(id, false);
        Enable(id, false);
      }
    } else {
      Enable(kDeclarant, true);
      Enable(kSpouse, mode == 1 && !excluded && h[2]);
      Enable(kChild1, h[3] != 0);
      Enable(kChild2, h[4] != 0);
    }
  }
  ReadRadios();
  const bool chosen = jointSelection != -1 && member != -1;
  Enable(ui::IDOK, chosen);
  if (!chosen) {
    Enable(kPrinterButton, false);
    return;
  }
  // The validation runs again for each complete choice in modes 0 and 1. An unset hasErrors counts
  // as no errors; calling it would throw. Errors leave OK enabled and only show the text and block
  // the printer button.
  const bool errors = mode_ != 2 && mode_ != 3 && declaration_.hasErrors && declaration_.hasErrors(member);
  if (QWidget* t = GetDlgItem(kErrorsText)) t->setVisible(errors);
  Enable(kPrinterButton, !errors && mode_ != 1 && CanChoosePrinter(declaration_.printer));
}

bool CSeleccionDeclaracionImprimirDlg::OnButton(int id) {
  if (id == kJoint || id == kIndividual || id == kDeclarant || id == kSpouse || id == kChild1 || id == kChild2) {
    UpdateAvailability();
    return true;
  }
  if (id == kPrinterButton) {
    // An empty answer keeps the printer name held before.
    if (const QString chosen = ChoosePrinter(*this, declaration_.printer); !chosen.isEmpty()) printerName = chosen;
    return true;
  }
  return false;
}

void CSeleccionDeclaracionImprimirDlg::OnOK() {
  ReadRadios();
  // The tick decides wherever it is offered: also while the printer cannot be changed (remote mode,
  // a declaration whose findings are seen first), where the copy would otherwise be dropped.
  copiesMode = CopiesModeOf(*this);
  CTemplateDlg::OnOK();
}

// UpdateAvailability has been writing both fields while the dialog was open, so they are reset
// here; otherwise a cancelled dialog would still carry the last choice.
void CSeleccionDeclaracionImprimirDlg::OnCancel() {
  member = -1;
  jointSelection = -1;
  CTemplateDlg::OnCancel();
}

}  // namespace forms
