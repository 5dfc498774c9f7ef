// The dividends dialog, opened through the launch table on the dividend rows of a fixture
// declaration: the limits of the dividend regime, the reduction note, the member view.
#include <QLabel>

#include "annex/divid6_dlg.h"
#include "annex_fixture.h"
#include "launch_support.h"
#include "platform/help.h"
#include "support/member_view.h"
#include "ui/message_dlg.h"

namespace {

using annextest::AnnexTest;
using annextest::Launch;
using annextest::Press;
using annextest::TypeInto;
namespace divid6 = annex::divid6;

using qxtest::kCouple;
const std::size_t kAt = f100::SectionB.offset + f100::sec_b::g2::Holder.off;
// The ids have no common step from row to row: the gross amount goes from 1525 to 1532, but the
// amount to compute from 1543 to 1545. An id for another row cannot be worked out from the first.
enum : int { kHolder1 = 1303, kGross1 = 1525, kComputable1 = 1543, kReduction1 = 1436, kGross2 = 1532 };

// The tests fill the dividend rows in the declaration's own bytes, open the dialog on them by
// name, and compare the whole declaration afterwards, so a write outside the block shows up as
// well.
class Dividends : public AnnexTest {
 protected:
  void SetUp() override {
    AnnexTest::SetUp();
    // Empties the block so that a test sees only the rows it fills. This has to follow the base
    // class's SetUp.
    std::fill_n(declaration.at(kAt), divid6::kBlockSize, 0);
  }
  // Points into the declaration, so setting a field through it changes the bytes the dialog will
  // read.
  std::uint8_t* Row(int r) { return declaration.at(kAt + divid6::kRowSize * r); }
  qxtest::MemberView view{1, kCouple};
  annextest::FixtureDeclaration declaration;
};

// The percentages carry a margin of 0.50. On a gross of 1000 the deduction and the reduction pass
// up to 400.50 (40 %), the amount to compute up to 1400.50, and the withholding up to 150.50 (15
// %); one cent more gives a message. The amount to compute may not be under the gross either, so
// 999.99 is refused.
TEST_F(Dividends, EveryRowMeetsTheLimitsOfTheRegime) {
  struct Case {
    double gross;
    // Typed with a decimal comma; computableValue is the same figure as the number that must be
    // stored.
    const char* computable;  // typed
    double computableValue, withholding, deduction, reduction;
    std::vector<QString> codes;  // warnings answered "Continuar"
    // Answering "Continuar" gets past the codes with a P, and the dialog closes. The codes with an
    // R keep it open whatever the answer given here.
    bool closed;
  };
  const auto q = [](const char* c) { return QString::fromLatin1(c); };
  const Case cases[] = {
      {1000, "1000", 1000, 150, 0, 0, {}, true},
      {1000, "1400,50", 1400.5, 150, 400, 0, {}, true},
      {1000, "1400,51", 1400.51, 150, 400, 0, {q("100R107")}, false},
      {1000, "999,99", 999.99, 150, 0, 0, {q("100R037")}, false},
      {0, "0,01", 0.01, 0, 0, 0, {q("100R112")}, false},
      {1000, "1400,50", 1400.5, 150, 400.5, 0, {}, true},
      {1000, "1400,50", 1400.5, 150, 400.51, 0, {q("100R108")}, false},
      {1000, "1400", 1400, 150, 0, 0, {q("100P033")}, true},
      {1000, "1000", 1000, 150, 1, 0, {q("100P033")}, true},
      {1000, "1000", 1000, 150, 0, 400.5, {}, true},
      {1000, "1000", 1000, 150, 0, 400.51, {q("100R142")}, false},
      {1000, "1400", 1400, 150, 400, 1, {q("100R046")}, false},
      {0.5, "0,50", 0.5, 0, 0, 0, {}, true},
      {0.51, "0,51", 0.51, 0, 0, 0, {q("100P032")}, true},
      {1000, "1000", 1000, 150.5, 0, 0, {}, true},
      {1000, "1000", 1000, 150.51, 0, 0, {q("100P044")}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gross << " " << c.computable << " " << c.withholding << " " << c.deduction
                                    << " " << c.reduction);
    // An accepted case has written its rows to the declaration, so the block is emptied again
    // before the next one.
    std::fill_n(declaration.at(kAt), divid6::kBlockSize, 0);
    // A valid first row: the failing one is the second, and only its first failing check speaks.
    divid6::Holder.set(Row(0), 3);
    divid6::Gross.set(Row(0), 10.0);
    divid6::Computable.set(Row(0), 10.0);
    divid6::Withholding.set(Row(0), 1.0);
    divid6::Holder.set(Row(1), 2);
    divid6::Gross.set(Row(1), c.gross);
    divid6::Withholding.set(Row(1), c.withholding);
    divid6::Deduction.set(Row(1), c.deduction);
    divid6::Reduction.set(Row(1), c.reduction);
    // Copied once the rows are filled, then changed only in the second row's amount to compute. OK
    // must therefore store that amount and leave the rest alone.
    std::vector<std::uint8_t> expected = declaration.bytes;
    divid6::Computable.set(expected.data() + kAt + divid6::kRowSize, c.computableValue);
    const std::vector<std::uint8_t> before = declaration.bytes;
    // Made anew for each case, so its codes are those of this case only.
    qxtest::ScriptedMessages answers({kAnsContinuar});
    bool stayed = false;
    Launch(view.Host(), "IDD_DIVID6", declaration.at(kAt), [&](CTemplateDlg& d) {
      TypeInto(d, 1545, QString::fromLatin1(c.computable));  // row 2's amount to compute
      Press(d, ui::IDOK);
      // Read inside the callback, right after OK, while the dialog still exists.
      stayed = d.isVisible();
    });
    EXPECT_EQ(answers.Codes(), c.codes);
    EXPECT_EQ(stayed, !c.closed);
    EXPECT_EQ(declaration.bytes, c.closed ? expected : before);
  }
}

// A gross of 1000 with no withholding gives 100P032, the same warning that the 0.51 case above
// gets past with "Continuar". "Corregir" must stop OK before anything is written.
TEST_F(Dividends, CorregirOnAWarningKeepsTheDialogOpen) {
  divid6::Holder.set(Row(0), 2);
  divid6::Gross.set(Row(0), 1000.0);
  divid6::Computable.set(Row(0), 1000.0);
  qxtest::ScriptedMessages answers({kAnsCorregir});
  const std::vector<std::uint8_t> before = declaration.bytes;
  Launch(view.Host(), "IDD_DIVID6", declaration.at(kAt), [&](CTemplateDlg& d) {
    Press(d, ui::IDOK);
    EXPECT_TRUE(d.isVisible());
  });
  EXPECT_EQ(answers.Codes(), std::vector<QString>{QStringLiteral("100P032")});
  EXPECT_EQ(declaration.bytes, before);
}

TEST_F(Dividends, LeavingAPositiveReductionRemindsEveryTime) {
  // The answers are used in order: the first reminder gets "Continuar", the second "Corregir".
  qxtest::ScriptedMessages answers({kAnsContinuar, kAnsCorregir});
  Launch(view.Host(), "IDD_DIVID6", declaration.at(kAt), [&](CTemplateDlg& d) {
    EXPECT_TRUE(d.Item<QLabel>(CDivid6Dlg::kNote)->text().startsWith(QStringLiteral("(*) Sólo para")));
    TypeInto(d, kHolder1, QStringLiteral("D"));
    TypeInto(d, kReduction1, QString());  // 0: nothing
    EXPECT_TRUE(answers.Codes().empty());
    TypeInto(d, kReduction1, QStringLiteral("5"));
    // Types nothing: the cell is entered and left again with its 5 unchanged, and that alone must
    // bring the reminder back.
    TypeInto(d, kReduction1, QString());
    // Lets pending events run first, so that the focus is checked once it has settled.
    QCoreApplication::processEvents();
    EXPECT_EQ(ui::ControlId(QApplication::focusWidget()), kReduction1) << "Corregir: back to the cell";
    auto* reduction = d.Edit(kReduction1);
    EXPECT_EQ(reduction->selectedText(), reduction->text()) << "its value selected, for the figure typed to replace it";
  });
  EXPECT_EQ(answers.Codes(), (std::vector<QString>{QStringLiteral("100P009"), QStringLiteral("100P009")}));
}

// Holder 1 marks a common row and 2 one of the declarant's. The common row is stored second but
// shown first, with its 1000 halved to 500,00, while the declarant's 300 is left out. None of this
// rearranging may reach the declaration, even through OK.
TEST_F(Dividends, TheSpousesViewShowsACommonRowHalvedAsTheDeclarantsAndWritesNothing) {
  view.Show(3);
  divid6::Holder.set(Row(0), 2);
  divid6::Gross.set(Row(0), 300.0);
  divid6::Holder.set(Row(1), 1);
  divid6::Gross.set(Row(1), 1000.0);
  divid6::Computable.set(Row(1), 1000.0);
  const std::vector<std::uint8_t> before = declaration.bytes;
  Launch(view.Host(), "IDD_DIVID6", declaration.at(kAt), [&](CTemplateDlg& d) {
    EXPECT_EQ(d.Edit(kGross1)->text(), QStringLiteral("500,00")) << "the common row at the top";
    EXPECT_EQ(d.Edit(kHolder1)->text().trimmed(), QStringLiteral("DECLARANTE"));
    EXPECT_EQ(d.Edit(kGross2)->text(), QString()) << "the declarant's row is not shown";
    EXPECT_FALSE(d.GetDlgItem(kGross1)->isEnabled());
    Press(d, ui::IDOK);
  });
  EXPECT_EQ(declaration.bytes, before);
}

TEST_F(Dividends, HelpOpensTopic130) {
  int topic = 0;
  platform::SetHelpHook([&](int t) { topic = t; });
  Launch(view.Host(), "IDD_DIVID6", declaration.at(kAt), [&](CTemplateDlg& d) { Press(d, ui::kHelpButtonId); });
  platform::SetHelpHook({});
  EXPECT_EQ(topic, 130);
}

}  // namespace
