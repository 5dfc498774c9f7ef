// Late-payment interest over the legal periods: the worked cases and the period boundaries.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "annex/interest_breakdown.h"

namespace {

namespace in = annex::interest;

struct Record {
  std::array<std::uint8_t, in::kRecordSize> bytes{};
  explicit Record(const char* calculation) {
    if (calculation) std::memcpy(bytes.data(), calculation, 8);
  }
  std::uint8_t* Case(int r) { return bytes.data() + in::CaseAt(r); }
  void Set(int r, const char* year, double amount, char kind, const char* start = nullptr) {
    std::memcpy(Case(r) + in::Year.off, year, 4);
    in::Amount.set(Case(r), amount);
    Case(r)[in::Kind.off] = static_cast<std::uint8_t>(kind);
    if (start) std::memcpy(Case(r) + in::StartDate.off, start, 8);
  }
  double Days(int r) { return in::Days.get(Case(r)); }
  double Interest(int r) { return in::Interest.get(Case(r)); }
  std::string Start(int r) { return std::string(in::StartDate.raw(Case(r))); }
};

// The legal interest rates of late payment, period by period as the law set them, written here
// apart from the program's table: the year each period begins, the annual rate, the days the rate
// is counted on, and the days of the whole period (1994 and 1995 are one period).
struct LegalPeriod {
  int year;
  double rate;
  int base;
  int days;
};
constexpr LegalPeriod kLegalPeriods[] = {
    {1991, 0.12, 365, 365},   {1992, 0.12, 366, 366},   {1993, 0.12, 365, 365},  {1994, 0.11, 365, 730},
    {1996, 0.11, 366, 366},   {1997, 0.095, 365, 365},  {1998, 0.075, 365, 365}, {1999, 0.055, 365, 365},
    {2000, 0.055, 366, 366},  {2001, 0.065, 365, 365},  {2002, 0.055, 365, 365}, {2003, 0.055, 365, 365},
    {2004, 0.0475, 366, 0},
};
constexpr int kLastPeriod = 12;
// 2004 up to the calculation date 30/06/2004, both ends counted.
constexpr int kDaysOf2004 = 31 + 29 + 31 + 30 + 31 + 30;

// Half up to the cent, a half within 1e-7 counting as reached.
double LateInterestCents(double v) { return std::floor(v * 100.0 + 0.5 + 1e-7) / 100.0; }

// One case counted by hand: the days of the period its start falls in, counted from the day after
// the start, then every later period whole, then 2004; each period's interest rounded to the cent.
struct HandCase {
  const char* year;
  double amount;
  char kind;
  const char* start;  // typed for a refund; for an amount to pay, the deadline the case takes
  int period;         // the period the start falls in
  int firstDays;
};

// One case in every period, from the tax year 1990 (counted from June 1991) to a refund of 2004.
// The amounts to pay start the day their year's filing ended; two records of seven cases.
constexpr HandCase kHandRecords[2][7] = {
    {
        {"1990", 1000.00, 'I', "20061991", 0, 10 + 184},  // 20/06 to 30/06, then July to December
        {"1991", 2345.67, 'I', "22061992", 1, 8 + 184},
        {"1992", 800.00, 'I', "21061993", 2, 9 + 184},
        {"1993", 1500.25, 'I', "20061994", 3, 10 + 184 + 365},  // to the end of 1995
        {"1995", 640.00, 'I', "20061996", 4, 10 + 184},
        {"1996", 3210.10, 'I', "20061997", 5, 10 + 184},
        {"1997", 999.99, 'I', "22061998", 6, 8 + 184},
    },
    {
        {"1998", 1200.00, 'I', "21061999", 7, 9 + 184},
        {"1999", 455.45, 'I', "20062000", 8, 10 + 184},
        {"2000", 2000.00, 'I', "20062001", 9, 10 + 184},
        {"2001", 1750.80, 'I', "01072002", 10, 30 + 153},
        {"2002", 1000.00, 'I', "30062003", 11, 0 + 184},
        {"2003", 1000.00, 'D', "10052004", kLastPeriod, 21 + 30},  // 10/05 to 30/06/2004
        {"2001", 1000.00, 'D', "31122002", 10, 0},  // the last day of a period counts none of it
    },
};

TEST(LateInterest, WorkedCases) {
  for (const auto& cases : kHandRecords) {
    Record rec("30062004");
    for (int r = 0; r < 7; ++r) {
      const HandCase& c = cases[r];
      rec.Set(r, c.year, c.amount, c.kind, c.kind == 'D' ? c.start : nullptr);
    }
    in::RecalculateAll(rec.bytes.data());
    double total = 0.0;
    for (int r = 0; r < 7; ++r) {
      const HandCase& c = cases[r];
      SCOPED_TRACE(testing::Message() << c.year << " " << c.kind << " from " << c.start);
      int days = 0;
      double interest = 0.0;
      for (int p = c.period; p <= kLastPeriod; ++p) {
        const LegalPeriod& period = kLegalPeriods[p];
        const int d = p == c.period ? c.firstDays : p == kLastPeriod ? kDaysOf2004 : period.days;
        days += d;
        interest += LateInterestCents(d * period.rate / period.base * c.amount);
      }
      EXPECT_EQ(rec.Start(r), c.start);
      EXPECT_EQ(rec.Days(r), days);
      EXPECT_NEAR(rec.Interest(r), interest, 1e-9);
      total += interest;
    }
    EXPECT_NEAR(in::Total.get(rec.bytes.data()), total, 1e-9);
  }
  // The 2002 and 1990 cases of 1000 worked on paper: 184 days of 2003 at 5.5 % (27.73) and 182 of
  // 2004 at 4.75 % on 366 (23.62); 194 days of 1991 at 12 % (63.78), the whole periods 1992 to 2003
  // (120 + 120 + 220 + 110 + 95 + 75 + 55 + 55 + 65 + 55 + 55) and 2004 (23.62).
  Record rec("30062004");
  rec.Set(0, "2002", 1000, 'I');
  rec.Set(1, "1990", 1000, 'I');
  in::RecalculateAll(rec.bytes.data());
  EXPECT_EQ(rec.Days(0), 366.0);
  EXPECT_NEAR(rec.Interest(0), 51.35, 1e-9);
  EXPECT_EQ(rec.Days(1), 4759.0);
  EXPECT_NEAR(rec.Interest(1), 1112.40, 1e-9);
  EXPECT_NEAR(in::Total.get(rec.bytes.data()), 1163.75, 1e-9);
}

TEST(LateInterest, WhatCountsNothing) {
  Record none(nullptr);
  none.Set(0, "2002", 1000, 'I');
  in::RecalculateAll(none.bytes.data());
  EXPECT_EQ(none.Days(0), 0.0) << "no calculation date";
  EXPECT_EQ(in::Total.get(none.bytes.data()), 0.0);
  Record rec("30062004");
  rec.Set(0, "2002", 0, 'I');
  rec.Set(1, "2002", 1000, 'D');                  // a refund without start date
  rec.Set(2, "2002", 1000, ' ');                  // no kind
  rec.Set(3, "2002", 1000, 'D', "31022004");       // no such day
  in::RecalculateAll(rec.bytes.data());
  for (int r = 0; r < 4; ++r) EXPECT_EQ(rec.Interest(r), 0.0) << r;
}

TEST(LateInterest, ARefundStartsNoEarlierThanItsYearAllowsNorAfterTheCalculation) {
  struct Case {
    const char* year;
    const char* start;
    const char* calculation;
    bool accepted;
  };
  for (const Case& c : {Case{"2002", "02032003", "30062004", true}, Case{"2002", "01032003", "30062004", false},
                        Case{"2002", "30062004", "30062004", true}, Case{"2002", "01072004", "30062004", false},
                        Case{"2002", "01072004", nullptr, true}, Case{"2003", "01072003", "30062004", false}}) {
    Record rec(c.calculation);
    rec.Set(0, c.year, 100, 'D', c.start);
    EXPECT_EQ(in::StartDateAccepted(rec.bytes.data(), 0), c.accepted) << c.year << " " << c.start;
  }
}

}  // namespace
