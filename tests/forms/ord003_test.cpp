// Page 3 of form 100: the activities in direct estimation, three rows of the six at a time.
#include <QImage>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/handed.h"
#include "support/member_view.h"
#include "blocks/field.h"
#include "blocks/form100.h"
#include "blocks/form100_e1.h"
#include "forms/pages/ord003.h"
#include "page_fixture.h"
#include "ui/launch_table.h"
#include "support/bound_box.h"

namespace formstest {
namespace {

namespace e1 = f100::sec_e1;
using forms::ORD003;

// Fixture for the page tests below. A test writes records straight into the document's block,
// calls Refresh() to load them into the table's working copy, changes a cell of that copy as an
// editor would, and then reports the change to the page by box position. The stored record, the
// locks, the messages and the page's return value are checked afterwards. Block writes made here
// do not show in the rows until a refresh, and cell writes do not reach the block until the page
// is told of them.
class Ord003 : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    forms::RegisterForm100Pages();
    // The expectations marked "recalculated" depend on this driver: the page's handlers have to
    // run a calculation for the allowance, the net amount or the total income to change.
    calculator100 = doc::Form100Driver(nullptr);
  }
  void TearDown() override {
    PageTest::TearDown();
    forms::UnregisterPageClass("ORD003");
  }
  // The page is opened on first use and kept in `view`, so the other helpers can call this freely.
  // The household is published once, after opening. Tests that change `household` or `shown` later
  // do so without publishing again.
  forms::CFormView& Page() {
    if (!view) {
      Open(2, 203);
      // The document points the program state at its own household: the test's take over.
      qxtest::Publish(document->Model(), household, shown);
    }
    return *view;
  }
  // Both casts are unchecked and hold because Page() opens the page whose rules are ORD003.
  ORD003& List() { return static_cast<ORD003&>(static_cast<forms::CPageRulesList*>(Page().BoxList())->Rules()); }
  std::uint8_t* Record(int i) {
    // Called for its effect: the document must be open before Block() is read.
    Page();
    return Block() + f100::SectionE1.offset + static_cast<std::size_t>(i) * e1::kRowSize;
  }
  // An activity of `holder` of kind '2' in the normal modality with its operating income.
  void Activity(int i, std::uint8_t holder, double income, char kind = '2') {
    // Writes four fields and leaves the rest of the record as it was. A test that reuses a record
    // has to reset the others itself, such as the simplified mark, the reduction or the
    // provisions.
    std::uint8_t* r = Record(i);
    r[0] = holder;
    r[1] = static_cast<std::uint8_t>(kind);
    r[e1::NormalModality.off] = 1;
    e1::Income1Entered.set(r, income);
  }
  // The document's records shown again, as after a change of member.
  void Refresh() { Page().BoxList()->ApplyHolderMode(); }
  // PositionOf counts from 1 and GetBox from 0, hence the subtraction. The OnBox... handlers take
  // the position itself, while GoToBox and EditedBox use the index from 0.
  CBoxField* Box(int row, int cell) { return Page().GetBox(ORD003::PositionOf(row, cell) - 1); }
  bool Editable(int row, int cell) { return Box(row, cell)->SoloLectur == 0; }

  // The third entry is 0 here and is set to 1 by the test that shows the spouse (`shown` 3). With
  // `shown` 1 the page is that of the family unit, which shows the activities of both holders.
  qxtest::HouseholdSlot household{{1, 1, 0, 0, 0}};
  qxtest::ShownSlot shown{1};
};

