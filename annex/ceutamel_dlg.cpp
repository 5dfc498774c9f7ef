#include "annex/ceutamel_dlg.h"

#include <QLabel>

#include <algorithm>
#include <cstring>

#include "annex/scratch_declaration.h"
#include "tallyvex.h"

namespace {
using ui::Ctl;
namespace ceutamel = annex::ceutamel;

constexpr int kIndividualBox = 30341, kJointBox = 30342, kPartsBox = 30343;
constexpr int kCeutamelCells[] = {CCeutamelDlg::kHolders[0], CCeutamelDlg::kHolders[1], CCeutamelDlg::kHolders[2], CCeutamelDlg::kHolders[3], CCeutamelDlg::kHolders[4],
                          CCeutamelDlg::kHolders[5], CCeutamelDlg::kGeneral[0], CCeutamelDlg::kGeneral[1], CCeutamelDlg::kGeneral[2], CCeutamelDlg::kGeneral[3],
                          CCeutamelDlg::kGeneral[4], CCeutamelDlg::kGeneral[5], CCeutamelDlg::kSpecial[0], CCeutamelDlg::kSpecial[1], CCeutamelDlg::kSpecial[2],
                          CCeutamelDlg::kSpecial[3], CCeutamelDlg::kSpecial[4], CCeutamelDlg::kSpecial[5]};
constexpr ui::RowLayout kCeutamelLayout{.rows = ceutamel::kRows, .columns = 3, .first = 0, .stride = ceutamel::kRowSize, .holder = 0,
                                .cells = kCeutamelCells};

#define QX_ROW(r)                                                                                              \
  {.id = CCeutamelDlg::kHolders[r], .kind = Ctl::Titular, .row = (r) + 1, .col = 0, .group = kIndividualBox,              \
   .field = ceutamel::Holder},                                                                                        \
  {.id = CCeutamelDlg::kGeneral[r], .kind = Ctl::Money, .row = (r) + 1, .col = 1, .group = kIndividualBox, .width = 8,    \
   .decimals = 2, .field = ceutamel::General, .options = ui::kOptNegatives},                                          \
  {.id = CCeutamelDlg::kSpecial[r], .kind = Ctl::Money, .row = (r) + 1, .col = 2, .group = kIndividualBox, .width = 8,    \
   .decimals = 2, .field = ceutamel::Special, .options = ui::kOptNegatives}
#define QX_PART(m, heading)                                                                                     \
  {.kind = Ctl::Static, .textId = (heading), .row = 0, .col = (m) + 1, .group = kPartsBox},                    \
  {.id = CCeutamelDlg::kGeneralParts[m], .kind = Ctl::Money, .row = 1, .col = (m) + 1, .group = kPartsBox, .width = 8,     \
   .decimals = 2, .field = ceutamel::GeneralPart(m), .options = ui::kOptDisabled},                                     \
  {.id = CCeutamelDlg::kSpecialParts[m], .kind = Ctl::Money, .row = 2, .col = (m) + 1, .group = kPartsBox, .width = 8,     \
   .decimals = 2, .field = ceutamel::SpecialPart(m), .options = ui::kOptDisabled}

constexpr ui::ControlDef kCeutamelControls[] = {
    {.id = kIndividualBox, .kind = Ctl::GroupBox, .textId = 97261, .row = 0, .col = 0},
    {.id = 1120, .kind = Ctl::Static, .textId = 95202, .row = 0, .col = 0, .group = kIndividualBox},
    {.id = 1124, .kind = Ctl::Static, .textId = 97263, .row = 0, .col = 1, .group = kIndividualBox},
    {.id = 1129, .kind = Ctl::Static, .textId = 97264, .row = 0, .col = 2, .group = kIndividualBox},
    QX_ROW(0), QX_ROW(1), QX_ROW(2), QX_ROW(3), QX_ROW(4), QX_ROW(5),
    {.id = CCeutamelDlg::kLegend, .kind = Ctl::Legend, .row = 7, .col = 0, .colSpan = 3, .group = kIndividualBox},
    {.id = kJointBox, .kind = Ctl::GroupBox, .textId = 97262, .row = 0, .col = 1},
    {.kind = Ctl::Static, .textId = 97263, .row = 0, .col = 0, .group = kJointBox},
    {.id = CCeutamelDlg::kJointGeneral, .kind = Ctl::Money, .row = 1, .col = 0, .group = kJointBox, .width = 8, .decimals = 2,
     .field = ceutamel::JointGeneral, .options = ui::kOptNegatives},
    {.kind = Ctl::Static, .textId = 97264, .row = 2, .col = 0, .group = kJointBox},
    {.id = CCeutamelDlg::kJointSpecial, .kind = Ctl::Money, .row = 3, .col = 0, .group = kJointBox, .width = 8, .decimals = 2,
     .field = ceutamel::JointSpecial, .options = ui::kOptNegatives},
    {.id = kPartsBox, .kind = Ctl::GroupBox, .textId = 97265, .row = 1, .col = 0, .colSpan = 2},
    {.kind = Ctl::Static, .textId = 97266, .row = 1, .col = 0, .group = kPartsBox},
    {.kind = Ctl::Static, .textId = 97267, .row = 2, .col = 0, .group = kPartsBox},
    QX_PART(0, 91043), QX_PART(1, 91022), QX_PART(2, 91023), QX_PART(3, 95601), QX_PART(4, 95602),
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = ui::kStrOkButton, .row = 2, .col = 0},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 2, .col = 1},
    {.id = ui::kHelpButtonId, .kind = Ctl::Help, .textId = 91001, .row = 3, .col = 1},
};
#undef QX_ROW
#undef QX_PART
constexpr ui::DialogTemplate kCeutamelTemplate{.id = CCeutamelDlg::kId, .captionId = 97260, .controls = kCeutamelControls, .helpTopic = 543};

