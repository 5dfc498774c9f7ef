// Page 7 of form 100: capital gains and losses. The position -> field table, the row areas and the
// boxes they open, which boxes take input, the class rules of the transfers and the continuation
// sheets.
#include "support/handed.h"
#include "blocks/form100_g1.h"
#include "blocks/form100_g3.h"
#include "forms/pages/ord007.h"
#include "page_rows_fixture.h"

namespace formstest {
namespace {

constexpr std::size_t kG1 = f100::SectionG1.offset, kG2 = f100::SectionG2.offset, kG3 = f100::SectionG3.offset;

class Ord007 : public RowPageTest {
 protected:
  Ord007() : RowPageTest(207) {}
  forms::CPage100& Page() { return static_cast<forms::CPage100&>(*view); }
  forms::CScrollRowTable* Table(int id) { return static_cast<forms::CBindingTableList*>(view->BoxList())->Table(id); }
  // Two offset rows of 16 bytes, holder at +0 and amount at +8, come before the funds, hence the
  // 32. Fifteen records of 88 bytes then end at kG1 + 1352, the field of box 26.
  std::uint8_t* Fund(int i) { return At(kG1 + 32 + 88 * static_cast<std::size_t>(i)); }
  // Fifteen records of 376 bytes end at kG2 + 5640, where box 68 is bound.
  std::uint8_t* Other(int i) { return At(kG2 + 376 * static_cast<std::size_t>(i)); }
  // Fifteen records of 200 bytes end at kG3 + 3000, where box 114 is bound. In the tests below
  // byte 0 is the holder and byte 21 the class character.
  std::uint8_t* Transfer(int i) { return At(kG3 + 200 * static_cast<std::size_t>(i)); }
  const std::vector<std::string>& Codes() { return host->coded.codes; }
};

struct Ord007Field {
  int position;
  std::size_t offset;
};
struct RowCell {
  int position, table, row, cell;
};

TEST_F(Ord007, BindsEveryBoxToItsFieldOrRowCell) {
  forms::CFormView& page = Show();
  EXPECT_EQ(page.GetPageClassName(), "ORD007");
  ASSERT_EQ(page.GetBoxCount(), 120);
  for (const Ord007Field& f : {Ord007Field{26, kG1 + 1352}, Ord007Field{29, kG1 + 1472}, Ord007Field{30, kG1 + 1512}, Ord007Field{31, kG1 + 1648},
                         Ord007Field{32, kG1 + 1816}, Ord007Field{33, kG1 + 1856}, Ord007Field{34, kG1 + 1896}, Ord007Field{68, kG2 + 5640},
                         Ord007Field{71, kG2 + 5760}, Ord007Field{114, kG3 + 3000}, Ord007Field{116, kG3 + 3080},
                         Ord007Field{120, f100::Family.offset + 105}})
    EXPECT_EQ(Data(f.position), At(f.offset)) << f.position;
  // Boxes 31, 32 and 33 have separate data but share one option address, so a change to that field
  // concerns all three.
  for (const Ord007Field& f : {Ord007Field{30, kG1 + 1552}, Ord007Field{31, kG1 + 1688}, Ord007Field{32, kG1 + 1688}, Ord007Field{33, kG1 + 1688}})
    EXPECT_EQ(Option(f.position), At(f.offset)) << f.position;
  // With no rows there is no continuation sheet, so the sheet count in box 7 and the caption in
  // box 117 have nothing to point at.
  for (int p : {7, 117, 118, 119}) EXPECT_EQ(Data(p), nullptr) << p;
  // The page header: the NIF and the name of the member shown, kept by the document.
  {
    // A reference cast throws if the document is of another type, so the header is never read
    // through a wrong pointer.
    auto& renta = dynamic_cast<doc::CRentaDoc&>(*document);
    EXPECT_EQ(Data(1), renta.HeaderIdentificationData());
    // The name starts right after the nine characters of the NIF.
    EXPECT_EQ(Data(2), renta.HeaderIdentificationData() + 9);
  }
  // Boxes per row are 2, 6, 11 and 14 for tables 996 to 999. Box 85 in row 0 of table 999
  // therefore becomes box 113 in row 2 (85 + 2 * 14), with the same cell number.
  for (const RowCell& c : {RowCell{3, 996, 0, 0}, RowCell{4, 996, 0, 1}, RowCell{6, 996, 1, 1}, RowCell{8, 997, 0, 0},
                           RowCell{13, 997, 0, 5}, RowCell{25, 997, 2, 5}, RowCell{35, 998, 0, 0}, RowCell{38, 998, 0, 4},
                           RowCell{39, 998, 0, 5}, RowCell{45, 998, 0, 11}, RowCell{67, 998, 2, 11},
                           RowCell{72, 999, 0, 0}, RowCell{74, 999, 0, 2}, RowCell{75, 999, 0, 3}, RowCell{76, 999, 0, 5},
                           RowCell{77, 999, 0, 7}, RowCell{85, 999, 0, 15}, RowCell{113, 999, 2, 15}})
    EXPECT_EQ(Data(c.position), Table(c.table)->GetCell(c.row, c.cell)) << c.position;
  // Annex data of the rows: funds' +48, the others' +40.
  for (int p : {10, 11, 12, 13}) EXPECT_EQ(Option(p), Table(997)->GetCell(0, 9)) << p;
  // Box 49 is the second row's counterpart of box 38 (38 + 11), so its option must come from row
  // 1.
  EXPECT_EQ(Option(49), Table(998)->GetCell(1, 3));
}

TEST_F(Ord007, TransferBoxesLinkTheWholeRecordAndNoMore) {
  Transfer(0)[0] = 2;
  Transfer(1)[0] = 2;
  Show();
  Table(999)->Scroll(0);
  Event(999, 0, 19);
  // With 14 boxes a row, r shifts 74 to 88 and 102. The link counts records from 1, so row 0
  // carries value 1, and its block is exactly one record of 200 bytes. The third row has no holder
  // and is still linked.
  for (int r = 0; r < 3; ++r)
    for (int p : {74, 75, 76}) {
      const auto* link = static_cast<const ui::AnnexPointerList*>(Option(p + 14 * r));
      ASSERT_NE(link, nullptr) << p + 14 * r;
      EXPECT_EQ(qxtest::At(link->block), Table(999)->GetCell(r, 20));
      EXPECT_EQ(link->value, 1 + r);
      EXPECT_EQ(link->holder, p == 74 ? 7 : 0);
      EXPECT_EQ(link->block.Width(), 200u);
    }
  // The two value boxes of a row share one link object, while box 74 needs a different one because
  // its holder value is 7 instead of 0.
  EXPECT_EQ(Option(75), Option(76));
}

TEST_F(Ord007, BoxesOpenAsTheirRowsFillIn) {
  Show();
  // On an empty page a table's second row is closed altogether: 14, 46 and 86 are holder boxes
  // that wait for the row above. The offset rows differ, since both of their holder boxes, 3 and
  // 5, are open from the start.
  for (int p : {4, 6, 9, 14, 36, 46, 73, 74, 75, 76, 86}) EXPECT_TRUE(ReadOnly(p)) << p;
  for (int p : {3, 5, 8, 35, 72}) EXPECT_FALSE(ReadOnly(p)) << p;
  At(kG1)[0] = 2;
  Fund(0)[0] = 2;
  Other(0)[0] = 3;
  Transfer(0)[0] = 2;
  Show();
  for (int p : {4, 9, 10, 13, 14, 36, 37, 38, 46, 73, 74, 86}) EXPECT_FALSE(ReadOnly(p)) << p;
  // A holder opens the class box 74 but not the value boxes 75 and 76; those need a class as well,
  // which the next step supplies.
  for (int p : {6, 15, 39, 45, 47, 75, 76, 77, 85, 87}) EXPECT_TRUE(ReadOnly(p)) << p;
  Transfer(0)[21] = '1';
  Show();
  EXPECT_FALSE(ReadOnly(75));
  EXPECT_FALSE(ReadOnly(76));
}

TEST_F(Ord007, ValueBoxesNameTheAnnexOfTheRowsClass) {
  Transfer(0)[0] = 2;
  Transfer(0)[21] = '1';
  Show();
  EXPECT_EQ(view->GetBox(74)->NombreVent, "IDD_VALTRANSEA");
  EXPECT_EQ(view->GetBox(75)->NombreVent, "IDD_VALADQUIA");
  qxtest::StoreByte(Box(74), '4');
  // Storing the class byte does not notify the page. The annex names are brought up to date when a
  // value box gets the focus, before its annex could be opened from there.
  view->OnBoxSetFocus(75);
  EXPECT_EQ(view->GetBox(74)->NombreVent, "IDD_VALTRANSENA");
  EXPECT_EQ(view->GetBox(75)->NombreVent, "IDD_VALADQUINA");
}

TEST_F(Ord007, AClassThatCannotKeepTheValuesAsksBeforeDroppingThem) {
  struct Case {
    int answer;
    std::uint8_t kept;
    double transfer, inputs;
  };
  // Answer 1 accepts class '3' and zeroes the inputs at +48 and +104, but the transfer value at
  // +24 stays. Answer 8 puts class '1' back and leaves every amount as it was.
  for (const Case& c : {Case{1, '3', 100.0, 0.0}, Case{8, '1', 100.0, 7.0}}) {
    std::memset(Transfer(0), 0, 200);
    Transfer(0)[0] = 2;
    Transfer(0)[21] = '1';
    SetAmount(kG3 + 24, 100.0);
    SetAmount(kG3 + 48, 7.0);   // transfer inputs
    SetAmount(kG3 + 104, 7.0);  // acquisition inputs
    Show();
    host->coded.codes.clear();
    host->coded.answer = c.answer;
    qxtest::StoreByte(Box(74), '3');
    view->OnBoxSubDialogValue(74);
    ASSERT_EQ(Codes(), std::vector<std::string>{"100P023"});
    EXPECT_EQ(Transfer(0)[21], c.kept);
    EXPECT_EQ(blocks::F64{kG3 + 24}.get(Block()), c.transfer);
    EXPECT_EQ(blocks::F64{kG3 + 48}.get(Block()), c.inputs);
    EXPECT_EQ(blocks::F64{kG3 + 104}.get(Block()), c.inputs);
  }
}

TEST_F(Ord007, AnAmortisedClassFiveOrSixAsksToDropTheAmortisation) {
  // Going from class '4' to '5' with 50 at +120 raises the question. Answer 1 keeps the new class
  // and zeroes the amount; answer 8 restores both the class and the 50.
  for (int answer : {1, 8}) {
    std::memset(Transfer(0), 0, 200);
    Transfer(0)[0] = 2;
    Transfer(0)[21] = '4';
    SetAmount(kG3 + 120, 50.0);
    Show();
    host->coded.codes.clear();
    host->coded.answer = answer;
    qxtest::StoreByte(Box(74), '5');
    view->OnBoxSubDialogValue(74);
    EXPECT_EQ(Codes(), std::vector<std::string>{"100P070"});
    EXPECT_EQ(Transfer(0)[21], answer == 8 ? '4' : '5');
    EXPECT_EQ(blocks::F64{kG3 + 120}.get(Block()), answer == 8 ? 50.0 : 0.0);
  }
}

TEST_F(Ord007, TheSameHolderTwiceInTheOffsetRowsEmptiesTheRowJustEntered) {
  At(kG1)[0] = 2;
  SetAmount(kG1 + 8, 30.0);
  Show();
  // Gives the second offset row the holder already used in the first. The rule empties the 16
  // bytes at kG1 + 16, the row being entered, and must not touch the 30 stored earlier.
  qxtest::StoreByte(Box(5), 2);
  view->OnBoxValueChanged(5);
  EXPECT_EQ(Codes(), std::vector<std::string>{"100R045"});
  EXPECT_EQ(At(kG1)[16], 0);
  EXPECT_EQ(At(kG1)[0], 2);
  EXPECT_EQ(blocks::F64{kG1 + 8}.get(Block()), 30.0);
}

TEST_F(Ord007, AFundNifMustBeAnEntitys) {
  // The holder has to be there first, since box 9 takes no input in a row without one.
  Fund(0)[0] = 2;
  Show();
  Page().GoToBox(8);
  QApplication::processEvents();
  TypeText(9, "12345678Z", 9);  // a person's NIF
  EXPECT_EQ(Codes(), std::vector<std::string>{"WIN003"});
  // A refused NIF leaves spaces in the record rather than zeros.
  EXPECT_EQ(Fund(0)[1], ' ');
  host->coded.codes.clear();
  TypeText(9, "A58818501", 9);
  EXPECT_TRUE(Codes().empty());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(Fund(0) + 1), 9), "A58818501");
}

