// The form-100 pages with row areas on the page view: a household of declarant, spouse and child 1
// with the member shown chosen by the test, the page's row boxes, and the page saved as shown at
// 100 % when QX_PAGE_IMAGES names a folder (docs/images/pages/).
#pragma once

#include <QImage>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/bound_box.h"
#include "support/handed.h"
#include "support/member_view.h"
#include "blocks/field.h"
#include "blocks/form100.h"
#include "forms/pages/page100.h"
#include "ui/edit_ex.h"
#include "page_fixture.h"

namespace formstest {

class RowPageTest : public PageTest {
 protected:
  explicit RowPageTest(int code) : code_(code) {}
  void SetUp() override {
    PageTest::SetUp();
    forms::RegisterForm100Pages();
    Open(2, code_);
  }
  void TearDown() override {
    PageTest::TearDown();
  }
  // The page (open from the start) rebound with `member` shown, its rows filtered for that member.
  forms::CFormView& Show(int member = 1) {
    forms::CFormView& page = *view;
    qxtest::Publish(document->Model(), household, shown);
    shown = member;
    page.BoxList()->BindPageData(1);
    page.BoxList()->ApplyHolderMode();
    return page;
  }
  bool ReadOnly(int position) const { return view->GetBox(position - 1)->SoloLectur != 0; }
  const void* Data(int position) const { return view->GetBox(position - 1)->Bound(); }
  const CBoxField& Box(int position) const { return *view->GetBox(position - 1); }
  // The first byte of the box's field, and its text up to the first zero byte.
  std::uint8_t Byte(int position) const { return *Box(position).Bound(); }
  std::string ShownText(int position) const { return qxtest::BoundText(Box(position)); }
  // Where the record a box hands begins, or the page's record of links it hands.
  const void* Option(int position) const {
    const CBoxField* box = view->GetBox(position - 1);
    if (const std::uint8_t* at = qxtest::HandedAt(*box)) return at;
    return box->option;
  }
  std::uint8_t* At(std::size_t offset) { return Block() + offset; }
  void SetAmount(std::size_t offset, double v) { blocks::F64{offset}.set(Block(), v); }
  int Event(int table, int row, int event) { return view->BoxList()->OnRowTableEvent(table, row, event, 0); }
  // Stores `text` into the row box's working cell as the editor would, then the page's hook.
  int TypeText(int position, const char* text, std::size_t width) {
    std::vector<std::uint8_t> cell(width, ' ');
    std::memcpy(cell.data(), text, std::min(width, std::strlen(text)));
    Box(position).Store(0, cell);
    return view->OnBoxEdited(position);
  }
  int TypeHolder(int position, std::uint8_t holder) {
    qxtest::StoreByte(Box(position), holder);
    return view->OnBoxValueChanged(position);
  }
  // A list's holder box at `position`, its records of `size` bytes at `area`, the first `records`
  // (1 or 2) with holders 2 and 3: a holder typed is stored; a holder cleared stays on refusal and
  // drops the row on consent, the next record moving up.
  void CheckRowFollowsItsHolder(int position, std::size_t area, std::size_t size, int records = 2) {
    SCOPED_TRACE(position);
    for (int i = 0; i < records; ++i) {
      std::uint8_t* record = At(area + size * static_cast<std::size_t>(i));
      std::memset(record, 0, size);
      record[0] = static_cast<std::uint8_t>(2 + i);
      record[1] = static_cast<std::uint8_t>('K' + i);
    }
    Show();
    TypeHolder(position, 4);
    EXPECT_EQ(*At(area), 4);
    host->coded.answer = 8;
    qxtest::StoreByte(Box(position), 0);
    EXPECT_EQ(view->OnBoxValueCleared(position), 0);
    EXPECT_EQ(*At(area), 4);
    host->coded.answer = 1;
    EXPECT_EQ(view->OnBoxValueCleared(position), 1);
    EXPECT_EQ(*At(area), records == 2 ? 3 : 0);
    EXPECT_EQ(*At(area + 1), records == 2 ? 'L' : 0);
  }

  int code_;
  qxtest::HouseholdSlot household{{1, 1, 1, 1, 0}};
  qxtest::ShownSlot shown{1};
};

}  // namespace formstest
