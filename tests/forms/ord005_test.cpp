// Page 5 of form 100: the agricultural activities in objective estimation, two rows of the six at
// a time.
#include <QImage>
#include <QSignalSpy>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/handed.h"
#include "support/member_view.h"
#include "blocks/field.h"
#include "blocks/form100.h"
#include "blocks/form100_e5.h"
#include "forms/pages/activity_openers.h"
#include "forms/pages/ord005.h"
#include "forms/pages/page100.h"
#include "forms/pages/page_rules.h"
#include "page_fixture.h"
#include "tallyvex.h"
#include "ui/sel_str_edit.h"
#include "support/bound_box.h"

namespace formstest {
namespace {

namespace e5 = f100::sec_e5;
using forms::ORD005;
using forms::CRowTableORD005;

// Drives the ORD005 page through two views of the same six records. Record() and Section() point
// into the stored block, while List().Cell() points at the rows the page works on. A typical test
// writes records with Activity(), calls Refresh() so the page takes them up, changes a cell as an
// editor would, and reports the change through one of the page's OnBox handlers. The outcome is
// then read from the stored record, the message codes in host->coded, or the boxes' editable
// state.
class Ord005 : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // Needed before each test, because TearDown() takes the ORD005 class out of the registry
    // again.
    forms::RegisterForm100Pages();
    calculator100 = doc::Form100Driver(nullptr);
  }
  void TearDown() override {
    PageTest::TearDown();
    forms::UnregisterPageClass("ORD005");
    // Openers set by the tests capture local variables by reference, so one left in place would
    // reach into a finished test when a later one opens the dialog.
    forms::SetAgrarianInformationOpener(nullptr);
  }
  // Opens the page on first use and returns the same view afterwards. The helpers go through here
  // before they touch Block(), so a test may start with Activity() without opening anything
  // itself. The household is published once, right after opening; later assignments to `household`
  // and `shown` change the slots already handed over.
  forms::CFormView& Page() {
    if (!view) {
      Open(2, 205);
      // The document points the program state at its own household: the test's take over.
      qxtest::Publish(document->Model(), household, shown);
    }
    return *view;
  }
  ORD005& List() { return static_cast<ORD005&>(static_cast<forms::CPageRulesList*>(Page().BoxList())->Rules()); }
  // The information button of visible row `row`.
  QToolButton* InfoButton(int row) { return forms::IconButtonOf(Page(), row); }
  // Stored record `i`, counted from 0 over all six activities. This is not the visible row: once
  // the table has scrolled by one, visible row 0 shows Record(1).
  std::uint8_t* Record(int i) {
    Page();
    return Block() + f100::SectionE5.offset + static_cast<std::size_t>(i) * e5::kRowSize;
  }
  std::uint8_t* Section() {
    Page();
    return Block() + f100::SectionE5.offset;
  }
  // Writes holder, key and identifier straight into the stored block and leaves the record's other
  // bytes as they were. The document is not told, so Refresh() must follow before the page's rows
  // and open boxes agree with the new contents.
  void Activity(int i, std::uint8_t holder, char key, int id = 7) {
    std::uint8_t* r = Record(i);
    r[0] = holder;
    r[1] = static_cast<std::uint8_t>(key);
    e5::Activity.set(r, id);
  }
  void Refresh() { Page().BoxList()->ApplyHolderMode(); }
  // PositionOf() counts the page's boxes from 1 and GetBox() from 0, hence the subtraction. The
  // OnBox handlers take the position without it, whereas GoToBox() needs it.
  CBoxField* Box(int row, int box) { return Page().GetBox(ORD005::PositionOf(row, box) - 1); }
  bool Editable(int row, int box) { return Box(row, box)->SoloLectur == 0; }
  // The link box of product group `kind` (1-13).
  bool GroupOpen(int row, int kind) { return Editable(row, 3 * kind); }

  qxtest::HouseholdSlot household{{1, 1, 0, 0, 0}};
  qxtest::ShownSlot shown{1};
};

