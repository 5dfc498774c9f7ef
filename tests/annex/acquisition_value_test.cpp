// The acquisition value dialogs opened through the launch table on one item of a fixture
// declaration: the entered amounts and what the library updates going into the item only on OK,
// the depreciation rows open by kind and acquisition year, the expense and allowance dates, the
// check of the depreciation against the cost, the depreciation dialogs opened from inside, the
// member view.
#include <QLabel>

#include "annex/acquisition_value_dlg.h"
#include "annex_fixture.h"
#include "capital_support.h"
#include "platform/help.h"
#include "support/member_view.h"
#include "ui/launcher_edit.h"
#include "support/wait.h"

namespace {

using annextest::AnnexTest;
using annextest::ItemFixture;
using annextest::Press;
using annextest::TypeInto;
namespace g3 = f100::sec_g3;
namespace it = f100::sec_g4::item;
using N2 = CValadquina2Dlg;
using A2 = CValadquia2Dlg;

using qxtest::kCouple;

// Each test builds an ItemFixture, opens a dialog by its resource name and drives it inside the
// callback given to Open; what the dialog did to the item is checked once Open returns. Messages
// told meanwhile gather in the inherited `messages`, so a loop that checks codes clears it before
// its next pass.
class Acquisition : public AnnexTest {
 protected:
  qxtest::MemberView view{1, kCouple};
};

// ---------------------------------------------------------------- the table with reductions

TEST_F(Acquisition, ShortItemsTakeThreeAmountsAndRefuseDepreciationAboveTheCost) {
  struct Case {
    const char* dialog;
    char kind;
    const char* acquisition;
    const char* expenses;
    const char* depreciation;
    double values[3];  // what the three keys store
    bool depreciationOpen;
    std::vector<QString> codes;
    bool written;
  };
  const QString r036 = QStringLiteral("100R036");
  // The limit is cost plus expenses and may be reached: 1000 + 20 lets 1020 through, while
  // 1020,01, one cent more, brings 100R036. With no expenses the limit is the cost, 800. Kind '5'
  // finds its depreciation closed in IDD_VALADQUINA but open in IDD_VALADQUIA, so the kind alone
  // does not decide it.
  const Case cases[] = {
      {"IDD_VALADQUINA", '3', "1000", "20", "1020", {1000, 20, 1020}, true, {}, true},
      {"IDD_VALADQUINA", '3', "1000", "20", "1020,01", {}, true, {r036}, false},
      {"IDD_VALADQUINA", '5', "1000", "", "", {1000, 0, 0}, false, {}, true},
      {"IDD_VALADQUIA", '5', "800", "", "800", {800, 0, 800}, true, {}, true},
      {"IDD_VALADQUIA", '1', "800", "", "800,01", {}, true, {r036}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dialog << " " << c.kind << " " << c.depreciation);
    ItemFixture f(false, 4, c.kind);
    const std::vector<std::uint8_t> before = f.decl.bytes;
    bool open = false, stayed = false;
    f.Open(c.dialog, [&](CTemplateDlg& d) {
      TypeInto(d, CValadquiShortDlg::kAcquisition, QString::fromLatin1(c.acquisition));
      TypeInto(d, CValadquiShortDlg::kExpenses, QString::fromLatin1(c.expenses));
      open = d.GetDlgItem(CValadquiShortDlg::kDepreciation)->isEnabled();
      if (open) TypeInto(d, CValadquiShortDlg::kDepreciation, QString::fromLatin1(c.depreciation));
      Press(d, ui::IDOK);
      stayed = d.isVisible();
    });
    EXPECT_EQ(open, c.depreciationOpen);
    EXPECT_EQ(messages.Codes(), c.codes);
    messages.shown.clear();
    EXPECT_EQ(stayed, !c.written);
    if (!c.written) {
      EXPECT_EQ(f.decl.bytes, before);
      continue;
    }
    // The expected item starts from the bytes before the dialog and gets three amounts, a blank
    // entry counting as 0. Comparing the whole declaration instead of three fields also catches a
    // write to another byte of the item or outside it.
    std::vector<std::uint8_t> item(before.begin() + f.Offset(), before.begin() + f.Offset() + g3::kRowSize);
    g3::AcquisitionAmount.set(item.data(), c.values[0]);
    g3::AcquisitionExpenses.set(item.data(), c.values[1]);
    g3::Amortisation.set(item.data(), c.values[2]);
    EXPECT_EQ(f.decl.bytes, f.With(item));
  }
}

// ---------------------------------------------------------------- the long-term table

TEST_F(Acquisition, OkWritesTheEntriesWithTheirUpdatedAmountsAndCancelNothing) {
  for (bool ok : {true, false}) {
    ItemFixture f(true, 6, '3', "15031993", "20052003");
    const std::vector<std::uint8_t> before = f.decl.bytes;
    f.Open("IDD_VALADQUINA2", [&](CTemplateDlg& d) {
      TypeInto(d, N2::kAcquisition, QStringLiteral("10000"));
      EXPECT_FALSE(d.GetDlgItem(N2::kExpense1)->isEnabled()) << "no date, no amount";
      TypeInto(d, N2::kDate1, QStringLiteral("01011995"));
      EXPECT_TRUE(d.GetDlgItem(N2::kExpense1)->isEnabled());
      TypeInto(d, N2::kExpense1, QStringLiteral("500"));
      TypeInto(d, N2::kTo1993, QStringLiteral("300"));
      // 10000 becomes 11.236,00, a factor of 1,1236 for this holding. The check stands before OK
      // or Cancel is pressed, so the updated figure has to follow the entry itself, not the
      // closing of the dialog.
      EXPECT_EQ(annextest::Shown(d, N2::kAcquisitionUpdated), QStringLiteral("11.236,00")) << "updated at once";
      Press(d, ok ? ui::IDOK : ui::IDCANCEL);
    });
    if (!ok) {
      EXPECT_EQ(f.decl.bytes, before);
      continue;
    }
    std::vector<std::uint8_t> item(before.begin() + f.Offset(), before.begin() + f.Offset() + f100::sec_g4::kItemSize);
    // Just the typed values are set by hand; Recalculated adds the amounts that OK must store
    // along with them, so no derived figure has to be written out here.
    it::AcquisitionAmount.set(item.data(), 10000.0);
    it::Expense1Date.set(item.data(), "01011995");
    it::Expense1.set(item.data(), 500.0);
    it::DepreciationTo1993.set(item.data(), 300.0);
    EXPECT_EQ(annextest::Differences(f.decl.bytes, f.With(annextest::Recalculated(item, 6)), f.Offset()), std::vector<std::size_t>{});
  }
}

TEST_F(Acquisition, TheDepreciationRowsOpenByKindAndAcquisitionYear) {
  struct Case {
    const char* dialog;
    char kind;
    const char* acquired;
    std::vector<int> open, closed;
  };
  // Rows for years before the acquisition are closed: bought in 1995, the boxes up to 1993 and for
  // 1994 are shut; bought in 1994, just the one up to 1993. In IDD_VALADQUIA2 the k1995 box also
  // leads to later years, so it stays open for a 1997 purchase. Kind '5' closes all four, though
  // the same date opens them for kind '3'.
  const Case cases[] = {
      {"IDD_VALADQUINA2", '3', "15061995", {N2::k1995, N2::kFrom1996}, {N2::kTo1993, N2::k1994}},
      {"IDD_VALADQUINA2", '3', "15031993", {N2::kTo1993, N2::k1994, N2::k1995, N2::kFrom1996}, {}},
      {"IDD_VALADQUINA2", '5', "15031993", {}, {N2::kTo1993, N2::k1994, N2::k1995, N2::kFrom1996}},
      {"IDD_VALADQUIA2", '1', "10101997", {A2::k1995}, {A2::kTo1993, A2::k1994}},
      {"IDD_VALADQUIA2", '1', "10101994", {A2::k1994, A2::k1995}, {A2::kTo1993}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dialog << " " << c.kind << " " << c.acquired);
    ItemFixture f(true, 0, c.kind, c.acquired, "01032003");
    f.Open(c.dialog, [&](CTemplateDlg& d) {
      for (int id : c.open) EXPECT_TRUE(d.GetDlgItem(id)->isEnabled()) << id;
      for (int id : c.closed) EXPECT_FALSE(d.GetDlgItem(id)->isEnabled()) << id;
      if (auto* l = d.Item<CDialogLauncherEdit>(N2::kFrom1996); l && c.kind == '5') {
        EXPECT_TRUE(!l->Button() || !l->Button()->isEnabled()) << "its button opens nothing either";
      }
    });
  }
}

TEST_F(Acquisition, AnExpenseDateOutsideTheHoldingTakesItsAmountAway) {
  struct Case {
    const char* date;
    bool kept;
    std::vector<QString> codes;
  };
  // Both ends of the holding count as inside: the day of acquisition, 15031993, and the last day,
  // 20052003, are kept, while one day before or after brings WIN005.
  const Case cases[] = {{"15031993", true, {}},
                        {"20052003", true, {}},
                        {"14031993", false, {QStringLiteral("WIN005")}},
                        {"21052003", false, {QStringLiteral("WIN005")}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    ItemFixture f(true, 2, '3', "15031993", "20052003");
    f.Open("IDD_VALADQUIA2", [&](CTemplateDlg& d) {
      TypeInto(d, A2::kDate2, QString::fromLatin1(c.date));
      if (c.kept) {
        TypeInto(d, A2::kExpense2, QStringLiteral("70"));
      } else {
        // A refused date is wiped, leaving the separators of an empty box, and without a date its
        // amount is closed. OK is still pressed afterwards, to show that the item then gets
        // neither.
        EXPECT_FALSE(d.GetDlgItem(A2::kExpense2)->isEnabled());
        EXPECT_EQ(annextest::Shown(d, A2::kDate2), QStringLiteral("/  /"));
      }
      Press(d, ui::IDOK);
    });
    EXPECT_EQ(messages.Codes(), c.codes);
    messages.shown.clear();
    EXPECT_EQ(it::Expense2.get(f.Item()), c.kept ? 70.0 : 0.0);
    if (c.kept) {
      EXPECT_EQ(std::string(it::Expense2Date.raw(f.Item())), c.date);
    } else {
      EXPECT_TRUE(it::Expense2Date.isAbsent(f.Item()));
    }
  }
}

// Follows the date through one dialog: closed without depreciation, filled with the last day of
// 1994 when 40 is typed, put back to that day when 01011995 is refused, and dropped once the
// depreciation returns to 0.
TEST_F(Acquisition, The1994AllowanceDateFollowsItsDepreciation) {
  ItemFixture f(true, 1, '3', "15031990", "20052003");
  f.Open("IDD_VALADQUINA2", [&](CTemplateDlg& d) {
    EXPECT_FALSE(d.GetDlgItem(N2::kAllowance1994)->isEnabled());
    TypeInto(d, N2::k1994, QStringLiteral("40"));
    EXPECT_TRUE(d.GetDlgItem(N2::kAllowance1994)->isEnabled());
    EXPECT_EQ(annextest::Shown(d, N2::kAllowance1994), QStringLiteral("31/12/1994"));
    annextest::Retype(d, N2::kAllowance1994, QStringLiteral("01011995"));
    EXPECT_EQ(messages.Codes(), std::vector<QString>{QStringLiteral("WIN005")});
    EXPECT_EQ(annextest::Shown(d, N2::kAllowance1994), QStringLiteral("31/12/1994"));
    // An accepted date other than the default has to stand here before the depreciation is
    // cleared; otherwise the last check would show just that the default goes away, not a date the
    // user entered.
    annextest::Retype(d, N2::kAllowance1994, QStringLiteral("30061994"));
    annextest::Retype(d, N2::k1994, QStringLiteral("0"));
    Press(d, ui::IDOK);
  });
  EXPECT_EQ(messages.Codes().size(), 1u);
  EXPECT_EQ(it::Depreciation1994.get(f.Item()), 0.0);
  EXPECT_TRUE(it::Allowance1994Date.isAbsent(f.Item())) << "no depreciation, no date";
}

TEST_F(Acquisition, DepreciationMayReachTheCostButNotPassIt) {
  // The limit is inclusive here as in the short dialogs: 1000 against a cost of 1000 closes the
  // dialog, and 1000,01 keeps it open with 100R036.
  for (const char* total : {"1000", "1000,01"}) {
    ItemFixture f(true, 0, '4', "01011990", "01012003");
    bool stayed = false;
    f.Open("IDD_VALADQUINA2", [&](CTemplateDlg& d) {
      TypeInto(d, N2::kAcquisition, QStringLiteral("1000"));
      TypeInto(d, N2::k1995, QString::fromLatin1(total));
      Press(d, ui::IDOK);
      stayed = d.isVisible();
    });
    const bool refused = std::string_view(total) != "1000";
    EXPECT_EQ(stayed, refused) << total;
    EXPECT_EQ(messages.Codes(), refused ? std::vector<QString>{QStringLiteral("100R036")} : std::vector<QString>{});
    messages.shown.clear();
  }
}

// The 1996 launcher opens the yearly dialog on the item as the dialog received it; its OK brings
// the years back into the item, the outer Cancel drops everything.
TEST_F(Acquisition, TheYearlyDepreciationComesBackOnlyThroughBothOks) {
  for (bool outerOk : {true, false}) {
    ItemFixture f(true, 9, '3', "15031993", "20052003");
    const std::vector<std::uint8_t> before = f.decl.bytes;
    // Starts at a value that no amount here has, so a yearly dialog that did not run cannot pass
    // for one that saw 0.
    double seenAcquisition = -1.0;
    bool yearsRan = false;
    f.Open("IDD_VALADQUINA2", [&](CTemplateDlg& d) {
      annextest::NextModal([&](CTemplateDlg& years) {
        yearsRan = true;
        seenAcquisition = it::AcquisitionAmount.get(dynamic_cast<ui::IAnnexDialog&>(years).AnnexBlock().data());
        TypeInto(years, 2013, QStringLiteral("25"));  // 2003
        Press(years, ui::IDOK);
      });
      // Typed before the yearly dialog opens, yet that dialog is expected to see 0. The item must
      // still end with 900, so bringing the years back may not undo what the outer dialog holds.
      TypeInto(d, N2::kAcquisition, QStringLiteral("900"));
      d.GetDlgItem(N2::kFrom1996)->setFocus();
      QTest::keyClick(d.GetDlgItem(N2::kFrom1996), Qt::Key_Space);
      // The dialog a typed key opens comes once the keys typed have come in.
      qxtest::WaitUntil([&] { return yearsRan; });
      EXPECT_EQ(annextest::Shown(d, N2::kFrom1996), QStringLiteral("25,00"));
      Press(d, outerOk ? ui::IDOK : ui::IDCANCEL);
    });
    if (!outerOk) {
      EXPECT_EQ(f.decl.bytes, before);
      continue;
    }
    EXPECT_EQ(seenAcquisition, 0.0) << "the non-business dialog hands over the item as it was opened";
    // LateYear(1) stands for 1997 in the cases of the next test, so index 7 is 2003, the year
    // typed. With one year filled, the field from 1996 on holds the same 25.
    EXPECT_EQ(it::LateYear(7).get(f.Item()), 25.0);
    EXPECT_EQ(it::DepreciationFrom1996.get(f.Item()), 25.0);
    EXPECT_EQ(it::AcquisitionAmount.get(f.Item()), 900.0);
  }
}

// The business dialog hands its depreciation dialogs the item as it stands; what they bring back
// is their years, so an amount just typed here and not yet left is not lost.
TEST_F(Acquisition, BusinessDepreciationDialogsStartFromTheCurrentValuesAndKeepThem) {
  struct Case {
    int launcher;
    int yearControl;
    blocks::F64 yearField;
  };
  const Case cases[] = {{A2::kTo1993, 1991, it::EarlyYear(2)},       // 1985
                        {A2::k1994, 1982, it::Year1994},              // 1994
                        {A2::k1995, 1091, it::LateYear(1)}};          // 1997
  for (const Case& c : cases) {
    SCOPED_TRACE(c.launcher);
    // Acquired in 1983, early enough that the acquisition year closes none of the three launchers.
    ItemFixture f(true, 5, '1', "15031983", "20052003");
    double seenAcquisition = -1.0;
    f.Open("IDD_VALADQUIA2", [&](CTemplateDlg& d) {
      annextest::NextModal([&](CTemplateDlg& years) {
        seenAcquisition = it::AcquisitionAmount.get(dynamic_cast<ui::IAnnexDialog&>(years).AnnexBlock().data());
        TypeInto(years, c.yearControl, QStringLiteral("100"));
        Press(years, ui::IDOK);
      });
      annextest::KeysOnly(d, A2::kAcquisition, QStringLiteral("5000"));
      auto* launcher = d.Item<CDialogLauncherEdit>(c.launcher);
      ASSERT_TRUE(launcher && launcher->Button());
      // click() does not move the keyboard focus, so the 5000 above is still in a box that has not
      // been left when the depreciation dialog opens. Focusing the button first would commit the
      // amount and test something else.
      launcher->Button()->click();
      Press(d, ui::IDOK);
    });
    EXPECT_EQ(seenAcquisition, 5000.0);
    EXPECT_EQ(it::AcquisitionAmount.get(f.Item()), 5000.0);
    EXPECT_EQ(c.yearField.get(f.Item()), 100.0);
    EXPECT_GT(it::AcquisitionUpdated.get(f.Item()), 5000.0) << "recalculated with the coefficient of 1983";
  }
}

TEST_F(Acquisition, TheMemberViewShowsTheItemAndWritesNothing) {
  // The view moves from member 1 to 3 before the dialogs are opened; the tests above, which type
  // into such dialogs, stay at member 1.
  view.Show(3);
  for (const char* dialog : {"IDD_VALADQUINA2", "IDD_VALADQUIA2", "IDD_VALADQUINA"}) {
    const bool longTerm = std::string_view(dialog) != "IDD_VALADQUINA";
    ItemFixture f(longTerm, 0, '3', "15031993", "20052003");
    const std::vector<std::uint8_t> before = f.decl.bytes;
    bool editable = true;
    f.Open(dialog, [&](CTemplateDlg& d) {
      editable = d.GetDlgItem(1976)->isEnabled();
      Press(d, ui::IDOK);
    });
    EXPECT_FALSE(editable) << dialog;
    EXPECT_EQ(messages.Codes().front(), QStringLiteral("100R025")) << dialog;
    messages.shown.clear();
    EXPECT_EQ(f.decl.bytes, before) << dialog;
  }
}

TEST_F(Acquisition, HelpOpensTheTopicOfEachTable) {
  std::vector<int> topics;
  // The hook holds a reference to the local `topics`, so it is cleared before the test ends; left
  // in place, a later help request would write to a vector that no longer exists.
  platform::SetHelpHook([&](int t) { topics.push_back(t); });
  for (const char* dialog : {"IDD_VALADQUINA2", "IDD_VALADQUIA2", "IDD_VALADQUINA", "IDD_VALADQUIA"}) {
    ItemFixture f(std::string_view(dialog).ends_with('2'), 0, '3', "15031993", "20052003");
    f.Open(dialog, [&](CTemplateDlg& d) { Press(d, ui::kHelpButtonId); });
  }
  platform::SetHelpHook({});
  EXPECT_EQ(topics, (std::vector<int>{442, 442, 433, 433}));
}

}  // namespace
