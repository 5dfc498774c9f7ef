// Investment deductions at the rates of the launcher's index, and the dialogs that only take
// amounts: what OK keeps, what a row without amounts loses, what is carried through.
#include <QLineEdit>
#include <QTest>

#include <cstring>

#include "annex/entered_amounts_dlg.h"
#include "annex/investment_deduction_dlg.h"
#include "annex_fixture.h"
#include "launch_support.h"
#include "support/member_view.h"

namespace {

using annextest::AnnexTest;

// The tests run in view 1, where the dialogs can be edited; the last one adds a second view of its
// own to check the read-only case.
class EnteredAmounts : public AnnexTest {
 protected:
  qxtest::MemberView view{1, {1, 1, 0, 0, 0}};
};

// The number after the asterisk in the descriptor selects the rate. For IDD_INVPROTMED a base of
// 1000 gives 250 at index 4 (25 %) and 450 at index 7 (45 %); index 0 has no rate, and with
// nothing typed the deduction stays 0.
TEST_F(EnteredAmounts, InvestmentDeductionsAtTheRatesOfTheIndex) {
  namespace ci = annex::invcinaud;
  namespace invprotmed = annex::invprotmed;
  struct Case {
    const char* descriptor;
    double deduction;
  };
  for (const Case& c : {Case{"IDD_INVCINAUD*1;INVERSIONES EN PRODUCCIONES", 275.0}, Case{"IDD_INVCINAUD*2", 475.0}}) {
    std::vector<std::uint8_t> block(2 * ci::kRowSize);
    // The first byte of a row is its holder code. It must be set for the row to count as used.
    block[0] = 2;
    ci::CoProducer.set(block.data(), 2000.0);
    ci::Income.set(block.data(), 1500.0);
    annextest::Launch(view.Host(), c.descriptor, std::span<std::uint8_t>(block), [&](CTemplateDlg& d) {
      // Only the first descriptor has text after the semicolon, which becomes the window title;
      // its deduction of 275 serves to recognise it.
      if (c.deduction == 275.0) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("INVERSIONES EN PRODUCCIONES")) << "the launcher's title";
      }
      // The other two amounts are already in the block, so leaving this field completes the
      // figures the deduction is worked out from. The deduction itself stays disabled.
      annextest::TypeInto(d, CInvcinaudDlg::kProducer[0], QStringLiteral("1000"));
      EXPECT_FALSE(d.GetDlgItem(CInvestmentDeductionDlg::kDeductions[0])->isEnabled());
      annextest::Press(d, ui::IDOK);
    });
    EXPECT_EQ(ci::Deduction.get(block.data()), c.deduction) << c.descriptor;
  }
  for (const auto& [index, deduction] : {std::pair{4, 250.0}, std::pair{7, 450.0}, std::pair{0, 0.0}}) {
    std::vector<std::uint8_t> block(2 * invprotmed::kRowSize);
    block[0] = 3;
    const std::string descriptor = "IDD_INVPROTMED*" + std::to_string(index);
    annextest::Launch(view.Host(), descriptor.c_str(), std::span<std::uint8_t>(block), [&](CTemplateDlg& d) {
      annextest::TypeInto(d, CInvprotmedDlg::kBase[0], QStringLiteral("1000"));
      annextest::Press(d, ui::IDOK);
    });
    EXPECT_EQ(invprotmed::Deduction.get(block.data()), deduction) << index;
  }
}

// A line whose deduction has no rate in the dialog (no index, or one outside the rate table) takes
// the deduction as the user types it: enabled on a used row only, kept whatever the base, and kept
// when the dialog is opened again. A line with a rate never takes a typed deduction.
TEST_F(EnteredAmounts, ALineWithoutRateTakesTheDeductionAsTyped) {
  namespace invprotmed = annex::invprotmed;
  // Three ways to have no rate: no index, index 0, and 8, which is past the end of the table.
  for (const char* descriptor : {"IDD_INVPROTMED", "IDD_INVPROTMED*0", "IDD_INVPROTMED*8"}) {
    SCOPED_TRACE(descriptor);
    std::vector<std::uint8_t> block(2 * invprotmed::kRowSize);
    annextest::Launch(view.Host(), descriptor, std::span<std::uint8_t>(block), [&](CTemplateDlg& d) {
      EXPECT_FALSE(d.GetDlgItem(CInvestmentDeductionDlg::kDeductions[0])->isEnabled()) << "no holder yet";
      annextest::TypeInto(d, CInvestmentDeductionDlg::kHolders[0], QStringLiteral("D"));
      EXPECT_TRUE(d.GetDlgItem(CInvestmentDeductionDlg::kDeductions[0])->isEnabled());
      EXPECT_FALSE(d.GetDlgItem(CInvestmentDeductionDlg::kDeductions[1])->isEnabled()) << "the unused row";
      // The deduction is typed before the base on purpose. On a line with a rate, leaving the base
      // computes the deduction, so this order would reveal a 750 being overwritten.
      annextest::TypeInto(d, CInvestmentDeductionDlg::kDeductions[0], QStringLiteral("750"));
      annextest::TypeInto(d, CInvprotmedDlg::kBase[0], QStringLiteral("3000"));
      annextest::Press(d, ui::IDOK);
    });
    EXPECT_EQ(block[0], 2);
    EXPECT_EQ(invprotmed::Base.get(block.data()), 3000.0);
    EXPECT_EQ(invprotmed::Deduction.get(block.data()), 750.0) << "leaving the base computes nothing over it";

    // Opened again: the typed deduction is shown and editable, and a new base leaves it as it is.
    annextest::Launch(view.Host(), descriptor, std::span<std::uint8_t>(block), [&](CTemplateDlg& d) {
      auto* deduction = dynamic_cast<QLineEdit*>(d.GetDlgItem(CInvestmentDeductionDlg::kDeductions[0]));
      ASSERT_NE(deduction, nullptr);
      EXPECT_TRUE(deduction->isEnabled());
      EXPECT_FALSE(deduction->text().isEmpty());
      auto* base = dynamic_cast<QLineEdit*>(d.GetDlgItem(CInvprotmedDlg::kBase[0]));
      ASSERT_NE(base, nullptr);
      base->setFocus();
      // Selects the stored 3000 so that 200 replaces it and is not added to its digits.
      base->selectAll();
      QTest::keyClicks(base, QStringLiteral("200"));
      QTest::keyClick(base, Qt::Key_Tab);
      annextest::Press(d, ui::IDOK);
    });
    EXPECT_EQ(block[0], 2);
    EXPECT_EQ(invprotmed::Base.get(block.data()), 200.0);
    EXPECT_EQ(invprotmed::Deduction.get(block.data()), 750.0);
  }

  // The contrasting case: index 2 has a rate of 10 %, so a base of 1000 gives 100 and the
  // deduction stays disabled throughout, even though the row has a holder.
  std::vector<std::uint8_t> rated(2 * invprotmed::kRowSize);
  rated[0] = 2;
  annextest::Launch(view.Host(), "IDD_INVPROTMED*2", std::span<std::uint8_t>(rated), [&](CTemplateDlg& d) {
    EXPECT_FALSE(d.GetDlgItem(CInvestmentDeductionDlg::kDeductions[0])->isEnabled()) << "computed at 10 %";
    annextest::TypeInto(d, CInvprotmedDlg::kBase[0], QStringLiteral("1000"));
    EXPECT_FALSE(d.GetDlgItem(CInvestmentDeductionDlg::kDeductions[0])->isEnabled());
    annextest::Press(d, ui::IDOK);
  });
  EXPECT_EQ(invprotmed::Deduction.get(rated.data()), 100.0);
}

