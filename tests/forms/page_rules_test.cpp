// A page's rules class runs the same over the filing's list, without a view, as over the page view:
// the same boxes bound, locked and derived; where the view would ask, nobody is asked and the
// answer is "accepted".
#include <cstring>
#include <functional>
#include <optional>
#include <memory>
#include <string>

#include "support/member_view.h"
#include "blocks/field.h"
#include "blocks/form100.h"
#include "blocks/form100_e1.h"
#include "blocks/form100_e4.h"
#include "blocks/form100_e5.h"
#include "blocks/form714.h"
#include "forms/pages/ord001.h"
#include "forms/pages/ord002.h"
#include "forms/pages/ord003.h"
#include "forms/pages/ord004.h"
#include "forms/pages/ord005.h"
#include "forms/pages/ord006.h"
#include "forms/pages/ord007.h"
#include "forms/pages/ord008.h"
#include "forms/pages/ord010.h"
#include "forms/pages/ord013.h"
#include "forms/pages/ord015.h"
#include "forms/pages/ord017.h"
#include "forms/pages/page100.h"
#include "forms/pages/page714.h"
#include "forms/pages/pat001.h"
#include "forms/pages/pat010.h"
#include "forms/pages/pat011.h"
#include "page_fixture.h"

namespace formstest {
namespace {

class PageRules : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    forms::RegisterForm100Pages();
    forms::RegisterForm714Pages();
  }
  // The page's list as the filing makes it, no view, the declaration handed; its boxes loaded
  // with their flags, as the view loads them.
  void LoadWithoutView(forms::CPageRulesList& list, int code) {
    forms::BoxTables tables;
    tables.local = &local;
    list.SetTables(tables);
    list.SetDeclaration(document->Declaration());
    ASSERT_TRUE(list.LoadFromControlX(code, 1.0));
    list.ApplyHolderMode();
  }
  // Every box the view binds to the declaration bound by the list to the same bytes, locked
  // alike (what the view shows besides, the header and the copy label, is the view's own).
  void ExpectSameBoxes(const forms::CPageRulesList& list) {
    ASSERT_EQ(list.GetSize(), view->GetBoxCount());
    // Where a box's bytes lie in the declaration: as stored, or as the views show it.
    const auto offsetOf = [this](const std::uint8_t* p) -> std::optional<std::size_t> {
      const std::less<const std::uint8_t*> before;
      for (const std::span<const std::uint8_t> bytes : {document->Block(), document->Model().Bytes()})
        if (p && !before(p, bytes.data()) && before(p, bytes.data() + bytes.size()))
          return static_cast<std::size_t>(p - bytes.data());
      return std::nullopt;
    };
    int compared = 0;
    for (int i = 0; i < list.GetSize(); ++i) {
      const std::optional<std::size_t> data = offsetOf(view->GetBox(i)->Bound());
      if (!data) continue;
      ++compared;
      EXPECT_EQ(offsetOf(list.GetAt(i)->Bound()), data) << i + 1;
      EXPECT_EQ(list.GetAt(i)->SoloLectur, view->GetBox(i)->SoloLectur) << i + 1;
    }
    EXPECT_GT(compared, 0);
  }

  qxtest::HouseholdSlot household{{1, 1, 1, 1, 0}};
  qxtest::ShownSlot shown{2};
};

TEST_F(PageRules, Form100PagesBindLockAndDeriveAsTheirViews) {
  struct Case {
    int code;
    int member;
    double result;  // the member's result in section N
  };
  for (const Case& c : {Case{202, 1, 0.0}, Case{202, 3, 0.0}, Case{213, 2, -250.0}, Case{213, 4, 80.0},
                        Case{215, 1, 0.0}, Case{217, 2, 120.0}, Case{217, 3, -75.0}}) {
    SCOPED_TRACE(c.code);
    view.reset();
    forms::CFormView& page = Open(2, c.code);
    qxtest::Publish(document->Model(), household, shown);
    shown = c.member;
    f100::section_n::ResultCopy.set(Block() + f100::SectionN.offset, c.member - 1, c.result);
    page.BoxList()->ApplyHolderMode();
    const std::string derived(document->Model().Bytes().begin(), document->Model().Bytes().end());

    std::unique_ptr<forms::CPageRulesList> list =
        c.code == 202   ? forms::RulesList<forms::ORD002>(document->Block())
        : c.code == 213 ? forms::RulesList<forms::ORD013>(document->Block())
        : c.code == 215 ? forms::RulesList<forms::ORD015>(document->Block())
                        : forms::RulesList<forms::ORD017>(document->Block());
    LoadWithoutView(*list, c.code);
    ExpectSameBoxes(*list);
    EXPECT_EQ(std::string(document->Model().Bytes().begin(), document->Model().Bytes().end()), derived)
        << "the list derives what the view derived";
  }
}

