// The large-family dialog opened through its launch entry on a block with guard bytes beyond it:
// typed into with keys, OK writing the holder, the persons and the large-family answer only,
// Cancel and the member view leaving the bytes as they were, the persons rule and its check.
#include <QAbstractButton>

#include "support/test_bytes.h"
#include "annex/famnume_dlg.h"
#include "annex_fixture.h"
#include "platform/help.h"
#include "ui/launcher_edit.h"

namespace {

namespace famnume = annex::famnume;
// Opens the large-family dialog through a launcher edit over a byte array that runs sixteen bytes
// past the dialog's block. The array is filled with 0xA5 outside the fields, so a write to padding
// or beyond the block shows up as a changed byte. Each test types into the controls from within
// the modal callback, then reads the fields back once Launch returns. The holder rules the rest:
// it decides whether persons can be entered, and clearing it resets the large-family answer.
constexpr std::size_t kFamnumeGuard = 16;

class Famnume : public annextest::AnnexTest {
 protected:
  // Runs the launch over `over` with `actions` on the open dialog; the answer of the launch.
  int Launch(QWidget* over, const std::function<void(CFamnumeDlg&)>& actions) {
    CDialogLauncherEdit launcher(8, 2, "IDD_FAMNUME");
    launcher.setParent(over);
    // The target is local, which is enough because Launch returns only after the dialog has
    // closed.
    qxtest::TestBytes target(bytes);
    // Hands over the whole array, guard included, so that staying inside the block is up to the
    // dialog.
    launcher.HandOver(ui::RecordBytes{qxtest::Handed(target, 0, bytes.size())});
    qxtest::WhenModal([&](QWidget* m) {
      auto* d = dynamic_cast<CFamnumeDlg*>(m);
      ASSERT_NE(d, nullptr);
      actions(*d);
    });
    return launcher.Launch();
  }
  static void Keys(CFamnumeDlg& d, int id, const QString& keys) {
    QWidget* e = d.GetDlgItem(id);
    e->setFocus();
    QTest::keyClicks(e, keys);
    // Tab leaves the control, so whatever the dialog does on leaving it has happened before the
    // next step.
    QTest::keyClick(e, Qt::Key_Tab);
  }
  // The cast is unchecked: `id` must be that of a button.
  static void Press(CFamnumeDlg& d, int id) { static_cast<QAbstractButton*>(d.GetDlgItem(id))->click(); }

