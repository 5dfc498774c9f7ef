#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "checks_fakes.h"
#include "blocks/field.h"
#include "blocks/form100.h"
#include "blocks/form100_e1.h"
#include "blocks/form100_g3.h"
#include "blocks/form100_g4.h"
#include "blocks/form714.h"
#include "data/db/ado.h"
#include "data/db/databases.h"
#include "checks/avisos_model.h"
#include "checks/validators.h"
#include "support/member_view.h"

using namespace checks;

namespace {

void text(std::vector<unsigned char>& b, std::size_t off, const std::string& s) {
  blocks::Text{off, s.size()}.set(b.data(), s);
}

struct ValidatorFixture : ::testing::Test {
  std::vector<unsigned char> block = std::vector<unsigned char>(95208);
  qxtest::MemberView view{doc::kDeclarant, {1, 1, 0, 0, 0}};
  DocumentState doc;
  RecordingMessages messages;
  InMemoryCorrectionsStore store;
  CFieldCheck check{doc, messages, store};
  CValidator100 v100{check};

  // A declarant with everything the validator asks for.
  void SetUp() override {
    // The overflow latch is process-wide: a test that disarmed it must not make the next warn.
    doc::overflow_warning::Arm();
    use100(block);
    check.SetDeclarationKey("DECL1");
    text(block, 782, "12345678Z");
    text(block, 833, "JUAN");
    text(block, 908, "GARCIA");
    text(block, 983, "LOPEZ");
    text(block, 1527, "1");
    text(block, 1098, "C");
    block[1066] = 1;
    text(block, 4634, "20");
    block[10536] = 2;
    blocks::F64{10544}.set(block.data(), 100);
    blocks::F64{10552}.set(block.data(), 1000);
  }
  // A form-714 declarant with a NIF, a name, an office and an address; the validator is pointed at it.
  static constexpr std::size_t P = 6200, R = 6696, S = 21440;
  std::vector<unsigned char> form714() {
    std::vector<unsigned char> b(22024);
    text(b, P + 86, "12345678Z");
    text(b, P + 96, "GARCIA");
    text(b, P + 126, "JUAN");
    b[P + 431] = 'A';
    b[P + 144] = 'C';
    b[P + 141] = 'X';
    return b;
  }
  int edits = 0;  // the changes the checks asked for
  // The checks read `b` and hand their writes back as changes of it, as the document does.
  void over(std::vector<unsigned char>& b) {
    doc.block = b.data();
    doc.blockSize = b.size();
    doc.edit = [this, &b](const DocumentState::EditRule& rule) {
      ++edits;
      rule(std::span<std::uint8_t>(b));
    };
  }
  void use100(std::vector<unsigned char>& b) {
    doc.kind = kForm100;
    over(b);
  }
  void use(std::vector<unsigned char>& b) {
    doc.kind = kForm714;
    over(b);
  }
  std::vector<std::string> codes() {
    std::vector<std::string> c;
    for (const auto& r : store.rows) c.push_back(r.coderror);
    return c;
  }
};

}  // namespace

TEST_F(ValidatorFixture, CleanDeclarationHasNoFinding) {
  EXPECT_EQ(v100.Validate(0, 2, -1), -1);
  EXPECT_TRUE(store.rows.empty()) << ::testing::PrintToString(codes());
}

