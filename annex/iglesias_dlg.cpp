#include "annex/iglesias_dlg.h"

#include <QWidget>

#include <algorithm>
#include <iterator>

#include "blocks/form100.h"
#include "ui/edit_ex.h"

namespace {
using ui::Ctl;
using N = CIglesiasnoDlg;

constexpr std::size_t kBlockSize = 8;  // the five marks, then three bytes carried

#define QX_MARKS(ids)                                                                                          \
  {.kind = Ctl::Static, .textId = 97921, .row = 0, .col = 0},                                                  \
  {.id = ids[0], .kind = Ctl::Box, .row = 0, .col = 1, .width = 1, .field = blocks::U8{0}, .options = ui::kOptMemberEditable}, \
  {.kind = Ctl::Static, .textId = 97922, .row = 1, .col = 0, .colSpan = 2},                                    \
  {.kind = Ctl::Static, .textId = 97923, .row = 2, .col = 0},                                                  \
  {.id = ids[1], .kind = Ctl::Box, .row = 2, .col = 1, .width = 1, .field = blocks::U8{1}, .options = ui::kOptMemberEditable}, \
  {.kind = Ctl::Static, .textId = 97924, .row = 3, .col = 0},                                                  \
  {.id = ids[2], .kind = Ctl::Box, .row = 3, .col = 1, .width = 1, .field = blocks::U8{2}, .options = ui::kOptMemberEditable}, \
  {.kind = Ctl::Static, .textId = 97925, .row = 4, .col = 0},                                                  \
  {.id = ids[3], .kind = Ctl::Box, .row = 4, .col = 1, .width = 1, .field = blocks::U8{3}, .options = ui::kOptMemberEditable}, \
  {.kind = Ctl::Static, .textId = 97926, .row = 5, .col = 0},                                                  \
  {.id = ids[4], .kind = Ctl::Box, .row = 5, .col = 1, .width = 1, .field = blocks::U8{4}, .options = ui::kOptMemberEditable}, \
  {.id = ui::IDOK, .kind = Ctl::Ok, .textId = ui::kStrOkButton, .row = 6, .col = 0},                            \
  {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 6, .col = 1}
constexpr ui::ControlDef kChurch[] = {QX_MARKS(CIglesiasDlg::kMarks)};
constexpr ui::ControlDef kSocial[] = {QX_MARKS(N::kMarks)};
#undef QX_MARKS
constexpr ui::DialogTemplate kChurchTemplate{.id = CIglesiasDlg::kId, .captionId = 97927, .controls = kChurch, .helpTopic = 63};
constexpr ui::DialogTemplate kSocialTemplate{.id = N::kId, .captionId = 97928, .controls = kSocial, .helpTopic = 63};

const CIglesiasDlg::Kind kChurchKind{kChurchTemplate, f100::family::ChurchTaxBox, CIglesiasDlg::kMarks};
const CIglesiasDlg::Kind kSocialKind{kSocialTemplate, f100::family::SocialPurposeBox, N::kMarks};
}  // namespace

CIglesiasDlg::CIglesiasDlg(const ui::AnnexArgs& args) : CIglesiasDlg(kChurchKind, args) {}
CIglesiasDlg::CIglesiasDlg(const Kind& kind, const ui::AnnexArgs& args) : CAnnexDlg(kind.tmpl, kBlockSize, args), kind_(kind) {}
N::CIglesiasnoDlg(const ui::AnnexArgs& args) : CIglesiasDlg(kSocialKind, args) {}

void CIglesiasDlg::UpdateMemberFields() {
  auto enable = [this](int id, bool on) {
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(on);
  };
  const doc::DeclarationRef decl = Declaration();
  if (decl.ShownMember() != doc::kFamilyUnit && decl.HouseholdHasSeveralHolders())
    for (int id : kind_.ids)
      if (auto* e = dynamic_cast<CEditEx*>(GetDlgItem(id))) e->SetEditableInMemberView(1);
  const std::uint8_t* block = decl.Form100Block();
  const bool jointFiling = block && (block[f100::Personal.offset] == 1 || block[f100::Personal.offset + 1] == 1);
  enable(kind_.ids[0], jointFiling && decl.HouseholdHas(doc::kFamilyUnit));
  enable(kind_.ids[1], true);
  enable(kind_.ids[2], decl.HouseholdHas(doc::kSpouse));
  enable(kind_.ids[3], decl.HouseholdHas(doc::kChild1));
  enable(kind_.ids[4], decl.HouseholdHas(doc::kChild2));
}

void CIglesiasDlg::OnInitAnnex() {
  if (const std::uint8_t* block = DeclarationBlock())
    for (int m = doc::kFamilyUnit; m <= doc::kChild2; ++m)
      blocks::U8{static_cast<std::size_t>(m - 1)}.set(Data(), kind_.mark(m).get(block + f100::Family.offset));
  std::copy_n(Data(), std::size(found_), found_);
  UpdateMemberFields();
  // Opened over a member's page, the dialog starts on that member's mark, which a key typed into
  // the page's box marks.
  const int shown = Declaration().ShownMember();
  if (shown >= doc::kFamilyUnit && shown <= doc::kChild2)
    if (QWidget* w = GetDlgItem(kind_.ids[shown - 1]); w && w->isEnabled()) w->setFocus();
}

int CIglesiasDlg::OnEditValueChanged(int id) {
  if (QWidget* w = GetDlgItem(id)) w->setFocus();
  return 1;
}

void CIglesiasDlg::OnOK() {
  UpdateAll(true);
  if (DeclarationBlock()) {
    ui::DeclarationEdits& changes = DeclarationChanges();
    for (int m = doc::kFamilyUnit; m <= doc::kChild2; ++m) {
      const std::uint8_t mark = blocks::U8{static_cast<std::size_t>(m - 1)}.get(Data());
      changes.Set(f100::Family, kind_.mark(m), mark);
      if (mark == found_[m - 1]) continue;
      // A member who changed the mark has an assignment to be asked about again; the others keep
      // their answer.
      const blocks::U8 answer = f100::family::NoAssignment(m);
      changes.Set(f100::Family, answer, std::uint8_t{0});
      // The bytes carried after the marks go back with them: one that is this answer goes back reset.
      for (std::size_t i = std::size(found_); i < kBlockSize; ++i)
        if (kind_.mark(doc::kFamilyUnit).off + i == answer.off) Data()[i] = 0;
    }
  }
  CTemplateDlg::OnOK();
}
