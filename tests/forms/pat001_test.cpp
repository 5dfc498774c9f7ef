// Form 714's identification page: the obligation marks and the region code, the regional mark
// and "100P077", one matrimonial regime and one telephone time, the NIF, representative and date
// checks with what a refusal clears, the composed name the other pages' headers show, and the
// texts the document keeps outside the block (copy label, page foot, identification code).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "blocks/form714.h"
#include "data/doc/doc714.h"
#include "forms/pages/page714.h"
#include "forms/pages/pat001.h"
#include "forms/print/declaration_print.h"
#include "forms/print/name_code.h"
#include "page_fixture.h"
#include "platform/cp1252.h"

namespace formstest {
namespace {

// These tests open page 301 of the declaration, write bytes straight into its data block, and then
// call the page's handlers with a box position, as if the user had just changed, cleared or left
// that box. They then check the bytes the rules stored, which boxes became read-only, which
// questions or field checks the host received, and which ranges the model announced. Offsets
// passed to P() and Text() are relative to the personal section, while ranges heard from the model
// count from the start of the block, so this constant is added to compare the two. A raw write
// must come before the handler call, since the handlers read the new value from the block.
constexpr std::size_t kPat001P = f714::Personal.offset;

class Pat001 : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    forms::RegisterForm714Pages();
  }
  // The page kept in other is a member, so it would outlive this method and be destroyed after the
  // page classes are unregistered. Tests that call Page() therefore reset it themselves before
  // they end.
  void TearDown() override {
    PageTest::TearDown();
    for (const char* n : {"PAT001", "PAT002", "PAT003", "PAT004", "PAT005", "PAT006", "PAT007", "PAT008", "PAT009",
                          "PAT010", "PAT011", "PAT012"})
      forms::UnregisterPageClass(n);
  }
  std::uint8_t* P() { return Block() + kPat001P; }
  // Positions count from 1, as the page handlers take them, while GetBox counts from 0.
  bool ReadOnly(int position) { return view->GetBox(position - 1)->SoloLectur != 0; }
  // Takes exactly width bytes, NULs included, so an expected value with zero bytes must be built
  // with an explicit length too.
  std::string Text(std::size_t offset, std::size_t width) { return std::string(reinterpret_cast<char*>(P() + offset), width); }
  // The text is refreshed from the bound bytes first, because displayText may still hold what was
  // there before a raw write. Trimming hides the padding of fixed-width fields, so this cannot
  // tell a blank box from an empty one.
  QString Shown(int position) {
    CBoxField* box = view->GetBox(position - 1);
    box->UpdateText();
    return box->displayText.trimmed();
  }
  // Casting to a reference makes a document of another type throw here instead of yielding a null
  // pointer.
  doc::C714Doc& Doc() { return dynamic_cast<doc::C714Doc&>(*document); }
  // Another page of the same declaration, as printing builds it.
  forms::CFormView& Page(int code) {
    // Replaces the page of the previous call, so a reference returned earlier is dangling after
    // this.
    other.reset(forms::CreatePageView(*host, 3, code));
    EXPECT_TRUE(other->Create());
    return *other;
  }
  QString Shown(forms::CFormView& page, int position) {
    CBoxField* box = page.GetBox(position - 1);
    box->UpdateText();
    return box->displayText.trimmed();
  }
  std::unique_ptr<forms::CFormView> other;
};