TEST_F(Ord005, BindsTheRowsThroughItsTableAndTheSumsToTheMembersSlots) {
  forms::CFormView& page = Page();
  EXPECT_EQ(page.GetPageClassName(), "ORD005");
  ASSERT_EQ(page.GetBoxCount(), 129);
  EXPECT_EQ(page.GetBox(0)->Bound(), Block() + f100::Family.offset + 105);
  // With member 1 shown, the two sums bind to the first of five 8-byte slots in each array. The
  // second array starts at 12376, which is 12336 plus 5 * 8.
  EXPECT_EQ(page.GetBox(124)->Bound(), Section() + 12336);
  EXPECT_EQ(page.GetBox(125)->Bound(), Section() + 12376);
  for (int p : {4, 127, 128, 129}) EXPECT_EQ(page.GetBox(p - 1)->Bound(), nullptr) << p;
  // The page header: the NIF and the name of the member shown, kept by the document.
  {
    // The cast to a reference throws if the document is of another type, which fails the test here
    // instead of comparing wrong pointers. The name starts 9 bytes in, straight after the nine
    // characters of the NIF.
    auto& renta = dynamic_cast<doc::CRentaDoc&>(*document);
    EXPECT_EQ(page.GetBox(1)->Bound(), static_cast<const void*>(renta.HeaderIdentificationData()));
    EXPECT_EQ(page.GetBox(2)->Bound(), static_cast<const void*>(renta.HeaderIdentificationData() + 9));
  }
  forms::CScrollRowTable* table = List().Rows();
  ASSERT_NE(table, nullptr);
  struct Cell {
    int box;
    std::size_t offset;
  };
  // Offsets count from the start of the record, which is what column 76 of the table gives. Both
  // visible rows are checked against their own base, so a box bound to the other row's record
  // would show up.
  for (int r = 0; r < 2; ++r)
    for (const Cell& c : {Cell{0, 0}, Cell{1, 1}, Cell{2, 8}, Cell{3, 56}, Cell{4, 208}, Cell{5, 216}, Cell{6, 224},
                          Cell{39, 1720}, Cell{40, 1808}, Cell{44, 1840}, Cell{45, 1888}, Cell{46, 1936},
                          Cell{50, 1968}, Cell{51, 2000}, Cell{52, 1984}, Cell{53, 1992}, Cell{59, 2048}})
      EXPECT_EQ(Box(r, c.box)->Bound(), table->GetCell(r, 76) + c.offset) << r << ' ' << c.box;
  Activity(1, 2, '3');
  Refresh();
  EXPECT_EQ(qxtest::HandedAt(*Box(1, ORD005::kHolderBox)), List().Cell(1, 76) + 16) << "the information block";
  EXPECT_EQ(qxtest::HandedAt(*Box(1, ORD005::kKeyBox)), List().Cell(1, 76)) << "the record";
  EXPECT_EQ(Box(1, ORD005::kKeyBox)->decimals, -1) << "chosen, not typed";
  // First byte of product groups 2 to 13. The groups are 104 or 192 bytes long, so their starts
  // can't be computed from the kind and are listed instead. Kind 1 lies before them and is handled
  // apart in the loop.
  constexpr std::size_t kGroupFirst[] = {208, 312, 504, 608, 712, 904, 1008, 1200, 1304, 1496, 1600, 1704};
  for (int kind = 1; kind <= 13; ++kind) {
    const auto* link = Box(1, 3 * kind)->Handed<ORD005::RowValueLink>();
    ASSERT_NE(link, nullptr) << kind;
    EXPECT_EQ(link->activity, 1);
    EXPECT_EQ(link->product, kind);
    // The linked record begins 8 bytes after the value its box shows. Kind 1 shows offset 56 and
    // links 64; kind 2 shows 224 and links 208 + 24 = 232; kind 13 shows 1720 and links 1704 + 24
    // = 1728.
    EXPECT_EQ(qxtest::At(link->record), List().Cell(1, 76) + (kind == 1 ? 64 : kGroupFirst[kind - 2] + 24)) << kind;
  }
  EXPECT_EQ(qxtest::HandedAt(*Box(1, ORD005::kDeductions1Box)), List().Cell(1, 76)) << "key 3 itemises its deductions";
  // Row 0 holds no activity here, so its deductions box has no record to hand to a dialog.
  EXPECT_EQ(qxtest::HandedAt(*Box(0, ORD005::kDeductions1Box)), nullptr);
  SaveImage("ORD005");
}

