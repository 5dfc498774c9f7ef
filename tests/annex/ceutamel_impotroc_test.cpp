// The Ceuta and Melilla income dialog and the company imputation dialogs, opened as the program
// opens them on blocks of a declaration, typed into with real keys: the joint amounts that follow
// the rows, the parts of the quota the library computes on a copy, the marks and their notices.
#include <QLabel>

#include <cstring>

#include "support/test_bytes.h"
#include "annex/ceutamel_dlg.h"
#include "annex/impotroc_dlg.h"
#include "annex_fixture.h"
#include "blocks/form100_h.h"
#include "blocks/form100_i.h"
#include "blocks/form100_k.h"
#include "blocks/form100_l.h"
#include "blocks/form100_liquidation.h"
#include "launch_support.h"
#include "platform/help.h"
#include "support/member_view.h"

namespace {

using annextest::AnnexTest;
using annextest::FixtureDeclaration;
using annextest::Launch;
using annextest::OpenDeclaration;
using annextest::Press;
using annextest::TypeInto;
namespace cm = annex::ceutamel;
namespace io = annex::impotroc;
using I = CImpotrocDlg;

using qxtest::kCouple;
using qxtest::kAlone;

// Copies all except the size bytes starting at at. Two images passed through it compare equal when
// nothing outside the dialog's block moved. The range at to at + size must lie within the vector,
// since the iterator arithmetic is unchecked.
std::vector<std::uint8_t> CeutamelImpotrocOutside(const std::vector<std::uint8_t>& all, std::size_t at, std::size_t size) {
  std::vector<std::uint8_t> out(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(at));
  out.insert(out.end(), all.begin() + static_cast<std::ptrdiff_t>(at + size), all.end());
  return out;
}

// Picks a holder as a user does: focus, one letter, then Tab. The Tab takes the keyboard out of
// the field, so what the dialog does on leaving it has happened before the caller reads anything.
// In the first test D ends up stored as 2 and C as 3.
void CeutamelImpotrocChooseHolder(CTemplateDlg& d, int id, Qt::Key key) {
  QWidget* w = d.GetDlgItem(id);
  w->setFocus();
  QTest::keyClick(w, key);
  QTest::keyClick(w, Qt::Key_Tab);
}

// Gives the text as displayed, so expectations use the Spanish format, such as 1.200,00 for 1200,
// and an empty string for a field that shows nothing.
QString Text(CTemplateDlg& d, int id) { return d.Edit(id)->text(); }

// ---------------------------------------------------------------- Ceuta and Melilla

constexpr std::size_t kCeutaAt = f100::SectionO.offset + f100::sec_o::kCeutaRows;

// General base and quota of the general base for the family unit and the declarant.
void SetUpGeneralQuota(std::uint8_t* decl, double base, double quota) {
  // Both columns get the same figures, so a difference between the unit's part and the declarant's
  // comes from the dialog's incomes or from the kind of household, not from the quota put in here.
  for (int k : {0, 1}) {
    f100::sec_i::GeneralBase.set(f100::record(decl, f100::SectionI), k, base);
    f100::summary::StateGeneralQuota.set(f100::record(decl, f100::Summary), k, quota);
  }
}

class Ceutamel : public AnnexTest {};

// Runs the same typing twice, first ending with Cancel and then with OK. The rows 1000 and -500
// make the joint amount 500,00; it is then overtyped with 1200, and the special 300 must bring up
// its own joint amount without recomputing the general one.
TEST_F(Ceutamel, TheJointAmountsFollowTheRowsUntilTypedOverAndOkWritesTheBlockOnly) {
  qxtest::MemberView view(1, kCouple);
  for (bool ok : {false, true}) {
    FixtureDeclaration decl;
    // The rows start empty, so that the joint amounts come from the typed figures alone and not
    // from what the fixture holds there.
    std::memset(decl.at(kCeutaAt), 0, cm::kBlockSize);
    const std::vector<std::uint8_t> before = decl.bytes;
    std::vector<QString> joint;
    Launch(view.Host(), "IDD_CEUTAMEL", decl.at(kCeutaAt), [&](CTemplateDlg& d) {
      CeutamelImpotrocChooseHolder(d, CCeutamelDlg::kHolders[0], Qt::Key_D);
      TypeInto(d, CCeutamelDlg::kGeneral[0], QStringLiteral("1000"));
      CeutamelImpotrocChooseHolder(d, CCeutamelDlg::kHolders[1], Qt::Key_C);
      TypeInto(d, CCeutamelDlg::kGeneral[1], QStringLiteral("-500"));
      joint.push_back(Text(d, CCeutamelDlg::kJointGeneral));
      // Eight backspaces outnumber the six characters of 500,00, so the old figure is gone before
      // 1200 is typed.
      TypeInto(d, CCeutamelDlg::kJointGeneral, QStringLiteral("\b\b\b\b\b\b\b\b1200"));
      TypeInto(d, CCeutamelDlg::kSpecial[0], QStringLiteral("300"));
      // Read again after a change in another column: an amount typed over must still read 1.200,00
      // and not fall back to the sum 500,00.
      joint.push_back(Text(d, CCeutamelDlg::kJointGeneral));
      joint.push_back(Text(d, CCeutamelDlg::kJointSpecial));
      for (int id : CCeutamelDlg::kGeneralParts) EXPECT_FALSE(d.GetDlgItem(id)->isEnabled());
      Press(d, ok ? ui::IDOK : ui::IDCANCEL);
    });
    EXPECT_EQ(joint, (std::vector<QString>{QStringLiteral("500,00"), QStringLiteral("1.200,00"), QStringLiteral("300,00")}));
    // Holds for OK as well as Cancel: the dialog may write inside its own block and nowhere else
    // in the declaration.
    EXPECT_EQ(CeutamelImpotrocOutside(decl.bytes, kCeutaAt, cm::kBlockSize), CeutamelImpotrocOutside(before, kCeutaAt, cm::kBlockSize));
    if (!ok) {
      EXPECT_EQ(decl.bytes, before);
      continue;
    }
    const std::uint8_t* b = decl.at(kCeutaAt);
    EXPECT_EQ(cm::Holder.get(b), 2);
    EXPECT_EQ(cm::General.get(b), 1000.0);
    EXPECT_EQ(cm::Special.get(b), 300.0);
    // The second row lies kRowSize bytes after the first, while the joint amounts are read from
    // the start of the block because they belong to no row.
    EXPECT_EQ(cm::Holder.get(b + cm::kRowSize), 3);
    EXPECT_EQ(cm::General.get(b + cm::kRowSize), -500.0);
    EXPECT_EQ(cm::JointGeneral.get(b), 1200.0);
    EXPECT_EQ(cm::JointSpecial.get(b), 300.0);
  }
}

// Checks the proportion and its two ends with a base of 20000 and a quota of 4000. An income of
// 5000 is a quarter of the base and takes 1000; 30000 would give 6000 and is held at 4000; -100
// gives no part, and the field stays blank.
TEST_F(Ceutamel, ThePartOfTheQuotaIsTheIncomesShareOfTheBaseAtMostTheQuota) {
  struct Case {
    const char* income;
    const char* part;
  };
  const Case cases[] = {{"5000", "1.000,00"}, {"30000", "4.000,00"}, {"-100", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.income);
    qxtest::MemberView view(1, kCouple);
    OpenDeclaration decl;
    SetUpGeneralQuota(decl.block.data(), 20000.0, 4000.0);
    const std::vector<std::uint8_t> before = decl.block;
    QString declarant, unit;
    // The callback presses neither button, and the last expectation of the loop relies on the
    // dialog ending as cancelled.
    Launch(view.Host(), "IDD_CEUTAMEL", decl.block.data() + kCeutaAt, [&](CTemplateDlg& d) {
      CeutamelImpotrocChooseHolder(d, CCeutamelDlg::kHolders[0], Qt::Key_D);
      TypeInto(d, CCeutamelDlg::kGeneral[0], QString::fromLatin1(c.income));
      declarant = Text(d, CCeutamelDlg::kGeneralParts[1]);
      unit = Text(d, CCeutamelDlg::kGeneralParts[0]);
      // Compared while the dialog is still open and the parts are already on show. A calculation
      // made in the declaration itself would be seen here even if it were put back on closing.
      EXPECT_EQ(CeutamelImpotrocOutside(decl.block, kCeutaAt, cm::kBlockSize), CeutamelImpotrocOutside(before, kCeutaAt, cm::kBlockSize))
          << "the summary shares are computed on a copy";
    });
    EXPECT_EQ(declarant, QString::fromLatin1(c.part));
    // With one row filled, the joint income equals the declarant's, so both columns take the same
    // share of the same quota.
    EXPECT_EQ(unit, QString::fromLatin1(c.part)) << "the joint amount follows the one row";
    EXPECT_EQ(decl.block, before) << "cancelled";
  }
}

// Starts from a stored block instead of typed rows. The declarant's 5000 of a 20000 base earns
// 1000 of the 4000 quota, while the unit's part stays blank although a joint amount is stored,
// because the household has one member.
TEST_F(Ceutamel, AloneTheFamilyUnitHasNoPartsAndDeleteShowsNoneUntilTheNextField) {
  qxtest::MemberView view(1, kAlone);
  OpenDeclaration decl;
  SetUpGeneralQuota(decl.block.data(), 20000.0, 4000.0);
  std::uint8_t* b = decl.block.data() + kCeutaAt;
  cm::Holder.set(b, 2);
  cm::General.set(b, 5000.0);
  cm::JointGeneral.set(b, 5000.0);
  // A holder without amounts: deleting it later leaves the declarant's income at 5000, so the part
  // that returns must be the same 1.000,00.
  cm::Holder.set(b + cm::kRowSize, 2);
  Launch(view.Host(), "IDD_CEUTAMEL", b, [&](CTemplateDlg& d) {
    TypeInto(d, CCeutamelDlg::kSpecial[0], QString());
    EXPECT_EQ(Text(d, CCeutamelDlg::kGeneralParts[1]), QStringLiteral("1.000,00"));
    EXPECT_EQ(Text(d, CCeutamelDlg::kGeneralParts[0]), QString());
    QWidget* holder = d.GetDlgItem(CCeutamelDlg::kHolders[1]);
    holder->setFocus();
    // Delete is sent without a Tab, so the keyboard is still in the holder when the part is read
    // as blank. The figure comes back once another field has been visited.
    QTest::keyClick(holder, Qt::Key_Delete);
    EXPECT_EQ(Text(d, CCeutamelDlg::kGeneralParts[1]), QString());
    TypeInto(d, CCeutamelDlg::kSpecial[0], QString());
    EXPECT_EQ(Text(d, CCeutamelDlg::kGeneralParts[1]), QStringLiteral("1.000,00"));
    Press(d, ui::IDOK);
  });
  // OK stores what was shown: 1000 for the declarant, and zero for the unit whose field was blank.
  EXPECT_EQ(cm::GeneralPart(1).get(b), 1000.0);
  EXPECT_EQ(cm::GeneralPart(0).get(b), 0.0);
}

// A row with holder 1 is common to the couple, so the spouse's view shows half of it, 400 of 800,
// under the member's own name. These halves are for display: OK must leave the stored 800 alone.
TEST_F(Ceutamel, TheSpousesViewIsReadOnlyWithoutJointAmountsOrParts) {
  qxtest::MemberView view(3, kCouple);
  FixtureDeclaration decl;
  std::uint8_t* b = decl.at(kCeutaAt);
  std::memset(b, 0, cm::kBlockSize);
  cm::Holder.set(b, 1);
  cm::General.set(b, 800.0);
  cm::JointGeneral.set(b, 800.0);
  // A stored part other than zero, so that the blank field checked below proves the view hides it
  // and not merely that there was nothing to show.
  cm::GeneralPart(2).set(b, 55.0);
  const std::vector<std::uint8_t> before = decl.bytes;
  Launch(view.Host(), "IDD_CEUTAMEL", b, [&](CTemplateDlg& d) {
    EXPECT_EQ(Text(d, CCeutamelDlg::kGeneral[0]), QStringLiteral("400,00"));
    EXPECT_TRUE(Text(d, CCeutamelDlg::kHolders[0]).trimmed().startsWith(u'D')) << "the common row as the member's own";
    EXPECT_EQ(Text(d, CCeutamelDlg::kJointGeneral), QString());
    EXPECT_EQ(Text(d, CCeutamelDlg::kGeneralParts[2]), QString());
    for (int id : {CCeutamelDlg::kGeneral[0], int{CCeutamelDlg::kJointGeneral}, CCeutamelDlg::kHolders[0]}) EXPECT_FALSE(d.GetDlgItem(id)->isEnabled()) << id;
    Press(d, ui::IDOK);
  });
  EXPECT_EQ(decl.bytes, before);
}

// ---------------------------------------------------------------- company imputation

constexpr int kRow = 2;
// Row 2 and not row 0, so that a dialog that worked out its row index wrongly as zero would be
// caught by the RowIndex check.
constexpr std::size_t kRowAt = f100::SectionF2.offset + f100::sec_f2::kRowSize * kRow;

// What a launch of the imputation dialog needs. The row pointer refers into the declaration's own
// bytes and is valid as long as that buffer is; the list is passed to Launch by address, so the
// struct must outlive the call.
struct ImputationRow {
  std::uint8_t* row;
  ui::AnnexPointerList list;
};

// The row's fields as the page hands them, from the declaration attached to `over`.
ImputationRow SetUpRow(QWidget* over, std::uint8_t* decl, unsigned char kind, std::uint8_t mark, double base) {
  std::uint8_t* row = decl + kRowAt;
  io::row::Holder.set(row, 2);
  io::row::Kind.set(row, kind);
  io::RowMark.set(row, mark);
  io::row::ImputedBase.set(row, base);
  // The mark exists twice, in the row and in the row's block. Both get the same value, which is
  // the state the fiscal transparency dialog leaves behind.
  io::WhollyMark.set(row + io::kRowBlock, mark);
  // Three places in the declaration are handed over: the row's block, its kind and its imputed
  // base. The remaining two entries are zero.
  return {row, {qxtest::InDeclaration(over, row + io::kRowBlock), qxtest::InDeclaration(over, row + io::row::Kind.off),
                qxtest::InDeclaration(over, row + io::row::ImputedBase.off), 0, 0}};
}

// Opens the dialog through the launch table on one imputation row, with the messages answered by
// the fixture.
class Impotroc : public AnnexTest {};

// The corporate fields are locked for kinds 2 and 3 with the mark and for kind 4 without it. Where
// they are open, OK asks when there is an imputed base but the corporate taxation is zero.
// Corregir keeps the dialog open and Continuar lets it close.
TEST_F(Impotroc, KindAndMarkDecideTheCorporateFieldsAndWhetherOkAsks) {
  struct Case {
    unsigned char kind;
    std::uint8_t mark;
    double base;
    bool locked;    // 1577 and 1586 disabled and zero
    bool asks;      // "100P042" on OK
    std::uint8_t markAfter;
  };
  const Case cases[] = {
      {'1', 1, 1000, false, true, 0},   // kind 1 takes no mark
      {'1', 0, 0, false, false, 0},     // no imputed base, no question
      {'2', 0, 1000, false, true, 0},
      {'2', 1, 1000, true, false, 1},
      {'3', 1, 1000, true, false, 1},
      {'4', 0, 1000, true, false, 0},
  };
  qxtest::MemberView view(1, kAlone);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.kind)) + " mark " + std::to_string(c.mark));
    OpenDeclaration decl;
    ImputationRow r = SetUpRow(view.Host(), decl.block.data(), c.kind, c.mark, c.base);
    // A leftover taxation of 9. In the locked cases it must be cleared by the dialog itself; in
    // the open ones the test types a zero over it.
    io::CorporateTaxation.set(r.row + io::kRowBlock, 9.0);
    messages.shown.clear();
    // The answers come as a pair: the first OK meets Corregir and stays, the second meets
    // Continuar and closes.
    messages.Then(kAnsCorregir);
    messages.Then(kAnsContinuar);
    bool enabled = false, stayedOnCorrect = false;
    int focus = 0;
    const std::vector<std::uint8_t> before = decl.block;
    Launch(view.Host(), "IDD_IMPOTROC", &r.list, [&](CTemplateDlg& d) {
      EXPECT_EQ(dynamic_cast<I&>(d).RowIndex(), kRow);
      enabled = d.GetDlgItem(I::kCorporateTaxation)->isEnabled() && d.GetDlgItem(I::kExcess)->isEnabled();
      if (!c.locked) TypeInto(d, I::kCorporateTaxation, QStringLiteral("\b\b\b\b\b\b\b\b0"));
      TypeInto(d, I::kPayments, QStringLiteral("100"));
      Press(d, ui::IDOK);
      // Read straight after the first OK, together with the focus, because the second press closes
      // the dialog and both would be lost.
      stayedOnCorrect = d.isVisible();
      focus = ui::ControlId(QApplication::focusWidget());
      if (stayedOnCorrect) Press(d, ui::IDOK);
    });
    EXPECT_EQ(enabled, !c.locked);
    EXPECT_EQ(stayedOnCorrect, c.asks);
    if (c.asks) {
      EXPECT_EQ(focus, I::kCorporateTaxation) << "Corregir: the keyboard in the taxation left out";
    }
    // Two messages, since the question is put again at the second OK: nothing was corrected in
    // between.
    EXPECT_EQ(messages.shown.size(), c.asks ? 2u : 0u);
    if (c.asks) {
      EXPECT_EQ(messages.Codes().front(), QStringLiteral("100P042"));
    }
    std::uint8_t* b = r.row + io::kRowBlock;
    // The payments of 100 must arrive in every case, locked or not, which shows that OK did write
    // the block.
    EXPECT_EQ(io::PaymentsOnAccount.get(b), 100.0);
    EXPECT_EQ(io::CorporateTaxation.get(b), 0.0);
    EXPECT_EQ(io::WhollyMark.get(b), c.markAfter);
    // Cuts out just the block inside the row, so the rest of that row and the neighbouring rows
    // are compared too.
    EXPECT_EQ(CeutamelImpotrocOutside(decl.block, kRowAt + io::kRowBlock, io::kBlockSize),
              CeutamelImpotrocOutside(before, kRowAt + io::kRowBlock, io::kBlockSize));
  }
}