TEST_F(Pat001, TheObligationMarksDecideTheRegionAndTheAddress) {
  forms::CFormView& page = Open(3, 301);
  EXPECT_EQ(page.GetPageClassName(), "PAT001");
  EXPECT_TRUE(ReadOnly(2)) << "the country of residence only under the real obligation";
  EXPECT_FALSE(ReadOnly(37));
  struct Case {
    int position;
    std::size_t mark;
    const char* region;
    bool residenceOpen;
  };
  // The mark at 82 fixes region "20" and keeps the residence locked; the mark at 81 empties the
  // region and opens the residence. The two zero bytes are why the region is compared with an
  // explicit length of 2.
  for (const Case& c : {Case{3, 82, "20", false}, Case{1, 81, "\0\0", true}}) {
    SCOPED_TRACE(c.position);
    // Both marks start at zero, so the second case does not inherit the mark of the first.
    std::memset(P() + 81, 0, 2);
    std::memcpy(P() + 431, "09", 2);
    P()[433] = 1;
    std::memcpy(P() + 230, "MADRID", 6);
    // Binding again recomputes the locks from the bytes just written. Without it the second case
    // would start with box 38 still locked by the first.
    page.BoxList()->BindPageData(1);
    EXPECT_FALSE(ReadOnly(38)) << "the regional mark with region 09";
    P()[c.mark] = 1;
    EXPECT_EQ(page.OnBoxValueChanged(c.position), 1);
    EXPECT_EQ(Text(431, 2), std::string(c.region, 2));
    EXPECT_EQ(P()[433], 0);
    EXPECT_EQ(Text(230, 20), std::string(20, ' ')) << "the address is blanked";
    EXPECT_TRUE(ReadOnly(37));
    EXPECT_TRUE(ReadOnly(38));
    EXPECT_EQ(ReadOnly(2), !c.residenceOpen);
  }
  // Back to neither mark: the region can be typed again.
  P()[81] = 0;
  EXPECT_EQ(page.OnBoxValueCleared(1), 1);
  EXPECT_FALSE(ReadOnly(37));
  EXPECT_TRUE(ReadOnly(2));
  EXPECT_TRUE(document->Model().EditedSincePrinted()) << "the reference is renewed";
}

// The two obligation marks exclude each other: the personal one set over the real one drops it with
// its country of residence; the real one set keeps the residence open and drops the personal one.
TEST_F(Pat001, TheObligationMarksExcludeEachOther) {
  forms::CFormView& page = Open(3, 301);
  P()[81] = 1;
  std::memcpy(P() + 83, "ESP", 3);
  // Opens the residence box for the mark written above, so its locking further down is a real
  // change.
  page.BoxList()->BindPageData(1);
  EXPECT_FALSE(ReadOnly(2));
  // Both marks are now set, and the position passed to the handler decides which survives: 3 keeps
  // byte 82, 1 keeps byte 81.
  P()[82] = 1;
  EXPECT_EQ(page.OnBoxValueChanged(3), 1);
  EXPECT_EQ(P()[81], 0);
  // The country is emptied with zero bytes, unlike the address, which is filled with spaces.
  EXPECT_EQ(Text(83, 3), std::string(3, '\0'));
  EXPECT_TRUE(ReadOnly(2));
  EXPECT_EQ(Text(431, 2), "20");
  P()[81] = 1;
  EXPECT_EQ(page.OnBoxValueChanged(1), 1);
  EXPECT_EQ(P()[82], 0);
  EXPECT_FALSE(ReadOnly(2));
  // Four bytes are compared, so this covers the regional mark at 433 as well as the region code at
  // 431.
  EXPECT_EQ(Text(431, 4), std::string(4, '\0'));
}

TEST_F(Pat001, LeavingRegionNineWithTheRegionalMarkAsksFirst) {
  forms::CFormView& page = Open(3, 301);
  struct Case {
    int answer;
    const char* region;
    std::uint8_t mark;
  };
  // Answer 8 takes the change back: the region returns to "09" and the mark stays. Answer 1
  // accepts it: "13" stays and the mark is dropped.
  for (const Case& c : {Case{8, "09", 1}, Case{1, "13", 0}}) {
    host->coded.codes.clear();
    host->coded.answer = c.answer;
    std::memcpy(P() + 431, "13", 2);
    P()[433] = 1;
    EXPECT_EQ(page.OnBoxValueChanged(37), 1);
    EXPECT_EQ(host->coded.codes, std::vector<std::string>{"100P077"});
    EXPECT_EQ(Text(431, 2), c.region);
    EXPECT_EQ(P()[433], c.mark);
    EXPECT_EQ(ReadOnly(38), c.mark == 0);
  }
  // Without the mark nothing is asked.
  host->coded.codes.clear();
  // The accepted case before this left the mark at zero, so clearing the region has nothing to ask
  // about.
  EXPECT_EQ(page.OnBoxValueCleared(37), 1);
  EXPECT_TRUE(host->coded.codes.empty());
}