// Each finding raises the result to the severity of its row, except the ones counted as a warning
// (rows of severity 1 that the filing may go past from the "Avisos y errores" window).
TEST_F(ValidatorFixture, RulesOnSmallFixtures) {
  struct Case {
    const char* name;
    std::function<void(std::vector<unsigned char>&)> mutate;
    const char* code;
    int result;
  } cases[] = {
      {"no NIF", [](auto& b) { text(b, 782, "         "); }, "WIN001", 1},
      {"one-word name", [](auto& b) { text(b, 983, std::string(15, ' ')); text(b, 908, std::string("G").append(14, ' ')); }, "WIN017", 1},
      {"no street", [](auto& b) { b[1098] = 0; }, "WIN016", 0},
      {"no address kind", [](auto& b) { b[1066] = 0; }, "WIN019", 0},
      {"individual mode-1 declaration without the spouse's address",
       [](auto& b) {
         b[0] = 1;
         text(b, 1572, "87654321X");
         text(b, 1698, "PEREZ");
         text(b, 1623, "ANA");
       },
       "100R068", 0},
      {"E1 marks 1 then 2",
       [](auto& b) {
         b[11568] = 2; b[11568 + 9] = '1';
         b[11568 + 288] = 2; b[11568 + 288 + 9] = '2';
       },
       "100R089", 1},
      {"E1 withholding 400.6 of 1000",
       [](auto& b) {
         b[11568] = 2;
         blocks::F64{11568 + 264}.set(b.data(), 1000);
         blocks::F64{11568 + 272}.set(b.data(), 400.6);
       },
       "100P025", 0},
      {"gain with one amount 0",
       [](auto& b) { b[48448] = 2; blocks::F64{48448 + 8}.set(b.data(), 50); }, "100R058", 1},
      {"imputed real estate without its owners", [](auto& b) { b[10536] = 0; b[8976 + 40] = 2; }, "100I020", 0},
      // A kind stored outside the keys its box or dialog takes (an earlier version's, a transfer
      // file's): page 3's kind of activity, page 7's class of a transfer, page 8's kind of an item.
      {"page 3 kind 9",
       [](auto& b) {
         std::uint8_t* row = b.data() + f100::SectionE1.offset;
         row[0] = 2;
         row[1] = '9';
       },
       "100R160", 1},
      {"page 7 class 8",
       [](auto& b) {
         std::uint8_t* row = b.data() + f100::SectionG3.offset + f100::sec_g3::kRowSize;
         f100::sec_g3::Holder.set(row, 2);
         f100::sec_g3::AssetKind.set(row, '8');
       },
       "100R162", 1},
      {"page 8 kind A",
       [](auto& b) {
         std::uint8_t* item = b.data() + f100::SectionG4.offset + f100::sec_g4::itemOffset(2);
         f100::sec_g4::item::Holder.set(item, 2);
         f100::sec_g4::item::AssetType.set(item, 'A');
       },
       "100R163", 1},
  };
  for (const auto& c : cases) {
    block.assign(block.size(), 0);
    SetUp();
    c.mutate(block);
    int result = v100.Validate(0, 2, -1);
    auto found = codes();
    EXPECT_NE(std::find(found.begin(), found.end(), c.code), found.end()) << c.name << ": " << ::testing::PrintToString(found);
    EXPECT_EQ(result, c.result) << c.name << ": " << ::testing::PrintToString(found);
    for (const auto& r : store.rows) {
      if (r.coderror != c.code) continue;
      EXPECT_EQ(r.severidad, c.code[3] == 'I' || c.code[3] == 'P' ? 0 : 1) << c.name;
    }
  }
}

// The owners of the real estate are asked for only when real estate was declared: a return without
// any has no owners to give, while an owner row that lacks its figures is reported either way.
TEST_F(ValidatorFixture, TheOwnersOfTheRealEstateAreAskedForOnlyWithRealEstate) {
  struct Case {
    const char* name;
    std::function<void(std::vector<unsigned char>&)> mutate;
    bool reported;
  } cases[] = {
      {"no real estate, no owner", [](auto& b) { b[10536] = 0; }, false},
      {"a property of the declarant's, no owner", [](auto& b) { b[10536] = 0; b[8976 + 40 + 72] = 2; }, true},
      {"the spouse's sixth property, no owner", [](auto& b) { b[10536] = 0; b[8976 + 40 + 5 * 72] = 3; }, true},
      {"a property with its owner", [](auto& b) { b[8976 + 40] = 2; }, false},
      {"only a rented property, no owner", [](auto& b) { b[10536] = 0; b[10656 + 40] = 2; }, false},
      {"no real estate, an owner row without its percentage", [](auto& b) { blocks::F64{10544}.set(b.data(), 0); }, true},
      {"an owner row without its amount", [](auto& b) { blocks::F64{10552}.set(b.data(), 0); }, true},
      // Whole amounts whose first byte is zero, as most are.
      {"both owners complete",
       [](auto& b) {
         b[8976 + 40] = 2;
         blocks::F64{10544}.set(b.data(), 50);
         blocks::F64{10552}.set(b.data(), 50000);
         b[10576] = 3;
         blocks::F64{10584}.set(b.data(), 50);
         blocks::F64{10592}.set(b.data(), 50000);
       },
       false},
  };
  for (const auto& c : cases) {
    block.assign(block.size(), 0);
    store.rows.clear();
    SetUp();
    c.mutate(block);
    v100.Validate(0, 2, -1);
    const auto found = codes();
    EXPECT_EQ(std::find(found.begin(), found.end(), "100I020") != found.end(), c.reported)
        << c.name << ": " << ::testing::PrintToString(found);
  }
}

