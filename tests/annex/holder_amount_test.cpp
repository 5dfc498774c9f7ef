// The holder-and-amount detail dialogs, opened through the launch table on fixture blocks and typed
// into with real keys: rows, the field below them, the member views and the taxpayers check.
#include <QLabel>

#include <ostream>

#include "annex/holder_amount_dlg.h"
#include "blocks/form100.h"
#include "wizards/vivienda.h"
#include "annex_fixture.h"
#include "launched.h"
#include "platform/help.h"
#include "support/member_view.h"
#include "support/model_access.h"

namespace {

using annextest::AnnexTest;
using annextest::LaunchOn;
using annextest::Press;
using annextest::TypeInto;
namespace ha = annex::holder_amount;

using qxtest::kCouple;

// One parameter of the HolderAmount suite: the descriptor to launch, the size of its block and the
// control ids the tests use. Rows lie 16 bytes apart, so 48 bytes hold three rows, 64 hold four,
// and 56 hold three with eight bytes left for the field below.
struct HolderAmountDialog {
  const char* name;
  std::size_t bytes;
  int holder1, amount1;  // the second row's cells
  int below;             // the control of the field below the rows (0: none)
};
// GoogleTest prints a parameter it has no printer for byte by byte, padding included.
void PrintTo(const HolderAmountDialog& d, std::ostream* os) { *os << d.name; }
// The tests write a second row at offset 16, so an entry needs a block of at least 32 bytes.
constexpr HolderAmountDialog kDialogs[] = {
    {"IDD_TIT3DAT1*3", 48, 1328, 1336, 0},
    {"IDD_TIT4DAT1", 64, 1328, 1336, 0},
    {"IDD_TIT3DAT1N", 56, 1322, 1568, CTit3dat1nDlg::kTaxpayers},
    {"IDD_TIT3DAT1P", 56, 1322, 1568, CTit3dat1pDlg::kProtectedHome},
};

// A block with the spouse's row first and, where there is one, the field below the rows set: only
// the second row may change.
std::vector<std::uint8_t> Fixture(const HolderAmountDialog& d) {
  std::vector<std::uint8_t> b(d.bytes);
  ha::Holder.set(b.data(), 3);
  ha::Amount.set(b.data(), 40.0);
  // The size check also guards the index: byte 48 is past the end of the 48-byte block and inside
  // the fourth row of the 64-byte one.
  if (d.bytes == 56) b[48] = 1, ha::Taxpayers.set(b.data(), 2.0);
  return b;
}

class HolderAmount : public AnnexTest, public ::testing::WithParamInterface<HolderAmountDialog> {};

// Both passes type the same holder and amount and differ in the button alone. Comparing whole
// blocks also catches a stray write to the first row, the later rows or the field below.
TEST_P(HolderAmount, OkWritesTheRowsAndCancelLeavesTheBytes) {
  const HolderAmountDialog& c = GetParam();
  qxtest::MemberView view(1, kCouple);
  for (bool ok : {false, true}) {
    std::vector<std::uint8_t> block = Fixture(c);
    const std::vector<std::uint8_t> before = block;
    LaunchOn(view.Host(), c.name, block, [&](CTemplateDlg& d) {
      auto* holder = d.GetDlgItem(c.holder1);
      holder->setFocus();
      // The D key gives holder 2, and the decimal comma of "125,5" gives 125.5; `expected` is set
      // to the same values.
      QTest::keyClick(holder, Qt::Key_D);
      TypeInto(d, c.amount1, QStringLiteral("125,5"));
      Press(d, ok ? ui::IDOK : ui::IDCANCEL);
    });
    if (!ok) {
      EXPECT_EQ(block, before) << c.name;
      continue;
    }
    std::vector<std::uint8_t> expected = before;
    ha::Holder.set(expected.data() + 16, 2);
    ha::Amount.set(expected.data() + 16, 125.5);
    EXPECT_EQ(block, expected) << c.name << ": the second row and nothing else";
  }
}

// The first row of Fixture is the spouse's own, so the common row keeps its second place in view
// 3, and its 100 appears as 50,00 in the second row's amount control.
TEST_P(HolderAmount, TheSpousesViewShowsHalfTheCommonRowAndChangesNothing) {
  const HolderAmountDialog& c = GetParam();
  qxtest::MemberView view(3, kCouple);
  std::vector<std::uint8_t> block = Fixture(c);
  ha::Holder.set(block.data() + 16, 1);
  ha::Amount.set(block.data() + 16, 100.0);
  const std::vector<std::uint8_t> before = block;
  QString shown;
  bool enabled = true;
  // A name that already carries a variant goes as it is; the others get one, so "IDD_TIT4DAT1" is
  // launched as "IDD_TIT4DAT1*1*0".
  LaunchOn(view.Host(), std::string(c.name).append(std::string(c.name).find('*') == std::string::npos ? "*1*0" : ""),
         block, [&](CTemplateDlg& d) {
           shown = d.Edit(c.amount1)->text();
           enabled = d.GetDlgItem(c.amount1)->isEnabled();
           Press(d, ui::IDOK);
         });
  EXPECT_EQ(messages.Codes().front(), QStringLiteral("100R025"));
  EXPECT_EQ(shown, QStringLiteral("50,00")) << c.name;
  EXPECT_FALSE(enabled);
  // OK was pressed, so this shows that the halved 50 is not written back over the stored 100.
  EXPECT_EQ(block, before);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, HolderAmount, ::testing::ValuesIn(kDialogs));

class HolderAmountRules : public AnnexTest {};

// The rows go straight into the block and just the number of taxpayers is typed, so the outcome of
// OK hangs on that number against the rows. Holders 2 and 3 with one taxpayer are refused; the
// same rows with two are accepted.
TEST_F(HolderAmountRules, TaxpayersEntitledAgainstTheHoldersOfTheRows) {
  struct Case {
    std::vector<std::pair<int, double>> rows;
    double taxpayers;
    const char* message;  // null: accepted
  };
  const Case cases[] = {
      {{{1, 100}}, 1, "100R143"},           // a common row needs two
      {{{1, 100}}, 2, nullptr},
      {{{2, 100}, {3, 50}}, 1, "100R143"},  // different holders need two
      {{{2, 100}, {2, 50}}, 1, nullptr},    // one holder twice
      {{{2, 100}}, 0, "100R084"},           // an amount without taxpayers
      {{{2, 100}, {3, 50}}, 2, nullptr},
  };
  qxtest::MemberView view(1, kCouple);
  for (const Case& c : cases) {
    std::vector<std::uint8_t> block(ha::kBlockExtra);
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
      ha::Holder.set(block.data() + 16 * r, static_cast<std::uint8_t>(c.rows[r].first));
      ha::Amount.set(block.data() + 16 * r, c.rows[r].second);
    }
    // The message list is not cleared between the cases, so each case counts from its own starting
    // size.
    const std::size_t before = messages.shown.size();
    bool stayed = false;
    LaunchOn(view.Host(), "IDD_TIT3DAT1N", block, [&](CTemplateDlg& d) {
      TypeInto(d, CTit3dat1nDlg::kTaxpayers, QString::number(c.taxpayers));
      Press(d, ui::IDOK);
      stayed = d.isVisible();
    });
    EXPECT_EQ(stayed, c.message != nullptr) << c.taxpayers;
    if (c.message) {
      // An ASSERT, because back() on an empty list of codes would be undefined.
      ASSERT_EQ(messages.shown.size(), before + 1);
      EXPECT_EQ(messages.Codes().back(), QString::fromLatin1(c.message));
    } else {
      EXPECT_EQ(messages.shown.size(), before);
      EXPECT_EQ(ha::Taxpayers.get(block.data()), c.taxpayers);
    }
  }
}