// `groups` lists the product groups that must be open for the key. A kind from 1 to 13 that is
// absent from it must be closed, so both directions are checked.
struct KeyCase {
  char key;
  std::vector<int> groups;
  bool deductions1, deductions2;
};

TEST_F(Ord005, TheActivityKeyOpensItsProductGroupsAndDeductions) {
  const KeyCase cases[] = {
      {'1', {1, 3, 4, 6, 7, 8, 9, 10, 12, 13}, true, true},
      {'2', {2, 5, 13}, false, false},
      {'5', {11, 13}, true, true},
      {'9', {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}, false, true},
  };
  for (const KeyCase& c : cases) {
    Activity(0, 2, c.key);
    Refresh();
    for (int kind = 1; kind <= 13; ++kind) {
      // Key 5, for example, opens groups 11 and 13 and must close the other eleven.
      const bool open = std::find(c.groups.begin(), c.groups.end(), kind) != c.groups.end();
      EXPECT_EQ(GroupOpen(0, kind), open) << c.key << " group " << kind;
    }
    EXPECT_EQ(Editable(0, ORD005::kDeductions1Box), c.deductions1) << c.key;
    EXPECT_EQ(Editable(0, ORD005::kDeductions2Box), c.deductions2) << c.key;
    EXPECT_TRUE(Editable(0, ORD005::kFirstReductionBox)) << c.key;
    EXPECT_TRUE(Editable(0, ORD005::kHolderBox)) << c.key;
  }
  // Without a key: no holder, no groups, no reductions; the second row's key waits for the first.
  std::memset(Record(0), 0, e5::kRowSize);
  Refresh();
  for (int box : {int{ORD005::kHolderBox}, int{ORD005::kDescriptionBox}, int{ORD005::kDeductions1Box},
                  int{ORD005::kDeductions2Box}, int{ORD005::kFirstReductionBox},
                  int{ORD005::kSecondReductionBox}})
    EXPECT_FALSE(Editable(0, box)) << box;
  EXPECT_TRUE(Editable(0, ORD005::kKeyBox));
  EXPECT_FALSE(Editable(1, ORD005::kKeyBox));
  for (int kind = 1; kind <= 13; ++kind) EXPECT_FALSE(GroupOpen(0, kind)) << kind;
  // A holder and key in the first row are enough to release the second row's key box; no figures
  // are needed.
  Activity(0, 2, '1');
  Refresh();
  EXPECT_TRUE(Editable(1, ORD005::kKeyBox));
}

// `box` is the box reported as edited. Both amounts are written into the row whichever box that
// is, which lets a case hold a questionable reduction while a different box is left.
struct Ord005Warning {
  int box;
  double reducedNet, reduction;
  bool warns;
};

