// The economic-activity annex dialogs: withholdings and fractional payments of an activity in
// direct estimation, the information on an agricultural activity, and the regime of an attributed
// net yield; the holder's fractional payments kept equal across the holder's rows.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>

#include <cstring>

#include "support/test_bytes.h"
#include "annex/aaee_ed_dlg.h"
#include "annex/activity_rows.h"
#include "annex/informacion_actividad_dlg.h"
#include "annex/tipoactividad_dlg.h"
#include "annex_fixture.h"
#include "launch_support.h"
#include "support/member_view.h"
#include "ui/edit_host.h"
#include "ui/launcher_edit.h"
#include "ui/message_dlg.h"

namespace {

namespace rows = annex::activity_rows;
namespace ed = annex::aaee_ed;
namespace ia = annex::informacion_actividad;
namespace ta = annex::tipoactividad;
using annextest::AnnexTest;
using annextest::OpenDeclaration;

// The first byte of a row is its holder, and the fractional payments go with the holder, not with
// the activity. Several tests therefore set rows for two holders and check that a change reaches
// the first one's other rows and leaves the second one's alone.
class ActivityDialogs : public AnnexTest {
 protected:
  std::uint8_t* Row(const rows::Section& s, int r) { return rows::Row(declaration.block.data(), s, r); }
  // Copies the heading without its terminator and no further than its length. An empty heading
  // thus leaves the bytes already in the row, so a row used again has to be zeroed first if the
  // old heading matters.
  void DirectRow(int r, std::uint8_t holder, char kind, const char* heading, double payments) {
    std::uint8_t* row = Row(rows::kDirect, r);
    row[0] = holder;
    row[ed::kRowKind] = static_cast<std::uint8_t>(kind);
    std::memcpy(row + ed::RowHeading.off, heading, std::strlen(heading));
    rows::Payments(rows::kDirect).set(row, payments);
  }
  // Opens direct-estimation row `r`'s dialog through the launch table, as its box does.
  void LaunchDirect(int r, const std::function<void(CAaeeEdDlg&)>& act) {
    ui::AnnexPointerList list{qxtest::InDeclaration(view.Host(), Row(rows::kDirect, r) + ed::kRowBlock)};
    list.value = r;
    annextest::Launch(view.Host(), "IDD_AAEE_ED", &list, [&](CTemplateDlg& d) { act(dynamic_cast<CAaeeEdDlg&>(d)); });
  }
  qxtest::MemberView view{1, {1, 1, 0, 0, 0}};
  OpenDeclaration declaration;
};

TEST_F(ActivityDialogs, TheHoldersPaymentsComeFromHisOtherDirectActivityAndOnlyOkKeepsThem) {
  // Holder 2 has rows 0 and 1 with 300 and 0, holder 3 has row 2 with 75. Opening row 1 must show
  // the 300 of row 0, and keeping it must not touch the 75.
  DirectRow(0, 2, '1', "861.1", 300.0);
  DirectRow(1, 2, '1', "659.1", 0.0);
  DirectRow(2, 3, '1', "659.1", 75.0);
  const std::vector<std::uint8_t> before = declaration.block;
  LaunchDirect(1, [](CAaeeEdDlg& d) {
    EXPECT_EQ(d.Edit(CAaeeEdDlg::kPayments)->text(), QStringLiteral("300,00"));
    annextest::Press(d, ui::IDCANCEL);
  });
  EXPECT_TRUE(declaration.block == before) << "Cancel leaves the declaration as it was";

  LaunchDirect(1, [](CAaeeEdDlg& d) { annextest::Press(d, ui::IDOK); });
  EXPECT_EQ(rows::Payments(rows::kDirect).get(Row(rows::kDirect, 1)), 300.0) << "OK carries the holder's payments";
  EXPECT_EQ(rows::Payments(rows::kDirect).get(Row(rows::kDirect, 2)), 75.0) << "another holder's row";

  // A change of non-zero payments is told once; from 0 nothing is told.
  for (const double opened : {300.0, 0.0}) {
    messages.shown.clear();
    // No other row here is given to holder 4, so the dialog opens with this row's own amount
    // instead of one adopted from elsewhere.
    DirectRow(3, 4, '1', "", opened);
    LaunchDirect(3, [](CAaeeEdDlg& d) {
      annextest::TypeInto(d, CAaeeEdDlg::kPayments, QStringLiteral("\b\b\b\b\b\b\b\b120"));
      annextest::Press(d, ui::IDOK);
    });
    const std::vector<QString> told = opened != 0.0 ? std::vector<QString>{QStringLiteral("100I006")} : std::vector<QString>{};
    EXPECT_EQ(messages.Codes(), told) << opened;
    EXPECT_EQ(rows::Payments(rows::kDirect).get(Row(rows::kDirect, 3)), 120.0);
  }
}

TEST_F(ActivityDialogs, DirectEstimationWithholdingsAreCheckedByHeadingAndKind) {
  struct Case {
    const char* what;
    char kind;
    const char* heading;
    double income, withholdings, leasing;
    std::vector<QString> codes;
  };
  // The limits allow 0,50 over the percentage of the income. Kind 2: 2 per cent of 1000 is 20, so
  // 20,50 passes and 20,51 brings 100P044. Kind 1: 15 per cent is 150 and leasing withholdings
  // count towards it, so 140,50 + 10 passes and 140,51 + 10 does not. Headings 861.1 and 861.2
  // take leasing withholdings without a message, 659.1 brings 100P024, and a blank heading is not
  // questioned.
  const Case cases[] = {
      {"leasing withholdings on a leasing heading", '1', "861.2", 1000, 0, 10, {}},
      {"leasing withholdings elsewhere", '1', "659.1", 1000, 0, 10, {"100P024"}},
      {"leasing withholdings without heading", '1', "     ", 1000, 0, 10, {}},
      {"kind 2 at 2 per cent and half a cent", '2', "", 1000, 20.5, 0, {}},
      {"kind 2 over it", '2', "", 1000, 20.51, 0, {"100P044"}},
      {"kind 1 at 15 per cent in all", '1', "861.1", 1000, 140.5, 10, {}},
      {"kind 1 over it", '1', "861.1", 1000, 140.51, 10, {"100P044"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Zeroed for each case because an empty heading copies nothing: without this, a kind 2 case
    // would still carry the heading bytes that an earlier case left in the row.
    std::fill(declaration.block.begin(), declaration.block.end(), 0);
    DirectRow(0, 2, c.kind, c.heading, 0);
    std::uint8_t* block = Row(rows::kDirect, 0) + ed::kRowBlock;
    ed::OperatingIncome.set(block, c.income);
    ed::Withholdings.set(block, c.withholdings);
    ed::LeasingWithholdings.set(block, c.leasing);
    messages.shown.clear();
    // Built directly instead of launched, so the row's block is copied in by hand. Block and row
    // number are both in place before EnsureCreated makes the controls.
    CAaeeEdDlg d({view.Host(), 0, 0, view.Declaration()});
    std::memcpy(d.AnnexBlock().data(), block, ed::kBlockSize);
    d.SetRow(0);
    d.EnsureCreated();
    // Validation passes in the cases with a code too: here these messages are told without holding
    // back the entry.
    EXPECT_TRUE(d.Validate());
    EXPECT_EQ(messages.Codes(), c.codes);
  }
}

TEST_F(ActivityDialogs, AgriculturalInformationFollowsTheActivityCode) {
  using D = CInformacionRelativaActividadDlg235;
  const int all[] = {D::kThirdPartyMeans, D::kBoughtFeed, D::kStaffCost, D::kOrganic, D::kFirstInstallation,
                     D::kForestry, D::kWithholdings, D::kPayments};
  for (const char code : {'2', '3'}) {
    D d;
    d.SetRow(code, 2, 0);
    d.EnsureCreated();
    for (int id : all) {
      // Code 2 closes four fields and code 3 two, with third-party means closed under both.
      // Checking the whole list for each code makes a field closed by mistake fail as well as one
      // left open.
      const bool off = code == '2' && (id == D::kThirdPartyMeans || id == D::kBoughtFeed || id == D::kOrganic ||
                                       id == D::kStaffCost);
      const bool offThree = code == '3' && (id == D::kThirdPartyMeans || id == D::kForestry);
      EXPECT_EQ(d.GetDlgItem(id)->isEnabled(), !(off || offThree)) << code << " " << id;
    }
  }
  // Feed bought from third parties asks on codes 1 and 7 only.
  for (const char code : {'7', '3'}) {
    messages.shown.clear();
    D d;
    d.SetRow(code, 2, 0);
    // Put into the record before the controls are created, so the dialog opens with the answer
    // already given and Validate has something to question.
    ia::BoughtFeed.set(d.Data(), 1);
    d.EnsureCreated();
    EXPECT_TRUE(d.Validate());
    EXPECT_EQ(messages.Codes().size(), code == '7' ? 1u : 0u);
  }
}

TEST_F(ActivityDialogs, TheActivitiesPageOpensTheInformationAndSpreadsThePayments) {
  // Holder 2 has this agricultural row and an objective-estimation row with 40; holder 3 has the
  // next objective-estimation row. The 40 must show in the dialog although it stands in another
  // section, and the 55 typed over it must go back there.
  std::uint8_t* agrarian = Row(rows::kAgrarian, 1);
  agrarian[0] = 2;
  agrarian[ia::kRowActivityCode] = '4';
  Row(rows::kObjective, 0)[0] = 2;
  rows::Payments(rows::kObjective).set(Row(rows::kObjective, 0), 40.0);
  Row(rows::kObjective, 1)[0] = 3;
  using Info = CInformacionRelativaActividadDlg235;
  const int result = Info::OpenForRow(view.Host(), declaration.Declaration(), 1, [](QDialog& q) {
    auto& d = dynamic_cast<CInformacionRelativaActividadDlg235&>(q);
    EXPECT_EQ(d.Edit(CInformacionRelativaActividadDlg235::kPayments)->text(), QStringLiteral("40,00"));
    EXPECT_TRUE(qxtest::ShowActive(&d));
    annextest::TypeInto(d, CInformacionRelativaActividadDlg235::kWithholdings, QStringLiteral("15"));
    annextest::TypeInto(d, CInformacionRelativaActividadDlg235::kPayments, QStringLiteral("\b\b\b\b\b\b\b\b55"));
    annextest::Press(d, ui::IDOK);
    return d.result();
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(ia::Withholdings.get(agrarian + ia::kRowBlock), 15.0);
  EXPECT_EQ(rows::Payments(rows::kAgrarian).get(agrarian), 55.0);
  EXPECT_EQ(rows::Payments(rows::kObjective).get(Row(rows::kObjective, 0)), 55.0) << "the holder's other activity";
  EXPECT_EQ(rows::Payments(rows::kObjective).get(Row(rows::kObjective, 1)), 0.0) << "another holder's";
}

// Feed bought where the activity has none: Corregir keeps the dialog, the keyboard on the answer
// questioned, and the answer typed over it is what OK keeps.
TEST_F(ActivityDialogs, CorrectingTheFeedBoughtLandsOnItsAnswer) {
  std::uint8_t* agrarian = Row(rows::kAgrarian, 0);
  agrarian[0] = 2;
  agrarian[ia::kRowActivityCode] = '7';
  ia::BoughtFeed.set(agrarian + ia::kRowBlock, 1);
  using Info = CInformacionRelativaActividadDlg235;
  qxtest::ScriptedMessages answers({kAnsCorregir});
  int focused = 0;
  const int result = Info::OpenForRow(view.Host(), declaration.Declaration(), 0, [&](QDialog& q) {
    auto& d = dynamic_cast<Info&>(q);
    EXPECT_TRUE(qxtest::ShowActive(&d));
    annextest::Press(d, ui::IDOK);
    EXPECT_TRUE(d.isVisible());
    focused = ui::ControlId(QApplication::focusWidget());
    // The key goes to whatever has the focus, not to a control picked by id, so the answer changes
    // only if the dialog itself put the keyboard on it. The second OK then has nothing left to
    // ask, which is why one scripted answer is enough.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("n"));
    annextest::Press(d, ui::IDOK);
    return d.result();
  });
  EXPECT_EQ(answers.Codes(), std::vector<QString>{QStringLiteral("100P030")});
  EXPECT_EQ(focused, Info::kBoughtFeed);
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(ia::BoughtFeed.get(agrarian + ia::kRowBlock), 0);
}

// The holder's payments the dialog adopts on opening reach the declaration only with OK, as one
// change with the row; Cancel leaves the block and its revision as they were.
TEST_F(ActivityDialogs, TheInformationKeepsNothingOnCancelAndMakesOneChangeOnOk) {
  // Holder 2 has three rows: this one, which is opened, another agricultural one with 55 and an
  // objective-estimation one with 40. The two amounts differ so that the test can tell which is
  // adopted: the row of the same section goes first.
  std::uint8_t* agrarian = Row(rows::kAgrarian, 1);
  agrarian[0] = 2;
  agrarian[ia::kRowActivityCode] = '4';
  Row(rows::kObjective, 0)[0] = 2;
  rows::Payments(rows::kObjective).set(Row(rows::kObjective, 0), 40.0);
  Row(rows::kAgrarian, 0)[0] = 2;
  rows::Payments(rows::kAgrarian).set(Row(rows::kAgrarian, 0), 55.0);
  using Info = CInformacionRelativaActividadDlg235;
  // Cancel runs first: it must leave everything as it was, so the OK pass starts from the same
  // rows.
  for (bool ok : {false, true}) {
    const std::vector<std::uint8_t> before = declaration.block;
    annextest::HeardChanges heard(declaration.Model());
    const int result = Info::OpenForRow(view.Host(), declaration.Declaration(), 1, [ok](QDialog& q) {
      auto& d = dynamic_cast<Info&>(q);
      EXPECT_EQ(d.Edit(Info::kPayments)->text(), QStringLiteral("55,00")) << "the holder's other agricultural activity's";
      EXPECT_TRUE(qxtest::ShowActive(&d));
      annextest::TypeInto(d, Info::kWithholdings, QStringLiteral("15"));
      annextest::Press(d, ok ? ui::IDOK : ui::IDCANCEL);
      return d.result();
    });
    EXPECT_EQ(result, ok ? ui::IDOK : ui::IDCANCEL);
    if (!ok) {
      EXPECT_TRUE(declaration.block == before) << "Cancel";
      EXPECT_EQ(heard.Moves(), 0u);
      EXPECT_TRUE(heard.changes.empty());
      continue;
    }
    EXPECT_EQ(ia::Withholdings.get(agrarian + ia::kRowBlock), 15.0);
    EXPECT_EQ(rows::Payments(rows::kAgrarian).get(agrarian), 55.0);
    EXPECT_EQ(rows::Payments(rows::kObjective).get(Row(rows::kObjective, 0)), 55.0) << "the holder's other activity";
    // OK changes the opened row and the objective-estimation row, whose 40 becomes 55, yet
    // listeners must hear a single change and not one for each row.
    EXPECT_EQ(heard.Moves(), 1u);
    EXPECT_EQ(heard.changes.size(), 1u);
  }
}

// The page's window tells the dialog the member shown: in the spouse's view of a couple it only shows.
TEST_F(ActivityDialogs, TheInformationOpenedInAMembersViewOnlyShows) {
  std::uint8_t* agrarian = Row(rows::kAgrarian, 0);
  agrarian[0] = 2;
  agrarian[ia::kRowActivityCode] = '4';
  ia::Withholdings.set(agrarian + ia::kRowBlock, 7.0);
  view.SetExists(doc::kSpouse, true);
  view.Show(doc::kSpouse);
  const std::vector<std::uint8_t> before = declaration.block;
  bool editable = true;
  using Info = CInformacionRelativaActividadDlg235;
  const int result = Info::OpenForRow(view.Host(), declaration.Declaration(), 0, [&](QDialog& q) {
    auto& d = dynamic_cast<CInformacionRelativaActividadDlg235&>(q);
    EXPECT_EQ(d.shownMember, doc::kSpouse);
    editable = d.Edit(CInformacionRelativaActividadDlg235::kWithholdings)->isEnabled();
    // OK is pressed, but the result must be IDCANCEL, so a caller that looks at the result alone
    // takes the dialog as cancelled.
    annextest::Press(d, ui::IDOK);
    return d.result();
  });
  EXPECT_FALSE(editable);
  EXPECT_EQ(result, ui::IDCANCEL) << "OK in a member's view keeps nothing";
  EXPECT_TRUE(declaration.block == before);
}

TEST_F(ActivityDialogs, TheAttributedYieldNeedsItsRegimeAndSpreadsThePayments) {
  // Rows 0 and 2 belong to holder 2 and row 1 to holder 3; the row in between shows that payments
  // spread by holder and not by position.
  for (int r : {0, 2}) Row(rows::kAttributed, r)[0] = 2;
  Row(rows::kAttributed, 1)[0] = 3;
  ui::AnnexPointerList list{qxtest::InDeclaration(view.Host(), Row(rows::kAttributed, 0) + 104)};
  list.holder = 2;
  annextest::HeardChanges heard(declaration.Model());
  annextest::Launch(view.Host(), "IDD_TIPOACTIVIDAD", &list, [&](CTemplateDlg& t) {
    auto& d = dynamic_cast<CTipoactividadDlg&>(t);
    // A loss counts as a yield: -500 with neither regime marked brings 100R138 and keeps the
    // dialog open.
    annextest::TypeInto(d, CTipoactividadDlg::kNetYield, QStringLiteral("-500"));
    annextest::Press(d, ui::IDOK);
    EXPECT_EQ(messages.Codes(), std::vector<QString>{QStringLiteral("100R138")});
    EXPECT_TRUE(d.isVisible());
    QWidget* objective = d.GetDlgItem(CTipoactividadDlg::kObjective);
    objective->setFocus();
    QTest::keyClick(objective, Qt::Key_X);
    EXPECT_EQ(d.Edit(CTipoactividadDlg::kDirect)->text().trimmed(), QString());
    QWidget* direct = d.GetDlgItem(CTipoactividadDlg::kDirect);
    direct->setFocus();
    // Marking Direct takes the mark off Objective, so the two fields behave as one choice.
    // Objective is marked first so that there is something to take away.
    QTest::keyClick(direct, Qt::Key_X);
    EXPECT_EQ(ta::Objective.get(d.Data()), 0) << "exactly one regime";
    annextest::TypeInto(d, CTipoactividadDlg::kPayments, QStringLiteral("33"));
    annextest::Press(d, ui::IDOK);
    EXPECT_FALSE(d.isVisible());
  });
  const std::uint8_t* block = Row(rows::kAttributed, 0) + 104;
  EXPECT_EQ(ta::Direct.get(block), 1);
  EXPECT_EQ(ta::NetYield.get(block), -500.0);
  EXPECT_EQ(rows::Payments(rows::kAttributed).get(Row(rows::kAttributed, 2)), 33.0);
  EXPECT_EQ(rows::Payments(rows::kAttributed).get(Row(rows::kAttributed, 1)), 0.0);
  // The row's block and the holder's other row: one change, heard by the declaration's listeners.
  EXPECT_EQ(heard.Moves(), 1u);
  ASSERT_EQ(heard.changes.size(), 1u);
  // The offset of the payments in row 2, counted from the start of the declaration: the section's
  // first byte, two whole rows, then the field within the row. The dialog was opened on row 0, so
  // this shows that the one change reaches the holder's other row too.
  EXPECT_TRUE(heard.Covers(rows::kAttributed.first + rows::kAttributed.rowSize * 2 + rows::kAttributed.payments));

  // A yield cleared to 0 clears both marks as the field is left.
  CTipoactividadDlg d({view.Host(), 0, 0, view.Declaration()});
  // This second dialog works on its own record, with Direct marked and a yield of 10. No OK is
  // pressed, so the marks have to go as soon as the 0 is left; a sum of 0 at the end means neither
  // is set.
  ta::Direct.set(d.Data(), 1);
  ta::NetYield.set(d.Data(), 10.0);
  d.EnsureCreated();
  ASSERT_TRUE(qxtest::ShowActive(&d));
  annextest::TypeInto(d, CTipoactividadDlg::kNetYield, QStringLiteral("\b\b\b\b\b\b\b\b0"));
  EXPECT_EQ(ta::Direct.get(d.Data()) + ta::Objective.get(d.Data()), 0);
}

}  // namespace
