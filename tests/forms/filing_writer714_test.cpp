// The form-714 filing file: pages in use, special fields, sheet list and seal, checked byte for
// byte against a small layout.
#include <cstring>

#include "blocks/form714.h"
#include "filing_fixture.h"
#include "forms/filing/filing_writer714.h"
#include "platform/seal.h"

using filingtest::BoxDef;
using filingtest::Row;

namespace {

constexpr int kPersonal714 = 6200, kSectionA714 = 8, kSectionC714 = 3216, kResult714 = 6696, kSummary714 = 21440;

// The widths of the first line, 4 + 1 + 1 + 9 + 13 + 25 + 20 = 73, put the seal at offset 73.
// Neighbouring B rows share one character: of boxes 34 to 36 the marked one writes its literal,
// here 2. Page 303 has rows of its own, so its absence from the expected file shows that the
// filter dropped it.
const std::vector<std::string> kLayout{
    Row(10, 301, 0, "C", 4, 0, "<714"), Row(20, 301, -555, "", 1), Row(30, 301, -789, "", 1), Row(40, 301, 4, "S", 9),
    Row(50, 301, 51, "S", 13, 0, "", "JUSTIFI"), Row(60, 301, 46, "S", 25, 0, "", "REF"), Row(70, 301, -74, "", 20),
    Row(80, 301, -75, "", 13), Row(90, 301, 0, "R", 0),
    Row(100, 301, 5, "S", 10), Row(110, 301, 16, "S", 2, 0, "", "PROV"), Row(120, 301, 34, "B", 1, 0, "1"),
    Row(130, 301, 35, "B", 1, 0, "2"), Row(140, 301, 36, "B", 1, 0, "3 0"), Row(150, 301, 41, "E", 2, 1, "0"),
    Row(160, 301, 0, "R", 0),
    Row(170, 302, 0, "C", 4, 0, "<302"), Row(180, 302, 19, "D", 10, 2, "0"), Row(190, 302, 18, "S", 6, 1, "."),
    Row(200, 302, 0, "R", 0),
    Row(210, 303, 0, "C", 4, 0, "<303"), Row(220, 303, 7, "D", 10, 2, "0"), Row(230, 303, 0, "R", 0),
    Row(240, 309, 26, "D", 10, 2, "0"), Row(250, 309, 0, "R", 0),
    Row(260, 310, 27, "D", 10, 2), Row(270, 310, 0, "R", 0),
    Row(280, 311, 22, "B", 1, 0, "1"), Row(290, 311, 23, "B", 1, 0, "2 0"), Row(300, 311, 24, "E", 4, 1, "0"),
    Row(310, 311, 27, "E", 10, 1, "0"), Row(320, 311, 0, "C", 6, 0, "</714>"), Row(330, 311, 0, "R", 0)};

// Gives the filed boxes known values, so the expected file can be put together by hand and
// compared whole. A change to a value here has to be carried into kHead or kBody.
class Filing714 : public ::testing::Test {
 protected:
  Filing714() : block(f714::kBlockSize, 0), pages(block), layout("internet_patrimonio", kLayout, true) {
    pages.defs[301] = {{4, "S9", kPersonal714 + 86},    {5, "S15", kPersonal714 + 96},  {16, "S20", kPersonal714 + 230},
                       {34, "B1", kPersonal714 + 428},  {35, "B1", kPersonal714 + 429}, {36, "B1", kPersonal714 + 430},
                       {41, "S2", kPersonal714 + 474},  {46, "S60", kPersonal714 + 21, "REFERENCIA"},
                       {51, "S20", kPersonal714 + 1}};
    // The NIF in box 1 and the reference in box 198 are filled on this page too, yet neither makes
    // it count: once boxes 17 to 19 are blank, the page is out of use.
    pages.defs[302] = {{1, "S9", kPersonal714 + 86},     {17, "S21", kSectionA714 + 154},
                       {18, "S41", kSectionA714 + 175}, {19, "R13.2", kSectionA714 + 216},
                       {198, "S60", kPersonal714 + 21, "REFERENCIA"}};
    pages.defs[303] = {{1, "S9", kPersonal714 + 86},
                       {4, "S6", kSectionC714 + 0, "EJEMPLAR"},
                       {5, "S29", kSectionC714 + 6, "", 1},
                       {7, "R13.2", kSectionC714 + 64, "", 1}};
    pages.defs[309] = {{26, "R13.2", kSummary714 + 184}};
    pages.defs[310] = {{27, "R13.2", kSummary714 + 536}};
    pages.defs[311] = {{22, "B1", kResult714 + 24}, {23, "B1", kResult714 + 25}, {24, "S4", kResult714 + 26}, {27, "S10", kResult714 + 36}};

    Put(kPersonal714 + 86, "12345678Z");
    Put(kPersonal714 + 96, "GARCIA");
    Put(kPersonal714 + 230, "MADRID");
    block[kPersonal714 + 429] = 1;
    Put(kPersonal714 + 474, "07");
    // The B in the 21st place is filed as an O, giving REFTEXT-0123456789-AOCDEF.
    Put(kPersonal714 + 21, "REFTEXT-0123456789-ABCDEF");
    Put(kPersonal714 + 1, "ABCDEFGHIJKLMN");
    Put(kSectionA714 + 175, "PISO");
    // Filed as ten whole digits and two decimals with no point between them: 1500.5 becomes
    // 000000150050.
    blocks::F64{kSectionA714 + 216}.set(block.data(), 1500.5);
    // Page 303 holds data only in boxes that do not count: an identifier, a copy label and
    // boxes painted on screen only.
    Put(kSectionC714 + 0, "X1");
    Put(kSectionC714 + 6, "SOLO EN PANTALLA");
    blocks::F64{kSectionC714 + 64}.set(block.data(), 7.0);
    blocks::F64{kSummary714 + 184}.set(block.data(), 250000.0);
    // The row of box 27 has no fill character, unlike that of box 26. The amount still takes
    // twelve places, but as N, six blanks and 01234.
    blocks::F64{kSummary714 + 536}.set(block.data(), -12.34);
    block[kResult714 + 25] = 1;
    Put(kResult714 + 26, "2100");
    Put(kResult714 + 36, "12345");
  }