// Starts with rows 2/10 and 3/20. Freeing the first must leave 3/20 in row 0 and holder 0 in row
// 1, while the mark, which belongs to no row, keeps its 1.
TEST_F(HolderAmountRules, TheMarkBelowTheRowsStaysWhenARowIsFreed) {
  qxtest::MemberView view(1, kCouple);
  std::vector<std::uint8_t> block(ha::kBlockExtra);
  ha::Holder.set(block.data(), 2);
  ha::Amount.set(block.data(), 10.0);
  ha::Holder.set(block.data() + 16, 3);
  ha::Amount.set(block.data() + 16, 20.0);
  LaunchOn(view.Host(), "IDD_TIT3DAT1P", block, [&](CTemplateDlg& d) {
    auto* mark = d.GetDlgItem(CTit3dat1pDlg::kProtectedHome);
    mark->setFocus();
    QTest::keyClick(mark, Qt::Key_X);
    auto* holder = d.GetDlgItem(1303);
    holder->setFocus();
    QTest::keyClick(holder, Qt::Key_Delete);  // the first row goes, the second moves up
    Press(d, ui::IDOK);
  });
  EXPECT_EQ(ha::Holder.get(block.data()), 3);
  EXPECT_EQ(ha::Amount.get(block.data()), 20.0);
  EXPECT_EQ(ha::Holder.get(block.data() + 16), 0);
  EXPECT_EQ(ha::ProtectedHome.get(block.data()), 1);
}

