#include "forms/pages/ord017.h"

#include <array>
#include <optional>

#include "blocks/field.h"
#include "blocks/form100.h"
#include "blocks/form100_n.h"
#include "blocks/form100_payment.h"
#include "blocks/form100_result.h"
#include "checks/validation_helper.h"
#include "data/message_service.h"
#include "data/doc/renta_doc.h"
#include "forms/page_positions.h"
#include "forms/pages/derived_writes.h"
#include "forms/pages/page_declaration.h"

namespace forms {

namespace pay = f100::payment;

namespace {

namespace ord017_box = boxes::ORD017;

constexpr blocks::RecordDef kQ = f100::SectionQ;
constexpr std::size_t kBlockEnd = f100::SectionQ.offset + f100::SectionQ.size;

// The first box of each account's four parts.
constexpr int kAccountFirst[] = {ord017_box::CTA11, ord017_box::CTA21, ord017_box::CTA31};
// Identification boxes whose field has no member stride, even on a list fixed to one member.
namespace fam = f100::family;
constexpr std::array<std::pair<int, blocks::Text>, 5> kUnstrided = {{{ord017_box::LUGAR, fam::SigningPlace},
                                                                     {ord017_box::DIA, fam::SigningDay},
                                                                     {ord017_box::MES, fam::SigningMonth},
                                                                     {ord017_box::ANIO, fam::SigningYear},
                                                                     {ord017_box::NIFDECL, fam::HolderNif}}};
constexpr int kCompensation = ord017_box::COMPENSA;
constexpr int kReferenceCode = ord017_box::REFCODIGO;

int MemberOf(int h) { return h + 1; }
// The member a list is fixed to (1 and up), else the member shown.
int ListMember(const CHolderPageBoxList& list) {
  return list.fixedMember && list.memberIndex >= 1 ? list.memberIndex : DeclarationOf(list).ShownMember();
}

}  // namespace

namespace ord017 {
BankAccount Account(int account, int h);
}  // namespace ord017

namespace {
using ord017::Account;


void ClearAccount(const DerivedWrites& w, int account, int h) {
  for (const blocks::Text& t : Account(account, h).parts) w.Fill(kQ, t, 0);
}

bool AccountEmpty(std::span<const std::uint8_t> block, int account, int h) {
  for (const blocks::Text& t : Account(account, h).parts)
    if (!checks::CValidationHelper::IsCharEmpty(static_cast<char>(block[kQ.offset + t.off]))) return false;
  return true;
}

// The compensation mark of member slot h (the declarant's and the spouse's are the ones used).
blocks::U8 CompensationMark(int h) { return f100::summary::CompensationMark(h); }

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

std::optional<blocks::U8> MarkField(int position, int h) {
  for (const auto& [p, field] : kMarks)
    if (p == position) return field(MemberOf(h));
  return std::nullopt;
}

std::uint8_t Mark(std::span<const std::uint8_t> block, int position, int h) {
  const std::optional<blocks::U8> field = MarkField(position, h);
  return field && block.size() >= kBlockEnd ? Get(block, kQ, *field) : std::uint8_t{0};
}

BankAccount Account(int account, int h) {
  const pay::Account a = account == 1 ? pay::Account1(MemberOf(h))
                         : account == 2 ? pay::Account2(MemberOf(h))
                                        : pay::Account3(MemberOf(h));
  return {kQ, {a.entity, a.branch, a.control, a.number}};
}

double FirstPayment(std::span<const std::uint8_t> block, int h) { return Get(block, kQ, pay::FirstPayment(MemberOf(h))); }
double SecondInstalment(std::span<const std::uint8_t> block, int h) {
  return Get(block, kQ, pay::SecondInstalment(MemberOf(h)));
}
double RefundAmount(std::span<const std::uint8_t> block, int h) { return Get(block, kQ, pay::RefundAmount(MemberOf(h))); }

double MemberResult(std::span<const std::uint8_t> block, int h, bool* fromResultRecord) {
  const int m = MemberOf(h);
  const bool fromResult = Get(block, f100::Family, fam::ResultSelection1(m)) != 0 ||
                          Get(block, f100::Family, fam::ResultSelection2(m)) != 0;
  if (fromResultRecord) *fromResultRecord = fromResult;
  return fromResult ? f100::result::MemberResult.get(RecordIn(block, f100::Result), h)
                    : f100::section_n::ResultCopy.get(RecordIn(block, f100::SectionN), h);
}

namespace {
std::span<const std::uint8_t> WholeBlock(const std::uint8_t* block) { return {block, f100::kBlockSize}; }
}  // namespace

const std::uint8_t* MarkByte(const std::uint8_t* block, int position, int h) {
  const std::optional<blocks::U8> field = MarkField(position, h);
  return field ? blocks::at(RecordIn(WholeBlock(block), kQ), field->off) : nullptr;
}
double FirstPayment(const std::uint8_t* block, int h) { return FirstPayment(WholeBlock(block), h); }
double MemberResult(const std::uint8_t* block, int h, bool* fromResultRecord) {
  return MemberResult(WholeBlock(block), h, fromResultRecord);
}

}  // namespace ord017

using namespace ord017;

void ORD017::Bound(int /*rebind*/) {
  const std::span<const std::uint8_t> block = Block();
  if (block.size() >= kBlockEnd)
    for (const auto& [position, field] : kUnstrided)
      BindToBlock(Position(position), Model(), f100::Family, field);
  if (internetCopy_ && *internetCopy_)
    if (CBoxField* box = Position(kReferenceCode)) box->Unbind();
  // The compensation mark belongs to the spouses' own views: there a member view takes it.
  if (CBoxField* mark = Position(kCompensation)) {
    const int m = ListMember(Boxes());
    mark->textFieldFlag = m == doc::kDeclarant || m == doc::kSpouse ? 1 : 0;
  }
  Derive(DerivedWrites::kWhileShowing);
}

void ORD017::HolderModeApplied() {
  const std::span<const std::uint8_t> b = Block();
  CBoxField* mark = Position(kCompensation);
  if (b.size() < kBlockEnd || !mark) return;
  const int m = ListMember(Boxes());
  if (m != doc::kDeclarant && m != doc::kSpouse) {
    mark->SoloLectur = 1;
    return;
  }
  const blocks::Vec5 results = f100::summary::DeclarationResult;
  const double declarant = results.get(RecordIn(b, f100::Summary), doc::kDeclarant - 1),
               spouse = results.get(RecordIn(b, f100::Summary), doc::kSpouse - 1);
  const bool opposite = (declarant > 0 && spouse < 0) || (declarant < 0 && spouse > 0);
  const auto communityOf = [&](int member) {
    return f100::personal::communityCode(member).raw(RecordIn(b, f100::Personal)).front();
  };
  bool open = Get(b, f100::Family, fam::ResultSelection1(doc::kDeclarant)) == 0 &&
              Get(b, f100::Family, fam::ResultSelection1(doc::kSpouse)) == 0 && opposite &&
              communityOf(doc::kDeclarant) != '9' && communityOf(doc::kSpouse) != '9';
  if (m == doc::kDeclarant)
    open = open && Declaration().HouseholdHas(doc::kSpouse) && Get(b, f100::Family, fam::SpouseExcluded) == 0;
  mark->SoloLectur = open ? 0 : 1;
  if (!open) {
    // Showing the page takes the marks the spouses can no longer have.
    const DerivedWrites w = Derived(DerivedWrites::kWhileShowing);
    w.Set(f100::Summary, CompensationMark(1), 0);
    w.Set(f100::Summary, CompensationMark(2), 0);
  }
}

void ORD017::Derive(DerivedWrites::Mode mode) {
  const DerivedWrites w = Derived(mode);
  const std::span<const std::uint8_t> b = Block();
  if (b.size() < kBlockEnd) return;
  const int h = ShownSlot();
  const int m = MemberOf(h);
  bool fromResult = false;
  const double r = MemberResult(b, h, &fromResult);
  auto mark = [&](int position) { return Mark(b, position, h); };
  auto setMark = [&](int position, std::uint8_t value) { w.Set(kQ, *MarkField(position, h), value); };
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
    w.Set(kQ, pay::RefundAmount(m), 0.0);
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
    w.Set(kQ, pay::RefundAmount(m), -r);
  }
  accountReadOnly(3, !account3);
  const bool spouses = m == doc::kDeclarant || m == doc::kSpouse;
  const bool compensated = Get(b, f100::Summary, CompensationMark(h)) != 0;
  if (!account3 && (fromResult || !spouses || !compensated)) ClearAccount(w, 3, h);

