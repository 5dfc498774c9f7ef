// The main-home sheet driven offscreen with real keys and clicks through its opener: homes bought
// before and after 4 May 1998 with a loan, the deductions the calculation library computes for the
// same records, the checks of OK, and Cancel leaving the declaration as it was (pictures of both
// pages saved when QX_RENDER_DIR is set).
#include <gtest/gtest.h>

#include <QDir>
#include <QListWidget>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <vector>

#include "blocks/family_entries.h"
#include "blocks/form100.h"
#include "blocks/form100_a.h"
#include "blocks/form100_liquidation.h"
#include "data/calc/form100_calculation.h"
#include "platform/strings.h"
#include "support/local_db.h"
#include "support/focus_typist.h"
#include "support/ui_helpers.h"
#include "support/wait.h"
#include "ui/companion_button.h"
#include "ui/edit_host.h"
#include "ui/lista_edit.h"
#include "ui/owner_draw_button.h"
#include "ui/typed_opening.h"
#include "wizards/vivienda.h"

namespace {

using namespace housing;
using IV = CInverVivi;
using CA = CCompAdq;
// The answer a scripted message gives back to stand for the Corregir button. The tests use 1 where
// a message is to be confirmed instead.
constexpr int kCorregir = 8;

// Shared ground of all the tests: SetUp prepares a calculated declaration in `block`, a test may
// change it, Open runs the sheet over it through `view`, and the expectations then read `block`
// again. Messages raised on the way are answered and recorded by `messages`, or by a script a test
// declares for itself.
class HousingSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetLanguage('e');
    ui::SetMessageSource(qxtest::AuthoredMessages());
    ui::SetLookupConnection(&qxtest::LocalDatabase::Get());
    // A block of zeros means every record starts empty, so whatever a test finds in the housing
    // records was put there by the test, the sheet or the calculation.
    block.assign(f100::kBlockSize, 0);
    std::uint8_t* personal = block.data() + f100::Personal.offset;
    f100::wizard_personal::RegionCode(0).set(personal, "01");
    // Both region codes start as "01". The Murcia tests overwrite the second one with "13" before
    // opening the sheet.
    f100::wizard_personal::RegionCode(1).set(personal, "01");
    std::uint8_t* a = block.data() + f100::SectionA.offset;
    // 2 is the declarant's code, the same value the comparison with directly written records
    // stores as holder.
    f100::sec_a::Holder.set(a, 2);
    f100::sec_a::MoneyPay.set(a, 40000.0);
    // Calculating once here means the sheet opens on a declaration whose computed fields already
    // agree with its entries.
    Calculate(block);
  }
  // The runner set by Open refers to that call's `act`, which no longer exists once Open has
  // returned, so it is dropped before another test can open a sheet.
  void TearDown() override {
    SetSheetRunner({});
    ui::SetLookupConnection(nullptr);
  }

  // Calculates in place with a fresh context for each call, so that two blocks calculated one
  // after the other share nothing but the library.
  static void Calculate(std::vector<std::uint8_t>& b) {
    Form100CalcContext c;
    CalculateForm100(b.data(), c);
  }
  // Handling one event can post others, such as those that follow a focus change, so the queue is
  // run several times before a test looks at the result.
  static void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  // Replaces the content of a control by typing. The focus stays in it, so anything the page does
  // on leaving the field has not happened yet; follow with Focus on another control where that
  // matters. A missing control ends this helper but not the test that called it.
  static void TypeInto(CTemplatePropPg& page, int id, const char* keys) {
    QWidget* e = page.GetDlgItem(id);
    ASSERT_NE(e, nullptr) << id;
    e->setFocus();
    if (auto* line = dynamic_cast<QLineEdit*>(e)) {  // what the edit shows is erased first
      QTest::keyClick(e, Qt::Key_End);
      // The length is read once, before the first key: a box showing "400" gets three Backspaces
      // from its end. Keys are used so that the erasing goes through the control's own key
      // handling, as the typing does.
      for (qsizetype i = line->text().size(); i > 0; --i) QTest::keyClick(e, Qt::Key_Backspace);
    }
    qxtest::Type(e, QString::fromLatin1(keys));
    Settle();
  }
  // Mostly used to leave the field typed last. In the days test, for example, 400 becomes 365 when
  // the focus moves on to the interest box.
  static void Focus(CTemplatePropPg& page, int id) {
    page.GetDlgItem(id)->setFocus();
    Settle();
  }
  // Presses a button of the sheet's frame, such as OK or Cancel, as opposed to a control of one of
  // its pages.
  static void Click(CVivienda& s, int id) {
    ASSERT_NE(s.FrameButton(id), nullptr) << id;
    QTest::mouseClick(s.FrameButton(id), Qt::LeftButton);
    Settle();
  }
  // Opens the sheet from the investment box (or the compensation box) and lets `act` use it as the
  // user would; what the opener answered.
  int Open(const std::function<void(CVivienda&)>& act, bool fromCompensation = false) {
    // Takes the place of the loop in which a user would work: the opener hands over the sheet,
    // `act` drives it, and the value returned here is the sheet's answer.
    SetSheetRunner([&act](CVivienda& s) {
      s.show();
      // Qt reports a focus widget for the application only while one of its windows is active, and
      // several tests send keys to, or check, whatever has the focus.
      QApplication::setActiveWindow(&s);
      Settle();
      act(s);
      // Visibility has to be read before hide(), or a sheet that `act` left open would pass for a
      // closed one. Such a sheet has given no answer and counts as 0.
      const int result = s.isVisible() ? 0 : s.result();
      s.hide();
      return result;
    });
    // The test's block is the declaration's, which the sheet changes through its model.
    view.Model().Load(block);
    const int result = OpenHousingSheet(fromCompensation, 0, {}, view.Declaration());
    // Tests see the outcome in `block` only from here on. Inside `act` they look at a page's
    // Working() record instead.
    block.assign(view.Model().Block().begin(), view.Model().Block().end());
    return result;
  }

  // The first page: a declarant's home with a loan, paid `financed` within or after the two years.
  static void TypeLoanHome(CVivienda& s, const char* date, const char* amount, bool withinTwoYears) {
    IV& p = s.InvestmentPage();
    // The page has to be showing before its controls are given the focus, since a widget on a
    // hidden page cannot take it. This also makes the helper usable when the sheet was opened on
    // the other page.
    s.SetActivePage(0);
    TypeInto(p, IV::kHolders[0], "D");
    TypeInto(p, withinTwoYears ? IV::kWithin[0] : IV::kAfter[0], amount);
    TypeInto(p, IV::kInfoHolders[0], "D");
    TypeInto(p, IV::kInfoDates[0], date);
    TypeInto(p, IV::kInfoLoans[0], "HIP-2003-77");
    // Leaves the loan number, the last field typed, so that the page has dealt with it before the
    // caller goes on.
    Focus(p, IV::kHolders[0]);
  }
  // Fills the first compensation row except for its days, which the page is expected to complete
  // by itself. The row needs a home on the first page as well, so callers run TypeLoanHome first.
  static void TypeCompensation(CVivienda& s) {
    CA& c = s.CompensationPage();
    s.SetActivePage(1);
    TypeInto(c, CA::kHolders[0], "D");
    TypeInto(c, CA::kInterest[0], "3000");
    TypeInto(c, CA::kInvestment[0], "1000");
    TypeInto(c, CA::kCadastral[0], "50000");
    TypeInto(c, CA::kPropertyTax[0], "300");
    Focus(c, CA::kHolders[0]);
  }

  // The whole declaration as bytes. Records are reached by adding their offset, such as
  // kInvestmentAt, to its start.
  std::vector<std::uint8_t> block;
  // The declaration as seen for the family unit. Tests in which a spouse holds something add the
  // spouse with SetExists before opening.
  qxtest::MemberView view{ui::kFamilyUnit, {1, 1, 0, 0, 0}};
  qxtest::ScriptedMessages messages;
};

