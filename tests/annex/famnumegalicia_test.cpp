// The large-family dialog by category, opened through its launch entry on a block with guard
// bytes: the categories exclude each other, a common holder applies no persons, clearing the
// holder clears the rest, the check, Cancel and the member view, the help topic per variant.
#include <QAbstractButton>

#include "support/test_bytes.h"
#include "annex/famnumegalicia_dlg.h"
#include "annex_fixture.h"
#include "platform/help.h"
#include "ui/box_edit.h"
#include "ui/launcher_edit.h"

namespace {

namespace famnumegalicia = annex::famnumegalicia;
// Tests the large-family dialog that works by category, launched over an array with sixteen guard
// bytes after its block. The block starts with three category marks and the holder, one byte each,
// and keeps the persons as a double further on. Callbacks type into the open dialog and leave it
// with OK or Cancel, after which the stored fields are compared. Setting one category clears the
// others, and the holder governs both the persons and, when emptied, the categories. The
// descriptor's variant picks the help topic.
constexpr std::size_t kFamnumegaliciaGuard = 16;
using Bytes = std::array<std::uint8_t, famnumegalicia::kBlockSize + kFamnumegaliciaGuard>;

class Famnumegalicia : public annextest::AnnexTest {
 protected:
  int Launch(QWidget* over, const char* descriptor, const std::function<void(CFamnumegaliciaDlg&)>& actions) {
    CDialogLauncherEdit launcher(8, 2, descriptor);
    launcher.setParent(over);
    qxtest::TestBytes target(bytes);
    // The record covers the guard as well, so a write past the block would land in the array and
    // be noticed.
    launcher.HandOver(ui::RecordBytes{qxtest::Handed(target, 0, bytes.size())});
    qxtest::WhenModal([&](QWidget* m) {
      auto* d = dynamic_cast<CFamnumegaliciaDlg*>(m);
      ASSERT_NE(d, nullptr);
      actions(*d);
    });
    return launcher.Launch();
  }
  // Uses the descriptor without a variant, for the tests where the variant does not matter.
  int Launch(QWidget* over, const std::function<void(CFamnumegaliciaDlg&)>& actions) {
    return Launch(over, "IDD_FAMNUMEGALICIA", actions);
  }
  static void Keys(CFamnumegaliciaDlg& d, int id, const QString& keys) {
    QWidget* e = d.GetDlgItem(id);
    e->setFocus();
    QTest::keyClicks(e, keys);
    // The Tab lets the dialog react to the control being left before the next control is used.
    QTest::keyClick(e, Qt::Key_Tab);
  }
  static void Press(CFamnumegaliciaDlg& d, int id) { static_cast<QAbstractButton*>(d.GetDlgItem(id))->click(); }