  forms::FilingContext Context() {
    forms::FilingContext c;
    c.local = &layout.conn;
    c.messages = &messages;
    c.block = block;
    c.filingFlag = &filingFlag;
    // Given in lower case and filed as a capital G.
    c.language = 'g';
    c.pages = pages.Factory();
    // Keeps the path and offset of each call, so a test can check how often a seal was asked for
    // as well as where. It fills 12 of the 13 places, and the expected file has an O in the last.
    c.seal = [this](const std::string& path, char* seal, int position) {
      sealCalls.emplace_back(path, position);
      std::memcpy(seal, "SEALSEALSEAL", 12);
      return 1;
    };
    return c;
  }
  void Put(int offset, std::string_view text) { std::memcpy(block.data() + offset, text.data(), text.size()); }

  // Must stay declared before pages, which is built from it: members are initialised in the order
  // of declaration.
  std::vector<std::uint8_t> block;
  filingtest::PageSet pages;
  filingtest::LayoutDb layout;
  MessageRecorder messages;
  // Starts at 1, and the created files then have zeros for the receipt number. The tests that
  // compare barcode text set it to 0 first.
  int filingFlag = 1;
  std::vector<std::pair<std::string, int>> sealCalls;
  dbtest::TempDir dir;
};

// The header line up to the sheet list: tag, language (the interface's, Gallego), fiscal-data mark,
// NIF.
const std::string kHead = std::string("<714") + "G" + "0" + "12345678Z";
// GARCIA is padded on the right with blanks, PISO on the left with dots and 12345 on the left with
// zeros. MADRID is filed as its province number, 28.
const std::string kBody = std::string("GARCIA    ") + "28" + "2" + "07" + "\r\n" +  // page 301
                          "<302" + "000000150050" + "..PISO" + "\r\n" +             // page 302
                          "000025000000" + "\r\n" +                                 // page 309
                          "N      01234" + "\r\n" +                                 // page 310
                          "2" + "2100" + "0000012345" + "</714>" + "\r\n";          // page 311

TEST_F(Filing714, WholeFileWithSheetListAndSeal) {
  std::string path = dir.Str() + "12345678.714";
  {
    // The scope destroys the writer before the flag is read below.
    forms::CFilingFileWriter714 writer(Context(), "301 302");  // the caller's filter is replaced
    EXPECT_EQ(writer.GetFilter(), "!303 !304 !305 !306 !307 !308 ");
    ASSERT_TRUE(writer.Generate(path, forms::kFilingCreate));
    // The page number less 300 in three digits, for 301, 302, 309, 310 and 311, then FIN. That
    // makes 18 characters, which the file pads to the 20 of row -74.
    EXPECT_EQ(writer.SheetList(), "001002009010011FIN");
  }
  EXPECT_EQ(filingFlag, 0);  // the writer clears the document's filing flag when it goes
  const std::string expected = kHead + "0000000000000" + "REFTEXT-0123456789-AOCDEF" + "001002009010011FIN  " +
                               "SEALSEALSEALO" + "\r\n" + kBody;
  EXPECT_EQ(filingtest::ReadFile(path), expected);
  // Fatal, so that sealCalls[0] is not read from an empty vector.
  ASSERT_EQ(sealCalls.size(), 1u);
  EXPECT_EQ(sealCalls[0], (std::pair<std::string, int>{path, 73}));
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Filing714, AppendedFileGetsItsSheetListAndSealAfterWhatItHeld) {
  std::string path = dir.Str() + "both.714";
  // The temporary stream closes at the end of this statement, so the nine bytes are in the file
  // before the writer opens it. Binary mode keeps the line end as written.
  std::ofstream(path, std::ios::binary) << "EARLIER\r\n";
  forms::CFilingFileWriter714 writer(Context());
  ASSERT_TRUE(writer.Generate(path, forms::kFilingAppend));
  EXPECT_EQ(filingtest::ReadFile(path), "EARLIER\r\n" + kHead + "0000000000000" + "REFTEXT-0123456789-AOCDEF" +
                                            "001002009010011FIN  " + "SEALSEALSEALO" + "\r\n" + kBody);
  ASSERT_EQ(sealCalls.size(), 1u);
  // The offset counts from the start of the file, not of the appended filing: 9 + 73 = 82.
  EXPECT_EQ(sealCalls[0].second, 9 + 73);
}

TEST_F(Filing714, TextForTheBarcodeCarriesTheReferenceAndNoSeal) {
  filingFlag = 0;
  forms::CFilingFileWriter714 writer(Context());
  std::string text;
  ASSERT_TRUE(writer.Generate(text, forms::kFilingTextOnly));
  // The receipt number loses its thirteenth character, M, as on form 100. The seal's place is
  // filled with 13 blanks and keeps its width.
  EXPECT_EQ(text, kHead + "ABCDEFGHIJKLN" + "REFTEXT-0123456789-AOCDEF" + "001002009010011FIN  " + std::string(13, ' ') +
                      "\r\n" + kBody);
  EXPECT_TRUE(sealCalls.empty());
}

TEST_F(Filing714, PagesInUse) {
  forms::CFilingFileWriter714 writer(Context());
  struct Case {
    int page;
    bool inUse;
  };
  // 301 and 309-311 always; 302 by its row amount; 303 only has data in boxes that do not count.
  for (const Case& c : {Case{301, true}, Case{302, true}, Case{303, false}, Case{304, false}, Case{308, false},
                        Case{309, true}, Case{311, true}})
    EXPECT_EQ(writer.IsPageInUse(c.page), c.inUse) << c.page;
  // A text made only of blanks and the filler byte 0xCD is no data.
  Put(kSectionA714 + 175, std::string(4, '\0'));
  // Box 17 now has blanks and filler, box 18 zero bytes and box 19 an amount of zero, so nothing
  // on the page counts as data.
  Put(kSectionA714 + 154, "  \xCD\xCD \xCD");
  blocks::F64{kSectionA714 + 216}.set(block.data(), 0.0);
  forms::CFilingFileWriter714 empty(Context());
  EXPECT_FALSE(empty.IsPageInUse(302));
  // The literal is split because a hex escape takes as many hex digits as follow: "\xCDA" would be
  // one escape and not the filler byte and a letter. That one letter is enough to bring the page
  // back into use.
  Put(kSectionA714 + 155, "\xCD" "A");
  forms::CFilingFileWriter714 text(Context());
  EXPECT_TRUE(text.IsPageInUse(302));
}

TEST_F(Filing714, FiscalDataMarkAndUnknownProvince) {
  // Nine letters cover the six of MADRID, so nothing of the old name is left behind. A name that
  // matches no province is filed as 00.
  Put(kPersonal714 + 230, "ATLANTIDA");
  forms::FilingContext c = Context();
  // S turns the mark of row -789 into 1. The other tests leave the marker unset and get 0. The
  // mark is at offset 5, after the tag and the language letter.
  c.fiscalDataMarker = 'S';
  filingFlag = 0;
  forms::CFilingFileWriter714 writer(std::move(c));
  std::string text;
  ASSERT_TRUE(writer.Generate(text, forms::kFilingTextOnly));
  EXPECT_EQ(text.substr(5, 1), "1");
  EXPECT_EQ(text.substr(text.find("GARCIA    ") + 10, 2), "00");
}

// A postal code is filed as it stands or not at all: five digits of a province go into the file,
// a blank as the layout writes a blank, and a code that is none (kept by an earlier version, brought
// by a transfer file) ends the pass with nothing written, where the layout's zeros would have made
// it another code ("2800" filed as "02800", of province 02).
TEST(Filing714PostalCodes, FiledAsTheyStandOrNotAtAll) {
  struct Case {
    const char* address;
    const char* representative;
    const char* filed;  // null: nothing filed
  };
  // Here a blank code is filed as 00000, since both rows fill with zeros. 01000 is refused
  // although province 01 exists, and 53001 because Spanish provinces end at 52. In the case with
  // 4600 the good address does not save the file.
  for (const Case& c : {Case{"28001", "", "<7142800100000\r\n"}, Case{"", "46001", "<7140000046001\r\n"},
                        Case{"2800", "", nullptr}, Case{"28A01", "", nullptr}, Case{"01000", "", nullptr},
                        Case{"28001", "4600", nullptr}, Case{"53001", "", nullptr}}) {
    SCOPED_TRACE(std::string(c.address) + " / " + c.representative);
    std::vector<std::uint8_t> block(f714::kBlockSize, 0);
    // The block is new and zeroed in each case, so an empty code copies nothing and leaves the
    // field blank.
    std::memcpy(block.data() + kPersonal714 + 250, c.address, std::strlen(c.address));
    std::memcpy(block.data() + kPersonal714 + 422, c.representative, std::strlen(c.representative));
    filingtest::PageSet pages(block);
    // Both boxes are bound to the offsets just written, so the layout rows and any check on the
    // raw block see the same codes.
    pages.defs[301] = {{17, "S5", kPersonal714 + 250}, {33, "S5", kPersonal714 + 422}};
    filingtest::LayoutDb layout("internet_patrimonio", {Row(10, 301, 0, "C", 4, 0, "<714"), Row(20, 301, 17, "E", 5, 1, "0"),
                                                        Row(30, 301, 33, "E", 5, 1, "0"), Row(40, 301, 0, "R", 0)});
    MessageRecorder messages;
    int filingFlag = 0;
    // No seal callback is given: the layout has neither a sheet list nor a seal row.
    forms::FilingContext context;
    context.local = &layout.conn;
    context.messages = &messages;
    context.block = block;
    context.filingFlag = &filingFlag;
    context.pages = pages.Factory();
    forms::CFilingFileWriter714 writer(std::move(context));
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

// The seal is the CRC-32 of the file's bytes in eight hex digits followed by the position in four
// decimal digits, 12 characters in all. The callbacks of the fixtures fill the same number.
TEST(Seal, CrcOfTheFileAndThePosition) {
  const unsigned char check[] = "123456789";
  // The standard check value of CRC-32 for these nine digits. A wrong polynomial, bit order or
  // final inversion would give another number.
  EXPECT_EQ(platform::Crc32(check, 9), 0xCBF43926UL);
  dbtest::TempDir dir;
  const std::string path = dir.Str() + "a.714";
  std::ofstream(path, std::ios::binary) << "123456789";
  char seal[14];
  // Filling with blanks first shows how far the call writes: the last two places must still be
  // blank afterwards.
  std::fill(seal, seal + 14, ' ');
  EXPECT_EQ(platform::SelloPos(path, seal, 73), 1);
  // CBF43926 and then 73 as 0073. The length is passed because the buffer has no terminator.
  EXPECT_EQ(std::string(seal, 14), "CBF439260073  ");
  std::fill(seal, seal + 14, ' ');
  // A file that cannot be opened gives 0 and leaves the buffer alone, which shows because it was
  // blanked again just before.
  EXPECT_EQ(platform::SelloPos(dir.Str() + "missing", seal, 1), 0);
  EXPECT_EQ(std::string(seal, 14), std::string(14, ' '));
}

}  // namespace