// One purchase to enter: its date as day, month and year in eight digits, which of the two
// financed amounts is filled, and whether the compensation page is filled too.
struct HomeCase {
  const char* name;
  const char* date;
  bool withinTwoYears;
  bool compensation;
};
// GoogleTest finds this printer through the namespace of its argument, so it has to stay in the
// same namespace as HomeCase.
void PrintTo(const HomeCase& c, std::ostream* os) { *os << c.name; }

class HomesBoughtWithALoan : public HousingSheet, public ::testing::WithParamInterface<HomeCase> {};

// Works in three steps: the sheet stores the typed home, the same home is written by hand into a
// copy, and both are calculated. If the sheet stored a stray byte or left one out, the two
// declarations differ.
TEST_P(HomesBoughtWithALoan, GiveTheDeductionsTheLibraryComputesForTheSameRecords) {
  const HomeCase& k = GetParam();
  // Stays negative unless the compensation page was really read, so the check at the end cannot
  // pass by default.
  double shownCompensation = -1;
  ASSERT_EQ(Open([&](CVivienda& s) {
              TypeLoanHome(s, k.date, "6000", k.withinTwoYears);
              if (k.compensation) {
                TypeCompensation(s);
                // Read while the sheet is still open: the page itself completes the days, before
                // OK stores anything.
                EXPECT_DOUBLE_EQ(comp::Days(0).get(s.CompensationPage().Working()), 365.0)
                    << "a cadastral value with no days fills in the whole year";
                shownCompensation = comp::Incentive(1, 2).get(s.CompensationPage().Working());
              }
              Click(s, CVivienda::kIdOk);
            }),
            ui::IDOK)
      << (messages.Codes().empty() ? QString() : messages.Codes().back()).toStdString();

  const std::uint8_t* got = block.data() + kInvestmentAt;
  EXPECT_EQ(inv::Holder(0).get(got), ui::kHolderDeclarant);
  EXPECT_DOUBLE_EQ((k.withinTwoYears ? inv::FinancedWithin(0) : inv::FinancedAfter(0)).get(got), 6000.0);
  EXPECT_EQ(inv::AccountHolder(0).get(got), ui::kHolderDeclarant) << "the account entry follows its row";
  EXPECT_EQ(inv::InfoDate(0).raw(got), k.date);
  EXPECT_EQ(inv::InfoLoan(0).trimmed(got), "HIP-2003-77");
  // The date typed once on the page is also kept outside the investment record, as eight
  // characters for each member: slot 0 at kSlotDateAt and slot 1 eight bytes further on.
  for (int m : {0, 1})
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(block.data() + kSlotDateAt + 8 * m), 8), k.date)
        << "acquisition date of member slot " << m;

  // The same records written straight into a copy of the declaration.
  std::vector<std::uint8_t> reference = block;
  std::uint8_t* rec = reference.data() + kInvestmentAt;
  // The copy still holds what the sheet stored. Clearing the record first leaves in it just the
  // values written below, which is what makes an unexpected byte from the sheet show up.
  std::memset(rec, 0, inv::kSize);
  inv::Holder(0).set(rec, 2);
  inv::AccountHolder(0).set(rec, 2);
  (k.withinTwoYears ? inv::FinancedWithin(0) : inv::FinancedAfter(0)).set(rec, 6000.0);
  EXPECT_EQ(inv::InfoHolder(1).get(got), 0);
  EXPECT_TRUE(inv::InfoDate(1).isAbsent(got) && inv::InfoLoan(1).isAbsent(got)) << "no second entry";
  // Both additional entries are taken over from the sheet, so the byte comparison says nothing
  // about them. The expectations above cover them: date and loan number of the first, and the
  // emptiness of the second.
  std::memcpy(rec + inv::InfoAt(0), got + inv::InfoAt(0), 2 * inv::kInfoSize);
  std::uint8_t* c = reference.data() + kCompensationAt;
  std::memcpy(c + comp::kIncentives, block.data() + kCompensationAt + comp::kIncentives, 120);
  if (k.compensation) {
    // Clears the entries of the row and stops where the incentives begin, which therefore remain
    // as the sheet left them until the calculation runs.
    std::memset(c, 0, comp::kIncentives);
    comp::Holder(0).set(c, 2);
    comp::Interest(0).set(c, 3000.0);
    comp::Investment(0).set(c, 1000.0);
    comp::Cadastral(0).set(c, 50000.0);
    comp::Days(0).set(c, 365.0);
    comp::PropertyTax(0).set(c, 300.0);
  }
  // Both sides are calculated, because the results are part of the comparison. Calculating just
  // one could show differences that have nothing to do with what the sheet stored.
  Calculate(block);
  Calculate(reference);
  // Compares the entire declaration, not just the housing records, so a change the sheet makes
  // anywhere else is caught as well.
  const auto differs = std::mismatch(block.begin(), block.end(), reference.begin());
  EXPECT_TRUE(differs.first == block.end())
      << "the declaration after the sheet and the records written directly differ at byte "
      << (differs.first - block.begin());
  const std::uint8_t* summary = block.data() + f100::Summary.offset;
  const std::uint8_t* o = block.data() + f100::SectionO.offset;
  // The sum of two results is tested, so the deduction may appear in either of them.
  EXPECT_GT(blocks::Vec5{488}.get(o, 1) + blocks::Vec5{936}.get(o, 1), 0.0) << "a housing deduction";
  if (k.compensation) {
    // The incentive of the rules before 1999 for the declarant, on the page before OK and after it.
    EXPECT_GT(f100::summary::CompensationField(1, f100::summary::kTotalIncentive).get(summary), 0.0);
    EXPECT_GT(shownCompensation, 0.0);
  }
}