  Bytes bytes = [] {
    Bytes b{};
    b.fill(0xA5);
    // The three marks and the holder start empty; left at 0xA5 they would reach the dialog as
    // values.
    for (std::size_t i = 0; i < 4; ++i) b[i] = 0;
    famnumegalicia::Persons.set(b.data(), 0.0);
    return b;
  }();
};

TEST_F(Famnumegalicia, TheCategoryMarkedLastIsTheOneKept) {
  qxtest::MemberView view(1, {1, 1, 1, 0, 0});
  struct Case {
    std::vector<int> marked;
    std::array<int, 3> stored;
  };
  // The order of `marked` is the point: first then honour keeps honour {0, 0, 1}, while honour
  // then second keeps second {0, 1, 0}.
  for (const Case& c : {Case{{CFamnumegaliciaDlg::kFirst}, {1, 0, 0}}, Case{{CFamnumegaliciaDlg::kFirst, CFamnumegaliciaDlg::kHonour}, {0, 0, 1}},
                        Case{{CFamnumegaliciaDlg::kHonour, CFamnumegaliciaDlg::kSecond}, {0, 1, 0}}}) {
    const Bytes before = bytes;
    Launch(view.Host(), [&](CFamnumegaliciaDlg& d) {
      for (int id : c.marked) Keys(d, id, QStringLiteral("x"));
      // The holder D and his 5 persons are there so that OK is accepted; the test is about the
      // marks.
      Keys(d, CFamnumegaliciaDlg::kHolder, QStringLiteral("D"));
      Keys(d, CFamnumegaliciaDlg::kPersons, QStringLiteral("5"));
      Press(d, ui::IDOK);
    });
    EXPECT_EQ(famnumegalicia::FirstCategory.get(bytes.data()), c.stored[0]);
    EXPECT_EQ(famnumegalicia::SecondCategory.get(bytes.data()), c.stored[1]);
    EXPECT_EQ(famnumegalicia::HonourCategory.get(bytes.data()), c.stored[2]);
    EXPECT_EQ(famnumegalicia::Holder.get(bytes.data()), 2);
    EXPECT_EQ(famnumegalicia::Persons.get(bytes.data()), 5.0);
    // Skips the four leading bytes and the persons' eight; the padding and the guard must still
    // hold what they held before.
    for (std::size_t i = 4; i < bytes.size(); ++i) {
      if (i < famnumegalicia::Persons.off || i >= famnumegalicia::Persons.off + 8) {
        EXPECT_EQ(bytes[i], before[i]) << "byte " << i;
      }
    }
    // Restores the block, so no mark from one case reaches the next.
    bytes = before;
  }
}

TEST_F(Famnumegalicia, ACommonHolderForcesThePersonsToZeroAndAnOwnHolderNeedsThem) {
  qxtest::MemberView view(1, {1, 1, 1, 0, 0});
  // A stored count of 4 lets the test show that the common holder discards it.
  famnumegalicia::Persons.set(bytes.data(), 4.0);
  bool stayedOpen = false;
  Launch(view.Host(), [&](CFamnumegaliciaDlg& d) {
    Keys(d, CFamnumegaliciaDlg::kSecond, QStringLiteral("x"));
    Keys(d, CFamnumegaliciaDlg::kHolder, QStringLiteral("O"));
    EXPECT_FALSE(d.GetDlgItem(CFamnumegaliciaDlg::kPersons)->isEnabled());
    // C opens the persons again but they stay empty: the 4 was dropped on choosing O, so this OK
    // is refused.
    Keys(d, CFamnumegaliciaDlg::kHolder, QStringLiteral("C"));
    EXPECT_TRUE(d.GetDlgItem(CFamnumegaliciaDlg::kPersons)->isEnabled());
    Press(d, ui::IDOK);
    stayedOpen = d.isVisible();
    // Back to the common holder, which needs no persons, so the second OK closes the dialog.
    Keys(d, CFamnumegaliciaDlg::kHolder, QStringLiteral("O"));
    Press(d, ui::IDOK);
  });
  EXPECT_TRUE(stayedOpen);
  // A single code for two presses of OK: the first was refused, the second raised nothing.
  EXPECT_EQ(messages.Codes(), std::vector<QString>{QStringLiteral("100R084")});
  EXPECT_EQ(famnumegalicia::Holder.get(bytes.data()), 1);
  EXPECT_EQ(famnumegalicia::Persons.get(bytes.data()), 0.0);
  // Changing the holder from one value to another keeps the category; only emptying it clears the
  // marks.
  EXPECT_EQ(famnumegalicia::SecondCategory.get(bytes.data()), 1);
}

TEST_F(Famnumegalicia, ClearingTheHolderClearsTheCategoriesAndThePersons) {
  qxtest::MemberView view(1, {1, 1, 0, 0, 0});
  // Starts from a filled block: first category, holder 2 and 3 persons, so there is something to
  // clear.
  bytes[0] = 1;
  bytes[3] = 2;
  famnumegalicia::Persons.set(bytes.data(), 3.0);
  Launch(view.Host(), [&](CFamnumegaliciaDlg& d) {
    QWidget* holder = d.GetDlgItem(CFamnumegaliciaDlg::kHolder);
    holder->setFocus();
    QTest::keyClick(holder, Qt::Key_Delete);
    // With no holder the persons are not asked for, and OK stores the cleared values.
    Press(d, ui::IDOK);
  });
  EXPECT_EQ(famnumegalicia::FirstCategory.get(bytes.data()), 0);
  EXPECT_EQ(famnumegalicia::Persons.get(bytes.data()), 0.0);
}

TEST_F(Famnumegalicia, CancelAndTheMemberViewLeaveTheBytes) {
  const Bytes before = bytes;
  {
    qxtest::MemberView view(1, {1, 1, 1, 0, 0});
    Launch(view.Host(), [&](CFamnumegaliciaDlg& d) {
      Keys(d, CFamnumegaliciaDlg::kHonour, QStringLiteral("x"));
      Keys(d, CFamnumegaliciaDlg::kHolder, QStringLiteral("D"));
      // By now a category and a holder are entered, and Cancel has to drop both.
      Press(d, ui::IDCANCEL);
    });
    EXPECT_EQ(bytes, before);
  }
  // In this view the edits are disabled and OK must not write.
  qxtest::MemberView view(2, {1, 1, 1, 0, 0});
  // Starts true, so the check on it fails if the callback never runs.
  bool editable = true;
  Launch(view.Host(), [&](CFamnumegaliciaDlg& d) {
    editable = d.GetDlgItem(CFamnumegaliciaDlg::kFirst)->isEnabled() || d.GetDlgItem(CFamnumegaliciaDlg::kHolder)->isEnabled();
    Press(d, ui::IDOK);
  });
  EXPECT_FALSE(editable);
  EXPECT_EQ(messages.Codes().front(), QStringLiteral("100R025"));
  EXPECT_EQ(bytes, before);
}

TEST_F(Famnumegalicia, TheHelpTopicFollowsTheVariant) {
  qxtest::MemberView view(1, {1, 1, 0, 0, 0});
  struct Case {
    const char* descriptor;
    std::vector<int> topics;
  };
  // Variants 1, 2 and 5 open topics 944, 963 and 936.
  for (const Case& c : {Case{"IDD_FAMNUMEGALICIA*1", {944}}, Case{"IDD_FAMNUMEGALICIA*2", {963}},
                        Case{"IDD_FAMNUMEGALICIA*5", {936}}}) {
    std::vector<int> topics;
    platform::SetHelpHook([&](int t) { topics.push_back(t); });
    Launch(view.Host(), c.descriptor, [&](CFamnumegaliciaDlg& d) {
      Press(d, ui::kHelpButtonId);
      // Leaves by Cancel, since only the help button matters here and OK would bring in the other
      // checks.
      Press(d, ui::IDCANCEL);
    });
    // `topics` belongs to this pass of the loop, so the hook that refers to it is taken off before
    // the pass ends.
    platform::SetHelpHook({});
    EXPECT_EQ(topics, c.topics) << c.descriptor;
  }
}

}  // namespace