// Heading and help topic are checked apart from each other: variants 9 and 40 share topic 547, but
// of the two just 9 has the "Satisfechas" heading.
TEST_F(HolderAmountRules, TheVariantChoosesHeadingAndHelpAndTheLegendFollowsTheHolderColumn) {
  struct Case {
    const char* descriptor;
    int topic;
    bool paidHeading;
  };
  qxtest::MemberView view(1, kCouple);
  for (const Case& c : {Case{"IDD_TIT3DAT1*1", 490, false}, Case{"IDD_TIT3DAT1*9", 547, true},
                        Case{"IDD_TIT3DAT1*40", 547, false}}) {
    std::vector<std::uint8_t> block(ha::kBlock3);
    ha::Holder.set(block.data(), 2);  // a used row: its amount takes the focus
    int topic = 0;
    QString heading, legendOnHolder, legendOnAmount;
    // The hook holds a reference to `topic`, which dies at the end of this pass, so it is taken
    // out again right after the launch.
    platform::SetHelpHook([&](int t) { topic = t; });
    LaunchOn(view.Host(), c.descriptor, block, [&](CTemplateDlg& d) {
      heading = d.Item<QLabel>(1124)->text();
      // The amount gets the focus first so that moving to the holder is a real change of focus;
      // going back to the amount must then empty the legend.
      d.GetDlgItem(1318)->setFocus();
      d.GetDlgItem(1394)->setFocus();
      legendOnHolder = d.Item<QLabel>(1296)->text();
      d.GetDlgItem(1318)->setFocus();
      legendOnAmount = d.Item<QLabel>(1296)->text();
      Press(d, ui::kHelpButtonId);
    });
    platform::SetHelpHook({});
    EXPECT_EQ(topic, c.topic) << c.descriptor;
    EXPECT_EQ(heading.contains(QStringLiteral("Satisfechas")), c.paidHeading) << c.descriptor;
    EXPECT_FALSE(legendOnHolder.isEmpty());
    EXPECT_TRUE(legendOnAmount.isEmpty());
  }
  EXPECT_EQ(CTit3dat1Dlg::HelpTopic(3), 916);
  EXPECT_EQ(CTit3dat1Dlg::HelpTopic(33), 497);
  EXPECT_EQ(CTit3dat1Dlg::HelpTopic(0), 1);
}

// Variant 2: a member whose home gave the regional acquisition deduction of 1998-2000 (the marks
// of the housing sheet's investment page) may hold no row, nor share a common one.
TEST_F(HolderAmountRules, TheEarlierHousingDeductionRefusesThatMembersRowsInVariantTwo) {
  struct Case {
    const char* descriptor;
    bool declarantMarked, spouseMarked;
    int holder;
    bool refused;
  };
  // A mark blocks its member's own row and the common row: the declarant's mark refuses holders 2
  // and 1 but lets 3 pass. The last case has both marks and still passes, because its variant is
  // 3.
  const Case cases[] = {
      {"IDD_TIT3DAT1*2", true, false, 2, true},    // the declarant's own row
      {"IDD_TIT3DAT1*2", true, false, 1, true},    // a common row
      {"IDD_TIT3DAT1*2", true, false, 3, false},   // the spouse is not marked
      {"IDD_TIT3DAT1*2", false, true, 3, true},
      {"IDD_TIT3DAT1*2", false, true, 1, true},
      {"IDD_TIT3DAT1*2", false, true, 2, false},
      {"IDD_TIT3DAT1*2", false, false, 1, false},  // nobody marked
      {"IDD_TIT3DAT1*3", true, true, 1, false},    // another variant does not look
  };
  qxtest::MemberView view(1, kCouple);
  std::span<std::uint8_t> declaration = testfix::RawBlock(view.Model());
  std::uint8_t* investment = declaration.data() + housing::kInvestmentAt;
  // The position is the holder code: 1 is typed as O, 2 as D and 3 as C. Position 0 just keeps the
  // numbering straight.
  const char* const keys[] = {"", "O", "D", "C"};
  for (const Case& c : cases) {
    // The marks go straight into the view's model, which outlives the pass, so both are written
    // each time, 0 as well as 1; otherwise a mark would linger into the next case.
    housing::inv::MurciaDeclarant.set(investment, c.declarantMarked ? 1 : 0);
    housing::inv::MurciaSpouse.set(investment, c.spouseMarked ? 1 : 0);
    std::vector<std::uint8_t> block(ha::kBlock3);
    const std::vector<std::uint8_t> before = block;
    const std::size_t shown = messages.shown.size();
    bool stayed = false;
    LaunchOn(view.Host(), c.descriptor, block, [&](CTemplateDlg& d) {
      TypeInto(d, 1394, QString::fromLatin1(keys[c.holder]));
      TypeInto(d, 1318, QStringLiteral("250"));
      Press(d, ui::IDOK);
      // Taken before Cancel, which closes the dialog and would hide the refusal.
      stayed = d.isVisible();
      if (stayed) Press(d, ui::IDCANCEL);
    });
    const std::string what = std::string(c.descriptor) + " holder " + keys[c.holder];
    EXPECT_EQ(stayed, c.refused) << what;
    if (c.refused) {
      ASSERT_EQ(messages.shown.size(), shown + 1) << what;
      EXPECT_EQ(messages.Codes().back(), QStringLiteral("100P081"));
      EXPECT_EQ(block, before) << what << ": nothing is written";
    } else {
      EXPECT_EQ(messages.shown.size(), shown) << what;
      EXPECT_EQ(ha::Holder.get(block.data()), c.holder) << what;
      EXPECT_EQ(ha::Amount.get(block.data()), 250.0) << what;
    }
  }
}

}  // namespace
