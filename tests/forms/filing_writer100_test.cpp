// The form-100 filing file of one member: pages in use, the special fields, repeated sheets, the
// signature section and the finish of the file.
#include <cstring>

#include "blocks/form100.h"
#include "data/db/databases.h"
#include "filing_fixture.h"
#include "forms/filing/filing_writer100.h"

using filingtest::BoxDef;
using filingtest::Row;

namespace {

// Byte offsets into the form block. Fields kept per member lie at base + stride * member. Members
// count from 1, so such a base sits one stride before the first slot: with a stride of 4, the
// declarant's entity is at kSectionQ + 7888 + 4 * 2.
constexpr int kFamily = 288, kSectionN = 75744, kSectionQ = 86872, kSummary = 65736;
constexpr int kMember = 2;      // the declarant
constexpr int kScratch = 100;   // page boxes of the test bound here (Form100Personal is not read)

// Rows stand in the order they are filed. The widths on page 201 fix the place of the seal: 4 + 22
// + 13 + 36 + 24 = 99 characters come before row -75. sheetListLength changes row -74 alone, so a
// smaller value leaves less room for the list and moves the seal. Page 203 opens with an empty C
// row named HOJ003, the name its J row repeats, and the expected text has that page's line three
// times.
std::vector<std::string> Layout(int sheetListLength) {
  return {Row(10, 201, 0, "C", 4, 0, "<100"),      Row(20, 201, -453, "", 2),
          Row(30, 201, -201, "", 4, 0, "", "BF_ENT1"), Row(40, 201, -202, "", 4, 0, "", "BF_SUC1"),
          Row(50, 201, -203, "", 2, 0, "", "BF_DC1"),  Row(60, 201, -204, "", 10, 0, "", "BF_CCC1"),
          Row(70, 201, -209, "", 13, 0, "", "BF_JUS"), Row(80, 201, -210, "", 13, 0, "", "BF_RESUL"),
          Row(90, 201, -211, "", 1, 0, "", "BF_FP"),   Row(100, 201, -213, "", 1, 0, "", "BF_RD"),
          Row(110, 201, -214, "", 1, 0, "", "BF_CCY"), Row(120, 201, -789, "", 1),
          Row(130, 201, -101, "", 18),                 Row(140, 201, -61, "", 1, 0, "", "Z61"),
          Row(150, 201, -74, "", sheetListLength),     Row(160, 201, -75, "", 13),
          Row(170, 201, 1, "S", 9),                    Row(180, 201, 0, "R", 0),
          Row(190, 203, 0, "C", 0, 0, "", "HOJ003"),   Row(200, 203, 0, "C", 4, 0, "<203"),
          Row(210, 203, -15, "", 1),                   Row(220, 203, 1, "S", 3),
          Row(230, 203, 0, "R", 0),                    Row(240, 203, 0, "J", 0, 2, "", "HOJ003"),
          Row(250, 205, 0, "C", 4, 0, "<205"),         Row(260, 205, -90, "", 4),
          Row(270, 205, -92, "", 4),                   Row(280, 205, 0, "R", 0),
          Row(290, 213, 12, "", 13),                   Row(300, 213, 0, "R", 0),
          Row(310, 290, 0, "C", 7, 0, "<FIRMA>"),      Row(320, 290, 1, "V", 0),
          Row(330, 290, 2, "V", 0),                    Row(340, 290, 3, "V", 0),
          Row(350, 290, 0, "C", 8, 0, "</FIRMA>"),     Row(360, 290, 0, "R", 0)};
}

// Keeps one member's data in a raw block beside a small layout and a declarations database. Its
// callbacks record what the writer asks for. A test changes bytes of the block first and builds
// its writer afterwards.
class Filing100 : public ::testing::Test {
 protected:
  // The default argument lets TEST_F build the fixture, while a derived fixture can pass another
  // width. The checks inside are EXPECT because the fatal ASSERT macros need a function returning
  // void and do not compile in a constructor.
  explicit Filing100(int sheetListLength = 24)
      : block(f100::kBlockSize, 0), pages(block), layout("internet", Layout(sheetListLength)) {
    EXPECT_TRUE(declarations.Open(dir.Str() + db::kDeclarationsFile, db::OpenMode::Create));
    EXPECT_TRUE(db::CreateDeclarationsSchema(declarations));

    pages.defs[201] = {{1, "S9", kScratch}};
    Put(kScratch, "12345678Z");
    // Page 202 holds data only where it does not count: its first two boxes, a box painted on
    // screen only, and boxes from its reference on.
    pages.defs[202] = {{1, "S9", kScratch},
                       {2, "S9", kScratch},
                       {3, "R8.2", kScratch + 16, "", 1},
                       {4, "S9", kScratch, "REFERENCIA"},
                       {5, "R8.2", kScratch + 16}};
    // The same 3.0 is bound on pages 202, 205 and 213. On 202 it must not make the page count. On
    // 213 the file shows 500.25 for box 12, the amount set below at kSummary + 9856, and not this
    // bound value.
    blocks::F64{kScratch + 16}.set(block.data(), 3.0);
    pages.defs[203] = {{1, "S3", kScratch + 24}, {3, "S3", kScratch + 24}};
    pages.sheets[203] = {2, 3};
    // Three sheets of three characters, one after another: AAA, BBB and CCC.
    Put(kScratch + 24, "AAABBBCCC");
    pages.defs[204] = {{3, "S9", kScratch, "ZAPEND"}};
    pages.defs[205] = {{3, "R8.2", kScratch + 16}, {55, "S9", kScratch + 40}, {115, "S9", kScratch + 50}};
    Put(kScratch + 40, "1,23/2002");
    pages.defs[213] = {{3, "R8.2", kScratch + 16}, {12, "R8.2", kScratch + 16}};
    pages.defs[290] = {{1, "S20", kScratch + 60}, {2, "S20", kScratch + 80}, {3, "S20", kScratch + 100}};
    // The box between these two, at kScratch + 80, stays zero, so the file test can show that an
    // empty signature line is left out.
    Put(kScratch + 60, "LINE ONE");
    Put(kScratch + 100, "LINE THREE");

    const int m = kMember;
    block[kFamily + 1554 + m] = 'X';
    block[kFamily + 754 + m] = 'X';
    Put(kSectionQ + 7888 + 4 * m, "21");  // "%4.4s": right-aligned, blanks as zeros
    Put(kSectionQ + 7908 + 4 * m, "0418");
    Put(kSectionQ + 7930 + 2 * m, "45");
    Put(kSectionQ + 7932 + 10 * m, "0200051332");
    // Fourteen characters for a row of thirteen. The thirteenth, M, is dropped and the last one
    // kept, so the text reads ABCDEFGHIJKLN.
    Put(273 + 20 * m, "ABCDEFGHIJKLMN");
    // Filed in cents with a leading N for a negative amount: -1234.56 becomes N000000123456,
    // thirteen characters.
    blocks::F64{static_cast<std::size_t>(kSectionN + 616 + 8 * m)}.set(block.data(), -1234.56);
    block[kSectionQ + 7876 + m] = 1;
    block[kSummary + 9879 + m] = 1;
    // Eighteen four-byte counts per member, hence the stride of 72. Setting the first to 3 and
    // index 17, the last, to 1 checks both ends of the eighteen digits in row -101.
    blocks::I32{static_cast<std::size_t>(kFamily + 4292 + 72 * m)}.set(block.data(), 3);
    blocks::I32{static_cast<std::size_t>(kFamily + 4292 + 72 * m + 4 * 17)}.set(block.data(), 1);
    block[kFamily + 4733 + m] = 1;
    blocks::F64{kSummary + 9856}.set(block.data(), 500.25);

    db::CAdoRecordset rs;
    // CLAVE gets the same DECL1 that Context() passes as key, which ties the row to this
    // declaration. The value has to be added between preparing and appending the row, and && stops
    // at the first step that fails.
    rs.Open("DATOSFISC", &declarations);
    EXPECT_TRUE(rs.PrepareNewRow() && rs.AddPendingValue("CLAVE", "DECL1") && rs.AppendPendingRow());
  }

