/*
 * Shows one member's result and keeps the account and signing boxes matched to it.
 * HolderModeApplied binds the account boxes to the shown member's slot, then RefreshBoxStates
 * derives from section N which boxes accept typing and which side carries the place and date. An
 * edit of the account is checked against the stored parts before the declaration is recalculated.
 */
#include "forms/pages/ord013.h"

#include <iterator>

#include "blocks/field.h"
#include "blocks/form100.h"
#include "blocks/form100_n.h"
#include "forms/page_positions.h"
#include "forms/pages/page_declaration.h"

namespace forms {

namespace {

namespace ord013_box = boxes::ORD013;
namespace n = f100::sec_n;

// The four account boxes have consecutive positions, in the order of the parts in AccountOf:
// entity, office, control, account.
constexpr int kFirstAccountPosition = ord013_box::CCC1;
// Boxes showing the place, day and month of the declaration: payment side, refund side.
constexpr int kPaymentPlace = ord013_box::LUGI1, kRefundPlace = ord013_box::LUGD1;
// The order must follow the boxes of each side, since field k is bound to the side's first
// position plus k.
constexpr blocks::Text kPlaceFields[] = {f100::family::SigningPlace, f100::family::SigningDay,
                                         f100::family::SigningMonth};
constexpr blocks::Vec5 kPaymentAmounts[] = {n::Payment,     n::OtherRefund,    n::SuspendedPart,
                                            n::PaymentLeft, n::SuspendedWhole, n::PaymentLeftNone};
constexpr blocks::Vec5 kRefundAmounts[] = {n::OtherPayment,   n::Refund,     n::WaivedWhole,
                                           n::RefundLeftNone, n::WaivedPart, n::RefundLeft};
// Code that reads section N compares the block size with this end first.
constexpr std::size_t kSectionNEnd = f100::SectionN.offset + f100::SectionN.size;

// Members count from 1 and vector elements from 0, so member 2 reads element 1. Nothing is checked
// here: callers first make sure of the block size and the member.
double Element(std::span<const std::uint8_t> block, const blocks::Vec5& vector, int member) {
  return vector.get(f100::record(block.data(), f100::SectionN), member - 1);
}

// The account of member slot `slot` (0 .. 4) in section N.
BankAccount AccountOf(int slot) {
  return {f100::SectionN, {n::BankEntity(slot), n::BankOffice(slot), n::BankControl(slot), n::BankAccount(slot)}};
}

// The account is a spouse's whose refund is waived in whole while the waiver is declared.
bool Ord013AccountOpen(std::span<const std::uint8_t> block, int member) {
  // Both conditions are needed: a waived amount without the declared flag leaves the account
  // closed, and so does the flag without an amount for this member.
  if (block.size() < kSectionNEnd || (member != doc::kDeclarant && member != doc::kSpouse)) return false;
  const bool declared = n::WholeRefundWaived.get(f100::record(block.data(), f100::SectionN)) != 0;
  return declared && Element(block, n::WaivedWhole, member) != 0;
}
bool Ord013AccountOpenRule(const LockFacts& facts, std::string_view) { return Ord013AccountOpen(facts.block, facts.member); }
constexpr BoxLock kOrd013Locks[] = {
    {{kFirstAccountPosition, kFirstAccountPosition + 1, kFirstAccountPosition + 2, kFirstAccountPosition + 3}, Ord013AccountOpenRule}};

}  // namespace

ORD013::ORD013() : CPageRules(kCode, {.locks = kOrd013Locks}) {}

void ORD013::Bound(int /*rebind*/) { RefreshBoxStates(0); }

void ORD013::HolderModeApplied() {
  if (Block().size() < kSectionNEnd) return;
  const BankAccount account = AccountOf(ShownSlot());
  for (std::size_t part = 0; part < account.parts.size(); ++part)
    BindToBlock(Position(kFirstAccountPosition + static_cast<int>(part)), Model(), account.record,
                account.parts[part]);
  // The states depend on the member as well as on the bindings, so they are worked out again after
  // each change of view.
  RefreshBoxStates(0);
}

void ORD013::RefreshBoxStates(int /*position*/) {
  const std::span<const std::uint8_t> block = Block();
  if (block.size() < kSectionNEnd || block.size() < f100::Family.offset + f100::Family.size) return;
  const int m = Declaration().ShownMember();
  // The place and date of signing are the declaration's, signed in whichever view finishes it,
  // on the side that is open.
  for (int first : {kPaymentPlace, kRefundPlace})
    for (int p = first; p < first + static_cast<int>(std::size(kPlaceFields)); ++p)
      if (CBoxField* box = Position(p)) box->textFieldFlag = 1;
  // The account is typed in the spouse's own view when its lock opens it.
  auto setAccount = [&](bool open) {
    for (int p = kFirstAccountPosition; p < kFirstAccountPosition + 4; ++p)
      if (CBoxField* box = Position(p)) box->textFieldFlag = open ? 1 : 0;
  };
  // Views other than the declarant's and the spouse's have no element of their own to read here,
  // so the account is closed and the place boxes keep their bindings.
  if (m != doc::kDeclarant && m != doc::kSpouse) {
    for (int p : {ord013_box::INGREST, ord013_box::INGSINS, ord013_box::DEVSINR, ord013_box::DEVREST})
      if (CBoxField* b = Position(p)) b->Pintacero = 0;
    setAccount(false);
    return;
  }
  if (CBoxField* b = Position(ord013_box::INGSINS)) b->Pintacero = Element(block, n::SuspendedWhole, m) != 0 ? 1 : 0;
  if (CBoxField* b = Position(ord013_box::DEVSINR)) b->Pintacero = Element(block, n::WaivedWhole, m) != 0 ? 1 : 0;
  setAccount(Ord013AccountOpen(block, m));
  auto anyOf = [&](std::span<const blocks::Vec5> vectors) {
    for (const blocks::Vec5& v : vectors)
      if (Element(block, v, m) != 0) return true;
    return false;
  };
  auto bindPlace = [&](int first, bool bind) {
    for (std::size_t k = 0; k < std::size(kPlaceFields); ++k)
      if (CBoxField* box = Position(first + static_cast<int>(k))) {
        // The unbound side is also made read-only, so the place and date can be typed on one side
        // only.
        if (bind) BindToBlock(box, Model(), f100::Family, kPlaceFields[k]);
        else box->Unbind();
        box->SoloLectur = bind ? 0 : 1;
      }
  };
  // The payment amounts are tested first and win if both groups have a value. When neither has
  // one, both sides stay as they were.
  if (anyOf(kPaymentAmounts)) {
    bindPlace(kPaymentPlace, true);
    bindPlace(kRefundPlace, false);
  } else if (anyOf(kRefundAmounts)) {
    bindPlace(kPaymentPlace, false);
    bindPlace(kRefundPlace, true);
  }
}

void ORD013::ShownBy(IPageHost& host) { BindCopyLabel(host, ord013_box::EJEMPLAR); }

std::optional<int> ORD013::OnBoxEdited(int position) {
  int result = 1;
  const int first = position - kFirstAccountPosition;
  if (first >= 0 && first < 4 && Model() && Block().size() >= kSectionNEnd) {
    const RuleRun run(Model());
    const BankAccount account = AccountOf(ShownSlot());
    // While the account is refused, each part from the edited one on is blanked in turn.
    for (auto part = static_cast<std::size_t>(first); part < account.parts.size(); ++part) {
      // If part 1 is edited and the account refused, part 1 is blanked and the account checked
      // again, then parts 2 and 3 likewise while it is still refused; part 0 is never touched. The
      // last check gives the result returned.
      result = CheckAccount(account);
      if (!result) StoreFill(*Model(), f100::SectionN, account.parts[part], ' ');
    }
  }
  // Runs for every edited box, including those outside the account, whose result stays 1.
  Page().Calculate(1);
  return result;
}

}  // namespace forms
