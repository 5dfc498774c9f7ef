// The image-rights, international fiscal transparency and wealth-tax-paid-abroad dialogs, opened
// through the launch table on blocks inside a patterned host, typed into with real keys.
#include <QLabel>

#include <cstring>

#include "support/test_bytes.h"
#include "annex/cesderima_dlg.h"
#include "annex/pimpextr_dlg.h"
#include "annex/tit2dat1_dlg.h"
#include "annex_fixture.h"
#include "launch_support.h"
#include "platform/icons.h"
#include "platform/help.h"
#include "support/member_view.h"

namespace {

using annextest::AnnexTest;
using annextest::Launch;
using annextest::Press;
using annextest::TypeInto;
namespace ce = annex::cesderima;
namespace t2 = annex::tit2dat1;
namespace pe = annex::pimpextr;

using qxtest::kCouple;
using qxtest::kAlone;

// A block with patterned bytes on both sides: a dialog's OK may change its block only.
struct Hosted {
  // A write that strays up to 64 bytes outside the block lands in the pattern and shows up in
  // MarginsUntouched or in a comparison of `bytes`.
  static constexpr std::size_t kMargin = 64;
  // `bytes` is declared before `size` and is therefore built first. It takes its length from the
  // parameter, which hides the member of the same name; reading the member here would give a value
  // not yet set.
  explicit Hosted(std::size_t size) : bytes(size + 2 * kMargin, 0xA5), size(size) {
    std::memset(block(), 0, size);
  }
  // Points into `bytes`, so it holds as long as that vector is not resized.
  std::uint8_t* block() { return bytes.data() + kMargin; }
  std::span<std::uint8_t> record() { return {block(), size}; }
  std::vector<std::uint8_t> Block() const {
    return {bytes.begin() + kMargin, bytes.begin() + static_cast<std::ptrdiff_t>(kMargin + size)};
  }
  bool MarginsUntouched() const {
    for (std::size_t i = 0; i < bytes.size(); ++i)
      if ((i < kMargin || i >= kMargin + size) && bytes[i] != 0xA5) return false;
    return true;
  }
  std::vector<std::uint8_t> bytes;
  std::size_t size;
};

// To be asked inside the launch callback, right after the button: a refused OK leaves the dialog
// visible.
bool Stayed(CTemplateDlg& d) { return d.isVisible(); }

// Types the letter of a holder, in these tests D for 2 and C for 3, then leaves the field with Tab
// so that the choice is complete before the next field is used.
void ImageRightsChooseHolder(CTemplateDlg& d, int id, Qt::Key key) {
  QWidget* w = d.GetDlgItem(id);
  w->setFocus();
  QTest::keyClick(w, key);
  QTest::keyClick(w, Qt::Key_Tab);
}

// ---------------------------------------------------------------- image rights

class Cesderima : public AnnexTest {};

TEST_F(Cesderima, OkWritesTheThreeAmountsOrSaysWhichExceedsTheAmountToImpute) {
  struct Case {
    const char* deduction;
    const char* payment;
    const char* message;  // null: accepted
  };
  // The limit is exact to the cent: 1000 against 1000 passes, 1000,01 does not. When both amounts
  // exceed it, the deduction's message comes alone.
  const Case cases[] = {
      {"1000", "1000", nullptr},         // equal values pass
      {"1000,01", "0", "100R043"},
      {"0", "1000,01", "100R044"},
      {"1000,01", "1000,01", "100R043"},  // the first check only
  };
  qxtest::MemberView view(1, kCouple);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.deduction) + " / " + c.payment);
    Hosted host(ce::kBlockSize);
    messages.shown.clear();
    bool stayed = false;
    const int result = Launch(view.Host(), "IDD_CESDERIMA", host.record(), [&](CTemplateDlg& d) {
      TypeInto(d, CCesderimaDlg::kImputed, QStringLiteral("1000"));
      TypeInto(d, CCesderimaDlg::kDoubleTaxation, QString::fromLatin1(c.deduction));
      TypeInto(d, CCesderimaDlg::kPaymentOnAccount, QString::fromLatin1(c.payment));
      Press(d, ui::IDOK);
      stayed = Stayed(d);
    });
    EXPECT_TRUE(host.MarginsUntouched());
    if (c.message) {
      EXPECT_TRUE(stayed);
      ASSERT_EQ(messages.Codes(), std::vector<QString>{QString::fromLatin1(c.message)});
      EXPECT_EQ(messages.shown.front().icon, platform::kIconHand);
      EXPECT_EQ(host.Block(), std::vector<std::uint8_t>(ce::kBlockSize)) << "refused, then cancelled";
      continue;
    }
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(ce::Imputed.get(host.block()), 1000.0);
    EXPECT_EQ(ce::DoubleTaxation.get(host.block()), 1000.0);
    EXPECT_EQ(ce::PaymentOnAccount.get(host.block()), 1000.0);
  }
}