// The country code of the declarant's address against the region of residence "20" (abroad): the
// address dialog leaves a home in Spain with a blank country code, which names no country.
TEST_F(ValidatorFixture, ABlankCountryCodeIsAHomeInSpain) {
  struct Case {
    const char* region;
    std::string country;  // the three bytes of the declarant's country code
    const char* found;    // the finding expected, or null for none of the two
  } cases[] = {
      {"12", "   ", nullptr},
      {"12", std::string(3, '\0'), nullptr},
      {"12", "004", "100R088"},
      {"20", "   ", "100R087"},
      {"20", "004", nullptr},
  };
  for (const Case& c : cases) {
    block.assign(block.size(), 0);
    store.rows.clear();
    SetUp();
    text(block, 4634, c.region);
    std::copy(c.country.begin(), c.country.end(), block.begin() + 1066);
    text(block, 1344 + 14, "28013");
    v100.Validate(0, 2, -1);
    const auto found = codes();
    for (const char* code : {"100R087", "100R088"}) {
      const bool expected = c.found && std::string(c.found) == code;
      EXPECT_EQ(std::find(found.begin(), found.end(), code) != found.end(), expected)
          << c.region << " [" << c.country << "] " << code << ": " << ::testing::PrintToString(found);
    }
  }
}

// A return that names the other spouse (a married couple's joint return, either spouse's, the
// declarant's own as married) is not printed or filed without that spouse's NIF: blank or no NIF is
// an error on page 1's box 26; the stand-in X00000000 is 100R070's where it is refused.
TEST_F(ValidatorFixture, AReturnNamingASpouseNeedsTheSpousesNif) {
  struct Case {
    const char* name;
    int member;
    bool married, joint, spouseMember;
    std::string otherNif;  // page 1's box 26 of the member validated
    const char* found;     // 100R270 or 100R070 expected, or null for neither
  } cases[] = {
      {"joint, blank", 1, true, true, true, "         ", "100R270"},
      {"joint, zeros", 1, true, true, true, std::string(9, '\0'), "100R270"},
      {"joint, wrong letter", 1, true, true, true, "87654321A", "100R270"},
      {"joint, a NIF", 1, true, true, true, "87654321X", nullptr},
      {"joint, the stand-in", 1, true, true, true, "X00000000", "100R070"},
      {"declarant of a joint return, blank", 2, true, true, true, "         ", "100R270"},
      {"spouse of a joint return, the declarant's blank", 3, true, true, true, "         ", "100R270"},
      {"declarant alone as married, blank", 2, true, false, false, "         ", "100R270"},
      {"declarant alone as married, a name for a NIF", 2, true, false, false, "ANA      ", "100R270"},
      {"declarant alone as married, the stand-in", 2, true, false, false, "X00000000", nullptr},
      {"declarant alone as married, a NIF", 2, true, false, false, "87654321X", nullptr},
      {"single declarant", 2, false, false, false, "         ", nullptr},
  };
  for (const Case& c : cases) {
    block.assign(block.size(), 0);
    store.rows.clear();
    SetUp();
    doc.declaration = view.Declaration();
    doc.joint = c.joint;
    view.SetExists(doc::kSpouse, c.spouseMember);
    block[0] = c.married ? 1 : 0;
    const std::size_t m = static_cast<std::size_t>(c.member);
    text(block, 773 + 9 * (m - 1), "12345678Z");
    text(block, 878 + 15 * m, "GARCIA");
    text(block, 803 + 15 * m, "JUAN");
    text(block, 1668 + 15 * m, "PEREZ");
    text(block, 1593 + 15 * m, "ANA");
    text(block, 1554 + 9 * m, c.otherNif);
    const int result = v100.Validate(0, c.member, 1);
    if (c.found) {
      EXPECT_EQ(result, 1) << c.name << ": an error stops the print and the filing";
    }
    const auto found = codes();
    for (const char* code : {"100R270", "100R070"}) {
      const bool expected = c.found && std::string(c.found) == code;
      EXPECT_EQ(std::find(found.begin(), found.end(), code) != found.end(), expected)
          << c.name << " " << code << ": " << ::testing::PrintToString(found);
    }
    for (const auto& r : store.rows)
      if (r.coderror == "100R270") {
        EXPECT_EQ(r.severidad, 1) << c.name;
        EXPECT_EQ(r.vista, 1) << c.name;
        EXPECT_EQ(r.numcontr, 25) << c.name << ": page 1's box 26";
      }
  }
}

