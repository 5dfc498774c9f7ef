// The payment or refund document as the calculation settles it, for every member, whether or not
// page 17 was ever shown; and the compensation marks a household cannot hold.
#include "data/calc/form100_payment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "blocks/form100.h"
#include "blocks/form100_payment.h"
#include "blocks/form100_result.h"
#include "data/calc/form100_calculation.h"

namespace {

namespace pay = f100::payment;
using PaymentBlock = std::vector<std::uint8_t>;

unsigned char* PaymentRecord(PaymentBlock& b, const blocks::RecordDef& r) { return f100::record(b.data(), r); }

std::string AccountOf(PaymentBlock& b, const pay::Account& a) {
  const unsigned char* q = PaymentRecord(b, f100::SectionQ);
  return std::string(a.entity.raw(q)) + std::string(a.branch.raw(q)) + std::string(a.control.raw(q)) +
         std::string(a.number.raw(q));
}

void SetAccountOf(PaymentBlock& b, const pay::Account& a, const char* twenty) {
  unsigned char* q = PaymentRecord(b, f100::SectionQ);
  std::size_t at = 0;
  for (const blocks::Text& part : {a.entity, a.branch, a.control, a.number}) {
    part.set(q, std::string_view(twenty + at, part.width));
    at += part.width;
  }
}

// Each member's choices settled from its result: what a user chose stays while it fits, what no
// longer fits goes, and a result to pay without a choice is paid at once, by debit only with an
// account to debit.
TEST(Form100Payment, EveryMembersChoicesFollowItsResult) {
  const std::string account = "21000418450200051332";
  struct Case {
    const char* what;
    int member;
    double result;
    bool withAccount;
    bool twoInstalmentsChosen;
    // Expected: pay at once, first by debit, first without debit, first payment, second
    // instalment, refund into account, refund amount, account 1 kept.
    int atOnce, debit, noDebit;
    double first, second;
    int refundToAccount;
    double refund;
    bool account1Kept;
  };
  const Case cases[] = {
      {"to pay, no account", 2, 1000.0, false, false, 1, 0, 1, 1000.0, 0.0, 0, 0.0, true},
      {"to pay, an account to debit", 3, 1000.0, true, false, 1, 1, 0, 1000.0, 0.0, 0, 0.0, true},
      {"to pay in two instalments chosen", 2, 1000.0, true, true, 0, 0, 0, 600.0, 0.0, 0, 0.0, true},
      {"a refund", 4, -250.0, true, false, 0, 0, 0, 0.0, 0.0, 1, 250.0, false},
      {"nothing", 1, 0.0, true, false, 0, 0, 0, 0.0, 0.0, 0, 0.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PaymentBlock block(f100::kBlockSize, 0);
    const int h = c.member - 1;
    f100::section_n::ResultCopy.set(PaymentRecord(block, f100::SectionN), h, c.result);
    if (c.withAccount) SetAccountOf(block, pay::Account1(c.member), account.c_str());
    if (c.twoInstalmentsChosen) pay::PayInTwo(c.member).set(PaymentRecord(block, f100::SectionQ), 1);
    calc100::SettlePayments(block);
    const unsigned char* q = PaymentRecord(block, f100::SectionQ);
    EXPECT_EQ(pay::PayAtOnce(c.member).get(q), c.atOnce);
    EXPECT_EQ(pay::FirstByDebit(c.member).get(q), c.debit);
    EXPECT_EQ(pay::FirstWithoutDebit(c.member).get(q), c.noDebit);
    EXPECT_EQ(pay::FirstPayment(c.member).get(q), c.first);
    EXPECT_EQ(pay::SecondInstalment(c.member).get(q), c.second);
    EXPECT_EQ(pay::RefundToAccount(c.member).get(q), c.refundToAccount);
    EXPECT_EQ(pay::RefundAmount(c.member).get(q), c.refund);
    EXPECT_EQ(AccountOf(block, pay::Account1(c.member)), c.account1Kept && c.withAccount ? account : std::string(20, '\0'));
    // Settled once, settled for good.
    const PaymentBlock once = block;
    calc100::SettlePayments(block);
    EXPECT_TRUE(block == once);
  }
}

// A complementary return pays more than the one it complements or is refused (100R079): whatever
// its result, its document proposes no refund. A refund chosen before the return was marked
// complementary goes with its account; an ordinary return's refund stays.
TEST(Form100Payment, AComplementaryReturnProposesNoRefund) {
  const std::string account = "21000418450200051332";
  struct Case {
    const char* what;
    bool complementary;
    double result;
    int refundToAccount;
    double refund, firstPayment;
    bool account3Kept;
  };
  const Case cases[] = {
      {"complementary, below 0", true, -78.0, 0, 0.0, 0.0, false},
      {"complementary, 0", true, 0.0, 0, 0.0, 0.0, false},
      {"complementary, to pay", true, 54.0, 0, 0.0, 54.0, false},
      {"ordinary, below 0", false, -78.0, 1, 78.0, 0.0, true},
  };
  for (const int member : {1, 2, 3}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", member " << member);
      PaymentBlock block(f100::kBlockSize, 0);
      const int h = member - 1;
      unsigned char* q = PaymentRecord(block, f100::SectionQ);
      // Settled once as a refund into account 3, before anything else was known.
      f100::section_n::ResultCopy.set(PaymentRecord(block, f100::SectionN), h, -78.0);
      SetAccountOf(block, pay::Account3(member), account.c_str());
      calc100::SettlePayments(block);
      ASSERT_EQ(pay::RefundToAccount(member).get(q), 1);
      if (c.complementary) {
        f100::family::ResultSelection1(member).set(PaymentRecord(block, f100::Family), 1);
        f100::result::MemberResult.set(PaymentRecord(block, f100::Result), h, c.result);
      } else {
        f100::section_n::ResultCopy.set(PaymentRecord(block, f100::SectionN), h, c.result);
      }
      calc100::SettlePayments(block);
      EXPECT_EQ(pay::RefundToAccount(member).get(q), c.refundToAccount);
      EXPECT_EQ(pay::RefundWithoutAccount(member).get(q), 0);
      EXPECT_EQ(pay::RefundAmount(member).get(q), c.refund);
      EXPECT_EQ(pay::FirstPayment(member).get(q), c.firstPayment);
      EXPECT_EQ(AccountOf(block, pay::Account3(member)), c.account3Kept ? account : std::string(20, '\0'));
    }
  }
}