TEST_F(Pat001, OneRegimeAndOneTelephoneTimeAreKept) {
  forms::CFormView& page = Open(3, 301);
  P()[428] = 1;
  P()[429] = 1;
  page.OnBoxValueChanged(35);
  EXPECT_EQ(P()[428], 0);
  EXPECT_EQ(P()[429], 1);
  struct Case {
    int position;
    std::size_t kept, cleared;
  };
  // Box 18 keeps byte 256 and box 19 keeps byte 257; both start filled, so the box just changed
  // wins.
  for (const Case& c : {Case{18, 256, 257}, Case{19, 257, 256}}) {
    P()[256] = P()[257] = 'X';
    page.OnBoxValueChanged(c.position);
    EXPECT_EQ(P()[c.kept], 'X') << c.position;
    EXPECT_EQ(P()[c.cleared], 0) << c.position;
  }
}

// What a mark or a regime changes beside itself (the region code, the other regimes) is stored
// through the declaration's model: the listeners hear of it and the declaration is modified.
TEST_F(Pat001, WhatAMarkDerivesIsToldToTheModelsListeners) {
  forms::CFormView& page = Open(3, 301);
  struct Case {
    int position;
    bool cleared;
    std::size_t set;  // the mark set before (0: none)
    doc::ByteRange derived;
    const char* bytes;  // what the derived range holds after
  };
  // The second row sets no mark, so clearing box 3 leaves neither obligation and the region is
  // emptied. The last row changes box 35, which keeps byte 429 and zeroes 428.
  const Case cases[] = {{3, false, 82, {kPat001P + 431, 2}, "20"},
                        {3, true, 0, {kPat001P + 431, 2}, "\0\0"},
                        {1, false, 81, {kPat001P + 431, 4}, "\0\0\0\0"},
                        {35, false, 429, {kPat001P + 428, 1}, "\0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position << (c.cleared ? " cleared" : " changed"));
    std::memset(P() + 81, 0, 2);
    // The starting bytes differ from each expected result, so a rule that stored nothing would
    // fail the comparison.
    std::memcpy(P() + 431, "0977", 4);
    P()[428] = P()[429] = 1;
    if (c.set) P()[c.set] = 1;
    // Called after the raw writes, so the modified state checked below can come from the handler
    // alone.
    document->Model().MarkSaved();
    HeardRanges heard;
    document->Model().Subscribe(&heard);
    EXPECT_EQ(c.cleared ? page.OnBoxValueCleared(c.position) : page.OnBoxValueChanged(c.position), 1);
    // The listener is local to this iteration and must leave the model before it is destroyed.
    document->Model().Unsubscribe(&heard);
    EXPECT_EQ(Text(c.derived.offset - kPat001P, c.derived.length), std::string(c.bytes, c.derived.length));
    EXPECT_EQ(heard.ranges.size(), 1u) << "the mark's run of the rules is one change";
    EXPECT_TRUE(heard.Covers(c.derived));
    EXPECT_TRUE(document->Model().IsModified());
  }
}

// A box's rules renew the printed reference by what they change in the declaration, and only then:
// a rule run that leaves every byte as it was renews nothing.
TEST_F(Pat001, ARulesRunRenewsTheReferenceOnlyByWhatItChanges) {
  forms::CFormView& page = Open(3, 301);
  // Record that both outcomes occurred. If no rule changed anything, or all did, the comparison in
  // the loop would prove just half of the statement.
  bool someRenewed = false, someKept = false;
  for (int position : {1, 3, 34, 36, 37, 39, 18, 19, 7, 14}) {
    SCOPED_TRACE(position);
    for (bool cleared : {false, true}) {
      // Both obligations marked: a mark's rule drops the other one.
      P()[81] = P()[82] = 1;
      // Resets the edited state after the marks are written, so what is read later belongs to this
      // one call.
      Doc().ReferencesPrinted();
      // What the rules store moves the revision; what the calculation derives from it does not.
      const std::uint64_t before = document->Model().Revision();
      EXPECT_EQ(cleared ? page.OnBoxValueCleared(position) : page.OnBoxValueChanged(position), 1);
      const bool changed = document->Model().Revision() != before;
      EXPECT_EQ(document->Model().EditedSincePrinted(), changed) << (cleared ? "cleared" : "changed");
      (changed ? someRenewed : someKept) = true;
    }
  }
  EXPECT_TRUE(someRenewed);
  EXPECT_TRUE(someKept);
}

TEST_F(Pat001, TheNifIsCheckedAndGoesToTheHeader) {
  forms::CFormView& page = Open(3, 301);
  // Ten bytes are copied: the nine characters and the terminating zero.
  std::memcpy(P() + 86, "12345678Z", 10);
  host->checkResult = 0;
  host->checkedWidth = 9;
  EXPECT_EQ(page.OnBoxEdited(4), 0);
  EXPECT_EQ(host->fieldChecks.back().first, forms::PAT001::kNifCheck);
  EXPECT_EQ(host->checkedValues.back(), "12345678Z");
  EXPECT_STREQ(Doc().HeaderNif().data(), "") << "a refused NIF is not taken";
  host->checkResult = 1;
  // The same bytes are now accepted, which shows that the header follows the result of the check
  // and not the typing.
  EXPECT_EQ(page.OnBoxEdited(4), 1);
  EXPECT_STREQ(Doc().HeaderNif().data(), "12345678Z");
}

TEST_F(Pat001, ARefusedCheckClearsItsPart) {
  forms::CFormView& page = Open(3, 301);
  struct Case {
    int position;
    std::vector<int> checks;  // run in order; the last one refuses
    std::size_t cleared, width;
  };
  // Box 43 runs two checks, so it appears twice: once refused by 16 at once, and once passing 16
  // and refused by 6. Both clear the same four bytes. A width of 0 means no clearing is checked
  // for that box.
  const Case cases[] = {{41, {6}, 474, 2},      {42, {6}, 476, 10}, {43, {16}, 486, 4},
                        {43, {16, 6}, 486, 4}, {20, {1}, 0, 0},    {33, {8}, 0, 0}};
  HeardRanges heard;
  document->Model().Subscribe(&heard);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    heard.ranges.clear();
    // Sixteen bytes fill the date: "31" at 474, the month padded to ten at 476, and "2004" at 486.
    std::memcpy(P() + 474, "31FEBRERO   2004", 16);
    host->fieldChecks.clear();
    int run = 0;
    // Accepts until the last expected check. With two checks, run is 1 at the first, which is
    // below 2 and passes, then 2 at the second, which refuses; with a single check the first call
    // refuses.
    host->onCheck = [&](int, void*) { host->checkResult = ++run < static_cast<int>(c.checks.size()) ? 1 : 0; };
    host->checkResult = 1;
    EXPECT_EQ(page.OnBoxEdited(c.position), 0);
    // Stops the test on a wrong count, since the loop below indexes fieldChecks by the expected
    // number.
    ASSERT_EQ(host->fieldChecks.size(), c.checks.size());
    for (std::size_t i = 0; i < c.checks.size(); ++i) EXPECT_EQ(host->fieldChecks[i].first, c.checks[i]);
    if (c.width) {
      EXPECT_EQ(Text(c.cleared, c.width), std::string(c.width, '\0'));
      const doc::ByteRange part{f714::Personal.offset + c.cleared, c.width};
      EXPECT_NE(std::find(heard.ranges.begin(), heard.ranges.end(), part), heard.ranges.end()) << "through the model";
    }
  }
  document->Model().Unsubscribe(&heard);
  // The callback holds references to run and c, which are gone once the loop ends, so it must be
  // removed before another check runs.
  host->onCheck = nullptr;
  host->checkResult = 1;
  EXPECT_EQ(page.OnBoxEdited(43), 1);
}