TEST_F(Cesderima, AMemberViewShowsTheAmountsDisabledAndChangesNothing) {
  qxtest::MemberView view(2, kCouple);
  Hosted host(ce::kBlockSize);
  ce::Imputed.set(host.block(), 50.0);
  // Copies the margins along with the block, so the comparison after OK covers both. The 50 is
  // shown whole in this view, not halved.
  const std::vector<std::uint8_t> before = host.bytes;
  bool enabled = true;
  Launch(view.Host(), "IDD_CESDERIMA", host.record(), [&](CTemplateDlg& d) {
    enabled = d.GetDlgItem(CCesderimaDlg::kImputed)->isEnabled();
    EXPECT_EQ(d.Edit(CCesderimaDlg::kImputed)->text(), QStringLiteral("50,00"));
    Press(d, ui::IDOK);
  });
  EXPECT_FALSE(enabled);
  EXPECT_EQ(messages.Codes().front(), QStringLiteral("100R025"));
  EXPECT_EQ(host.bytes, before);
}

// ---------------------------------------------------------------- two holder rows

class Tit2dat1 : public AnnexTest {};

// Launches each case twice on a fresh block, with Cancel and then with OK. Row 0 already holds the
// spouse's 40 and the typing goes into row 1, so a correct OK changes row 1 alone. Heading, help
// topic and legend are checked in both passes.
TEST_F(Tit2dat1, OkWritesTheRowsCancelNothingAndTheVariantChoosesHeadingNoticeAndHelp) {
  struct Case {
    int variant;
    std::vector<int> answers;  // to "100I021"
    bool stays;
    int help;  // a variant without one: the dialog's
    bool canaryHeading;
  };
  // Variant 13 comes twice to take both answers: kAnsCorregir keeps the dialog open with nothing
  // written, kAnsAceptar lets OK write the rows.
  const Case cases[] = {
      {1, {}, false, 975, false},   {7, {}, false, 874, false},
      {13, {kAnsCorregir}, true, 497, false},
      {13, {kAnsAceptar}, false, 497, false},
      {20, {}, false, 361, true},
  };
  qxtest::MemberView view(1, kCouple);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    for (bool ok : {false, true}) {
      Hosted host(t2::kBlockSize);
      t2::Holder.set(host.block(), 3);
      t2::Amount.set(host.block(), 40.0);
      const std::vector<std::uint8_t> before = host.bytes;
      messages.shown.clear();
      // Answers are queued just for the OK pass, the one in which variant 13 is expected to ask.
      if (ok)
        for (int a : c.answers) messages.Then(a);
      bool stayed = false;
      int topic = -1;
      QString heading;
      const std::string descriptor = "IDD_TIT2DAT1*" + std::to_string(c.variant);
      Launch(view.Host(), descriptor.c_str(), host.record(), [&](CTemplateDlg& d) {
        heading = d.Item<QLabel>(CTit2dat1Dlg::kAmountHeading)->text();
        // Set to 0 so that a help button that does not reach the hook fails the topic check. The
        // hook refers to this local and is removed as soon as the button has been pressed.
        topic = 0;
        platform::SetHelpHook([&](int t) { topic = t; });
        Press(d, ui::kHelpButtonId);
        platform::SetHelpHook({});
        d.GetDlgItem(CTit2dat1Dlg::kHolders[1])->setFocus();
        EXPECT_EQ(d.Item<QLabel>(CTit2dat1Dlg::kLegend)->text(), d.GetHolderLegend());
        ImageRightsChooseHolder(d, CTit2dat1Dlg::kHolders[1], Qt::Key_D);
        TypeInto(d, CTit2dat1Dlg::kAmounts[1], QStringLiteral("125,5"));
        Press(d, ok ? ui::IDOK : ui::IDCANCEL);
        stayed = Stayed(d);
      });
      EXPECT_EQ(topic, c.help);
      EXPECT_EQ(heading, c.canaryHeading ? QStringLiteral("Rendimientos\nen Canarias") : QStringLiteral("\nImporte"));
      EXPECT_TRUE(host.MarginsUntouched());
      // Two paths end without a write: Cancel, and an OK whose notice was answered with
      // kAnsCorregir. The second alone leaves the dialog open.
      if (!ok || c.stays) {
        EXPECT_EQ(stayed, ok && c.stays);
        EXPECT_EQ(host.bytes, before);
        continue;
      }
      EXPECT_EQ(messages.shown.size(), c.variant == 13 ? 1u : 0u);
      if (c.variant == 13) {
        EXPECT_EQ(messages.shown.front().icon, platform::kIconAsterisk);
      }
      auto expected = before;
      // `expected` is the whole buffer, so the offset is the margin plus 16 for the second row.
      t2::Holder.set(expected.data() + Hosted::kMargin + 16, 2);
      t2::Amount.set(expected.data() + Hosted::kMargin + 16, 125.5);
      EXPECT_EQ(host.bytes, expected);
    }
  }
}

