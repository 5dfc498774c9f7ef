// The pages whose rows hand links to annexes (pages 6, 7, 8 and 10): a row table writes its records
// in place, and what a row rule writes that way reaches the declaration through its model, so the
// declaration is modified and its listeners hear the record, as for a box typed outside the rows.
#include <algorithm>

#include "blocks/form100_j.h"
#include "forms/page_positions.h"
#include "forms/pages/ord010.h"
#include "forms/pages/page_rules.h"
#include "forms/view/row_table.h"
#include "page_rows_fixture.h"

namespace formstest {
namespace {

namespace boxes = forms::boxes;

class LinkedRows : public RowPageTest {
 protected:
  LinkedRows() : RowPageTest(210) {}
  // Whether a range the model announced covers the byte at `offset`.
  static bool Covers(const HeardRanges& heard, std::size_t offset) {
    return std::any_of(heard.ranges.begin(), heard.ranges.end(), [&](const doc::ByteRange& r) {
      return r.offset <= offset && offset < r.offset + r.length;
    });
  }
};

// A holder chosen in a row's list, then cleared with consent: each lands in the stored record and
// leaves the declaration modified.
TEST_F(LinkedRows, AHolderChosenOrClearedInARowIsWrittenThroughTheModel) {
  struct Case {
    int page;
    int holderBox;
    const char* table;
    bool clears;  // the page asks before a holder goes
  } cases[] = {
      {206, boxes::ORD006::F1TIT1, "ORD006A", true},  {206, boxes::ORD006::IITIT1, "ORD006E", true},
      {207, boxes::ORD007::FATIT1, "ORD007B", true},  {207, boxes::ORD007::TRTIT1, "ORD007D", true},
      {208, boxes::ORD008::GAT1, "ORD008A", true},    {208, boxes::ORD008::EPTIT1, "ORD008D", true},
      {210, boxes::ORD010::PCTIT1, "ORD010C", false}, {210, boxes::ORD010::MITIT1, "ORD010B", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    Open(2, c.page);
    const forms::RowTableModel* model = forms::FindRowTableModel(c.table);
    ASSERT_NE(model, nullptr);
    Show();
    HeardRanges heard;
    document->Model().MarkSaved();
    document->Model().Subscribe(&heard);
    TypeHolder(c.holderBox, 2);
    EXPECT_EQ(*At(model->area), 2);
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(Covers(heard, model->area));
    if (c.clears) {
      document->Model().MarkSaved();
      heard.ranges.clear();
      host->coded.answer = 1;
      qxtest::StoreByte(Box(c.holderBox), 0);
      EXPECT_EQ(view->OnBoxValueCleared(c.holderBox), 1);
      EXPECT_EQ(*At(model->area), 0);
      EXPECT_TRUE(document->IsModified());
      EXPECT_TRUE(Covers(heard, model->area));
    }
    document->Model().Unsubscribe(&heard);
  }
}

// A field check refuses a value by blanking it where it lies in the declaration: the blanks are
// announced as a write of their own after the row's commit.
TEST_F(LinkedRows, AValueAFieldCheckBlanksInPlaceIsAnnounced) {
  namespace j = f100::sec_j;
  const std::size_t nif = f100::SectionJ.offset + j::kFurtherRows + 1;
  *At(nif - 1) = 2;
  Show();
  HeardRanges heard;
  document->Model().Subscribe(&heard);
  host->checkResult = 0;
  host->onCheck = [](int, void* value) { std::memset(value, ' ', 9); };
  TypeText(boxes::ORD010::PCNIF1, "X1234567Z", 9);
  document->Model().Unsubscribe(&heard);
  ASSERT_FALSE(heard.ranges.empty());
  EXPECT_EQ(heard.ranges.back(), (doc::ByteRange{nif, 9}));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(At(nif)), 9), std::string(9, ' '));
}

// A whole block replaced while a row page is shown (an import, a wizard's copy-back): the row's
// box shows the new record, and the row committed with nothing typed keeps it.
TEST_F(LinkedRows, ARowPageFollowsABlockReplacedUnderIt) {
  struct Case {
    int page;
    const char* table;
    int box;          // a row's amount on the first row
    std::size_t at;   // that amount in the record
  } cases[] = {
      {203, "ORD003", boxes::ORD003::E1C06R1, 16}, {206, "ORD006E", boxes::ORD006::IIIMP1, 24},
      {207, "ORD007B", boxes::ORD007::FAGC1, 16},  {208, "ORD008A", boxes::ORD008::GAI1, 8},
      {210, "ORD010C", boxes::ORD010::PCIMP1, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const forms::RowTableModel& model = *forms::FindRowTableModel(c.table);
    Open(2, c.page);
    *At(model.area) = 2;
    SetAmount(model.area + c.at, 100);
    Show();
    ASSERT_EQ(blocks::F64{0}.get(Box(c.box).Bound()), 100);
    std::vector<std::uint8_t> replaced(document->Model().Block().begin(), document->Model().Block().end());
    blocks::F64{model.area + c.at}.set(replaced.data(), 250);
    document->Model().Replace(replaced);
    EXPECT_EQ(blocks::F64{0}.get(Box(c.box).Bound()), 250) << "the box shows the new row";
    const auto commit = std::find_if(model.events.begin(), model.events.end(),
                                     [](const forms::RowEventDef& e) { return e.kind == forms::RowEventKind::kCommit; });
    ASSERT_NE(commit, model.events.end());
    Event(model.tableId, 0, commit->code);
    EXPECT_EQ(Amount(model.area + c.at), 250) << "committed unchanged, the row keeps the new values";
  }
}

// In a member's view the rows are that member's and the halves of the common ones: a replaced
// block shows them anew, and a record that changes hands comes into the member's rows.
TEST_F(LinkedRows, AMembersRowsFollowABlockReplacedUnderThem) {
  Open(2, 207);
  const forms::RowTableModel& model = *forms::FindRowTableModel("ORD007B");
  const auto record = [&](int i) { return model.area + static_cast<std::size_t>(i * model.recordSize); };
  const std::uint8_t holders[] = {2, 1, 3};
  for (int i = 0; i < 3; ++i) {
    *At(record(i)) = holders[i];
    SetAmount(record(i) + 16, 100.0 * (i + 1));
  }
  Show(3);
  const auto shown = [&](int row) { return blocks::F64{0}.get(Box(boxes::ORD007::FAGC1 + row * (boxes::ORD007::FAGC2 - boxes::ORD007::FAGC1)).Bound()); };
  ASSERT_EQ(shown(0), 100.0) << "half of the common record";
  ASSERT_EQ(shown(1), 300.0) << "the spouse's own";
  std::vector<std::uint8_t> replaced(document->Model().Block().begin(), document->Model().Block().end());
  blocks::F64{record(1) + 16}.set(replaced.data(), 500);
  blocks::F64{record(2) + 16}.set(replaced.data(), 700);
  document->Model().Replace(replaced);
  EXPECT_EQ(shown(0), 250.0);
  EXPECT_EQ(shown(1), 700.0);
  replaced[record(0)] = 3;
  document->Model().Replace(replaced);
  EXPECT_EQ(shown(0), 100.0) << "the declarant's record, the spouse's now";
  EXPECT_EQ(shown(1), 250.0);
  EXPECT_EQ(shown(2), 700.0);
}

// A text a row table processes itself (the leading blanks a commit strips) is the width of the
// box that shows it, never more: the bytes after it are the next cell's.
TEST_F(LinkedRows, EveryTextCellOfARowIsAsWideAsTheBoxThatShowsIt) {
  for (const int page : {202, 203, 206, 207, 208, 210}) {
    SCOPED_TRACE(page);
    Open(2, page);
    Show();
    const auto& rules = static_cast<forms::CPageRulesList*>(view->BoxList())->Rules();
    ASSERT_FALSE(rules.Traits().rowAreas.empty());
    for (const forms::RowArea& area : rules.Traits().rowAreas) {
      SCOPED_TRACE(std::string(area.model->name));
      for (const forms::RowBoxBinding& b : area.boxes) {
        const CBoxField& box = Box(b.position);
        const auto range = std::find_if(area.model->cells.begin(), area.model->cells.end(), [&](const forms::RowCellRange& c) {
          return b.cell >= c.first && b.cell < c.first + c.count;
        });
        ASSERT_NE(range, area.model->cells.end()) << "box " << b.position;
        const bool text = box.TypeLetter() == 'S' || box.TypeLetter() == 'D';
        EXPECT_EQ(range->width, text ? box.width : 0) << "box " << b.position << " " << box.StrValidac;
      }
    }
  }
}

}  // namespace
}  // namespace formstest