TEST_F(Pat001, TheComposedNameIsShownInTheOtherPagesHeaders) {
  forms::CFormView& page = Open(3, 301);
  struct Case {
    const char *surname1, *surname2, *name, *composed;
  };
  // An empty second surname still leaves its separating space before the comma, and a first
  // surname that starts with a space contributes nothing to the composed name.
  for (const Case& c : {Case{"GARCIA", "LOPEZ", "ANA", "GARCIA LOPEZ, ANA"}, Case{"GARCIA", "", "ANA", "GARCIA , ANA"},
                        Case{" GARCIA", "LOPEZ", "ANA", " LOPEZ, ANA"}}) {
    // The three parts are 15 bytes each; zeroing all 45 keeps a longer value of the previous case
    // from showing behind a shorter one.
    std::memset(P() + 96, 0, 45);
    std::memcpy(P() + 96, c.surname1, std::strlen(c.surname1));
    std::memcpy(P() + 111, c.surname2, std::strlen(c.surname2));
    std::memcpy(P() + 126, c.name, std::strlen(c.name));
    EXPECT_EQ(page.OnBoxEdited(6), 1);
    std::string expected = c.composed;
    // The composed name is padded with spaces to 48 characters, and reading it as a C string also
    // checks that it ends there.
    expected.resize(48, ' ');
    EXPECT_EQ(std::string(Doc().DeclarantNameField()), expected);
  }
  for (int code = 302; code <= 310; ++code) {
    SCOPED_TRACE(code);
    forms::CFormView& header = Page(code);
    // The header box points at the document's own field, so the pages need no copy of the name.
    // The text expected next is that of the last case above, trimmed.
    EXPECT_EQ(header.GetBox(1)->Bound(), static_cast<void*>(Doc().DeclarantNameField()));
    EXPECT_EQ(Shown(header, 2), QStringLiteral("LOPEZ, ANA"));
  }
  other.reset();
}

