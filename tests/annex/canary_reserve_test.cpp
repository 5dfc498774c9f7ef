// The Canary Islands dialogs opened through the launch table on their blocks of a patterned
// declaration: the reserve allowances of earlier years with their checks and keys, and the 2003
// reserve and goods income with the parts the first liquidation pass computes.
#include <QLabel>
#include <QListWidget>

#include <cstring>
#include <ostream>

#include "annex/canary_income_dlg.h"
#include "annex/resinvcan_dlg.h"
#include "annex_fixture.h"
#include "blocks/form100_h.h"
#include "blocks/form100_l.h"
#include "launch_support.h"
#include "platform/icons.h"
#include "support/member_view.h"
#include "ui/lista_edit.h"

namespace {

using annextest::AnnexTest;
using annextest::FixtureDeclaration;
using annextest::Launch;
using annextest::Press;
using annextest::TypeInto;
namespace resinvcan = annex::resinvcan;
namespace q = f100::sec_q;
namespace bi = annex::bicoca;
namespace r4 = annex::resinvcan4;

using qxtest::kCouple;
using qxtest::kAlone;

// Joins the bytes in front of the block with the bytes behind it, so that one comparison of two
// snapshots covers everything a dialog must leave alone. With 10 bytes, at 4 and size 3, bytes 0
// to 3 and 7 to 9 remain. The block must lie wholly inside `all`, or the iterators run past its
// end.
std::vector<std::uint8_t> CanaryReserveOutside(const std::vector<std::uint8_t>& all, std::size_t at, std::size_t size) {
  std::vector<std::uint8_t> out(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(at));
  out.insert(out.end(), all.begin() + static_cast<std::ptrdiff_t>(at + size), all.end());
  return out;
}

// Types one key into the holder cell and leaves it with Tab; the tests read enabled cells and
// messages only after that. Key_D ends up stored as holder 2, the declarant. The id must exist in
// the dialog, as the pointer is used unchecked.
void CanaryReserveChooseHolder(CTemplateDlg& d, int id, Qt::Key key) {
  QWidget* w = d.GetDlgItem(id);
  w->setFocus();
  QTest::keyClick(w, key);
  QTest::keyClick(w, Qt::Key_Tab);
}

// Opens the key list of a lookup cell and chooses its row `row` (the keys in order: A, B, C, D).
void ChooseKey(CTemplateDlg& d, int id, int row) {
  // The ASSERT macros return from this helper only, so after a failure here the calling test still
  // goes on to its next step.
  auto* e = dynamic_cast<CListaEdit*>(d.GetDlgItem(id));
  ASSERT_NE(e, nullptr);
  e->setFocus();
  ASSERT_NE(e->Button(), nullptr);
  QTest::mouseClick(e->Button(), Qt::LeftButton);
  ASSERT_TRUE(e->ListOpen());
  EXPECT_EQ(e->List()->count(), 4);
  // Rows count from zero: 1 gives 'B', 2 gives 'C' and 3 gives 'D'. Return goes to the open list
  // to take the choice, then Tab goes to the cell itself to leave it.
  e->List()->setCurrentRow(row);
  QTest::keyClick(e->List(), Qt::Key_Return);
  QTest::keyClick(e, Qt::Key_Tab);
}

// ---------------------------------------------------------------- earlier years

struct Cell {
  int ids[2];  // row 0, row 1
  // Offsets count from the start of a row, so the second row is reached by adding the stride to
  // the block pointer first.
  blocks::F64 field;
};
// Describes one dialog and the layout of its block for the parameterised tests. The first entry of
// `amounts` has a special part: it is the one preset in the first row and it receives 300 where
// the others receive 100, so the list must not be empty.
struct Reserve {
  const char* name;
  std::size_t at;  // in section Q
  // `size` spans the whole block and bounds what the dialog may write; `stride` is the distance
  // from one row to the next.
  std::size_t size, stride;
  std::vector<Cell> amounts;
  // Position of the one-byte key within its row: the second row has it at stride + keyAt.
  std::size_t keyAt;
};
// GoogleTest prints a parameter it has no printer for byte by byte, padding included.
void PrintTo(const Reserve& r, std::ostream* os) { *os << r.name; }
using R3 = CResinvcan3Dlg;
using R5 = CResinvcan5Dlg;
// Takes the control ids of the first two rows from a dialog's id array and ties them to the field
// they edit. Swapping ids and field between columns would make the tests type into one amount and
// check another.
#define QX_CELL(ids, f) Cell{{(ids)[0], (ids)[1]}, (f)}

// The three dialogs have two, three and one amount columns, and the last keeps its key in a field
// of its own, which is why the key offset is part of the table.
const Reserve kReserves[] = {
    {"IDD_RESINVCAN", q::ReserveBlock2000.row0, resinvcan::kBlockSize, resinvcan::kRowSize,
     {QX_CELL(CResinvcanDlg::kAllowance, resinvcan::Allowance), QX_CELL(CResinvcanDlg::kMaterialised, resinvcan::Materialised)}, resinvcan::Key.off},
    {"IDD_RESINVCAN3", q::ReserveBlock2001.row0, resinvcan::kBlockSize3, resinvcan::kRowSize3,
     {QX_CELL(R3::kAllowance, resinvcan::Allowance), QX_CELL(R3::kMaterialised, resinvcan::Materialised),
      QX_CELL(R3::kPending, resinvcan::Pending)},
     resinvcan::Key.off},
    {"IDD_RESINVCAN5", q::EarlyInvestments.row0, resinvcan::kBlockSize5, resinvcan::kRowSize5,
     {QX_CELL(R5::kInvestment, resinvcan::Investment)}, resinvcan::Key5.off},
};
#undef QX_CELL

class EarlierReserve : public AnnexTest, public ::testing::WithParamInterface<Reserve> {};

TEST_P(EarlierReserve, OkWritesTheTypedRowIntoItsBlockOnlyAndCancelNothing) {
  const Reserve& c = GetParam();
  qxtest::MemberView view(1, kCouple);
  // Each pass works on a fresh declaration, so the OK pass cannot profit from anything the Cancel
  // pass left behind.
  for (bool ok : {false, true}) {
    FixtureDeclaration decl;
    std::uint8_t* block = decl.at(f100::SectionQ.offset + c.at);
    // Both rows must start empty, while the bytes around the block keep their pattern and so
    // reveal a stray write.
    std::memset(block, 0, c.size);
    resinvcan::Holder.set(block, 3);  // the spouse's row, then a free one
    c.amounts.front().field.set(block, 7.0);
    block[c.keyAt] = 'A';
    // Taken after the first row is filled and before the dialog opens; it serves both as the
    // Cancel result and as the base of the OK result.
    const std::vector<std::uint8_t> before = decl.bytes;
    Launch(view.Host(), c.name, block, [&](CTemplateDlg& d) {
      // Has to be checked before a holder is chosen, because choosing one is what opens the
      // amounts of the row.
      EXPECT_FALSE(d.GetDlgItem(c.amounts.front().ids[1])->isEnabled()) << "a free row";
      CanaryReserveChooseHolder(d, CResinvcanBaseDlg::kHolders[1], Qt::Key_D);
      // The allowance first: what is materialised and pending stays within it.
      for (const Cell& a : c.amounts) TypeInto(d, a.ids[1], &a == &c.amounts.front() ? QStringLiteral("300") : QStringLiteral("100"));
      ChooseKey(d, CResinvcanBaseDlg::kKeys[1], 1);
      Press(d, ok ? ui::IDOK : ui::IDCANCEL);
    });
    const std::size_t at = f100::SectionQ.offset + c.at;
    EXPECT_EQ(CanaryReserveOutside(decl.bytes, at, c.size), CanaryReserveOutside(before, at, c.size)) << c.name;
    if (!ok) {
      EXPECT_EQ(decl.bytes, before) << c.name;
      continue;
    }
    // Starting from the old block means that the first row and the bytes between the fields are
    // checked too. Only the second row then changes: holder 2, 300 in the first amount, 100 in the
    // others and key 'B'.
    std::vector<std::uint8_t> expected(before.begin() + static_cast<std::ptrdiff_t>(at),
                                       before.begin() + static_cast<std::ptrdiff_t>(at + c.size));
    resinvcan::Holder.set(expected.data() + c.stride, 2);
    for (const Cell& a : c.amounts) a.field.set(expected.data() + c.stride, &a == &c.amounts.front() ? 300.0 : 100.0);
    expected[c.stride + c.keyAt] = 'B';
    // Compared byte by byte so that a failure gives the offset inside the block.
    for (std::size_t i = 0; i < c.size; ++i) EXPECT_EQ(block[i], expected[i]) << c.name << " byte " << i;
  }
}

// The first row already belongs to holder 2, so choosing D in the second repeats it. The newer
// choice gives way: one message appears, the cell is blanked and its amounts stay closed.
TEST_P(EarlierReserve, TheSameHolderTwiceEmptiesTheRowJustChosen) {
  const Reserve& c = GetParam();
  qxtest::MemberView view(1, kCouple);
  std::vector<std::uint8_t> block(c.size);
  resinvcan::Holder.set(block.data(), 2);
  c.amounts.front().field.set(block.data(), 5.0);
  Launch(view.Host(), c.name, std::span<std::uint8_t>(block), [&](CTemplateDlg& d) {
    CanaryReserveChooseHolder(d, CResinvcanBaseDlg::kHolders[1], Qt::Key_D);
    EXPECT_EQ(messages.Codes(), std::vector<QString>{QStringLiteral("100R045")});
    EXPECT_EQ(messages.shown.front().icon, platform::kIconHand);
    EXPECT_EQ(d.Edit(CResinvcanBaseDlg::kHolders[1])->text().trimmed(), QString());
    EXPECT_FALSE(d.GetDlgItem(c.amounts.front().ids[1])->isEnabled());
    Press(d, ui::IDOK);
  });
  // After OK the second row is stored with holder 0, a free row, and the first keeps its holder.
  EXPECT_EQ(resinvcan::Holder.get(block.data() + c.stride), 0) << c.name;
  EXPECT_EQ(resinvcan::Holder.get(block.data()), 2) << c.name;
}

// The suffix "*3" on the descriptor selects the variant. The allowance dialogs then hold their key
// read-only, while IDD_RESINVCAN5 still lets it be changed.
TEST_P(EarlierReserve, VariantThreeLocksTheKeysOfTheAllowancesOnly) {
  const Reserve& c = GetParam();
  qxtest::MemberView view(1, kCouple);
  std::vector<std::uint8_t> block(c.size);
  resinvcan::Holder.set(block.data(), 2);
  block[c.keyAt] = 'A';
  const std::string descriptor = std::string(c.name) + "*3";
  Launch(view.Host(), descriptor.c_str(), std::span<std::uint8_t>(block), [&](CTemplateDlg& d) {
    EXPECT_EQ(d.Edit(CResinvcanBaseDlg::kKeys[0])->text(), QStringLiteral("A"));
    const bool readOnly = d.Edit(CResinvcanBaseDlg::kKeys[0])->isReadOnly();
    EXPECT_EQ(readOnly, std::string(c.name) != "IDD_RESINVCAN5");
    // Either way the test tries to turn 'A' into 'C': by typing where the cell is read-only, to
    // show that the keys have no effect, and through the list where it is open.
    if (readOnly) TypeInto(d, CResinvcanBaseDlg::kKeys[0], QStringLiteral("C"));
    else ChooseKey(d, CResinvcanBaseDlg::kKeys[0], 2);
    Press(d, ui::IDOK);
  });
  // Worked out again from the name, since `readOnly` exists only inside the callback. The stored
  // key must be 'A' where locked and 'C' elsewhere.
  const bool locks = std::string(c.name) != "IDD_RESINVCAN5";
  EXPECT_EQ(block[c.keyAt], locks ? 'A' : 'C') << c.name;
}

// Holder 1 marks the common row, so member 3 sees 50,00 of the stored 100. Pressing OK must not
// write that half back, which is why the whole block is compared with its copy.
TEST_P(EarlierReserve, TheSpousesViewShowsHalfTheCommonRowAndChangesNothing) {
  const Reserve& c = GetParam();
  qxtest::MemberView view(3, kCouple);
  std::vector<std::uint8_t> block(c.size);
  resinvcan::Holder.set(block.data(), 1);
  c.amounts.front().field.set(block.data(), 100.0);
  const auto before = block;
  Launch(view.Host(), c.name, std::span<std::uint8_t>(block), [&](CTemplateDlg& d) {
    EXPECT_EQ(d.Edit(c.amounts.front().ids[0])->text(), QStringLiteral("50,00"));
    EXPECT_FALSE(d.GetDlgItem(c.amounts.front().ids[0])->isEnabled());
    Press(d, ui::IDOK);
  });
  EXPECT_EQ(block, before);
}

// Runs the four parameterised tests above on each of the three table entries, twelve in all; a new
// entry in kReserves is picked up without further change.
INSTANTIATE_TEST_SUITE_P(Dialogs, EarlierReserve, ::testing::ValuesIn(kReserves));

class EarlierReserveChecks : public AnnexTest {};

// The allowance is 1000 throughout. For IDD_RESINVCAN3 600 + 400 just fits and one cent more is
// refused with the keyboard on the pending amount; for IDD_RESINVCAN the materialised amount alone
// is held against 1000 in the same way.
TEST_F(EarlierReserveChecks, MaterialisedAndPendingAgainstTheAllowance) {
  struct Case {
    const char* name;
    const char* materialised;
    const char* pending;  // null: no such column
    const char* message;  // null: accepted
    int refused = 0;      // the amount the keyboard goes to
  };
  const Case cases[] = {
      {"IDD_RESINVCAN3", "600", "400", nullptr},
      {"IDD_RESINVCAN3", "600", "400,01", "100R062", CResinvcan3Dlg::kPending[0]},
      {"IDD_RESINVCAN", "1000", nullptr, nullptr},
      {"IDD_RESINVCAN", "1000,01", nullptr, "100R061", CResinvcanDlg::kMaterialised[0]},
  };
  qxtest::MemberView view(1, kCouple);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.materialised);
    // The two dialogs have blocks of different sizes, and the vector must match the one that is
    // opened.
    std::vector<std::uint8_t> block(std::string(c.name) == "IDD_RESINVCAN" ? resinvcan::kBlockSize : resinvcan::kBlockSize3);
    resinvcan::Holder.set(block.data(), 2);
    resinvcan::Allowance.set(block.data(), 1000.0);
    // The message list belongs to the fixture and would otherwise carry the refusals of earlier
    // cases into this one.
    messages.shown.clear();
    bool stayed = false;
    int focus = 0;
    const int result = Launch(view.Host(), c.name, std::span<std::uint8_t>(block), [&](CTemplateDlg& d) {
      // The id from CResinvcan3Dlg serves the IDD_RESINVCAN cases as well, so both dialogs must
      // number this cell alike.
      TypeInto(d, CResinvcan3Dlg::kMaterialised[0], QString::fromLatin1(c.materialised));
      if (c.pending) TypeInto(d, CResinvcan3Dlg::kPending[0], QString::fromLatin1(c.pending));
      Press(d, ui::IDOK);  // the refusal answered with its one button, Aceptar
      // Visibility and focus are recorded inside the callback, while the dialog still exists, and
      // judged after Launch returns.
      stayed = d.isVisible();
      focus = ui::ControlId(QApplication::focusWidget());
    });
    EXPECT_EQ(stayed, c.message != nullptr);
    if (c.message) {
      EXPECT_EQ(focus, c.refused) << "the keyboard in the amount to correct";
      ASSERT_EQ(messages.Codes(), std::vector<QString>{QString::fromLatin1(c.message)});
      EXPECT_EQ(messages.shown.front().icon,
                std::string(c.message) == "100R061" ? platform::kIconAsterisk : platform::kIconHand);
      // A refused OK stores nothing: the materialised amount is still the zero it started with.
      EXPECT_EQ(resinvcan::Materialised.get(block.data()), 0.0);
    } else {
      EXPECT_EQ(result, 2);
      EXPECT_TRUE(messages.shown.empty());
    }
  }
}

