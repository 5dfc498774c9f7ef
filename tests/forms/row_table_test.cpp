// Row tables over the form-100 block: the window, the member filter, the row events, and a page
// box list paging its rows onto continuation sheets and back.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "blocks/form100.h"
#include "data/doc/declaration_model.h"
#include "support/member_view.h"
#include "forms/view/form_views.h"
#include "forms/view/row_table.h"
#include "support/bound_box.h"

namespace {

using forms::CScrollRowTable;
using forms::FindRowTableModel;
using forms::RowTableModel;

// Checks the row tables, which show a few records of a form-100 array through a scrolling window,
// and the page list that ties such rows to boxes. Tests fill raw records, build a table over the
// block, give it the declaration, and then scroll, filter or edit. Cells are addressed by visible
// row, not by record, and an edited cell reaches the declaration only through a row event.
// Household supplies the members and the shown member that decide which records are visible.
// Amounts are doubles copied bytewise, since a byte pointer into a block promises no alignment.
double Amount(const std::uint8_t* p) {
  double v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void SetAmount(std::uint8_t* p, double v) { std::memcpy(p, &v, sizeof v); }

// A household and a shown member for the program-wide state, restored afterwards.
class Household {
 public:
  // The body runs once published_ is built, so the model exists when the household and then the
  // shown member are set on it.
  Household(std::array<std::uint8_t, 5> members, int shown) : members_(members), shown_(shown) {
    published_.Model().SetHousehold(members_, false);
    published_.Model().SetShownMember(shown_, 0);
  }
  // Changes the member on the declaration already published, so a list built earlier can be told
  // to take up the change.
  void Show(int member) {
    shown_ = member;
    published_.Model().SetShownMember(shown_, 0);
  }
  doc::DeclarationRef Declaration() { return published_.Declaration(); }

 private:
  std::array<std::uint8_t, 5> members_;
  int shown_;
  qxtest::PublishedDeclaration published_;
};

// Each test gets a fresh fixture, so its block starts zeroed and a record that was not filled has
// holder 0 and counts as empty.
class RowTables : public ::testing::Test {
 protected:
  // ORD008A: 15 records of 24 bytes (holder, two amounts at +8 and +16), 3 visible rows.
  const RowTableModel& model = *FindRowTableModel("ORD008A");
  std::vector<std::uint8_t> block = std::vector<std::uint8_t>(f100::kBlockSize);

  // Record 4, for example, starts 4 * 24 = 96 bytes into the area. The index is not checked and
  // must stay within 0 to 14.
  std::uint8_t* Record(int i) { return block.data() + model.area + static_cast<std::size_t>(i * model.recordSize); }
  // Writes the holder byte and the two amounts only; bytes 1 to 7 of the record keep what they
  // had.
  void Fill(int i, std::uint8_t holder, double a, double b) {
    Record(i)[0] = holder;
    SetAmount(Record(i) + 8, a);
    SetAmount(Record(i) + 16, b);
  }
  // The records filled, loaded as the block of the household's declaration: a table over it
  // writes through its model.
  doc::DeclarationModel& Publish(Household& h) {
    doc::DeclarationModel& declaration = *h.Declaration().Model();
    declaration.Load(block);
    return declaration;
  }
  // Same address arithmetic as Record, but over the declaration's block. Tests of writing must
  // look here, since the fixture's own block only supplied the starting data.
  const std::uint8_t* Stored(const doc::DeclarationModel& declaration, int i) const {
    return declaration.Block().data() + model.area + static_cast<std::size_t>(i * model.recordSize);
  }
};

// Guards the hand-written offsets of the models: a wrong one would make a table read or write a
// neighbouring record or run past the block.
TEST(RowTableModels, EveryAreaLiesInsideItsBlockAndCellsInsideTheRecord) {
  ASSERT_EQ(forms::RowTableModels().size(), 21u);
  for (const RowTableModel& m : forms::RowTableModels()) {
    SCOPED_TRACE(std::string(m.name));
    EXPECT_LE(m.area + static_cast<std::size_t>(m.capacity * m.recordSize), f100::kBlockSize);
    EXPECT_LE(m.visibleRows, m.capacity);
    for (const forms::RowCellRange& c : m.cells) {
      // This is the start of the last cell in the range: offset 8, step 8 and count 2 give 16,
      // which must lie inside the record.
      EXPECT_LE(c.offset + c.step * (c.count - 1), m.recordSize - 1);
      // A text ends where the next cell begins, at the latest.
      EXPECT_LE(c.offset + c.width, m.recordSize) << c.first;
      for (const forms::RowCellRange& other : m.cells)
        for (int k = 0; c.width > 0 && k < other.count; ++k) {
          const int at = other.offset + other.step * k;
          // A cell may start exactly where the text starts, which lets the text be compared with
          // itself, or right behind it. A text of width 4 at offset 1 fills bytes 1 to 4, so 5 is
          // the next free start.
          EXPECT_FALSE(at > c.offset && at < c.offset + c.width) << "cell " << other.first + k << " inside text " << c.first;
        }
      EXPECT_TRUE(!c.trimmed || c.width > 0) << c.first;
    }
    // Halved amounts are doubles of 8 bytes each, so the range ends at offset + 8 * count.
    for (const forms::RowAmountRange& h : m.halved) EXPECT_LE(h.offset + 8 * h.count, m.recordSize);
  }
  EXPECT_EQ(FindRowTableModel("ORD002")->area, 10536u);
  EXPECT_EQ(FindRowTableModel("ORD008D")->area, 49768u);
  EXPECT_EQ(FindRowTableModel("ORD010D")->area, 65688u);
  EXPECT_EQ(FindRowTableModel("ORD099"), nullptr);
}

// Records 1 to 3 are left empty, yet Count is 15: without a member filter it is the capacity of
// the array, not the number of filled records.
TEST_F(RowTables, FreshTableShowsTheFirstRowsOfTheWholeArray) {
  Household h({1, 1, 0, 0, 0}, 1);
  Fill(0, 2, 10, 1);
  Fill(4, 2, 40, 4);
  CScrollRowTable t(model, block);
  t.SetDeclaration(h.Declaration(), false);
  EXPECT_EQ(t.Count(), 15);
  EXPECT_EQ(t.FirstVisible(), 0);
  EXPECT_EQ(Amount(t.GetCell(0, 1)), 10);
  EXPECT_EQ(t.GetCell(3, 1), nullptr);  // only three visible rows
  EXPECT_EQ(t.GetCell(0, 3), nullptr);  // no such cell
}

// Direction 0 moves the window down and 1 moves it up. With four filled records and three visible
// rows, the first row can go from 0 to 1 to 2; there the window covers records 2 to 4, and 4 is
// empty.
TEST_F(RowTables, ScrollMovesOnlyOverFilledRowsAndStopsAtTheEnds) {
  Household h({1, 1, 0, 0, 0}, 1);
  for (int i = 0; i < 4; ++i) Fill(i, 2, i + 1, 0);
  CScrollRowTable t(model, block);
  t.SetDeclaration(h.Declaration(), false);
  EXPECT_FALSE(t.CanScroll(1));
  t.Scroll(1);
  EXPECT_EQ(t.FirstVisible(), 0);
  EXPECT_TRUE(t.CanScroll(0));
  t.Scroll(0);
  EXPECT_EQ(t.FirstVisible(), 1);
  EXPECT_EQ(Amount(t.GetCell(0, 1)), 2);
  EXPECT_TRUE(t.CanScroll(0));
  t.Scroll(0);  // the window now ends on the first empty record, where a new item is typed
  EXPECT_FALSE(t.CanScroll(0));
  EXPECT_TRUE(t.CanScroll(1));
  // A full array stops with the window on its last record.
  for (int i = 0; i < 15; ++i) Fill(i, 2, i + 1, 0);
  CScrollRowTable full(model, block);
  full.SetDeclaration(h.Declaration(), false);
  // Twenty attempts are more than the 12 steps available (15 records less 3 visible), so the
  // surplus calls test that the window stays put.
  for (int k = 0; k < 20; ++k) full.Scroll(0);
  EXPECT_EQ(full.FirstVisible(), 12);
  EXPECT_FALSE(full.CanScroll(0));
}

// Holder 1 is common, 2 the declarant, 3 the spouse and 4 the first child. For the spouse, records
// 1 and 2 move up to rows 0 and 1, and the common amounts 100 and 10 become 50 and 5.
TEST_F(RowTables, SpouseSeesOwnAndHalvedCommonRecordsPackedAndMarkedAsDeclarant) {
  Household h({1, 1, 1, 1, 0}, 3);
  Fill(0, 2, 100, 10);  // declarant
  Fill(1, 1, 100, 10);  // common
  Fill(2, 3, 50, 6);    // spouse
  Fill(3, 4, 70, 8);    // child 1
  CScrollRowTable t(model, block);
  t.SetDeclaration(h.Declaration(), false);
  t.SetOwnerFilterAndRefresh(3);
  EXPECT_EQ(t.Count(), 2);
  EXPECT_EQ(t.GetCell(0, 0)[0], 2);
  EXPECT_EQ(Amount(t.GetCell(0, 1)), 50);  // the common record halved
  EXPECT_EQ(Amount(t.GetCell(0, 2)), 5);
  EXPECT_EQ(Amount(t.GetCell(1, 1)), 50);  // the spouse's own
  EXPECT_EQ(Amount(t.GetCell(1, 2)), 6);
  EXPECT_EQ(t.GetCell(2, 0)[0], 0);
  // The new filter starts again from the block's records, not from the rows left by the previous
  // one; otherwise the child's record, dropped for the spouse, could not reappear.
  t.SetOwnerFilterAndRefresh(4);  // a child never sees common records
  EXPECT_EQ(t.Count(), 1);
  EXPECT_EQ(Amount(t.GetCell(0, 1)), 70);
  EXPECT_EQ(Amount(Record(1) + 8), 100);  // the block is untouched
}

// The third household entry, set where the spouse's share is tested, is 0 here. The common record
// keeps its holder 1 and its whole 100, and Count stays at 15 instead of shrinking to the matching
// records.
TEST_F(RowTables, DeclarantAloneSeesEverythingUnchanged) {
  Household h({1, 1, 0, 0, 0}, 2);
  Fill(0, 1, 100, 10);
  CScrollRowTable t(model, block);
  t.SetDeclaration(h.Declaration(), false);
  t.SetOwnerFilterAndRefresh(2);
  EXPECT_EQ(t.Count(), 15);
  EXPECT_EQ(t.GetCell(0, 0)[0], 1);
  EXPECT_EQ(Amount(t.GetCell(0, 1)), 100);
}

TEST_F(RowTables, DeleteOfAnEmptiedRowPacksTheArrayAndWritesEveryRecord) {
  Household h({1, 1, 0, 0, 0}, 1);
  for (int i = 0; i < 15; ++i) Fill(i, 2, i + 1, 0);
  doc::DeclarationModel& d = Publish(h);
  CScrollRowTable t(model, d.Block());
  t.SetDeclaration(h.Declaration(), true);
  // Taken after loading and building the table, so the difference below counts only what the row
  // event writes.
  const std::uint64_t revision = d.Revision();
  t.GetCell(0, 0)[0] = 0;  // the user emptied the holder of row 0
  // Event 4 deletes a row only if its holder is empty. Amounts 2 to 15 move to records 0 to 13,
  // and record 14 must be blanked, or the last item would appear twice.
  t.OnCellChange(0, 4, 0);
  EXPECT_EQ(d.Revision(), revision + 1) << "the records moved up are one change";
  for (int i = 0; i < 14; ++i) EXPECT_EQ(Amount(Stored(d, i) + 8), i + 2) << i;
  EXPECT_EQ(Stored(d, 14)[0], 0);
  EXPECT_EQ(Amount(Stored(d, 14) + 8), 0);
  // With a holder the same event deletes nothing.
  t.OnCellChange(0, 4, 0);
  EXPECT_EQ(Amount(Stored(d, 0) + 8), 2);
}

// Event 6 reads the row again from the declaration and event 3 writes it. The typed 9 is lost
// after the first and stored after the second, and only the second marks the declaration as
// modified.
TEST_F(RowTables, CommitWritesAndReloadUndoesARow) {
  Household h({1, 1, 0, 0, 0}, 1);
  Fill(0, 2, 1, 0);
  doc::DeclarationModel& d = Publish(h);
  CScrollRowTable t(model, d.Block());
  t.SetDeclaration(h.Declaration(), true);
  SetAmount(t.GetCell(0, 1), 9);
  t.OnCellChange(0, 6, 0);  // reload
  EXPECT_EQ(Amount(t.GetCell(0, 1)), 1);
  EXPECT_FALSE(d.IsModified());
  SetAmount(t.GetCell(0, 1), 9);
  t.OnCellChange(0, 3, 0);  // commit
  EXPECT_EQ(Amount(Stored(d, 0) + 8), 9);
  EXPECT_TRUE(d.IsModified());
}

TEST(RowTableEvents, ClearKeepsTheHolderAndTrimmedTextsLoseTheirLeadingBlanks) {
  Household h({1, 1, 0, 0, 0}, 1);
  doc::DeclarationModel& d = *h.Declaration().Model();
  d.Load(std::vector<std::uint8_t>(f100::kBlockSize));
  // Taken once and read after the events, so the checks rely on the declaration writing into the
  // same storage.
  const std::span<const std::uint8_t> block = d.Block();
  const RowTableModel& m3 = *FindRowTableModel("ORD003");
  CScrollRowTable t3(m3, block);
  t3.SetDeclaration(h.Declaration(), true);
  t3.GetCell(1, 0)[0] = 3;
  SetAmount(t3.GetCell(1, 6), 12);
  t3.OnCellChange(1, 500, 1);  // holder present: cleared, not written
  EXPECT_EQ(t3.GetCell(1, 0)[0], 3);
  EXPECT_EQ(Amount(t3.GetCell(1, 6)), 0);
  EXPECT_EQ(block[m3.area + 288], 0);

  const RowTableModel& m6c = *FindRowTableModel("ORD006C");
  CScrollRowTable t6(m6c, block);
  t6.SetDeclaration(h.Declaration(), true);
  // Six characters go in without a terminator. Event 24 drops the three blanks and writes the row;
  // the comparison takes four bytes, to see that a zero follows ABC where old text could have
  // remained.
  std::memcpy(t6.GetCell(0, 21), "   ABC", 6);
  t6.OnCellChange(0, 24, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data() + m6c.area + 1), 4), std::string("ABC\0", 4));
}

