/*
 * Pins down the rules under the field checks: the class and normal form of a NIF, dates and their
 * ranges, names, bank accounts, rounding, province codes and month names. Expected NIFs come
 * partly from tables and partly from small generators here that compute the control character
 * themselves, so a mistake in the helper is not repeated in its test. The in-place validators get
 * bare nine-byte buffers and are checked for what they leave there as well as for their answer.
 * The month test reads its names from the program's own month lists, and so covers new rows as
 * they are added.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <tuple>

#include "checks/signing_date.h"
#include "checks/validation_helper.h"
#include "data/util/utilities.h"
#include "platform/cp1252.h"

using checks::CValidationHelper;
namespace util = checks::util;

namespace {

// Reference rules written independently of the helper: the public DNI/NIE letter table and the
// entity (CIF) control with its usual "JABCDEFGHI" letter table.
char dniLetter(long n) { return "TRWAGMYFPDXBNJZSQVHLCKE"[n % 23]; }
// Pads the number to eight digits before the letter. For 12345678 the remainder by 23 is 14, which
// picks Z.
std::string dni(long n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08ld%c", n, dniLetter(n));
  return buf;
}
// Expects exactly seven digits. For 5881850 the doubled digits 5, 8, 8, 0 give 1 + 7 + 7 + 0 = 15
// and the others 8 + 1 + 5 = 14; the total 29 leaves a control of 1, as in A58818501.
int cifDigit(const std::string& seven) {
  int even = 0, odd = 0;
  for (int i = 0; i < 7; ++i) {
    int d = seven[i] - '0';
    // The name odd counts positions from one, while i counts from zero, so an even i belongs here.
    // A doubled digit adds its own two digits: 8 becomes 16 and counts 7.
    if (i % 2 == 0) odd += (2 * d) / 10 + (2 * d) % 10;
    else even += d;
  }
  // The last remainder turns 10 into 0 when the sum is a multiple of ten, which keeps the result a
  // single digit and a valid index into the letters.
  return (10 - (even + odd) % 10) % 10;
}
std::string cif(char first, const std::string& seven, bool letter) {
  int d = cifDigit(seven);
  // The cast keeps both branches of the choice a char. Without it the result would be an int,
  // which cannot be joined to a string with +.
  return std::string(1, first) + seven + (letter ? "JABCDEFGHI"[d] : static_cast<char>('0' + d));
}

}  // namespace

TEST(ChecksNif, ClassTable) {
  // Positive classes are recognised numbers and negative ones refusals, with 0 for 012345678, a
  // plain number. A right letter is not enough: 50 leaves 4 by 23, which is G, yet 00000050G gets
  // -12 and not the -11 of a wrong letter. Lower case and inner blanks are accepted, as x1234567l
  // and X123456 S show.
  struct Case {
    std::string text;
    int cls;
  } cases[] = {
      {"12345678Z", 1},  {"12345678A", -11}, {"00000050G", -12}, {"x1234567l", 3},     {"X123456 S", 3},
      {"1234567Z", -11}, {"K1234567L", 2},   {"K9934567L", -1},  {"012345678", 0},     {"000000000", -21},
      {"033333333", -21}, {"123456789", -20}, {"12345678O", -4},  {"ABC123456", -5},    {"A1234567", -1},
      {"1234 567L", 1}, {"A58818501", 20},  {"A58818502", -10},   {"12345678", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CValidationHelper::ClassifyNif(c.text), c.cls) << c.text;
  // The data layer's normalised form is the one classified: a text longer than nine characters
  // is cut to nine before its blanks are packed, and blanks become zeros.
  std::string out;
  // In the first case the cut leaves "12 345 67", packing gives 1234567 and two zeros fill it up
  // to 001234567. The final 8z is lost before the letter could be looked at, so the class is that
  // of a plain number.
  for (auto [text, normalised, cls] : {std::tuple{"12 345 678z", "001234567", 0},
                                       {"1234567890", "123456789", -20},
                                       {"         ", "000000000", -21}}) {
    EXPECT_EQ(CValidationHelper::ClassifyNif(text, &out), cls) << text;
    EXPECT_EQ(out, normalised) << text;
    // Ties the helper to the data layer: if either changes its normal form alone, this fails.
    EXPECT_EQ(out, CUtilities::NormalizeNif(text)) << text;
  }
  // A null output pointer is an error of its own, not a way to say that the normal form is not
  // wanted; for that, call with the text alone.
  EXPECT_EQ(CValidationHelper::ClassifyNif(nullptr, &out), -6);
  EXPECT_EQ(CValidationHelper::ClassifyNif("12345678Z", nullptr), -6);
}

TEST(ChecksNif, IndependentlyComputedNumbers) {
  for (long n : {101L, 4567890L, 12345678L, 50000001L, 73829145L, 99999998L}) {
    std::string good = dni(n);
    EXPECT_EQ(CValidationHelper::ClassifyNif(good), 1) << good;
    std::string bad = good;
    // T is swapped for R and any other letter for T, so the new letter differs from the right one
    // whatever the number.
    bad[8] = bad[8] == 'T' ? 'R' : 'T';
    EXPECT_EQ(CValidationHelper::ClassifyNif(bad), -11) << bad;
  }
  for (long n : {1234567L, 7654321L, 55555L}) {
    // Here 1 is the position to copy from, since dni returns a string: it drops the leading zero
    // and 01234567L becomes X1234567L. The numbers must stay below ten million, or a real digit
    // would be dropped.
    std::string nie = std::string("X").append(dni(n), 1);
    EXPECT_EQ(CValidationHelper::ClassifyNif(nie), 3) << nie;
  }
  // Y and Z numbers came after these rules; they are not of the shapes known here.
  EXPECT_EQ(CValidationHelper::ClassifyNif("Y1234567X"), -1);
  for (std::string seven : {"5881850", "1234567", "0000001", "9876543", "2817340"}) {
    // These first letters are accepted with either form of the control, 20 for the digit and 21
    // for the letter. P, Q and S below are tried with the letter and have class 22.
    for (char first : {'A', 'B', 'G', 'N'}) {
      EXPECT_EQ(CValidationHelper::ClassifyNif(cif(first, seven, false)), 20) << cif(first, seven, false);
      EXPECT_EQ(CValidationHelper::ClassifyNif(cif(first, seven, true)), 21) << cif(first, seven, true);
    }
    for (char first : {'P', 'Q', 'S'}) EXPECT_EQ(CValidationHelper::ClassifyNif(cif(first, seven, true)), 22);
    std::string wrong = cif('B', seven, false);
    // Moves the control to the next digit, 9 going round to 0, so it stays one digit and is sure
    // to be wrong.
    wrong[8] = static_cast<char>('0' + (wrong[8] - '0' + 1) % 10);
    EXPECT_EQ(CValidationHelper::ClassifyNif(wrong), -10) << wrong;
  }
}

TEST(ChecksNif, ValidateInPlace) {
  // Nine bytes with no room for a terminator, as a field lies in a record. The length passed to
  // the validator is what bounds it, and the comparisons below must give the length too.
  char field[9];
  std::memcpy(field, "         ", 9);
  EXPECT_TRUE(CValidationHelper::ValidateNif(field, 9, false));
  EXPECT_EQ(std::string(field, 9), std::string(9, '\0'));

  std::memcpy(field, "1234567l ", 9);
  EXPECT_TRUE(CValidationHelper::ValidateNif(field, 9, false));
  EXPECT_EQ(std::string(field, 9), "01234567L") << "normalised: upper case, right-aligned";

  // All three carry the letter their number calls for (0 gives T, 1 and 99999999 give R), so they
  // are refused as numbers and not for a wrong letter.
  for (const char* forbidden : {"00000000T", "00000001R", "99999999R"}) {
    std::memcpy(field, forbidden, 9);
    EXPECT_FALSE(CValidationHelper::ValidateNif(field, 9, true)) << forbidden;
    std::memcpy(field, forbidden, 9);
    EXPECT_FALSE(CValidationHelper::ValidateNifOrNumber(field, 9, true)) << forbidden;
  }
  std::memcpy(field, "012345678", 9);
  // The same nine digits are refused here and accepted by ValidateNifOrNumber, which is the
  // difference between the two validators.
  EXPECT_FALSE(CValidationHelper::ValidateNif(field, 9, true));
  EXPECT_TRUE(CValidationHelper::ValidateNifOrNumber(field, 9, false));

  std::memcpy(field, "A58818501", 9);
  EXPECT_FALSE(CValidationHelper::ValidateNif(field, 9, false));
  EXPECT_EQ(std::string(field, 9), "A58818501") << "a refused text is kept";
  // The last argument decides about entities: the same A58818501 is refused with false and
  // accepted with true.
  EXPECT_TRUE(CValidationHelper::ValidateNif(field, 9, true));
}

TEST(ChecksDates, ValidDateTable) {
  // The century rule is covered from both sides: 29 February exists in 2000 but not in 1900 or
  // 2100. Years start at 1882, and a blank or empty text counts as valid, so a caller that needs a
  // date must test for blanks itself.
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"29022000", true},  {"29022004", true},  {"29021900", false}, {"29022100", false}, {"00012000", false},
      {"01002000", false}, {"31042003", false}, {"01132003", false}, {"31121881", false}, {"01011882", true},
      {"        ", true},  {"", true},          {"ABCDEFGH", false}, {"0101 003", false}, {"31022003", false},
      {"31122003", true},
  };
  for (const auto& c : cases) EXPECT_EQ(CValidationHelper::IsValidDate(c.text), c.valid) << c.text;
}

TEST(ChecksDates, ComparisonsAndRanges) {
  EXPECT_TRUE(CValidationHelper::IsDateOnOrBefore("31122003", "01012004", true));
  // The last argument makes the comparison strict: equal dates fail with true and pass with false.
  EXPECT_FALSE(CValidationHelper::IsDateOnOrBefore("01012004", "01012004", true));
  EXPECT_TRUE(CValidationHelper::IsDateOnOrBefore("01012004", "01012004", false));
  EXPECT_TRUE(CValidationHelper::IsDateOnOrAfter("02011998", "01011998", true));
  EXPECT_TRUE(CValidationHelper::IsDateOnOrAfter("        ", "01011998", true)) << "a blank date passes";
  // A blank bound leaves that side of the range open.
  EXPECT_TRUE(CValidationHelper::IsDateInRange("15062003", "        ", "01012004", true));
  // Both ends belong to the range, as this case and the next show.
  EXPECT_TRUE(CValidationHelper::CheckDateRange("01052000", "01052000", "31122000", 1, false));
  EXPECT_TRUE(CValidationHelper::CheckDateRange("31122000", "01052000", "31122000", 1, false));
  EXPECT_FALSE(CValidationHelper::CheckDateRange("31062000", "01052000", "31122000", 1, false))
      << "a day the calendar does not have fails a range";
  EXPECT_FALSE(CValidationHelper::CheckDateRange("ABCDEFGH", "01052000", "31122000", 1, false));
  // With both bounds empty a limit still applies: 15062003 passes and the same day of 2004 does
  // not.
  EXPECT_TRUE(CValidationHelper::CheckDateRange("15062003", "", "", 1, false));
  EXPECT_FALSE(CValidationHelper::CheckDateRange("15062004", "", "", 1, false)) << "after the tax year";
  EXPECT_FALSE(CValidationHelper::IsCalendarDate("29021999"));
}

TEST(ChecksNames, CheckNifAndName) {
  // A person needs more than one word, with no digits in them; the apostrophe and the comma are
  // allowed. The number is judged as well, so 123456789 fails with a name that passes elsewhere.
  EXPECT_TRUE(CValidationHelper::CheckNifAndName("12345678Z", "GARCIA LOPEZ, JUAN", nullptr, 0, 0));
  EXPECT_FALSE(CValidationHelper::CheckNifAndName("12345678Z", "GA", nullptr, 0, 0));
  EXPECT_FALSE(CValidationHelper::CheckNifAndName("12345678Z", "GARCIA2 LOPEZ", nullptr, 0, 0));
  EXPECT_FALSE(CValidationHelper::CheckNifAndName("12345678Z", "GARCIA", nullptr, 0, 0));
  EXPECT_FALSE(CValidationHelper::CheckNifAndName("12345678Z", "AAAB LOPEZ", nullptr, 0, 0));
  EXPECT_TRUE(CValidationHelper::CheckNifAndName("12345678Z", "O'NEILL JUAN", nullptr, 0, 0));
  EXPECT_TRUE(CValidationHelper::CheckNifAndName("A58818501", "XYZ", nullptr, 0, 0)) << "entities: any name";
  EXPECT_TRUE(CValidationHelper::CheckNifAndName("Z00000000", "ANY NAME", nullptr, 0, 0));
  EXPECT_FALSE(CValidationHelper::CheckNifAndName("123456789", "GARCIA LOPEZ", nullptr, 0, 0));
  // The literal is split after each escape because a hex escape takes in every hex digit that
  // follows: the E of EZ and the A after the second one would otherwise become part of the number.
  std::string name = "\xD1"  "U\xD1" "EZ PE\xD1" "A, JOS\xC9";  // cp1252 Ñ and É
  EXPECT_TRUE(CValidationHelper::CheckNifAndName("12345678Z", name.c_str(), nullptr, 0, 0));
  // Two bytes more than the ten asked for, so that the x on either side shows a write outside
  // them. The name goes in from offset 1, filled up with blanks and without a terminator.
  char buffer[12];
  std::memset(buffer, 'x', sizeof buffer);
  CValidationHelper::CheckNifAndName("12345678Z", "ANA RUIZ", buffer, 1, 10);
  EXPECT_EQ(std::string(buffer, 12), "xANA RUIZ  x");
}

TEST(ChecksUtil, SmallRules) {
  // The filling zero goes after the X, not before it, so the letter keeps the first place.
  EXPECT_EQ(util::NormalizeNif("x123456l"), "X0123456L");
  EXPECT_EQ(util::NormalizeNif("12 345 678z"), "001234567");
  // A bank account code computed with the published weights (1,2,4,8,5,10,9,7,3,6 from the left).
  EXPECT_EQ(util::CheckBankAccountDigits("21000418450200051332"), 0);
  EXPECT_EQ(util::CheckBankAccountDigits("21000418550200051332"), 1);
  EXPECT_EQ(util::CheckBankAccountDigits("21000418460200051332"), 2);
  EXPECT_EQ(util::CheckBankAccountDigits("00000000000000000000"), 1);
  EXPECT_EQ(util::CheckBankAccountDigits("2100 418450200051332"), 1);
  EXPECT_EQ(util::CheckBankAccountDigits("2100041845020005133A"), 1) << "a letter is never a digit";
  // As a double 2.675 lies slightly below its decimal value, so rounding the stored value exactly
  // would give 2.67. The next case is an exact half and goes away from zero.
  EXPECT_DOUBLE_EQ(util::RoundToDecimals(2.675, 2), 2.68);
  EXPECT_DOUBLE_EQ(util::RoundToDecimals(-0.125, 2), -0.13);
  EXPECT_EQ(util::MonthNumberFromSpanish("marzo"), "03");
  EXPECT_EQ(util::MonthNumberFromCatalan("DESEMBRE"), "12");
  EXPECT_EQ(util::MonthNumberFromGalician("outubro"), "10");
  EXPECT_EQ(util::MonthNumberFromGalician("xu\xF1o"), "06") << "xuño, in cp1252";
  // The text "13" stands for no month, so callers must compare with it and not expect an empty
  // string.
  EXPECT_EQ(util::MonthNumberFromSpanish("xyz"), "13");
  for (const char* ok : {"", "  ", "01", "28", "52", "5"}) EXPECT_TRUE(CValidationHelper::IsProvinceCode(ok)) << ok;
  // One digit alone is not refused as such: 5 passes above, while 9 and a 1 followed by a blank do
  // not.
  for (const char* bad : {"00", "53", "60", "9", "1 ", "A1"}) EXPECT_FALSE(CValidationHelper::IsProvinceCode(bad)) << bad;
}

// The signing date's month, a text the checks read on form 100, takes what form 714's month list
// takes: the month's number and every name the month lists hold, in the four languages
// (MESES__E, C, G and V) and the other ways of writing them (MESES__X: SETIEMBRE), each as its own
// month whatever the interface language; two digits that are no month's number name none.
TEST(SigningMonth, TakesEveryNumberAndNameTheMonthListsHold) {
  int names = 0;
  for (const char letter : {'E', 'C', 'G', 'V', 'X'}) {
    std::ifstream in(std::string(QX_SOURCE_DIR "/resources/db/DatLocal/MESES__") + letter + ".tsv");
    ASSERT_TRUE(in) << letter;
    std::string line;
    std::getline(in, line);  // the column names
    while (std::getline(in, line)) {
      const std::string key = line.substr(0, line.find('\t'));
      // The lists are read as UTF-8 and the month functions take cp1252, so without this step
      // names with Ñ, Ç or accents would not match.
      const std::string name = platform::Utf8ToCp1252(line.substr(line.find('\t') + 1));
      for (const char language : {'e', 'c', 'g', 'v'}) {
        EXPECT_EQ(checks::SigningMonthNumber(name, language), key) << letter << " " << line << ", interface " << language;
        EXPECT_EQ(checks::SigningMonthNumber(key, language), key) << key << ", interface " << language;
      }
      ++names;
    }
  }
  // Twelve names for each of four languages and one more spelling. The count keeps the test from
  // passing on lists that were read empty or cut short, and must be raised when a spelling is
  // added.
  EXPECT_EQ(names, 4 * 12 + 1);
  for (const char* none : {"00", "13", "1", "1A", "SETIEMBREZ"}) EXPECT_EQ(checks::SigningMonthNumber(none, 'e'), "13") << none;
  // Written without its Ñ, cedilla or accents, as the month lists take it typed, a name is still its
  // month's and only that month's, whole or its beginning ("XUNO" is XUÑO, "MARC" MARÇ).
  struct Plain {
    const char* word;
    const char* month;
  };
  // FEVRER is here to be refused: leaving out accents is forgiven, a different spelling is not.
  for (const Plain& p : {Plain{"XUNO", "06"}, Plain{"xuno", "06"}, Plain{"XUN", "06"}, Plain{"MARC", "03"}, Plain{"FEVRER", "13"}})
    for (const char language : {'e', 'c', 'g', 'v'})
      EXPECT_EQ(checks::SigningMonthNumber(p.word, language), p.month) << p.word << ", interface " << language;
}