TEST_F(Ord005, ASecondReductionAboveFortyPercentOfTheReducedNetIsQuestioned) {
  forms::CFormView& page = Page();
  // Forty percent of 1000 is 400, and the cases fix the limit half a unit above it: 400.5 passes
  // and 400.51 is questioned. With a reduced net of 0 a reduction of 10 is questioned too, but
  // only when the reduction box is the one edited; the same amounts pass when the reduced net box
  // is.
  const Ord005Warning cases[] = {{ORD005::kSecondReductionBox, 1000.0, 400.5, false},
                            {ORD005::kSecondReductionBox, 1000.0, 400.51, true},
                            {ORD005::kReducedNetBox, 0.0, 10.0, false},
                            {ORD005::kSecondReductionBox, 0.0, 10.0, true}};
  for (const Ord005Warning& c : cases) {
    Activity(0, 2, '1');
    Refresh();
    // Cleared after Refresh(), so that a code found below comes from the edit itself. The cells
    // are written after it as well, since they stand for values typed into a row that is already
    // shown.
    host->coded.codes.clear();
    blocks::F64{0}.set(List().Cell(0, 73), c.reducedNet);
    blocks::F64{0}.set(List().Cell(0, 74), c.reduction);
    EXPECT_EQ(page.OnBoxEdited(ORD005::PositionOf(0, c.box)), 1);
    EXPECT_EQ(!host->coded.codes.empty() && host->coded.codes.back() == "100P029", c.warns) << c.reduction;
  }
  // Answer 8 is the reply that rejects the amount: the handler then returns 0 instead of the 1
  // seen in the cases above.
  host->coded.answer = 8;
  blocks::F64{0}.set(List().Cell(0, 73), 1000.0);
  blocks::F64{0}.set(List().Cell(0, 74), 900.0);
  EXPECT_EQ(page.OnBoxEdited(ORD005::PositionOf(0, ORD005::kSecondReductionBox)), 0);
}

TEST_F(Ord005, ThreeToSixActivitiesTakeOneOrTwoContinuationSheets) {
  forms::CFormView& page = Page();
  forms::CPageBoxList& list = *page.BoxList();
  // Identifiers 10, 11 and 12 mark the records, so the sheets below can be told apart by the
  // identifier in their first row.
  for (int i = 0; i < 3; ++i) Activity(i, 2, '1', 10 + i);
  ASSERT_TRUE(list.SelectSheet(1, 1));
  EXPECT_EQ(list.continuationSheets, 1);
  ASSERT_NE(page.GetBox(3)->Bound(), nullptr);
  EXPECT_EQ(*page.GetBox(3)->Bound(), '1');
  for (int i = 3; i < 5; ++i) Activity(i, 2, '1', 10 + i);
  ASSERT_TRUE(list.SelectSheet(1, 0));
  // Five activities at two a sheet need three sheets, the first one and two continuations. A
  // fourth sheet is therefore refused further down.
  EXPECT_EQ(list.continuationSheets, 2);
  EXPECT_EQ(*page.GetBox(3)->Bound(), '2');
  ASSERT_TRUE(list.SelectSheet(2, 0));
  // Box 0 is bound to the first byte of its record, so the record's field accessors work from its
  // pointer. Sheet 2 starts at record 2, identifier 12, and sheet 3 at record 4, identifier 14.
  EXPECT_EQ(e5::Activity.get(Box(0, 0)->Bound()), 12);
  EXPECT_EQ(qxtest::BoundText(*page.GetBox(126)), "HOJA COMPLEMENTARIA");
  EXPECT_EQ(page.GetBox(124)->Bound(), nullptr) << "the sums are on the first sheet";
  ASSERT_TRUE(list.SelectSheet(3, 0));
  EXPECT_EQ(e5::Activity.get(Box(0, 0)->Bound()), 14);
  EXPECT_FALSE(list.SelectSheet(4, 0));
  // Only the shown member's activities count.
  household = {1, 1, 1, 0, 0};
  // The five stored activities belong to holder 2, so with member 3 shown none of them counts and
  // no continuation sheet remains.
  shown = 3;
  ASSERT_TRUE(list.SelectSheet(1, 1));
  EXPECT_EQ(list.continuationSheets, 0);
}

