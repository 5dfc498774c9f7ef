// The member-mark and aid-amount annexes, opened through the launch table on fixture blocks and
// typed into with real keys.
#include <QLabel>

#include "annex/autonom3ct_dlg.h"
#include "annex/member_marks_dlg.h"
#include "annex_fixture.h"
#include "launched.h"
#include "platform/help.h"
#include "platform/strings.h"
#include "support/member_view.h"

namespace {

using annextest::AnnexTest;
using annextest::LaunchOn;
using annextest::Press;
using annextest::TypeInto;
namespace mm = annex::member_marks;
namespace ac = annex::autonom3ct;

using qxtest::kSingle;
using qxtest::kCouple;
using qxtest::kFamily;

// The control is focused before the key is sent, so the X arrives as it would from a user. The
// result of GetDlgItem is used unchecked, so the id must exist in the opened template.
void Mark(CTemplateDlg& d, int id) {
  QWidget* w = d.GetDlgItem(id);
  w->setFocus();
  QTest::keyClick(w, Qt::Key_X);
}

class MemberMarks : public AnnexTest {};

TEST_F(MemberMarks, EachMarkGoesToItsByteAndOnlyMembersOfTheHouseholdAreOffered) {
  // ids, enabled and after run in parallel: entry i of each describes the same mark, and after[i]
  // is byte i of the block.
  struct Case {
    const char* name;
    std::array<int, 5> household;
    std::vector<int> ids;            // the marks in block order
    std::vector<bool> enabled;
    std::vector<std::uint8_t> after; // every offered mark typed, OK
  };
  // The same template appears with a larger and a smaller household. For IDD_DEC3CRUZ3 the single
  // household is offered the middle mark alone, so typing X in every offered box leaves {0, 1, 0}.
  const Case cases[] = {
      {"IDD_DEC2CRUZ2", kCouple, {1556, 1568}, {true, true}, {1, 1}},
      {"IDD_DEC2CRUZ2", kSingle, {1556, 1568}, {true, false}, {1, 0}},
      {"IDD_DEC3CRUZ3", kCouple, {24618, 1349, 392}, {true, true, true}, {1, 1, 1}},
      {"IDD_DEC3CRUZ3", kSingle, {24618, 1349, 392}, {false, true, false}, {0, 1, 0}},
      {"IDD_DEC4CRUZ4", kFamily, {1349, 392, 393, 394}, {true, true, true, true}, {1, 1, 1, 1}},
      {"IDD_DEC4CRUZ4", kCouple, {1349, 392, 393, 394}, {true, true, false, false}, {1, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    qxtest::MemberView view(1, c.household);
    // One zeroed byte per mark, so a byte of a mark that was not offered must still be 0 after OK.
    std::vector<std::uint8_t> block(c.after.size());
    std::vector<bool> enabled;
    LaunchOn(view.Host(), c.name, block, [&](CTemplateDlg& d) {
      for (int id : c.ids) {
        // The state is read just before each mark is typed, not for all marks up front. A mark
        // that enabled or disabled a later box would therefore show up in the comparison.
        enabled.push_back(d.GetDlgItem(id)->isEnabled());
        if (enabled.back()) Mark(d, id);
      }
      Press(d, ui::IDOK);
    });
    EXPECT_EQ(enabled, c.enabled) << c.name;
    EXPECT_EQ(block, c.after) << c.name;
  }
}

// There are two ways to leave without writing: view 1 is editable, is typed into and then
// cancelled, while view 2 of a couple is read-only and is closed with OK.
TEST_F(MemberMarks, CancelAndAMemberViewLeaveTheBytes) {
  for (const char* name : {"IDD_DEC2CRUZ2", "IDD_DEC3CRUZ3", "IDD_DEC4CRUZ4", "IDD_AUTONOM3_CT"}) {
    for (int shown : {1, 2}) {
      qxtest::MemberView view(shown, kCouple);
      // The block must have the size the named dialog works on: 2, 3 or 4 bytes for the mark
      // dialogs and 16 for the aid amount.
      std::vector<std::uint8_t> block(std::string(name) == "IDD_DEC2CRUZ2" ? 2 : std::string(name) == "IDD_AUTONOM3_CT" ? 16
                                    : std::string(name) == "IDD_DEC3CRUZ3"   ? 3
                                                                             : 4);
      const std::vector<std::uint8_t> before = block;
      bool anyEnabled = false;
      LaunchOn(view.Host(), name, block, [&](CTemplateDlg& d) {
        // This collects whether at least one edit is open to input. Checking it in both views
        // keeps the test from passing merely because nothing could be typed.
        for (CEditEx* e : d.findChildren<CEditEx*>()) anyEnabled |= e->isEnabled();
        if (shown == 1)
          for (CEditEx* e : d.findChildren<CEditEx*>())
            if (e->isEnabled()) {
              e->setFocus();
              // A letter and a digit are sent so that one loop can serve mark boxes as well as
              // amounts. The Tab that follows moves the focus on, so the edit has been left before
              // Cancel is pressed.
              QTest::keyClicks(e, QStringLiteral("X1"));
              QTest::keyClick(e, Qt::Key_Tab);
            }
        Press(d, shown == 1 ? ui::IDCANCEL : ui::IDOK);
      });
      EXPECT_EQ(anyEnabled, shown == 1) << name;
      EXPECT_EQ(block, before) << name;
    }
  }
}

TEST_F(MemberMarks, TheVariantChoosesTheExplanationAndTheHelpTopic) {
  struct Case {
    const char* descriptor;
    int textId;  // 0: the template's text stays
    int topic;   // a variant without one: the dialog's
  };
  // The number after the asterisk is the variant. Text and topic are chosen separately: variants 5
  // and 9 of IDD_DEC4CRUZ4 share topic 913 but have different texts.
  const Case cases[] = {
      {"IDD_DEC2CRUZ2*2", 231, 601}, {"IDD_DEC2CRUZ2*1", 230, 918}, {"IDD_DEC2CRUZ2*7", 95640, 967},
      {"IDD_DEC4CRUZ4*1", 219, 912}, {"IDD_DEC4CRUZ4*5", 221, 913},   {"IDD_DEC4CRUZ4*9", 95641, 913},
  };
  qxtest::MemberView view(1, kCouple);
  for (const Case& c : cases) {
    // Four bytes cover the larger of the two dialogs. The marks do not matter here, so one size
    // serves every row.
    std::vector<std::uint8_t> block(4);
    int topic = 0;
    QString text;
    platform::SetHelpHook([&](int t) { topic = t; });
    LaunchOn(view.Host(), c.descriptor, block, [&](CTemplateDlg& d) {
      text = d.Item<QLabel>(mm::kExplanation)->text();
      Press(d, ui::kHelpButtonId);
    });
    // The hook holds a reference to the local topic, so it must be removed before this iteration
    // ends.
    platform::SetHelpHook({});
    EXPECT_EQ(text, platform::LoadString(c.textId)) << c.descriptor;
    EXPECT_EQ(topic, c.topic) << c.descriptor;
  }
}

// Three launches run over the same block: an amount typed with no holder, a holder deleted and
// then cancelled, and a new holder with a new amount accepted.
TEST_F(MemberMarks, AnAidAmountWithoutAHolderIsDroppedAndClearingTheHolderClearsTheAmount) {
  qxtest::MemberView view(1, kCouple);
  // A zeroed block has no holder, which is the state the first launch needs.
  std::vector<std::uint8_t> block(ac::kBlockSize);
  LaunchOn(view.Host(), "IDD_AUTONOM3_CT", block, [&](CTemplateDlg& d) {
    TypeInto(d, CAutonom3CtDlg::kAmount, QStringLiteral("250"));
    Press(d, ui::IDOK);
  });
  EXPECT_EQ(ac::Amount.get(block.data()), 0.0);

  ac::Holder.set(block.data(), 2);
  ac::Amount.set(block.data(), 80.0);
  QString amountAfterClear;
  LaunchOn(view.Host(), "IDD_AUTONOM3_CT", block, [&](CTemplateDlg& d) {
    auto* holder = d.GetDlgItem(CAutonom3CtDlg::kHolder);
    holder->setFocus();
    QTest::keyClick(holder, Qt::Key_Delete);
    // The amount is read straight after the Delete key, with the focus still on the holder. The
    // clearing must therefore happen on the change itself and not when the box is left.
    amountAfterClear = d.Edit(CAutonom3CtDlg::kAmount)->text();
    Press(d, ui::IDCANCEL);
  });
  // Both an empty box and a formatted zero count as cleared.
  EXPECT_TRUE(amountAfterClear.isEmpty() || amountAfterClear == QStringLiteral("0,00")) << amountAfterClear.toStdString();
  EXPECT_EQ(ac::Amount.get(block.data()), 80.0) << "Cancel";

  LaunchOn(view.Host(), "IDD_AUTONOM3_CT", block, [&](CTemplateDlg& d) {
    auto* holder = d.GetDlgItem(CAutonom3CtDlg::kHolder);
    holder->setFocus();
    QTest::keyClick(holder, Qt::Key_C);
    // Six backspaces are enough to remove the five characters of 80,00, so the 5 is not appended
    // to the old amount. The key C typed before it is stored as holder 3.
    TypeInto(d, CAutonom3CtDlg::kAmount, QStringLiteral("\b\b\b\b\b\b5"));
    Press(d, ui::IDOK);
  });
  EXPECT_EQ(ac::Holder.get(block.data()), 3);
  EXPECT_EQ(ac::Amount.get(block.data()), 5.0);
}

}  // namespace
