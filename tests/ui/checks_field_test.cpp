/*
 * Runs the numbered checks of CFieldCheck on raw field buffers and compares three things: the
 * returned 1 or 0, the bytes left in the buffer and the messages recorded by the fakes. A check
 * works in place, so each case hands over a fresh buffer and then reads it back. Text goes through
 * runText and amounts through runAmount, which stores the double in its eight-byte form first. The
 * last tests drive the block-level rules, which read rows at fixed offsets of a declaration and
 * write their totals or codes at others.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "checks_fakes.h"
#include "blocks/field.h"
#include "checks/field_check.h"

using namespace checks;

namespace {

struct FieldCheckTest : ::testing::Test {
  DocumentState doc;
  RecordingMessages messages;
  InMemoryCorrectionsStore store;
  // Must stay below the three members it is built from, since members are constructed in the order
  // they are declared. It goes on reading doc afterwards: tests change doc.language, doc.block and
  // doc.edit after construction and expect the next RunCheck to follow.
  CFieldCheck check{doc, messages, store};

  // The check writes into the string's own characters, so the caller finds the corrected or
  // cleared text in field after the call.
  int runText(int number, std::string& field) {
    int r = check.RunCheck(number, field.data());
    return r;
  }
  int runAmount(int number, double& v) {
    unsigned char b[8];
    blocks::F64{0}.set(b, v);
    int r = check.RunCheck(number, b);
    // Read back whatever the result was, because a refused amount may have been replaced: check
    // 104 turns 400 into 365 and still returns 0.
    v = blocks::F64{0}.get(b);
    return r;
  }
};

}  // namespace

TEST_F(FieldCheckTest, DateWindowsAndYears) {
  // What a refusal leaves depends on the check: 11 fills the field with blanks, 18 with zero
  // bytes. Short years are completed with the check's own leading digits, so "5   " becomes 1905
  // under 101 and 2005 under 16, and "7   " becomes 1997 under 17. The dates on either side of a
  // limit are paired, such as 01011998 refused and 02011998 accepted by 11.
  struct Case {
    int number;
    std::string in;
    int result;
    std::string after;
  } cases[] = {
      {11, "01011998", 0, "        "}, {11, "02011998", 1, "02011998"}, {11, "01012004", 0, "        "},
      {11, "31122003", 1, "31122003"}, {11, "        ", 1, "        "}, {11, "31022003", 0, "        "},
      {15, "        ", 1, "        "}, {12, "31122001", 0, "        "}, {18, "01052000", 1, "01052000"},
      {18, "31122000", 1, "31122000"}, {18, "30042000", 0, std::string(8, '\0')},
      {18, "31062000", 0, std::string(8, '\0')}, {19, "        ", 1, "        "},
      {101, "1885", 0, std::string(4, '\0')}, {101, "1886", 1, "1886"}, {101, "2003", 1, "2003"},
      {101, "2004", 0, std::string(4, '\0')}, {101, "0000", 0, std::string(4, '\0')}, {101, "85  ", 1, "1985"},
      {101, "985 ", 1, "1985"}, {101, "5   ", 1, "1905"}, {17, "7   ", 1, "1997"}, {17, "1995", 0, std::string(4, '\0')},
      {16, "5   ", 1, "2005"}, {16, "005 ", 1, "2005"}, {16, "2010", 0, std::string(4, '\0')},
  };
  for (auto c : cases) {
    // A copy, so that c.in still holds the typed text for the failure message once the check has
    // rewritten the field.
    std::string field = c.in;
    EXPECT_EQ(runText(c.number, field), c.result) << c.number << " " << c.in;
    EXPECT_EQ(field, c.after) << c.number << " " << c.in;
  }
}

// A date the calendar has not is told so; a real date out of a check's period is told that period.
TEST_F(FieldCheckTest, MessagesOfRefusals) {
  std::string d = "01011998";
  runText(11, d);
  std::string y = "2010";
  runText(16, y);
  std::string d15 = "01012002";
  runText(15, d15);
  std::string bad5 = "32012003";
  runText(15, bad5);
  std::string late = "01012005";
  runText(19, late);
  std::string notADay = "31062004";
  runText(19, notADay);
  // One code per refusal, in call order. The year 2010 under check 16 gives WIN007, while 32012003
  // and 31062004 are no dates and give WIN008.
  EXPECT_EQ(messages.shown, (std::vector<std::string>{"WIN1221", "WIN007", "WIN1221", "WIN008", "WIN1221", "WIN008"}));
  // Runs parallel to the codes above: entry i is the extra text of message i, empty where the
  // message has none.
  EXPECT_EQ(messages.extras, (std::vector<std::string>{"02/01/1998 - 31/12/2003", "", "01/01/2003 - 31/12/2003", "",
                                                       "03/05/2004 - 31/12/2004", ""}));
  check.SetMessagesOn(false);
  runText(11, d);
  EXPECT_EQ(messages.shown.size(), 6u);
}

TEST_F(FieldCheckTest, AmountChecks) {
  // The values sit on both sides of each limit: 24 takes 12 but neither 0 nor 13, 20 takes 0 and
  // 33 but not 32, 102 takes 99.99 but not 100. Most refusals leave 0; 104 leaves 365.
  struct Case {
    int number;
    double in;
    int result;
    double after;
  } cases[] = {
      {104, 400, 0, 365}, {104, -5, 1, -5}, {24, 0, 0, 0}, {24, 13, 0, 0}, {24, 12, 1, 12}, {20, 0, 1, 0},
      {20, 33, 1, 33}, {20, 32, 0, 0}, {102, 100, 0, 0}, {102, 99.99, 1, 99.99}, {103, 100, 1, 100}, {103, -1, 0, 0},
  };
  for (auto c : cases) {
    double v = c.in;
    EXPECT_EQ(runAmount(c.number, v), c.result) << c.number << " " << c.in;
    EXPECT_EQ(v, c.after) << c.number << " " << c.in;
  }
  // Check 3 looks at two neighbouring amounts through one pointer. Here 60 and 50 make 110, the
  // pair is refused and both are expected to be gone.
  unsigned char two[16];
  blocks::F64{0}.set(two, 60);
  blocks::F64{8}.set(two, 50);
  EXPECT_EQ(check.RunCheck(3, two), 0);
  EXPECT_EQ(blocks::F64{0}.get(two) + blocks::F64{8}.get(two), 0);
  // For check 201 the amount 10 at offset 24 is refused while offset 32 holds 0, and passes once
  // offset 32 holds 1.
  unsigned char rec[40] = {};
  blocks::F64{24}.set(rec, 10);
  EXPECT_EQ(check.RunCheck(201, rec), 0);
  blocks::F64{32}.set(rec, 1);
  EXPECT_EQ(check.RunCheck(201, rec), 1);
}

TEST_F(FieldCheckTest, NifChecks) {
  struct Case {
    int number;
    const char* in;
    int result;
  } cases[] = {
      {1, "A58818501", 1}, {21, "A58818501", 0}, {2, "A58818501", 0}, {22, "A58818501", 1}, {23, "A58818501", 0},
      {1, "00000000T", 0}, {21, "00000001R", 0}, {2, "99999999R", 0}, {22, "00000000T", 0}, {2, "012345678", 1},
      {21, "012345678", 0}, {23, "G58818501", 1}, {1, "         ", 1}, {23, "         ", 1},
  };
  for (auto c : cases) {
    // Takes exactly nine characters without a terminator, so every text in the table must be at
    // least nine long.
    std::string field(c.in, 9);
    EXPECT_EQ(runText(c.number, field), c.result) << c.number << " " << c.in;
    if (c.result == 0) {
      EXPECT_EQ(field, std::string(9, ' '));
    }
  }
  // An entity NIF with a valid control letter, first letter G (check 23 wants E, G or H).
  std::string g = "G2817340";
  // Worked for 2817340: the 1st, 3rd, 5th and 7th digits 2, 1, 3, 0 double to 4, 2, 6, 0 and add
  // up to 12; the others, 8, 7 and 4, add up to 19. The total 31 ends in 1, so the control is 9
  // and the letter is I.
  int even = 0, odd = 0;
  for (int i = 0; i < 7; ++i) {
    int d = g[1 + i] - '0';
    if (i % 2 == 0) odd += (2 * d) / 10 + (2 * d) % 10;
    else even += d;
  }
  // The outer remainder matters when the sum ends in 0: 10 - 0 would index past the ten letters,
  // and it has to give J.
  g += "JABCDEFGHI"[(10 - (even + odd) % 10) % 10];
  EXPECT_EQ(runText(23, g), 1);
  // An accepted blank NIF does not stay blank: its nine spaces become nine zero bytes, unlike a
  // refused one, which becomes spaces.
  std::string blank = "         ";
  runText(1, blank);
  EXPECT_EQ(blank, std::string(9, '\0'));
}

TEST_F(FieldCheckTest, AccountsProvincesAndLongDates) {
  std::string ccc = "21000418450200051332";
  // Makes the terminator a real 21st character of the string, so the buffer handed over has 21
  // bytes of its own.
  ccc.push_back('\0');
  EXPECT_EQ(check.RunCheck(9, ccc.data()), 1);
  // Differs from the good account only in the second control digit, 46 for 45.
  std::string badDigit = "21000418460200051332";
  badDigit.push_back('\0');
  EXPECT_EQ(check.RunCheck(9, badDigit.data()), 0);
  EXPECT_EQ(badDigit[0], '\0');
  std::string partial = "2100    450200051332";
  partial.push_back('\0');
  // Drops what the earlier refusal may have recorded, so that an empty list speaks for the partial
  // account alone.
  messages.shown.clear();
  EXPECT_EQ(check.RunCheck(9, partial.data()), 0);
  EXPECT_TRUE(messages.shown.empty()) << "a missing part is refused silently";
  EXPECT_EQ(check.RunCheck(10, partial.data()), 1) << "blank branch: digits not looked at";

  std::string prov = "53";
  prov.push_back('\0');
  EXPECT_EQ(check.RunCheck(8, prov.data()), 0);
  EXPECT_EQ(prov[0], '\0');

  // Sixteen characters: two for the day, ten for the month's name padded with blanks, four for the
  // year. Keep that padding when adding a case, or the year moves out of its place.
  std::string longDate = "15MARZO     2003";
  EXPECT_EQ(check.RunCheck(6, longDate.data()), 1);
  longDate = "30FEBRERO   2003";
  EXPECT_EQ(check.RunCheck(6, longDate.data()), 0);
  // A month chosen before the interface changed language is still a month, whatever the
  // language now: the four languages' words never name two months.
  for (const char language : {'e', 'c', 'g', 'v'}) {
    doc.language = language;
    for (const char* chosen : {"15GENER     2003", "15ENERO     2004", "15XANEIRO   2004", "16DESEMBRE  2003"}) {
      // Assigned afresh for each run because the check gets a writable buffer.
      longDate = chosen;
      EXPECT_EQ(check.RunCheck(6, longDate.data()), 1) << chosen << " in " << language;
    }
    // Three letters of a month are not enough when the rest is no part of its name.
    longDate = "15ENEBRO    2003";
    EXPECT_EQ(check.RunCheck(6, longDate.data()), 0) << "a month's first letters then others are no month";
    longDate = "15XANEIROZZ 2003";
    EXPECT_EQ(check.RunCheck(6, longDate.data()), 0) << "a month's name then others is no month";
    longDate = "15SEPT      2003";
    EXPECT_EQ(check.RunCheck(6, longDate.data()), 1) << "a month's first letters name it";
    longDate = "15XYZ       2003";
    EXPECT_EQ(check.RunCheck(6, longDate.data()), 0) << "no month";
  }
  doc.language = 'e';
}

TEST_F(FieldCheckTest, UnknownNumberIsReportedAndTouchesNothing) {
  std::string field = "12345678";
  EXPECT_EQ(check.RunCheck(7, field.data()), 0);
  EXPECT_EQ(check.RunCheck(999, field.data()), 0);
  EXPECT_EQ(field, "12345678");
  EXPECT_EQ(messages.notices.size(), 2u);
  EXPECT_TRUE(messages.shown.empty());
  // Check 4 returns 1 even with a null pointer, so it has to answer without reading the field.
  EXPECT_EQ(check.RunCheck(4, nullptr), 1);
  EXPECT_FALSE(CFieldCheck::IsKnownCheck(7));
}

TEST(FieldCheckCarryOver, SectionARowsToHolderSlots) {
  std::vector<unsigned char> block(95208);
  // Writes row k of the section, 120 bytes each from offset 5608: the holder's code in byte 0, the
  // kind as a character in byte 72, and two amounts at 48 and 64.
  auto row = [&](int k, int holder, char kind, double a48, double a64) {
    std::size_t r = 5608 + 120u * static_cast<std::size_t>(k);
    block[r] = static_cast<unsigned char>(holder);
    block[r + 72] = static_cast<unsigned char>(kind);
    blocks::F64{r + 48}.set(block.data(), a48);
    blocks::F64{r + 64}.set(block.data(), a64);
  };
  // Check 203 adds up the amounts at 64 of the kind 1 rows per holder: 100 + 25 = 125 for holder 2
  // and 50 for holder 3. The kind 2 row feeds 204 with its 70 and the kind 4 row feeds 205 with
  // its 30, both from offset 48.
  row(0, 2, '1', 0, 100);
  row(1, 3, '1', 0, 50);
  row(2, 2, '1', 0, 25);
  row(3, 4, '2', 70, 0);
  row(4, 3, '4', 30, 0);
  block[64064] = 3;  // slot of holder 3 already there
  CarryOverPerHolder(203, block.data(), false);
  EXPECT_EQ(blocks::F64{64064 + 72}.get(block.data()), 50);
  // Slots are 88 bytes apart. Holder 3 keeps the first, where its code already stood, so holder 2
  // goes to the second although its rows come first.
  EXPECT_EQ(block[64064 + 88], 2) << "a free slot takes the declarant";
  EXPECT_EQ(blocks::F64{64064 + 88 + 72}.get(block.data()), 125);

  blocks::Text{64344 + 1, 9}.set(block.data(), "OLD");
  CarryOverPerHolder(204, block.data(), false);
  EXPECT_EQ(block[64344], 4);
  EXPECT_EQ(blocks::F64{64344 + 56}.get(block.data()), 70);
  EXPECT_EQ(block[64345], 0) << "a taken slot is cleared";

  // Set before both calls, so the only difference between them is the last argument, and with
  // false nothing may be written.
  block[0] = 1;
  CarryOverPerHolder(205, block.data(), false);
  EXPECT_EQ(block[64320], 0) << "only a joint declaration";
  CarryOverPerHolder(205, block.data(), true);
  EXPECT_EQ(block[64320], 2) << "the spouse's rows under the declarant's code";
  EXPECT_EQ(blocks::F64{64336}.get(block.data()), 30);
}

// Run as a box's check, the carry-over reads the declaration and hands what it writes to the
// declaration's owner as one change; with no owner to take it, nothing is written.
TEST_F(FieldCheckTest, CarryOverGoesThroughTheOwner) {
  std::vector<unsigned char> block(95208);
  block[5608] = 2;
  block[5608 + 72] = '1';
  blocks::F64{5608 + 64}.set(block.data(), 100);
  // A full copy, so that a write to any byte of the block would show.
  const std::vector<unsigned char> before = block;
  doc.block = block.data();
  doc.blockSize = block.size();
  EXPECT_EQ(check.RunCheck(203, nullptr), 1);
  EXPECT_EQ(block, before);
  int edits = 0;
  // Applies the rule to the vector at once, so the results can be read as soon as RunCheck
  // returns.
  doc.edit = [&](const DocumentState::EditRule& rule) {
    ++edits;
    rule(std::span<std::uint8_t>(block));
  };
  EXPECT_EQ(check.RunCheck(203, nullptr), 1);
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(block[64064], 2);
  EXPECT_EQ(blocks::F64{64064 + 72}.get(block.data()), 100);
}

TEST(FieldCheckSelection, RowsPerMember) {
  // Builds three rows of 48 bytes from offset 656 with codes 10, 11 and 12 and the given amounts,
  // and returns the two codes chosen.
  auto run = [](double v0, double v1, double v2) {
    std::vector<unsigned char> rec(2800);
    double v[3] = {v0, v1, v2};
    for (std::size_t k = 0; k < 3; ++k) {
      std::size_t r = 656 + 48 * k;
      rec[r] = static_cast<unsigned char>(10 + k);
      blocks::F64{r + 8}.set(rec.data(), v[k]);
    }
    SelectRowsPerMember(207, rec.data());
    return std::pair<int, int>{rec[1196], rec[1341]};  // member 1: first and second code bytes
  };
  // The two largest amounts win, largest first, and a tie goes to the earlier row: 100, 500, 500
  // gives 11 and 12, while 0, 100, 400 gives 12 and 11. Rows with amount 0 are not chosen, so
  // three zeros leave both codes 0.
  EXPECT_EQ(run(500, 500, 100), (std::pair<int, int>{10, 11}));
  EXPECT_EQ(run(100, 500, 500), (std::pair<int, int>{11, 12}));
  EXPECT_EQ(run(300, 300, 300), (std::pair<int, int>{10, 11}));
  EXPECT_EQ(run(0, 100, 400), (std::pair<int, int>{12, 11}));
  EXPECT_EQ(run(0, 0, 0), (std::pair<int, int>{0, 0}));
}