TEST_F(Ord005, AClearedKeyRemovesTheActivityAndTheEmptyRecordsKeepUnansweredQuestions) {
  forms::CFormView& page = Page();
  Activity(0, 2, '1', 10);
  Activity(1, 2, '2', 11);
  Refresh();
  std::memset(List().Cell(0, 0), 0, 3);
  EXPECT_EQ(page.OnBoxValueCleared(ORD005::PositionOf(0, ORD005::kKeyBox)), 1);
  // Removing an activity closes the gap: the records held 10 and 11, and afterwards record 0 holds
  // 11 while record 1 is empty.
  EXPECT_EQ(e5::Activity.get(Record(0)), 11);
  EXPECT_EQ(Record(1)[0], 0);
  // An unanswered question is stored as 0xFF, not 0, so an emptied record can't be just zeroed.
  // Record 1 was vacated by the move and record 5 is the last of the six; both must carry the
  // mark.
  for (int i : {1, 5})
    for (std::size_t o : {16u, 17u, 32u, 33u, 34u}) EXPECT_EQ(Record(i)[o], 0xFF) << i << ' ' << o;
}

// A cleared key or description reaches the stored records through the declaration: it is modified
// and its listeners hear of the section.
TEST_F(Ord005, AClearedKeyOrDescriptionIsStoredAndHeard) {
  for (const int box : {ORD005::kKeyBox, ORD005::kDescriptionBox}) {
    forms::CFormView& page = Page();
    Activity(0, 2, '1', 10);
    std::memcpy(Record(0) + 8, "Olivar", 6);
    Refresh();
    document->Model().MarkSaved();
    HeardRanges heard;
    // Subscribed after the setup and MarkSaved(), so only the clearing is heard. The model holds a
    // pointer to this local, which is why it is unsubscribed before the loop body ends.
    document->Model().Subscribe(&heard);
    std::memset(List().Cell(0, ORD005::CellOf(box)), 0, box == ORD005::kKeyBox ? 3 : 6);
    page.OnBoxValueCleared(ORD005::PositionOf(0, box));
    document->Model().Unsubscribe(&heard);
    EXPECT_EQ(box == ORD005::kKeyBox ? e5::Activity.get(Record(0)) : Record(0)[8], 0) << box;
    EXPECT_TRUE(document->IsModified()) << box;
    EXPECT_TRUE(std::any_of(heard.ranges.begin(), heard.ranges.end(), [](const doc::ByteRange& r) {
      // Asks for a range that covers the section's first byte, which belongs to record 0's holder.
      // The range may start earlier and be longer than the section.
      return r.offset <= f100::SectionE5.offset && r.offset + r.length > f100::SectionE5.offset;
    })) << box;
  }
}

// An accepted reset clears every product group's figures, both sets of deduction categories and
// the description; the activity and its key stay.
TEST_F(Ord005, AResetActivityLosesEveryGroupsFiguresAndDeductions) {
  forms::CFormView& page = Page();
  Activity(0, 2, '1', 12);
  std::memcpy(Record(0) + 8, "Olivar", 6);
  for (int g = 1; g <= e5::kGroups; ++g) {
    // Groups differ in their number of products, so the count comes from the table, whose index is
    // one less than the group number. The check after the reset walks the same products.
    const int products = e5::kGroupTable[static_cast<std::size_t>(g - 1)].shape->products;
    for (int p = 1; p <= products; ++p) e5::productField(0, g, p, e5::product::Income).set(Section(), 100.0 * p);
  }
  const blocks::F64 categories[] = {e5::Deductions1P, e5::Deductions1Q, e5::Deductions1S, e5::Deductions1R,
                                    e5::Deductions1T, e5::Deductions2P, e5::Deductions2Q, e5::Deductions2S,
                                    e5::Deductions2R, e5::Deductions2T};
  // The deduction fields are offsets within a record, unlike productField(), which takes the row
  // as an argument and works from the start of the section.
  for (const blocks::F64 c : categories) c.set(Record(0), 40.0);
  Refresh();
  host->coded.answer = 1;
  *List().Cell(0, 2) = 3;
  // The reset is provoked by changing the holder from 2 to 3 on a row that already has data, with
  // answer 1 accepting the question.
  page.OnBoxValueChanged(ORD005::PositionOf(0, ORD005::kHolderBox));
  ASSERT_EQ(Record(0)[0], 3);
  for (int g = 1; g <= e5::kGroups; ++g) {
    const int products = e5::kGroupTable[static_cast<std::size_t>(g - 1)].shape->products;
    for (int p = 1; p <= products; ++p)
      EXPECT_DOUBLE_EQ(e5::productField(0, g, p, e5::product::Income).get(Section()), 0.0) << g << ' ' << p;
  }
  for (const blocks::F64 c : categories) EXPECT_DOUBLE_EQ(c.get(Record(0)), 0.0) << c.off;
  EXPECT_EQ(Record(0)[8], 0) << "the description";
  EXPECT_EQ(Record(0)[1], '1');
  EXPECT_EQ(e5::Activity.get(Record(0)), 12);
}