TEST_F(EarlierReserveChecks, TheKeyListOffersTheLookupKeys) {
  qxtest::MemberView view(1, kCouple);
  std::vector<std::uint8_t> block(resinvcan::kBlockSize5);
  resinvcan::Holder.set(block.data(), 2);
  Launch(view.Host(), "IDD_RESINVCAN5", std::span<std::uint8_t>(block), [&](CTemplateDlg& d) {
    // Row 3 is the last of the four keys, which covers the end of the list, and the block starts
    // with no key at all.
    ChooseKey(d, CResinvcanBaseDlg::kKeys[0], 3);
    Press(d, ui::IDOK);
  });
  EXPECT_EQ(resinvcan::Key5.get(block.data()), 'D');
}

// ---------------------------------------------------------------- the 2003 reserve and goods income

// A declaration whose first liquidation pass has: base (section H +0 and +112), quota (summary
// +160 and +200) and average rate (summary +240 and +280) for the family unit and the declarant.
void SetUpLiquidation(std::uint8_t* decl, double base, double quota, double rate) {
  std::uint8_t* h = f100::record(decl, f100::SectionH);
  std::uint8_t* s = f100::record(decl, f100::Summary);
  for (int k : {0, 1}) {
    // Zeroed so that the whole base sits in GeneralIncome and the expected figures follow from
    // `base` alone.
    f100::sec_h::ShortPositive.set(h, k, 0.0);
    f100::sec_h::GeneralIncome.set(h, k, base);
    f100::summary::StateGeneralQuota.set(s, k, quota);
    f100::summary::StateAverageRate.set(s, k, rate);
  }
}