  forms::FilingContext Context() {
    forms::FilingContext c;
    c.local = &layout.conn;
    c.declarations = &declarations;
    c.messages = &messages;
    c.block = block;
    c.key = "DECL1";
    c.member = kMember;
    c.filingFlag = &filingFlag;
    c.pages = pages.Factory();
    // Hands back the member shown until now, so the writer can restore it after a scan.
    c.showMember = [this](int member) {
      shownHistory.push_back(member);
      return std::exchange(shown, member);
    };
    // Fills 12 of the 13 places of row -75. The expected file has an O in the last one, which this
    // callback does not write. sealPosition stays at -1 as long as no seal is asked for.
    c.seal = [this](const std::string&, char* seal, int position) {
      sealPosition = position;
      std::memcpy(seal, "SEALSEALSEAL", 12);
      return 1;
    };
    return c;
  }
  void Put(int offset, std::string_view text) { std::memcpy(block.data() + offset, text.data(), text.size()); }

  // Declared first and so destroyed last, after the connection to the database file inside it. In
  // the same way block must stand before pages, which is built from it.
  dbtest::TempDir dir;
  std::vector<std::uint8_t> block;
  filingtest::PageSet pages;
  filingtest::LayoutDb layout;
  db::CAdoConnection declarations;
  MessageRecorder messages;
  int filingFlag = 0;
  int shown = 1;
  std::vector<int> shownHistory;
  int sealPosition = -1;
};

// Rows -453 and -201 to -204: 2 + 4 + 4 + 2 + 10 = 22 characters. After the four of the tag, the
// receipt number therefore starts at offset 26.
const std::string kSpecials = std::string("10") + "0021" + "0418" + "45" + "0200051332";
// Rows -210 to -61, with widths 13, 1, 1, 1, 1, 18 and 1. The closing R falls at offset 4 + 22 +
// 13 + 35 = 74.
const std::string kAfterJustification =
    std::string("N000000123456") + "1" + "0" + "1" + "1" + "3" + std::string(16, '0') + "1" + "R";
// Three digits per sheet, the page number less 200, so 203 gives 003 once for each of its three
// sheets. Six entries and FIN take 21 characters, padded to 24. The signature page 290 is not
// listed.
const std::string kSheets = "001003003003005013FIN   ";
// Row -15 is blank on the first sheet of 203 and C on the repeated ones. On 205 the text 1,23/2002
// is split at the slash: the comma goes and a zero is put in front for 0123, then comes 2002.
const std::string kPages = std::string("12345678Z") + "\r\n" + "<203" + " " + "AAA" + "\r\n" + "<203" + "C" + "BBB" +
                           "\r\n" + "<203" + "C" + "CCC" + "\r\n" + "<205" + "0123" + "2002" + "\r\n" +
                           "0000000050025" + "\r\n";

TEST_F(Filing100, PagesInUseAndTheShownMember) {
  forms::CFilingFileWriter100 writer(kMember, Context(), "201");
  // The filter names the pages to leave out, and the caller's "201" is gone from it. Pages 201,
  // 203, 205 and 213 are not excluded. Page 204 is, although its one box, tagged ZAPEND, has data
  // behind it.
  EXPECT_EQ(writer.GetFilter(), "!202 !204 !206 !207 !208 !209 !214 !215 !216 ");
  EXPECT_EQ(shown, 1);  // every scan puts the shown member back
  // Fatal, because front() on an empty vector is undefined.
  ASSERT_FALSE(shownHistory.empty());
  EXPECT_EQ(shownHistory.front(), kMember);
  for (const auto& [code, member] : pages.requests) EXPECT_EQ(member, kMember) << code;
  EXPECT_TRUE(pages.built.at(203)->filing);
  EXPECT_GT(pages.built.at(203)->holderModeCalls, 0);
}

TEST_F(Filing100, TextForTheBarcodeEndsBeforeTheSignature) {
  forms::CFilingFileWriter100 writer(kMember, Context());
  std::string text;
  ASSERT_TRUE(writer.Generate(text, forms::kFilingTextOnly));
  // The seal's place is kept as 13 blanks, so the fields after it have the same offsets as in a
  // sealed file.
  EXPECT_EQ(text, "<100" + kSpecials + "ABCDEFGHIJKLN" + kAfterJustification + kSheets + std::string(13, ' ') + kPages);
  EXPECT_EQ(sealPosition, -1);
  // A member without a reference yet has no receipt number: zeros, not the zero bytes it holds.
  std::memset(block.data() + 273 + 20 * kMember, 0, 20);
  forms::CFilingFileWriter100 unreferenced(kMember, Context());
  ASSERT_TRUE(unreferenced.Generate(text, forms::kFilingTextOnly));
  EXPECT_EQ(text.substr(4 + kSpecials.size(), 13), std::string(13, '0'));
}

TEST_F(Filing100, FileWithSignatureSheetListAndSeal) {
  filingFlag = 1;
  std::string path = dir.Str() + "12345678.100";
  {
    // The inner scope destroys the writer before the flag is checked, since the flag is cleared at
    // that point.
    forms::CFilingFileWriter100 writer(kMember, Context());
    ASSERT_TRUE(writer.Generate(path, forms::kFilingCreate));
  }
  EXPECT_EQ(filingFlag, 0);
  // With the flag set, the created file has thirteen zeros where the barcode text has the receipt
  // number.
  EXPECT_EQ(filingtest::ReadFile(path), "<100" + kSpecials + std::string(13, '0') + kAfterJustification + kSheets +
                                            "SEALSEALSEALO" + kPages + "<FIRMA>LINE ONE\nLINE THREE\n</FIRMA>\r\n");
  EXPECT_EQ(sealPosition, 99);
}

// The entity code tells which account was taken: 0021 is the fixture's, used when the refund is
// zero; 3000 belongs to the member's own refund of 75; 9999 comes from section N.
TEST_F(Filing100, RefundAccountSources) {
  const int m = kMember;
  struct Case {
    double refund;
    const char* override;
    const char* entity;
  };
  Put(kSectionQ + 8190 + 4 * m, "3000");
  // The override of section N wins even over a refund of its own.
  for (const Case& c : {Case{0.0, "", "0021"}, Case{75.0, "", "3000"}, Case{75.0, "9999", "9999"}}) {
    blocks::F64{static_cast<std::size_t>(kSectionQ + 8288 + 8 * m)}.set(block.data(), c.refund);
    // Padded with zero bytes to the full four, so no characters of an earlier case's override can
    // survive in the field.
    Put(kSectionN + 276 + 4 * m, std::string(c.override) + std::string(4 - std::strlen(c.override), '\0'));
    forms::CFilingFileWriter100 writer(kMember, Context());
    std::string text;
    ASSERT_TRUE(writer.Generate(text, forms::kFilingTextOnly));
    EXPECT_EQ(text.substr(6, 4), c.entity) << c.refund << c.override;
  }
}

// The two X bytes drive the two holder characters one for one. The assignment mark follows the
// church byte alone: it is R in the third case too, where no holder is marked, and blank when that
// byte is 1.
TEST_F(Filing100, HolderMarksAndAssignmentMarks) {
  const int m = kMember;
  struct Case {
    char first, second;  // bytes +754+m and +759+m; the second identity's NIF is set
    std::uint8_t church;
    const char* holders;
    const char* assignment;
  };
  for (const Case& c : {Case{'X', 0, 0, "10", "R"}, Case{0, 'X', 1, "01", " "}, Case{0, 0, 0, "00", "R"}}) {
    block[kFamily + 754 + m] = static_cast<std::uint8_t>(c.first);
    block[kFamily + 759 + m] = static_cast<std::uint8_t>(c.second);
    block[kFamily + 4723 + m] = c.church;
    forms::CFilingFileWriter100 writer(kMember, Context());
    std::string text;
    ASSERT_TRUE(writer.Generate(text, forms::kFilingTextOnly));
    EXPECT_EQ(text.substr(4, 2), c.holders);
    EXPECT_EQ(text.substr(74, 1), c.assignment);
  }
}

// Gives the sheet list 12 places where it needs 21, six three-digit entries and FIN.
class Filing100ShortSheetList : public Filing100 {
 protected:
  Filing100ShortSheetList() : Filing100(12) {}
};

TEST_F(Filing100ShortSheetList, ASheetListLongerThanItsPlaceIsRefused) {
  std::string path = dir.Str() + "short.100";
  forms::CFilingFileWriter100 writer(kMember, Context());
  EXPECT_FALSE(writer.Generate(path, forms::kFilingCreate));  // it would overwrite the seal and data
  std::string text;
  // The text-only pass refuses as well, although it asks for no seal.
  EXPECT_FALSE(writer.Generate(text, forms::kFilingTextOnly));
}

// A postal code of page 1 (the member's address, the other spouse's, the representative's) is filed
// as it stands or not at all: a code that is none ends the pass with nothing written, where the
// layout would have filed it blank-padded ("2800 ") or with its letter ("28A01").
TEST(Filing100PostalCodes, FiledAsTheyStandOrNotAtAll) {
  struct Case {
    const char* address;
    const char* spouse;
    const char* representative;
    const char* filed;  // null: nothing filed
  };
  // A missing code is filed as five blanks, so one good address gives 28001 and ten blanks. In the
  // last two cases the address is good and another code is not: one bad code is enough to refuse
  // the whole file.
  for (const Case& c : {Case{"28001", "", "", "<10028001          \r\n"}, Case{"", "08001", "46001", "<100     0800146001\r\n"},
                        Case{"2800", "", "", nullptr}, Case{"28A01", "", "", nullptr}, Case{"28001", "0800", "", nullptr},
                        Case{"28001", "", "4600A", nullptr}}) {
    SCOPED_TRACE(std::string(c.address) + " / " + c.spouse + " / " + c.representative);
    // Codes are packed five bytes apart with member 1 first, so member 2's start five bytes on.
    // That leaves no room for a terminator.
    constexpr int kSlot = 5 * (kMember - 1);
    std::vector<std::uint8_t> block(f100::kBlockSize, 0);
    const auto put = [&](int offset, const char* text) { std::memcpy(block.data() + offset, text, std::strlen(text)); };
    put(1428 + kSlot, c.address);
    put(2223 + kSlot, c.spouse);
    put(5537 + kSlot, c.representative);
    filingtest::PageSet pages(block);
    pages.defs[201] = {{13, "S5", 1428 + kSlot}, {38, "S5", 2223 + kSlot}, {173, "S5", 5537 + kSlot}};
    filingtest::LayoutDb layout("internet", {Row(10, 201, 0, "C", 4, 0, "<100"), Row(20, 201, 13, "S", 5),
                                             Row(30, 201, 38, "S", 5), Row(40, 201, 173, "S", 5), Row(50, 201, 0, "R", 0)});
    MessageRecorder messages;
    int filingFlag = 0;
    // The database, key, showMember and seal stay unset: this layout has no special rows, and a
    // text-only pass files it without them.
    forms::FilingContext context;
    context.local = &layout.conn;
    context.messages = &messages;
    context.block = block;
    context.member = kMember;
    context.filingFlag = &filingFlag;
    context.pages = pages.Factory();
    forms::CFilingFileWriter100 writer(kMember, std::move(context));
    std::string text;
    const bool filed = writer.Generate(text, forms::kFilingTextOnly);
    if (c.filed) {
      EXPECT_TRUE(filed);
      EXPECT_EQ(text, c.filed) << "the file as written";
    } else {
      EXPECT_FALSE(filed) << "a postal code the office cannot read was filed as " << text;
      EXPECT_EQ(text, "") << "what was written of it";
    }
  }
}

TEST(ProductTitle, StringTwoThousandNinety) { EXPECT_EQ(forms::LoadProductTitle(), "QUILDEXAN"); }

}  // namespace