// The first home was bought on 15 March 1997, early enough for the compensation, and is paid after
// the two years. The second dates from 10 June 2002, is paid within them and claims no
// compensation.
INSTANTIATE_TEST_SUITE_P(Homes, HomesBoughtWithALoan,
                         ::testing::Values(HomeCase{"Before1998", "15031997", false, true},
                                           HomeCase{"After1998", "10062002", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The confirmed deletion is the delicate part: OK gets as far as the warning and its answer, then
// stops on a second message. Nothing may have reached the declaration by then, because Cancel can
// still follow.
TEST_F(HousingSheet, CancelLeavesTheDeclarationByteIdentical) {
  // A regional deduction that the Murcia mark would clear, confirmed before the sheet is cancelled.
  f100::wizard_personal::RegionCode(1).set(block.data() + f100::Personal.offset, "13");
  // An entry of this list has its holder in the first byte and its amount 8 bytes on. The Murcia
  // tests below use the next entry, at 16 and 24.
  block[kRegionalListAt] = ui::kHolderDeclarant;
  blocks::F64{kRegionalListAt + 8}.set(block.data(), 150.0);
  // Taken after the regional entry is in place, so the comparison at the end covers that entry
  // too.
  const std::vector<std::uint8_t> before = block;
  messages.Then(1);  // "100P079": confirmed
  EXPECT_EQ(Open([&](CVivienda& s) {
              TypeLoanHome(s, "15031997", "6000", false);
              TypeInto(s.InvestmentPage(), IV::kMurcia[0], "X");
              // A compensation row without its cadastral value keeps the sheet open after 100P079.
              CA& c = s.CompensationPage();
              s.SetActivePage(1);
              TypeInto(c, CA::kHolders[0], "D");
              TypeInto(c, CA::kInterest[0], "3000");
              Focus(c, CA::kHolders[0]);
              Click(s, CVivienda::kIdOk);
              EXPECT_TRUE(s.isVisible());
              Click(s, CVivienda::kIdCancel);
            }),
            ui::IDCANCEL);
  // The order matters: the warning is answered first, and the missing cadastral value is reported
  // after it.
  EXPECT_EQ(messages.Codes(), (std::vector<QString>{"100P079", "100R057"}));
  EXPECT_TRUE(block == before) << "nothing of the sheet, its calculation or its confirmed deletion";
}

// The counterpart of the cancelled case: with the warning confirmed and nothing else to object to,
// OK empties both the holder and the amount of the regional entry and stores the mark as 1.
TEST_F(HousingSheet, AConfirmedMurciaMarkClearsTheRegionalEntryOnOk) {
  f100::wizard_personal::RegionCode(1).set(block.data() + f100::Personal.offset, "13");
  block[kRegionalListAt + 16] = ui::kHolderCommon;
  blocks::F64{kRegionalListAt + 24}.set(block.data(), 150.0);
  messages.Then(1);
  ASSERT_EQ(Open([&](CVivienda& s) {
              IV& p = s.InvestmentPage();
              EXPECT_FALSE(p.GetDlgItem(IV::kCataluna[0])->isEnabled()) << "Murcia only";
              TypeInto(p, IV::kMurcia[0], "X");
              Click(s, CVivienda::kIdOk);
            }),
            ui::IDOK);
  EXPECT_EQ(block[kRegionalListAt + 16], 0);
  EXPECT_EQ(blocks::F64{kRegionalListAt + 24}.get(block.data()), 0.0);
  EXPECT_EQ(inv::MurciaDeclarant.get(block.data() + kInvestmentAt), 1);
}

// Corregir on the warning that the Murcia mark clears the regional entry, given with the other
// page showing: the investment page shows with the keyboard on the mark, which Delete clears; OK
// then keeps the entry.
TEST_F(HousingSheet, CorregirOnTheMurciaWarningLandsOnTheMarkWhoseClearingKeepsTheEntry) {
  f100::wizard_personal::RegionCode(1).set(block.data() + f100::Personal.offset, "13");
  block[kRegionalListAt + 16] = ui::kHolderCommon;
  blocks::F64{kRegionalListAt + 24}.set(block.data(), 150.0);
  messages.Then(kCorregir);
  // Values that neither the page nor the mark can have, so an `act` that stops early fails the
  // expectations below.
  int page = -1, keyboard = 0;
  ASSERT_EQ(Open([&](CVivienda& s) {
              IV& p = s.InvestmentPage();
              TypeInto(p, IV::kMurcia[0], "X");
              // Moves away from the mark, so that Corregir has to change the page as well as the
              // focus.
              s.SetActivePage(1);
              Settle();
              Click(s, CVivienda::kIdOk);
              ASSERT_TRUE(s.isVisible());
              // The move to the mark is carried out by queued events, so they must be delivered
              // before page and focus are read.
              qxtest::DeliverQueued();
              page = s.GetActiveIndex();
              keyboard = ui::ControlId(QApplication::focusWidget());
              // Delete is sent only if the focus is where it belongs. Otherwise the sheet is
              // cancelled below, and the expectations tell where the focus went instead.
              if (keyboard == IV::kMurcia[0]) {
                EXPECT_TRUE(qxtest::TypeAtFocus({qxtest::FocusTypist::Plain(Qt::Key_Delete)}));
                Click(s, CVivienda::kIdOk);
              }
              if (s.isVisible()) Click(s, CVivienda::kIdCancel);
            }),
            ui::IDOK);
  // A single warning in all: the second OK finds the mark cleared and has nothing to ask.
  EXPECT_EQ(messages.Codes(), std::vector<QString>{QStringLiteral("100P079")});
  EXPECT_EQ(page, 0);
  EXPECT_EQ(keyboard, IV::kMurcia[0]) << "where the keyboard is";
  EXPECT_EQ(block[kRegionalListAt + 16], ui::kHolderCommon) << "the regional entry kept";
  EXPECT_EQ(blocks::F64{kRegionalListAt + 24}.get(block.data()), 150.0);
  EXPECT_EQ(inv::MurciaDeclarant.get(block.data() + kInvestmentAt), 0);
}

// A purchase date and whether a compensation claimed for it is taken.
struct DateCase {
  const char* date;
  bool accepted;
};
// GoogleTest prints a parameter it has no printer for byte by byte, padding included.
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.date << (c.accepted ? " accepted" : " refused"); }
class CompensationDates : public HousingSheet, public ::testing::WithParamInterface<DateCase> {};

// An accepted date closes the sheet on OK. A refused one raises 100R140 and leaves it open, so
// that Cancel ends it and the result becomes IDCANCEL.
TEST_P(CompensationDates, OnlyHomesBoughtBefore4May1998) {
  messages.Then(1);
  const int result = Open(
      [&](CVivienda& s) {
        EXPECT_EQ(s.GetActiveIndex(), 1) << "opened from the compensation box";
        TypeLoanHome(s, GetParam().date, "6000", false);
        TypeCompensation(s);
        Click(s, CVivienda::kIdOk);
        if (s.isVisible()) Click(s, CVivienda::kIdCancel);
      },
      true);
  EXPECT_EQ(result, GetParam().accepted ? ui::IDOK : ui::IDCANCEL);
  if (!GetParam().accepted) {
    EXPECT_EQ(messages.Codes(), (std::vector<QString>{"100R140"}));
  }
}

// The two days on either side of the limit: 3 May 1998 still qualifies, 4 May 1998 no longer does.
INSTANTIATE_TEST_SUITE_P(Dates, CompensationDates,
                         ::testing::Values(DateCase{"03051998", true}, DateCase{"04051998", false}));

// Shows two ways of treating a figure that is too high. The days are corrected as soon as their
// box is left, while the amount is accepted on the page and stops the sheet at OK.
TEST_F(HousingSheet, DaysAboveTheYearAreCorrectedAndAmountsAboveTheInvestmentRefused) {
  messages.Then(1);
  messages.Then(1);
  EXPECT_EQ(Open([&](CVivienda& s) {
              TypeLoanHome(s, "15031997", "1000", false);
              CA& c = s.CompensationPage();
              s.SetActivePage(1);
              TypeInto(c, CA::kHolders[0], "D");
              TypeInto(c, CA::kCadastral[0], "50000");
              TypeInto(c, CA::kDays[0], "400");
              Focus(c, CA::kInterest[0]);
              EXPECT_DOUBLE_EQ(comp::Days(0).get(c.Working()), 365.0);
              // Typed with a decimal comma. The home has 1000 invested, so up to 1000.50 would
              // pass, and 1000.60 is just beyond it.
              TypeInto(c, CA::kInterest[0], "1000,60");
              Focus(c, CA::kHolders[0]);
              Click(s, CVivienda::kIdOk);
              EXPECT_TRUE(s.isVisible()) << "1.000,60 exceeds 1.000 and its half-unit tolerance";
              Click(s, CVivienda::kIdCancel);
            }),
            ui::IDCANCEL);
  // One message for each of the two figures, in the order in which they were met. The first also
  // names the limit it applied.
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[0].code, "WIN031");
  EXPECT_TRUE(messages.shown[0].text.endsWith(" 365")) << messages.shown[0].text.toStdString();
  EXPECT_EQ(messages.shown[1].code, "100R056");
}

// A home paid without outside financing has no mortgage loan: its date typed in the additional
// information is all OK wants, with the focus still in the date and with it left; a financed home
// still wants its loan's number, and a home without a date its date.
TEST_F(HousingSheet, AHomePaidWithoutALoanWantsNoLoanNumber) {
  // `asked` lists the messages OK should raise; an empty list means that it should close the
  // sheet. Where `keyboard` stays 0, no focus is checked.
  const struct {
    const char* name;
    bool financed;
    const char* date;
    bool leaveTheDate;
    std::vector<QString> asked;
    int keyboard = 0;  // where Corregir puts it
  } cases[] = {
      {"unfinanced, OK from the date", false, "15062003", false, {}},
      {"unfinanced, the date left", false, "15062003", true, {}},
      {"unfinanced without a date", false, "", true, {QStringLiteral("100P082")}, IV::kInfoDates[0]},
      {"financed without a loan number", true, "15062003", true, {QStringLiteral("100P082")}, IV::kInfoLoans[0]},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new script for each case, so its codes belong to that case alone and its one answer has
    // not been used up by an earlier one.
    qxtest::ScriptedMessages asked({kCorregir});
    // Open copies its outcome back into `block`, so without this the home of the previous case
    // would still be in the sheet.
    std::memset(block.data() + kInvestmentAt, 0, inv::kSize);
    bool stillOpen = false;
    const int result = Open([&](CVivienda& s) {
      IV& p = s.InvestmentPage();
      TypeInto(p, IV::kHolders[0], "D");
      TypeInto(p, c.financed ? IV::kWithin[0] : IV::kUnfinanced[0], "90000");
      TypeInto(p, IV::kInfoHolders[0], "D");
      if (*c.date) TypeInto(p, IV::kInfoDates[0], c.date);
      // Without this step OK is pressed while the date is still being edited, and the sheet has to
      // take in the unfinished field itself.
      if (c.leaveTheDate) Focus(p, IV::kHolders[0]);
      Click(s, CVivienda::kIdOk);
      // Noted before Cancel closes the sheet, since afterwards both outcomes would look alike.
      stillOpen = s.isVisible();
      if (c.keyboard) {
        qxtest::DeliverQueued();
        EXPECT_EQ(ui::ControlId(QApplication::focusWidget()), c.keyboard) << "the keyboard in the box missing";
      }
      if (stillOpen) Click(s, CVivienda::kIdCancel);
    });
    EXPECT_EQ(asked.Codes(), c.asked);
    EXPECT_EQ(stillOpen, !c.asked.empty()) << "Corregir keeps the sheet open";
    if (c.asked.empty()) {
      ASSERT_EQ(result, ui::IDOK);
      EXPECT_EQ(inv::InfoDate(0).raw(block.data() + kInvestmentAt), c.date);
    }
  }
}

// The additional information of a financed home held in common, by the declarant or by the
// spouse: its holder typed or chosen from its list after a click, then Tab to the date and to the
// loan number, each key sent where the focus is. OK stores both without asking for them.
TEST_F(HousingSheet, TheAdditionalInformationTakesEveryHolderByClickTabAndKeys) {
  // Without a spouse in the declaration, the third case would name a holder who does not exist.
  view.SetExists(ui::kSpouse, true);
  const struct {
    const char* name;
    int holder;
    const char* letter;  // typed; none: chosen from the list
  } cases[] = {{"common, from the list", ui::kHolderCommon, nullptr},
               {"declarant, typed", ui::kHolderDeclarant, "D"},
               {"spouse, typed", ui::kHolderSpouse, "C"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::memset(block.data() + kInvestmentAt, 0, inv::kSize);
    // Removes the dates kept for the members, five slots of 8 bytes. Otherwise the date stored by
    // one case would satisfy the last check of the next, even if that one stored nothing.
    std::memset(block.data() + kSlotDateAt, 0, 40);
    std::memset(block.data() + kSlotLoanAt, 0, 100);
    // Corregir is held ready in case something is reported missing after all: the sheet then stays
    // open, is cancelled, and the case fails on its result.
    qxtest::ScriptedMessages asked({kCorregir});
    const int result = Open([&](CVivienda& s) {
      IV& p = s.InvestmentPage();
      const QString letter(QChar::fromLatin1(ui::HolderLetter(c.holder)));
      // Checks that the control could really be clicked by a user before clicking it. The click
      // falls near the left edge instead of in the middle.
      auto click = [&p](int id) {
        QWidget* w = p.GetDlgItem(id);
        ASSERT_TRUE(w && w->isVisible() && w->isEnabled()) << "control " << id;
        qxtest::ClickGivesKeyboard(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
        QCoreApplication::processEvents();
      };
      click(IV::kHolders[0]);
      EXPECT_TRUE(qxtest::TypeAtFocus(letter + QStringLiteral("\t")));
      click(IV::kWithin[0]);
      EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("6000\t")));
      click(IV::kInfoHolders[0]);
      if (c.letter) {
        EXPECT_TRUE(qxtest::TypeAtFocus(letter));
      } else {
        // Its list button, then the line clicked.
        auto* holder = dynamic_cast<CListaEdit*>(p.GetDlgItem(IV::kInfoHolders[0]));
        ASSERT_TRUE(holder && holder->Button());
        QTest::mouseClick(holder->Button(), Qt::LeftButton);
        // The list opens and closes in its own time, so each step waits until its effect can be
        // seen.
        ASSERT_TRUE(qxtest::WaitUntil([holder] { return holder->List() && holder->List()->isVisible(); }));
        const auto found = holder->List()->findItems(ui::HolderWord(c.holder), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QListWidget* list = holder->List();
        // The rectangle of an item is given in coordinates of the list's viewport, so the click
        // has to go to the viewport and not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
        ASSERT_TRUE(qxtest::WaitUntil([holder] { return !holder->ListOpen(); }));
      }
      EXPECT_EQ(inv::InfoHolder(0).get(p.Working()), c.holder);
      // No control is named here: the first Tab has to lead from the holder to the date and the
      // second from there to the loan number. A wrong tab order shows as a value missing from its
      // field below.
      EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t15032001\tHIP-2001-0042\t")));
      EXPECT_EQ(inv::InfoDate(0).raw(p.Working()), "15032001") << "the date took the keys";
      EXPECT_EQ(inv::InfoLoan(0).trimmed(p.Working()), "HIP-2001-0042") << "the loan number took the keys";
      Click(s, CVivienda::kIdOk);
      if (s.isVisible()) Click(s, CVivienda::kIdCancel);
    });
    EXPECT_EQ(result, ui::IDOK);
    EXPECT_EQ(asked.Codes(), std::vector<QString>{}) << "nothing missing";
    const std::uint8_t* got = block.data() + kInvestmentAt;
    EXPECT_EQ(inv::InfoHolder(0).get(got), c.holder);
    EXPECT_EQ(inv::InfoDate(0).raw(got), "15032001");
    EXPECT_EQ(inv::InfoLoan(0).trimmed(got), "HIP-2001-0042");
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(block.data() + kSlotDateAt), 8), "15032001")
        << "the family unit's acquisition date";
  }
}