// The compensation marks: a household without a spouse holds none, and the family unit's slot goes
// with the spouses' marks once the calculation withdrew them, whichever view ticked it.
TEST(Form100Payment, TheCalculationWithdrawsCompensationMarksTheHouseholdCannotHold) {
  struct Case {
    const char* what;
    unsigned char modality;
    std::uint8_t familyUnit, declarant, spouse;
  };
  for (const Case& c : {Case{"individual return", 0, 1, 1, 1}, Case{"joint return, results that do not compensate", 1, 1, 1, 1},
                        Case{"the family unit's slot alone", 1, 1, 0, 0}}) {
    SCOPED_TRACE(c.what);
    PaymentBlock block(f100::kBlockSize, 0);
    f100::personal::DeclarationMode.set(PaymentRecord(block, f100::Personal), 1);
    unsigned char* summary = PaymentRecord(block, f100::Summary);
    f100::summary::CompensationMark(0).set(summary, c.familyUnit);
    f100::summary::CompensationMark(1).set(summary, c.declarant);
    f100::summary::CompensationMark(2).set(summary, c.spouse);
    Form100CalcContext ctx;
    ctx.shownMember = f100::kFamilyUnit;
    ctx.modality = c.modality;
    CalculateForm100(block.data(), ctx);
    for (int slot : {0, 1, 2}) EXPECT_EQ(f100::summary::CompensationMark(slot).get(summary), 0) << slot;
  }
}

}  // namespace