TEST_F(Ord005, AnotherHolderForAStoredActivityClearsItsDataAfterTheQuestion) {
  forms::CFormView& page = Page();
  Activity(0, 2, '1');
  e5::productField(0, 1, 1, e5::product::Income).set(Section(), 500.0);
  e5::StaffCost.set(Record(0), 80.0);
  Refresh();
  // Declined: the row keeps its holder and data.
  host->coded.answer = 2;
  *List().Cell(0, 2) = 3;
  EXPECT_EQ(page.OnBoxValueChanged(ORD005::PositionOf(0, ORD005::kHolderBox)), 1);
  EXPECT_EQ(host->coded.codes.front(), "100P001");
  // The cell already held 3 when the question was asked, so declining has to leave the stored
  // holder at 2. The handler returns 1 whether the change is declined or accepted; the return
  // value doesn't tell them apart.
  EXPECT_EQ(Record(0)[0], 2);
  EXPECT_DOUBLE_EQ(e5::productField(0, 1, 1, e5::product::Income).get(Section()), 500.0);
  host->coded.answer = 1;
  *List().Cell(0, 2) = 3;
  EXPECT_EQ(page.OnBoxValueChanged(ORD005::PositionOf(0, ORD005::kHolderBox)), 1);
  EXPECT_EQ(Record(0)[0], 3);
  EXPECT_EQ(Record(0)[1], '1') << "the key stays";
  EXPECT_DOUBLE_EQ(e5::productField(0, 1, 1, e5::product::Income).get(Section()), 0.0);
  EXPECT_DOUBLE_EQ(e5::StaffCost.get(Record(0)), 0.0);
  // The first answer of the information block goes back to unanswered, which is 0xFF, while
  // amounts such as the staff cost go back to 0.
  EXPECT_EQ(Record(0)[16], 0xFF);
}

TEST_F(Ord005, TheInformationButtonOpensTheRowsDialogAndRecalculates) {
  Page();
  Activity(0, 2, '1');
  Activity(1, 2, '3');
  Refresh();
  std::vector<int> opened;
  QWidget* openedOver = nullptr;
  // Stands in for the dialog: it gets the whole block and the index of the record, writes its
  // result straight into the stored record and returns 1 for OK. The page must then reload the row
  // and mark the document modified, as this code does neither.
  forms::SetAgrarianInformationOpener([&](QWidget* over, std::uint8_t* block, int record) {
    opened.push_back(record);
    openedOver = over;
    std::uint8_t* r = block + f100::SectionE5.offset + static_cast<std::size_t>(record) * e5::kRowSize;
    e5::Withholdings.set(r, 12.5);
    return 1;
  });
  document->Model().MarkSaved();
  ASSERT_NE(InfoButton(1), nullptr);
  InfoButton(1)->click();
  ASSERT_EQ(opened, std::vector<int>{1});
  EXPECT_EQ(openedOver, static_cast<QWidget*>(view.get())) << "opened over the page, which knows its declaration";
  EXPECT_DOUBLE_EQ(e5::Withholdings.get(Record(1)), 12.5);
  EXPECT_DOUBLE_EQ(blocks::F64{0}.get(List().Cell(1, 76) + 40), 12.5) << "the row shows the stored record";
  EXPECT_TRUE(document->IsModified());
  // A single member of a household with others is told the view is for display only.
  household = {1, 1, 1, 0, 0};
  // Member 2 is shown alone although the household has others, and the button answers with a
  // message code.
  shown = 2;
  InfoButton(0)->click();
  EXPECT_EQ(host->coded.codes.back(), "100R025");
}

