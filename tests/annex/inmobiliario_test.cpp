// Real-estate capital income: six items side by side, the type deciding the amounts, the checks of
// OK, the item handling of Delete and of a type change, and the member view.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include <cstring>

#include "annex/inmobiliario_dlg.h"
#include "annex_fixture.h"
#include "launch_support.h"
#include "platform/strings.h"
#include "support/member_view.h"
#include "ui/launcher_edit.h"
#include "ui/message_dlg.h"

namespace {

namespace inmobiliario = annex::inmobiliario;
using annextest::AnnexTest;

// Tests the dialog of real-estate capital income on blocks built from short item lists. Block
// turns the items into the record layout, and Open copies that into a dialog and shows it without
// a modal loop, so a test can press OK and see from the dialog's visibility whether it was
// accepted. The last test goes through the launch table instead, to check what reaches the
// caller's block. Messages are answered by a script that also records their codes.
struct Item {
  std::uint8_t holder = 0;
  char type = 0;
  // The tests fill these by position, so their order matters: {2, '1', 1000, 100, 50, 0, 0, 0, 20,
  // 30} means sublease 100, interest 50, reduction 20 and withholdings 30.
  double income = 0, sublease = 0, interest = 0, amortisation = 0, compensation = 0, other = 0, reduction = 0,
         withholdings = 0;
};

// Items land in the order given, and the rest of the block stays zero, which the dialog takes as
// items without holder or type. There is no bounds check, so the list must not be longer than the
// block has room for.
std::vector<std::uint8_t> Block(std::initializer_list<Item> items) {
  std::vector<std::uint8_t> b(inmobiliario::kBlockSize);
  int k = 0;
  for (const Item& x : items) {
    std::uint8_t* row = b.data() + inmobiliario::kItemSize * static_cast<std::size_t>(k++);
    inmobiliario::Holder.set(row, x.holder);
    // The type is a character, '1' and not 1, and goes straight into its byte.
    row[inmobiliario::Type.off] = static_cast<std::uint8_t>(x.type);
    inmobiliario::Income.set(row, x.income);
    inmobiliario::SubleaseShare.set(row, x.sublease);
    inmobiliario::Interest.set(row, x.interest);
    inmobiliario::Amortisation.set(row, x.amortisation);
    inmobiliario::FiscalCompensation.set(row, x.compensation);
    inmobiliario::OtherExpenses.set(row, x.other);
    inmobiliario::Reduction.set(row, x.reduction);
    inmobiliario::Withholdings.set(row, x.withholdings);
  }
  return b;
}

class Inmobiliario : public AnnexTest {
 protected:
  // The dialog on `block`, shown, with the family unit in view.
  std::unique_ptr<CInmobiliarioDlg> Open(const std::vector<std::uint8_t>& block) {
    auto d = std::make_unique<CInmobiliarioDlg>(ui::AnnexArgs{view.Host(), 0, 0, view.Declaration()});
    // The block is filled before the controls are created, so that they start from these amounts.
    std::memcpy(d->AnnexBlock().data(), block.data(), block.size());
    d->EnsureCreated();
    // The tests move the keyboard focus, which needs an active window.
    EXPECT_TRUE(qxtest::ShowActive(d.get()));
    return d;
  }
  static void Press(CInmobiliarioDlg& d, int id) { d.Item<QAbstractButton>(id)->click(); }
  qxtest::MemberView view{1, {1, 1, 0, 0, 0}};
};

TEST_F(Inmobiliario, TheChecksOfOkRefuseOrWarnItemByItem) {
  struct Case {
    const char* what;
    Item item;
    // Answers to the messages in order; with an empty list a warning is passed over and OK goes
    // on.
    std::vector<int> answers;
    std::vector<QString> codes;
    bool accepted;
  };
  // Sublease and other expenses stay 0. The arguments follow the needs of the cases, not the order
  // of Item: interest comes last.
  const auto A = [](double income, double reduction, double withholdings = 0, double amortisation = 0,
                    double compensation = 0, double interest = 0) {
    return Item{2, '1', income, 0, interest, amortisation, compensation, 0, reduction, withholdings};
  };
  // The limits carry a margin of 0.50 and are themselves still accepted: 1000 * 0.40 + 0.50 =
  // 400.50 for the reduction and 1000 * 0.15 + 0.50 = 150.50 for the withholdings. With 300 of
  // interest the net is 700, so 280.50 passes and 280.51 warns, though it is far below the 400.50
  // at which the reduction is refused outright.
  const Case cases[] = {
      {"reduction at 40 per cent and half a cent", A(1000, 400.50), {}, {}, true},
      {"reduction over it is refused", A(1000, 400.51), {}, {"100R021"}, false},
      {"a negative reduction is not refused by that check", A(1000, -10), {}, {"100P014"}, true},
      {"withholdings at 15 per cent and half a cent", A(1000, 0, 150.50), {}, {}, true},
      {"withholdings over it warn; Corregir refuses", A(1000, 0, 150.51), {kAnsCorregir}, {"100P044"}, false},
      {"compensation over amortisation warns", A(1000, 0, 0, 500, 600), {}, {"100P068"}, true},
      {"compensation without amortisation does not", A(1000, 0, 0, 0, 600), {}, {}, true},
      {"reduction at 40 per cent of the net", A(1000, 280.50, 0, 0, 0, 300), {}, {}, true},
      {"reduction over 40 per cent of the net warns", A(1000, 280.51, 0, 0, 0, 300), {}, {"100P069"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qxtest::ScriptedMessages msgs({c.answers.begin(), c.answers.end()});
    auto d = Open(Block({c.item}));
    Press(*d, ui::IDOK);
    EXPECT_EQ(msgs.Codes(), c.codes);
    // A refused OK leaves the dialog on screen.
    EXPECT_EQ(d->isVisible(), !c.accepted);
  }
}

TEST_F(Inmobiliario, TheTypeDecidesWhichAmountsCanBeTyped) {
  // Four states side by side: type '1' with its expenses open, type '2' with only income, sublease
  // and withholdings, a holder without a type, and in the fourth place an item with no holder.
  auto d = Open(Block({{2, '1'}, {2, '2'}, {3, 0}}));
  EXPECT_EQ(d->windowTitle(), QStringLiteral("(B) RENDIMIENTOS DEL CAPITAL INMOBILIARIO"));
  for (const int* column : {CInmobiliarioDlg::kIncome, CInmobiliarioDlg::kInterest, CInmobiliarioDlg::kReduction, CInmobiliarioDlg::kWithholdings})
    EXPECT_TRUE(d->GetDlgItem(column[0])->isEnabled());
  for (const int* column : {CInmobiliarioDlg::kIncome, CInmobiliarioDlg::kSublease, CInmobiliarioDlg::kWithholdings}) EXPECT_TRUE(d->GetDlgItem(column[1])->isEnabled());
  for (const int* column : {CInmobiliarioDlg::kInterest, CInmobiliarioDlg::kAmortisation, CInmobiliarioDlg::kCompensation, CInmobiliarioDlg::kOther, CInmobiliarioDlg::kReduction})
    EXPECT_FALSE(d->GetDlgItem(column[1])->isEnabled());
  EXPECT_TRUE(d->GetDlgItem(CInmobiliarioDlg::kTypes[2])->isEnabled()) << "a holder opens the type";
  EXPECT_FALSE(d->GetDlgItem(CInmobiliarioDlg::kIncome[2])->isEnabled()) << "no type, no amounts";
  EXPECT_FALSE(d->GetDlgItem(CInmobiliarioDlg::kTypes[3])->isEnabled()) << "no holder, no type";
  // The hint follows the focus: the reduction has a text of its own, and moving to the income
  // clears it.
  d->GetDlgItem(CInmobiliarioDlg::kReduction[0])->setFocus();
  EXPECT_EQ(d->Item<QLabel>(CInmobiliarioDlg::kHint)->text(), platform::LoadString(60));
  d->GetDlgItem(CInmobiliarioDlg::kIncome[0])->setFocus();
  EXPECT_TRUE(d->Item<QLabel>(CInmobiliarioDlg::kHint)->text().isEmpty());
}

TEST_F(Inmobiliario, ChangingTheTypeToIncomeOnlyAsksAboutTheExpenses) {
  for (const int answer : {kAnsCorregir, kAnsAceptar}) {
    SCOPED_TRACE(answer);
    qxtest::ScriptedMessages msgs({answer});
    // Interest 50 and reduction 20 are amounts that type '2' cannot hold, so the change would lose
    // them and the dialog has to ask first.
    auto d = Open(Block({{2, '1', 1000, 100, 50, 0, 0, 0, 20, 30}}));
    QLineEdit* type = d->Edit(CInmobiliarioDlg::kTypes[0]);
    type->setFocus();
    type->selectAll();
    QTest::keyClicks(type, QStringLiteral("c"));  // the first type whose description begins with C
    // Leaving the field settles the type and brings up the question.
    QTest::keyClick(type, Qt::Key_Tab);
    EXPECT_EQ(msgs.Codes(), std::vector<QString>{QStringLiteral("100P080")});
    const std::uint8_t* row = d->Row(0);
    if (answer == kAnsCorregir) {
      EXPECT_EQ(inmobiliario::Type.raw(row)[0], '1') << "the type goes back";
      EXPECT_EQ(inmobiliario::Interest.get(row), 50.0);
      // The focus is read only after pending events have run, so that a queued return to the type
      // field counts.
      QCoreApplication::processEvents();
      EXPECT_EQ(QApplication::focusWidget(), type) << "the keyboard back in the type for another";
      EXPECT_EQ(type->selectedText(), type->text()) << "the type selected, for the one typed to replace it";
    } else {
      EXPECT_EQ(inmobiliario::Type.raw(row)[0], '2');
      EXPECT_EQ(inmobiliario::Interest.get(row), 0.0);
      EXPECT_EQ(inmobiliario::Reduction.get(row), 0.0);
      // The amounts that both types share survive the change.
      EXPECT_EQ(inmobiliario::Income.get(row), 1000.0);
      EXPECT_EQ(inmobiliario::SubleaseShare.get(row), 100.0);
      EXPECT_EQ(inmobiliario::Withholdings.get(row), 30.0);
    }
  }
}

// Removing the middle holder drops its item with the 200, moves the third item into its place and
// leaves the third place empty. The last check reads the control, since the record and the screen
// must both follow the move.
TEST_F(Inmobiliario, DeletingAHolderMovesTheLaterItemsUp) {
  auto d = Open(Block({{2, '1', 100}, {3, '1', 200}, {2, '3', 300}}));
  QLineEdit* holder = d->Edit(CInmobiliarioDlg::kHolders[1]);
  holder->setFocus();
  QTest::keyClick(holder, Qt::Key_Delete);
  EXPECT_EQ(inmobiliario::Holder.get(d->Row(1)), 2);
  EXPECT_EQ(inmobiliario::Type.raw(d->Row(1))[0], '3');
  EXPECT_EQ(inmobiliario::Income.get(d->Row(1)), 300.0);
  EXPECT_EQ(inmobiliario::Holder.get(d->Row(2)), 0);
  EXPECT_EQ(inmobiliario::Income.get(d->Row(2)), 0.0);
  EXPECT_EQ(d->Edit(CInmobiliarioDlg::kIncome[1])->text(), QStringLiteral("300,00"));
}

// Through the launch table, as the page's box opens it: OK writes the typed amounts, Cancel
// nothing; the spouse's view shows half of a common item as the spouse's and changes nothing.
TEST_F(Inmobiliario, ThroughTheLaunchTable) {
  const std::vector<std::uint8_t> declared = Block({{1, '1', 1000}, {2, '2', 400}});
  struct Case {
    const char* what;
    int shown;
    bool ok;
  };
  for (const Case& c : {Case{"family unit, OK", 1, true}, Case{"family unit, Cancel", 1, false},
                        Case{"spouse's view", 3, true}}) {
    SCOPED_TRACE(c.what);
    // This view picks the member for the case, while the fixture's view still supplies the host
    // window.
    qxtest::MemberView member(c.shown, {1, 1, 1, 0, 0});
    std::vector<std::uint8_t> block = declared;
    annextest::Launch(view.Host(), "IDD_INMOBILIARIO", std::span<std::uint8_t>(block), [&](CTemplateDlg& t) {
      auto& d = dynamic_cast<CInmobiliarioDlg&>(t);
      if (c.shown == 1) {
        // The backspaces clear the amount that is there, so the field ends up with 60 alone.
        annextest::TypeInto(d, CInmobiliarioDlg::kWithholdings[1], QStringLiteral("\b\b\b\b60"));
      } else {
        // Half of the common 1000. The item is shown under holder 2 although the block says 1, and
        // its amounts are locked.
        EXPECT_EQ(d.Edit(CInmobiliarioDlg::kIncome[0])->text(), QStringLiteral("500,00"));
        EXPECT_EQ(inmobiliario::Holder.get(d.Row(0)), 2);
        EXPECT_FALSE(d.GetDlgItem(CInmobiliarioDlg::kIncome[0])->isEnabled());
      }
      annextest::Press(d, c.ok ? ui::IDOK : ui::IDCANCEL);
    });
    std::vector<std::uint8_t> expected = declared;
    // Only OK in the family view may change the block, and there only the second item's
    // withholdings. Comparing all the bytes also catches a stray write elsewhere, or the spouse's
    // halves being stored.
    if (c.shown == 1 && c.ok) inmobiliario::Withholdings.set(expected.data() + inmobiliario::kItemSize, 60.0);
    EXPECT_EQ(block, expected);
  }
}

}  // namespace