class CanaryQuota : public AnnexTest {};

// An allowance of 10000 at rate 25 gives 2500. The limits fit 80% of the quota share of the
// income: 15000 of 30000 takes 3000 of the 6000 quota, hence 2400; 40000 exceeds the base, so the
// share stops at the full 6000, hence 4800. The 2500 is above the first limit and within the
// second.
TEST_F(CanaryQuota, ReserveDeductionBeforeAndWithinTheLimitAndNothingOutsideTheBlock) {
  struct Case {
    const char* income;
    double limit, deduction;
  };
  const Case cases[] = {{"15000", 2400.0, 2500.0}, {"40000", 4800.0, 2500.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.income);
    qxtest::MemberView view(1, kAlone);
    annextest::OpenDeclaration decl;
    SetUpLiquidation(decl.block.data(), 30000.0, 6000.0, 25.0);
    const std::size_t at = f100::SectionQ.offset + r4::kSectionOffset;
    const std::vector<std::uint8_t> before = decl.block;
    std::vector<QString> shown;
    Launch(view.Host(), "IDD_RESINVCAN4", decl.block.data() + at, [&](CTemplateDlg& d) {
      CanaryReserveChooseHolder(d, CResinvcan4Dlg::kHolders[0], Qt::Key_D);
      TypeInto(d, CResinvcan4Dlg::kAllowance[0], QStringLiteral("10000"));
      TypeInto(d, CResinvcan4Dlg::kIncome[0], QString::fromLatin1(c.income));
      // The order of these ids must match the expected list below: three cells of the declarant,
      // then two of the joint return, which stay blank.
      for (int id : {CResinvcan4Dlg::kRates[1], CResinvcan4Dlg::kBeforeLimit[2], CResinvcan4Dlg::kLimits[2],
                     CResinvcan4Dlg::kRates[0], CResinvcan4Dlg::kBeforeLimit[0]}) {
        shown.push_back(d.Edit(id)->text());
        EXPECT_FALSE(d.GetDlgItem(id)->isEnabled());
      }
      // The parts are computed as the cells are left, so the rest of the declaration is checked
      // before OK as well as after it.
      EXPECT_EQ(CanaryReserveOutside(decl.block, at, r4::kBlockSize), CanaryReserveOutside(before, at, r4::kBlockSize)) << "while open";
      Press(d, ui::IDOK);
    });
    // The text is picked by comparing with 2400, so a further case with another limit needs its
    // own branch here.
    const QString limit = c.limit == 2400.0 ? QStringLiteral("2.400,00") : QStringLiteral("4.800,00");
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("25,00"), QStringLiteral("2.500,00"), limit, QString(), QString()}));
    const std::uint8_t* b = decl.block.data() + at;
    // The rate is read at index 1 but both amounts at index 2, just as in the dialog's id arrays
    // above.
    EXPECT_EQ(r4::Rate(1).get(b), 25.0);
    EXPECT_EQ(r4::BeforeLimit(2).get(b), c.deduction);
    EXPECT_EQ(r4::Limit(2).get(b), c.limit);
    EXPECT_EQ(r4::Rate(0).get(b), 0.0) << "no joint return without other members";
    EXPECT_EQ(CanaryReserveOutside(decl.block, at, r4::kBlockSize), CanaryReserveOutside(before, at, r4::kBlockSize));
  }
}