TEST_F(ValidatorFixture, WithholdingLimitIsRoundedFortyPercentPlusHalf) {
  block[11568] = 2;
  blocks::F64{11568 + 264}.set(block.data(), 1000);
  blocks::F64{11568 + 272}.set(block.data(), 400.4);
  EXPECT_EQ(v100.Validate(0, 2, 3), -1);
  block[11568] = 1;  // common rows count for the spouse too
  view.SetExists(doc::kSpouse, true);
  blocks::F64{11568 + 272}.set(block.data(), 400.6);
  EXPECT_EQ(v100.Validate(0, 3, 3), 0);
  EXPECT_EQ(codes(), std::vector<std::string>{"100P025"});
}

TEST_F(ValidatorFixture, RunRules) {
  text(block, 156, "99");
  text(block, 782, "         ");
  EXPECT_EQ(v100.Validate(0, 2, -1), 1);
  EXPECT_EQ(codes(), std::vector<std::string>{"100R071"});
  text(block, 156, "01");
  EXPECT_EQ(v100.Validate(0, 2, 0), 1);
  EXPECT_TRUE(store.rows.empty());
  EXPECT_EQ(v100.Validate(0, 2, 9), -1);
}

// Form 100 lists "WIN022" (a box value did not fit since the flag was last armed) and "UFCYGNR" (the
// family unit of a declaration whose spouse is excluded) without counting them; with both spouses they
// are written once, before the members' sections.
TEST_F(ValidatorFixture, OverflowAndExcludedSpouseAreListedNotCounted) {
  struct Case {
    bool armed;
    bool spouseExcluded;
    int member;
    std::vector<std::string> codes;
  } cases[] = {
      {true, false, 1, {}},
      {false, false, 2, {"WIN022"}},
      {true, true, 1, {"UFCYGNR"}},
      {true, true, 2, {}},
      {false, true, 1, {"WIN022", "UFCYGNR"}},
      {false, false, 6, {"WIN022"}},
  };
  for (const Case& c : cases) {
    if (c.armed) doc::overflow_warning::Arm(); else doc::overflow_warning::Disarm();
    block[2358] = c.spouseExcluded ? 1 : 0;
    EXPECT_EQ(v100.Validate(0, c.member, 9), -1) << c.member;
    EXPECT_EQ(codes(), c.codes) << c.member;
    for (const auto& r : store.rows) EXPECT_EQ(r.severidad, 1);
  }
}

// Form 714 counts the overflow as the error it lists, on page 9: a return whose only finding is a
// value clipped to its box is not filed at once.
TEST_F(ValidatorFixture, Form714CountsTheOverflow) {
  std::vector<unsigned char> b714 = form714();
  use(b714);
  CValidator714 v714{check};
  b714[R + 24] = 1;
  for (const bool armed : {true, false}) {
    if (armed) doc::overflow_warning::Arm(); else doc::overflow_warning::Disarm();
    EXPECT_EQ(v714.Validate(0, 2, -1), armed ? -1 : 1) << armed;
    EXPECT_EQ(codes(), armed ? std::vector<std::string>{} : std::vector<std::string>{"WIN022"}) << armed;
  }
  ASSERT_FALSE(store.rows.empty());
  EXPECT_EQ(store.rows[0].vista, 9);
  EXPECT_EQ(store.rows[0].severidad, 1);
}

