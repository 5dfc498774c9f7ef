#include "annex/impotroc_dlg.h"

#include <cstring>

#include "annex/scratch_declaration.h"
#include "platform/icons.h"
#include "tallyvex.h"
#include "ui/messages.h"

namespace {
using ui::Ctl;
namespace impotroc = annex::impotroc;

// ---- 1844
constexpr ui::ControlDef kControls1844[] = {
    {.kind = Ctl::Static, .textId = 97291, .row = 0, .col = 0, .colSpan = 3},
    {.id = CTransparenciaFiscalDlg::kMark, .kind = Ctl::Box, .row = 0, .col = 3, .field = impotroc::WhollyMark},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = ui::kStrOkButton, .row = 1, .col = 0},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 1, .col = 1},
};
constexpr ui::DialogTemplate kTemplate1844{.id = CTransparenciaFiscalDlg::kId, .captionId = 97290, .controls = kControls1844, .helpTopic = 361};

// ---- 1831
constexpr int kImputedBox = 30361, kLimitBox = 30362, kEffectiveBox = 30363;
#define QX_ENTERED(cid, r, g, fld)                                                                              \
  {.id = (cid), .kind = Ctl::Money, .row = (r), .col = 1, .group = (g), .width = 8, .decimals = 2, .field = (fld)}
#define QX_COMPUTED(cid, r, c, k, fld)                                                                           \
  {.id = (cid), .kind = Ctl::k, .row = (r), .col = (c), .group = kEffectiveBox, .width = (Ctl::k == Ctl::Double ? 2 : 8), \
   .decimals = 2, .field = (fld), .options = ui::kOptDisabled}
constexpr ui::ControlDef kControls1831[] = {
    {.id = kImputedBox, .kind = Ctl::GroupBox, .textId = 97301, .row = 0, .col = 0, .colSpan = 3},
    {.kind = Ctl::Static, .textId = 97310, .row = 0, .col = 1, .group = kImputedBox},
    {.kind = Ctl::Static, .textId = 97302, .row = 1, .col = 0, .group = kImputedBox},
    QX_ENTERED(CImpotrocDlg::kPayments, 1, kImputedBox, impotroc::PaymentsOnAccount),
    {.kind = Ctl::Static, .textId = 97303, .row = 2, .col = 0, .group = kImputedBox},
    QX_ENTERED(CImpotrocDlg::kQuotas, 2, kImputedBox, impotroc::CorporateQuotas),
    {.id = kLimitBox, .kind = Ctl::GroupBox, .textId = 97304, .row = 1, .col = 0, .colSpan = 3},
    {.kind = Ctl::Static, .textId = 97310, .row = 0, .col = 1, .group = kLimitBox},
    {.kind = Ctl::Static, .textId = 97305, .row = 1, .col = 0, .group = kLimitBox},
    QX_ENTERED(CImpotrocDlg::kCorporateTaxation, 1, kLimitBox, impotroc::CorporateTaxation),
    {.kind = Ctl::Static, .textId = 97306, .row = 2, .col = 0, .group = kLimitBox},
    QX_ENTERED(CImpotrocDlg::kExcess, 2, kLimitBox, impotroc::Excess),
    {.id = kEffectiveBox, .kind = Ctl::GroupBox, .row = 2, .col = 0, .colSpan = 3},
    {.kind = Ctl::Static, .textId = 91042, .row = 0, .col = 1, .group = kEffectiveBox},
    {.kind = Ctl::Static, .textId = 91043, .row = 0, .col = 2, .group = kEffectiveBox},
    {.kind = Ctl::Static, .textId = 97307, .row = 1, .col = 0, .group = kEffectiveBox},
    QX_COMPUTED(CImpotrocDlg::kHolderRate, 1, 1, Double, impotroc::HolderRate), QX_COMPUTED(CImpotrocDlg::kUnitRate, 1, 2, Double, impotroc::UnitRate),
    {.kind = Ctl::Static, .textId = 97308, .row = 2, .col = 0, .group = kEffectiveBox},
    QX_COMPUTED(CImpotrocDlg::kHolderShare, 2, 1, Money, impotroc::HolderShare), QX_COMPUTED(CImpotrocDlg::kUnitShare, 2, 2, Money, impotroc::UnitShare),
    {.kind = Ctl::Static, .textId = 97309, .row = 3, .col = 0, .group = kEffectiveBox},
    QX_COMPUTED(CImpotrocDlg::kHolderTax, 3, 1, Money, impotroc::HolderTax), QX_COMPUTED(CImpotrocDlg::kUnitTax, 3, 2, Money, impotroc::UnitTax),
    {.kind = Ctl::Static, .textId = 97311, .row = 3, .col = 0, .colSpan = 3},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = ui::kStrOkButton, .row = 4, .col = 0},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 4, .col = 1},
    {.id = ui::kHelpButtonId, .kind = Ctl::Help, .textId = 91001, .row = 4, .col = 2},
};
#undef QX_ENTERED
#undef QX_COMPUTED
constexpr ui::DialogTemplate kTemplate1831{.id = CImpotrocDlg::kId, .captionId = 97300, .controls = kControls1831,
                                           .helpTopic = 857};

bool MemberView(const CTemplateDlg& d, const doc::DeclarationRef& declaration) {
  return d.shownMember != ui::kFamilyUnit && declaration.HouseholdHasSeveralHolders();
}
}  // namespace

// ---------------------------------------------------------------- 1844

CTransparenciaFiscalDlg::CTransparenciaFiscalDlg(const ui::AnnexArgs& args) : CAnnexDlg(kTemplate1844, 1, args) {}

int CTransparenciaFiscalDlg::OnEditValueChanged(int id) {
  UpdateAll(false);
  return 1;
}