// Half of 0.05 is 0.025, which this model must round to 0.03. An amount halved without rounding
// would fail the check.
TEST(RowTableEvents, HalvedAmountsRoundWhereTheModelSays) {
  Household h({1, 1, 1, 0, 0}, 3);
  std::vector<std::uint8_t> block(f100::kBlockSize);
  const RowTableModel& m = *FindRowTableModel("ORD006E");
  block[m.area] = 1;
  SetAmount(block.data() + m.area + 24, 0.05);
  CScrollRowTable t(m, block);
  t.SetDeclaration(h.Declaration(), false);
  t.SetOwnerFilterAndRefresh(3);
  EXPECT_DOUBLE_EQ(Amount(t.GetCell(0, 2)), 0.03);
}

// A block too short for the model's area must give no rows, a null cell and an event result of 0,
// rather than access beyond its end.
TEST(RowTableEvents, ShortBlockGivesAnEmptyTable) {
  std::vector<std::uint8_t> block(100);
  CScrollRowTable t(*FindRowTableModel("ORD003"), block);
  EXPECT_EQ(t.Count(), 0);
  EXPECT_EQ(t.GetCell(0, 0), nullptr);
  EXPECT_EQ(t.OnCellChange(0, 501, 0), 0);
}

// A page list with one row area of ORD008A: positions 1-3 the holders, 4-6 the first amounts.
class RowPageList : public forms::CBindingTableList {
 public:
  // Each entry is box position, visible row and cell: {5, 1, 1} puts cell 1 of the second visible
  // row, its first amount, into box 5.
  static constexpr forms::RowBoxBinding kBoxes[] = {{1, 0, 0}, {2, 1, 0}, {3, 2, 0}, {4, 0, 1}, {5, 1, 1}, {6, 2, 1}};
  RowPageList(std::span<std::uint8_t> block, doc::DeclarationRef declaration)
      : CBindingTableList(9208, block, -1, Areas()) {
    SetTables({nullptr, 'e', {}, declaration});
    // The boxes must exist before BindPageData attaches cells to them. The seventh has no entry in
    // kBoxes, which lets a test see what happens to an unnamed box.
    for (int i = 0; i < 7; ++i) boxes_.push_back(std::make_unique<CBoxField>());
    BindPageData(0);
  }
  static std::span<const forms::RowArea> Areas() {
    // Static, because the returned span only points at the array; a plain local would be gone when
    // the base constructor uses it.
    static const forms::RowArea areas[] = {{FindRowTableModel("ORD008A"), kBoxes}};
    return areas;
  }
  // An unbound box gives -1, which keeps it apart from a box bound to an empty record, whose
  // amount is 0.
  double At(int position) const { return Position(position)->Bound() ? Amount(Position(position)->Bound()) : -1; }
};