// "Corregir" on the warning that the date or the loan number is missing lands in the box missing.
TEST_F(HousingSheet, CorrectingTheMissingAcquisitionDataLandsInTheBoxMissing) {
  // `missing` is the control left empty. It serves both as the place where the focus is expected
  // and to choose which stored field is compared with `mend`.
  const struct {
    const char* name;
    const char* date;
    const char* loan;
    int missing;
    const char* mend;  // typed where the keyboard lands
  } cases[] = {{"no date", "", "HIP-1", IV::kInfoDates[0], "15032001"},
               {"no loan number", "15032001", "", IV::kInfoLoans[0], "HIP-2001-0042"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::memset(block.data() + kInvestmentAt, 0, inv::kSize);
    qxtest::ScriptedMessages asked({kCorregir});
    int focused = 0;
    const int result = Open([&](CVivienda& s) {
      IV& p = s.InvestmentPage();
      TypeInto(p, IV::kHolders[0], "D");
      TypeInto(p, IV::kWithin[0], "6000");
      TypeInto(p, IV::kInfoHolders[0], "D");
      if (*c.date) TypeInto(p, IV::kInfoDates[0], c.date);
      if (*c.loan) TypeInto(p, IV::kInfoLoans[0], c.loan);
      Focus(p, IV::kHolders[0]);
      // As the missing box is on the other page, Corregir has to bring that page back before it
      // can give the box the focus.
      s.SetActivePage(1);
      Settle();
      Click(s, CVivienda::kIdOk);
      ASSERT_TRUE(s.isVisible());
      qxtest::DeliverQueued();
      // 0 stands for no control having the focus, which fails the comparison with `missing`
      // instead of using a null widget.
      focused = QApplication::focusWidget() ? ui::ControlId(QApplication::focusWidget()) : 0;
      // What is typed there mends it: OK asks no more.
      if (focused == c.missing) {
        EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(c.mend)));
        Click(s, CVivienda::kIdOk);
      }
      if (s.isVisible()) Click(s, CVivienda::kIdCancel);
    });
    // Just one warning: after the correction, OK goes through without asking again.
    EXPECT_EQ(asked.Codes(), std::vector<QString>{QStringLiteral("100P082")});
    EXPECT_EQ(focused, c.missing);
    EXPECT_EQ(result, ui::IDOK) << "OK once mended";
    const std::uint8_t* stored = block.data() + kInvestmentAt;
    EXPECT_EQ(c.missing == IV::kInfoDates[0] ? std::string(inv::InfoDate(0).raw(stored)) : std::string(inv::InfoLoan(0).trimmed(stored)),
              c.mend) << "what was typed";
  }
}