  std::array<std::uint8_t, famnume::kBlockSize + kFamnumeGuard> bytes = [] {
    std::array<std::uint8_t, famnume::kBlockSize + kFamnumeGuard> b{};
    b.fill(0xA5);  // padding and guard bytes
    b[0] = 255;
    b[1] = 0;
    // Set explicitly, because eight bytes of 0xA5 would read as a meaningless number of persons.
    famnume::Persons.set(b.data(), 0.0);
    return b;
  }();
};

TEST_F(Famnume, OkWritesTheAnswerTheHolderAndThePersonsOnly) {
  qxtest::MemberView view(1, {1, 1, 1, 0, 0});
  struct Case {
    const char* holderKey;
    const char* persons;
    std::uint8_t holder;
    double stored;
    bool personsEnabled;
  };
  // The keys D, C and O are stored as 2, 3 and 1. With O the persons stay disabled, so nothing is
  // typed and 0.0 is stored.
  for (const Case& c : {Case{"D", "3", 2, 3.0, true}, Case{"C", "1", 3, 1.0, true}, Case{"O", "", 1, 0.0, false}}) {
    const auto before = bytes;
    bool enabled = false;
    Launch(view.Host(), [&](CFamnumeDlg& d) {
      Keys(d, CFamnumeDlg::kLargeFamily, QStringLiteral("s"));
      Keys(d, CFamnumeDlg::kHolder, QString::fromLatin1(c.holderKey));
      enabled = d.GetDlgItem(CFamnumeDlg::kPersons)->isEnabled();
      if (enabled) Keys(d, CFamnumeDlg::kPersons, QString::fromLatin1(c.persons));
      Press(d, ui::IDOK);
    });
    EXPECT_EQ(enabled, c.personsEnabled) << c.holderKey;
    EXPECT_EQ(famnume::LargeFamily.get(bytes.data()), 1) << c.holderKey;
    EXPECT_EQ(famnume::Holder.get(bytes.data()), c.holder) << c.holderKey;
    EXPECT_EQ(famnume::Persons.get(bytes.data()), c.stored) << c.holderKey;
    // Starts after the answer and the holder, bytes 0 and 1, and skips the eight bytes of the
    // persons; the rest must match, guard included.
    for (std::size_t i = 2; i < bytes.size(); ++i) {
      if (i < famnume::Persons.off || i >= famnume::Persons.off + 8) {
        EXPECT_EQ(bytes[i], before[i]) << "byte " << i;
      }
    }
    // Puts the block back so that each holder starts from the same bytes.
    bytes = before;
  }
}

TEST_F(Famnume, AHolderOfHisOwnNeedsThePersonsAndCommonForcesThemToZero) {
  qxtest::MemberView view(1, {1, 1, 1, 0, 0});
  bool stayedOpen = false;
  Launch(view.Host(), [&](CFamnumeDlg& d) {
    Keys(d, CFamnumeDlg::kHolder, QStringLiteral("D"));
    // D with no persons is refused, which leaves the window open for the steps below.
    Press(d, ui::IDOK);
    stayedOpen = d.isVisible();
    EXPECT_EQ(messages.Codes(), std::vector<QString>{QStringLiteral("100R084")});
    Keys(d, CFamnumeDlg::kPersons, QStringLiteral("2"));
    // Switching to the common holder drops the 2 just typed, so the last OK passes and stores 0.0.
    Keys(d, CFamnumeDlg::kHolder, QStringLiteral("O"));  // common: the persons go
    EXPECT_FALSE(d.GetDlgItem(CFamnumeDlg::kPersons)->isEnabled());
    EXPECT_EQ(d.Edit(CFamnumeDlg::kPersons)->text().trimmed(), QString());
    Press(d, ui::IDOK);
  });
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(famnume::Holder.get(bytes.data()), 1);
  EXPECT_EQ(famnume::Persons.get(bytes.data()), 0.0);
}

TEST_F(Famnume, CancelAndTheMemberViewLeaveTheBytes) {
  const auto before = bytes;
  {
    qxtest::MemberView view(1, {1, 1, 1, 0, 0});
    Launch(view.Host(), [&](CFamnumeDlg& d) {
      Keys(d, CFamnumeDlg::kLargeFamily, QStringLiteral("s"));
      Keys(d, CFamnumeDlg::kHolder, QStringLiteral("D"));
      Keys(d, CFamnumeDlg::kPersons, QStringLiteral("4"));
      Press(d, ui::IDCANCEL);
    });
    EXPECT_EQ(bytes, before);
  }
  qxtest::MemberView view(3, {1, 1, 1, 0, 0});
  // Starts as true so that a dialog that never opened fails the check below.
  bool editable = true;
  Launch(view.Host(), [&](CFamnumeDlg& d) {
    editable = d.GetDlgItem(CFamnumeDlg::kHolder)->isEnabled() || d.GetDlgItem(CFamnumeDlg::kPersons)->isEnabled();
    Press(d, ui::IDOK);
  });
  EXPECT_FALSE(editable);
  EXPECT_EQ(messages.Codes().front(), QStringLiteral("100R025"));
  EXPECT_EQ(bytes, before);
}

TEST_F(Famnume, ClearingTheHolderTakesTheAnswerBackToNoAndHelpOpensItsTopic) {
  qxtest::MemberView view(1, {1, 1, 0, 0, 0});
  // The answer starts as yes, so the reset caused by clearing the holder can be seen in the block.
  bytes[0] = 1;
  std::vector<int> topics;
  platform::SetHelpHook([&](int t) { topics.push_back(t); });
  Launch(view.Host(), [&](CFamnumeDlg& d) {
    Keys(d, CFamnumeDlg::kHolder, QStringLiteral("D"));
    QWidget* holder = d.GetDlgItem(CFamnumeDlg::kHolder);
    holder->setFocus();
    // Clearing the holder sets the answer to no. Choosing D again does not bring the yes back, so
    // LargeFamily ends as 0.
    QTest::keyClick(holder, Qt::Key_Delete);
    Keys(d, CFamnumeDlg::kHolder, QStringLiteral("D"));
    Keys(d, CFamnumeDlg::kPersons, QStringLiteral("2"));
    Press(d, ui::kHelpButtonId);
    Press(d, ui::IDOK);
  });
  // The hook holds a reference to the local `topics`, so it is removed before the test ends.
  platform::SetHelpHook({});
  EXPECT_EQ(topics, std::vector<int>{936});
  EXPECT_EQ(famnume::LargeFamily.get(bytes.data()), 0);
  EXPECT_EQ(famnume::Holder.get(bytes.data()), 2);
  EXPECT_EQ(famnume::Persons.get(bytes.data()), 2.0);
}

}  // namespace
