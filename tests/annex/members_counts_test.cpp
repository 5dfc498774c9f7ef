// Refunds per member, the regional children counts per holder and the persons cared for, opened
// through the launch table on a fixture block and typed into with real keys.
#include <QLabel>

#include <cstring>

#include "annex/dec3cruz6imp4_dlg.h"
#include "annex/dec3imp3_dlg.h"
#include "annex/dec3imp5_dlg.h"
#include "annex/dec3sino1_dlg.h"
#include "annex/devol104_dlg.h"
#include "annex_fixture.h"
#include "launched.h"
#include "platform/help.h"
#include "platform/strings.h"
#include "support/member_view.h"
#include "ui/text_edits.h"

namespace {

using annextest::AnnexTest;
using annextest::LaunchOn;
using annextest::Press;
using annextest::TypeInto;
namespace rf = annex::devol104;
namespace hc = annex::holder_counts;
namespace ad = annex::dec3sino1;

using qxtest::kSingle;
using qxtest::kCouple;
using qxtest::kFamily;

class MembersCounts : public AnnexTest {};

// ------------------------------------------------------------------ refunds

TEST_F(MembersCounts, RefundsOkWritesEachMembersAmountAndCancelNothing) {
  // enabled and expected follow the order of ids below: declarant, spouse, child 1, child 2.
  struct Case {
    std::array<int, 5> household;
    int shown;
    bool ok;
    std::array<bool, 4> enabled;
    std::array<double, 4> expected;  // after typing 1..4 into every enabled amount
  };
  // View 2 appears twice with opposite results. In a household of one the amount stays editable
  // and 1 is written; in a couple the same view is read-only and the block stays at zero even
  // though OK is pressed.
  const Case cases[] = {
      {kFamily, 1, true, {true, true, true, true}, {1, 2, 3, 4}},
      {kSingle, 1, true, {true, false, false, false}, {1, 0, 0, 0}},
      {kSingle, 2, true, {true, false, false, false}, {1, 0, 0, 0}},  // one holder: editable
      {kCouple, 2, true, {false, false, false, false}, {0, 0, 0, 0}}, // member view: read-only, ends Cancel
      {kFamily, 1, false, {true, true, true, true}, {0, 0, 0, 0}},
  };
  const int ids[] = {CDevol104Dlg::kDeclarant, CDevol104Dlg::kSpouse, CDevol104Dlg::kChild1, CDevol104Dlg::kChild2};
  for (const Case& c : cases) {
    qxtest::MemberView view(c.shown, c.household);
    std::vector<std::uint8_t> block(rf::kBlockSize);
    std::array<bool, 4> enabled{};
    const auto r = LaunchOn(view.Host(), "IDD_DEVOL104", block, [&](CTemplateDlg& d) {
      for (int i = 0; i < 4; ++i) {
        enabled[i] = d.GetDlgItem(ids[i])->isEnabled();
        // Each member gets a different amount, 1 to 4, so two swapped fields cannot go unnoticed.
        if (enabled[i]) TypeInto(d, ids[i], QString::number(i + 1));
      }
      Press(d, c.ok ? ui::IDOK : ui::IDCANCEL);
    });
    // The launch returns 2 after OK and after Cancel alike. Only the block tells whether something
    // was written.
    EXPECT_EQ(r.result, 2);
    EXPECT_EQ(enabled, c.enabled) << c.shown;
    EXPECT_EQ((std::array<double, 4>{rf::Declarant.get(block.data()), rf::Spouse.get(block.data()),
                                     rf::Child1.get(block.data()), rf::Child2.get(block.data())}),
              c.expected)
        << "household of " << c.shown;
  }
}

// ------------------------------------------------------------------ children counts

TEST_F(MembersCounts, WholeChildrenPerHolderAndTheSpouseOnlyWithASpouse) {
  struct Case {
    std::array<int, 5> household;
    QString keys;
    double declarant, common;
  };
  // The keys 1,5 must end as 1, neither as 1.5 nor as 15. The single household has no common count
  // to fill in, so that value stays at 0.
  for (const Case& c : {Case{kCouple, QStringLiteral("2"), 2, 1}, Case{kSingle, QStringLiteral("1,5"), 1, 0}}) {
    qxtest::MemberView view(1, c.household);
    std::vector<std::uint8_t> block(annex::dec3imp3::kBlockSize);
    bool spouseEnabled = true;
    int topic = 0;
    platform::SetHelpHook([&](int t) { topic = t; });
    LaunchOn(view.Host(), "IDD_DEC3IMP3", block, [&](CTemplateDlg& d) {
      spouseEnabled = d.GetDlgItem(hc::kSpouse)->isEnabled();
      TypeInto(d, hc::kDeclarant, c.keys);
      // The common count is typed only where it is offered, which lets the same steps serve both
      // households.
      if (d.GetDlgItem(hc::kCommon)->isEnabled()) TypeInto(d, hc::kCommon, QStringLiteral("1"));
      // Help is pressed while the dialog is still open, because OK closes it.
      Press(d, ui::kHelpButtonId);
      Press(d, ui::IDOK);
    });
    // The hook refers to the local topic and must be gone before the variable is.
    platform::SetHelpHook({});
    EXPECT_EQ(topic, 569);
    EXPECT_EQ(spouseEnabled, c.household[2] != 0);
    EXPECT_EQ(hc::Declarant.get(block.data()), c.declarant) << "no decimals: the comma is refused";
    EXPECT_EQ(hc::Common.get(block.data()), c.common);
    // Nothing is typed for the spouse in either household, so a value here would mean that another
    // count went to the wrong field.
    EXPECT_EQ(hc::Spouse.get(block.data()), 0.0);
  }
}

TEST_F(MembersCounts, CountsCancelAndMemberViewLeaveTheBytes) {
  for (const char* name : {"IDD_DEC3IMP3", "IDD_DEC3SINO1"}) {
    for (int shown : {1, 3}) {
      qxtest::MemberView view(shown, kCouple);
      // 24 bytes hold the counts; the 32-byte block of IDD_DEC3SINO1 has the answer about living
      // with both as well.
      const std::size_t n = std::strcmp(name, "IDD_DEC3IMP3") == 0 ? 24 : 32;
      std::vector<std::uint8_t> block(n);
      hc::Declarant.set(block.data(), 1.0);
      // The declarant has a count of 1, so an answer of 1 belongs with it. The block is consistent
      // and opening it gives no reason to blank the answer.
      if (n == 32) ad::LivesWithBoth.set(block.data(), 1);
      const std::vector<std::uint8_t> before = block;
      LaunchOn(view.Host(), name, block, [&](CTemplateDlg& d) {
        EXPECT_EQ(d.GetDlgItem(hc::kDeclarant)->isEnabled(), shown == 1) << name;
        // The backspaces remove the stored 1 before the 2 is typed, so the cancelled edit really
        // differs from the block.
        if (shown == 1) TypeInto(d, hc::kDeclarant, QStringLiteral("\b\b\b\b\b2"));
        // In view 3 OK is pressed on purpose: a read-only view must leave the bytes alone even
        // when it is confirmed.
        Press(d, shown == 1 ? ui::IDCANCEL : ui::IDOK);
      });
      EXPECT_EQ(block, before) << name << " shown " << shown;
    }
  }
}

// ------------------------------------------------------------------ international adoption

TEST_F(MembersCounts, AdoptionAsksLivesWithBothOnlyWhileDeclarantOrSpouseHaveChildren) {
  qxtest::MemberView view(1, kCouple);
  std::vector<std::uint8_t> block(ad::kBlockSize);
  ad::LivesWithBoth.set(block.data(), 1);  // stale answer without children: blanked on opening
  block[25] = 0x5A;                         // padding goes through untouched
  // Three readings are taken: on opening, after the common count and after the spouse's count. The
  // answer must become available at the third and not before.
  std::vector<bool> enabled;
  LaunchOn(view.Host(), "IDD_DEC3SINO1", block, [&](CTemplateDlg& d) {
    auto* answer = d.GetDlgItem(CDec3sino1Dlg::kLivesWithBoth);
    enabled.push_back(answer->isEnabled());
    TypeInto(d, hc::kCommon, QStringLiteral("1"));
    enabled.push_back(answer->isEnabled());  // the common count does not ask
    // This dialog takes decimals, and half a child is already enough to make the question apply.
    TypeInto(d, hc::kSpouse, QStringLiteral("0,5"));
    enabled.push_back(answer->isEnabled());
    Press(d, ui::IDOK);  // not answered: refused
    EXPECT_TRUE(d.isVisible());
    answer->setFocus();
    QTest::keyClick(answer, Qt::Key_S);
    // Tab leaves the answer box before OK is pressed again. The key S is stored as 1.
    QTest::keyClick(answer, Qt::Key_Tab);
    Press(d, ui::IDOK);
  });
  EXPECT_EQ(enabled, (std::vector<bool>{false, false, true}));
  // A single code means that the first OK was refused and the second went through without a
  // message.
  EXPECT_EQ(messages.Codes(), std::vector<QString>{QStringLiteral("100R104")});
  EXPECT_EQ(hc::Common.get(block.data()), 1.0);
  EXPECT_EQ(hc::Spouse.get(block.data()), 0.5);
  EXPECT_EQ(ad::LivesWithBoth.get(block.data()), 1);
  EXPECT_EQ(block[25], 0x5A);
}

// The opposite direction of the previous test: the question applied on opening and stops applying
// while the dialog is open.
TEST_F(MembersCounts, ClearingTheLastOwnCountBlanksTheAnswerAtOnce) {
  qxtest::MemberView view(1, kCouple);
  std::vector<std::uint8_t> block(ad::kBlockSize);
  hc::Declarant.set(block.data(), 1.0);
  ad::LivesWithBoth.set(block.data(), 0);
  // Starts as true, so the check below passes only if the dialog really reported the answer as
  // disabled.
  bool enabledAfter = true;
  LaunchOn(view.Host(), "IDD_DEC3SINO1", block, [&](CTemplateDlg& d) {
    auto* e = d.GetDlgItem(hc::kDeclarant);
    e->setFocus();
    // Selecting everything first lets one Backspace empty the box, however the count is formatted.
    // Tab then leaves it, and the state is read before OK is pressed.
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClick(e, Qt::Key_Tab);
    enabledAfter = d.GetDlgItem(CDec3sino1Dlg::kLivesWithBoth)->isEnabled();
    Press(d, ui::IDOK);
  });
  EXPECT_FALSE(enabledAfter);
  // With no count left there is nothing to answer, so OK must not raise the message about a
  // missing answer.
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(ad::LivesWithBoth.get(block.data()), ad::kBlank);
  EXPECT_EQ(hc::Declarant.get(block.data()), 0.0);
}

}  // namespace