// OK drops a row that has a holder and nothing else, and moves the following ones up. In the first
// part holder 3 and its 50 go from the second row to the first, and the second is left empty.
TEST_F(EnteredAmounts, RowsWithoutAmountsLoseTheirHolderAndTheRestIsCarried) {
  namespace fu = annex::fundaci3;
  std::vector<std::uint8_t> donations(3 * fu::kRowSize);
  donations[0] = 2;  // a holder without amounts
  donations[fu::kRowSize] = 3;
  fu::Priority.set(donations.data() + fu::kRowSize, 50.0);
  annextest::Launch(view.Host(), "IDD_FUNDACI3", std::span<std::uint8_t>(donations),
                    [&](CTemplateDlg& d) { annextest::Press(d, ui::IDOK); });
  EXPECT_EQ(donations[0], 3) << "the row below moved up";
  EXPECT_EQ(fu::Priority.get(donations.data()), 50.0);
  EXPECT_EQ(donations[fu::kRowSize], 0);

  namespace gs = annex::gassuerus;
  std::vector<std::uint8_t> land(2 * gs::kRowSize);
  land[0] = 2;
  // A mark counts as content just as an amount does, so this row must not be dropped.
  gs::NaturalArea.set(land.data(), 1);  // only the mark
  annextest::Launch(view.Host(), "IDD_GASSUERUS", std::span<std::uint8_t>(land),
                    [&](CTemplateDlg& d) { annextest::Press(d, ui::IDOK); });
  EXPECT_EQ(land[0], 2) << "the mark reads X: the row keeps its holder";

  namespace dd = annex::dblimpdiv;
  std::vector<std::uint8_t> pending(dd::kBlockSize);
  pending[0] = 2;
  dd::Pending.set(pending.data(), 12.5);
  // Fills 16 bytes past the rows with a recognisable non-zero value, so that clearing or losing
  // them would show. The copy to compare with is taken after this.
  std::memset(pending.data() + 80, 0x5A, 16);
  const std::vector<std::uint8_t> before = pending;
  annextest::Launch(view.Host(), "IDD_DBLIMPDIV*1", std::span<std::uint8_t>(pending),
                    [&](CTemplateDlg& d) { annextest::Press(d, ui::IDOK); });
  EXPECT_EQ(pending, before) << "the bytes after the rows are carried through";
}

// The same block is opened twice: in view 1 the typed 3 is stored, then in view 3 the base is
// disabled and OK must change nothing.
TEST_F(EnteredAmounts, OneDividendDeductionIsReadOnlyInAMemberView) {
  namespace dt = annex::dblimptra;
  std::vector<std::uint8_t> block(dt::kBlockSize);
  dt::Base.set(block.data(), 10.0);
  {
    annextest::Launch(view.Host(), "IDD_DBLIMPTRA", std::span<std::uint8_t>(block), [&](CTemplateDlg& d) {
      annextest::TypeInto(d, CDblimptraDlg::kDeduction, QStringLiteral("3"));
      annextest::Press(d, ui::IDOK);
    });
    EXPECT_EQ(dt::Deduction.get(block.data()), 3.0);
  }
  qxtest::MemberView spouse(3, {1, 1, 1, 0, 0});
  // Copied after the first dialog has stored its 3, so the comparison also covers that deduction.
  const std::vector<std::uint8_t> before = block;
  annextest::Launch(view.Host(), "IDD_DBLIMPTRA", std::span<std::uint8_t>(block), [&](CTemplateDlg& d) {
    EXPECT_FALSE(d.GetDlgItem(CDblimptraDlg::kBase)->isEnabled());
    annextest::Press(d, ui::IDOK);
  });
  EXPECT_EQ(block, before);
}

}  // namespace
