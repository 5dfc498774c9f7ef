// Form 714's payment page: the way of payment follows the amount to pay, one of cash or debit, the
// account opening only for the debit; a partial payment larger than the amount due clears both;
// the declaration's date is today's the first time. The calculation settles what the user did not
// choose; the page locks what does not apply and writes nothing as it binds. The second payment
// sheet (page 12), printed only, shows the same fields as they stand.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "blocks/field.h"
#include "blocks/form714.h"
#include "blocks/form714_sections.h"
#include "data/calc/form714_calculation.h"
#include "forms/pages/page714.h"
#include "forms/pages/pat011.h"
#include "forms/pages/pat012.h"
#include "forms/print/declaration_print.h"
#include "page_fixture.h"
#include "ui/annex_dlg.h"

namespace formstest {
namespace {

constexpr std::size_t kResultRecord = f714::Result.offset, kSummaryRecord = f714::Summary.offset;

class Pat011 : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    forms::RegisterForm714Pages();
  }
  void TearDown() override {
    PageTest::TearDown();
    for (const char* n : {"PAT010", "PAT011", "PAT012"}) forms::UnregisterPageClass(n);
    for (const char* n : {"PAT002", "PAT003", "PAT004", "PAT005", "PAT006", "PAT007", "PAT008"}) forms::UnregisterPageClass(n);
  }
  bool ReadOnly(forms::CFormView& page, int position) { return page.GetBox(position - 1)->SoloLectur != 0; }
  std::string Account() { return std::string(reinterpret_cast<const char*>(Block() + kResultRecord + 26), 20); }
  // The calculation's last steps over the result as the test set it: the amounts and the way of
  // payment settled.
  void Calculated() {
    document->Model().Calculate([](std::span<std::uint8_t> block) {
      FinishResult714(block.data());
      SettlePayment714(block.data());
    });
  }
};

TEST_F(Pat011, TheWayOfPaymentFollowsTheAmountToPay) {
  // Prepare a declaration with an amount to pay before the page binds.
  forms::CFormView& page = Open(3, 311);
  blocks::F64{kResultRecord + 48}.set(Block(), 300.0);
  Calculated();
  page.BoxList()->BindPageData(1);
  EXPECT_EQ(page.GetPageClassName(), "PAT011");
  EXPECT_EQ(Block()[kResultRecord + 24], 1) << "cash chosen: there is no account to debit";
  EXPECT_EQ(Block()[kResultRecord + 25], 0) << "no debit without an account";
  EXPECT_EQ(Block()[kSummaryRecord + 552], 0);
  for (int p : {24, 25, 26, 27}) EXPECT_TRUE(ReadOnly(page, p)) << p;
  // The debit chosen: the account opens.
  Block()[kResultRecord + 25] = 1;
  EXPECT_EQ(page.OnBoxValueChanged(23), 1);
  EXPECT_EQ(Block()[kResultRecord + 24], 0);
  for (int p : {24, 25, 26, 27}) EXPECT_FALSE(ReadOnly(page, p)) << p;
  // Cash: the account is blanked and locked, the debit cleared.
  std::memcpy(Block() + kResultRecord + 26, "21000418450200051332", 20);
  Block()[kResultRecord + 24] = 1;
  EXPECT_EQ(page.OnBoxValueChanged(22), 1);
  EXPECT_EQ(Block()[kResultRecord + 25], 0);
  EXPECT_EQ(Account(), std::string(20, ' '));
  for (int p : {24, 25, 26, 27}) EXPECT_TRUE(ReadOnly(page, p)) << p;
  // Nothing to pay: the ways of payment and the account are zero and locked.
  blocks::F64{kResultRecord + 48}.set(Block(), 0.0);
  Calculated();
  page.RepaintBoxes();
  EXPECT_EQ(Block()[kSummaryRecord + 552], 1);
  EXPECT_EQ(Block()[kResultRecord + 24] + Block()[kResultRecord + 25], 0);
  EXPECT_TRUE(ReadOnly(page, 22));
  EXPECT_TRUE(ReadOnly(page, 23));
  // An amount to pay again, neither way chosen and an account there whole: the debit is taken.
  std::memcpy(Block() + kResultRecord + 26, "21000418450200051332", 20);
  blocks::F64{kResultRecord + 48}.set(Block(), 300.0);
  Calculated();
  page.BoxList()->BindPageData(1);
  EXPECT_EQ(Block()[kResultRecord + 24], 0);
  EXPECT_EQ(Block()[kResultRecord + 25], 1) << "debit chosen: an account to debit";
  for (int p : {24, 25, 26, 27}) EXPECT_FALSE(ReadOnly(page, p)) << p;
}