TEST_F(Tit2dat1, NoAmountsNoNoticeAndTheSpousesViewShowsHalfTheCommonRow) {
  {
    // The inner scope ends the declarant's view before the spouse's is built. Variant 13 shows its
    // notice in the test above, but not here, where the rows are empty.
    qxtest::MemberView view(1, kCouple);
    Hosted host(t2::kBlockSize);
    Launch(view.Host(), "IDD_TIT2DAT1*13", host.record(), [&](CTemplateDlg& d) { Press(d, ui::IDOK); });
    EXPECT_TRUE(messages.shown.empty());
  }
  qxtest::MemberView view(3, kCouple);
  Hosted host(t2::kBlockSize);
  // Stored are the declarant's 30 and then a common 100. The spouse's view leaves out the first
  // row, moves the second up and halves it; OK must still leave the stored order and amounts
  // alone.
  t2::Holder.set(host.block(), 2);
  t2::Amount.set(host.block(), 30.0);
  t2::Holder.set(host.block() + 16, 1);
  t2::Amount.set(host.block() + 16, 100.0);
  const std::vector<std::uint8_t> before = host.bytes;
  Launch(view.Host(), "IDD_TIT2DAT1*1", host.record(), [&](CTemplateDlg& d) {
    EXPECT_EQ(d.Edit(CTit2dat1Dlg::kAmounts[0])->text(), QStringLiteral("50,00")) << "half the common row, at the top";
    EXPECT_EQ(d.Edit(CTit2dat1Dlg::kAmounts[1])->text(), QString()) << "the declarant's row is not shown";
    EXPECT_FALSE(d.GetDlgItem(CTit2dat1Dlg::kAmounts[0])->isEnabled());
    Press(d, ui::IDOK);
  });
  EXPECT_EQ(host.bytes, before);
}

class Tranfisint : public AnnexTest {};

