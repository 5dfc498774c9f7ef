#include "annex/deccomp_dlg.h"

#include <algorithm>
#include <cstring>

#include "blocks/form100.h"
#include "blocks/form100_payment.h"
#include "platform/icons.h"
#include "ui/edit_ex.h"
#include "ui/messages.h"
#include "ui/ok_findings.h"

namespace {
using ui::Ctl;
namespace deccomp = annex::deccomp;

// Columns on screen: declarant, spouse, child 1, child 2, joint.
constexpr int kScreenColumn[] = {5, 1, 2, 3, 4};
#define QX_COLUMN(k)                                                                                         \
  {.kind = Ctl::Static, .textId = 97635 + (k), .row = 0, .col = kScreenColumn[k]},                          \
  {.id = CDeccompDlg::kEarlier[k], .kind = Ctl::Box, .row = 1, .col = kScreenColumn[k], .field = deccomp::EarlierReturn(k)}, \
  {.id = CDeccompDlg::kSpecial[k], .kind = Ctl::Box, .row = 2, .col = kScreenColumn[k], .field = deccomp::SpecialCase(k)},  \
  {.id = CDeccompDlg::kToPay[k], .kind = Ctl::Money, .row = 3, .col = kScreenColumn[k], .width = 8, .decimals = 2,     \
   .field = deccomp::ToPay(k)},                                                                                   \
  {.id = CDeccompDlg::kRefunded[k], .kind = Ctl::Money, .row = 4, .col = kScreenColumn[k], .width = 8, .decimals = 2,  \
   .field = deccomp::Refunded(k)}
constexpr ui::ControlDef kDeccompControls[] = {
    {.kind = Ctl::Static, .textId = 97631, .row = 1, .col = 0},
    {.kind = Ctl::Static, .textId = 97632, .row = 2, .col = 0},
    {.kind = Ctl::Static, .textId = 97633, .row = 3, .col = 0},
    {.kind = Ctl::Static, .textId = 97634, .row = 4, .col = 0},
    QX_COLUMN(0), QX_COLUMN(1), QX_COLUMN(2), QX_COLUMN(3), QX_COLUMN(4),
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = 61, .row = 5, .col = 2},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = 65, .row = 5, .col = 3},
};
#undef QX_COLUMN
constexpr ui::DialogTemplate kDeccompTemplate{.id = CDeccompDlg::kId, .captionId = 97630, .controls = kDeccompControls, .helpTopic = 65};

int ColumnOf(const std::array<int, 5>& ids, int id) {
  const auto it = std::find(ids.begin(), ids.end(), id);
  return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}
}  // namespace

CDeccompDlg::CDeccompDlg(const ui::AnnexArgs& args) : CAnnexDlg(kDeccompTemplate, deccomp::kBlockBytes, args) {}

void CDeccompDlg::OnInitAnnex() {
  std::uint8_t* rec = Data();
  const doc::DeclarationRef decl = Declaration();
  if (const std::uint8_t* block = decl.Form100Block()) {
    std::memcpy(rec, block + deccomp::kMarks, 10);
    std::memcpy(rec + deccomp::ToPay(0).off, block + deccomp::kToPay, 40);
    std::memcpy(rec + deccomp::Refunded(0).off, block + deccomp::kRefunded, 40);
  }
  // A member's return may be marked from that member's view too.
  const int shown = decl.ShownMember();
  if (shown != doc::kFamilyUnit && decl.HouseholdHasSeveralHolders()) {
    const bool editable[] = {true, true, decl.HouseholdHas(doc::kSpouse), decl.HouseholdHas(doc::kChild1),
                             decl.HouseholdHas(doc::kChild2)};
    for (int k = 0; k < deccomp::kColumns; ++k)
      for (int id : {kEarlier[k], kSpecial[k], kToPay[k], kRefunded[k]})
        if (CEditEx* e = Edit(id)) e->SetEditableInMemberView(editable[k]);
  }
  UpdateColumns();
}

void CDeccompDlg::EnableColumn(int k, bool enable) {
  for (int id : {kEarlier[k], kSpecial[k], kToPay[k], kRefunded[k]})
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(enable);
}