// A figure typed into a box that names the first row's amount lands there while the row has no
// holder yet, and stays there when the holder is chosen: OK stores it.
TEST_F(HousingSheet, AFigureTypedIntoTheLaunchingBoxWaitsInItsAmountForItsHolder) {
  view.SetExists(ui::kSpouse, true);
  QString before, after;
  // The scopes live only inside this lambda, so the waiting figure and its target are gone once
  // the sheet has closed.
  const int result = [&] {
    // The target is named by the offset of the field in its record, here the amount financed
    // within the two years in the first row.
    const ui::TypedTargetScope target({ui::TypedTarget::Kind::Field, inv::FinancedWithin(0).off, 0});
    const ui::TypedIntoNextDialog typed(QStringLiteral("6000"), ui::TypedKind::Figure);
    return Open([&](CVivienda& s) {
      IV& p = s.InvestmentPage();
      auto* amount = qobject_cast<QLineEdit*>(p.GetDlgItem(IV::kWithin[0]));
      ASSERT_NE(amount, nullptr);
      // The figure arrives after the sheet has been shown. If it never does, the wait ends and the
      // empty text fails the expectation below.
      qxtest::WaitUntil([amount] { return !amount->text().trimmed().isEmpty(); });
      before = amount->text();
      QWidget* holder = p.GetDlgItem(IV::kHolders[0]);
      qxtest::ClickGivesKeyboard(holder);
      QTest::mouseClick(holder, Qt::LeftButton, {}, QPoint(4, holder->height() / 2));
      EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("O\t")));
      // Choosing the holder is what makes the amount available for entry, so the text is read
      // again only once the box is enabled.
      qxtest::WaitUntil([amount] { return amount->isEnabled() && !amount->text().trimmed().isEmpty(); });
      after = amount->text();
      TypeInto(p, IV::kInfoHolders[0], "O");
      TypeInto(p, IV::kInfoDates[0], "15032001");
      TypeInto(p, IV::kInfoLoans[0], "HIP-1");
      Focus(p, IV::kHolders[0]);
      Click(s, CVivienda::kIdOk);
    });
  }();
  EXPECT_EQ(before.trimmed(), QStringLiteral("6000"));
  // The figure may be shown formatted by now. "6.000,00", for instance, loses its dot to become
  // "6000,00", whose first four characters are compared.
  EXPECT_EQ(QString(after).remove(u'.').trimmed().left(4), QStringLiteral("6000")) << after.toStdString();
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_DOUBLE_EQ(inv::FinancedWithin(0).get(block.data() + kInvestmentAt), 6000.0);
}

