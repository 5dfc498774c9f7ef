// Page 17 of form 100: the payment or refund document. The calculation keeps the marks of each
// choice consistent with the member's result, splits the payment and clears unused accounts; the
// page locks what does not apply and stores what a choice of the user's settles.
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/member_view.h"
#include "blocks/field.h"
#include "blocks/form100.h"
#include "blocks/form100_payment.h"
#include "data/calc/form100_payment.h"
#include "forms/pages/ord017.h"
#include "forms/pages/page100.h"
#include "page_fixture.h"

namespace formstest {
namespace {

namespace pay = f100::payment;
using namespace forms::ord017;

class Ord017 : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    forms::RegisterForm100Pages();
  }
  void TearDown() override {
    PageTest::TearDown();
    forms::UnregisterPageClass("ORD017");
  }
  // Page 17 open with the declarant, the spouse and child 1 in the household, `member` shown
  // with `result` as its result, as the calculation left it.
  forms::CFormView& Show(int member, double result) {
    forms::CFormView& page = view ? *view : Open(2, 217);
    qxtest::Publish(document->Model(), household, shown);
    shown = member;
    f100::section_n::ResultCopy.set(Block() + f100::SectionN.offset, member - 1, result);
    Calculated();
    page.BoxList()->ApplyHolderMode();
    return page;
  }
  // The calculation's last step over the block: every member's payment settled.
  void Calculated() {
    document->Model().Calculate([](std::span<std::uint8_t> block) { calc100::SettlePayments(block); });
  }
  std::uint8_t Mark(int position) { return forms::ord017::Mark(document->Block(), position, shown - 1); }
  void SetMark(int position, std::uint8_t v) {
    MarkField(position, shown - 1)->set(Block() + f100::SectionQ.offset, v);
  }
  // The user sets (or resets) a mark: stored, then the page's hook.
  int Choose(int position, std::uint8_t v = 1) {
    SetMark(position, v);
    return view->OnBoxValueChanged(position);
  }
  bool ReadOnly(std::initializer_list<int> positions) {
    for (int p : positions)
      if (view->GetBox(p - 1)->SoloLectur == 0) return false;
    return true;
  }
  bool Editable(std::initializer_list<int> positions) {
    for (int p : positions)
      if (view->GetBox(p - 1)->SoloLectur != 0) return false;
    return true;
  }
  std::string AccountText(int account) { return Account(account, shown - 1).Joined(document->Block()); }
  void SetAccount(int account, const char* twenty) {
    const forms::BankAccount a = Account(account, shown - 1);
    for (std::size_t i = 0, at = 0; i < 4; at += a.parts[i].width, ++i)
      a.parts[i].set(Block() + a.record.offset, std::string_view(twenty + at, a.parts[i].width));
  }

  qxtest::HouseholdSlot household{{1, 1, 1, 1, 0}};
  qxtest::ShownSlot shown{2};
};

TEST_F(Ord017, BindsTheMembersFieldsAndFixedPlaceFields) {
  forms::CFormView& page = Show(2, 0);
  EXPECT_EQ(page.GetPageClassName(), "ORD017");
  ASSERT_EQ(page.GetBoxCount(), 53);
  const std::size_t q = f100::SectionQ.offset, fam = f100::Family.offset;
  struct Bound {
    int position;
    std::size_t offset;
  };
  for (const Bound& b : {Bound{2, fam + 485}, Bound{5, fam + 530}, Bound{19, f100::SectionN.offset + 624},
                         Bound{20, f100::Summary.offset + 9880}, Bound{21, f100::Result.offset + 80},
                         Bound{22, q + 7872}, Bound{24, q + 7992}, Bound{30, q + 7942}, Bound{33, q + 8144},
                         Bound{40, q + 8296}, Bound{44, q + 8244}, Bound{45, fam + 5284}, Bound{48, fam + 5316}})
    EXPECT_EQ(page.GetBox(b.position - 1)->Bound(), Block() + b.offset) << b.position;
  // The foot the printing fills: the copy label, the payment barcode and the identification code.
  auto& renta = dynamic_cast<doc::CRentaDoc&>(*document);
  EXPECT_EQ(page.GetBox(48)->Bound(), static_cast<const void*>(renta.PrintSheetState().copyLabel.data()));
  EXPECT_EQ(page.GetBox(50)->Bound(), static_cast<const void*>(renta.BarcodeArea().data()));
  EXPECT_EQ(page.GetBox(52)->Bound(), static_cast<const void*>(renta.PrintSheetState().identificationCodes[0].data()));
}

