// The first annex dialogs built on the kernel: attributed net yield, the wealth-tax quota limit and
// the asset element kind, with their checks and rules.
#include <QAbstractButton>
#include <QRadioButton>

#include "support/test_bytes.h"
#include "annex/pcuotint_dlg.h"
#include "annex/rtonetatrentas_dlg.h"
#include "annex/tipoelempatrim_dlg.h"
#include "annex_fixture.h"
#include "platform/help.h"
#include "ui/box_edit.h"
#include "ui/launch_table.h"

namespace {

using annextest::AnnexTest;
namespace ry = annex::rtonetatrentas;
namespace pq = annex::pcuotint;

// The fill callback writes into the dialog's block before EnsureCreated, so the controls are
// created from those bytes. The dialog is then shown and activated, which the simulated keys and
// focus changes rely on. The caller owns the result.
template <class Dlg>
std::unique_ptr<Dlg> Shown(std::function<void(std::uint8_t*)> fill = {}) {
  auto d = std::make_unique<Dlg>(ui::AnnexArgs{});
  if (fill) fill(d->AnnexBlock().data());
  d->EnsureCreated();
  EXPECT_TRUE(qxtest::ShowActive(d.get()));
  return d;
}

void DialogsClick(CTemplateDlg& d, int id) {
  auto* b = d.Item<QAbstractButton>(id);
  ASSERT_NE(b, nullptr) << id;
  // Clicks 6 pixels from the left edge, at mid height, where the button's mark is. The centre of a
  // wide radio button can lie beyond its text, where Qt ignores the click.
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

// The closing Tab takes the focus out of the control, so whatever the dialog does on leaving a
// field has run by the time this returns.
void DialogsTypeInto(CTemplateDlg& d, int id, const QString& keys) {
  QWidget* e = d.GetDlgItem(id);
  e->setFocus();
  QTest::keyClicks(e, keys);
  QTest::keyClick(e, Qt::Key_Tab);
}

class Rtonetatrentas : public AnnexTest {};

// The limit itself is already too much: with dividends of 1000 it is 400, so 399.99 passes and 400
// warns. A deduction of 0 passes even when the dividends are 0, where the limit is 0 as well.
TEST_F(Rtonetatrentas, TheDeductionMustStayBelowFortyPerCentOfTheDividends) {
  struct Case {
    double dividends, deduction;
    bool warned;
  };
  for (const Case c : {Case{1000, 399.99, false}, Case{1000, 400, true}, Case{1000, 400.01, true}, Case{0, 0, false},
                       Case{5000, 0, false}}) {
    auto d = Shown<CRtonetatrentasDlg>([&](std::uint8_t* b) {
      ry::DividendYield.set(b, c.dividends);
      ry::DividendDeduction.set(b, c.deduction);
    });
    // The recorder belongs to the fixture and keeps the messages of earlier cases, so each case
    // counts only what it adds.
    const std::size_t before = messages.shown.size();
    EXPECT_EQ(d->ValidateDeduction(), 1) << c.deduction << ": any answer but Corregir accepts";
    EXPECT_EQ(messages.shown.size() - before, c.warned ? 1u : 0u) << c.deduction;
    if (c.warned) {
      EXPECT_EQ(messages.Codes().back(), QStringLiteral("100P086"));
    }
  }
}

// The first deduction, 500 on dividends of 1000, is over the limit of 400 and brings up the
// warning; 300 is under it, so the second OK closes the dialog and the amounts can be read from
// its data.
TEST_F(Rtonetatrentas, CorregirKeepsTheDialogOpenAndOkCopiesTheAmounts) {
  auto d = Shown<CRtonetatrentasDlg>();
  DialogsTypeInto(*d, 24706, QStringLiteral("1000"));
  DialogsTypeInto(*d, 24707, QStringLiteral("500"));
  qxtest::ScriptedMessages correct({kAnsCorregir});
  DialogsClick(*d, ui::IDOK);
  EXPECT_TRUE(d->isVisible()) << "Corregir: the dialog stays open";
  // The three backspaces delete the digits of 500 before 300 is typed.
  DialogsTypeInto(*d, 24707, QStringLiteral("\b\b\b300"));
  DialogsClick(*d, ui::IDOK);
  EXPECT_EQ(d->result(), ui::IDOK);
  EXPECT_EQ(ry::DividendYield.get(d->Data()), 1000.0);
  EXPECT_EQ(ry::DividendDeduction.get(d->Data()), 300.0);
}

// In the dividends field the minus key is dropped and the digits stay, so the same keys give 250
// there and -250 in the other field.
TEST_F(Rtonetatrentas, OnlyTheYieldExceptDividendsTakesAMinusSign) {
  auto d = Shown<CRtonetatrentasDlg>();
  DialogsTypeInto(*d, 24705, QStringLiteral("-250"));
  DialogsTypeInto(*d, 24706, QStringLiteral("-250"));
  // With true, the values go from the controls to the dialog's data, so they can be read without
  // pressing OK. The call with false further down goes the other way.
  d->UpdateAll(true);
  EXPECT_EQ(ry::YieldExceptDividends.get(d->Data()), -250.0);
  EXPECT_EQ(ry::DividendYield.get(d->Data()), 250.0);
}

class Pcuotint : public AnnexTest {};

// The filing byte is left at 0, neither 'I' nor 'C'. The spouse's 100 and 5 are cleared by opening
// alone, which is why they are checked before OK is pressed; OK then stores the 'I'.
TEST_F(Pcuotint, ZeroFilingOpensIndividualClearsTheSpouseAndOkWritesI) {
  auto d = Shown<CPcuotintDlg>([](std::uint8_t* b) {
    pq::SpouseBase.set(b, 100.0);
    pq::SpouseQuota.set(b, 5.0);
  });
  EXPECT_TRUE(d->Item<QRadioButton>(CPcuotintDlg::kIndividual)->isChecked());
  EXPECT_FALSE(d->GetDlgItem(CPcuotintDlg::kSpouseBase)->isEnabled());
  EXPECT_EQ(pq::SpouseBase.get(d->Data()), 0.0);
  EXPECT_EQ(pq::SpouseQuota.get(d->Data()), 0.0);
  DialogsClick(*d, ui::IDOK);
  EXPECT_EQ(d->result(), ui::IDOK);
  EXPECT_EQ(pq::Filing.get(d->Data()), 'I');
}

TEST_F(Pcuotint, JointFilingEnablesTheSpouseAndTheBaseAndItsZeroMarkExcludeEachOther) {
  auto d = Shown<CPcuotintDlg>();
  DialogsClick(*d, CPcuotintDlg::kJoint);
  EXPECT_TRUE(d->GetDlgItem(CPcuotintDlg::kSpouseBase)->isEnabled());
  // A non-zero general base disables the zero mark and clears it.
  pq::GeneralBaseZero.set(d->Data(), 1);
  // The zero mark was put straight into the data so that there is something to clear. Typing 1500
  // and leaving the field must both disable the mark and reset its byte.
  DialogsTypeInto(*d, CPcuotintDlg::kBase, QStringLiteral("1500"));
  EXPECT_FALSE(d->GetDlgItem(CPcuotintDlg::kZeroMark)->isEnabled());
  EXPECT_EQ(pq::GeneralBaseZero.get(d->Data()), 0);
  // With the base back at 0 the mark is offered; setting it disables the base.
  auto* base = d->Edit(CPcuotintDlg::kBase);
  base->setFocus();
  // Selecting everything first lets one Backspace empty the field, which then counts as 0.
  base->selectAll();
  QTest::keyClick(base, Qt::Key_Backspace);
  QTest::keyClick(base, Qt::Key_Tab);
  // An ASSERT, because the steps after it type into the mark, and a disabled control would take no
  // keys.
  ASSERT_TRUE(d->GetDlgItem(CPcuotintDlg::kZeroMark)->isEnabled());
  auto* mark = d->Item<CBoxEdit>(CPcuotintDlg::kZeroMark);
  mark->setFocus();
  QTest::keyClick(mark, Qt::Key_X);
  EXPECT_FALSE(base->isEnabled());
  DialogsClick(*d, ui::IDOK);
  EXPECT_EQ(pq::Filing.get(d->Data()), 'C');
}

// Both amounts are over their limit: 1000.01 against the reference of 1000, and the spouse's 200
// against a base of 100. One press of OK must report both, in this order, and leave the dialog
// open.
TEST_F(Pcuotint, BothChecksSpeakInTurnAndKeepTheDialogOpen) {
  double reference = 1000.0;
  // Built by hand instead of through Shown, because the reference amount has to be handed over
  // with SetListItems before EnsureCreated creates the controls.
  auto d = std::make_unique<CPcuotintDlg>(ui::AnnexArgs{});
  pq::Filing.set(d->Data(), 'C');
  pq::SpouseBase.set(d->Data(), 100.0);
  pq::SpouseUnproductive.set(d->Data(), 200.0);
  pq::Unproductive.set(d->Data(), 1000.01);
  std::array<std::uint8_t, 8> referenceBytes{};
  blocks::F64{0}.set(referenceBytes.data(), reference);
  qxtest::TestBytes referenceTarget(referenceBytes);
  d->SetListItems({.item1 = qxtest::Handed(referenceTarget, 0, referenceBytes.size())});
  d->EnsureCreated();
  ASSERT_TRUE(qxtest::ShowActive(d.get()));
  DialogsClick(*d, ui::IDOK);
  EXPECT_EQ(messages.Codes(), (std::vector<QString>{QStringLiteral("714R002"), QStringLiteral("714R004")}));
  EXPECT_TRUE(d->isVisible());
  // Equal to the reference is accepted; a spouse's unproductive value of 0 never warns.
  pq::Unproductive.set(d->Data(), 1000.0);
  pq::SpouseUnproductive.set(d->Data(), 0.0);
  // Carries the two amounts just changed in the data to the controls, so the next OK works on them
  // and not on the old figures still displayed.
  d->UpdateAll(false);
  DialogsClick(*d, ui::IDOK);
  EXPECT_EQ(d->result(), ui::IDOK);
}

TEST_F(Pcuotint, HelpOpensTheDialogsTopic) {
  int topic = 0;
  // The hook is global and holds a reference to the local topic, so it has to be emptied before
  // the test returns.
  platform::SetHelpHook([&](int t) { topic = t; });
  auto d = Shown<CPcuotintDlg>();
  DialogsClick(*d, ui::kHelpButtonId);
  platform::SetHelpHook({});
  EXPECT_EQ(topic, 727);
}

class Tipoelempatrim : public AnnexTest {};

// Code '6' checks button 24647 and button 770 stands for '2'. Clicking 770 must release 24647,
// since the block holds a single code.
TEST_F(Tipoelempatrim, TheCodeChoosesOneButtonOfTheGroupOverBothBoxes) {
  auto d = Shown<CTipoelempatrimDlg>([](std::uint8_t* b) { b[0] = '6'; });
  EXPECT_TRUE(d->Item<QRadioButton>(24647)->isChecked());
  DialogsClick(*d, 770);
  EXPECT_FALSE(d->Item<QRadioButton>(24647)->isChecked());
  DialogsClick(*d, ui::IDOK);
  EXPECT_EQ(d->AnnexBlock()[0], '2');
}

// With '9' none of the seven buttons is checked. OK then stores the byte 0, not the character '0',
// and does not keep the unknown code.
TEST_F(Tipoelempatrim, ACodeOutsideTheListChecksNothingAndOkStoresZero) {
  auto d = Shown<CTipoelempatrimDlg>([](std::uint8_t* b) { b[0] = '9'; });
  for (int id : {765, 770, 24601, 24602, 24603, 24647, 24648}) EXPECT_FALSE(d->Item<QRadioButton>(id)->isChecked());
  DialogsClick(*d, ui::IDOK);
  EXPECT_EQ(d->AnnexBlock()[0], 0);
}

}  // namespace

namespace {

// Every annex dialog made by name, its list items handed as the launcher hands them.
TEST_F(AnnexTest, EveryBoundEditOfAnAnnexDialogWritesThroughItsDialogsCopy) {
  // Zeroed buffers of 4096 bytes stand in for the declaration data that the launcher would hand to
  // a dialog with list items.
  std::vector<std::uint8_t> listed(4096, 0), amounts(4096, 0);
  std::uint8_t byte = 0;
  for (const std::string& name : ui::RegisteredAnnexClasses()) {
    SCOPED_TRACE(name);
    std::unique_ptr<ui::IAnnexDialog> d = ui::CreateAnnexDialog(name, ui::AnnexArgs{});
    ASSERT_NE(d, nullptr);
    // Looks for the first launch entry that names this class and asks for list items. Classes
    // without such an entry are created with no list at all.
    for (const ui::LaunchEntry& e : ui::LaunchTable())
      if (e.className && name == e.className && e.list != ui::LaunchList::None) {
        qxtest::TestBytes listedBytes(listed), amountBytes(amounts), byteBytes(std::span(&byte, 1));
        ui::AnnexPointerList list{qxtest::Handed(listedBytes, 0, listed.size()), qxtest::Handed(amountBytes, 0, amounts.size()),
                                  qxtest::Handed(amountBytes, 0, amounts.size()), 0, 2};
        // An entry of this kind expects a single byte as its first item, so the large buffer is
        // replaced by one of length 1.
        if (e.list == ui::LaunchList::Byte) list.item1 = qxtest::Handed(byteBytes, 0, 1);
        d->SetListItems(list);
        break;
      }
    d->Dialog().EnsureCreated();
    for (CEditEx* e : d->Dialog().findChildren<CEditEx*>()) {
      const CBoxField* box = e->Box();
      // Edits without a field, or with one not bound to any bytes, have no range to check.
      if (!box || !box->IsBound()) continue;
      SCOPED_TRACE(e->GetDlgCtrlID());
      // Each value lies inside the bytes it was bound to.
      EXPECT_LE(box->field.offset + box->field.width, box->field.target->Bytes().size());
    }
  }
}

}  // namespace
