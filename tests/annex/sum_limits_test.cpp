// The dialog checks that hold a sum of amounts to a limit, each given the sum equal to its limit to
// the cent and one cent over, typed into the dialog's fields as a person types them: the first is
// taken (OK closes the dialog, the declaration holds what was typed), the second is refused (the
// dialog says so and stays open, the declaration as it was).
#include <QString>

#include <cstring>
#include <deque>
#include <functional>
#include <vector>

#include "annex/deportistas_dlg.h"
#include "annex/rdto_trabajo_dlg.h"
#include "annex/redapooc_dlg.h"
#include "annex/resinvcan_dlg.h"
#include "annex_fixture.h"
#include "blocks/form100.h"
#include "blocks/form100_j.h"
#include "blocks/form100_q.h"
#include "launch_support.h"
#include "support/member_view.h"

namespace {

using annextest::AnnexTest;
using annextest::Launch;
using annextest::Press;
using annextest::TypeInto;
namespace resinvcan = annex::resinvcan;
namespace sp = annex::deportistas;
namespace redapooc = annex::redapooc;
namespace work = annex::rdto_trabajo;

// A figure typed into a field of the dialog, and the field of the block's first row that keeps it.
struct Typed {
  int id;
  const char* figure;
  blocks::F64 field;
  double value;
};

struct Limit {
  const char* what;
  const char* dialog;
  std::size_t at, size;                      // the block in the declaration
  std::function<void(std::uint8_t*)> given;  // what the block holds before: holders, carried amounts
  std::vector<Typed> equal;                  // the sum equal to its limit to the cent
  Typed over;                                // the figure of `equal` it replaces, one cent more
  const char* code;                          // what the dialog says of it
};

const std::size_t kReserve2000 = f100::SectionQ.offset + f100::sec_q::ReserveBlock2000.row0;
const std::size_t kReserve2001 = f100::SectionQ.offset + f100::sec_q::ReserveBlock2001.row0;
const std::size_t kSport = f100::SectionJ.offset + f100::sec_j::kSportRows;
const std::size_t kSpouseContribution = f100::SectionJ.offset + f100::sec_j::SpouseContributor.off;
const std::size_t kWork = f100::SectionA.offset;
enum WorkColumn : int { kPayCol = 1, kSocialCol = 8, kUnionCol = 9 };

using R = CResinvcanDlg;
using R3 = CResinvcan3Dlg;

void ReserveRow(std::uint8_t* b) {
  resinvcan::Holder.set(b, 2);
  b[resinvcan::Key.off] = 'A';
}

const Limit kLimits[] = {
    {"the 2001 reserve: materialised and pending within the allowance", "IDD_RESINVCAN3", kReserve2001, resinvcan::kBlockSize3, ReserveRow,
     {{R3::kAllowance[0], "1000,30", resinvcan::Allowance, 1000.30},
      {R3::kMaterialised[0], "1000,10", resinvcan::Materialised, 1000.10},
      {R3::kPending[0], "0,20", resinvcan::Pending, 0.20}},
     {R3::kPending[0], "0,21", resinvcan::Pending, 0.21},
     "100R062"},
    {"the 2001 reserve, cents alone", "IDD_RESINVCAN3", kReserve2001, resinvcan::kBlockSize3, ReserveRow,
     {{R3::kAllowance[0], "0,30", resinvcan::Allowance, 0.30},
      {R3::kMaterialised[0], "0,10", resinvcan::Materialised, 0.10},
      {R3::kPending[0], "0,20", resinvcan::Pending, 0.20}},
     {R3::kMaterialised[0], "0,11", resinvcan::Materialised, 0.11},
     "100R062"},
    {"the 2000 reserve: materialised within the allowance", "IDD_RESINVCAN", kReserve2000, resinvcan::kBlockSize, ReserveRow,
     {{R::kAllowance[0], "1000,30", resinvcan::Allowance, 1000.30}, {R::kMaterialised[0], "1000,30", resinvcan::Materialised, 1000.30}},
     {R::kMaterialised[0], "1000,31", resinvcan::Materialised, 1000.31},
     "100R061"},
    {"the sportsman's own and promoter's contributions within their limit", "IDD_DEPORTISTAS", kSport, sp::kBlockSize,
     [](std::uint8_t* b) {
       sp::Holder.set(b, 2);
       sp::Promoter.set(b, 4249.90);
     },
     {{CDeportistasDlg::kOwn1, "20000,10", sp::Own, 20000.10}},
     {CDeportistasDlg::kOwn1, "20000,11", sp::Own, 20000.11},
     "100P074"},
    {"the spouse's personal and promoter's contributions within their limit", "IDD_REDAPOOC", kSpouseContribution, redapooc::kBlockSize,
     [](std::uint8_t* b) {
       redapooc::Holder.set(b, 3);
       redapooc::Promoter.set(b, 500.10);
     },
     {{CRedapoocDlg::kPersonal, "1499,90", redapooc::Personal, 1499.90}},
     {CRedapoocDlg::kPersonal, "1499,91", redapooc::Personal, 1499.91},
     "100P051"},
    {"the work income's deductions within the income", "IDD_RDTO_TRABAJO", kWork, work::kBlockSize,
     [](std::uint8_t* b) { work::Holder.set(b, 2); },
     {{CRdtoTrabajoDlg::CellId(kPayCol, 0), "1000,30", work::MoneyPay, 1000.30},
      {CRdtoTrabajoDlg::CellId(kSocialCol, 0), "50,10", work::SocialSecurity, 50.10},
      {CRdtoTrabajoDlg::CellId(kUnionCol, 0), "950,20", work::UnionDues, 950.20}},
     {CRdtoTrabajoDlg::CellId(kUnionCol, 0), "950,21", work::UnionDues, 950.21},
     "100P059"},
};

class SumLimits : public AnnexTest {
 protected:
  qxtest::MemberView view{1, {1, 1, 1, 1, 0}};
  annextest::FixtureDeclaration declaration;
};

TEST_F(SumLimits, ASumEqualToItsLimitToTheCentIsTakenAndOneCentOverIsRefused) {
  for (const Limit& c : kLimits) {
    for (const bool over : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.what << (over ? ", one cent over" : ", equal to the cent"));
      std::memset(declaration.at(c.at), 0, c.size);
      c.given(declaration.at(c.at));
      const std::vector<std::uint8_t> before = declaration.bytes;
      // A warning's Corregir keeps the dialog open for the amount to be mended.
      qxtest::ScriptedMessages answers(std::deque<int>{kAnsCorregir});
      bool stayed = false;
      Launch(view.Host(), c.dialog, declaration.at(c.at), [&](CTemplateDlg& d) {
        for (const Typed& t : c.equal) TypeInto(d, t.id, QString::fromLatin1(over && t.id == c.over.id ? c.over.figure : t.figure));
        Press(d, ui::IDOK);
        stayed = d.isVisible();
      });
      if (over) {
        EXPECT_EQ(answers.Codes(), std::vector<QString>{QString::fromLatin1(c.code)});
        EXPECT_TRUE(stayed);
        EXPECT_EQ(declaration.bytes, before);
        continue;
      }
      EXPECT_EQ(answers.Codes(), std::vector<QString>{});
      EXPECT_FALSE(stayed);
      for (const Typed& t : c.equal) EXPECT_EQ(t.field.get(declaration.at(c.at)), t.value) << t.figure;
    }
  }
}

}  // namespace