// Two rules of the first page. An amount paid without financing closes both financed boxes of its
// row, and the additional entries leave no gap when the first one is deleted.
TEST_F(HousingSheet, ExclusiveFinancingAndTheSecondEntryMovingUp) {
  Open([&](CVivienda& s) {
    IV& p = s.InvestmentPage();
    TypeInto(p, IV::kHolders[0], "D");
    TypeInto(p, IV::kUnfinanced[0], "500");
    EXPECT_FALSE(p.GetDlgItem(IV::kWithin[0])->isEnabled());
    EXPECT_FALSE(p.GetDlgItem(IV::kAfter[0])->isEnabled());
    TypeInto(p, IV::kInfoHolders[0], "D");
    TypeInto(p, IV::kInfoHolders[1], "D");
    TypeInto(p, IV::kInfoDates[1], "01022001");
    // Leaves the date of the second entry, so that it is in the working record before the entry
    // moves.
    Focus(p, IV::kInfoLoans[1]);
    QWidget* first = p.GetDlgItem(IV::kInfoHolders[0]);
    first->setFocus();
    // Emptying the holder removes the first entry as a whole, and the second takes its place with
    // both holder and date.
    QTest::keyClick(first, Qt::Key_Delete);
    Settle();
    EXPECT_EQ(inv::InfoHolder(0).get(p.Working()), ui::kHolderDeclarant);
    EXPECT_EQ(inv::InfoDate(0).raw(p.Working()), "01022001") << "entry 2 moved into entry 1";
    EXPECT_EQ(inv::InfoHolder(1).get(p.Working()), 0);
    // The first day that is too late. The refusal comes on leaving the box and raises WIN008, the
    // one message of this test.
    TypeInto(p, IV::kInfoDates[0], "01012004");
    Focus(p, IV::kInfoLoans[0]);
    EXPECT_TRUE(inv::InfoDate(0).isAbsent(p.Working())) << "a date from 2004 on is refused and cleared";
    Click(s, CVivienda::kIdCancel);
  });
  EXPECT_EQ(messages.Codes(), (std::vector<QString>{"WIN008"}));
}