// Cash and debit exclude each other whether a mark is changed or cleared; the account opens with
// the debit and is blanked with cash. Other boxes are not theirs.
TEST_F(Pat011, CashAndDebitExcludeEachOtherAndTheAccountGoesWithTheDebit) {
  forms::CFormView& page = Open(3, 311);
  blocks::F64{kResultRecord + 48}.set(Block(), 300.0);
  page.BoxList()->BindPageData(1);
  struct Case {
    bool cleared;
    int position;
    std::uint8_t cash, debit;  // before
    int result;
    std::uint8_t cashAfter, debitAfter;
    bool accountOpen;
  };
  const std::string typed = "21000418450200051332";
  for (const Case& c : {Case{false, 22, 1, 1, 1, 1, 0, false}, Case{false, 22, 0, 0, 1, 0, 1, true},
                        Case{false, 23, 1, 1, 1, 0, 1, true}, Case{false, 23, 0, 0, 1, 1, 0, false},
                        Case{true, 22, 0, 0, 1, 0, 1, true}, Case{true, 23, 0, 0, 1, 1, 0, false},
                        Case{false, 24, 0, 1, 0, 0, 1, true}, Case{true, 24, 0, 1, 0, 0, 1, true}}) {
    SCOPED_TRACE(testing::Message() << (c.cleared ? "cleared " : "changed ") << c.position << " from " << int(c.cash)
                                    << int(c.debit));
    Block()[kResultRecord + 24] = c.cash;
    Block()[kResultRecord + 25] = c.debit;
    std::memcpy(Block() + kResultRecord + 26, typed.data(), 20);
    for (int p : {24, 25, 26, 27}) page.GetBox(p - 1)->SoloLectur = c.accountOpen ? 0 : 1;
    EXPECT_EQ(c.cleared ? page.OnBoxValueCleared(c.position) : page.OnBoxValueChanged(c.position), c.result);
    EXPECT_EQ(Block()[kResultRecord + 24], c.cashAfter);
    EXPECT_EQ(Block()[kResultRecord + 25], c.debitAfter);
    EXPECT_EQ(Account(), c.accountOpen ? typed : std::string(20, ' '));
    for (int p : {24, 25, 26, 27}) EXPECT_EQ(ReadOnly(page, p), !c.accountOpen) << p;
  }
}

TEST_F(Pat011, APartialPaymentLargerThanTheAmountDueClearsTheWayOfPayment) {
  forms::CFormView& page = Open(3, 311);
  Block()[f714::Personal.offset + 453] = 1;
  blocks::F64{kSummaryRecord + 536}.set(Block(), 500.0);
  blocks::F64{kResultRecord + 48}.set(Block(), 500.0);
  Calculated();
  page.BoxList()->BindPageData(1);
  EXPECT_FALSE(ReadOnly(page, 18)) << "the partial payment may be typed";
  EXPECT_EQ(blocks::F64{kResultRecord + 0}.get(Block()), 500.0);
  blocks::F64{kResultRecord + 8}.set(Block(), 600.0);
  page.OnBoxEdited(18);
  EXPECT_EQ(Block()[kResultRecord + 24] + Block()[kResultRecord + 25], 0);
  EXPECT_EQ(blocks::F64{kResultRecord + 16}.get(Block()), 0.0) << "never negative";
}

