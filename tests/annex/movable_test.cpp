// The capital lending, insurance and capitalisation income dialogs and the transitional reductions
// dialog, opened
// through the launch table on row groups of section B of a fixture declaration.
#include <QLabel>

#include "annex/ingrere_dlg.h"
#include "annex/inrega6_dlg.h"
#include "annex/tit6dat1_dlg.h"
#include "annex_fixture.h"
#include "launch_support.h"
#include "support/member_view.h"
#include "ui/message_dlg.h"

namespace {

using annextest::AnnexTest;
using annextest::Launch;
using annextest::Press;
using annextest::TypeInto;
namespace ig = annex::ingrere;
namespace t6 = annex::tit6dat1;

using qxtest::kCouple;
// The position of the first holder of the row group, counted from the start of the declaration.
// The launch gets a pointer to this place and the dialog works on the declaration's own bytes.
const std::size_t kIngrereAt = f100::SectionB.offset + ig::kGroup.holder.off;
const std::size_t kTit6At = f100::SectionB.offset + f100::sec_b::g3::Holder.off;
// Control ids of the first row. The dialogs share some of them: the holder is 1303 in all three,
// and income and withholding have the same ids in IDD_INGRERE and IDD_INREGA6.
enum : int { kHolder1 = 1303, kIncome1 = 1471, kWithholding1 = 1432, kR76_1 = 1436, kDt6_1 = 1437, kAmount1 = 1169 };

namespace ir = annex::inrega6;
const std::size_t kInregaAt = f100::SectionB.offset + ir::kGroup.holder.off;
constexpr int kExpenses1 = 1434;

// The view starts as view 1 of a couple, where the rows can be edited; a test that needs another
// view switches it before launching.
class Movable : public AnnexTest {
 protected:
  void SetUp() override {
    AnnexTest::SetUp();
    // All three groups are emptied, so that the row a test types or stores is the only one the
    // dialogs have to check.
    std::fill_n(declaration.at(kIngrereAt), ig::kBlockSize, 0);
    std::fill_n(declaration.at(kTit6At), t6::kBlockSize, 0);
    std::fill_n(declaration.at(kInregaAt), ir::kBlockSize, 0);
  }
  qxtest::MemberView view{1, kCouple};
  annextest::FixtureDeclaration declaration;
};

TEST_F(Movable, InsuranceIncomeRowsAreWarnedAboutTheirLimits) {
  // The strings are what is typed, with a decimal comma, and an empty one leaves the box alone.
  // The numbers are what the block must hold afterwards.
  struct Case {
    const char *income, *withholding, *r76, *dt6;
    double incomeValue, withholdingValue, r76Value, dt6Value;
    std::vector<QString> codes;  // answered "Continuar"
  };
  const auto q = [](const char* c) { return QString::fromLatin1(c); };
  // The pairs sit on either side of a limit. With an income of 1000 a reduction of 750,50 passes
  // and 750,51 gives 100P012, which fits three quarters of the income plus 0,50. With a negative
  // income any of the two reductions typed here is warned about, by a code of its own.
  const Case cases[] = {
      {"1000", "150", "750,50", "", 1000, 150, 750.5, 0, {}},
      {"1000", "150", "750,51", "", 1000, 150, 750.51, 0, {q("100P012")}},
      {"1000", "", "", "", 1000, 0, 0, 0, {q("100P032")}},
      {"1000", "150", "", "1000,01", 1000, 150, 0, 1000.01, {q("100P064")}},
      {"-100", "", "", "5", -100, 0, 0, 5, {q("100P063")}},
      {"-100", "", "10", "", -100, 0, 10, 0, {q("100P013")}},
      {"1000", "150,51", "", "", 1000, 150.51, 0, 0, {q("100P044")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.income);
    // The previous case was accepted and written, so the rows are emptied before the expected copy
    // is taken.
    std::fill_n(declaration.at(kIngrereAt), ig::kBlockSize, 0);
    std::vector<std::uint8_t> expected = declaration.bytes;
    std::uint8_t* row = expected.data() + kIngrereAt;
    // Holder 2 is what the key D is stored as.
    ig::Holder.set(row, 2);
    ig::Income.set(row, c.incomeValue);
    ig::Withholding.set(row, c.withholdingValue);
    ig::Reduction76.set(row, c.r76Value);
    ig::ReductionDt6.set(row, c.dt6Value);
    // One reply more than a case needs. A second, unexpected warning is then answered and shows up
    // as an extra code.
    qxtest::ScriptedMessages answers({kAnsContinuar, kAnsContinuar});
    Launch(view.Host(), "IDD_INGRERE", declaration.at(kIngrereAt), [&](CTemplateDlg& d) {
      TypeInto(d, kHolder1, QStringLiteral("D"));
      // The ids are unscoped enumerators, and int{...} turns them into plain integers so that all
      // pairs in the list have the same type.
      for (auto [id, text] : {std::pair{int{kIncome1}, c.income}, std::pair{int{kWithholding1}, c.withholding},
                              std::pair{int{kR76_1}, c.r76}, std::pair{int{kDt6_1}, c.dt6}})
        if (*text) TypeInto(d, id, QString::fromLatin1(text));
      Press(d, ui::IDOK);
    });
    EXPECT_EQ(answers.Codes(), c.codes);
    EXPECT_EQ(declaration.bytes, expected) << "Continuar accepts; OK writes the typed row only";
  }
}

TEST_F(Movable, CorregirKeepsTheInsuranceDialogOpenAndTheHintsFollowTheFocus) {
  // A single reply is enough, since OK is pressed once and the row breaks one rule.
  qxtest::ScriptedMessages answers({kAnsCorregir});
  const std::vector<std::uint8_t> before = declaration.bytes;
  Launch(view.Host(), "IDD_INGRERE", declaration.at(kIngrereAt), [&](CTemplateDlg& d) {
    auto* legend = d.Item<QLabel>(CIngrereDlg::kLegend);
    // The legend follows the focus: it explains the letters on the holder, the periods on the
    // reduction, and is empty on the income. Typing the income is what moves the focus there.
    d.GetDlgItem(kHolder1)->setFocus();
    EXPECT_TRUE(legend->text().contains(QStringLiteral("(D)")));
    TypeInto(d, kHolder1, QStringLiteral("D"));
    d.GetDlgItem(kR76_1)->setFocus();
    EXPECT_TRUE(legend->text().startsWith(QStringLiteral("Rendimientos con período")));
    TypeInto(d, kIncome1, QStringLiteral("1000"));
    EXPECT_TRUE(legend->text().isEmpty());
    // An income of 1000 without withholding raises 100P032. Corregir sends the user back to the
    // dialog, so nothing may be written.
    Press(d, ui::IDOK);
    EXPECT_TRUE(d.isVisible());
  });
  EXPECT_EQ(answers.Codes(), std::vector<QString>{QStringLiteral("100P032")});
  EXPECT_EQ(declaration.bytes, before);
}

TEST_F(Movable, TheTransitionalReductionsAdmitNegativesByVariant) {
  struct Case {
    const char* descriptor;
    bool negatives;
  };
  // Variant 0 admits negatives but a descriptor without a variant does not, so a missing number is
  // not the same as 0.
  for (const Case c : {Case{"IDD_TIT6DAT1*1", true}, Case{"IDD_TIT6DAT1*9", true}, Case{"IDD_TIT6DAT1*0", true},
                       Case{"IDD_TIT6DAT1*2", false}, Case{"IDD_TIT6DAT1", false}}) {
    SCOPED_TRACE(c.descriptor);
    std::fill_n(declaration.at(kTit6At), t6::kBlockSize, 0);
    std::vector<std::uint8_t> expected = declaration.bytes;
    t6::Holder.set(expected.data() + kTit6At, 3);
    // Where negatives are not admitted the minus key is dropped and the digits stay, so typing -25
    // gives 25. The key C is stored as holder 3.
    t6::Amount.set(expected.data() + kTit6At, c.negatives ? -25.0 : 25.0);
    Launch(view.Host(), c.descriptor, declaration.at(kTit6At), [&](CTemplateDlg& d) {
      TypeInto(d, kHolder1, QStringLiteral("C"));
      TypeInto(d, kAmount1, QStringLiteral("-25"));
      Press(d, ui::IDOK);
    });
    EXPECT_EQ(declaration.bytes, expected);
  }
}

TEST_F(Movable, TheSpousesViewShowsCommonRowsHalvedAndWritesNothing) {
  // The switch to the spouse's view comes before any launch, and the rows are stored directly
  // because this view cannot type them.
  view.Show(3);
  ig::Holder.set(declaration.at(kIngrereAt), 1);
  ig::Income.set(declaration.at(kIngrereAt), 1000.0);
  ig::Reduction76.set(declaration.at(kIngrereAt), 100.0);
  t6::Holder.set(declaration.at(kTit6At), 1);
  t6::Amount.set(declaration.at(kTit6At), 60.0);
  // Copied after the rows are stored, so it holds the full amounts and not the halves on show.
  const std::vector<std::uint8_t> before = declaration.bytes;
  struct Case {
    const char* name;
    std::size_t at;
    int amount;
    const char* shown;
  };
  // The stored reduction of 100 is shown as 50,00 and the stored amount of 60 as 30,00.
  for (const Case c : {Case{"IDD_INGRERE", kIngrereAt, kR76_1, "50,00"}, Case{"IDD_TIT6DAT1", kTit6At, kAmount1, "30,00"}}) {
    Launch(view.Host(), c.name, declaration.at(c.at), [&](CTemplateDlg& d) {
      EXPECT_EQ(d.Edit(c.amount)->text(), QString::fromLatin1(c.shown)) << c.name;
      EXPECT_EQ(d.Edit(kHolder1)->text().trimmed(), QStringLiteral("DECLARANTE"));
      EXPECT_FALSE(d.GetDlgItem(c.amount)->isEnabled());
      // OK is the risky way out here: if it wrote what is on the screen, the halves would replace
      // the full amounts.
      Press(d, ui::IDOK);
    });
  }
  EXPECT_EQ(declaration.bytes, before);
}

TEST_F(Movable, EachVariantOfTheCapitalLendingDialogHasItsOwnChecks) {
  struct Case {
    const char* descriptor;
    const char *income, *withholding, *expenses, *reduction;
    std::vector<QString> codes;  // answered "Continuar"
  };
  const auto q = [](const char* c) { return QString::fromLatin1(c); };
  // Variant 2 limits the reduction by income less expenses: 1000 - 200 = 800, and 320,50 passes
  // while 320,51 does not, which fits 40% plus 0,50. Variant 1 lets a withholding of 400 through
  // and warns at 400,01, without that margin. Its reduction must also follow the sign of the
  // income: with -100, 40 is refused and -40,50 passes.
  const Case cases[] = {
      {"IDD_INREGA6*3", "1000", "150,50", "", "", {}},
      {"IDD_INREGA6*3", "1000", "150,51", "", "", {q("100P044")}},
      {"IDD_INREGA6*3", "0,51", "", "", "", {q("100P032")}},
      {"IDD_INREGA6*3", "", "0,01", "", "", {}},
      {"IDD_INREGA6*2", "1000", "150,51", "", "", {q("100P044")}},
      {"IDD_INREGA6*2", "", "", "10", "", {q("100P066")}},
      {"IDD_INREGA6*2", "1000", "", "200", "320,50", {}},
      {"IDD_INREGA6*2", "1000", "", "200", "320,51", {q("100P065")}},
      {"IDD_INREGA6*2", "1000", "", "200", "-1", {q("100P067")}},
      {"IDD_INREGA6*1", "1000", "400", "", "", {}},
      {"IDD_INREGA6*1", "1000", "400,01", "", "", {q("100P044")}},
      {"IDD_INREGA6*1", "-100", "", "", "40", {q("100R109")}},
      {"IDD_INREGA6*1", "-100", "", "", "-40,50", {}},
      {"IDD_INREGA6", "1000", "999", "", "", {}},  // no variant: no checks
  };
  for (const Case& c : cases) {
    // No single column identifies a row, so the trace joins the descriptor with all the typed
    // texts.
    SCOPED_TRACE(testing::Message() << c.descriptor << " " << c.income << " " << c.withholding << " " << c.expenses
                                    << " " << c.reduction);
    std::fill_n(declaration.at(kInregaAt), ir::kBlockSize, 0);
    qxtest::ScriptedMessages answers({kAnsContinuar, kAnsContinuar});
    Launch(view.Host(), c.descriptor, declaration.at(kInregaAt), [&](CTemplateDlg& d) {
      TypeInto(d, kHolder1, QStringLiteral("D"));
      for (auto [id, text] : {std::pair{int{kIncome1}, c.income}, std::pair{int{kWithholding1}, c.withholding},
                              std::pair{int{kExpenses1}, c.expenses}, std::pair{int{kR76_1}, c.reduction}})
        if (*text) TypeInto(d, id, QString::fromLatin1(text));
      Press(d, ui::IDOK);
      // Every case ends with the dialog closed, whether or not a warning had to be answered first.
      EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(answers.Codes(), c.codes);
  }
}

TEST_F(Movable, TheCapitalLendingVariantsChangeSignsHeaderAndHints) {
  // An empty expensesHint means that the label must be empty, not that the hint is left unchecked.
  struct Case {
    const char* descriptor;
    bool negatives, deductibleHeader;
    const char* expensesHint;
  };
  for (const Case c : {Case{"IDD_INREGA6*1", true, false, ""}, Case{"IDD_INREGA6*2", true, true, "Sólo puede haber"},
                       Case{"IDD_INREGA6*3", true, false, "Sólo para intereses"}, Case{"IDD_INREGA6", false, false, ""}}) {
    SCOPED_TRACE(c.descriptor);
    std::fill_n(declaration.at(kInregaAt), ir::kBlockSize, 0);
    Launch(view.Host(), c.descriptor, declaration.at(kInregaAt), [&](CTemplateDlg& d) {
      // The header is compared for equality in both directions, so the variants without deductible
      // expenses must show some other text.
      EXPECT_EQ(d.Item<QLabel>(CInrega6Dlg::kExpensesHeader)->text() == QStringLiteral("Gastos deducibles"),
                c.deductibleHeader);
      TypeInto(d, kHolder1, QStringLiteral("D"));
      d.GetDlgItem(kExpenses1)->setFocus();
      const QString hint = d.Item<QLabel>(CInrega6Dlg::kHint)->text();
      // The two cases are kept apart because every string starts with an empty one, and startsWith
      // alone would accept any hint. The expected texts contain accents, hence fromUtf8 and not
      // fromLatin1.
      EXPECT_TRUE(*c.expensesHint ? hint.startsWith(QString::fromUtf8(c.expensesHint)) : hint.isEmpty()) << qPrintable(hint);
      TypeInto(d, kIncome1, QStringLiteral("-100"));
      EXPECT_EQ(d.Edit(kIncome1)->text().startsWith(u'-'), c.negatives) << "only the variants 1 to 3 take a minus";
      Press(d, ui::IDCANCEL);
    });
    // The rows were emptied before the launch, so 0 here shows that the typed -100 or 100 did not
    // get through.
    EXPECT_EQ(ir::Income.get(declaration.at(kInregaAt)), 0.0) << "Cancel leaves the block";
  }
}

}  // namespace