// An information dialog closed without OK changes nothing: opened by its button or by F7 on the
// holder box, it leaves the return unmodified.
TEST_F(Ord005, AnInformationDialogClosedWithoutOkLeavesTheReturnUnmodified) {
  forms::CFormView& page = Page();
  Activity(0, 2, '1');
  Refresh();
  int opened = 0;
  forms::SetAgrarianInformationOpener([&](QWidget*, std::uint8_t*, int) {
    ++opened;
    // Any changes are accepted on a return of 1; 2 stands for a dialog left without OK.
    return 2;
  });
  document->Model().MarkSaved();
  InfoButton(0)->click();
  EXPECT_FALSE(document->IsModified()) << "the button";
  page.GoToBox(ORD005::PositionOf(0, ORD005::kHolderBox) - 1);
  QApplication::processEvents();
  ASSERT_NE(page.Editor(), nullptr);
  QTest::keyClick(page.Editor(), Qt::Key_F7);
  QApplication::processEvents();
  EXPECT_FALSE(document->IsModified()) << "F7";
  EXPECT_EQ(opened, 2);
}

// A row button, the information button and F7 each change rows, the section and the calculation,
// which all ask for a repaint: the page shows them once.
TEST_F(Ord005, EachRowCommandRepaintsThePageOnce) {
  forms::CFormView& page = Page();
  // Two rows are visible, so a third activity is what makes the next button available.
  for (int i = 0; i < 3; ++i) Activity(i, 2, '1', 10 + i);
  Refresh();
  forms::SetAgrarianInformationOpener([](QWidget*, std::uint8_t* block, int record) {
    e5::Withholdings.set(block + f100::SectionE5.offset + static_cast<std::size_t>(record) * e5::kRowSize, 7.0);
    return 1;
  });
  forms::CRowTableButtons& buttons = *forms::RowButtonsOf(page);
  buttons.Update();
  QToolButton* next = buttons.Button(ORD005::kTableId, 0);
  ASSERT_NE(next, nullptr);
  ASSERT_TRUE(next->isEnabled());
  // Each spy is created just before its command, so repaints from the setup or from moving to a
  // box are not counted. Events are processed before counting, to include repaints that were
  // queued.
  QSignalSpy scrolled(&page, &forms::CProg32View::boxesRepainted);
  next->click();
  QApplication::processEvents();
  EXPECT_EQ(List().Rows()->FirstVisible(), 1);
  EXPECT_EQ(scrolled.count(), 1) << "the rows scrolled";

  QSignalSpy informed(&page, &forms::CProg32View::boxesRepainted);
  InfoButton(0)->click();
  QApplication::processEvents();
  // The table has scrolled by one, so the button of visible row 0 acts on record 1.
  EXPECT_DOUBLE_EQ(e5::Withholdings.get(Record(1)), 7.0);
  EXPECT_EQ(informed.count(), 1) << "the information button";

  page.GoToBox(ORD005::PositionOf(0, ORD005::kHolderBox) - 1);
  QApplication::processEvents();
  ASSERT_NE(page.Editor(), nullptr);
  QSignalSpy pressed(&page, &forms::CProg32View::boxesRepainted);
  QTest::keyClick(page.Editor(), Qt::Key_F7);
  QApplication::processEvents();
  EXPECT_EQ(pressed.count(), 1) << "F7 on the holder";
}