// The trace: 100 + 50 gives 150; a typed 120 replaces it and survives a visit to an amount that
// changes nothing; changing 50 to 60 makes the sum 160, which overrides the typed value.
TEST_F(Tranfisint, TheJointDeductionFollowsTheRowsUntilTypedOverAndGoesWithTheHolders) {
  qxtest::MemberView view(1, kCouple);
  Hosted host(t2::kTranfisintSize);
  const std::vector<std::uint8_t> before = host.bytes;
  std::vector<QString> joint;
  Launch(view.Host(), "IDD_TRANFISINT", host.record(), [&](CTemplateDlg& d) {
    // The amount as the edit shows it, without the decimals of a whole amount.
    auto shown = [&] { joint.push_back(d.Edit(CTranfisintDlg::kJoint)->text().remove(QStringLiteral(",00"))); };
    EXPECT_TRUE(d.GetDlgItem(CTranfisintDlg::kJoint)->isEnabled());
    ImageRightsChooseHolder(d, CTranfisintDlg::kHolders[0], Qt::Key_D);
    TypeInto(d, CTranfisintDlg::kAmounts[0], QStringLiteral("100"));
    ImageRightsChooseHolder(d, CTranfisintDlg::kHolders[1], Qt::Key_C);
    TypeInto(d, CTranfisintDlg::kAmounts[1], QStringLiteral("50"));
    shown();  // 150
    // Seven backspaces are enough to clear the six characters of "150,00" before 120 goes in; six
    // do the same for "50,00" further down.
    TypeInto(d, CTranfisintDlg::kJoint, QStringLiteral("\b\b\b\b\b\b\b120"));
    TypeInto(d, CTranfisintDlg::kAmounts[1], QString());  // left unchanged
    shown();  // 120 kept
    TypeInto(d, CTranfisintDlg::kAmounts[1], QStringLiteral("\b\b\b\b\b\b60"));
    shown();  // 160
    Press(d, ui::IDOK);
  });
  EXPECT_EQ(joint, (std::vector<QString>{QStringLiteral("150"), QStringLiteral("120"), QStringLiteral("160")}));
  EXPECT_TRUE(host.MarginsUntouched());
  // Built from the bytes before the launch, margins included: rows 2/100 and 3/60 and their sum of
  // 160 are the whole difference allowed.
  auto expected = before;
  std::uint8_t* b = expected.data() + Hosted::kMargin;
  t2::Holder.set(b, 2), t2::Amount.set(b, 100.0), t2::Holder.set(b + 16, 3), t2::Amount.set(b + 16, 60.0);
  t2::JointDeduction.set(b, 160.0);
  EXPECT_EQ(host.bytes, expected);

  // The holders taken away (their amounts with them): no joint deduction either.
  Launch(view.Host(), "IDD_TRANFISINT", host.record(), [&](CTemplateDlg& d) {
    // The second row goes first, so that freeing the first cannot move a row still to be cleared.
    // The block is the one the first launch wrote, with a joint deduction of 160 to lose.
    for (int r : {1, 0}) {
      QWidget* holder = d.GetDlgItem(CTranfisintDlg::kHolders[r]);
      holder->setFocus();
      QTest::keyClick(holder, Qt::Key_Delete);
      QTest::keyClick(holder, Qt::Key_Tab);
    }
    Press(d, ui::IDOK);
  });
  EXPECT_EQ(host.Block(), std::vector<std::uint8_t>(t2::kTranfisintSize));
}

TEST_F(Tranfisint, AMemberViewShowsTheJointDeductionDisabledAndZero) {
  for (int shown : {2, 3}) {
    // View 2 is paired with a single declarant and view 3 with a couple. Both show the field
    // disabled and empty, but the stored 10 fares differently after OK.
    qxtest::MemberView view(shown, shown == 2 ? kAlone : kCouple);
    Hosted host(t2::kTranfisintSize);
    t2::Holder.set(host.block(), 2);
    t2::Amount.set(host.block(), 10.0);
    t2::JointDeduction.set(host.block(), 10.0);
    Launch(view.Host(), "IDD_TRANFISINT", host.record(), [&](CTemplateDlg& d) {
      EXPECT_FALSE(d.GetDlgItem(CTranfisintDlg::kJoint)->isEnabled()) << shown;
      EXPECT_EQ(d.Edit(CTranfisintDlg::kJoint)->text(), QString()) << shown;
      Press(d, ui::IDOK);
    });
    // The declarant alone edits his own rows, and the joint deduction goes to 0; the spouse's view
    // of a couple changes nothing.
    EXPECT_EQ(t2::JointDeduction.get(host.block()), shown == 2 ? 0.0 : 10.0);
  }
}

