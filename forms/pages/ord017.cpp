#include "forms/pages/ord017.h"

#include <array>
#include <optional>

#include "blocks/field.h"
#include "blocks/form100.h"
#include "blocks/form100_n.h"
#include "blocks/form100_payment.h"
#include "blocks/form100_result.h"
#include "checks/validation_helper.h"
#include "data/calc/form100_payment.h"
#include "data/message_service.h"
#include "data/doc/renta_doc.h"
#include "forms/page_positions.h"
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
  return calc100::MemberResult(block, h, fromResultRecord);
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
  // Each member's payment or refund choices and their accounts are that member's own: the member's
  // own view takes them, as far as the locks open them. The compensation mark belongs to the
  // spouses' own views only.
  for (const int first : kAccountFirst)
    for (int p = first; p < first + 4; ++p)
      if (CBoxField* box = Position(p)) box->textFieldFlag = 1;
  for (const auto& mark : kMarks)
    if (CBoxField* box = Position(mark.first)) box->textFieldFlag = 1;
  // The place and date of signing are the declaration's, signed in whichever view finishes it.
  for (int p : {ord017_box::LUGAR, ord017_box::DIA, ord017_box::MES, ord017_box::ANIO})
    if (CBoxField* box = Position(p)) box->textFieldFlag = 1;
  if (CBoxField* mark = Position(kCompensation)) {
    const int m = ListMember(Boxes());
    mark->textFieldFlag = m == doc::kDeclarant || m == doc::kSpouse ? 1 : 0;
  }
  ApplyLocks();
}

void ORD017::HolderModeApplied() { ApplyLocks(); }

// What can be typed follows the choices as the calculation settled them; the page writes nothing.
void ORD017::ApplyLocks() {
  const std::span<const std::uint8_t> b = Block();
  if (b.size() < kBlockEnd) return;
  const int h = ShownSlot();
  const double r = calc100::SettledResult(b, h);
  auto mark = [&](int position) { return Mark(b, position, h) != 0; };
  auto readOnly = [&](std::initializer_list<int> positions, bool on) {
    for (int p : positions) LockBox(p, on);
  };
  auto accountReadOnly = [&](int account, bool on) {
    const int first = kAccountFirst[account - 1];
    readOnly({first, first + 1, first + 2, first + 3}, on);
  };
  // The refund choice and its account.
  readOnly({kRefundNoAccount, kRefundToAccount}, r >= 0);
  accountReadOnly(3, !(r < 0 && !mark(kRefundNoAccount)));
  // The payment choices and their accounts.
  readOnly({kAtOnce, kTwoInstalments, kFirstNoDebit, kFirstDebit}, !(r > 0));
  const bool twoInstalments = r > 0 && !mark(kAtOnce);
  readOnly({kSecondNoDebit, kSecondDebit}, !twoInstalments);
  accountReadOnly(1, !(r > 0 && !mark(kFirstNoDebit)));
  accountReadOnly(2, !(twoInstalments && !mark(kSecondNoDebit)));

  // The compensation mark: open in the spouses' views while their results may compensate.
  if (CBoxField* compensation = Position(kCompensation)) {
    const int m = ListMember(Boxes());
    const bool open = (m == doc::kDeclarant || m == doc::kSpouse) && Declaration().HouseholdHas(doc::kSpouse) &&
                      Get(b, f100::Family, fam::SpouseExcluded) == 0 && calc100::ResultsMayCompensate(b);
    compensation->SoloLectur = open ? 0 : 1;
  }
}

// The choices settled after the user changed one, in the run of the rules that changed it.
void ORD017::Settle() {
  doc::DeclarationModel* d = Model();
  if (!d || Block().size() < kBlockEnd) return;
  const int h = ShownSlot();
  d->Edit([h](std::span<std::uint8_t> block) { calc100::SettlePayment(block, h); });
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
  Settle();
  RefreshBoxStates(0);
  Page().RepaintBoxes();
}

namespace {
// The status byte of the member shown: 1 while its printed references are kept.
bool Printed(std::span<const std::uint8_t> block, int h) {
  return Get(block, f100::Family, fam::MemberStatus(static_cast<std::size_t>(h))) == 1;
}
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
      if (printed) MarkSpousesChanged(*d);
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
        d->Store(f100::Summary, CompensationMark(0), std::uint8_t{0});
        d->Store(f100::Summary, CompensationMark(1), std::uint8_t{0});
        d->Store(f100::Summary, CompensationMark(2), std::uint8_t{0});
        Page().Calculate(1);
      }
      break;
    }
    case kRefundNoAccount:
      SetMark(*d, kRefundToAccount, h, 1);
      break;
    case kRefundToAccount:
      SetMark(*d, kRefundNoAccount, h, 1);
      if (printed) MarkSpousesChanged(*d);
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
    }
  }
  AfterChange();
  return result;
}

}  // namespace forms