// Bound without a view, as the filing and the printing bind it, a page holds its locks at once:
// no member applied and no refresh after the bind, the boxes are as open as on the refreshed page.
TEST_F(PageRules, APageBoundWithoutAViewHoldsItsLocksAtOnce) {
  struct Case {
    int kind, code, member;
    std::unique_ptr<forms::CPageRulesList> (*make)(std::span<const std::uint8_t>, int);
    void (*write)(std::uint8_t*);
  };
  const auto madrid = [](std::uint8_t* b) {
    for (int m = 1; m <= 5; ++m) {
      f100::personal::communityCode(m).set(b + f100::Personal.offset, "12");
      f100::family::CommunityCodeCopy(static_cast<std::size_t>(m - 1)).set(b + f100::Family.offset, "12");
    }
  };
  const auto nothing = [](std::uint8_t*) {};
  const Case cases[] = {
      {2, 201, 1, forms::RulesList<forms::ORD001>, nothing},
      {2, 201, 3, forms::RulesList<forms::ORD001>, nothing},
      {2, 201, 4, forms::RulesList<forms::ORD001>, nothing},
      {2, 210, 2, forms::RulesList<forms::ORD010>, nothing},
      {2, 213, 2, forms::RulesList<forms::ORD013>, nothing},
      {2, 215, 1, forms::RulesList<forms::ORD015>, madrid},
      {2, 215, 3, forms::RulesList<forms::ORD015>, madrid},
      {2, 217, 1, forms::RulesList<forms::ORD017>, nothing},
      {3, 310, 1, forms::RulesList<forms::PAT010>, [](std::uint8_t* b) { f714::personal::RealObligation.set(b + f714::Personal.offset, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.code << ", member " << c.member);
    view.reset();
    forms::CFormView& page = Open(c.kind, c.code);
    qxtest::Publish(document->Model(), household, shown);
    shown = c.member;
    c.write(Block());
    page.RecalculateAndRefresh();
    page.BoxList()->ApplyHolderMode();

    std::unique_ptr<forms::CPageRulesList> list = c.make(document->Block(), -1);
    forms::BoxTables tables;
    tables.local = &local;
    list->SetTables(tables);
    list->SetDeclaration(document->Declaration());
    ASSERT_TRUE(list->LoadFromControlX(c.code, 1.0));
    ExpectSameBoxes(*list);
  }
}

TEST_F(PageRules, RowPagesLockAndNameTheirRowBoxesAsTheirViews) {
  // Page 8's first asset item: holder 2, kind '2', both dates: its boxes open up to its values.
  constexpr std::size_t kItem = f100::SectionG4.offset + 1320;
  // Page 6: an entity and a transparency row of type '2' with its base, both the member's.
  constexpr std::size_t kEntity = f100::SectionF1.offset, kImputation = f100::SectionF2.offset;
  // Page 3: an activity of kind '2' in the normal modality.
  constexpr std::size_t kActivity = f100::SectionE1.offset;
  namespace e4 = f100::sec_e4;
  namespace e5 = f100::sec_e5;
  for (int code : {203, 204, 205, 206, 207, 208, 210}) {
    SCOPED_TRACE(code);
    view.reset();
    forms::CFormView& page = Open(2, code);
    qxtest::Publish(document->Model(), household, shown);
    Block()[kItem] = 2;
    Block()[kItem + 21] = '2';
    std::memcpy(Block() + kItem + 22, "1506200301011990", 16);
    Block()[kEntity] = 2;
    Block()[kImputation] = 2;
    Block()[kImputation + 10] = '2';
    blocks::F64{kImputation + 16}.set(Block(), 100.0);
    Block()[kActivity] = 2;
    Block()[kActivity + 1] = '2';
    Block()[kActivity + f100::sec_e1::NormalModality.off] = 1;
    // Page 4: three activities of the member (a continuation sheet), the first with a described
    // module; page 5: an agricultural activity of key '1'.
    for (std::size_t i = 0; i < 3; ++i) {
      std::uint8_t* rec = Block() + f100::SectionE4.offset + i * e4::kRowSize;
      rec[0] = 2;
      e4::Epigraph.set(rec, "642.4");
      e4::Activity.set(rec, 40 + static_cast<int>(i));
    }
    e4::module::Description15.set(Block() + f100::SectionE4.offset + e4::kModules, "Personas");
    std::uint8_t* agrarian = Block() + f100::SectionE5.offset;
    agrarian[0] = 2;
    e5::Type.set(agrarian, '1');
    e5::Activity.set(agrarian, 7);
    page.BoxList()->BindPageData(1);
    page.BoxList()->ApplyHolderMode();

    std::unique_ptr<forms::CPageRulesList> list = code == 203   ? forms::RulesList<forms::ORD003>(document->Block())
                                                  : code == 204 ? forms::RulesList<forms::ORD004>(document->Block())
                                                  : code == 205 ? forms::RulesList<forms::ORD005>(document->Block())
                                                  : code == 206 ? forms::RulesList<forms::ORD006>(document->Block())
                                                  : code == 207 ? forms::RulesList<forms::ORD007>(document->Block())
                                                  : code == 208 ? forms::RulesList<forms::ORD008>(document->Block())
                                                                : forms::RulesList<forms::ORD010>(document->Block());
    LoadWithoutView(*list, code);
    list->BindPageData(1);
    list->ApplyHolderMode();
    ASSERT_EQ(list->GetSize(), page.GetBoxCount());
    EXPECT_EQ(list->continuationSheets, page.BoxList()->continuationSheets);
    if (code == 204) {
      EXPECT_EQ(list->continuationSheets, 1) << "the member's third activity";
    }
    for (int i = 0; i < list->GetSize(); ++i) {
      EXPECT_EQ(list->GetAt(i)->SoloLectur, page.GetBox(i)->SoloLectur) << i + 1;
      EXPECT_EQ(list->GetAt(i)->NombreVent, page.GetBox(i)->NombreVent) << i + 1;
    }
  }
}

TEST_F(PageRules, ThePaymentPageOfForm714DerivesWithoutAView) {
  forms::CFormView& page = Open(3, 311);
  std::uint8_t* result = Block() + f714::Result.offset;
  f714::summary::Result.set(Block() + f714::Summary.offset, 900.0);
  f714::result::BarcodeAmount.set(result, 900.0);
  page.BoxList()->BindPageData(1);
  const std::string derived(document->Block().begin(), document->Block().end());
  // The marks and what follows from them gone: the list derives them back as the view did.
  f714::result::Option24.set(result, 0);
  f714::result::Option25.set(result, 0);
  auto list = forms::RulesList<forms::PAT011>(document->Block());
  LoadWithoutView(*list, 311);
  list->BindPageData(1);
  ExpectSameBoxes(*list);
  EXPECT_EQ(std::string(document->Block().begin(), document->Block().end()), derived);
}

// The identification page derives the regional mark and locks the region and the residence by the
// obligation marks; the liquidation locks two amounts without an exempt minimum.
TEST_F(PageRules, Form714PagesBindLockAndDeriveAsTheirViews) {
  struct Case {
    int code;
    std::uint8_t realObligation;
  };
  for (const Case& c : {Case{301, 0}, Case{301, 1}, Case{310, 0}, Case{310, 1}}) {
    SCOPED_TRACE(c.code);
    view.reset();
    forms::CFormView& page = Open(3, c.code);
    std::uint8_t* personal = Block() + f714::Personal.offset;
    f714::personal::RealObligation.set(personal, c.realObligation);
    f714::personal::RegionalMark.set(personal, 1);
    page.BoxList()->BindPageData(1);
    const std::string derived(document->Model().Bytes().begin(), document->Model().Bytes().end());
    f714::personal::RegionalMark.set(personal, 1);
    auto list = c.code == 301 ? forms::RulesList<forms::PAT001>(document->Block())
                              : forms::RulesList<forms::PAT010>(document->Block());
    LoadWithoutView(*list, c.code);
    list->BindPageData(1);
    ExpectSameBoxes(*list);
    EXPECT_EQ(std::string(document->Block().begin(), document->Block().end()), derived);
  }
}

TEST_F(PageRules, WithoutAViewNobodyIsAskedAndNothingIsRecalculated) {
  Open(2, 217);
  qxtest::Publish(document->Model(), household, shown);
  // A result taken from the result record refuses two instalments with a question ("100R135").
  Block()[f100::Family.offset + f100::family::ResultSelection1(2).off] = 1;
  f100::result::MemberResult.set(Block() + f100::Result.offset, 1, 300.0);
  auto list = forms::RulesList<forms::ORD017>(document->Block());
  LoadWithoutView(*list, 217);
  const std::size_t asked = host->coded.codes.size();
  EXPECT_EQ(list->Rules().OnBoxValueChanged(forms::ord017::kTwoInstalments), 0);
  EXPECT_EQ(host->coded.codes.size(), asked) << "the view's host was not asked";
  EXPECT_EQ(forms::ord017::Mark(document->Block(), forms::ord017::kTwoInstalments, 1), 0);
}

}  // namespace
}  // namespace formstest