bool IsIn(const int (&ids)[ceutamel::kRows], int id) { return std::find(std::begin(ids), std::end(ids), id) != std::end(ids); }
}  // namespace

CCeutamelDlg::CCeutamelDlg(const ui::AnnexArgs& args) : CAnnexRowsDlg(kCeutamelTemplate, ceutamel::kBlockSize, kCeutamelLayout, args) {}

void CCeutamelDlg::ZeroParts() { std::memset(Shown() + ceutamel::kParts, 0, ceutamel::kBlockSize - ceutamel::kParts); }

double CCeutamelDlg::Sum(blocks::F64 field) {
  double sum = 0.0;
  for (int r = 0; r < ceutamel::kRows; ++r) sum += field.get(Row(r));
  return sum;
}

void CCeutamelDlg::Recalculate() {
  annex::ScratchDeclaration scratch(Declaration());
  if (!scratch.Valid()) return;
  const std::span<std::uint8_t> working(Shown(), ceutamel::kBlockSize);
  scratch.Put(f100::SectionO, ceutamel::o::kCeutaRows, working);
  Calculos100O(scratch(f100::SectionO), scratch(f100::SectionK), scratch(f100::Summary), scratch(f100::Personal),
               scratch(f100::Family), scratch(f100::SectionI), 3);
  scratch.Take(f100::SectionO, ceutamel::o::kCeutaRows, working);
  if (!Declaration().HouseholdHasSeveralHolders()) {
    ceutamel::GeneralPart(0).set(Shown(), 0.0);
    ceutamel::SpecialPart(0).set(Shown(), 0.0);
  }
}

void CCeutamelDlg::OnInitAnnex() {
  for (int r = 0; r < ceutamel::kRows; ++r) seen_[r] = ceutamel::General.get(Row(r));
  familyView_ = HolderModeByte() == ui::kFamilyUnit;
  if (!familyView_) {
    ceutamel::JointGeneral.set(Shown(), 0.0);
    ceutamel::JointSpecial.set(Shown(), 0.0);
    for (int id : {kJointGeneral, kJointSpecial})
      if (QWidget* w = GetDlgItem(id)) w->setEnabled(false);
  }
  if (shownMember != ui::kFamilyUnit && Declaration().HouseholdHasSeveralHolders()) ZeroParts();
}

int CCeutamelDlg::OnEditKillFocus(int id) {
  if (!CAnnexRowsDlg::OnEditKillFocus(id)) return 0;
  UpdateAll(true);
  const int row = GetRowOfControl(id);
  if (IsIn(kSpecial, id)) {
    if (familyView_) ceutamel::JointSpecial.set(Shown(), Sum(ceutamel::Special));
  } else if (IsIn(kGeneral, id)) {
    if (ceutamel::General.get(Row(row)) != seen_[row] && familyView_) {
      seen_[row] = ceutamel::General.get(Row(row));
      ceutamel::JointGeneral.set(Shown(), Sum(ceutamel::General));
    }
  } else if (IsIn(kHolders, id)) {
    if (GetRowOwner(0) == 0) ceutamel::JointGeneral.set(Shown(), 0.0);
    if (Sum(ceutamel::Special) == 0.0) ceutamel::JointSpecial.set(Shown(), 0.0);
  }
  Recalculate();
  UpdateAll(false);
  return 1;
}

int CCeutamelDlg::OnEditValueCleared(int id) {
  Recalculate();
  ZeroParts();
  UpdateAll(false);
  return 1;
}

int CCeutamelDlg::OnEditSetFocus(int id) {
  if (GetColumnOfControl(id) == 0)
    if (auto* legend = Item<QLabel>(kLegend)) legend->setText(GetHolderLegend());
  return 1;
}