TEST_F(HousingSheet, BothPagesAreTabsOfOneSheet) {
  Open([&](CVivienda& s) {
    EXPECT_EQ(s.InvestmentPage().windowTitle(), "INVERSIÓN EN VIVIENDA HABITUAL (1)");
    EXPECT_EQ(s.CompensationPage().windowTitle(), "COMPENSACIÓN POR DEDUCCIÓN VIVIENDA HABITUAL (2)");
    EXPECT_EQ(s.windowTitle(), "Vivienda habitual");
    EXPECT_EQ(s.FrameButton(CVivienda::kIdWizNext), nullptr) << "a sheet, not a wizard";
    // Empty when the variable is not set, in which case the pages are shown and checked but no
    // picture is written.
    const QByteArray dir = qgetenv("QX_RENDER_DIR");
    const char* names[] = {"housing_investment", "housing_compensation"};
    for (int page = 0; page < 2; ++page) {
      s.SetActivePage(page);
      Settle();
      if (!dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        s.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/%1.png").arg(QLatin1String(names[page])));
      }
    }
    Click(s, CVivienda::kIdCancel);
  });
}

// A member's view is derived from the household's records: common amounts are divided, and those
// of another member are left out. Storing such a view would overwrite the full amounts, so OK must
// leave the record as it was.
TEST_F(HousingSheet, AMemberViewOfAHouseholdIsReadOnlyAndShowsTheMembersShare) {
  view.SetExists(ui::kSpouse, true);
  view.Show(ui::kSpouse);
  std::uint8_t* rec = block.data() + kInvestmentAt;
  inv::Holder(0).set(rec, ui::kHolderCommon);
  inv::Unfinanced(0).set(rec, 800.0);
  inv::Holder(1).set(rec, ui::kHolderDeclarant);
  inv::Unfinanced(1).set(rec, 500.0);
  const std::vector<std::uint8_t> before = block;
  Open([&](CVivienda& s) {
    IV& p = s.InvestmentPage();
    EXPECT_FALSE(p.IsEditable());
    // Within a member's own view, that member takes the declarant's place, so the common home of
    // 800 appears as D with 400.
    EXPECT_EQ(inv::Holder(0).get(p.Working()), ui::kHolderDeclarant);
    EXPECT_DOUBLE_EQ(inv::Unfinanced(0).get(p.Working()), 400.0) << "the spouse's half of the common home";
    EXPECT_EQ(inv::Holder(1).get(p.Working()), 0) << "the declarant's own home is not the spouse's";
    Click(s, CVivienda::kIdOk);
  });
  EXPECT_EQ(messages.Codes().front(), "100R025");
  EXPECT_TRUE(std::equal(before.begin() + kInvestmentAt, before.begin() + kInvestmentAt + inv::kSize,
                         block.begin() + kInvestmentAt))
      << "a member view writes nothing back";
}

// A figure meant for a field of the first page, typed into a box that opens the sheet on its second
// page: the sheet shows the first page, and the field holds the figure.
TEST_F(HousingSheet, AFigureForAFieldOfThePageNotShownShowsThatPage) {
  int shown = -1;
  QString held;
  // Both objects have to exist before the sheet opens, as the figure is delivered while it is
  // showing.
  const ui::TypedTargetScope target({ui::TypedTarget::Kind::Field, inv::Construction(0).off, 0});
  ui::TypedIntoNextDialog into(QStringLiteral("7351"), ui::TypedKind::Figure);
  Open(
      [&](CVivienda& s) {
        auto* field = qobject_cast<QLineEdit*>(s.InvestmentPage().GetDlgItem(IV::kConstruction[0]));
        ASSERT_NE(field, nullptr);
        // Waits for the figure before reading the active page, which is expected to have changed
        // from the second to the first by then.
        qxtest::WaitUntil([&] { return field->text().startsWith(QStringLiteral("7351")); });
        shown = s.GetActiveIndex();
        held = field->text();
        Click(s, CVivienda::kIdCancel);
      },
      true);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(held.toStdString(), "7351");
}

}  // namespace