TEST_F(Ord007, ListRowsFollowTheirHolderBoxes) {
  // Funds start 32 bytes into the section, behind the two offset rows; the other two tables start
  // at their section's offset.
  CheckRowFollowsItsHolder(8, kG1 + 32, 88);
  CheckRowFollowsItsHolder(35, kG2, 376);
  CheckRowFollowsItsHolder(72, kG3, 200);
}

TEST_F(Ord007, AClearedClassLeavesTheTransferWithoutOne) {
  Transfer(0)[0] = 2;
  Transfer(0)[21] = '3';
  Show();
  qxtest::StoreByte(Box(74), 0);
  // Clearing a class asks nothing and returns 1. It empties the class byte alone, so the holder
  // keeps the transfer alive.
  EXPECT_EQ(view->OnBoxValueCleared(74), 1);
  EXPECT_TRUE(Codes().empty());
  EXPECT_EQ(Transfer(0)[21], 0);
  EXPECT_EQ(Transfer(0)[0], 2);
}

TEST_F(Ord007, AnOffsetRowIsStoredWithItsHolderAndEmptiedWithout) {
  Show();
  // The holder goes in before the amount because box 4 is closed until its row has one. Taking the
  // holder away zeroes the amount too, without a question.
  qxtest::StoreByte(Box(3), 2);
  view->OnBoxValueChanged(3);
  qxtest::StoreAmount(Box(4), 30.0);
  view->OnBoxEdited(4);
  EXPECT_EQ(At(kG1)[0], 2);
  EXPECT_EQ(blocks::F64{kG1 + 8}.get(Block()), 30.0);
  qxtest::StoreByte(Box(3), 0);
  view->OnBoxValueChanged(3);
  EXPECT_EQ(At(kG1)[0], 0);
  EXPECT_EQ(blocks::F64{kG1 + 8}.get(Block()), 0.0);
  EXPECT_TRUE(Codes().empty());
}