// A positive result with no way of payment chosen is paid at once: by direct debit when the
// payment's account is there whole, else without debit (the payment document is paid at the bank)
// and the account closed: the page never ticks a debit without an account.
TEST_F(Ord017, APositiveResultIsPaidAtOnceByDirectDebitOnlyWithAnAccountToDebit) {
  struct Case {
    const char* account;
    bool debit;
  };
  for (const Case& c : {Case{"", false}, Case{"2100 418450200051332", false}, Case{"21000418450200051332", true}}) {
    Show(2, 0.0);  // nothing to pay: no way of payment is chosen
    char account[21] = {};
    std::memcpy(account, c.account, std::strlen(c.account));
    SetAccount(1, account);
    Show(2, 1000.0);
    EXPECT_EQ(Mark(kAtOnce), 1) << c.account;
    EXPECT_EQ(Mark(kFirstDebit), c.debit ? 1 : 0) << c.account;
    EXPECT_EQ(Mark(kFirstNoDebit), c.debit ? 0 : 1) << c.account;
    EXPECT_EQ(Editable({27, 28, 29, 30}), c.debit) << c.account;
    EXPECT_EQ(AccountText(1), c.debit ? std::string(c.account) : std::string(20, '\0')) << c.account;
  }
}

TEST_F(Ord017, APositiveResultIsPaidAtOnceUntilTwoInstalmentsAreChosen) {
  Show(2, 1000.0);
  EXPECT_EQ(Choose(kFirstDebit), 0);
  EXPECT_EQ(Mark(kFirstNoDebit), 0);
  SetAccount(2, "21000418450200051332");
  Calculated();
  view->BoxList()->RefreshBoxStates(0);
  EXPECT_EQ(Mark(kAtOnce), 1);
  EXPECT_EQ(Mark(kFirstDebit), 1);
  EXPECT_EQ(FirstPayment(document->Block(), 1), 1000.0);
  EXPECT_TRUE(ReadOnly({31, 32, 34, 35, 36, 37}));
  EXPECT_EQ(AccountText(2), std::string(20, '\0')) << "an account the choices do not use is cleared";
  EXPECT_TRUE(Editable({27, 28, 29, 30}));
  EXPECT_TRUE(ReadOnly({38, 39, 41}));

  // Two instalments, the second by direct debit: 60 and 40 per cent, account 2 open.
  EXPECT_EQ(Choose(kTwoInstalments), 1);
  EXPECT_EQ(Mark(kAtOnce), 0);
  EXPECT_EQ(Choose(kSecondDebit), 0);
  EXPECT_EQ(FirstPayment(document->Block(), 1), 600.0);
  EXPECT_EQ(SecondInstalment(document->Block(), 1), 400.0);
  EXPECT_TRUE(Editable({31, 32, 34, 35, 36, 37}));
  view->RepaintBoxes();
  SaveImage("ORD017");
  // The second instalment without direct debit: nothing to pay now, account 2 cleared.
  SetAccount(2, "21000418450200051332");
  Choose(kSecondNoDebit);
  EXPECT_EQ(Mark(kSecondDebit), 0);
  EXPECT_EQ(SecondInstalment(document->Block(), 1), 0.0);
  EXPECT_EQ(AccountText(2), std::string(20, '\0'));

  // Resetting "at once" keeps paying at once chosen until two instalments are chosen.
  Choose(kAtOnce);
  Choose(kAtOnce, 0);
  EXPECT_EQ(Mark(kAtOnce), 1);
  EXPECT_EQ(Mark(kTwoInstalments), 0);
}

