// Page 10 of form 100: the reductions of the tax base, its four row areas, the contribution links,
// the holder rules of the pension rows and the continuation sheet of the disabled persons' rows.
#include <QTest>

#include "support/handed.h"
#include "blocks/form100_j.h"
#include "forms/pages/ord010.h"
#include "page_rows_fixture.h"

namespace formstest {
namespace {

namespace j = f100::sec_j;
// Checks page 210 against the form block: where the boxes are bound, which rows open as holders
// are set, what typing or an annex's return stores, and how the disabled persons' rows scroll and
// spread over a second sheet. Holders and amounts written straight into the block take effect at
// the next Show; TypeHolder and TypeText go through the page instead, so its checks run. Positions
// count from 1, while GoToBox takes an index from 0.
constexpr std::size_t kJ = f100::SectionJ.offset, kK = f100::SectionK.offset;

class Ord010 : public RowPageTest {
 protected:
  Ord010() : RowPageTest(210) {}
  forms::CPage100& Page() { return static_cast<forms::CPage100&>(*view); }
  forms::CScrollRowTable* Table(int id) { return static_cast<forms::CBindingTableList*>(view->BoxList())->Table(id); }
  forms::CRowTableButtons& RowButtons() { return *forms::RowButtonsOf(*view); }
  std::uint8_t& PensionHolder(int row) { return *At(kJ + j::pensionRow(row)); }
  std::uint8_t& DisabledHolder(int row) { return *At(kJ + j::disabledRow(row)); }
};

struct Ord010Field {
  int position;
  std::size_t offset;
};

TEST_F(Ord010, BindsEveryTotalAndBaseToItsFieldAndTheRowsToTheirTables) {
  *At(f100::Personal.offset) = 1;
  // The 1 set in the personal record opens box 19; with 0 or 3 the box is unbound and its check
  // below would fail.
  forms::CFormView& page = Show();
  EXPECT_EQ(page.GetPageClassName(), "ORD010");
  ASSERT_EQ(page.GetBoxCount(), 67);
  for (const Ord010Field& f : {Ord010Field{18, kJ + 616}, Ord010Field{19, kJ + 656}, Ord010Field{28, kJ + 1040}, Ord010Field{38, kJ + 1152},
                         Ord010Field{39, kJ + 1192}, Ord010Field{40, kK}, Ord010Field{47, kK + 280}, Ord010Field{48, kK + 320},
                         Ord010Field{49, kK + 392}, Ord010Field{50, kK + 464}, Ord010Field{57, kK + 744},
                         Ord010Field{66, f100::Family.offset + 105}})
    EXPECT_EQ(Data(f.position), At(f.offset)) << f.position;
  // The annex inputs start 40 bytes after the amount they belong to: 656 and 696 for box 19, 1192
  // and 1232 for box 39.
  for (const Ord010Field& f : {Ord010Field{19, kJ + 696}, Ord010Field{39, kJ + 1232}, Ord010Field{48, kK + 360}, Ord010Field{49, kK + 432}})
    EXPECT_EQ(Option(f.position), At(f.offset)) << f.position;
  for (int p : {3, 64, 65, 67}) EXPECT_EQ(Data(p), nullptr) << p;
  // The page header: the NIF and the name of the member shown, kept by the document.
  {
    auto& renta = dynamic_cast<doc::CRentaDoc&>(*document);
    EXPECT_EQ(Data(1), renta.HeaderIdentificationData());
    EXPECT_EQ(Data(2), renta.HeaderIdentificationData() + 9);
  }

  // Row boxes: position -> (table, row, cell).
  struct RowCell {
    int position, table, row, cell;
  };
  // Boxes per row differ by table: seven in 996, four in 997, three in 998 and 999. Box 17 is 4 +
  // 7 + 6, box 27 is 20 + 4 + 3.
  for (const RowCell& c : {RowCell{4, 996, 0, 0}, RowCell{5, 996, 0, 1}, RowCell{6, 996, 0, 2},
                           RowCell{7, 996, 0, 3}, RowCell{10, 996, 0, 6}, RowCell{11, 996, 1, 0},
                           RowCell{17, 996, 1, 6}, RowCell{20, 997, 0, 0}, RowCell{23, 997, 0, 3},
                           RowCell{27, 997, 1, 3}, RowCell{29, 998, 0, 0}, RowCell{37, 998, 2, 2},
                           RowCell{58, 999, 0, 0}, RowCell{63, 999, 1, 2}})
    EXPECT_EQ(Data(c.position), Table(c.table)->GetCell(c.row, c.cell)) << c.position;
}

TEST_F(Ord010, ContributionBoxesHandTheirAnnexTheRowsBlockHolderAndSize) {
  forms::CFormView& page = Show();
  forms::CScrollRowTable* pensions = Table(996);
  struct Link {
    int position;
    forms::CScrollRowTable* table;
    int row, cell;
    std::int32_t size;
  };
  // Cells 10 and 11 of a pension row and cell 7 of a disabled row lie beyond the cells bound to
  // boxes; they are the blocks the annexes work on. Boxes 5 and 7 share cell 10, boxes 6 and 8
  // cell 11.
  for (const Link& l : {Link{5, pensions, 0, 10, 16}, Link{7, pensions, 0, 10, 16}, Link{6, pensions, 0, 11, 16},
                        Link{8, pensions, 0, 11, 16}, Link{14, pensions, 1, 10, 16}, Link{15, pensions, 1, 11, 16},
                        Link{22, Table(997), 0, 7, 48}, Link{27, Table(997), 1, 7, 48}}) {
    const auto* link = static_cast<const ui::AnnexPointerList*>(Option(l.position));
    ASSERT_NE(link, nullptr) << l.position;
    EXPECT_EQ(qxtest::At(link->block), l.table->GetCell(l.row, l.cell)) << l.position;
    EXPECT_EQ(qxtest::At(link->item1), l.table->GetCell(l.row, 0)) << l.position;
    EXPECT_EQ(link->block.Width(), static_cast<std::size_t>(l.size)) << l.position;
  }
  // A rebind leaves no link of the first bind behind.
  page.BoxList()->BindPageData(1);
  EXPECT_EQ(qxtest::At(static_cast<const ui::AnnexPointerList*>(Option(5))->block), Table(996)->GetCell(0, 10));
}

TEST_F(Ord010, SpouseSchemesOnlyForTheTwoDeclarationsOfAMarriage) {
  for (std::uint8_t kind : {1, 2, 3, 0}) {
    *At(f100::Personal.offset) = kind;
    Show();
    const bool open = kind == 1 || kind == 2;
    // For kinds 3 and 0 the box is not just read-only: it loses its binding, so an amount left at
    // 656 is not shown.
    EXPECT_EQ(ReadOnly(19), !open) << int(kind);
    EXPECT_EQ(Data(19), open ? At(kJ + 656) : nullptr) << int(kind);
  }
}

TEST_F(Ord010, RowsOpenAsTheirHoldersAreSet) {
  Show();
  // Empty: only the first holder of each area takes input.
  for (int p : {5, 6, 7, 8, 9, 10, 11, 12, 21, 22, 23, 24, 30, 31, 32}) EXPECT_TRUE(ReadOnly(p)) << p;
  for (int p : {4, 20, 29}) EXPECT_FALSE(ReadOnly(p)) << p;
  PensionHolder(0) = 2;
  DisabledHolder(0) = 3;
  *At(kJ + j::kFurtherRows) = 2;
  Show();
  // A holder opens its own row and the holder box of the next: 11, 24 and 32. A row whose
  // predecessor is empty stays shut, which is why 35, the third row's holder, is closed.
  for (int p : {5, 6, 7, 8, 11, 22, 23, 24, 30, 31, 32}) EXPECT_FALSE(ReadOnly(p)) << p;
  for (int p : {9, 10, 12, 13, 21, 25, 26, 33, 35}) EXPECT_TRUE(ReadOnly(p)) << p;
}

TEST_F(Ord010, TwoPensionRowsNeverShareAHolder) {
  PensionHolder(0) = 2;
  Show();
  // The first row already has holder 2, so the same holder in the second is undone both in the
  // block and in the box; 3 is free and is kept.
  TypeHolder(11, 2);
  EXPECT_EQ(PensionHolder(1), 0);
  EXPECT_EQ(Byte(11), 0);
  bool sawSectionA = false;
  host->onCheck = [&](int, void* value) {
    sawSectionA = std::memcmp(value, At(f100::SectionA.offset), f100::SectionA.size) == 0;
  };
  TypeHolder(11, 3);
  EXPECT_EQ(PensionHolder(1), 3);
  ASSERT_FALSE(host->fieldChecks.empty());
  EXPECT_EQ(host->fieldChecks.back().first, forms::ORD010::kPensionHoldersCheck);
  EXPECT_TRUE(sawSectionA) << "the check reads section A";
}

TEST_F(Ord010, AListRowFollowsItsHolderBox) {
  // The compensatory pensions and the contributions carried forward: a holder typed is stored, a
  // holder cleared drops the row and the next record moves up.
  struct Case {
    int position;
    std::size_t area;
  };
  // Record 0 starts as holder 2 with 10, record 1 as holder 3 with 20. Typing 4 must keep the 10
  // with it; after typing 0 the first slot reads 3 and 20, and the second holder is 0, so the
  // moved record is not there twice.
  for (const Case& c : {Case{29, kJ + j::kFurtherRows}, Case{58, kK + 784}}) {
    for (int i = 0; i < 2; ++i) {
      std::uint8_t* record = At(c.area + 24 * static_cast<std::size_t>(i));
      record[0] = static_cast<std::uint8_t>(2 + i);
      blocks::F64{16}.set(record, 10.0 * (i + 1));
    }
    Show();
    TypeHolder(c.position, 4);
    EXPECT_EQ(*At(c.area), 4) << c.position;
    EXPECT_EQ(blocks::F64{c.area + 16}.get(Block()), 10.0) << c.position;
    TypeHolder(c.position, 0);
    EXPECT_EQ(*At(c.area), 3) << c.position;
    EXPECT_EQ(blocks::F64{c.area + 16}.get(Block()), 20.0) << c.position;
    EXPECT_EQ(*At(c.area + 24), 0) << c.position;
  }
}

TEST_F(Ord010, AContributionAnnexCommitsItsRowAndReloadsEveryRow) {
  PensionHolder(1) = 3;
  DisabledHolder(0) = 2;
  Show();
  struct Case {
    int position;
    std::size_t stored;
  };
  // An amount the annex left in the row's working copy reaches the block through the page.
  for (const Case& c : {Case{14, kJ + j::pensionRow(1) + 16}, Case{22, kJ + j::disabledRow(0) + 64}}) {
    qxtest::StoreAmount(Box(c.position), 75.0);
    EXPECT_EQ(view->OnBoxSubDialogValue(c.position), 0);
    EXPECT_EQ(blocks::F64{c.stored}.get(Block()), 75.0) << c.position;
  }
}

TEST_F(Ord010, ARefusedRecipientNifIsEmptiedAndTheRowReloaded) {
  *At(kJ + j::kFurtherRows) = 2;
  Show();
  Page().GoToBox(29);
  QApplication::processEvents();
  host->checkResult = 0;
  host->checkedWidth = 9;
  // The callback acts as a refusing check: it blanks the nine bytes it is given, and the result of
  // 0 reports the refusal.
  host->onCheck = [](int, void* value) { std::memset(value, ' ', 9); };
  TypeText(30, "X1234567Z", 9);
  ASSERT_FALSE(host->fieldChecks.empty());
  EXPECT_EQ(host->fieldChecks.back().first, forms::ORD010::kNifCheck);
  EXPECT_EQ(host->checkedValues.back(), "X1234567Z");
  // The count of 2 makes NUL one of the characters skipped, so blanks and zeros both pass as
  // empty.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(At(kJ + j::kFurtherRows + 1)), 9).find_first_not_of(" \0", 0, 2),
            std::string::npos);
}

TEST_F(Ord010, ThirdDisabledRecordMakesAContinuationSheet) {
  struct Case {
    int member;
    std::uint8_t holders[4];
    int sheets;
  };
  // Two records fit a sheet, and for members 2 and 3 just their own count here. Holders 3, 2, 3
  // give member 3 two records and no continuation; 3, 3, 3, 2 give three and one continuation. For
  // member 1 the holders 2, 3, 2 count together.
  for (const Case& c : {Case{1, {2, 3, 0, 0}, 0}, Case{1, {2, 3, 2, 0}, 1}, Case{3, {3, 2, 3, 0}, 0},
                        Case{3, {3, 3, 3, 2}, 1}, Case{2, {1, 2, 1, 2}, 0}}) {
    for (int r = 0; r < 4; ++r) DisabledHolder(r) = c.holders[r];
    Show(c.member);
    forms::CPageBoxList& list = *view->BoxList();
    ASSERT_TRUE(list.SelectSheet(1, 1));
    EXPECT_EQ(list.continuationSheets, c.sheets) << c.member;
    EXPECT_EQ(Data(3) != nullptr, c.sheets == 1) << c.member;
    EXPECT_EQ(list.SelectSheet(2, 1), c.sheets == 1) << c.member;
  }
}

TEST_F(Ord010, ContinuationSheetShowsTheThirdAndFourthRecordsUnderItsTitle) {
  // The holders run 2, 3, 2, 3. Records 0 and 2 hold the same one, so FirstVisible is what proves
  // that the second sheet starts at record 2.
  for (int r = 0; r < 4; ++r) DisabledHolder(r) = static_cast<std::uint8_t>(2 + r % 2);
  Show();
  forms::CPageBoxList& list = *view->BoxList();
  ASSERT_TRUE(list.SelectSheet(1, 1));
  EXPECT_EQ(Byte(3), '1');
  ASSERT_TRUE(list.SelectSheet(2, 1));
  EXPECT_EQ(Data(3), nullptr);
  EXPECT_EQ(Byte(20), 2);  // record 2
  EXPECT_EQ(Table(997)->FirstVisible(), 2);
  for (int p : {4, 18, 19, 28, 30, 40, 57, 58}) EXPECT_EQ(Data(p), nullptr) << p;
  ASSERT_NE(Data(67), nullptr);
  EXPECT_EQ(ShownText(67), "HOJA COMPLEMENTARIA");
  EXPECT_FALSE(list.SelectSheet(3, 1));
  // A refused sheet also leaves the title unbound.
  EXPECT_EQ(Data(67), nullptr);
}

TEST_F(Ord010, F4ScrollsTheDisabledRowsOnlyFromTheirBoxes) {
  for (int r = 0; r < 3; ++r) DisabledHolder(r) = 2;
  Show();
  RowButtons().Update();
  QToolButton* next = RowButtons().Button(997, 0);
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->isEnabled());
  Page().GoToBox(29);  // position 30: another area
  QApplication::processEvents();
  Page().HandleNavigationKey(Qt::Key_F4, Qt::NoModifier);
  EXPECT_EQ(Table(997)->FirstVisible(), 0);
  Page().GoToBox(21);  // position 22
  QApplication::processEvents();
  ASSERT_NE(Page().Editor(), nullptr);
  ASSERT_EQ(Page().Editor()->GetDlgCtrlID(), 22);
  // Two rows are shown, so with three records the window moves from 0 to 1 to 2. At 2 it holds
  // record 2 and the empty record 3, and a further F4 must not move it.
  Page().HandleNavigationKey(Qt::Key_F4, Qt::NoModifier);
  EXPECT_EQ(Table(997)->FirstVisible(), 1);
  Page().HandleNavigationKey(Qt::Key_F4, Qt::NoModifier);
  EXPECT_EQ(Table(997)->FirstVisible(), 2);
  EXPECT_FALSE(next->isEnabled()) << "the window shows an empty row";
  Page().HandleNavigationKey(Qt::Key_F4, Qt::NoModifier);
  EXPECT_EQ(Table(997)->FirstVisible(), 2);
  EXPECT_TRUE(RowButtons().Button(997, 1)->isEnabled());
  SaveImage("ORD010");
}

}  // namespace
}  // namespace formstest