// ---------------------------------------------------------------- tax paid abroad

class Pimpextr : public AnnexTest {};

TEST_F(Pimpextr, NetValuesAboveTheBaseAreRefusedWithTheFocusOnTheFirstInReverseOrder) {
  struct Case {
    double base;
    std::array<const char*, 3> values;
    int focus;  // 0: accepted
  };
  // The cases fit a running total taken from the third value back to the first, with the focus
  // where it passes the base. For 60000 and 40000,01 the total is still 40000,01 at the second
  // value and reaches 100000,01 at the first. With 100000,01 in the first and third, the third
  // already stops it. Against a base of -500, empty values pass but a 1 does not.
  const Case cases[] = {
      {100000, {"60000", "40000", ""}, 0},
      {100000, {"60000", "40000,01", ""}, CPimpextrDlg::kNetValue[0]},  // the sum
      {100000, {"", "100000,01", ""}, CPimpextrDlg::kNetValue[1]},
      {100000, {"100000,01", "", "100000,01"}, CPimpextrDlg::kNetValue[2]},
      {-500, {"", "", ""}, 0},
      {-500, {"", "", "1"}, CPimpextrDlg::kNetValue[2]},
  };
  qxtest::MemberView view(1, kAlone);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focus);
    Hosted host(pe::kBlockSize);
    std::array<std::uint8_t, 8> base{};
    blocks::F64{0}.set(base.data(), c.base);
    qxtest::TestBytes baseBytes(base), blockBytes(std::span(host.block(), pe::kBlockSize));
    // The order matters: the dialog's own block first, the base second. Both wrap local memory
    // that is read again after the launch, so the locals must outlive it.
    ui::AnnexPointerList list{qxtest::Handed(blockBytes, 0, pe::kBlockSize), qxtest::Handed(baseBytes, 0, base.size())};
    messages.shown.clear();
    int focus = 0;
    bool stayed = false;
    Launch(view.Host(), "IDD_PIMPEXTR", &list, [&](CTemplateDlg& d) {
      TypeInto(d, CPimpextrDlg::kTaxPaid[0], QStringLiteral("12,5"));
      for (int e = 0; e < 3; ++e) TypeInto(d, CPimpextrDlg::kNetValue[e], QString::fromLatin1(c.values[e]));
      Press(d, ui::IDOK);
      stayed = Stayed(d);
      // With no focused widget `focus` stays 0, which fails a refused case.
      if (QWidget* f = QApplication::focusWidget()) focus = ui::ControlId(f);
    });
    EXPECT_EQ(blocks::F64{0}.get(base.data()), c.base) << "the base is never written";
    EXPECT_TRUE(host.MarginsUntouched());
    EXPECT_EQ(stayed, c.focus != 0);
    if (c.focus) {
      EXPECT_EQ(messages.Codes(), std::vector<QString>{QStringLiteral("714R020")});
      // The base the values may not exceed, as page 9 shows it.
      const QString base = c.base > 0 ? QStringLiteral("100.000,00 euros") : QStringLiteral("-500,00 euros");
      EXPECT_TRUE(messages.shown.at(0).text.contains(base)) << messages.shown.at(0).text.toStdString();
      EXPECT_EQ(focus, c.focus);
      // The tax paid was typed as well, so a refusal must keep back that 12,5 too, not just the
      // net values.
      EXPECT_EQ(host.Block(), std::vector<std::uint8_t>(pe::kBlockSize));
    } else {
      EXPECT_TRUE(messages.shown.empty());
      EXPECT_EQ(pe::TaxPaid(0).get(host.block()), 12.5);
      // In the accepted case 60000 + 40000 makes exactly 100000, so a total equal to the base is
      // allowed. With the negative base the fields are empty and the sum is 0.
      EXPECT_EQ(pe::NetValue(0).get(host.block()) + pe::NetValue(1).get(host.block()), c.base > 0 ? 100000.0 : 0.0);
    }
  }
}

}  // namespace