TEST_F(Ord017, TheSecondInstalmentByDebitCopiesAnEmptyAccountFromTheFirst) {
  struct Case {
    const char* second;
    const char* expected;
  };
  for (const Case& c : {Case{"", "21000418450200051332"}, Case{"2100    ", "2100                "}}) {
    Show(2, 500.0);
    Choose(kTwoInstalments);
    SetAccount(1, "21000418450200051332");
    char second[21] = {};
    std::memset(second, 0, 20);
    std::memcpy(second, c.second, std::strlen(c.second));
    if (std::strlen(c.second)) std::memset(second + std::strlen(c.second), ' ', 20 - std::strlen(c.second));
    SetAccount(2, second);
    Choose(kSecondDebit);
    EXPECT_EQ(AccountText(2), c.expected) << c.second;
    Choose(kAtOnce);
  }
}

TEST_F(Ord017, ANegativeResultIsRefundedIntoAccountThreeOrWithoutAccount) {
  Show(3, -250.0);
  EXPECT_EQ(Mark(kRefundToAccount), 1);
  EXPECT_EQ(RefundAmount(document->Block(), 2), 250.0);
  EXPECT_TRUE(Editable({38, 39, 41, 42, 43, 44}));
  for (int p : {kAtOnce, kTwoInstalments, kFirstNoDebit, kFirstDebit, kSecondNoDebit, kSecondDebit})
    EXPECT_EQ(Mark(p), 0) << p;
  EXPECT_EQ(FirstPayment(document->Block(), 2), 0.0);
  EXPECT_TRUE(ReadOnly({22, 23, 25, 26, 31, 32}));

  // Clearing the account mark sets "without account": account 3 is locked and cleared.
  SetAccount(3, "21000418450200051332");
  SetMark(kRefundToAccount, 0);
  EXPECT_EQ(view->OnBoxValueCleared(kRefundToAccount), 1);
  EXPECT_EQ(Mark(kRefundNoAccount), 1);
  EXPECT_EQ(Mark(kRefundToAccount), 0);
  EXPECT_TRUE(ReadOnly({41, 42, 43, 44}));
  EXPECT_EQ(AccountText(3), std::string(20, '\0'));
}