// Quota 5000 over base 25000 is 20%, equal to the average rate that was set, so an income of 1000
// yields a part of 200.
TEST_F(CanaryQuota, GoodsIncomePartOfTheQuotaAndCancelLeavesTheDeclaration) {
  qxtest::MemberView view(1, kAlone);
  annextest::OpenDeclaration decl;
  SetUpLiquidation(decl.block.data(), 25000.0, 5000.0, 20.0);
  const std::size_t at = f100::Summary.offset + bi::kSummaryOffset;
  // Both passes share one declaration, so Cancel has to come first: it must leave the block as it
  // was for the OK pass.
  for (bool ok : {false, true}) {
    const std::vector<std::uint8_t> before = decl.block;
    QString part, joint;
    Launch(view.Host(), "IDD_BICOCA", decl.block.data() + at, [&](CTemplateDlg& d) {
      CanaryReserveChooseHolder(d, CBicocaDlg::kHolders[0], Qt::Key_D);
      TypeInto(d, CBicocaDlg::kIncome[0], QStringLiteral("1000"));
      part = d.Edit(CBicocaDlg::kParts[1])->text();
      joint = d.Edit(CBicocaDlg::kParts[0])->text();
      Press(d, ok ? ui::IDOK : ui::IDCANCEL);
    });
    EXPECT_EQ(part, QStringLiteral("200,00"));
    EXPECT_EQ(joint, QString()) << "the declarant alone has no joint return";
    if (!ok) {
      EXPECT_EQ(decl.block, before) << "what the dialog computed stays in the dialog";
      continue;
    }
    EXPECT_EQ(CanaryReserveOutside(decl.block, at, bi::kBlockSize), CanaryReserveOutside(before, at, bi::kBlockSize));
    std::uint8_t* b = decl.block.data() + at;
    EXPECT_EQ(bi::Holder.get(b), 2);
    EXPECT_EQ(bi::Income.get(b), 1000.0);
    EXPECT_EQ(bi::Part(1).get(b), 200.0);
    EXPECT_EQ(bi::Part(0).get(b), 0.0);
  }
}