TEST_F(ValidatorFixture, LostRowCountsAsError) {
  block[10536] = 0;  // a warning only
  store.failWrites = true;
  EXPECT_EQ(v100.Validate(0, 2, 2), 1);
}

TEST_F(ValidatorFixture, Form714) {
  std::vector<unsigned char> b714 = form714();
  use(b714);
  CValidator714 v714{check};
  b714[R + 24] = 1;
  EXPECT_EQ(v714.Validate(0, 2, -1), -1) << ::testing::PrintToString(codes());
  // No way of payment chosen and no account to debit: cash; never a debit without an account.
  b714[R + 24] = 0;
  EXPECT_EQ(v714.Validate(0, 2, -1), -1) << ::testing::PrintToString(codes());
  EXPECT_EQ(b714[R + 24], 1);
  EXPECT_EQ(b714[R + 25], 0);
  // The debit chosen without an account.
  b714[R + 24] = 0;
  b714[R + 25] = 1;
  EXPECT_EQ(v714.Validate(0, 2, -1), 1);
  EXPECT_EQ(codes(), std::vector<std::string>{"100R080"});
  // Neither way chosen with an account there whole: the debit, its account checked.
  b714[R + 25] = 0;
  text(b714, R + 26, "21000418450200051332");
  EXPECT_EQ(v714.Validate(0, 5, -1), -1);
  EXPECT_EQ(b714[R + 24], 0);
  EXPECT_EQ(b714[R + 25], 1);
  // The other spouse's excluded assets above their net wealth are listed without stopping the filing.
  b714[21440 + 296] = 'C';
  blocks::F64{21440 + 352}.set(b714.data(), 10);
  EXPECT_EQ(v714.Validate(0, 2, -1), -1);
  EXPECT_EQ(codes(), std::vector<std::string>{"714R002"});
  ASSERT_EQ(store.rows.size(), 1u);
  EXPECT_EQ(store.rows[0].severidad, 1);
  text(b714, P + 86, "         ");
  text(b714, P + 96, "AAAB");
  EXPECT_EQ(v714.Validate(0, 4, -1), 1);
  EXPECT_EQ(codes(), (std::vector<std::string>{"WIN041", "WIN015", "714R002"}));
  for (const auto& r : store.rows) EXPECT_EQ(r.sujetodecl, 2);
}

// What the form-714 validation puts right (the NIFs in their normal form, the way of payment) reaches
// the declaration as one change per run, and only through its owner: the block it reads is not written.
TEST_F(ValidatorFixture, Form714WritesAsOneChangeThroughItsOwner) {
  std::vector<unsigned char> b714 = form714();
  text(b714, P + 86, "12345678z");
  text(b714, P + 258, "87654321x");
  use(b714);
  CValidator714 v714{check};
  EXPECT_EQ(v714.Validate(0, 2, -1), -1) << ::testing::PrintToString(codes());
  EXPECT_EQ(edits, 1);
  EXPECT_EQ((blocks::Text{P + 86, 9}).raw(b714.data()), "12345678Z");
  EXPECT_EQ((blocks::Text{P + 258, 9}).raw(b714.data()), "87654321X");
  EXPECT_EQ(b714[R + 24], 1);
  // Nothing left to put right: no change at all.
  EXPECT_EQ(v714.Validate(0, 2, -1), -1);
  EXPECT_EQ(edits, 1);
  // Without an owner to take the writes, the block is only read.
  std::vector<unsigned char> alone = form714();
  text(alone, P + 86, "12345678z");
  const std::vector<unsigned char> before = alone;
  use(alone);
  doc.edit = nullptr;
  EXPECT_EQ(v714.Validate(0, 2, -1), -1);
  EXPECT_EQ(alone, before);
}