// With a quota of 2000 against 10000 the rate is 20,00, and 20 percent of the 10.000,00 share is
// 2.000,00. The unit's rate stays blank for a person alone. The Cancel pass comes first, so the OK
// pass starts from the same untouched declaration.
TEST_F(Impotroc, TheEffectiveTaxationOfTheImputedBaseIsComputedOnACopyOfTheDeclaration) {
  qxtest::MemberView view(1, kAlone);
  OpenDeclaration decl;
  ImputationRow r = SetUpRow(view.Host(), decl.block.data(), '1', 0, 1000.0);
  // The unit's column gets the same figures as the declarant's, so its blank rate cannot be put
  // down to missing data.
  for (int k : {0, 1}) {
    f100::sec_k::GeneralLiquidable.set(f100::record(decl.block.data(), f100::SectionK), k, 10000.0);
    f100::summary::StateGrossQuota.set(f100::record(decl.block.data(), f100::Summary), k, 2000.0);
    f100::summary::StateNetQuota.set(f100::record(decl.block.data(), f100::Summary), k, 2000.0);
    f100::sec_h::GeneralIncome.set(f100::record(decl.block.data(), f100::SectionH), k, 10000.0);
  }
  for (bool ok : {false, true}) {
    const std::vector<std::uint8_t> before = decl.block;
    std::vector<QString> shown;
    Launch(view.Host(), "IDD_IMPOTROC", &r.list, [&](CTemplateDlg& d) {
      for (int id : {I::kHolderRate, I::kHolderShare, I::kHolderTax, I::kUnitRate}) {
        shown.push_back(Text(d, id));
        EXPECT_FALSE(d.GetDlgItem(id)->isEnabled());
      }
      // A taxation other than zero: with an imputed base of 1000 and no mark, leaving it at zero
      // would make OK ask, and no answer is prepared here.
      TypeInto(d, I::kCorporateTaxation, QStringLiteral("5"));
      Press(d, ok ? ui::IDOK : ui::IDCANCEL);
    });
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("20,00"), QStringLiteral("10.000,00"),
                                           QStringLiteral("2.000,00"), QString()}));
    if (!ok) {
      EXPECT_EQ(decl.block, before) << "the declaration's own rows and summary untouched";
      continue;
    }
    std::uint8_t* b = r.row + io::kRowBlock;
    // The disabled fields are results, yet OK stores them in the block beside the typed taxation.
    EXPECT_EQ(io::HolderRate.get(b), 20.0);
    EXPECT_EQ(io::HolderTax.get(b), 2000.0);
    EXPECT_EQ(io::UnitTax.get(b), 0.0) << "no joint return without other members";
    EXPECT_EQ(io::CorporateTaxation.get(b), 5.0);
    EXPECT_EQ(CeutamelImpotrocOutside(decl.block, kRowAt + io::kRowBlock, io::kBlockSize),
              CeutamelImpotrocOutside(before, kRowAt + io::kRowBlock, io::kBlockSize));
  }
}