// The way of payment an edit's recalculation leaves to take is the calculation's, whether or not
// the page is shown: heard as a recalculation, not as a change of the user's; binding the page
// writes nothing.
TEST_F(Pat011, TheWayOfPaymentAnEditLeavesToTakeIsTheCalculations) {
  forms::CFormView& page = Open(3, 311);
  document->Calculate(1);
  document->Model().MarkSaved();
  const std::vector<std::uint8_t> before(document->Block().begin(), document->Block().end());
  page.BoxList()->BindPageData(1);
  EXPECT_EQ(Block()[kSummaryRecord + 552], 1) << "nothing to pay";
  EXPECT_TRUE(std::equal(before.begin(), before.end(), document->Block().begin())) << "binding writes nothing";
  // Wealth enough to leave an amount to pay once the edit recalculates the declaration.
  f714::sections::sec_a::Rows.amount(0).set(Block() + f714::SectionA.offset, 5000000.0);
  HeardRanges heard;
  document->Model().Subscribe(&heard);
  page.OnBoxEdited(28);
  document->Model().Unsubscribe(&heard);
  EXPECT_GT(blocks::F64{kResultRecord + 48}.get(Block()), 0.0);
  EXPECT_EQ(Block()[kSummaryRecord + 552], 0);
  EXPECT_EQ(Block()[kResultRecord + 24], 1) << "cash taken: there is no account to debit";
  EXPECT_EQ(Block()[kResultRecord + 25], 0);
  EXPECT_TRUE(heard.ranges.empty()) << "nothing the user changed";
  EXPECT_FALSE(document->Model().IsModified());
  EXPECT_FALSE(ReadOnly(page, 22));
  EXPECT_FALSE(ReadOnly(page, 23));
}

// The account is checked whole as a part is left: a refused part is zeroed and the next box
// becomes the hot one; an accepted account stays as typed.
TEST_F(Pat011, ARefusedAccountHasTheEditedPartZeroed) {
  forms::CFormView& page = Open(3, 311);
  // Wealth enough to leave an amount to pay once the declaration is recalculated.
  f714::sections::sec_a::Rows.amount(0).set(Block() + f714::SectionA.offset, 5000000.0);
  document->Calculate(1);
  ASSERT_GT(blocks::F64{kResultRecord + 48}.get(Block()), 0.0);
  page.BoxList()->BindPageData(1);
  std::string checked;
  host->onCheck = [&](int, void* value) { checked = static_cast<const char*>(value); };
  struct Case {
    int position, accepted;
    std::string account;
  };
  const std::string typed = "21000418450200051332";
  for (const Case& c : {Case{24, 0, std::string(4, '\0') + typed.substr(4)},
                        Case{26, 0, typed.substr(0, 8) + std::string(2, '\0') + typed.substr(10)},
                        Case{27, 0, typed.substr(0, 10) + std::string(10, '\0')}, Case{25, 1, typed}}) {
    SCOPED_TRACE(c.position);
    std::memcpy(Block() + kResultRecord + 26, typed.data(), 20);
    host->fieldChecks.clear();
    host->checkResult = c.accepted;
    EXPECT_EQ(page.OnBoxEdited(c.position), 1);
    ASSERT_EQ(host->fieldChecks.size(), 1u);
    EXPECT_EQ(host->fieldChecks[0].first, 10);
    EXPECT_EQ(checked, typed) << "the whole account, joined";
    EXPECT_EQ(Account(), c.account);
    if (!c.accepted) {
      EXPECT_EQ(page.HotBox(), c.position) << "the box after the refused part";
    }
  }
  host->fieldChecks.clear();
  page.OnBoxEdited(28);
  EXPECT_TRUE(host->fieldChecks.empty()) << "no check outside the account";
}

// The date of the declaration is the calculation's: today's (the document's clock) when there is
// none, whether or not page 11 was ever shown; a date stored stays, and showing the page writes none.
TEST_F(Pat011, TheDeclarationDateIsTodaysOnlyTheFirstTime) {
  forms::CFormView& page = Open(3, 311);
  document->SetReferenceSettings({false, [] { return doc::LocalTime{2004, 6, 3, 10, 0, 0}; }});
  page.BoxList()->BindPageData(1);
  EXPECT_EQ(Block()[kSummaryRecord + 553], 0) << "showing the page dates nothing";
  document->Calculate(1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Block() + kSummaryRecord + 553), 8), "03062004");
  std::memcpy(Block() + kSummaryRecord + 553, "01062004", 8);
  document->Calculate(1);
  page.BoxList()->BindPageData(1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Block() + kSummaryRecord + 553), 8), "01062004");
}


constexpr std::size_t kPat011P = f714::Personal.offset;

// The month of the date is picked from the months' list, which writes the box's own field.
TEST_F(Pat011, TheMonthNameIsAListBoxOverTheMonths) {
  forms::CFormView& page = Open(3, 311);
  const CBoxField* month = page.GetBox(29);
  EXPECT_EQ(month->TypeLetter(), 'L');
  EXPECT_EQ(month->FicheroTab, "MESES__E.TAB");
  EXPECT_EQ(month->Bound(), Block() + kPat011P + 476);
  EXPECT_EQ(month->width, 10);
  EXPECT_EQ(month->option, nullptr) << "the list reads no record of its own";
}

