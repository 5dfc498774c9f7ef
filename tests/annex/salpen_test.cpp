// The pending-balance dialogs, opened through the launch table on the pending groups of a fixture
// declaration.
#include <QLabel>

#include "annex/salpen_dlg.h"
#include "annex/salpencartuja_dlg.h"
#include "annex_fixture.h"
#include "launch_support.h"
#include "support/member_view.h"

namespace {

using annextest::AnnexTest;
using annextest::Launch;
using annextest::Press;
using annextest::TypeInto;
namespace q = f100::sec_q;
namespace salpen = annex::salpen;

using qxtest::kCouple;

// Describes one dialog for the tests that loop over all three: where its two rows lie in section Q
// and which cells show them. The years are indexed by year first and row second, so years[1][0] is
// the second year of the first row.
struct Family {
  const char* name;
  const q::PendingGroup& group;
  std::vector<int> holders;              // row 1, row 2
  std::vector<std::vector<int>> years;   // per year: row 1, row 2
  bool keepsLegend;
};
// The loops take the number of years from these lists: two, three and five. Only the last dialog
// keeps its legend when an amount gets the focus.
const Family kFamilies[] = {
    {"IDD_SALPEN95", q::PendingGroup2, {1303, 1322}, {{2210, 2211}, {2212, 2213}}, false},
    {"IDD_SALPENEMPLEO", q::PendingGroup3, {1901, 1903}, {{2210, 2211}, {2212, 2213}, {2214, 2215}}, false},
    {"IDD_ANEXOC1", q::PendingGroup1, {1303, 1322},
     {{24627, 24629}, {24628, 24630}, {2214, 2216}, {2215, 2217}, {2218, 2219}}, true},
};

class Pending : public AnnexTest {
 protected:
  // Counts from the start of the whole declaration, so the tests can apply it both to the fixture
  // and to the copies they build as expected bytes.
  std::size_t At(const Family& f) const { return f100::SectionQ.offset + f.group.row0; }
  std::uint8_t* Row(const Family& f, int r) { return declaration.at(At(f) + f.group.rowSize * r); }
  // Empties both rows, so that a test starts without holders or amounts in them; the rest of the
  // declaration keeps the fixture's bytes.
  void Clear(const Family& f) { std::fill_n(declaration.at(At(f)), f.group.rowSize * 2, 0); }
  qxtest::MemberView view{1, kCouple};
  annextest::FixtureDeclaration declaration;
};

// The same keys are played twice against one snapshot, first ended with Cancel and then with OK.
// Cancel has to leave the declaration equal to the snapshot, which is why the snapshot can also
// serve as the base of what OK should give.
TEST_F(Pending, OkWritesTheHolderAndEveryYearOfTheRowAndCancelNothing) {
  for (const Family& fam : kFamilies) {
    SCOPED_TRACE(fam.name);
    Clear(fam);
    const std::vector<std::uint8_t> before = declaration.bytes;
    auto typeAll = [&](CTemplateDlg& d) {
      TypeInto(d, fam.holders[0], QStringLiteral("C"));
      // Each year gets its own amount (100, 200, 300 and so on), so a cell tied to the wrong
      // year's field shows.
      for (std::size_t y = 0; y < fam.years.size(); ++y) TypeInto(d, fam.years[y][0], QString::number(100 * (y + 1)));
    };
    Launch(view.Host(), fam.name, declaration.at(At(fam)), [&](CTemplateDlg& d) {
      typeAll(d);
      Press(d, ui::IDCANCEL);
    });
    EXPECT_EQ(declaration.bytes, before);
    Launch(view.Host(), fam.name, declaration.at(At(fam)), [&](CTemplateDlg& d) {
      typeAll(d);
      Press(d, ui::IDOK);
    });
    std::vector<std::uint8_t> expected = before;
    salpen::Holder.set(expected.data() + At(fam), 3);
    for (std::size_t y = 0; y < fam.years.size(); ++y)
      salpen::Year(static_cast<int>(y)).set(expected.data() + At(fam), 100.0 * static_cast<double>(y + 1));
    EXPECT_EQ(declaration.bytes, expected);
  }
}

// The rows use different years: 10 in the first year of the first row, 20 in the second year of
// the second. After the move the first row has to hold 0 and 20, so an amount left over from the
// old row would be seen.
TEST_F(Pending, ClearingTheFirstHolderMovesTheSecondRowUp) {
  for (const Family& fam : kFamilies) {
    SCOPED_TRACE(fam.name);
    Clear(fam);
    salpen::Holder.set(Row(fam, 0), 2);
    salpen::Year(0).set(Row(fam, 0), 10.0);
    salpen::Holder.set(Row(fam, 1), 3);
    salpen::Year(1).set(Row(fam, 1), 20.0);
    Launch(view.Host(), fam.name, declaration.at(At(fam)), [&](CTemplateDlg& d) {
      QWidget* holder = d.GetDlgItem(fam.holders[0]);
      holder->setFocus();
      QTest::keyClick(holder, Qt::Key_Delete);
      // The row moves up when the emptied holder cell is left; the cells are checked before OK,
      // the stored bytes after it.
      QTest::keyClick(holder, Qt::Key_Tab);
      EXPECT_EQ(d.Edit(fam.holders[0])->text().trimmed(), QStringLiteral("CÓNYUGE"));
      EXPECT_EQ(d.Edit(fam.years[1][0])->text(), QStringLiteral("20,00"));
      EXPECT_FALSE(d.GetDlgItem(fam.years[0][1])->isEnabled()) << "the second row is free";
      Press(d, ui::IDOK);
    });
    EXPECT_EQ(salpen::Holder.get(Row(fam, 0)), 3);
    EXPECT_EQ(salpen::Year(0).get(Row(fam, 0)), 0.0);
    EXPECT_EQ(salpen::Year(1).get(Row(fam, 0)), 20.0);
    EXPECT_EQ(salpen::Holder.get(Row(fam, 1)), 0);
  }
}

// Each stored 50 of the common row (holder 1) reads 25,00, and the 80 of holder 3 is not shown. As
// the cells hold halves and leave a row out, writing them back on OK would damage the stored
// amounts.
TEST_F(Pending, TheDeclarantsViewShowsACommonRowHalvedAndChangesNothing) {
  view.Show(2);
  for (const Family& fam : kFamilies) {
    SCOPED_TRACE(fam.name);
    Clear(fam);
    salpen::Holder.set(Row(fam, 0), 1);
    for (std::size_t y = 0; y < fam.years.size(); ++y) salpen::Year(static_cast<int>(y)).set(Row(fam, 0), 50.0);
    salpen::Holder.set(Row(fam, 1), 3);
    salpen::Year(0).set(Row(fam, 1), 80.0);
    const std::vector<std::uint8_t> before = declaration.bytes;
    Launch(view.Host(), fam.name, declaration.at(At(fam)), [&](CTemplateDlg& d) {
      EXPECT_EQ(d.Edit(fam.holders[0])->text().trimmed(), QStringLiteral("DECLARANTE"));
      for (const std::vector<int>& year : fam.years) EXPECT_EQ(d.Edit(year[0])->text(), QStringLiteral("25,00"));
      EXPECT_EQ(d.Edit(fam.years[0][1])->text(), QString()) << "the spouse's row is not shown";
      EXPECT_FALSE(d.GetDlgItem(fam.years[0][0])->isEnabled());
      Press(d, ui::IDOK);
    });
    EXPECT_EQ(messages.Codes().back(), QStringLiteral("100R025"));
    EXPECT_EQ(declaration.bytes, before);
  }
}

// The variant shifts the labels by two years but not the storage: the third label ends in 2000 or
// 2002, and the third amount lands in Year(2) both times.
TEST_F(Pending, TheSecondVariantOfTheThreeYearDialogLabelsItsYearsFrom2000) {
  const Family& fam = kFamilies[1];
  Clear(fam);
  struct Case {
    const char* descriptor;
    const char* first;
  };
  for (const Case c : {Case{"IDD_SALPENEMPLEO", "1998"}, Case{"IDD_SALPENEMPLEO*2", "2000"}}) {
    // Cleared for each variant, so that the 7 found after the second launch cannot be left from
    // the first.
    Clear(fam);
    Launch(view.Host(), c.descriptor, declaration.at(At(fam)), [&](CTemplateDlg& d) {
      EXPECT_TRUE(d.Item<QLabel>(24641)->text().endsWith(QLatin1String(c.first))) << c.descriptor;
      EXPECT_TRUE(d.Item<QLabel>(24643)->text().endsWith(QString::number(std::atoi(c.first) + 2)));
      TypeInto(d, fam.holders[0], QStringLiteral("D"));
      TypeInto(d, fam.years[2][0], QStringLiteral("7"));
      Press(d, ui::IDOK);
    });
    EXPECT_EQ(salpen::Year(2).get(Row(fam, 0)), 7.0) << "the same field in both variants";
  }
}

TEST_F(Pending, TheLegendShowsForAHolderCellAndGoesOrStaysForAnAmount) {
  for (const Family& fam : kFamilies) {
    Clear(fam);
    Launch(view.Host(), fam.name, declaration.at(At(fam)), [&](CTemplateDlg& d) {
      auto* legend = d.Item<QLabel>(annex::CPendingRowsDlg::kLegend);
      d.GetDlgItem(fam.holders[0])->setFocus();
      EXPECT_FALSE(legend->text().isEmpty()) << fam.name;
      // The holder is typed first because the amounts of a row without a holder are disabled, and
      // a disabled widget takes no focus.
      TypeInto(d, fam.holders[0], QStringLiteral("D"));
      d.GetDlgItem(fam.years[0][0])->setFocus();
      EXPECT_EQ(legend->text().isEmpty(), !fam.keepsLegend) << fam.name;
    });
  }
}

}  // namespace

