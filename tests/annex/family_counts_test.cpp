// Children with a disability, foster care and the care of young children: the persons rule, the
// answer rule, the one-mark rule and their checks, opened through the launch table.
#include <QLabel>

#include "annex/aragon1_dlg.h"
#include "annex/family_counts_dlg.h"
#include "annex_fixture.h"
#include "launch_support.h"
#include "platform/strings.h"
#include "support/member_view.h"

namespace {

using annextest::AnnexTest;

// Checks the family count dialogs by filling a raw block through its field accessors, launching
// the dialog over it by descriptor and acting on the open window. What OK refuses is read from the
// message codes gathered by the fixture, so the list is emptied before each launch that follows
// another. The dialogs share one rule: a holder's persons can be entered only while that holder
// has a count or a mark, and are then required. The Aragon test adds the return's modality, which
// it sets on the view's model before launching.
class FamilyCounts : public AnnexTest {
 protected:
  qxtest::MemberView view{1, {1, 1, 1, 0, 0}};
};

TEST_F(FamilyCounts, DisabledChildrenNeedTheirPersonsAndOneFirstChild) {
  namespace f = annex::dec3cruz6imp2;
  struct Case {
    const char* what;
    double common, declarantFirst, declarantLater, persons;
    std::vector<QString> codes;
  };
  // The first row has one common and one declarant first child, two in all, and is refused. The
  // second has a single first child, its two later ones do not matter, and one person is given. In
  // the third the declarant has a child but 0 persons.
  const Case cases[] = {
      {"one common and one declarant first child", 1, 1, 0, 1, {"100R148"}},
      {"one first and two later", 0, 1, 2, 1, {}},
      {"a declarant count without persons", 0, 1, 0, 0, {"100R084"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.shown.clear();
    // The vector starts zeroed, so the fields a row does not set, such as the spouse's, count as
    // 0.
    std::vector<std::uint8_t> block(f::kBlockSize);
    f::First[0].set(block.data(), c.common);
    f::First[1].set(block.data(), c.declarantFirst);
    f::Later[1].set(block.data(), c.declarantLater);
    f::PersonsDeclarant.set(block.data(), c.persons);
    annextest::Launch(view.Host(), "IDD_DEC3CRUZ6IMP2", std::span<std::uint8_t>(block), [&](CTemplateDlg& d) {
      // First and later children both open the persons: 1 + 0 is enough in the first row.
      EXPECT_EQ(d.GetDlgItem(CDec3cruz6imp2Dlg::kPersonsDeclarant)->isEnabled(), c.declarantFirst + c.declarantLater > 0);
      annextest::Press(d, ui::IDOK);
      // A refused OK leaves the window open and an accepted one closes it, so visibility must
      // agree with the expected codes.
      EXPECT_EQ(d.isVisible(), !c.codes.empty());
    });
    EXPECT_EQ(messages.Codes(), c.codes);
  }
}

TEST_F(FamilyCounts, FosterCareAsksTheAnswerByVariant) {
  namespace f = annex::dec3imp9;
  // The same block gets 100R105 from variant 2 and 100R085 from variants 1 and 3.
  for (const auto& variant : {std::pair{"IDD_DEC3IMP9*2", "100R105"}, std::pair{"IDD_DEC3IMP9*1", "100R085"},
                               std::pair{"IDD_DEC3IMP9*3", "100R085"}}) {
    const char* descriptor = variant.first;
    const char* code = variant.second;
    SCOPED_TRACE(descriptor);
    messages.shown.clear();
    std::vector<std::uint8_t> block(f::kBlockSize);
    f::Declarant[0].set(block.data(), 1.0);
    // With 255 in the answer OK raises the variant's code; the last part of the test stores 1 and
    // that code does not appear.
    f::Answer.set(block.data(), 255);
    annextest::Launch(view.Host(), descriptor, std::span<std::uint8_t>(block), [&](CTemplateDlg& d) {
      EXPECT_TRUE(d.GetDlgItem(CDec3imp9Dlg::kAnswer)->isEnabled());
      // The label is compared for variant 1 only.
      if (std::string(descriptor).back() == '1') {
        EXPECT_EQ(d.Item<QLabel>(CDec3imp9Dlg::kFirst)->text(), platform::LoadString(215));
      }
      annextest::Press(d, ui::IDOK);
    });
    EXPECT_EQ(messages.Codes(), std::vector<QString>{QString::fromLatin1(code)});
  }
  // Two first minors: refused at once.
  messages.shown.clear();
  std::vector<std::uint8_t> block(f::kBlockSize);
  // One common and one spouse first minor make two, which is refused even though the answer is
  // given.
  f::Common[0].set(block.data(), 1.0);
  f::Spouse[0].set(block.data(), 1.0);
  f::Answer.set(block.data(), 1);
  annextest::Launch(view.Host(), "IDD_DEC3IMP9*1", std::span<std::uint8_t>(block),
                    [&](CTemplateDlg& d) { annextest::Press(d, ui::IDOK); });
  EXPECT_EQ(messages.Codes(), std::vector<QString>{QStringLiteral("100R086")});
}

TEST_F(FamilyCounts, OneCareMarkAtATime) {
  namespace f = annex::dec3num2;
  std::vector<std::uint8_t> block(f::kBlockSize);
  // The persons are stored with no mark beside them, so the test can tell the dialog's own values
  // from the block's.
  f::PersonsDeclarant.set(block.data(), 2.0);
  annextest::Launch(view.Host(), "IDD_DEC3NUM2", std::span<std::uint8_t>(block), [&](CTemplateDlg& d) {
    QWidget* spouse = d.GetDlgItem(CDec3num2Dlg::kSpouseMark);
    spouse->setFocus();
    // One mark locks the other two, and opens the persons of the marked holder.
    QTest::keyClick(spouse, Qt::Key_X);
    EXPECT_FALSE(d.GetDlgItem(CDec3num2Dlg::kCommonMark)->isEnabled());
    EXPECT_FALSE(d.GetDlgItem(CDec3num2Dlg::kDeclarantMark)->isEnabled());
    EXPECT_TRUE(d.GetDlgItem(CDec3num2Dlg::kPersonsSpouse)->isEnabled());
    // N takes the mark away again; until then the declarant's mark is disabled and could not be
    // set.
    QTest::keyClick(spouse, Qt::Key_N);
    QWidget* declarant = d.GetDlgItem(CDec3num2Dlg::kDeclarantMark);
    declarant->setFocus();
    QTest::keyClick(declarant, Qt::Key_X);
    // Refused although the block came with 2 persons: the dialog no longer holds that count, and
    // the declarant is now marked.
    annextest::Press(d, ui::IDOK);
    EXPECT_TRUE(d.isVisible()) << "the declarant marked without persons";
  });
  EXPECT_EQ(messages.Codes(), std::vector<QString>{QStringLiteral("100R084")});
  EXPECT_EQ(f::PersonsDeclarant.get(block.data()), 2.0) << "cancelled: the block as it was";
}

}  // namespace

namespace {

// Builds its view inside the loop, because each pass changes the modality of that view's model.
class Aragon : public annextest::AnnexTest {};

TEST_F(Aragon, PersonsFollowTheCountsAndTheFamilyBaseIsNotForAJointReturn) {
  namespace f = annex::aragon1;
  namespace hc = annex::holder_counts;
  for (const std::uint8_t joint : {0, 1}) {
    // Cast to int because a std::uint8_t would be streamed as a character, not as a number.
    SCOPED_TRACE(static_cast<int>(joint));
    qxtest::MemberView view(1, {1, 1, 1, 0, 0});
    // Kept so that the model gets back the modality it had.
    const std::uint8_t saved = view.Model().Modality();
    view.Model().SetModality(joint);
    messages.shown.clear();
    std::vector<std::uint8_t> block(f::kBlockSize);
    hc::Declarant.set(block.data(), 1.0);
    f::PersonsDeclarant.set(block.data(), 2.0);
    annextest::Launch(view.Host(), "IDD_ARAGON1", std::span<std::uint8_t>(block), [&](CTemplateDlg& d) {
      EXPECT_EQ(d.GetDlgItem(CAragon1Dlg::kFamilyBase)->isEnabled(), joint == 0);
      EXPECT_TRUE(d.GetDlgItem(CAragon1Dlg::kPersonsDeclarant)->isEnabled());
      EXPECT_FALSE(d.GetDlgItem(CAragon1Dlg::kPersonsSpouse)->isEnabled()) << "no spouse count";
      // Four backspaces clear whatever the edit shows, up to four characters, before the new
      // digit. A count of 0 closes the declarant's persons.
      annextest::TypeInto(d, hc::kDeclarant, QStringLiteral("\b\b\b\b0"));
      EXPECT_FALSE(d.GetDlgItem(CAragon1Dlg::kPersonsDeclarant)->isEnabled());
      // The count returns to 1 but the 2 persons do not come back, so the OK that follows is
      // refused.
      annextest::TypeInto(d, hc::kDeclarant, QStringLiteral("\b\b\b\b1"));
      annextest::Press(d, ui::IDOK);
      EXPECT_TRUE(d.isVisible()) << "the persons were cleared with the count";
      // The refused OK left the window open, so Cancel ends it.
      annextest::Press(d, ui::IDCANCEL);
    });
    EXPECT_EQ(messages.Codes(), std::vector<QString>{QStringLiteral("100R084")});
    view.Model().SetModality(saved);
  }
}

}  // namespace
