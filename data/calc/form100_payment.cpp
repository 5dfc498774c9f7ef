/*
 * Settles each member's payment or refund fields in section Q from the sign of the result: below
 * zero a refund, above zero a payment, at zero neither. SettlePayment gets the amount through
 * SettledResult, which builds on MemberResult, then fits marks, amounts and accounts to it. It
 * also reads the compensation marks in the summary, so the two Drop functions have to run before
 * SettlePayments, and section N must be computed by then as well.
 */
#include "data/calc/form100_payment.h"

#include <initializer_list>

#include "blocks/form100.h"
#include "blocks/form100_n.h"
#include "blocks/form100_payment.h"

namespace calc100 {

namespace {

namespace pay = f100::payment;
namespace fam = f100::family;

// End of section Q, which holds the payment fields; the functions that check the length turn away
// a shorter block.
constexpr std::size_t kPaymentBlockEnd = f100::SectionQ.offset + f100::SectionQ.size;

// Slots run from 0 and members from 1: the declarant is slot 1 but member 2, the spouse slot 2 but
// member 3.
int MemberOf(int h) { return h + 1; }

unsigned char* Q(std::span<std::uint8_t> block) { return f100::record(block.data(), f100::SectionQ); }

pay::Account AccountOf(int account, int m) {
  return account == 1 ? pay::Account1(m) : account == 2 ? pay::Account2(m) : pay::Account3(m);
}

// The 20 characters of the account are digits: an account to debit.
bool AccountComplete(const unsigned char* q, const pay::Account& a) {
  for (const blocks::Text& part : {a.entity, a.branch, a.control, a.number})
    for (char c : part.raw(q))
      if (c < '0' || c > '9') return false;
  return true;
}

void ClearAccount(unsigned char* q, int account, int m) {
  const pay::Account a = AccountOf(account, m);
  for (const blocks::Text& part : {a.entity, a.branch, a.control, a.number}) part.clear(q, '\0');
}

bool SpouseInHousehold(std::span<const std::uint8_t> block, bool joint) {
  return joint && f100::GetDeclarationMode(f100::record(block.data(), f100::Personal)) == 1 &&
         fam::SpouseExcluded.get(f100::record(block.data(), f100::Family)) == 0;
}

}  // namespace

// Expects h from 0 to 4 and a block that reaches the records read here; SettlePayment checks both
// slot and length before calling down to this.
double MemberResult(std::span<const std::uint8_t> block, int h, bool* fromResultRecord) {
  const int m = MemberOf(h);
  const unsigned char* family = f100::record(block.data(), f100::Family);
  const bool fromResult = fam::ResultFromResultRecord(family, m);
  if (fromResultRecord) *fromResultRecord = fromResult;
  return fromResult ? f100::result::MemberResult.get(f100::record(block.data(), f100::Result), h)
                    : f100::section_n::ResultCopy.get(f100::record(block.data(), f100::SectionN), h);
}

// A result of -50 from the result record becomes 0, while -50 from section N stays and leads to a
// refund.
double SettledResult(std::span<const std::uint8_t> block, int h, bool* fromResultRecord) {
  bool complementary = false;
  const double r = MemberResult(block, h, &complementary);
  if (fromResultRecord) *fromResultRecord = complementary;
  return complementary && r < 0 ? 0.0 : r;
}

bool ResultsMayCompensate(std::span<const std::uint8_t> block) {
  if (block.size() < kPaymentBlockEnd) return false;
  const unsigned char* family = f100::record(block.data(), f100::Family);
  const unsigned char* summary = f100::record(block.data(), f100::Summary);
  const unsigned char* personal = f100::record(block.data(), f100::Personal);
  const double declarant = f100::summary::DeclarationResult.get(summary, 1),
               spouse = f100::summary::DeclarationResult.get(summary, 2);
  // Both must be nonzero: 300 and -120 are opposite, 300 and 0 are not.
  const bool opposite = (declarant > 0 && spouse < 0) || (declarant < 0 && spouse > 0);
  const auto outsideCommonRegime = [&](int member) { return f100::personal::communityCode(member).raw(personal).front() == '9'; };
  return fam::ResultSelection1(2).get(family) == 0 && fam::ResultSelection1(3).get(family) == 0 && opposite &&
         !outsideCommonRegime(2) && !outsideCommonRegime(3);
}

// False also covers a short block or a household with a spouse, where the marks are left as they
// are. On true the caller has to recompute section N, which ran with the old marks.
bool DropCompensationWithoutSpouse(std::span<std::uint8_t> block, bool joint) {
  if (block.size() < kPaymentBlockEnd || SpouseInHousehold(block, joint)) return false;
  unsigned char* summary = f100::record(block.data(), f100::Summary);
  bool dropped = false;
  for (int slot : {0, 1, 2}) {
    dropped = dropped || f100::summary::CompensationMark(slot).get(summary) != 0;
    f100::summary::CompensationMark(slot).set(summary, 0);
  }
  return dropped;
}

void DropFamilyUnitCompensation(std::span<std::uint8_t> block) {
  if (block.size() < kPaymentBlockEnd) return;
  unsigned char* summary = f100::record(block.data(), f100::Summary);
  if (f100::summary::CompensationMark(1).get(summary) == 0 && f100::summary::CompensationMark(2).get(summary) == 0)
    f100::summary::CompensationMark(0).set(summary, 0);
}

void SettlePayment(std::span<std::uint8_t> block, int h) {
  if (block.size() < kPaymentBlockEnd || h < 0 || h > 4) return;
  const int m = MemberOf(h);
  unsigned char* q = Q(block);
  bool fromResult = false;
  const double r = SettledResult(block, h, &fromResult);
  const auto mark = [&](blocks::U8 field) { return field.get(q) != 0; };
  const auto set = [&](blocks::U8 field, bool on) { field.set(q, on ? 1 : 0); };

  // Refund: into account 3 unless taken without an account.
  bool account3 = false;
  if (r >= 0) {
    set(pay::RefundWithoutAccount(m), false);
    set(pay::RefundToAccount(m), false);
    pay::RefundAmount(m).set(q, 0.0);
  } else {
    // An earlier choice of a refund without account is kept; otherwise account 3 is used. A result
    // of -120 is stored as a refund of 120.
    account3 = !mark(pay::RefundWithoutAccount(m));
    set(pay::RefundToAccount(m), account3);
    pay::RefundAmount(m).set(q, -r);
  }
  const bool spouses = m == 2 || m == 3;
  const bool compensated = f100::summary::CompensationMark(h).get(f100::record(block.data(), f100::Summary)) != 0;
  // For a compensated spouse with a section N result, the clearing waits for the last block of
  // this method.
  if (!account3 && (fromResult || !spouses || !compensated)) ClearAccount(q, 3, m);

  // Payment: at once unless two instalments were chosen; each part by debit unless paid without.
  bool account1 = false, account2 = false;
  if (r > 0) {
    // A default is filled in only when neither way is chosen, so an earlier choice of two
    // instalments survives a recalculation.
    if (!mark(pay::PayAtOnce(m)) && !mark(pay::PayInTwo(m))) {
      set(pay::PayAtOnce(m), true);
      // The program never ticks a debit without an account: the document is then paid at the bank.
      const bool debit = AccountComplete(q, pay::Account1(m));
      set(debit ? pay::FirstByDebit(m) : pay::FirstWithoutDebit(m), true);
    }
    if (mark(pay::PayAtOnce(m))) {
      pay::FirstPayment(m).set(q, r);
      for (blocks::U8 f : {pay::PayInTwo(m), pay::SecondWithoutDebit(m), pay::SecondByDebit(m)}) set(f, false);
      pay::SecondInstalment(m).set(q, 0.0);
    } else {
      if (!mark(pay::SecondWithoutDebit(m)) && !mark(pay::SecondByDebit(m))) set(pay::SecondWithoutDebit(m), true);
      // The second part is what remains, not 40 percent worked out separately, so that the two add
      // up to r: 1000 gives 600 and 400. If the second part goes without debit, its amount is
      // stored as 0.
      const double first = r * 0.6;
      pay::FirstPayment(m).set(q, first);
      pay::SecondInstalment(m).set(q, mark(pay::SecondWithoutDebit(m)) ? 0.0 : r - first);
      set(pay::PayAtOnce(m), false);
      account2 = !mark(pay::SecondWithoutDebit(m));
    }
    if (mark(pay::FirstWithoutDebit(m))) set(pay::FirstByDebit(m), false);
    else account1 = true;
  } else {
    for (blocks::U8 f : {pay::PayAtOnce(m), pay::PayInTwo(m), pay::FirstWithoutDebit(m), pay::FirstByDebit(m),
                         pay::SecondWithoutDebit(m), pay::SecondByDebit(m)})
      set(f, false);
    pay::FirstPayment(m).set(q, 0.0);
    pay::SecondInstalment(m).set(q, 0.0);
  }
  // Reached for refunds and zero results too, where both flags are still false, so no debit
  // account outlasts its payment.
  if (!account1) ClearAccount(q, 1, m);
  if (!account2) ClearAccount(q, 2, m);

  // The spouses' compensation: the refund account follows the mark.
  if (fromResult || !spouses || !compensated) return;
  // The member's amount in section N before the compensation.
  const double p = f100::sec_n::OtherPayment.get(f100::record(block.data(), f100::SectionN), h);
  const double refund = pay::RefundAmount(m).get(q);
  if (p != 0 && refund != 0) {
    if (mark(pay::RefundWithoutAccount(m))) ClearAccount(q, 3, m);
    else set(pay::RefundToAccount(m), true);
    return;
  }
  // After this, account 3 is left filled only if r is below 0 and the refund is not marked as
  // without account.
  if ((p != 0 && refund == 0) || (p == 0 && (mark(pay::RefundWithoutAccount(m)) || r >= 0))) ClearAccount(q, 3, m);
}

void SettlePayments(std::span<std::uint8_t> block) {
  for (int h = 0; h < 5; ++h) SettlePayment(block, h);
}

}  // namespace calc100