  // Payment.
  bool account1 = false, account2 = false;
  if (r > 0) {
    if (!mark(kAtOnce) && !mark(kTwoInstalments)) {
      setMark(kAtOnce, 1);
      // By debit when there is an account to debit; else the payment document is paid at the
      // bank: the program never ticks a debit without an account.
      setMark(AccountComplete(b, Account(1, h)) ? kFirstDebit : kFirstNoDebit, 1);
    }
    if (mark(kAtOnce)) {
      w.Set(kQ, pay::FirstPayment(m), r);
      for (int p : {kTwoInstalments, kSecondNoDebit, kSecondDebit}) setMark(p, 0);
      w.Set(kQ, pay::SecondInstalment(m), 0.0);
      readOnly({kSecondNoDebit, kSecondDebit}, true);
    } else {
      if (!mark(kSecondNoDebit) && !mark(kSecondDebit)) setMark(kSecondNoDebit, 1);
      const double first = r * 0.6;
      w.Set(kQ, pay::FirstPayment(m), first);
      w.Set(kQ, pay::SecondInstalment(m), mark(kSecondNoDebit) ? 0.0 : r - first);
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
    w.Set(kQ, pay::FirstPayment(m), 0.0);
    w.Set(kQ, pay::SecondInstalment(m), 0.0);
    readOnly({kSecondNoDebit, kSecondDebit}, true);
  }
  readOnly({kAtOnce, kTwoInstalments, kFirstNoDebit, kFirstDebit}, !(r > 0));
  accountReadOnly(1, !account1);
  if (!account1) ClearAccount(w, 1, h);
  accountReadOnly(2, !account2);
  if (!account2) ClearAccount(w, 2, h);

  // The spouses' compensation: the refund account follows the mark.
  if (fromResult || !spouses) return;
  // The member's refund in section N before the compensation.
  const double p = f100::sec_n::OtherPayment.get(RecordIn(b, f100::SectionN), h);
  if (Get(b, f100::Summary, CompensationMark(h)) == 0) return;
  const double refund = RefundAmount(b, h);
  if (p != 0 && refund != 0) {
    readOnly({kRefundNoAccount, kRefundToAccount}, false);
    if (mark(kRefundNoAccount)) {
      ClearAccount(w, 3, h);
      accountReadOnly(3, true);
    } else {
      setMark(kRefundToAccount, 1);
      accountReadOnly(3, false);
    }
    return;
  }
  if ((p != 0 && refund == 0) || (p == 0 && (mark(kRefundNoAccount) || r >= 0))) ClearAccount(w, 3, h);
}

void ORD017::ShownBy(IPageHost& host) {
  BindCopyLabel(host, ord017_box::EJEMPLAR);
  // The payment barcode text and the declarant's identification code the printing keeps.
  if (auto* d = dynamic_cast<doc::CRentaDoc*>(host.PageDocument())) {
    Boxes().BindOutside(ord017_box::CODBARRAS, d->BarcodeArea());
    Boxes().BindOutside(ord017_box::IDENTIF, d->PrintSheetState().identificationCodes[0]);
    internetCopy_ = &d->PrintSheetState().internetCopy;
  }
}

void ORD017::AfterChange() {
  RefreshBoxStates(0);
  Page().RepaintBoxes();
}

namespace {
// The status byte of the member shown: 1 while its printed references are kept.
bool Printed(std::span<const std::uint8_t> block, int h) {
  return Get(block, f100::Family, fam::MemberStatus(static_cast<std::size_t>(h))) == 1;
}
void RenewReferences(doc::DeclarationModel& d) { d.SetEditedSincePrinted(true); }
// The declarant's and the spouse's status: printed and changed.
void MarkSpousesChanged(doc::DeclarationModel& d) {
  for (int h : {doc::kDeclarant - 1, doc::kSpouse - 1})
    d.Store(f100::Family, fam::MemberStatus(static_cast<std::size_t>(h)), std::uint8_t{2});
}
void SetMark(doc::DeclarationModel& d, int position, int h, std::uint8_t value) {
  if (const std::optional<blocks::U8> field = MarkField(position, h)) d.Store(kQ, *field, value);
}
}  // namespace

std::optional<int> ORD017::OnBoxValueChanged(int position) {
  doc::DeclarationModel* d = Model();
  if (!d || Block().size() < kBlockEnd) return 0;
  const RuleRun run(d);
  const std::span<const std::uint8_t> b = Block();
  const int h = ShownSlot();
  const bool printed = Printed(b, h);
  auto mark = [&](int p) { return Mark(b, p, h); };
  auto set = [&](int p, std::uint8_t value) { SetMark(*d, p, h, value); };
  // Of two marks that exclude each other, the other one follows the one changed.
  auto other = [&](int p, int changed) { set(p, mark(changed) == 1 ? 0 : 1); };
  int result = 0;
  switch (position) {
    case kCompensation: {
      // The spouses share the compensation mark.
      const int shown = Declaration().ShownMember();
      if (shown == doc::kDeclarant || shown == doc::kSpouse) {
        const blocks::U8 from = CompensationMark(shown == doc::kDeclarant ? 1 : 2);
        d->Store(f100::Summary, CompensationMark(shown == doc::kDeclarant ? 2 : 1), Get(b, f100::Summary, from));
      }
      Page().Calculate(1);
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
      else if (ChooseInstalments(h)) set(kTwoInstalments, 1);
      break;
    case kTwoInstalments: result = ChooseInstalments(h) ? 1 : 0; break;
    case kSecondDebit:
      if (mark(kSecondDebit) == 1) {
        set(kSecondNoDebit, 0);
        if (AccountEmpty(b, 2, h)) {
          const BankAccount from = Account(1, h), to = Account(2, h);
          for (std::size_t i = 0; i < to.parts.size(); ++i)
            d->Store(kQ, to.parts[i], from.parts[i].raw(RecordIn(b, kQ)));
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

bool ORD017::ChooseInstalments(int h) {
  doc::DeclarationModel& d = *Model();
  const std::span<const std::uint8_t> block = Block();
  bool fromResult = false;
  MemberResult(block, h, &fromResult);
  if (fromResult) {
    // Two instalments are not open to a result taken from the result record: nothing changes.
    SetMark(d, kTwoInstalments, h, 0);
    Page().Ask("100R135", MessageIcon::Stop);
    return false;
  }
  SetMark(d, kAtOnce, h, Mark(block, kTwoInstalments, h) == 1 ? 0 : 1);
  return true;
}

std::optional<int> ORD017::OnBoxValueCleared(int position) {
  doc::DeclarationModel* d = Model();
  if (!d || Block().size() < kBlockEnd) return 1;
  const RuleRun run(d);
  const int h = ShownSlot();
  const bool printed = Printed(Block(), h);
  switch (position) {
    case kCompensation: {
      const int shown = Declaration().ShownMember();
      if (shown == doc::kDeclarant || shown == doc::kSpouse) {
        d->Store(f100::Summary, CompensationMark(1), std::uint8_t{0});
        d->Store(f100::Summary, CompensationMark(2), std::uint8_t{0});
        Page().Calculate(1);
        if (printed) RenewReferences(*d);
      }
      break;
    }
    case kRefundNoAccount:
      SetMark(*d, kRefundToAccount, h, 1);
      if (printed) RenewReferences(*d);
      break;
    case kRefundToAccount:
      SetMark(*d, kRefundNoAccount, h, 1);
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

std::optional<int> ORD017::OnBoxEdited(int position) {
  doc::DeclarationModel* d = Model();
  int result = 1;
  const RuleRun run(d);
  if (d && Block().size() >= kBlockEnd) {
    for (int account = 1; account <= 3; ++account) {
      const int part = position - kAccountFirst[account - 1];
      if (part < 0 || part > 3) continue;
      const int h = ShownSlot();
      const BankAccount parts = Account(account, h);
      result = CheckAccount(parts);
      if (!result) StoreFill(*d, kQ, parts.parts[static_cast<std::size_t>(part)], ' ');
      if (Printed(Block(), h)) RenewReferences(*d);
    }
  }
  AfterChange();
  return result;
}

}  // namespace forms