TEST_F(Ord007, ContinuationSheetsFollowTheMembersRecords) {
  struct Case {
    int member;
    int declarant, common, child;
    int sheets;
  };
  // Three rows fit on a sheet. Member 1 with 7 + 3 + 3 records has 13 rows, hence five sheets,
  // four of them continuations; exactly 3 rows need none. Member 4 gets none although five funds
  // are stored, so the count follows the rows of the member shown, not the whole table.
  for (const Case& c : {Case{1, 3, 0, 0, 0}, Case{1, 4, 0, 0, 1}, Case{2, 2, 2, 0, 1}, Case{4, 2, 2, 1, 0},
                        Case{1, 7, 3, 3, 4}, Case{2, 10, 0, 0, 3}}) {
    // Clears all fifteen funds but starts behind the offset rows, so that no record of the
    // previous case is counted.
    std::memset(At(kG1 + 32), 0, 15 * 88);
    int i = 0;
    for (int k = 0; k < c.declarant; ++k) Fund(i++)[0] = 2;
    for (int k = 0; k < c.common; ++k) Fund(i++)[0] = 1;
    for (int k = 0; k < c.child; ++k) Fund(i++)[0] = 4;
    Show(c.member);
    forms::CPageBoxList& list = *view->BoxList();
    ASSERT_TRUE(list.SelectSheet(1, 1));
    EXPECT_EQ(list.continuationSheets, c.sheets) << c.member << " " << c.declarant;
    if (c.sheets > 0) {
      // The count is bound only when there is something to count, so the pointer is checked before
      // Byte reads it.
      ASSERT_NE(Data(7), nullptr);
      EXPECT_EQ(Byte(7), '0' + c.sheets);
    } else {
      EXPECT_EQ(Data(7), nullptr);
    }
    // Sheet 1 plus the continuations makes c.sheets + 1 the last valid number; the one after it
    // must be refused.
    EXPECT_EQ(list.SelectSheet(c.sheets + 2, 1), false);
  }
}