// The nothing-to-pay mark is one byte: what follows it does not decide whether the account is required.
TEST_F(ValidatorFixture, Form714NothingToPayIsOneByte) {
  std::vector<unsigned char> b714 = form714();
  use(b714);
  CValidator714 v714{check};
  struct Case {
    unsigned char mark, next;
    bool accountRequired;
  };
  text(b714, R + 26, "21000418450200051332");  // an account to debit: the debit is the way taken
  for (Case c : {Case{0, 0, true}, Case{0, 0x40, true}, Case{1, 0, false}, Case{1, 0x40, false}}) {
    b714[R + 24] = 0;
    b714[R + 25] = 0;
    b714[S + 552] = c.mark;
    b714[S + 553] = c.next;
    EXPECT_EQ(v714.Validate(0, 2, -1), -1) << int(c.mark) << "/" << int(c.next);
    EXPECT_EQ(b714[R + 25], c.accountRequired ? 1 : 0);
  }
}

TEST(CorrectionsTable, WriterAndClearerOverTheDeclarationsDatabase) {
  // The table as the program creates it in a new declarations database.
  db::CAdoConnection connection("DatRed");
  struct Errors : db::ErrorReporter {
    std::vector<db::DbError> seen;
    void Report(const db::DbError& e) override { seen.push_back(e); }
  } errors;
  connection.SetReporter(&errors);
  ASSERT_TRUE(connection.Open(":memory:", db::OpenMode::Create));
  ASSERT_TRUE(db::CreateDeclarationsSchema(connection));
  DatabaseCorrectionsStore store(connection);
  qxtest::MemberView view(doc::kDeclarant, {1, 1, 0, 0, 0});
  DocumentState doc;
  doc.declaration = view.Declaration();
  RecordingMessages messages;
  CFieldCheck check(doc, messages, store);
  check.SetDeclarationKey("O'BRIEN 2003");
  CFieldCheck other(doc, messages, store);
  other.SetDeclarationKey("O'BRIEN 2003X");
  std::vector<CorrectionRow> rows;
  // The one row of the finding, as it stands after each write.
  const auto only = [&] {
    EXPECT_TRUE(store.List(check.DeclarationKey(), rows));
    EXPECT_EQ(rows.size(), 1u);
    return rows.empty() ? CorrectionRow{} : rows.front();
  };
  EXPECT_TRUE(check.AddCorrection("100R042", 3, 7, 1, 2));
  EXPECT_TRUE(check.AddCorrection("100R042", 4, 9, 1, 2));  // the same severity: the row rewritten
  CorrectionRow row = only();
  EXPECT_EQ(std::tie(row.vista, row.numcontr, row.severidad), std::make_tuple(4, 9, 1));
  EXPECT_TRUE(check.AddCorrection("100R042", 5, 1, 0, 2));  // a lower severity: the row as it was
  row = only();
  EXPECT_EQ(std::tie(row.vista, row.numcontr, row.severidad, row.sujetodecl), std::make_tuple(4, 9, 1, 2));
  EXPECT_TRUE(check.AddCorrection("100R042", 6, 6, 1, 3));  // no spouse: the member shown
  view.SetExists(doc::kChild1, true);
  EXPECT_TRUE(check.AddCorrection("100R042", 8, 8, 1, 4));
  EXPECT_TRUE(other.AddCorrection("100R042", 1, 1, 1, 2));
  ASSERT_TRUE(store.List(check.DeclarationKey(), rows));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].clave.size(), 50u);
  EXPECT_EQ(rows[0].sujetodecl, 2);
  EXPECT_EQ(rows[0].vista, 6);
  EXPECT_EQ(rows[0].numcontr, 6);
  EXPECT_EQ(rows[1].sujetodecl, 4);
  EXPECT_TRUE(check.ClearResults());
  ASSERT_TRUE(store.List(check.DeclarationKey(), rows));
  EXPECT_TRUE(rows.empty());
  ASSERT_TRUE(store.List(other.DeclarationKey(), rows));
  EXPECT_EQ(rows.size(), 1u);
  EXPECT_TRUE(errors.seen.empty());
  ASSERT_TRUE(connection.Execute("DROP TABLE CORREGIX"));
  EXPECT_FALSE(check.AddCorrection("100R042", 3, 7, 1, 2)) << "a database error is not a success";
  EXPECT_FALSE(errors.seen.empty()) << "and it is reported";
}

