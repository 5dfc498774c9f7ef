#include "forms/pages/ord017.h"

#include <array>
#include <cstring>

#include "blocks/field.h"
#include "blocks/form100.h"
#include "blocks/form100_payment.h"
#include "checks/validation_helper.h"
#include "data/message_service.h"
#include "data/doc/renta_doc.h"
#include "forms/page_positions.h"
#include "forms/pages/derived_writes.h"
#include "forms/pages/page_declaration.h"

namespace forms {

namespace pay = f100::payment;

namespace {

namespace box = boxes::ORD017;

constexpr std::size_t kQ = f100::SectionQ.offset;
constexpr std::size_t kFamily = f100::Family.offset;
constexpr std::size_t kSummary = f100::Summary.offset;
constexpr std::size_t kBlockEnd = f100::SectionQ.offset + f100::SectionQ.size;

// The first box of each account's four parts.
constexpr int kAccountFirst[] = {box::CTA11, box::CTA21, box::CTA31};
// Identification boxes whose field has no member stride, even on a list fixed to one member.
namespace fam = f100::family;
constexpr std::array<std::pair<int, std::size_t>, 5> kUnstrided = {{{box::LUGAR, fam::SigningPlace.off},
                                                                    {box::DIA, fam::SigningDay.off},
                                                                    {box::MES, fam::SigningMonth.off},
                                                                    {box::ANIO, fam::SigningYear.off},
                                                                    {box::NIFDECL, fam::HolderNif.off}}};
constexpr int kCompensation = box::COMPENSA;
constexpr int kReferenceCode = box::REFCODIGO;

int MemberOf(int h) { return h + 1; }

pay::Account AccountFields(int account, int h) {
  const int m = MemberOf(h);
  return account == 1 ? pay::Account1(m) : account == 2 ? pay::Account2(m) : pay::Account3(m);
}

void ClearAccount(const DerivedWrites& w, std::uint8_t* block, int account, int h) {
  const pay::Account a = AccountFields(account, h);
  for (const blocks::Text& t : {a.entity, a.branch, a.control, a.number}) w.Fill(block + kQ + t.off, 0, t.width);
}

bool AccountEmpty(const std::uint8_t* block, int account, int h) {
  const pay::Account a = AccountFields(account, h);
  for (const blocks::Text& t : {a.entity, a.branch, a.control, a.number})
    if (!checks::CValidationHelper::IsCharEmpty(static_cast<char>(block[kQ + t.off]))) return false;
  return true;
}

// The compensation mark of member slot h (the declarant's and the spouse's are the ones used).
blocks::U8 CompensationMark(int h) { return {9880 + static_cast<std::size_t>(h)}; }

}  // namespace

namespace ord017 {

// The mark field of each choice box, by member.
constexpr std::pair<int, blocks::U8 (*)(int)> kMarks[] = {
    {kAtOnce, pay::PayAtOnce},
    {kTwoInstalments, pay::PayInTwo},
    {kFirstNoDebit, pay::FirstWithoutDebit},
    {kFirstDebit, pay::FirstByDebit},
    {kSecondNoDebit, pay::SecondWithoutDebit},
    {kSecondDebit, pay::SecondByDebit},
    {kRefundNoAccount, pay::RefundWithoutAccount},
    {kRefundToAccount, pay::RefundToAccount},
};

std::uint8_t* MarkByte(std::uint8_t* block, int position, int h) {
  for (const auto& [p, field] : kMarks)
    if (p == position) return block + kQ + field(MemberOf(h)).off;
  return nullptr;
}

AccountParts Account(std::uint8_t* block, int account, int h) {
  const pay::Account a = AccountFields(account, h);
  return {block + kQ + a.entity.off, block + kQ + a.branch.off, block + kQ + a.control.off, block + kQ + a.number.off};
}

double FirstPayment(const std::uint8_t* block, int h) { return pay::FirstPayment(MemberOf(h)).get(block + kQ); }
double SecondInstalment(const std::uint8_t* block, int h) { return pay::SecondInstalment(MemberOf(h)).get(block + kQ); }
double RefundAmount(const std::uint8_t* block, int h) { return pay::RefundAmount(MemberOf(h)).get(block + kQ); }

double MemberResult(const std::uint8_t* block, int h, bool* fromResultRecord) {
  const int m = MemberOf(h);
  const std::uint8_t* family = block + kFamily;
  const bool fromResult =
      f100::family::ResultSelection1(m).get(family) != 0 || f100::family::ResultSelection2(m).get(family) != 0;
  if (fromResultRecord) *fromResultRecord = fromResult;
  return fromResult ? f100::result::MemberResult.get(block + f100::Result.offset, h)
                    : f100::section_n::ResultCopy.get(block + f100::SectionN.offset, h);
}

}  // namespace ord017

using namespace ord017;

void CBoxesORD017::BindPageData(int rebind) {
  CBindingTableList::BindPageData(rebind);
  const std::span<std::uint8_t> block = Block();
  if (block.size() >= kBlockEnd)
    for (const auto& [position, offset] : kUnstrided)
      if (CBoxField* box = Position(position)) box->data = block.data() + kFamily + offset;
  if (internetCopy && *internetCopy)
    if (CBoxField* box = Position(kReferenceCode)) box->data = nullptr;
  // The compensation mark belongs to the spouses' own views: there a member view takes it.
  if (CBoxField* mark = Position(kCompensation)) {
    const int m = fixedMember && memberIndex >= 1 ? memberIndex : DeclarationOf(*this).ShownMember();
    mark->textFieldFlag = m == doc::kDeclarant || m == doc::kSpouse ? 1 : 0;
  }
  RefreshBoxStates(0);
}

void CBoxesORD017::ApplyHolderMode() {
  BindPageData(1);
  const std::span<std::uint8_t> block = Block();
  CBoxField* mark = Position(kCompensation);
  if (block.size() < kBlockEnd || !mark) return;
  std::uint8_t* b = block.data();
  const int m = fixedMember && memberIndex >= 1 ? memberIndex : DeclarationOf(*this).ShownMember();
  if (m != doc::kDeclarant && m != doc::kSpouse) {
    mark->SoloLectur = 1;
    return;
  }
  const std::uint8_t* family = b + kFamily;
  const double declarant = blocks::F64{9848}.get(b + kSummary), spouse = blocks::F64{9856}.get(b + kSummary);
  const bool opposite = (declarant > 0 && spouse < 0) || (declarant < 0 && spouse > 0);
  const auto communityOf = [&](std::size_t offset) { return static_cast<char>(b[f100::Personal.offset + offset]); };
  bool open = fam::ResultSelection1(doc::kDeclarant).get(family) == 0 &&
              fam::ResultSelection1(doc::kSpouse).get(family) == 0 && opposite && communityOf(156) != '9' &&
              communityOf(188) != '9';
  if (m == doc::kDeclarant)
    open = open && DeclarationOf(*this).HouseholdHas(doc::kSpouse) && fam::SpouseExcluded.get(family) == 0;
  mark->SoloLectur = open ? 0 : 1;
  if (!open) {
    CompensationMark(1).set(b + kSummary, 0);
    CompensationMark(2).set(b + kSummary, 0);
  }
}

void CBoxesORD017::Derive(DerivedWrites::Mode mode) {
  const DerivedWrites w(*this, mode);
  const std::span<std::uint8_t> span = Block();
  if (span.size() < kBlockEnd) return;
  std::uint8_t* b = span.data();
  const int h = ShownSlotOf(*this);
  const int m = MemberOf(h);
  bool fromResult = false;
  const double r = MemberResult(b, h, &fromResult);
  std::uint8_t* q = b + kQ;
  auto mark = [&](int position) { return *MarkByte(b, position, h); };
  auto setMark = [&](int position, std::uint8_t value) { w.Byte(MarkByte(b, position, h), value); };
  auto readOnly = [&](std::initializer_list<int> positions, bool on) {
    for (int p : positions) LockBox(p, on);
  };
  auto accountReadOnly = [&](int account, bool on) {
    const int first = kAccountFirst[account - 1];
    readOnly({first, first + 1, first + 2, first + 3}, on);
  };

  // Refund.
  bool account3 = false;
  if (r >= 0) {
    setMark(kRefundNoAccount, 0);
    setMark(kRefundToAccount, 0);
    w.Set(q, pay::RefundAmount(m), 0.0);
    readOnly({kRefundNoAccount, kRefundToAccount}, true);
  } else {
    readOnly({kRefundNoAccount, kRefundToAccount}, false);
    // Into the account unless the refund is taken without one.
    if (mark(kRefundNoAccount)) {
      setMark(kRefundToAccount, 0);
    } else {
      setMark(kRefundToAccount, 1);
      account3 = true;
    }
    w.Set(q, pay::RefundAmount(m), -r);
  }
  accountReadOnly(3, !account3);
  const bool spouses = m == doc::kDeclarant || m == doc::kSpouse;
  if (!account3 && (fromResult || !spouses || CompensationMark(h).get(b + kSummary) == 0)) ClearAccount(w, b, 3, h);

  // Payment.
  bool account1 = false, account2 = false;
  if (r > 0) {
    if (!mark(kAtOnce) && !mark(kTwoInstalments)) {
      setMark(kAtOnce, 1);
      // By debit when there is an account to debit; else the payment document is paid at the
      // bank: the program never ticks a debit without an account.
      setMark(AccountComplete(Account(b, 1, h)) ? kFirstDebit : kFirstNoDebit, 1);
    }
    if (mark(kAtOnce)) {
      w.Set(q, pay::FirstPayment(m), r);
      for (int p : {kTwoInstalments, kSecondNoDebit, kSecondDebit}) setMark(p, 0);
      w.Set(q, pay::SecondInstalment(m), 0.0);
      readOnly({kSecondNoDebit, kSecondDebit}, true);
    } else {
      if (!mark(kSecondNoDebit) && !mark(kSecondDebit)) setMark(kSecondNoDebit, 1);
      const double first = r * 0.6;
      w.Set(q, pay::FirstPayment(m), first);
      w.Set(q, pay::SecondInstalment(m), mark(kSecondNoDebit) ? 0.0 : r - first);
      setMark(kAtOnce, 0);
      readOnly({kSecondNoDebit, kSecondDebit}, false);
      account2 = !mark(kSecondNoDebit);
    }
    // By debit unless paid without one.
    if (mark(kFirstNoDebit))
      setMark(kFirstDebit, 0);
    else
      account1 = true;
  } else {
    for (int p : {kAtOnce, kTwoInstalments, kFirstNoDebit, kFirstDebit, kSecondNoDebit, kSecondDebit}) setMark(p, 0);
    w.Set(q, pay::FirstPayment(m), 0.0);
    w.Set(q, pay::SecondInstalment(m), 0.0);
    readOnly({kSecondNoDebit, kSecondDebit}, true);
  }
  readOnly({kAtOnce, kTwoInstalments, kFirstNoDebit, kFirstDebit}, !(r > 0));
  accountReadOnly(1, !account1);
  if (!account1) ClearAccount(w, b, 1, h);
  accountReadOnly(2, !account2);
  if (!account2) ClearAccount(w, b, 2, h);

  // The spouses' compensation: the refund account follows the mark.
  if (fromResult || !spouses) return;
  // The member's refund in section N before the compensation.
  const double p = blocks::Vec5{384}.get(b + f100::SectionN.offset, h);
  if (CompensationMark(h).get(b + kSummary) == 0) return;
  const double refund = pay::RefundAmount(m).get(q);
  if (p != 0 && refund != 0) {
    readOnly({kRefundNoAccount, kRefundToAccount}, false);
    if (mark(kRefundNoAccount)) {
      ClearAccount(w, b, 3, h);
      accountReadOnly(3, true);
    } else {
      setMark(kRefundToAccount, 1);
      accountReadOnly(3, false);
    }
    return;
  }
  if ((p != 0 && refund == 0) || (p == 0 && (mark(kRefundNoAccount) || r >= 0))) ClearAccount(w, b, 3, h);
}

ORD017::ORD017(IPageHost& host, QWidget* parent)
    : CPage100(host, kCode, std::make_unique<CBoxesORD017>(kCode, HostBlock(host)), parent) {
  BindCopyLabel(box::EJEMPLAR);
  // The payment barcode text and the declarant's identification code the printing keeps.
  if (auto* d = dynamic_cast<doc::CRentaDoc*>(GetDocument())) {
    Boxes()->BindOutside(box::CODBARRAS, d->BarcodeArea().data());
    Boxes()->BindOutside(box::IDENTIF, d->PrintSheetState().identificationCodes[0].data());
    if (auto* list = dynamic_cast<CBoxesORD017*>(Boxes())) list->internetCopy = &d->PrintSheetState().internetCopy;
  }
}

bool ORD017::InitPageControls() {
  CRentaVista::InitPageControls();
  setMouseTracking(true);  // tooltips over the boxes
  return true;
}

void ORD017::AfterChange() {
  if (CPageBoxList* list = BoxList()) list->RefreshBoxStates(0);
  RepaintBoxes();
}

int ORD017::OnBoxSubDialogValue(int /*position*/) {
  if (doc::CProg32Doc* d = GetDocument()) d->Model().WrittenAll();
  return 0;
}

namespace {
// The status byte of the member shown: 1 while its printed references are kept.
bool Printed(const std::uint8_t* block, int h) {
  return fam::MemberStatus(static_cast<std::size_t>(h)).get(block + kFamily) == 1;
}
void RenewReferences(doc::CProg32Doc& d) { d.Declaration().MarkEditedSincePrinted(); }
void MarkSpousesChanged(doc::CProg32Doc& d) {
  constexpr std::uint8_t kChanged[] = {2, 2};
  StoreAt(d, d.Block().data() + kFamily + 1, kChanged);
}
}  // namespace

int ORD017::OnBoxValueChanged(int position) {
  doc::CProg32Doc* d = GetDocument();
  if (!d || d->Block().size() < kBlockEnd) return 0;
  std::uint8_t* b = d->MutableBlock().data();
  const int h = ShownSlotOf(*Boxes());
  const bool printed = Printed(b, h);
  auto mark = [&](int p) { return *MarkByte(b, p, h); };
  auto set = [&](int p, std::uint8_t value) { StoreByte(*d, MarkByte(b, p, h), value); };
  // Of two marks that exclude each other, the other one follows the one changed.
  auto other = [&](int p, int changed) { set(p, mark(changed) == 1 ? 0 : 1); };
  int result = 0;
  switch (position) {
    case kCompensation: {
      // The spouses share the compensation mark.
      const int shown = d->Declaration().ShownMember();
      if (shown == doc::kDeclarant || shown == doc::kSpouse) {
        const blocks::U8 from = CompensationMark(shown == doc::kDeclarant ? 1 : 2);
        d->Model().Store(f100::Summary, CompensationMark(shown == doc::kDeclarant ? 2 : 1), from.get(b + kSummary));
      }
      d->Calculate(1);
      if (printed) {
        RenewReferences(*d);
        MarkSpousesChanged(*d);
      }
      break;
    }
    case kFirstNoDebit: other(kFirstDebit, kFirstNoDebit); break;
    case kFirstDebit: other(kFirstNoDebit, kFirstDebit); break;
    case kSecondNoDebit: other(kSecondDebit, kSecondNoDebit); break;
    case kRefundNoAccount: other(kRefundToAccount, kRefundNoAccount); break;
    case kRefundToAccount: other(kRefundNoAccount, kRefundToAccount); break;
    case kAtOnce:
      if (mark(kAtOnce) == 1) set(kTwoInstalments, 0);
      else if (ChooseInstalments(*d, h)) set(kTwoInstalments, 1);
      break;
    case kTwoInstalments: result = ChooseInstalments(*d, h) ? 1 : 0; break;
    case kSecondDebit:
      if (mark(kSecondDebit) == 1) {
        set(kSecondNoDebit, 0);
        if (AccountEmpty(b, 2, h)) {
          const AccountParts from = Account(b, 1, h), to = Account(b, 2, h);
          for (std::size_t i = 0; i < to.size(); ++i) StoreAt(*d, to[i], {from[i], kAccountPartWidth[i]});
        }
      } else {
        set(kSecondNoDebit, 1);
      }
      break;
    default: break;
  }
  if (position >= kAtOnce && position <= kRefundToAccount && printed) RenewReferences(*d);
  AfterChange();
  return result;
}

bool ORD017::ChooseInstalments(doc::CProg32Doc& d, int h) {
  std::uint8_t* block = d.MutableBlock().data();
  bool fromResult = false;
  MemberResult(block, h, &fromResult);
  const std::uint8_t* instalments = MarkByte(block, kTwoInstalments, h);
  if (fromResult) {
    // Two instalments are not open to a result taken from the result record: nothing changes.
    StoreByte(d, instalments, 0);
    Ask("100R135", MessageIcon::Stop);
    return false;
  }
  StoreByte(d, MarkByte(block, kAtOnce, h), *instalments == 1 ? 0 : 1);
  return true;
}

int ORD017::OnBoxValueCleared(int position) {
  doc::CProg32Doc* d = GetDocument();
  if (!d || d->Block().size() < kBlockEnd) return 1;
  std::uint8_t* b = d->MutableBlock().data();
  const int h = ShownSlotOf(*Boxes());
  const bool printed = Printed(b, h);
  switch (position) {
    case kCompensation: {
      const int shown = d->Declaration().ShownMember();
      if (shown == doc::kDeclarant || shown == doc::kSpouse) {
        d->Model().Store(f100::Summary, CompensationMark(1), std::uint8_t{0});
        d->Model().Store(f100::Summary, CompensationMark(2), std::uint8_t{0});
        d->Calculate(1);
        if (printed) RenewReferences(*d);
      }
      break;
    }
    case kRefundNoAccount:
      StoreByte(*d, MarkByte(b, kRefundToAccount, h), 1);
      if (printed) RenewReferences(*d);
      break;
    case kRefundToAccount:
      StoreByte(*d, MarkByte(b, kRefundNoAccount, h), 1);
      if (printed) {
        RenewReferences(*d);
        MarkSpousesChanged(*d);
      }
      break;
    default: break;
  }
  AfterChange();
  return 1;
}

int ORD017::OnBoxEdited(int position) {
  doc::CProg32Doc* d = GetDocument();
  int result = 1;
  if (d && d->Block().size() >= kBlockEnd) {
    for (int account = 1; account <= 3; ++account) {
      const int part = position - kAccountFirst[account - 1];
      if (part < 0 || part > 3) continue;
      std::uint8_t* b = d->MutableBlock().data();
      const int h = ShownSlotOf(*Boxes());
      const AccountParts parts = Account(b, account, h);
      result = CheckBankAccount(Host(), parts);
      if (!result) StoreFill(*d, parts[static_cast<std::size_t>(part)], ' ', kAccountPartWidth[part]);
      if (Printed(b, h)) RenewReferences(*d);
    }
  }
  AfterChange();
  return result;
}

}  // namespace forms