TEST_F(Ord007, AContinuationSheetShowsTheNextRowsAndNoTotals) {
  for (int i = 0; i < 5; ++i) Fund(i)[0] = 2;
  Fund(3)[1] = 'X';
  Show();
  forms::CPageBoxList& list = *view->BoxList();
  ASSERT_TRUE(list.SelectSheet(1, 1));
  ASSERT_TRUE(list.SelectSheet(2, 1));
  // Sheet 2 starts at row index 3, so Fund(3) moves into the first row's boxes and its 'X' shows
  // in box 9.
  EXPECT_EQ(Table(997)->FirstVisible(), 3);
  EXPECT_EQ(Byte(9), 'X');
  for (int p : {3, 4, 5, 6, 26, 30, 34, 68, 71, 114, 116}) EXPECT_EQ(Data(p), nullptr) << p;
  ASSERT_NE(Data(117), nullptr);
  EXPECT_EQ(ShownText(117), "HOJA COMPLEMENTARIA");
  SaveImage("ORD007");
}

TEST_F(Ord007, SheetsPrintedInTurnShowEachSheetOfRowsOnce) {
  // Ten funds: the page and three continuation sheets of three rows each.
  for (int i = 0; i < 10; ++i) Fund(i)[0] = 2;
  Fund(9)[1] = 'L';
  struct Case {
    std::vector<int> sheets;
    int first;
  };
  // The first row is 3 * (sheet - 1) whatever was shown before: going back from 4 to 2 gives 3,
  // and choosing sheet 3 twice stays at 6. Adding three rows per call would fail on the cases that
  // skip, repeat or go back.
  for (const Case& c : {Case{{1, 2}, 3}, Case{{1, 2, 3}, 6}, Case{{1, 2, 3, 4}, 9}, Case{{1, 4}, 9}, Case{{1, 4, 2}, 3},
                        Case{{1, 3, 3}, 6}}) {
    Show();
    forms::CPageBoxList& list = *view->BoxList();
    for (int s : c.sheets) ASSERT_TRUE(list.SelectSheet(s, 1)) << s;
    const std::string seen = std::to_string(c.sheets.size()) + " sheets up to " + std::to_string(c.sheets.back());
    EXPECT_EQ(Table(997)->FirstVisible(), c.first) << seen;
    if (c.first == 9) {
      EXPECT_EQ(Byte(9), 'L') << seen;
    }
    // The sheet count belongs to the first sheet, so box 7 is unbound here even though
    // continuation sheets exist.
    EXPECT_EQ(Data(7), nullptr) << seen;
    EXPECT_EQ(ShownText(117), "HOJA COMPLEMENTARIA") << seen;
    EXPECT_FALSE(list.SelectSheet(5, 1));
  }
}