// Context help on pages 9 and 11: the box under the point opened; page 11 answers its help
// context, page 9 its own; page 9, all computed, opens nothing and answers the first topic.
TEST_F(Pat011, HelpOnABoxOpensItAndAnswersItsContext) {
  struct Case {
    int code, position;
    bool opens;
    int expected;  // -1: the box's own context
  };
  for (const Case& c : {Case{311, 28, true, -1}, Case{309, 22, false, 1}}) {
    SCOPED_TRACE(c.position);
    forms::CFormView& page = Open(3, c.code);
    CBoxField* box = page.GetBox(c.position - 1);
    box->NumeroDeCo = 4711;
    const QPoint at = box->Area().center() - page.ScrollPosition();
    const int context = page.OnHelpHitTest(at);
    EXPECT_EQ(page.Editor() != nullptr && page.EditedBox() == c.position - 1, c.opens);
    EXPECT_EQ(context, c.expected < 0 ? 4711 : c.expected);
  }
}

TEST_F(Pat011, TheSecondPaymentSheetIsDescribedInTheFourLanguagesAndPrintedLast) {
  for (char language : {'e', 'c', 'g', 'v'}) {
    doc::PageDefinition def;
    ASSERT_TRUE(doc::ReadPageDefinition({&local, language, kResources}, 312, def)) << language;
    EXPECT_EQ(def.kind, 3);
    EXPECT_EQ(def.boxCount, 36);
    EXPECT_EQ(def.picturePath, kResources + "paginas" + language + "/PAT012.wmf");
    EXPECT_FALSE(def.title.empty());
  }
  Open(3, 301);
  const std::vector<int> pages = forms::DefinedPages(*host, 3);
  ASSERT_EQ(pages.size(), 12u);
  EXPECT_EQ(pages.back(), 312) << "printed after page 11";
  EXPECT_EQ(doc::C714Doc::kPages, 11) << "the document's page list ends at page 11";
}

TEST_F(Pat011, TheSecondPaymentSheetBindsPageElevensFieldsReadOnly) {
  forms::CFormView& page = Open(3, 312);
  EXPECT_EQ(page.GetPageClassName(), "PAT012");
  ASSERT_EQ(page.GetBoxCount(), 36);
  struct Bound {
    int position;
    std::size_t offset;
  };
  for (const Bound& b : {Bound{1, kPat011P + 86}, Bound{4, kPat011P + 126}, Bound{14, kPat011P + 250}, Bound{15, kPat011P + 81},
                         Bound{16, kSummaryRecord + 536}, Bound{17, kResultRecord + 16}, Bound{18, kSummaryRecord + 552}, Bound{19, kResultRecord + 24},
                         Bound{20, kResultRecord + 25}, Bound{21, kResultRecord + 48}, Bound{22, kResultRecord + 26}, Bound{25, kResultRecord + 36},
                         Bound{26, kPat011P + 454}, Bound{29, kPat011P + 486}, Bound{31, kPat011P + 1}, Bound{32, kPat011P + 21},
                         Bound{34, kPat011P + 86}})
    EXPECT_EQ(page.GetBox(b.position - 1)->Bound(), Block() + b.offset) << b.position;
  auto& d714 = dynamic_cast<doc::C714Doc&>(*document);
  EXPECT_EQ(page.GetBox(35)->Bound(), static_cast<const void*>(d714.BarcodeArea().data())) << "the payment barcode text";
  for (int p = 1; p <= 36; ++p) EXPECT_TRUE(ReadOnly(page, p)) << p;
  EXPECT_EQ(page.OnBoxEdited(16), 1);
}

// Printed only, the second payment sheet shows the nothing-to-pay mark as the calculation left it,
// the one filed: binding it writes nothing.
TEST_F(Pat011, TheSecondPaymentSheetWritesNothingAsItBinds) {
  forms::CFormView& page = Open(3, 312);
  for (double result : {0.0, 1234.5}) {
    blocks::F64{kSummaryRecord + 536}.set(Block(), result);
    Block()[kSummaryRecord + 552] = 7;
    const std::vector<std::uint8_t> before(document->Block().begin(), document->Block().end());
    page.BoxList()->BindPageData(1);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), document->Block().begin())) << result;
  }
}

}  // namespace
}  // namespace formstest