// The 110 boxes add up: 2 of the header, 3 rows of 34 cells (102), 2 bound to fields of the block
// (positions 106 and 110), and 4 that stay unbound while there is a single sheet.
TEST_F(Ord003, BindsTheRowsThroughItsTableAndTheTotalsToTheirFields) {
  forms::CFormView& page = Page();
  EXPECT_EQ(page.GetPageClassName(), "ORD003");
  ASSERT_EQ(page.GetBoxCount(), 110);
  EXPECT_EQ(page.GetBox(105)->Bound(), Block() + f100::SectionE1.offset + 1728);
  EXPECT_EQ(page.GetBox(109)->Bound(), Block() + f100::Family.offset + 105);
  for (int p : {3, 107, 108, 109}) EXPECT_EQ(page.GetBox(p - 1)->Bound(), nullptr) << p;
  // The page header: the NIF and the name of the member shown, kept by the document.
  {
    auto& renta = dynamic_cast<doc::CRentaDoc&>(*document);
    EXPECT_EQ(page.GetBox(0)->Bound(), static_cast<const void*>(renta.HeaderIdentificationData()));
    // The name starts nine bytes in, straight after the NIF.
    EXPECT_EQ(page.GetBox(1)->Bound(), static_cast<const void*>(renta.HeaderIdentificationData() + 9));
  }
  forms::CScrollRowTable* table = List().Rows();
  ASSERT_NE(table, nullptr);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 34; ++c) EXPECT_EQ(Box(r, c)->Bound(), table->GetCell(r, c)) << r << ' ' << c;
  // A value of the document reaches its row box through the table's working copy.
  Activity(1, 2, 1500.0);
  Refresh();
  EXPECT_EQ(*Box(1, 0)->Bound(), 2);
  EXPECT_EQ(*Box(1, ORD003::kKind)->Bound(), '2');
  SaveImage("ORD003");
}