namespace {

namespace ps = annex::dec3imp5;

class PersonsCared : public annextest::AnnexTest {};

TEST_F(PersonsCared, PersonsAreAskedOnlyForAHolderWithACountAndMayNotStayAtZero) {
  qxtest::MemberView view(1, kCouple);
  std::vector<std::uint8_t> block(ps::kBlockSize);
  ps::PersonsSpouse.set(block.data(), 3.0);  // without a spouse's count: cleared on opening
  // The order is: the declarant's persons on opening, then the declarant's and the spouse's
  // persons once the declarant has a count.
  std::vector<bool> offered;
  bool stayed = false;
  annextest::LaunchOn(view.Host(), "IDD_DEC3IMP5*1", block, [&](CTemplateDlg& d) {
    offered.push_back(d.GetDlgItem(CDec3imp5Dlg::kPersonsDeclarant)->isEnabled());
    annextest::TypeInto(d, hc::kDeclarant, QStringLiteral("2"));
    offered.push_back(d.GetDlgItem(CDec3imp5Dlg::kPersonsDeclarant)->isEnabled());
    offered.push_back(d.GetDlgItem(CDec3imp5Dlg::kPersonsSpouse)->isEnabled());
    // A count of 2 with persons still at 0 is refused with 100R084, and the dialog stays open so
    // that the persons can be typed.
    annextest::Press(d, ui::IDOK);
    stayed = d.isVisible();
    annextest::TypeInto(d, CDec3imp5Dlg::kPersonsDeclarant, QStringLiteral("2"));
    annextest::Press(d, ui::IDOK);
  });
  EXPECT_EQ(offered, (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(stayed);
  EXPECT_EQ(messages.Codes(), std::vector<QString>{QStringLiteral("100R084")});
  EXPECT_EQ(hc::Declarant.get(block.data()), 2.0);
  EXPECT_EQ(ps::PersonsDeclarant.get(block.data()), 2.0);
  // The 3 stored without a count is gone from the block as well, not just from the screen.
  EXPECT_EQ(ps::PersonsSpouse.get(block.data()), 0.0);
}

TEST_F(PersonsCared, TheVariantChoosesTheWordingAndTheHelpTopic) {
  // label is a string id, to be loaded and compared with the text on show; footnote only says
  // whether there is one.
  struct Case {
    const char* descriptor;
    int label;       // string of the label
    bool footnote;
    int topic;       // the topic the help button shows
  };
  // Wording and topic vary independently: variants 1 and 5 both open topic 915, yet they differ in
  // label and in footnote.
  const Case cases[] = {{"IDD_DEC3IMP5*1", 228, false, 915}, {"IDD_DEC3IMP5*3", 223, true, 559},
                        {"IDD_DEC3IMP5*5", 95660, true, 915}, {"IDD_DEC3IMP5*9", 236, false, 960}};
  qxtest::MemberView view(1, kCouple);
  for (const Case& c : cases) {
    std::vector<std::uint8_t> block(ps::kBlockSize);
    QString label, footnote;
    int topic = 0;
    platform::SetHelpHook([&](int t) { topic = t; });
    // Help comes before Cancel because the button can be pressed only while the dialog is open.
    annextest::LaunchOn(view.Host(), c.descriptor, block, [&](CTemplateDlg& d) {
      label = d.Item<QLabel>(CDec3imp5Dlg::kLabel)->text();
      footnote = d.Item<QLabel>(CDec3imp5Dlg::kFootnote)->text();
      annextest::Press(d, ui::kHelpButtonId);
      annextest::Press(d, ui::IDCANCEL);
    });
    platform::SetHelpHook({});
    EXPECT_EQ(label, platform::LoadString(c.label)) << c.descriptor;
    EXPECT_EQ(!footnote.isEmpty(), c.footnote) << c.descriptor;
    EXPECT_EQ(topic, c.topic) << c.descriptor;
  }
  // HelpTopic and the button agree for variant 3. For variant 5 the function returns 1 while the
  // button opens 915, so its result is not in every case the topic shown.
  EXPECT_EQ(CDec3imp5Dlg::HelpTopic(3), 559);
  EXPECT_EQ(CDec3imp5Dlg::HelpTopic(5), 1);
}

}  // namespace

namespace {

namespace fa = annex::dec3cruz6imp4;

class FamilyAid : public annextest::AnnexTest {};

// The block has several counts per holder, each with its own persons. A count must open the
// persons beside it and leave the others closed.
TEST_F(FamilyAid, EachCountOffersOnlyItsOwnPersonsAndZeroPersonsAreRefused) {
  qxtest::MemberView view(1, kCouple);
  std::vector<std::uint8_t> block(fa::kBlockSize);
  fa::PersonsDeclarant[1].set(block.data(), 4.0);  // no count beside it: cleared on opening
  std::vector<bool> offered;
  bool stayed = false;
  annextest::LaunchOn(view.Host(), "IDD_DEC3CRUZ6IMP4", block, [&](CTemplateDlg& d) {
    annextest::TypeInto(d, 395, QStringLiteral("1"));
    // Of these four person boxes only 24669 belongs to the count typed in 395, hence the single
    // true in the third place.
    for (int id : {24662, 24663, 24669, 24670}) offered.push_back(d.GetDlgItem(id)->isEnabled());
    // This OK also proves that the stale 4 was cleared. Had it survived, the count would have
    // persons beside it and nothing would be refused.
    annextest::Press(d, ui::IDOK);
    stayed = d.isVisible();
    annextest::TypeInto(d, 24669, QStringLiteral("2"));
    annextest::Press(d, ui::IDOK);
  });
  EXPECT_EQ(offered, (std::vector<bool>{false, false, true, false}));
  EXPECT_TRUE(stayed);
  EXPECT_EQ(messages.Codes(), std::vector<QString>{QStringLiteral("100R084")});
  // The expected block is built from zeros and compared whole, so a value left in another count or
  // holder fails the test too.
  std::vector<std::uint8_t> expected(fa::kBlockSize);
  fa::Declarant[1].set(expected.data(), 1.0);
  fa::PersonsDeclarant[1].set(expected.data(), 2.0);
  EXPECT_EQ(block, expected);
}

TEST_F(FamilyAid, CancelAndTheDeclarantsViewOfACoupleLeaveTheBytes) {
  // View 1 is edited and cancelled; view 2 of a couple is confirmed with nothing typed.
  for (int shown : {1, 2}) {
    qxtest::MemberView view(shown, kCouple);
    std::vector<std::uint8_t> block(fa::kBlockSize);
    // A count with its persons makes a complete pair, so opening the dialog has no orphaned value
    // to clear.
    fa::Spouse[0].set(block.data(), 1.0);
    fa::PersonsSpouse[0].set(block.data(), 1.0);
    const std::vector<std::uint8_t> before = block;
    annextest::LaunchOn(view.Host(), "IDD_DEC3CRUZ6IMP4", block, [&](CTemplateDlg& d) {
      if (shown == 1) annextest::TypeInto(d, 24663, QStringLiteral("\b\b\b3"));
      annextest::Press(d, shown == 1 ? ui::IDCANCEL : ui::IDOK);
    });
    EXPECT_EQ(block, before) << shown;
  }
}

}  // namespace
