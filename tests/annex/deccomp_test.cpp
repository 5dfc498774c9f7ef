// The complementary-return dialog, opened by the sub-dialog edit of the complementary boxes of
// page 1: the joint and the members' columns excluding each other, the earlier results written into
// the declaration at OK, the payment choices reset only by OK, the checks of OK.
#include "support/test_bytes.h"
#include "annex/deccomp_dlg.h"
#include "annex_fixture.h"
#include "blocks/form100_payment.h"
#include "render_support.h"
#include "support/member_view.h"
#include "ui/box_field.h"
#include "ui/sub_dialog_edit.h"

namespace {

namespace deccomp = annex::deccomp;
namespace payment = f100::payment;

using qxtest::kCouple;

// The box of a page in the window `over`, over the declaration's block.
struct DeccompBox {
  // Makes a box such as a page would have, lying over the marks of the declaration's block, and
  // the edit that opens the dialog named in it. The window over must outlive this object: the edit
  // becomes its child but is deleted by the unique_ptr.
  DeccompBox(std::uint8_t* block, QWidget* over) {
    box.NombreVent = "IDD_DECCOMP";
    box.Identifica = "COMPLEM1";
    box.StrValidac = "B1*5";
    box.ApplyFormatSpec();
    box.HandOver(ui::RecordBytes{qxtest::InDeclaration(over, block + deccomp::kMarks)});
    edit = std::make_unique<CSubDialogEdit>(&box);
    edit->setParent(over);
  }
  CBoxField box;
  // Declared after box and so destroyed before it, because the edit was built with a pointer to
  // that box.
  std::unique_ptr<CSubDialogEdit> edit;
};

// Sends the keys and leaves the field with Tab, so the dialog's reaction to the entry is complete
// on return. The assertion ends this helper alone, not the test that called it.
void Type(CDeccompDlg& d, int id, const QString& keys) {
  QWidget* e = d.GetDlgItem(id);
  ASSERT_NE(e, nullptr) << id;
  e->setFocus();
  QTest::keyClicks(e, keys);
  QTest::keyClick(e, Qt::Key_Tab);
}

// The callback is registered first because OpenSubDialog does not return while the modal dialog is
// up. If act leaves the dialog open, as after a refused OK, Cancel is clicked so that the test can
// go on.
void Open(DeccompBox& b, const std::function<void(CDeccompDlg&)>& act) {
  qxtest::WhenModal([&](QWidget* m) {
    auto* d = dynamic_cast<CDeccompDlg*>(m);
    ASSERT_NE(d, nullptr);
    act(*d);
    if (d->isVisible()) d->Item<QAbstractButton>(ui::IDCANCEL)->click();
  });
  b.edit->OpenSubDialog();
}

// The payment functions count the declarant as 2 and the spouse as 3, while the dialog's arrays
// have the joint column at 0, the declarant at 1 and the spouse at 2. The declarant gets
// instalments, a debit and an account so that a reset has something to change.
class Deccomp : public annextest::AnnexTest {
 protected:
  void SetUp() override {
    AnnexTest::SetUp();
    decl.block[0] = 1;  // a married couple's declaration
    std::uint8_t* q = decl.block.data() + f100::SectionQ.offset;
    // The declarant pays in two instalments by debit into an account.
    payment::FirstPayment(2).set(q, 600.0);
    payment::PayInTwo(2).set(q, 1);
    payment::SecondByDebit(2).set(q, 1);
    payment::SecondInstalment(2).set(q, 400.0);
    payment::Account2(2).number.set(q, "1234567890");
  }
  annextest::OpenDeclaration decl;
};

// Marking b) also marks a) in the same column, and any mark in the joint column locks those of the
// members and the other way round. Declarant and spouse do not lock each other. Open ends each
// case with Cancel, so the next one starts without marks.
TEST_F(Deccomp, TheJointColumnAndTheMembersColumnsExcludeEachOther) {
  struct Case {
    const char* what;
    int typedInto;
    std::vector<int> marked, disabled;
  };
  const Case cases[] = {
      {"joint a)", CDeccompDlg::kEarlier[0], {CDeccompDlg::kEarlier[0]}, {CDeccompDlg::kEarlier[1], CDeccompDlg::kSpecial[1], CDeccompDlg::kEarlier[2], CDeccompDlg::kSpecial[2]}},
      {"joint b) brings joint a)", CDeccompDlg::kSpecial[0], {CDeccompDlg::kEarlier[0], CDeccompDlg::kSpecial[0]}, {CDeccompDlg::kEarlier[1], CDeccompDlg::kSpecial[2]}},
      {"declarant b) brings its a)", CDeccompDlg::kSpecial[1], {CDeccompDlg::kEarlier[1], CDeccompDlg::kSpecial[1]}, {CDeccompDlg::kEarlier[0], CDeccompDlg::kSpecial[0]}},
      {"spouse a)", CDeccompDlg::kEarlier[2], {CDeccompDlg::kEarlier[2]}, {CDeccompDlg::kEarlier[0], CDeccompDlg::kSpecial[0]}},
  };
  qxtest::MemberView view(1, kCouple);
  for (const Case& c : cases) {
    DeccompBox b(decl.block.data(), decl.Host());
    Open(b, [&](CDeccompDlg& d) {
      EXPECT_FALSE(d.GetDlgItem(CDeccompDlg::kEarlier[3])->isEnabled()) << "no first child";
      Type(d, c.typedInto, QStringLiteral("x"));
      for (int id : {CDeccompDlg::kEarlier[0], CDeccompDlg::kSpecial[0], CDeccompDlg::kEarlier[1], CDeccompDlg::kSpecial[1], CDeccompDlg::kEarlier[2], CDeccompDlg::kSpecial[2]}) {
        // All six marks are checked against the list, so one set by mistake in another column
        // fails as well as one left out.
        const bool marked = std::find(c.marked.begin(), c.marked.end(), id) != c.marked.end();
        EXPECT_EQ(d.Edit(id)->text().trimmed() == QStringLiteral("X"), marked) << c.what << " " << id;
      }
      for (int id : c.disabled) EXPECT_FALSE(d.GetDlgItem(id)->isEnabled()) << c.what << " " << id;
    });
  }
}

// OK hands the marks, the earlier results and the payment reset to the declaration as one change;
// Cancel leaves the block and its revision as they were.
TEST_F(Deccomp, OkWritesMarksAndResultsAndResetsThePaymentCancelLeavesEverything) {
  qxtest::MemberView view(1, kCouple);
  // Cancel goes first and must leave the declaration as it was, so the OK pass works on the same
  // starting bytes.
  for (bool ok : {false, true}) {
    const std::vector<std::uint8_t> before = decl.block;
    annextest::HeardChanges heard(decl.Model());
    DeccompBox b(decl.block.data(), decl.Host());
    Open(b, [&](CDeccompDlg& d) {
      Type(d, CDeccompDlg::kEarlier[1], QStringLiteral("x"));
      Type(d, CDeccompDlg::kToPay[1], QStringLiteral("250"));
      // The spouse's refund is typed before the column has a mark. That is allowed while typing,
      // since a result without a mark is judged at OK.
      Type(d, CDeccompDlg::kRefunded[2], QStringLiteral("120"));
      Type(d, CDeccompDlg::kSpecial[2], QStringLiteral("x"));
      if (ok) d.Item<QAbstractButton>(ui::IDOK)->click();
    });
    // The expected block is a copy of the earlier one with the known changes put in, so a write to
    // any other byte makes the comparison fail.
    std::vector<std::uint8_t> expected = before;
    if (ok) {
      std::uint8_t* e = expected.data();
      e[deccomp::kMarks + 1] = 1;      // declarant a)
      e[deccomp::kMarks + 2] = 1;      // spouse a), brought by its b)
      // The marks are one byte each, the a) marks of the five columns and then the five b) marks,
      // hence 5 + 2 for the spouse's b).
      e[deccomp::kMarks + 5 + 2] = 1;  // spouse b)
      // The amounts are eight-byte doubles in column order: the declarant's, column 1, is 8 bytes
      // in and the spouse's, column 2, is 16 bytes in.
      blocks::F64{deccomp::kToPay + 8}.set(e, 250.0);
      blocks::F64{deccomp::kRefunded + 16}.set(e, 120.0);
      std::uint8_t* q = e + f100::SectionQ.offset;
      // The declarant has a first payment of 600, so the reset leaves payment at once chosen and
      // removes the two instalments, the debit, the second amount and the ten digits of the
      // account.
      payment::PayAtOnce(2).set(q, 1);
      payment::PayInTwo(2).set(q, 0);
      payment::SecondByDebit(2).set(q, 0);
      payment::SecondInstalment(2).set(q, 0.0);
      std::memset(q + payment::Account2(2).number.off, 0, 10);
      payment::PayAtOnce(3).set(q, 0);  // the spouse had no first payment
    }
    EXPECT_TRUE(decl.block == expected) << (ok ? "OK" : "Cancel");
    EXPECT_EQ(heard.Moves(), ok ? 1u : 0u) << (ok ? "OK" : "Cancel");
    ASSERT_EQ(heard.changes.size(), ok ? 1u : 0u) << (ok ? "OK" : "Cancel");
    if (ok) {
      // One position from each group that OK writes, marks, amounts due, refunds and payment, must
      // lie within the single reported change.
      for (std::size_t at : {deccomp::kMarks + 1, deccomp::kToPay + 8, deccomp::kRefunded + 16, f100::SectionQ.offset + payment::PayInTwo(2).off})
        EXPECT_TRUE(heard.Covers(at)) << at;
    }
  }
}

// A mark without results is a question, 100P043, which Continuar passes; a result without a mark
// is a refusal, 100R039, which no answer can lift. The findings come in column order, as the last
// two cases show by swapping the columns, and one refusal keeps the dialog open even after
// Continuar.
TEST_F(Deccomp, OkAsksForTheEarlierResultsAndRefusesResultsWithoutAMark) {
  struct Case {
    const char* what;
    int mark;              // marked, or 0
    int amount;            // typed 120 into, or 0
    std::deque<int> answers;
    std::vector<QString> codes;
    bool closed;
  };
  const Case cases[] = {
      {"marked without results, Corregir", CDeccompDlg::kEarlier[1], 0, {kAnsCorregir}, {QStringLiteral("100P043")}, false},
      {"marked without results, Continuar", CDeccompDlg::kEarlier[1], 0, {kAnsContinuar}, {QStringLiteral("100P043")}, true},
      {"a refund without mark", 0, CDeccompDlg::kRefunded[2], {}, {QStringLiteral("100R039")}, false},
      {"marked with a result", CDeccompDlg::kEarlier[1], CDeccompDlg::kToPay[1], {}, {}, true},
      // One OK tells the findings of every column.
      {"marked without results, Corregir, and a refund without mark", CDeccompDlg::kEarlier[1],
       CDeccompDlg::kRefunded[2], {kAnsCorregir}, {QStringLiteral("100P043"), QStringLiteral("100R039")}, false},
      {"a refund without mark, and marked without results", CDeccompDlg::kEarlier[2], CDeccompDlg::kRefunded[1],
       {kAnsContinuar}, {QStringLiteral("100R039"), QStringLiteral("100P043")}, false},
  };
  qxtest::MemberView view(1, kCouple);
  for (const Case& c : cases) {
    messages.shown.clear();
    for (int a : c.answers) messages.Then(a);
    DeccompBox b(decl.block.data(), decl.Host());
    bool open = false;
    Open(b, [&](CDeccompDlg& d) {
      if (c.mark) Type(d, c.mark, QStringLiteral("x"));
      if (c.amount) Type(d, c.amount, QStringLiteral("120"));
      d.Item<QAbstractButton>(ui::IDOK)->click();
      // Must be read inside the callback, because Open cancels a dialog that is still up once the
      // callback returns.
      open = d.isVisible();
    });
    EXPECT_EQ(messages.Codes(), c.codes) << c.what;
    EXPECT_EQ(open, !c.closed) << c.what;
    // The cases that close have stored their marks and amounts in the shared declaration, so both
    // areas are zeroed before the next one.
    std::fill(decl.block.begin() + deccomp::kMarks, decl.block.begin() + deccomp::kMarks + 10, 0);
    std::fill(decl.block.begin() + deccomp::kToPay, decl.block.begin() + deccomp::kToPay + 80, 0);
  }
}

class DeccompRender : public annextest::LanguageTest {};

// Builds the dialog directly instead of through a box, as just its layout is checked and nothing
// is typed or stored. The controls have to be created before CheckLayout can measure them.
TEST_P(DeccompRender, FitsItsTexts) {
  annextest::OpenDeclaration decl;
  decl.block[0] = 1;
  qxtest::MemberView view(1, {1, 1, 1, 1, 0});
  CDeccompDlg d({decl.Host(), 0, 0, decl.Declaration()});
  d.EnsureCreated();
  annextest::CheckLayout(d, QStringLiteral("deccomp"), GetParam());
}

// Runs the layout check once for each of the two language codes.
INSTANTIATE_TEST_SUITE_P(Languages, DeccompRender, ::testing::Values('e', 'c'));

}  // namespace