// The check object and the window key a declaration as the store does: 50 characters, so that a
// long accented name is never cut inside a letter and its rows stay the declaration's.
TEST(CorrectionsTable, KeyIsFiftyCharactersAsTheStoreHasIt) {
  DocumentState doc;
  RecordingMessages messages;
  InMemoryCorrectionsStore store;
  CFieldCheck check(doc, messages, store);
  std::string longName;
  for (int i = 0; i < 26; ++i) longName += "É";  // 26 characters, 52 bytes
  longName += std::string(30, 'A');              // 56 characters in all
  check.SetDeclarationKey(longName);
  const std::string expected = std::string(longName, 0, 52) + std::string(24, 'A');
  EXPECT_EQ(check.DeclarationKey(), expected);
  check.SetDeclarationKey("JOSÉ");
  EXPECT_EQ(check.DeclarationKey(), std::string("JOSÉ").append(46, ' '));
  ASSERT_TRUE(check.AddCorrection("100R042", 3, 7, 1, 2));
  struct NoTexts : IMessageTexts {
    bool Lookup(const std::string&, std::string&, std::string&) override { return false; }
  } texts;
  AvisosErroresModel model(store, texts, messages);
  model.SetDeclarationKey("JOSÉ");
  ASSERT_TRUE(model.Load());
  EXPECT_EQ(model.Rows().size(), 1u);
}

// A signing date kept in the block (from a transfer file or an earlier version) that is no date is
// found on both forms, at page 1's box of its first part that is wrong: a month that is no month's
// name nor a beginning of one, a day the month does not have, a year outside 2004 to 2009, or a part
// left out. A month's name in any of the program's languages is a month; no date at all is no finding.
TEST_F(ValidatorFixture, ASigningDateThatIsNotADateIsFoundAtItsBox) {
  enum Part { kFine = -1, kDay = 0, kMonth = 1, kYear = 2 };
  struct Case {
    std::string date;  // the 16 characters kept: day, month's name, year
    Part wrong;
  } const cases[] = {
      {std::string(16, '\0'), kFine},   {std::string(16, ' '), kFine},     {"15ENERO     2004", kFine},
      {"15XANEIRO   2004", kFine},      {"15SEPT      2004", kFine},       {"15gener     2005", kFine},
      {"29FEBRERO   2004", kFine},      {"15D         2004", kMonth},      {"15D13XANEIRO2004", kMonth},
      {"15XANEIROZZ 2004", kMonth},     {"15          2004", kMonth},      {"32ENERO     2004", kDay},
      {"31SETEMBRE  2004", kDay},       {"29FEBRERO   2005", kDay},        {"  ENERO     2004", kDay},
      {"15ENERO     1999", kYear},      {"15ENERO         ", kYear},       {"15ENERO     20X4", kYear},
  };
  struct Form {
    const char* code;
    int firstBox;  // page 1's day box (1-based); the month's and the year's follow
  } const forms[] = {{"100R170", 191}, {"714R010", 41}};
  for (const Form& f : forms) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << f.code << " \"" << c.date << "\"");
      std::string date = c.date;
      date.resize(16, ' ');
      store.rows.clear();
      std::vector<unsigned char> b714;
      if (f.firstBox == 191) {
        block.assign(block.size(), 0);
        SetUp();
        std::copy(date.begin(), date.end(), block.begin() + static_cast<std::ptrdiff_t>(f100::Family.offset + f100::family::SigningDate.off));
        v100.Validate(0, 2, -1);
      } else {
        b714 = form714();
        b714[R + 24] = 1;
        std::copy(date.begin(), date.end(), b714.begin() + static_cast<std::ptrdiff_t>(P + f714::personal::SigningDate.off));
        use(b714);
        CValidator714 v714{check};
        v714.Validate(0, 2, -1);
      }
      std::vector<const CorrectionRow*> found;
      for (const CorrectionRow& r : store.rows)
        if (r.coderror == f.code) found.push_back(&r);
      if (c.wrong == kFine) {
        EXPECT_TRUE(found.empty()) << "found at box " << found.front()->numcontr + 1;
        continue;
      }
      ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(codes());
      EXPECT_EQ(found[0]->vista, 1) << "page";
      EXPECT_EQ(found[0]->numcontr + 1, f.firstBox + c.wrong) << "the box of the part that is wrong";
      EXPECT_EQ(found[0]->severidad, 1);
    }
  }
}