// Three rows to a sheet put amounts 1 to 3, 4 to 6 and 7 on sheets one to three. The third has two
// empty rows, and a fourth is refused.
TEST_F(RowTables, PageListPagesRowsOntoContinuationSheetsAndBack) {
  Household h({1, 1, 0, 0, 0}, 1);
  for (int i = 0; i < 7; ++i) Fill(i, 2, i + 1, 0);
  RowPageList list(block, h.Declaration());
  EXPECT_EQ(list.At(4), 1);
  EXPECT_EQ(list.Position(7)->SoloLectur, 1);  // named by nothing
  EXPECT_EQ(list.Position(4)->SoloLectur, 0);
  ASSERT_TRUE(list.SelectSheet(2, 1));
  EXPECT_EQ(list.At(4), 4);
  ASSERT_TRUE(list.SelectSheet(3, 1));
  EXPECT_EQ(list.At(4), 7);
  EXPECT_EQ(list.At(5), 0);
  EXPECT_FALSE(list.SelectSheet(4, 1));  // no records after the third sheet
  ASSERT_TRUE(list.SelectSheet(1, 1));
  EXPECT_EQ(list.At(4), 1);
  EXPECT_EQ(list.At(6), 3);
}

TEST_F(RowTables, PageListScrollsFiltersAndRebindsAfterRowEvents) {
  Household h({1, 1, 1, 0, 0}, 1);
  for (int i = 0; i < 4; ++i) Fill(i, static_cast<std::uint8_t>(i == 1 ? 3 : 2), i + 1, 0);
  RowPageList list(block, h.Declaration());
  // Event -2 only asks whether the window can move and -1 moves it; the argument before it is the
  // direction, 0 down and 1 up.
  EXPECT_EQ(list.OnRowTableEvent(984, 0, -2, 0), 1);
  list.OnRowTableEvent(984, 0, -1, 0);
  EXPECT_EQ(list.At(4), 2);
  list.OnRowTableEvent(984, 1, -1, 0);
  EXPECT_EQ(list.At(4), 1);
  // A deleted row moves the following ones up under the same boxes.
  ASSERT_TRUE(qxtest::StoreByte(*list.Position(1), 0));
  list.OnRowTableEvent(984, 0, 4, 0);
  EXPECT_EQ(list.At(4), 2);
  h.Show(3);
  // After the deletion the records hold 2 for the spouse, then 3 and 4 for the declarant. Box 4
  // shows 2 with or without the filter, so the 0 in box 5, where 3 would stand, is what proves the
  // filtering.
  list.ApplyHolderMode();
  EXPECT_EQ(list.At(4), 2);   // the spouse's record
  EXPECT_EQ(list.At(5), 0);
  EXPECT_EQ(list.OnRowTableEvent(984, 0, -2, 0), 0);
}

}  // namespace
