// The pages whose rows hand links to annexes (pages 6, 7, 8 and 10): a row table writes its records
// in place, and what a row rule writes that way reaches the declaration through its model, so the
// declaration is modified and its listeners hear the record, as for a box typed outside the rows.
#include <algorithm>

#include "blocks/form100_j.h"
#include "forms/page_positions.h"
#include "forms/pages/ord010.h"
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

}  // namespace
}  // namespace formstest