// ---------------------------------------------------------------- research and other modalities

namespace {

namespace sc = annex::salpencartuja;
const std::size_t kResearchAt = f100::SectionQ.offset + f100::sec_q::PendingResearchArea.off;

// The tests treat records 0 to 3 as two pairs, 0 with 1 and 2 with 3. SetUp empties the block,
// Give fills the holder and first year of one record, and after a launch the tests read the
// records back or compare the whole declaration.
class PendingPairs : public AnnexTest {
 protected:
  void SetUp() override {
    AnnexTest::SetUp();
    std::fill_n(declaration.at(kResearchAt), sc::kBlockSize, 0);
  }
  std::uint8_t* Record(int k) { return declaration.at(kResearchAt + sc::kRecordSize * k); }
  void Give(int k, int holder, double first) {
    sc::Holder.set(Record(k), static_cast<std::uint8_t>(holder));
    sc::Year(0).set(Record(k), first);
  }
  qxtest::MemberView view{1, kCouple};
  annextest::FixtureDeclaration declaration;
};

// Works in the second pair while the first is empty, so neither pair waits for the other. A holder
// in record 2 opens the holder cell of record 3, but not its amounts, as record 3 still has no
// holder.
TEST_F(PendingPairs, TheSecondRecordOfAPairOpensOnlyAfterTheFirstAndOkWritesThem) {
  std::vector<std::uint8_t> expected = declaration.bytes;
  // The base was copied after SetUp emptied the block, so only two fields may differ: D as holder
  // 2, and 40 in the fourth year of record 2.
  sc::Holder.set(expected.data() + kResearchAt + 2 * sc::kRecordSize, 2);
  sc::Year(3).set(expected.data() + kResearchAt + 2 * sc::kRecordSize, 40.0);
  Launch(view.Host(), "IDD_SALPENCARTUJA", declaration.at(kResearchAt), [&](CTemplateDlg& d) {
    EXPECT_FALSE(d.GetDlgItem(CSalpencartujaDlg::HolderCell(3))->isEnabled());
    EXPECT_FALSE(d.GetDlgItem(CSalpencartujaDlg::AmountCell(2, 0))->isEnabled());
    TypeInto(d, CSalpencartujaDlg::HolderCell(2), QStringLiteral("D"));
    EXPECT_TRUE(d.GetDlgItem(CSalpencartujaDlg::HolderCell(3))->isEnabled());
    EXPECT_FALSE(d.GetDlgItem(CSalpencartujaDlg::AmountCell(3, 0))->isEnabled());
    TypeInto(d, CSalpencartujaDlg::AmountCell(2, 3), QStringLiteral("40"));
    Press(d, ui::IDOK);
  });
  EXPECT_EQ(declaration.bytes, expected);
}

TEST_F(PendingPairs, BlankingTheFirstHolderMovesTheSecondRecordUp) {
  Give(0, 2, 10.0);
  Give(1, 3, 30.0);
  Launch(view.Host(), "IDD_SALPENCARTUJA", declaration.at(kResearchAt), [&](CTemplateDlg& d) {
    QWidget* holder = d.GetDlgItem(CSalpencartujaDlg::HolderCell(0));
    holder->setFocus();
    QTest::keyClick(holder, Qt::Key_Delete);
    QTest::keyClick(holder, Qt::Key_Tab);
    EXPECT_EQ(d.Edit(CSalpencartujaDlg::HolderCell(0))->text().trimmed(), QStringLiteral("CÓNYUGE"));
    // Expected closed although the first record now has a holder, the spouse; in the test above, a
    // D in the first record opened the second.
    EXPECT_FALSE(d.GetDlgItem(CSalpencartujaDlg::HolderCell(1))->isEnabled());
    EXPECT_FALSE(d.GetDlgItem(CSalpencartujaDlg::AmountCell(1, 0))->isEnabled());
    Press(d, ui::IDOK);
  });
  EXPECT_EQ(sc::Holder.get(Record(0)), 3);
  EXPECT_EQ(sc::Year(0).get(Record(0)), 30.0);
  // The second record has to be emptied after the move, or the spouse's 30 would be stored twice.
  EXPECT_EQ(sc::Holder.get(Record(1)), 0);
  EXPECT_EQ(sc::Year(0).get(Record(1)), 0.0);
}

// A member's record is shown in the first place of its pair even if it is stored in the second:
// for member 2 the first cell reads 20,00, from record 1, while record 0 holds the spouse's 30.
// This shift is for display only, so OK has to leave the bytes as they were.
TEST_F(PendingPairs, AMemberViewShowsOnlyTheMembersRecordsAndWritesNothing) {
  Give(0, 3, 30.0);  // the spouse's, first place of research
  Give(1, 2, 20.0);  // the declarant's, second place
  Give(2, 2, 22.0);  // the declarant's, first place of other modalities
  Give(3, 3, 33.0);
  const std::vector<std::uint8_t> before = declaration.bytes;
  struct Case {
    int member;
    std::array<const char*, 4> shown;  // the first year of each record
  };
  for (const Case c : {Case{2, {"20,00", "", "22,00", ""}}, Case{3, {"30,00", "", "33,00", ""}}, Case{4, {"", "", "", ""}}}) {
    SCOPED_TRACE(c.member);
    view.Show(c.member);
    // Member 4 is marked as existing for the last case, where no record has that holder and all
    // four places have to be empty.
    view.SetExists(4, true);
    Launch(view.Host(), "IDD_SALPENCARTUJA", declaration.at(kResearchAt), [&](CTemplateDlg& d) {
      for (int k = 0; k < sc::kRecords; ++k)
        EXPECT_EQ(d.Edit(CSalpencartujaDlg::AmountCell(k, 0))->text(), QString::fromLatin1(c.shown[static_cast<std::size_t>(k)])) << k;
      EXPECT_FALSE(d.GetDlgItem(CSalpencartujaDlg::HolderCell(0))->isEnabled());
      Press(d, ui::IDOK);
    });
    EXPECT_EQ(declaration.bytes, before);
  }
}

}  // namespace