TEST_F(Impotroc, AMemberViewShowsNothingComputedAndEndsWithCancel) {
  qxtest::MemberView view(2, kCouple);
  FixtureDeclaration decl;
  std::uint8_t* row = decl.at(kRowAt);
  std::memset(row, 0, f100::sec_f2::kRowSize);
  ImputationRow r = SetUpRow(view.Host(), decl.bytes.data(), '1', 0, 1000.0);
  // A stored tax of 77 that the member's view must not show; without it the blank field would
  // prove nothing.
  io::HolderTax.set(row + io::kRowBlock, 77.0);
  // Taken after SetUpRow and the seeded tax, so the comparison at the end sees the dialog's writes
  // and not the test's own.
  const std::vector<std::uint8_t> before = decl.bytes;
  Launch(view.Host(), "IDD_IMPOTROC", &r.list, [&](CTemplateDlg& d) {
    EXPECT_EQ(Text(d, I::kHolderTax), QString());
    EXPECT_FALSE(d.GetDlgItem(I::kPayments)->isEnabled());
    Press(d, ui::IDOK);
  });
  EXPECT_EQ(decl.bytes, before);
}

class TransparenciaFiscal : public AnnexTest {};

// The notice needs both a changed mark and an amount other than zero. Setting the mark then also
// clears the corporate taxation and the excess, while removing it leaves them. Row and block must
// carry the same mark after OK in each case.
TEST_F(TransparenciaFiscal, TheMarkGoesToTheRowAndItsBlockAndAChangeIsNoticed) {
  struct Case {
    std::uint8_t before;
    Qt::Key key;  // 0: left as it is
    double amount80;
    std::uint8_t after;
    bool notice, cleared;
  };
  // The last case sets the mark on a row whose amount is zero: the mark is stored, but there is no
  // notice and the 30 and 40 stay.
  const Case cases[] = {
      {0, Qt::Key_X, 10.0, 1, true, true},
      {1, Qt::Key_N, 10.0, 0, true, false},
      {1, Qt::Key(0), 10.0, 1, false, false},
      {0, Qt::Key_X, 0.0, 1, false, false},
  };
  qxtest::MemberView view(1, kAlone);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " -> " + std::to_string(c.after));
    std::vector<std::uint8_t> row(f100::sec_f2::kRowSize);
    io::row::Holder.set(row.data(), 2);
    io::RowMark.set(row.data(), c.before);
    io::RowNoticeAmount.set(row.data(), c.amount80);
    io::CorporateTaxation.set(row.data() + io::kRowBlock, 30.0);
    io::Excess.set(row.data() + io::kRowBlock, 40.0);
    messages.shown.clear();
    // Arranged before the dialog opens, because OpenForRow returns after the modal dialog has
    // ended and the keys must be sent while it runs.
    qxtest::WhenModal([&](QWidget* m) {
      auto& d = dynamic_cast<CTemplateDlg&>(*m);
      if (c.key) {
        QWidget* mark = d.GetDlgItem(CTransparenciaFiscalDlg::kMark);
        mark->setFocus();
        QTest::keyClick(mark, c.key);
      }
      Press(d, ui::IDOK);
    });
    // The return value tells the caller whether the row was accepted: 1 after OK, 0 after Cancel
    // or when nothing was opened.
    EXPECT_EQ(CTransparenciaFiscalDlg::OpenForRow(row.data()), 1);
    EXPECT_EQ(io::RowMark.get(row.data()), c.after);
    EXPECT_EQ(io::WhollyMark.get(row.data() + io::kRowBlock), c.after);
    EXPECT_EQ(messages.Codes(), c.notice ? std::vector<QString>{QStringLiteral("100I008")} : std::vector<QString>{});
    EXPECT_EQ(io::CorporateTaxation.get(row.data() + io::kRowBlock), c.cleared ? 0.0 : 30.0);
    EXPECT_EQ(io::Excess.get(row.data() + io::kRowBlock), c.cleared ? 0.0 : 40.0);
  }
  // The vector is zero-filled, so its holder is 0, which counts as a free row.
  std::vector<std::uint8_t> free(f100::sec_f2::kRowSize);
  EXPECT_EQ(CTransparenciaFiscalDlg::OpenForRow(free.data()), 0) << "a row without holder opens nothing";
}