void CDeccompDlg::UpdateColumns() {
  std::uint8_t* rec = Data();
  const doc::DeclarationRef decl = Declaration();
  const std::uint8_t* block = decl.Form100Block();
  const unsigned mode = block ? f100::GetDeclarationMode(block) : 0;
  const bool spouse = decl.HouseholdHas(doc::kSpouse);
  const bool spouseApart = block && f100::family::SpouseExcluded.get(block + f100::Family.offset) == 1;
  EnableColumn(1, true);
  EnableColumn(0, (mode == 1 && spouse) || (block && block[1] == 1));
  EnableColumn(2, mode == 1 && spouse && !spouseApart);
  EnableColumn(3, decl.HouseholdHas(doc::kChild1));
  EnableColumn(4, decl.HouseholdHas(doc::kChild2));
  auto disable = [this](int id) {
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(false);
  };
  for (int k = 1; k < deccomp::kColumns; ++k) {
    if (deccomp::SpecialCase(0).get(rec)) {
      deccomp::SpecialCase(k).set(rec, 0);
      deccomp::EarlierReturn(0).set(rec, 1);
    }
    if (deccomp::EarlierReturn(0).get(rec)) {
      deccomp::EarlierReturn(k).set(rec, 0);
      for (int m = 1; m < deccomp::kColumns; ++m) {
        disable(kEarlier[m]);
        disable(kSpecial[m]);
      }
    }
  }
  for (int k = 1; k < deccomp::kColumns; ++k) {
    if (deccomp::SpecialCase(k).get(rec)) {
      deccomp::SpecialCase(0).set(rec, 0);
      disable(kEarlier[0]);
      disable(kSpecial[0]);
    }
    if (deccomp::EarlierReturn(k).get(rec)) {
      deccomp::EarlierReturn(0).set(rec, 0);
      disable(kEarlier[0]);
      disable(kSpecial[0]);
    }
  }
  UpdateAll(false);
}

void CDeccompDlg::ResetPaymentOptions(int k) {
  const std::uint8_t* block = DeclarationBlock();
  if (!block) return;
  namespace p = f100::payment;
  const blocks::RecordDef& q = f100::SectionQ;
  ui::DeclarationEdits& changes = DeclarationChanges();
  const int m = k + 1;
  if (p::FirstPayment(m).get(block + q.offset) != 0.0) changes.Set(q, p::PayAtOnce(m), std::uint8_t{1});
  changes.Set(q, p::PayInTwo(m), std::uint8_t{0});
  changes.Set(q, p::SecondWithoutDebit(m), std::uint8_t{0});
  changes.Set(q, p::SecondByDebit(m), std::uint8_t{0});
  changes.Set(q, p::SecondInstalment(m), 0.0);
  const p::Account account = p::Account2(m);
  for (const blocks::Text& t : {account.entity, account.branch, account.control, account.number}) changes.Clear(q, t);
}

int CDeccompDlg::OnEditValueChanged(int id) {
  UpdateAll(true);
  std::uint8_t* rec = Data();
  if (const int k = ColumnOf(kEarlier, id); k >= 0) {
    GetDlgItem(id)->setFocus();
    if (deccomp::EarlierReturn(k).get(rec)) resetPending_[static_cast<std::size_t>(k)] = true;
    else deccomp::SpecialCase(k).set(rec, 0);
  } else if (const int k = ColumnOf(kSpecial, id); k >= 0) {
    GetDlgItem(id)->setFocus();
    if (deccomp::SpecialCase(k).get(rec)) {
      deccomp::EarlierReturn(k).set(rec, 1);
      resetPending_[static_cast<std::size_t>(k)] = true;
    }
  } else {
    return 1;
  }
  UpdateColumns();
  return 1;
}

int CDeccompDlg::OnEditValueCleared(int id) {
  if (const int k = ColumnOf(kEarlier, id); k >= 0) {
    UpdateAll(true);
    deccomp::SpecialCase(k).set(Data(), 0);
    UpdateColumns();
  }
  return 1;
}

int CDeccompDlg::OnEditKillFocus(int id) {
  if (ColumnOf(kToPay, id) >= 0 || ColumnOf(kRefunded, id) >= 0) {
    UpdateAll(true);
    UpdateColumns();
  }
  return 1;
}

bool CDeccompDlg::ValidateOK() {
  std::uint8_t* rec = Data();
  // Every column is checked before deciding: one OK tells what is wrong in each.
  ui::OkFindings findings(this);
  for (int k = 0; k < deccomp::kColumns; ++k) {
    const bool marked = deccomp::EarlierReturn(k).get(rec) || deccomp::SpecialCase(k).get(rec);
    const bool amounts = deccomp::ToPay(k).get(rec) != 0.0 || deccomp::Refunded(k).get(rec) != 0.0;
    if (marked && !amounts) findings.Ask("100P043", platform::kIconAsterisk, GetDlgItem(kToPay[k]), kAnsCorregir);
    else if (!marked && amounts) findings.Refuse("100R039", platform::kIconHand, GetDlgItem(kEarlier[k]));
  }
  if (!findings.Accept()) return false;
  // Handed to the declaration with the marks on OK.
  if (DeclarationBlock()) {
    ui::DeclarationEdits& changes = DeclarationChanges();
    changes.Set(f100::Result, f100::result::PaidBefore, blocks::Vec5{deccomp::ToPay(0).off}.load(rec));
    changes.Set(f100::Result, f100::result::RefundedBefore, blocks::Vec5{deccomp::Refunded(0).off}.load(rec));
    // The payment choices change only with the return that makes them so.
    for (int k = 0; k < deccomp::kColumns; ++k)
      if (resetPending_[static_cast<std::size_t>(k)] && deccomp::EarlierReturn(k).get(rec)) ResetPaymentOptions(k);
  }
  return true;
}
