// Research and innovation deductions: the rates of the launcher's index, and the two research rows
// that the dialog keeps together.
#include <QApplication>
#include <QLabel>

#include "annex/imasd_dlg.h"
#include "annex_fixture.h"
#include "launch_support.h"
#include "platform/strings.h"
#include "support/member_view.h"

namespace {

namespace imasd = annex::imasd;
using annextest::AnnexTest;

// Checks the research and innovation deductions of the dialog and the way its two research rows
// depend on each other. One test builds the dialog directly, fills its block, creates the controls
// and only then calculates; another goes through the launch helper, so that OK has a caller's
// block to write back to. The fixture's view supplies the host window and the declaration that the
// dialogs are built on.
class Imasd : public AnnexTest {
 protected:
  qxtest::MemberView view{1, {1, 1, 0, 0, 0}};
};

TEST_F(Imasd, DeductionsAtTheRatesOfTheIndex) {
  struct Case {
    int index;
    double t, m, a, u, r, research, innovation;
  };
  // The results for index 1 fit 30 per cent up to the average, 50 per cent of the excess and 10
  // per cent of the additional amount: 1000 against 600 with 100 gives 180 + 200 + 10 = 390, and
  // 500, below the average, gives 150 + 10 = 160.
  for (const Case& c : {Case{1, 1000, 600, 100, 1000, 1000, 390.0, 250.0}, Case{1, 500, 600, 100, 0, 0, 160.0, 0.0},
                        Case{1, 600, 600, 0, 0, 0, 180.0, 0.0}, Case{2, 1000, 600, 100, 1000, 1000, 714.0, 650.0}}) {
    CImasdDlg d({view.Host(), 0, 0, view.Declaration()});
    d.index = c.index;
    std::uint8_t* research = d.AnnexBlock().data();
    std::uint8_t* innovation = research + imasd::kInnovationFirst;
    imasd::ResearchHolder.set(research, 2);
    imasd::Total.set(research, c.t);
    imasd::Average.set(research, c.m);
    imasd::Additional.set(research, c.a);
    imasd::InnovationHolder.set(innovation, 2);
    imasd::Commissioned.set(innovation, c.u);
    imasd::Other.set(innovation, c.r);
    d.EnsureCreated();
    d.CalculateDeductions();
    EXPECT_EQ(imasd::ResearchDeduction.get(d.ResearchRow(0)), c.research) << c.index << " " << c.t;
    EXPECT_EQ(imasd::InnovationDeduction.get(d.Row(0)), c.innovation) << c.index << " " << c.u;
  }
}

TEST_F(Imasd, TheSecondResearchRowFollowsTheFirst) {
  std::vector<std::uint8_t> block(imasd::kBlockSize);
  imasd::ResearchHolder.set(block.data(), 2);
  imasd::Total.set(block.data(), 100.0);
  imasd::ResearchHolder.set(block.data() + imasd::kResearchSize, 3);
  imasd::Total.set(block.data() + imasd::kResearchSize, 700.0);
  annextest::Launch(view.Host(), "IDD_IMASD*2", std::span<std::uint8_t>(block), [&](CTemplateDlg& t) {
    auto& d = dynamic_cast<CImasdDlg&>(t);
    EXPECT_EQ(d.Item<QLabel>(CImasdDlg::kAdditionalHeading)->text(), platform::LoadString(354));
    EXPECT_TRUE(d.GetDlgItem(CImasdDlg::kTotals[1])->isEnabled());
    QWidget* first = d.GetDlgItem(CImasdDlg::kResearchHolders[0]);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Delete);
    // The second holder's 3 and 700 now stand in row 0, and row 1 is empty. Its holder can still
    // be chosen because row 0 has one, but its total is locked until it has a holder of its own.
    EXPECT_EQ(imasd::ResearchHolder.get(d.ResearchRow(0)), 3) << "row 1 moved up";
    EXPECT_EQ(imasd::Total.get(d.ResearchRow(0)), 700.0);
    EXPECT_EQ(imasd::ResearchHolder.get(d.ResearchRow(1)), 0);
    EXPECT_TRUE(d.GetDlgItem(CImasdDlg::kResearchHolders[1])->isEnabled());
    EXPECT_FALSE(d.GetDlgItem(CImasdDlg::kTotals[1])->isEnabled());
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Delete);
    EXPECT_FALSE(d.GetDlgItem(CImasdDlg::kResearchHolders[1])->isEnabled()) << "no first row: no second";
    annextest::Press(d, ui::IDOK);
  });
  // The caller's block began with holder 2 and a second total of 700, so zeros here show that OK
  // wrote both emptied rows back.
  EXPECT_EQ(imasd::ResearchHolder.get(block.data()), 0);
  EXPECT_EQ(imasd::Total.get(block.data() + imasd::kResearchSize), 0.0);
}

}  // namespace

namespace {

// OK and Cancel sit side by side at their own width, not stretched across the dialog.
TEST_F(Imasd, OkAndCancelKeepTheirWidthSideBySide) {
  CImasdDlg d({view.Host(), 0, 0, view.Declaration()});
  d.index = 1;
  d.show();
  // The layout has to settle before positions and widths are read.
  QApplication::processEvents();
  QWidget* ok = d.GetDlgItem(ui::IDOK);
  QWidget* cancel = d.GetDlgItem(ui::IDCANCEL);
  ASSERT_TRUE(ok && cancel);
  EXPECT_EQ(ok->y(), cancel->y());
  EXPECT_LT(ok->geometry().right(), cancel->x());
  for (QWidget* b : {ok, cancel}) EXPECT_LT(b->width(), d.width() / 3) << b->width() << " of " << d.width();
}

}  // namespace