// What a choice derives (the amounts, the marks that follow, the accounts cleared) is stored through
// the declaration's model, as the choice was: the listeners hear of it and the declaration is
// modified. Showing the page derives the same values without modifying anything.
TEST_F(Ord017, WhatAChoiceDerivesIsToldToTheModelsListeners) {
  const std::size_t q = f100::SectionQ.offset;
  struct Case {
    const char* what;
    int member;
    double result;
    int account;  // set to an account before the choice (0: none)
    int position;
    bool cleared;
    doc::ByteRange derived;
  };
  const Case cases[] = {
      {"the first of two instalments", 2, 1000.0, 0, kTwoInstalments, false, {q + pay::FirstPayment(2).off, 8}},
      {"the second instalment by debit", 2, 1000.0, 0, kSecondDebit, false, {q + pay::SecondInstalment(2).off, 8}},
      {"account 3 without the refund into it", 3, -250.0, 3, kRefundToAccount, true,
       {q + pay::Account3(3).number.off, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Show(c.member, c.result);
    if (c.account) SetAccount(c.account, "21000418450200051332");
    document->Model().MarkSaved();
    const std::uint64_t before = document->Model().Revision();
    view->BoxList()->BindPageData(1);
    EXPECT_EQ(document->Model().Revision(), before) << "binding modifies nothing";
    HeardRanges heard;
    document->Model().Subscribe(&heard);
    if (c.cleared) {
      SetMark(c.position, 0);
      view->OnBoxValueCleared(c.position);
    } else {
      Choose(c.position);
    }
    document->Model().Unsubscribe(&heard);
    // The choice's run of the rules is one change, which holds what it derived.
    EXPECT_EQ(heard.ranges.size(), 1u);
    EXPECT_TRUE(heard.Covers(c.derived));
    EXPECT_TRUE(document->Model().IsModified());
  }
}

// Choosing two instalments is one change of the user's: the mark, the instalments and the accounts
// the rules then derive are heard as one, and the declaration, saved before, offers its save when
// it closes.
TEST_F(Ord017, AChoiceAndWhatItDerivesAreOneChangeOfferedForSaving) {
  const std::size_t q = f100::SectionQ.offset;
  Show(2, 1000.0);
  SetAccount(1, "21000418450200051332");
  view->BoxList()->BindPageData(1);
  document->Model().MarkSaved();
  HeardRanges heard;
  document->Model().Subscribe(&heard);
  Choose(kTwoInstalments);
  document->Model().Unsubscribe(&heard);
  EXPECT_EQ(Mark(kAtOnce), 0);
  EXPECT_EQ(FirstPayment(document->Block(), 1), 600.0);
  EXPECT_EQ(heard.ranges.size(), 1u) << "the run of the rules announces once";
  for (const doc::ByteRange& r : {doc::ByteRange{q + pay::PayAtOnce(2).off, 1}, doc::ByteRange{q + pay::FirstPayment(2).off, 8}})
    EXPECT_TRUE(heard.Covers(r)) << r.offset - q;
  ASSERT_TRUE(document->IsModified());
  EXPECT_TRUE(document->OnCloseDocument());
  EXPECT_EQ(docHost.savesOffered, 1);
}

TEST_F(Ord017, TwoInstalmentsAreRefusedForAResultFromTheResultRecord) {
  Show(2, 0.0);
  f100::family::ResultSelection1(2).set(Block() + f100::Family.offset, 1);
  f100::result::MemberResult.set(Block() + f100::Result.offset, 1, 800.0);
  Calculated();
  view->BoxList()->RefreshBoxStates(0);
  EXPECT_EQ(FirstPayment(document->Block(), 1), 800.0);
  EXPECT_EQ(Choose(kTwoInstalments), 0);
  EXPECT_EQ(host->coded.codes, std::vector<std::string>{"100R135"});
  EXPECT_EQ(Mark(kTwoInstalments), 0);
  EXPECT_EQ(Mark(kAtOnce), 1);
}

TEST_F(Ord017, TheCompensationMarkOpensOnlyForSpousesWithOppositeResults) {
  struct Case {
    int member;
    double declarant, spouse;
    char community;
    bool open;
  };
  Show(2, 0);
  std::uint8_t* summary = Block() + f100::Summary.offset;
  for (const Case& c : {Case{2, 500, -300, '0', true}, Case{3, -500, 300, '0', true}, Case{2, 500, 300, '0', false},
                        Case{2, 500, -300, '9', false}, Case{4, 500, -300, '0', false}, Case{1, 500, -300, '0', false}}) {
    forms::CFormView& page = Show(c.member, 0);
    blocks::F64{9848}.set(summary, c.declarant);
    blocks::F64{9856}.set(summary, c.spouse);
    Block()[f100::Personal.offset + 188] = static_cast<std::uint8_t>(c.community);
    summary[9881] = summary[9882] = 1;
    page.BoxList()->ApplyHolderMode();
    EXPECT_EQ(page.GetBox(19)->SoloLectur == 0, c.open) << c.member << " " << c.declarant << " " << c.spouse;
    // Showing the page writes nothing: the calculation withdraws marks that no longer hold.
    EXPECT_EQ(summary[9881] + summary[9882], 2);
  }
}

TEST_F(Ord017, AnAccountWithWrongControlDigitsHasTheEditedPartBlanked) {
  Show(2, 100.0);
  Choose(kFirstDebit);
  SetAccount(1, "21000418450200051332");
  host->checkResult = 0;
  std::string checked;
  host->onCheck = [&](int, void* value) { checked = static_cast<const char*>(value); };
  EXPECT_EQ(view->OnBoxEdited(29), 0);
  ASSERT_EQ(host->fieldChecks.size(), 1u);
  EXPECT_EQ(host->fieldChecks[0].first, 10);
  EXPECT_EQ(checked, "21000418450200051332") << "the whole account, joined";
  EXPECT_EQ(AccountText(1), "21000418  0200051332");
  host->checkResult = 1;
  EXPECT_EQ(view->OnBoxEdited(30), 1);
  EXPECT_EQ(view->OnBoxEdited(24), 1) << "no check outside the accounts";
  EXPECT_EQ(host->fieldChecks.size(), 2u);
}

}  // namespace
}  // namespace formstest
