// Regional deductions of communities 5 to 11.
#include "form100_p_fixture.h"

namespace regional_test {
namespace {


// ---- community 5 ------------------------------------------------------------------------------------

struct Community5 : RegionalTest {
  // The gross quota of 100000 keeps the quota limits of this community far above the amounts used,
  // so a test that wants a limit to bind has to write smaller quotas itself.
  void SetUp() override {
    everyoneIn("05");
    vecAll(f100::Summary, in::summary::RegionalGrossQuota, 100000.0);
  }
};

// One item held in common gives 300 to the joint column and 150 to each spouse. Vectors run joint,
// declarant, spouse, then further members. Each column is tested against its own income, so the
// spouse at exactly 60000 gets nothing while the joint column still pays the whole 300.
TEST_F(Community5, StudiesAwayIncomeThresholds) {
  set(sp::c05::IslandsCommon, 1.0);
  vec(f100::SectionH, in::sec_h::Part0, {0.0, 59000.0, 60000.0, 0, 0});
  set(sp::c05::ExemptDeclarant, 999.994);  // 59999.994 rounds to 59999.99
  run();
  EXPECT_VEC(*this, sp::c05::StudiesAway, 300.0, 150.0, 0.0, 0.0, 0.0);
  // The incomes now swap roles. The declarant's 59000 plus 999.995 rounds to 60000.00 and loses
  // the 150 that 59999.99 still gave, the spouse's 0 brings its 150 back, and the joint column
  // falls to 0.
  vec(f100::SectionH, in::sec_h::Part0, {79000.0, 59000.0, 0.0, 0, 0});
  vec(f100::SectionG6, in::sec_g6::Vector120, {-1.0, 0.0, 0.0, 0, 0});  // subtracted: raises the total
  set(sp::c05::ExemptDeclarant, 999.995);
  run();
  EXPECT_VEC(*this, sp::c05::StudiesAway, 0.0, 0.0, 150.0, 0.0, 0.0);
}

// The common item gives 600, 300 to each spouse. The declarant's two items at 300, divided by 2
// persons entitled, add another 300, hence 600 for the declarant and 900 in the joint column. The
// spouse's three items have a divisor of zero and must add nothing instead of dividing.
TEST_F(Community5, StudiesAwayCountsAndTheZeroDivisor) {
  set(sp::c05::OutsideCommon, 1.0);
  set(sp::c05::IslandsDeclarant, 2.0);
  set(sp::c05::EntitledDeclarant, 2.0);
  set(sp::c05::OutsideSpouse, 3.0);  // no persons entitled for the spouse: dropped
  run();
  EXPECT_VEC(*this, sp::c05::StudiesAway, 900.0, 600.0, 300.0, 0.0, 0.0);
}

TEST_F(Community5, StudiesAwayWithinTheQuotaAndWhatIsLeftOfIt) {
  set(sp::c05::OutsideCommon, 2.0);  // 600 for each spouse
  // Each column is limited by its own quota. For StudiesAway, 40 percent of 1000 leaves the
  // declarant 400 of its 600 and 40 percent of 300 leaves the spouse 120, while the joint 1200
  // stays below its limit.
  vec(f100::Summary, in::summary::RegionalGrossQuota, {100000.0, 1000.0, 300.0, 0, 0});
  // The row code names the holder: 1 is both spouses, who take half each, 2 the declarant, 3 the
  // spouse, 4 and 5 the members in columns 3 and 4.
  row(sp::c05::Rows1, 0, 2, 10000.0);  // 5.1: 1000, limited to 100
  row(sp::c05::Rows2, 0, 4, 777.0);    // child 1 keeps the sum by holder
  run();
  EXPECT_VEC(*this, sp::c05::Deduction1, 1000.0, 100.0, 0.0, 0.0, 0.0);
  // The joint column takes 20 percent of 777, which is 155.4, but the child's column holds the
  // untouched sum.
  EXPECT_VEC(*this, sp::c05::Deduction2, 155.4, 0.0, 0.0, 777.0, 0.0);
  EXPECT_VEC(*this, sp::c05::StudiesAway, 1200.0, 400.0, 120.0, 0.0, 0.0);
  // A negative quota must give a deduction of 0, not a negative one.
  vec(f100::Summary, in::summary::RegionalGrossQuota, {100000.0, -10.0, 300.0, 0, 0});
  run();
  EXPECT_DOUBLE_EQ(at(sp::c05::StudiesAway, 1), 0.0);
}

// ---- community 6 ------------------------------------------------------------------------------------

TEST(Community6, FifteenPercentOfTheAidByHolder) {
  // The expected values follow the usual column order: joint, declarant, spouse and two further
  // members.
  struct Case {
    int holder;
    double aid;
    double expected[5];
  };
  // 15 percent of 1000 is 150, and of 1500 it is 225, cut to 180. Holder 1 splits 150 into 75 and
  // 75. For holder 4, 15 percent of 2000 is 300: the child's column keeps it whole, and only the
  // joint column is cut to 180.
  const Case cases[] = {{2, 1000.0, {150, 150, 0, 0, 0}},
                        {2, 1500.0, {180, 180, 0, 0, 0}},
                        {1, 1000.0, {150, 75, 75, 0, 0}},
                        {4, 2000.0, {180, 0, 0, 300, 0}}};
  for (const Case& c : cases) {
    // Each case gets a new form, so no holder or amount of the case before can leak into the sums.
    Regional t;
    t.live("06", {0, 1, 2, 3, 4});
    t.set(sp::c06::AidHolder, c.holder);
    t.set(sp::c06::AidAmount, c.aid);
    t.run();
    for (int k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(t.at(sp::c06::MothersAid, k), c.expected[k]) << c.aid << " " << k;
  }
}

// ---- community 7 ------------------------------------------------------------------------------------

struct Community7 : RegionalTest {
  void SetUp() override { everyoneIn("07"); }
};

// A column pays only when its general base is below its limit and its net work income is above 95
// percent of that base. The spouse has neither income nor base and gets nothing, yet the joint
// column still counts the common item in full.
TEST_F(Community7, PerPersonNeedsMostIncomeFromWork) {
  for (const auto* d : {&sp::c07::Persons1, &sp::c07::Persons3}) set(d->common(), 1.0);
  set(sp::c07::Persons1.declarant(), 1.0);
  set(sp::c07::Persons1.declarantEntitled(), 2.0);
  // The declarant's 21999.99 is the highest base that still pays.
  vec(f100::SectionI, in::sec_i::GeneralBase, {29000.0, 21999.99, 0.0, 0, 0});
  vec(f100::SectionA, in::sec_a::NetIncome, {28000.0, 21000.0, 0.0, 0, 0});
  run();
  // One item is worth 100 here. The declarant has 50 from the common item and 100 / 2 = 50 from
  // its own, and the joint column has 100 + 50.
  EXPECT_VEC(*this, sp::c07::Persons1.result, 150.0, 100.0, 0.0, 0.0, 0.0);
  EXPECT_VEC(*this, sp::c07::Persons2.result, 0.0, 0.0, 0.0, 0.0, 0.0);
  EXPECT_VEC(*this, sp::c07::Persons3.result, 300.0, 150.0, 0.0, 0.0, 0.0);

  // 95 percent of 21999.99 is 20899.99 to the cent, so equality with that share fails.
  vec(f100::SectionA, in::sec_a::NetIncome, {28000.0, 20899.99, 0.0, 0, 0});  // not above 95 %
  run();
  EXPECT_DOUBLE_EQ(at(sp::c07::Persons3.result, 1), 0.0);
  vec(f100::SectionA, in::sec_a::NetIncome, {28000.0, 21000.0, 0.0, 0, 0});
  // With a base of 22000 the work share still passes, since 95 percent is 20900 and the income is
  // 21000. The base limit alone therefore turns the result to 0.
  vec(f100::SectionI, in::sec_i::GeneralBase, {29000.0, 22000.0, 0.0, 0, 0});
  run();
  EXPECT_DOUBLE_EQ(at(sp::c07::Persons3.result, 1), 0.0);
}

// Descendants have no deduction of their own in this test, but those who meet the conditions add
// to the joint column.
TEST_F(Community7, SevereDisabilityCountsDescendantsForTheJointColumn) {
  namespace d = in::family::descendant;
  unsigned char* fam = rec(f100::Family);
  // One descendant record each; the fields are written separately below because the family section
  // holds them as single characters and numbers.
  struct Entry {
    char situation;
    int age;
    bool used;
    char disability;
  };
  // counted: situation 2 at 40, situation 3 at 17; not: situation 1, 3 at 18, unused, disability 2.
  const Entry entries[] = {{'2', 40, true, '3'}, {'3', 17, true, '3'}, {'1', 5, true, '3'},
                           {'3', 18, true, '3'}, {'4', 5, false, '3'}, {'4', 5, true, '2'}};
  for (int i = 0; i < 6; ++i) {
    d::Situation(i).set(fam, static_cast<unsigned char>(entries[i].situation));
    d::Age(i).set(fam, entries[i].age);
    // The character '0' marks a descendant slot as in use and a blank marks it as empty, so '0'
    // must not be read as false.
    d::Used(i).set(fam, entries[i].used ? '0' : ' ');
    d::Disability(i).set(fam, static_cast<unsigned char>(entries[i].disability));
  }
  disability(2, '3');
  disability(4, '3');
  // 29999.99 keeps the joint column just below its limit, while 22000 puts the member in column 4
  // exactly on the personal limit, which no longer pays.
  vec(f100::SectionI, in::sec_i::GeneralBase, {29999.99, 0.0, 0.0, 0.0, 22000.0});
  run();
  // The joint 900 is three times 300: the two counted descendants and the spouse. Column 4 is
  // disabled too but gets 0 because of its base.
  EXPECT_VEC(*this, sp::c07::SevereDisability, 900.0, 0.0, 300.0, 0.0, 0.0);
}

// Both shares draw on one limit of 10 percent of the general and special bases together, and the
// first share is served before the second.
TEST_F(Community7, TwoSharesOfTenPercentOfTheTaxableBases) {
  row(sp::c07::FirstShareRows, 0, 2, 1000.0);
  row(sp::c07::SecondShareRows, 0, 2, 100.0);
  row(sp::c07::SecondShareRows, 1, 3, 100.0);
  // The declarant's limit is 10 percent of 4000 + 1000, which is 500. The first share pays 15
  // percent of it, 75, and uses it up, so the second share is 0. The spouse has no first share and
  // gets 10 percent of 100.
  vec(f100::SectionK, in::sec_k::GeneralTaxableBase, {5000.0, 4000.0, 5000.0, 0, 0});
  vec(f100::SectionK, in::sec_k::SpecialTaxableBase, {0.0, 1000.0, 0.0, 0, 0});
  run();
  EXPECT_VEC(*this, sp::c07::FirstShare, 75.0, 75.0, 0.0, 0.0, 0.0);
  EXPECT_VEC(*this, sp::c07::SecondShare, 0.0, 0.0, 10.0, 0.0, 0.0);
}

// ---- community 8 ------------------------------------------------------------------------------------

struct Community8 : RegionalTest {
  void SetUp() override { everyoneIn("08"); }
  // n descendants in use with both flags clear.
  void descendants(int n, char situation = '1') {
    namespace d = in::family::descendant;
    // Situation and age are written together with the mark because the counting of descendants
    // looks at them; age 10 keeps them well under the limits for minors.
    for (int i = 0; i < n; ++i) {
      d::Used(i).set(rec(f100::Family), '0');
      d::Situation(i).set(rec(f100::Family), static_cast<unsigned char>(situation));
      d::Age(i).set(rec(f100::Family), 10);
    }
  }
};

// The base is 225, and each descendant beyond the third adds 100. Five descendants give 225 + 2 *
// 100 = 425, and holder 1 splits it evenly between the spouses.
TEST_F(Community8, FamilyDeductionBaseAndPersonsBeyondTheThird) {
  descendants(5);
  set(sp::c08::FamilyClaim, 1);
  set(sp::c08::FamilyHolder, 1);
  run();
  EXPECT_VEC(*this, sp::c08::Family, 425.0, 212.5, 212.5, 0.0, 0.0);
  // The declarant's disability raises the base from 225 to 450, so the total becomes 450 + 200 =
  // 650.
  disability(1, '3');
  run();
  EXPECT_VEC(*this, sp::c08::Family, 650.0, 325.0, 325.0, 0.0, 0.0);
  set(sp::c08::FamilyHolder, 2);
  set(sp::c08::FamilyEntitled, 2.0);
  // Holder 2 gives everything to the declarant, divided by the 2 persons entitled: 650 / 2 = 325.
  // The joint column follows the same division.
  run();
  EXPECT_VEC(*this, sp::c08::Family, 325.0, 325.0, 0.0, 0.0, 0.0);
  set(sp::c08::FamilyClaim, 2);  // only 1 claims
  run();
  EXPECT_VEC(*this, sp::c08::Family, 0.0, 0.0, 0.0, 0.0, 0.0);
}

TEST_F(Community8, FamilyDeductionSituationThreeRaisesTheBase) {
  descendants(1, '3');
  // The joint column sees the raised base of 450, whereas the persons' columns stay at 225 and
  // split it into 112.5 each. The joint amount is therefore not the sum of the two spouses.
  in::family::descendant::Flag135(0).set(rec(f100::Family), 1);  // S0 counts it, S1 does not
  set(sp::c08::FamilyClaim, 1);
  set(sp::c08::FamilyHolder, 1);
  run();
  EXPECT_VEC(*this, sp::c08::Family, 450.0, 112.5, 112.5, 0.0, 0.0);
}

// The index is the place in the order of birth. The common item at index 2 gives 500, 250 to each
// spouse, and the declarant's own item at index 0 adds 50 while the shared flag is set.
TEST_F(Community8, ChildrenByBirthOrder) {
  set(sp::c08::ChildrenCommon(2), 1.0);
  set(sp::c08::ChildrenDeclarant(0), 1.0);
  set(sp::c08::ChildrenShared, 1);
  run();
  EXPECT_VEC(*this, sp::c08::Children, 550.0, 300.0, 250.0, 0.0, 0.0);
}

// The deduction is what was paid less what was received, within a ceiling that is lower for a
// person than for the joint column.
TEST_F(Community8, PaidLessReceived) {
  row(sp::c08::PaidRows, 0, 2, 1000.0);
  sp::c08::PaidRows.f64(0, sp::c08::kReceived).set(P(), 800.0);
  // 1000 - 800 = 200 stays whole in the joint column but is cut to 150 for the declarant. With 900
  // received, the difference of 100 is under both ceilings.
  vec(f100::SectionI, in::sec_i::GeneralBaseAfterMinimum, {10000.0, 10000.0, 0.0, 0, 0});
  run();
  EXPECT_VEC(*this, sp::c08::PaidLessReceived, 200.0, 150.0, 0.0, 0.0, 0.0);
  sp::c08::PaidRows.f64(0, sp::c08::kReceived).set(P(), 900.0);
  run();
  EXPECT_VEC(*this, sp::c08::PaidLessReceived, 100.0, 100.0, 0.0, 0.0, 0.0);
  vec(f100::SectionI, in::sec_i::SpecialBaseAfterMinimum, {0.0, 8000.005, 0.0, 0, 0});  // rounds to 18000.01
  run();
  EXPECT_DOUBLE_EQ(at(sp::c08::PaidLessReceived, 1), 0.0);
}

// In contrast to community 7, the second share does not lose what the first one used. Each is
// limited to 10 percent of 5000 and pays 15 percent of that 500, so both give 75.
TEST_F(Community8, SharesAreLimitedIndependently) {
  row(sp::c08::FirstShareRows, 0, 2, 1000.0);
  row(sp::c08::SecondShareRows, 0, 2, 1000.0);
  vec(f100::SectionK, in::sec_k::GeneralTaxableBase, {5000.0, 5000.0, -10.0, 0, 0});
  run();
  EXPECT_VEC(*this, sp::c08::FirstShare, 75.0, 75.0, 0.0, 0.0, 0.0);
  EXPECT_VEC(*this, sp::c08::SecondShare, 75.0, 75.0, 0.0, 0.0, 0.0);
}

// ---- community 9 ------------------------------------------------------------------------------------

struct Community9 : RegionalTest {
  // The declarant is young enough for the rent deduction and the spouse is not, which the rent
  // tests depend on.
  void SetUp() override {
    everyoneIn("09");
    ages(30, 40);
  }
  // The number of persons entitled lives in a field of its own and must be written after the row;
  // it divides the rent deduction among the holders.
  void rent(int i, int code, double paid, double persons, const char* nif = nullptr) {
    row(sp::c09::RentRows, i, code, paid, nif);
    sp::c09::RentRows.f64(i, sp::c09::kRentEntitled).set(P(), persons);
  }
};

TEST_F(Community9, ChildrenForMarriedCouplesAndSingleParents) {
  set(sp::c09::ChildrenCommon, 1.0);
  run();
  EXPECT_VEC(*this, sp::c09::Children, 300.0, 150.0, 150.0, 0.0, 0.0);
  // Without a married couple the joint result is 300, the amount of one child, although the
  // common, declarant and spouse counts are all set. The spouse's 5 in particular must not reach
  // it.
  marriedCouple(false);
  set(sp::c09::ChildrenDeclarant, 1.0);
  set(sp::c09::ChildrenSpouse, 5.0);
  run();
  EXPECT_DOUBLE_EQ(at(sp::c09::Children, 0), 300.0);
}

// The deduction is 10 percent of the rent. The ceiling is 300 for a person and 600 with the
// large-family mark, and the joint column already has 600 without it.
TEST_F(Community9, RentCeilingsAndTheLargeFamilyMark) {
  rent(0, 2, 3000.0, 1.0, "77777777B");
  vec(f100::SectionA, in::sec_a::NetIncome, {20000.0, 20000.0, 0.0, 0, 0});
  vec(f100::SectionI, in::sec_i::GeneralBaseAfterMinimum, {15000.0, 15000.0, 0.0, 0, 0});
  run();
  EXPECT_VEC(*this, sp::c09::Rent, 300.0, 300.0, 0.0, 0.0, 0.0);
  EXPECT_EQ(nif(1), "77777777B");
  EXPECT_EQ(nif(0), "77777777B");
  set(sp::c09::LargeFamily, 1);
  run();
  EXPECT_VEC(*this, sp::c09::Rent, 300.0, 300.0, 0.0, 0.0, 0.0);
  // 10 percent of 8000 is 800, above every ceiling, so this rent makes the mark visible: both
  // columns stop at 600 with it, and the declarant drops to 300 once it is cleared.
  rent(0, 2, 8000.0, 1.0);
  run();
  EXPECT_VEC(*this, sp::c09::Rent, 600.0, 600.0, 0.0, 0.0, 0.0);
  set(sp::c09::LargeFamily, 0);
  run();
  EXPECT_VEC(*this, sp::c09::Rent, 600.0, 300.0, 0.0, 0.0, 0.0);
}

// The conditions are tried one after another on the same form, so each value has to be reset
// before the next one is tested.
TEST_F(Community9, RentConditions) {
  rent(0, 2, 2000.0, 1.0);
  vec(f100::SectionA, in::sec_a::NetIncome, {20000.0, 20000.0, 0.0, 0, 0});  // 10 % is 2000: not exceeded
  run();
  EXPECT_DOUBLE_EQ(at(sp::c09::Rent, 1), 0.0);
  rent(0, 2, 2000.01, 1.0);
  run();
  EXPECT_DOUBLE_EQ(at(sp::c09::Rent, 1), 200.0);
  // The special base counts towards the income limit: 20000.01 is enough to lose the deduction
  // although the general base is empty.
  vec(f100::SectionI, in::sec_i::SpecialBase, {0.0, 20000.01, 0.0, 0, 0});
  run();
  EXPECT_DOUBLE_EQ(at(sp::c09::Rent, 1), 0.0);
  vec(f100::SectionI, in::sec_i::SpecialBase, {0.0, 0.0, 0.0, 0, 0});
  // Any positive amount here, even 1, shuts out the declarant's regional rent deduction.
  vec(f100::Summary, f100::summary::StateZeduDeduction, {0.0, 1.0, 0.0, 0, 0});
  run();
  EXPECT_DOUBLE_EQ(at(sp::c09::Rent, 1), 0.0);
  // The spouse (40) qualifies only through the unemployment, disability or large-family marks.
  rent(0, 1, 2000.02, 2.0);
  run();
  EXPECT_DOUBLE_EQ(at(sp::c09::Rent, 2), 0.0);
  set(sp::c09::UnemployedSpouse, 1);
  // The spouse's part is half of 2000.02, and 10 percent of 1000.01 rounds to 100.00.
  run();
  EXPECT_DOUBLE_EQ(at(sp::c09::Rent, 2), 100.0);
}

// The first row pays 15 percent of 1000 within 10 percent of the quota: 150 fits the joint limit
// of 200, but the declarant is cut to 100. The whole amount of code 5 lands in the last column
// uncut, and 1 percent of a common 1000 splits into 5 and 5.
TEST_F(Community9, PercentagesWholeAndOnePercent) {
  row(sp::c09::QuotaShareRows, 0, 2, 1000.0);
  row(sp::c09::WholeRows, 0, 5, 123.45);
  row(sp::c09::OnePercentRows, 0, 1, 1000.0);
  vec(f100::Summary, in::summary::RegionalGrossQuota, {2000.0, 1000.0, 0, 0, 0});
  run();
  EXPECT_VEC(*this, sp::c09::QuotaShare, 150.0, 100.0, 0.0, 0.0, 0.0);
  EXPECT_VEC(*this, sp::c09::Whole, 123.45, 0.0, 0.0, 0.0, 123.45);
  EXPECT_VEC(*this, sp::c09::OnePercent, 10.0, 5.0, 5.0, 0.0, 0.0);
}

// ---- community 10 -----------------------------------------------------------------------------------

struct Community10 : RegionalTest {
  void SetUp() override { everyoneIn("10"); }
};

// Age 35 still qualifies and 36 does not, so the spouse's equal row adds nothing to the joint
// column.
TEST_F(Community10, YoungLowIncome) {
  ages(35, 36);
  row(sp::c10::YoungLowIncomeRows, 0, 2, 10000.0);
  row(sp::c10::YoungLowIncomeRows, 1, 3, 10000.0);
  vec(f100::SectionA, in::sec_a::NetIncome, {15000.0, 15000.0, 0.0, 0, 0});
  run();
  EXPECT_VEC(*this, sp::c10::YoungLowIncome, 270.46, 270.46, 0.0, 0.0, 0.0);
  // A negative loss raises the income: 15000 + 3000.01 exceeds the joint limit, while the
  // declarant's column has no loss and keeps its amount.
  vec(f100::SectionG6, in::sec_g6::Losses40, {-3000.01, 0.0, 0.0, 0, 0});  // subtracted
  run();
  EXPECT_VEC(*this, sp::c10::YoungLowIncome, 0.0, 270.46, 0.0, 0.0, 0.0);
}

// The deduction is a fixed 120 per person, and the joint column adds up the persons who qualify
// instead of testing its own empty incomes.
TEST_F(Community10, SmallWorkIncome) {
  // The spouse qualifies with 2000 + 3000 of work income, column 3 with 5000, and column 4 fails
  // with 15000.01. Column 3 also has other income of exactly 600, which is still allowed; one cent
  // more takes its 120 away.
  vec(f100::SectionA, in::sec_a::WorkIncome1, {0.0, 0.0, 2000.0, 5000.0, 15000.01});
  vec(f100::SectionA, in::sec_a::WorkIncome3, {0.0, 0.0, 3000.0, 0.0, 0.0});
  vec(f100::SectionD, in::sec_d::Net, {0.0, 0.0, 0.0, 600.0, 0.0});
  run();
  EXPECT_VEC(*this, sp::c10::SmallWorkIncome, 240.0, 0.0, 120.0, 120.0, 0.0);
  vec(f100::SectionD, in::sec_d::Net, {0.0, 0.0, 0.0, 600.01, 0.0});
  run();
  EXPECT_VEC(*this, sp::c10::SmallWorkIncome, 120.0, 0.0, 120.0, 0.0, 0.0);
}

// The two shares together may use 3000 per column, the first share first. The declarant spends it
// all, so its half of the common 10000 pays nothing. The spouse used 1000 and has 2000 left,
// giving 200. The joint 3000 + 1000 is cut to 3000, which leaves nothing for the second share.
TEST_F(Community10, TwoSharesOfOneCeiling) {
  row(sp::c10::FirstShareRows, 0, 2, 3000.0);
  row(sp::c10::FirstShareRows, 1, 3, 1000.0);
  row(sp::c10::SecondShareRows, 0, 1, 10000.0);
  row(sp::c10::SecondShareRows, 1, 4, 50.0);
  run();
  EXPECT_VEC(*this, sp::c10::FirstShare, 300.0, 300.0, 100.0, 0.0, 0.0);
  EXPECT_VEC(*this, sp::c10::SecondShare, 0.0, 0.0, 200.0, 50.0, 0.0);
}

// ---- community 11 -----------------------------------------------------------------------------------

struct Community11 : RegionalTest {
  void SetUp() override { everyoneIn("11"); }
};

TEST_F(Community11, ChildrenInThreeClasses) {
  set(sp::c11::ClassACommon, 1.0);
  run();
  EXPECT_VEC(*this, sp::c11::Children, 240.0, 120.0, 120.0, 0.0, 0.0);

  // A separate form with only the declarant's column live isolates the income steps. 21035 is
  // still in the higher step with 150, one cent more gives 120, and 30050.01 gives nothing.
  Regional t;
  t.live("11", {1});
  t.set(sp::c11::ClassCCommon, 1.0);
  const double bases[3] = {21035.0, 21035.01, 30050.01};
  const double expected[3] = {150.0, 120.0, 0.0};
  for (int i = 0; i < 3; ++i) {
    t.vec(f100::SectionI, in::sec_i::GeneralBase, {0.0, bases[i], 0.0, 0, 0});
    t.run();
    EXPECT_DOUBLE_EQ(t.at(sp::c11::Children, 1), expected[i]) << bases[i];
  }
}

// Both categories are marked, but only one amount is paid: 380, not a sum of two. Holder 1 splits
// it, and holder 3 gives the spouse 380 / 3 = 126.67.
TEST_F(Community11, LargeFamilyLaterCategoryReplaces) {
  set(sp::c11::SecondCategory, 1);
  set(sp::c11::HonourCategory, 1);
  set(sp::c11::LargeFamilyHolder, 1);
  run();
  EXPECT_VEC(*this, sp::c11::LargeFamily, 380.0, 190.0, 190.0, 0.0, 0.0);
  set(sp::c11::LargeFamilyHolder, 3);
  set(sp::c11::LargeFamilyEntitled, 3.0);
  run();
  EXPECT_VEC(*this, sp::c11::LargeFamily, 126.67, 0.0, 126.67, 0.0, 0.0);
}

TEST_F(Community11, MarkedWithinTheTaxableBases) {
  set(sp::c11::MarkCommon, 1);
  set(sp::c11::MarkDeclarant, 1);
  set(sp::c11::MarkedEntitledDeclarant, 2.0);
  // The declarant sits exactly on the personal limit and is paid, while the spouse is one cent
  // above it and gets 0. The joint column tests its own base and pays three times 90.15, so it
  // exceeds what the spouses have between them.
  vec(f100::SectionK, in::sec_k::GeneralTaxableBase, {24040.48, 15025.30, 15025.31, 0, 0});
  run();
  EXPECT_VEC(*this, sp::c11::Marked, 270.45, 90.15, 0.0, 0.0, 0.0);
}

// Contract rows carry holders, rent and landlord in fields of their own, so they are written one
// by one. A second holder halves the deduction from 300 to 150.
TEST_F(Community11, YoungRentByHolders) {
  ages(35, 36);
  const sp::Rows& rows = sp::c11::RentContracts;
  rows.code(0).set(P(), 2);
  rows.f64(0, sp::c11::kContractHolders).set(P(), 1.0);
  rows.f64(0, sp::c11::kContractRent).set(P(), 4000.0);
  rows.nif(0, sp::c11::kContractNif).set(P(), "88888888Y");
  run();
  EXPECT_VEC(*this, sp::c11::YoungRent, 300.0, 300.0, 0.0, 0.0, 0.0);
  EXPECT_EQ(nif(1), "88888888Y");
  EXPECT_EQ(nif(0), "88888888Y");
  rows.f64(0, sp::c11::kContractHolders).set(P(), 2.0);
  run();
  EXPECT_VEC(*this, sp::c11::YoungRent, 150.0, 150.0, 0.0, 0.0, 0.0);
  // The declarant is now too old and gets nothing for its own contract, but the joint column keeps
  // its 150 with a spouse aged 30.
  ages(36, 30);
  run();
  EXPECT_VEC(*this, sp::c11::YoungRent, 150.0, 0.0, 0.0, 0.0, 0.0);
}

// A rent contract held in common gives each spouse half of its rent and names the landlord on
// each spouse's return as well as on the joint one; a spouse's own contract names its own landlord
// before the common one.
TEST_F(Community11, YoungRentOfACommonContractNamesItsLandlordOnEachReturn) {
  struct Case {
    const char* what;
    bool spouseOwnContract;
    const char* declarantNif;
    const char* spouseNif;
  };
  const Case cases[] = {
      {"one contract held in common", false, "88888888Y", "88888888Y"},
      {"the common contract and one of the spouse's", true, "88888888Y", "77777777B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Regional t;
    t.everyoneIn("11");
    t.ages(30, 28);
    const sp::Rows& rows = sp::c11::RentContracts;
    // The spouse's own contract must take row 0, ahead of the common one, because the joint return
    // names the landlord of the first contract.
    if (c.spouseOwnContract) {
      rows.code(0).set(t.P(), 3);
      rows.f64(0, sp::c11::kContractHolders).set(t.P(), 1.0);
      rows.f64(0, sp::c11::kContractRent).set(t.P(), 1000.0);
      rows.nif(0, sp::c11::kContractNif).set(t.P(), "77777777B");
    }
    // The common contract stays in row 1 in both cases, so the first case also checks that an
    // empty row 0 is passed over.
    rows.code(1).set(t.P(), 1);
    rows.f64(1, sp::c11::kContractHolders).set(t.P(), 2.0);
    rows.f64(1, sp::c11::kContractRent).set(t.P(), 6000.0);
    rows.nif(1, sp::c11::kContractNif).set(t.P(), "88888888Y");
    t.run();
    // The landlord matters only where a deduction is paid, so the amounts are merely required to
    // be positive here.
    EXPECT_GT(t.at(sp::c11::YoungRent, 1), 0.0);
    EXPECT_GT(t.at(sp::c11::YoungRent, 2), 0.0);
    EXPECT_EQ(t.nif(1), c.declarantNif) << "the declarant's return names no landlord for the deduction it gets";
    EXPECT_EQ(t.nif(2), c.spouseNif) << "the spouse's return names no landlord for the deduction it gets";
    EXPECT_EQ(t.nif(0), c.spouseOwnContract ? "77777777B" : "88888888Y") << "the joint return: the first contract's";
  }
}

}  // namespace
}  // namespace regional_test