// Both dialogs work on the row's cells and not on the block, so the addresses are compared with
// List().Cell. The two activities differ in holder and kind, and each row must point at its own
// data.
TEST_F(Ord003, HeadingAndIncomeBoxesOpenTheirDialogsOnTheRow) {
  Activity(0, 2, 100.0);
  Activity(1, 3, 200.0, '1');
  Refresh();
  for (int r = 0; r < 2; ++r) {
    CBoxField* heading = Box(r, ORD003::kHeading);
    EXPECT_EQ(heading->NombreVent, "IDD_EPIGRAFE");
    EXPECT_EQ(heading->decimals, -1) << "a code chosen in a list";
    // `option` has a different type for each dialog, and the cast does not check it: a lookup link
    // for the heading, a pointer list for the income boxes.
    auto* link = static_cast<ui::LookupLink*>(heading->option);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(qxtest::At(link->target), List().Cell(r, ORD003::kHeading));
    EXPECT_EQ(link->target.Width(), 5u);
    // The kind of the same row filters the list of headings, which is why a changed kind later
    // clears the heading.
    EXPECT_EQ(qxtest::At(link->filterSource), List().Cell(r, ORD003::kKind));
    for (int c = ORD003::kIncome1; c <= ORD003::kIncome3; ++c) {
      CBoxField* income = Box(r, c);
      EXPECT_EQ(income->NombreVent, "IDD_AAEE_ED");
      auto* list = static_cast<ui::AnnexPointerList*>(income->option);
      ASSERT_NE(list, nullptr);
      // The cells of a row keep the layout of the record, so the income block lies 24 bytes after
      // the holder cell.
      EXPECT_EQ(qxtest::At(list->block), List().Cell(r, 0) + 24) << "the row's income block";
      // The first visible row is 0 here, so row r shows record r.
      EXPECT_EQ(list->value, r) << "the record the row shows";
    }
  }
  const ui::LaunchEntry* entry = ui::FindLaunchEntry(ui::FindDialogId("IDD_AAEE_ED"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->list, ui::LaunchList::RowIndex);
}

// The stored bytes of two rows, followed by which boxes of the second row must be open. The first
// row contributes its holder alone, because that decides whether the next row may take one.
struct RuleCase {
  const char* what;
  std::uint8_t owner0, owner1;
  char kind1;
  std::uint8_t normal1, simplified1;
  bool owner1Open, kind1Open, amounts1Open, mark1Open, provisions1Open;
};

// The holder box depends on the row above, the others on their own row: with holders 0 and 2, row
// 1 keeps its kind and amounts open though its holder is closed. Kind opens with a holder, and
// amounts need a kind and a modality. The provisions need the normal modality. The mark is closed
// for kind '1' in the normal modality, but open for kind '2' there and for kind '1' in the
// simplified one.
TEST_F(Ord003, ARowOpensStepByStepFromItsHolderToItsAmounts) {
  const RuleCase cases[] = {
      {"empty rows", 0, 0, 0, 0, 0, false, false, false, false, false},
      {"holder only", 2, 2, 0, 0, 0, true, true, false, false, false},
      {"kind without modality", 2, 2, '2', 0, 0, true, true, false, false, false},
      {"normal modality", 2, 2, '2', 1, 0, true, true, true, true, true},
      {"business kind, normal", 2, 2, '1', 1, 0, true, true, true, false, true},
      {"simplified modality", 2, 2, '1', 0, 1, true, true, true, true, false},
      {"previous row empty", 0, 2, '2', 1, 0, false, true, true, true, true},
  };
  for (const RuleCase& c : cases) {
    // Clears both records so that no mark or heading of the previous case opens a box in this one.
    std::memset(Record(0), 0, 2 * e1::kRowSize);
    Record(0)[0] = c.owner0;
    std::uint8_t* r = Record(1);
    r[0] = c.owner1;
    r[1] = static_cast<std::uint8_t>(c.kind1);
    r[2] = c.normal1;
    r[3] = c.simplified1;
    Refresh();
    EXPECT_EQ(Editable(1, 0), c.owner1Open) << c.what;
    EXPECT_EQ(Editable(1, ORD003::kKind), c.kind1Open) << c.what;
    EXPECT_EQ(Editable(1, ORD003::kHeading), c.amounts1Open) << c.what;
    EXPECT_EQ(Editable(1, 10), c.amounts1Open) << c.what;
    EXPECT_EQ(Editable(1, ORD003::kReduction), c.amounts1Open) << c.what;
    EXPECT_EQ(Editable(1, ORD003::kMark), c.mark1Open) << c.what;
    EXPECT_EQ(Editable(1, ORD003::kNormalProvisions), c.provisions1Open) << c.what;
    // These cells stay closed in each case, even when the amounts around them are open.
    for (int cell : {9, 25, 27, 28, 29, 30, 31, 33}) EXPECT_FALSE(Editable(1, cell)) << c.what << ' ' << cell;
    EXPECT_TRUE(Editable(0, 0)) << "the first row always takes a holder";
  }
}

TEST_F(Ord003, TheTwoModalitiesExcludeEachOtherAndAChangedKindClearsTheHeading) {
  forms::CFormView& page = Page();
  Activity(0, 2, 1000.0);
  e1::NormalProvisions.set(Record(0), 40.0);
  // Five characters fill the field completely, with no room for a terminator, so the check further
  // down builds its string with an explicit length.
  std::memcpy(Record(0) + 4, "861.1", 5);
  Refresh();
  // The simplified modality marked: the normal one and its provisions go.
  *List().Cell(0, ORD003::kSimplified) = 1;
  // The new value must be in the cell before this call, since the page takes it from the working
  // copy.
  EXPECT_EQ(page.OnBoxValueChanged(ORD003::PositionOf(0, ORD003::kSimplified)), 1);
  EXPECT_EQ(Record(0)[e1::SimplifiedModality.off], 1);
  EXPECT_EQ(Record(0)[e1::NormalModality.off], 0);
  EXPECT_DOUBLE_EQ(e1::NormalProvisions.get(Record(0)), 0.0);
  // 50 is 5 % of the 1000 of income, so the calculation ran after the modality changed.
  EXPECT_DOUBLE_EQ(e1::SimplifiedAllowance.get(Record(0)), 50.0) << "recalculated";
  // Unmarked again: the normal modality takes its place.
  *List().Cell(0, ORD003::kSimplified) = 0;
  EXPECT_EQ(page.OnBoxValueCleared(ORD003::PositionOf(0, ORD003::kSimplified)), 1);
  EXPECT_EQ(Record(0)[e1::NormalModality.off], 1);
  EXPECT_EQ(*List().Cell(0, ORD003::kNormal), 1) << "the row shows the stored record";
  // Another kind: the heading belonged to the old one.
  *List().Cell(0, ORD003::kKind) = '4';
  EXPECT_EQ(page.OnBoxValueChanged(ORD003::PositionOf(0, ORD003::kKind)), 1);
  EXPECT_EQ(Record(0)[1], '4');
  EXPECT_EQ(std::string(reinterpret_cast<char*>(Record(0) + 4), 5), std::string(5, '\0'));
  EXPECT_TRUE(document->IsModified());
}

// A holder or a mark given to a row is stored through the declaration: it is modified and its
// listeners hear of the record.
TEST_F(Ord003, ARowCommittedIsStoredThroughTheDeclaration) {
  forms::CFormView& page = Page();
  Activity(0, 2, 1000.0);
  Refresh();
  HeardRanges heard;
  document->Model().Subscribe(&heard);
  struct Case {
    const char* what;
    int row, cell;
    std::uint8_t value;
  };
  for (const Case& c : {Case{"a holder", 1, ORD003::kOwner, 2}, Case{"the mark", 0, ORD003::kMark, 1}}) {
    // Resets the modified flag so that IsModified() below answers for this case alone.
    document->Model().MarkSaved();
    heard.ranges.clear();
    *List().Cell(c.row, c.cell) = c.value;
    EXPECT_EQ(page.OnBoxValueChanged(ORD003::PositionOf(c.row, c.cell)), 1) << c.what;
    // The holder is byte 0 of the record and the mark byte 9; the cell numbers are not byte
    // offsets.
    EXPECT_EQ(Record(c.row)[c.cell == ORD003::kOwner ? 0 : 9], c.value) << c.what;
    EXPECT_TRUE(document->IsModified()) << c.what;
    const doc::ByteRange record{f100::SectionE1.offset + e1::kRowSize * static_cast<std::size_t>(c.row), e1::kRowSize};
    // Looks for the record among the ranges heard instead of comparing the whole list, so further
    // ranges announced by the same commit do not fail the test.
    EXPECT_NE(std::find(heard.ranges.begin(), heard.ranges.end(), record), heard.ranges.end()) << c.what;
  }
  // `heard` is a local and the document belongs to the fixture, so the listener has to leave
  // before it is destroyed.
  document->Model().Unsubscribe(&heard);
}

// Whichever modality box changes, the other takes the opposite mark; the normal modality drops
// the mark of the row, the simplified one the normal provisions.
TEST_F(Ord003, TheModalityLeftClearsWhatOnlyTheOtherKeeps) {
  forms::CFormView& page = Page();
  struct Case {
    int cell;
    std::uint8_t marked;
    std::uint8_t normal, simplified, mark;
    double provisions;
  };
  // Marking one modality and unmarking the other must end in the same record: normal 1, simplified
  // 0, mark 0, provisions 40 for the first and last cases; 0, 1, 1 and 0 for the middle two.
  for (const Case& c : {Case{ORD003::kNormal, 1, 1, 0, 0, 40.0}, Case{ORD003::kNormal, 0, 0, 1, 1, 0.0},
                        Case{ORD003::kSimplified, 1, 0, 1, 1, 0.0},
                        Case{ORD003::kSimplified, 0, 1, 0, 0, 40.0}}) {
    Activity(0, 2, 1000.0);
    // Both modalities are now marked, since Activity() set the normal one. The result therefore
    // has to come from the box that changed and its new value.
    Record(0)[e1::SimplifiedModality.off] = 1;
    Record(0)[9] = 1;
    e1::NormalProvisions.set(Record(0), 40.0);
    Refresh();
    *List().Cell(0, c.cell) = c.marked;
    EXPECT_EQ(page.OnBoxValueChanged(ORD003::PositionOf(0, c.cell)), 1);
    const std::string what = std::to_string(c.cell) + (c.marked ? " marked" : " unmarked");
    EXPECT_EQ(Record(0)[e1::NormalModality.off], c.normal) << what;
    EXPECT_EQ(Record(0)[e1::SimplifiedModality.off], c.simplified) << what;
    EXPECT_EQ(Record(0)[9], c.mark) << what;
    EXPECT_DOUBLE_EQ(e1::NormalProvisions.get(Record(0)), c.provisions) << what;
  }
}

struct ReductionCase {
  double reduction;
  const char* message;  // "" none
};

TEST_F(Ord003, AReductionAboveFortyPercentOrOfTheOtherSignIsQuestioned) {
  forms::CFormView& page = Page();
  const ReductionCase cases[] = {{800.5, ""}, {800.51, "100P025"}, {-10.0, "100P026"}, {300.0, ""}};
  for (const ReductionCase& c : cases) {
    Activity(0, 2, 2000.0);
    // Activity() leaves the reduction alone, so the amount of the previous case would still be
    // there.
    e1::Reduction.set(Record(0), 0.0);
    Refresh();
    host->coded.codes.clear();
    blocks::F64{0}.set(List().Cell(0, ORD003::kReduction), c.reduction);
    EXPECT_EQ(page.OnBoxEdited(ORD003::PositionOf(0, ORD003::kReduction)), 1) << c.reduction;
    EXPECT_DOUBLE_EQ(e1::Reduction.get(Record(0)), c.reduction) << "stored";
    EXPECT_DOUBLE_EQ(e1::NetAfterReduction.get(Record(0)), 2000.0 - c.reduction) << "recalculated";
    if (*c.message) {
      ASSERT_EQ(host->coded.codes.size(), 1u) << c.reduction;
      EXPECT_EQ(host->coded.codes[0], c.message);
    } else {
      EXPECT_TRUE(host->coded.codes.empty()) << c.reduction;
    }
  }
  host->coded.answer = 8;  // "Corregir": the editor stays on the box
  blocks::F64{0}.set(List().Cell(0, ORD003::kReduction), 1000.0);
  EXPECT_EQ(page.OnBoxEdited(ORD003::PositionOf(0, ORD003::kReduction)), 0);
}

TEST_F(Ord003, AFourthActivityOfTheShownMemberGoesOnAContinuationSheet) {
  forms::CFormView& page = Page();
  for (int i = 0; i < 4; ++i) Activity(i, 2, 100.0 * (i + 1));
  forms::CPageBoxList& list = *page.BoxList();
  ASSERT_TRUE(list.SelectSheet(1, 1));
  // Four activities at three rows a sheet need one sheet beyond the first. The count is refreshed
  // by SelectSheet, so the test selects sheet 1 again after each change of records or member.
  EXPECT_EQ(list.continuationSheets, 1);
  ASSERT_NE(page.GetBox(2)->Bound(), nullptr);
  // The box holds the count as a character, '1', not as the number 1.
  EXPECT_EQ(*page.GetBox(2)->Bound(), '1');
  EXPECT_EQ(page.GetBox(106)->Bound(), nullptr);
  ASSERT_TRUE(list.SelectSheet(2, 1));
  EXPECT_EQ(page.GetBox(2)->Bound(), nullptr);
  EXPECT_EQ(page.GetBox(105)->Bound(), nullptr) << "the totals are on the first sheet";
  ASSERT_NE(page.GetBox(106)->Bound(), nullptr);
  EXPECT_EQ(qxtest::BoundText(*page.GetBox(106)), "HOJA COMPLEMENTARIA");
  // The first cell of a row can serve as the start of a record for the field accessors, because
  // the row keeps the record's layout. The sheet starts at record 3, whose income is 100 * 4.
  EXPECT_DOUBLE_EQ(e1::Income1Entered.get(Box(0, 0)->Bound()), 400.0)
      << "the fourth record heads the sheet";
  EXPECT_TRUE(list.SelectSheet(2, 1)) << "the same sheet again";
  EXPECT_FALSE(list.SelectSheet(3, 1));

  // The spouse's view: four records of the spouse among six.
  household = {1, 1, 1, 0, 0};
  shown = 3;
  // Records 0 and 1 belong to holder 2 and records 2 to 5 to the spouse, so four of the six count
  // for this view.
  for (int i = 0; i < 6; ++i) Activity(i, i < 2 ? 2 : 3, 10.0);
  ASSERT_TRUE(list.SelectSheet(1, 1));
  EXPECT_EQ(list.continuationSheets, 1);
  // The family unit with the fourth record empty: one sheet.
  shown = 1;
  // Empties records 3 to 5, leaving three activities, which fit on the first sheet.
  std::memset(Record(3), 0, 3 * e1::kRowSize);
  ASSERT_TRUE(list.SelectSheet(1, 1));
  EXPECT_EQ(list.continuationSheets, 0);
  EXPECT_EQ(page.GetBox(2)->Bound(), nullptr);
  EXPECT_FALSE(list.SelectSheet(2, 1));
}

TEST_F(Ord003, AnOwnerClearedOnARowWithoutKindRemovesTheRecordAndPacksTheRest) {
  forms::CFormView& page = Page();
  for (int i = 0; i < 3; ++i) Activity(i, 2, 100.0 * (i + 1));
  // A blank counts as no kind. Without a kind, clearing the holder drops the record: incomes 100,
  // 200, 300 become 200, 300 and an empty slot.
  Record(0)[1] = ' ';
  Refresh();
  *List().Cell(0, 0) = 0;
  EXPECT_EQ(page.OnBoxValueChanged(ORD003::PositionOf(0, 0)), 1);
  EXPECT_DOUBLE_EQ(e1::Income1Entered.get(Record(0)), 200.0);
  EXPECT_DOUBLE_EQ(e1::Income1Entered.get(Record(1)), 300.0);
  EXPECT_EQ(Record(2)[0], 0);
  // With its kind the row keeps its data while its holder changes.
  *List().Cell(1, 0) = 3;
  EXPECT_EQ(page.OnBoxValueChanged(ORD003::PositionOf(1, 0)), 1);
  EXPECT_EQ(Record(1)[0], 3);
  EXPECT_DOUBLE_EQ(e1::Income1Entered.get(Record(1)), 300.0);
  // Deleting a holder is asked first.
  host->coded.answer = 2;
  // The answer 2 declines, so the call returns 0 and the question is the last code recorded.
  EXPECT_EQ(page.OnBoxValueCleared(ORD003::PositionOf(1, 0)), 0);
  EXPECT_EQ(host->coded.codes.back(), "100P001");
}

TEST_F(Ord003, FractionalPaymentsFromTheIncomeDialogReachEveryActivityOfTheHolder) {
  forms::CFormView& page = Page();
  Activity(0, 2, 100.0);
  Activity(1, 3, 100.0);
  Activity(2, 2, 100.0);
  // Record 1 belongs to another holder and must keep its 50, while record 2 shares the holder of
  // record 0 and must take the new amount.
  for (int i : {1, 2}) e1::InstalmentPayments.set(Record(i), 50.0);
  Refresh();
  // What the dialog leaves in the row's block after OK.
  auto* list = static_cast<ui::AnnexPointerList*>(Box(0, ORD003::kIncome1)->option);
  ASSERT_NE(list, nullptr);
  // Starts from a copy of the row's current block so that storing it back changes just the two
  // amounts set below: the payments at byte 40 and the income at byte 0.
  std::vector<std::uint8_t> block(list->block.Bytes().begin(), list->block.Bytes().end());
  blocks::F64{40}.set(block.data(), 70.0);
  blocks::F64{0}.set(block.data(), 900.0);
  list->block.Store(block);
  EXPECT_EQ(page.OnBoxSubDialogValue(ORD003::PositionOf(0, ORD003::kIncome1)), 1);
  EXPECT_DOUBLE_EQ(e1::InstalmentPayments.get(Record(0)), 70.0);
  EXPECT_DOUBLE_EQ(e1::InstalmentPayments.get(Record(2)), 70.0);
  EXPECT_DOUBLE_EQ(e1::InstalmentPayments.get(Record(1)), 50.0) << "another holder";
  EXPECT_DOUBLE_EQ(e1::TotalIncome.get(Record(0)), 900.0) << "recalculated";
  EXPECT_DOUBLE_EQ(blocks::F64{0}.get(List().Cell(0, 6)), 900.0) << "the row reloaded";
}

// The buttons move the window by one row, not by a sheet of three. After one press with four
// activities the rows show records 1 to 3, so row 2 holds 400. The enabled state is brought up to
// date by RecalculateAndRefresh, hence the call after each change of records.
TEST_F(Ord003, TheRowButtonsMoveOverFilledRowsAndF3GoesBack) {
  forms::CFormView& page = Page();
  const forms::CRowTableButtons& buttons = *forms::RowButtonsOf(page);
  ASSERT_NE(buttons.Next(), nullptr);
  page.RecalculateAndRefresh();
  EXPECT_FALSE(buttons.Next()->isEnabled()) << "empty rows";
  EXPECT_FALSE(buttons.Previous()->isEnabled());
  for (int i = 0; i < 4; ++i) Activity(i, 2, 100.0 * (i + 1));
  page.RecalculateAndRefresh();
  ASSERT_TRUE(buttons.Next()->isEnabled());
  buttons.Next()->click();
  EXPECT_EQ(List().Rows()->FirstVisible(), 1);
  EXPECT_TRUE(buttons.Previous()->isEnabled());
  EXPECT_DOUBLE_EQ(blocks::F64{0}.get(List().Cell(2, 6)), 400.0);
  page.GoToBox(ORD003::PositionOf(0, 10) - 1);
  // Lets the page put its editor on the box before a key is sent to it.
  QApplication::processEvents();
  ASSERT_NE(page.Editor(), nullptr);
  QTest::keyClick(page.Editor(), Qt::Key_F3);
  QApplication::processEvents();
  EXPECT_EQ(List().Rows()->FirstVisible(), 0);
}

// A press stores the amount still being typed before the rows move, and an editor left on a box
// the new row locks goes to the holder of the last row.
TEST_F(Ord003, TheRowButtonsStoreThePendingAmountAndLeaveALockedBox) {
  forms::CFormView& page = Page();
  for (int i = 0; i < 4; ++i) Activity(i, 2, 100.0 * (i + 1));
  // Activity() marked the normal modality, so both bytes change to make record 1 a simplified
  // activity.
  Record(1)[e1::NormalModality.off] = 0;
  Record(1)[e1::SimplifiedModality.off] = 1;
  page.RecalculateAndRefresh();
  const forms::CRowTableButtons& buttons = *forms::RowButtonsOf(page);
  ASSERT_TRUE(buttons.Next()->isEnabled());

  page.GoToBox(ORD003::PositionOf(0, 10) - 1);
  QApplication::processEvents();
  ASSERT_NE(page.Editor(), nullptr);
  QTest::keyClicks(page.Editor(), "55");
  buttons.Next()->click();
  QApplication::processEvents();
  EXPECT_EQ(List().Rows()->FirstVisible(), 1);
  // After the press row 0 shows record 1. Going back brings record 0 into view again so that its
  // typed amount can be read.
  buttons.Previous()->click();
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(List().Amount(0, 10), 55.0) << "the amount typed before the press is kept";

  // Row 0's provisions are open in the normal modality; the next activity is simplified.
  page.GoToBox(ORD003::PositionOf(0, ORD003::kNormalProvisions) - 1);
  QApplication::processEvents();
  ASSERT_EQ(page.EditedBox(), ORD003::PositionOf(0, ORD003::kNormalProvisions) - 1);
  buttons.Next()->click();
  QApplication::processEvents();
  // Row 0 now shows record 1, whose simplified modality locks the provisions, so the editor lands
  // on the holder box of row 2, the last visible one.
  EXPECT_TRUE(Box(0, ORD003::kNormalProvisions)->SoloLectur != 0);
  EXPECT_EQ(page.EditedBox(), ORD003::PositionOf(2, 0) - 1);
}

}  // namespace
}  // namespace formstest