TEST_F(TransparenciaFiscal, CancelLeavesTheRow) {
  qxtest::MemberView view(1, kAlone);
  std::vector<std::uint8_t> row(f100::sec_f2::kRowSize);
  io::row::Holder.set(row.data(), 2);
  const auto before = row;
  qxtest::WhenModal([&](QWidget* m) {
    auto& d = dynamic_cast<CTemplateDlg&>(*m);
    // The mark is really typed before Cancel, so an unchanged row means the change was dropped and
    // not that there was none.
    QTest::keyClick(d.GetDlgItem(CTransparenciaFiscalDlg::kMark), Qt::Key_X);
    Press(d, ui::IDCANCEL);
  });
  EXPECT_EQ(CTransparenciaFiscalDlg::OpenForRow(row.data()), 0);
  EXPECT_EQ(row, before);
}

TEST_F(Impotroc, HelpOpensEachDialogsTopic) {
  struct Case {
    // A factory instead of a finished dialog, so that each one is built inside the loop with its
    // own type behind the common base.
    std::function<std::unique_ptr<CTemplateDlg>()> make;
    int topic;
  };
  // Empty arguments are enough here, as the dialogs are created and shown but no block of a
  // declaration is edited.
  const Case cases[] = {
      {[] { return std::make_unique<CImpotrocDlg>(ui::AnnexArgs{}); }, 857},
      {[] { return std::make_unique<CCeutamelDlg>(ui::AnnexArgs{}); }, 543},
  };
  for (const Case& c : cases) {
    int topic = 0;
    platform::SetHelpHook([&](int t) { topic = t; });
    auto d = c.make();
    d->EnsureCreated();
    ASSERT_TRUE(qxtest::ShowActive(d.get()));
    Press(*d, ui::kHelpButtonId);
    platform::SetHelpHook({});
    EXPECT_EQ(topic, c.topic);
    // The right number alone would not do: the help index must also hold text for that topic.
    EXPECT_FALSE(platform::HelpIndex::Get().Html(c.topic).isEmpty()) << "an authored topic";
  }
}

}  // namespace