// Row one holds the income of 1000 and row two only a holder. Deleting that second holder blanks
// the part, though the income in row one still stands, until leaving a cell computes it again.
TEST_F(CanaryQuota, DeleteShowsEveryPartAsZeroUntilTheNextFieldIsLeft) {
  qxtest::MemberView view(1, kAlone);
  annextest::OpenDeclaration decl;
  SetUpLiquidation(decl.block.data(), 25000.0, 5000.0, 20.0);
  std::uint8_t* block = decl.block.data() + f100::Summary.offset + bi::kSummaryOffset;
  bi::Holder.set(block, 2);
  bi::Income.set(block, 1000.0);
  bi::Holder.set(block + bi::kRowSize, 2);
  Launch(view.Host(), "IDD_BICOCA", block, [&](CTemplateDlg& d) {
    EXPECT_EQ(d.Edit(CBicocaDlg::kParts[1])->text(), QStringLiteral("200,00")) << "computed on opening";
    QWidget* holder = d.GetDlgItem(CBicocaDlg::kHolders[1]);
    holder->setFocus();
    QTest::keyClick(holder, Qt::Key_Delete);
    EXPECT_EQ(d.Edit(CBicocaDlg::kParts[1])->text(), QString());
    // Eight backspaces are enough for the eight characters of 1.000,00. The new income of 500 at
    // 20% then gives 100,00.
    TypeInto(d, CBicocaDlg::kIncome[0], QStringLiteral("\b\b\b\b\b\b\b\b500"));
    EXPECT_EQ(d.Edit(CBicocaDlg::kParts[1])->text(), QStringLiteral("100,00"));
  });
}

// The figures are those that give 2.500,00 in the family unit's view. In a member's view the part
// stays blank and the allowance closed, and OK leaves every byte of the declaration as it was.
TEST_F(CanaryQuota, AMemberViewShowsNoPartsAndChangesNothing) {
  qxtest::MemberView view(2, kCouple);
  annextest::OpenDeclaration decl;
  SetUpLiquidation(decl.block.data(), 30000.0, 6000.0, 25.0);
  std::uint8_t* block = decl.block.data() + f100::SectionQ.offset + r4::kSectionOffset;
  r4::Holder.set(block, 2);
  r4::Allowance.set(block, 10000.0);
  r4::CanaryIncome.set(block, 15000.0);
  const std::vector<std::uint8_t> before = decl.block;
  Launch(view.Host(), "IDD_RESINVCAN4", block, [&](CTemplateDlg& d) {
    EXPECT_EQ(d.Edit(CResinvcan4Dlg::kBeforeLimit[2])->text(), QString());
    EXPECT_FALSE(d.GetDlgItem(CResinvcan4Dlg::kAllowance[0])->isEnabled());
    Press(d, ui::IDOK);
  });
  EXPECT_EQ(decl.block, before);
}

}  // namespace