int CTransparenciaFiscalDlg::OnEditValueCleared(int id) {
  UpdateAll(false);
  return 1;
}

int CTransparenciaFiscalDlg::OpenForRow(std::uint8_t* row, QWidget* parent, const doc::DeclarationRef& decl) {
  if (!row || impotroc::row::Holder.get(row) == 0) return 0;
  CTransparenciaFiscalDlg d({parent, 0, 0, decl});
  const std::uint8_t before = impotroc::RowMark.get(row);
  d.Data()[0] = before;
  d.shownMember = decl.ShownMember();
  d.hasOtherMembers = decl.HouseholdHasSeveralHolders() ? 1 : 0;
  if (d.DoModal() != ui::IDOK) return 0;
  const std::uint8_t mark = d.Data()[0];
  impotroc::RowMark.set(row, mark);
  impotroc::WhollyMark.set(row + impotroc::kRowBlock, mark);
  if (mark != before && impotroc::RowNoticeAmount.get(row) != 0.0) {
    if (mark == 1) {
      impotroc::CorporateTaxation.set(row + impotroc::kRowBlock, 0.0);
      impotroc::Excess.set(row + impotroc::kRowBlock, 0.0);
    }
    ui::ShowMessage(parent, QStringLiteral("100I008"), platform::kIconAsterisk);
  }
  return 1;
}

// ---------------------------------------------------------------- 1831

CImpotrocDlg::CImpotrocDlg(const ui::AnnexArgs& args) : CAnnexDlg(kTemplate1831, impotroc::kBlockSize, args) {}

void CImpotrocDlg::SetListItems(const ui::AnnexPointerList& list) {
  if (const auto kind = list.item1.Bytes(); !kind.empty()) kind_ = blocks::U8{0}.get(kind.data());
  if (const auto base = list.item2.Bytes(); base.size() >= blocks::F64::width) imputedBase_ = blocks::F64{0}.get(base.data());
  row_ = list.value >= 0 && list.value < f100::sec_f2::kRows ? list.value : 0;
  const std::uint8_t* declaration = Declaration().Form100Block();
  // A row of the declaration's own section: its place names the row.
  const doc::FieldRef block = list.block.Ref();
  if (!declaration || block.target != Declaration().Model()) return;
  const std::size_t first = f100::SectionF2.offset + impotroc::kRowBlock;
  for (int r = 0; r < f100::sec_f2::kRows; ++r)
    if (block.offset == first + f100::sec_f2::rowOffset(r)) row_ = r;
}

void CImpotrocDlg::Recalculate() {
  annex::ScratchDeclaration s(Declaration());
  if (!s.Valid()) return;
  const std::size_t at = f100::sec_f2::rowOffset(row_) + impotroc::kRowBlock;
  s.Put(f100::SectionF2, at, block_.Bytes());
  Calculos100F2(s(f100::SectionF2), s(f100::SectionA), s(f100::SectionB), s(f100::SectionC), s(f100::SectionD),
                s(f100::SectionE1), s(f100::SectionE4), s(f100::SectionE5), s(f100::SectionF1), s(f100::SectionF3),
                s(f100::SectionF4), s(f100::SectionF5), s(f100::SectionH), s(f100::SectionK), s(f100::SectionG6),
                s(f100::Summary));
  // Only the computed fields come back: the entered ones are the dialog's.
  std::memcpy(Data() + impotroc::kComputed, s.At(f100::SectionF2, at) + impotroc::kComputed, impotroc::kBlockSize - impotroc::kComputed);
  if (MemberView(*this, Declaration())) std::memset(Data() + impotroc::kComputed, 0, impotroc::kBlockSize - impotroc::kComputed);
  else if (!Declaration().HouseholdHasSeveralHolders())
    for (blocks::F64 joint : {impotroc::UnitRate, impotroc::UnitShare, impotroc::UnitTax}) joint.set(Data(), 0.0);
}

void CImpotrocDlg::EnableCorporateTaxFields() {
  const bool on = impotroc::WhollyMark.get(Data()) != 1;
  for (int id : {kCorporateTaxation, kExcess})
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(on);
}

void CImpotrocDlg::LockCorporateTaxFields() {
  for (int id : {kCorporateTaxation, kExcess})
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(false);
  impotroc::CorporateTaxation.set(Data(), 0.0);
  impotroc::Excess.set(Data(), 0.0);
}

void CImpotrocDlg::OnInitAnnex() {
  if (!MemberView(*this, Declaration())) Recalculate();
  if (kind_ == '1' || kind_ == '4') impotroc::WhollyMark.set(Data(), 0);
  if (MemberView(*this, Declaration())) std::memset(Data() + impotroc::kComputed, 0, impotroc::kBlockSize - impotroc::kComputed);
  else EnableCorporateTaxFields();
  if (kind_ == '4' || ((kind_ == '2' || kind_ == '3') && impotroc::WhollyMark.get(Data()) == 1)) LockCorporateTaxFields();
}

int CImpotrocDlg::OnEditKillFocus(int id) {
  UpdateAll(true);
  Recalculate();
  UpdateAll(false);
  return 1;
}

bool CImpotrocDlg::ValidateOK() {
  const bool asks = kind_ == '1' || ((kind_ == '2' || kind_ == '3') && impotroc::WhollyMark.get(Data()) != 1);
  if (!asks || impotroc::CorporateTaxation.get(Data()) != 0.0 || imputedBase_ <= 0.0 ||
      impotroc::PaymentsOnAccount.get(Data()) + impotroc::CorporateQuotas.get(Data()) <= 0.0)
    return true;
  // Corregir: to the effective corporate taxation left out.
  return ui::ShowFinding(GetDlgItem(kCorporateTaxation), QStringLiteral("100P042"), platform::kIconAsterisk) ==
         kAnsContinuar;
}