TEST_F(Ord007, ARuleThatEmptiesAnOffsetRowTellsTheDeclarationWhatItWrote) {
  struct Heard : doc::IDeclarationListener {
    std::vector<doc::ByteRange> ranges;
    void OnDeclarationEvent(const doc::DeclarationEvent& e) override {
      // Other kinds of event are ignored, because only value changes are compared by range below.
      if (e.kind == doc::DeclarationChange::ValuesChanged) ranges.push_back(e.range);
    }
  } heard;
  At(kG1)[0] = 2;
  Show();
  // Subscribed after Show() so that events from building the page are not recorded. It must be
  // unsubscribed before the test ends, because heard is a local and the model is handed its
  // address.
  document->Model().Subscribe(&heard);
  qxtest::StoreByte(Box(5), 2);
  view->OnBoxValueChanged(5);
  document->Model().Unsubscribe(&heard);
  EXPECT_EQ(At(kG1)[16], 0);
  // The range has to match exactly: the whole 16-byte second offset row reported as one change.
  // Separate events for the holder and the amount would not satisfy it.
  EXPECT_NE(std::find(heard.ranges.begin(), heard.ranges.end(), doc::ByteRange{kG1 + 16, 16}), heard.ranges.end());
  EXPECT_TRUE(document->IsModified());
}

}  // namespace
}  // namespace formstest