TEST_F(Pat001, TheMarksThatEnterTheLiquidationRecalculateIt) {
  forms::CFormView& page = Open(3, 301);
  blocks::F64{f714::Summary.offset + 152}.set(Block(), 1000000.0);
  P()[81] = 1;
  // One edit both recalculates the summary and applies the mark's locks.
  EXPECT_EQ(page.OnBoxEdited(1), 1);
  EXPECT_EQ(blocks::F64{f714::Summary.offset + 176}.get(Block()), 0.0) << "no exempt minimum";
  EXPECT_TRUE(ReadOnly(37));
}

TEST_F(Pat001, TheSheetsShowTheDocumentsTextsAndTheReferenceOnlyOnPaper) {
  Open(3, 301);
  doc::C714Doc& d = Doc();
  std::memcpy(P() + 86, "12345678Z", 9);
  std::memcpy(P() + 96, "GARCIA", 6);
  std::memcpy(P() + 111, "LOPEZ", 5);
  std::memcpy(P() + 126, "ANA", 3);
  EXPECT_EQ(forms::PreparePrintSheet714(d).substr(0, 3), "300") << "the payment data: nothing to pay";
  EXPECT_EQ(std::string(d.BarcodeArea().data(), 5), "90558");
  // The sheets show the code without hyphens, so they are removed before comparing.
  std::string code = forms::CNameCode("GARCIA LOPEZ ANA", "12345678Z").GetCode();
  code.erase(std::remove(code.begin(), code.end(), '-'), code.end());
  // An empty code would match a box that shows nothing, so the test stops here in that case.
  ASSERT_FALSE(code.empty());
  struct Sheet {
    int code, kind, label, foot, identification;
    const char* copy;
  };
  // An identification of 0 marks a sheet where that box is not checked.
  for (const Sheet& s : {Sheet{301, 1, 45, 44, 50, "Ejemplar para la Administración"},
                         Sheet{305, 1, 94, 95, 0, "Ejemplar para la Administración"},
                         Sheet{311, 5, 33, 35, 37, "Ejemplar para el sujeto pasivo"},
                         Sheet{312, 3, 30, 33, 35, "Ejemplar para la Entidad colaboradora - VELM"}}) {
    SCOPED_TRACE(s.code);
    forms::SetCopyLabel714(d, s.kind, 'e');
    forms::CFormView& sheet = Page(s.code);
    sheet.SetPrinting(true);
    // Comparing addresses proves that the box reads the document's buffer directly, so a new copy
    // label needs no change in the page.
    EXPECT_EQ(sheet.GetBox(s.label - 1)->Bound(), static_cast<void*>(d.PrintSheetState().copyLabel.data()));
    EXPECT_EQ(platform::Cp1252ToUtf8(d.PrintSheetState().copyLabel.data()), s.copy);
    EXPECT_EQ(sheet.GetBox(s.foot - 1)->Bound(), static_cast<void*>(d.PrintSheetState().footText.data()));
    EXPECT_EQ(Shown(sheet, s.foot), QString());
    if (s.identification) {
      EXPECT_EQ(Shown(sheet, s.identification).toStdString(), code);
    }
  }
  // Set before preparing the sheet and building the pages, because both results below depend on
  // it.
  d.PrintSheetState().internetCopy = true;
  EXPECT_EQ(forms::PreparePrintSheet714(d), "");
  EXPECT_EQ(d.BarcodeArea()[0], 0) << "no payment barcode on the internet copy";
  for (int page : {301, 311})
    EXPECT_EQ(Page(page).GetBox(page == 301 ? 50 : 33)->Bound(), nullptr) << "no printed reference code";
  other.reset();
}

}  // namespace
}  // namespace formstest