TEST_F(Ord005, TwoActivitiesGiveTheSectionTotalsOfTheCalculation) {
  forms::CFormView& page = Page();
  // A key typed opens the activity selection, which writes the chosen activity into the row.
  char chosen = '1';
  std::vector<std::string> opened;
  // Plays the selection dialog: it copies the record handed over by the box, puts in the key and
  // identifier, and gives the whole row back through Store(). `chosen` is captured by reference,
  // so setting it to '3' later changes what the second row receives.
  ui::RegisterSelectionOpener("IDD_SELCLAVE", [&](CSelStrEdit& edit) {
    opened.push_back(edit.DialogName());
    const ui::HandedRef handed = edit.Box()->HandedRecord();
    std::vector<std::uint8_t> row(handed.Bytes().begin(), handed.Bytes().end());
    row[1] = static_cast<std::uint8_t>(chosen);
    e5::Activity.set(row.data(), 7);
    handed.Store(row);
    return 1;
  });
  // Typed: the key of each row, then its holder; the products as their groups store them.
  page.GoToBox(ORD005::PositionOf(0, ORD005::kKeyBox) - 1);
  QApplication::processEvents();
  TypeAndLeave(QStringLiteral("1"), Qt::Key_Tab);
  EXPECT_EQ(opened, std::vector<std::string>{"IDD_SELCLAVE"});
  ASSERT_EQ(Record(0)[1], '1');
  *List().Cell(0, 2) = 2;
  // The holder comes after the key because its box is closed until the row has one. The first row
  // is finished before the second is started, whose key box waits for it.
  page.OnBoxValueChanged(ORD005::PositionOf(0, ORD005::kHolderBox));
  chosen = '3';
  page.GoToBox(ORD005::PositionOf(1, ORD005::kKeyBox) - 1);
  QApplication::processEvents();
  TypeAndLeave(QStringLiteral("3"), Qt::Key_Tab);
  // Taken out once both keys are typed, because the opener refers to this test's local variables.
  ui::RegisterSelectionOpener("IDD_SELCLAVE", {});
  ASSERT_EQ(Record(1)[1], '3');
  *List().Cell(1, 2) = 2;
  page.OnBoxValueChanged(ORD005::PositionOf(1, ORD005::kHolderBox));
  ASSERT_EQ(Record(0)[0], 2);
  ASSERT_EQ(Record(1)[0], 2);
  // Row 0 gets incomes of 10000 + 3000 = 13000 and row 1 gets 20000 + 3000 = 23000, which makes
  // the 36000 expected at the end.
  for (int row : {0, 1}) {
    e5::productField(row, 1, 1, e5::product::Income).set(Section(), 10000.0 * (row + 1));
    e5::productField(row, 1, 1, e5::product::Net).set(Section(), 2600.0 * (row + 1));
    e5::productField(row, 4, 2, e5::product::Income).set(Section(), 3000.0);
    e5::productField(row, 4, 2, e5::product::Net).set(Section(), 1260.0);
  }
  // The products were written past the page, so an edit has to be reported to make it recalculate.
  // One report on row 0 is enough for the totals of both rows.
  EXPECT_EQ(page.OnBoxEdited(ORD005::PositionOf(0, 3)), 1);

  // Taken after the page has calculated, so running the library on the copy must reproduce the
  // five slots of both sum arrays.
  std::vector<std::uint8_t> copy(Section(), Section() + f100::SectionE5.size);
  Calculos100E5(copy.data());
  for (int m = 0; m < 5; ++m) {
    EXPECT_DOUBLE_EQ(blocks::F64{12336 + 8 * static_cast<std::size_t>(m)}.get(Section()),
                     blocks::F64{12336 + 8 * static_cast<std::size_t>(m)}.get(copy.data()))
        << m;
    EXPECT_DOUBLE_EQ(blocks::F64{12376 + 8 * static_cast<std::size_t>(m)}.get(Section()),
                     blocks::F64{12376 + 8 * static_cast<std::size_t>(m)}.get(copy.data()))
        << m;
  }
  // Holder 2 has the second slot, 8 bytes into each array; the first slot is the one bound when
  // member 1 is shown.
  EXPECT_DOUBLE_EQ(blocks::F64{12336 + 8}.get(Section()), 36000.0) << "the declarant's incomes";
  EXPECT_GT(blocks::F64{12376 + 8}.get(Section()), 0.0);
}

}  // namespace
}  // namespace formstest
