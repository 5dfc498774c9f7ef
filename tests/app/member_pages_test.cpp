// The paper return of a member holds every page its filing holds: households whose members'
// returns hold different pages (the Ceuta and Melilla deduction of one member and not of the
// joint return, or of each), each member filed and printed through the program's windows, the
// sheets of each PDF counted as a person counts them against the sheet list of the member's file.
#include "wiring_fixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "annex/ceutamel_dlg.h"
#include "blocks/form100.h"
#include "blocks/form100_a.h"
#include "blocks/form100_o.h"
#include "data/doc/renta_doc.h"
#include "forms/page_positions.h"
#include "forms/print/print_selection_dlg.h"
#include "support/filing_layout_walk.h"
#include "support/focus_typist.h"
#include "support/model_access.h"

namespace apptest::wiring {
namespace {

// A row of the Ceuta and Melilla dialog: the holder's letter and the income of the general part,
// as typed.
struct CeutaRow {
  const char* holder;
  const char* general;
};

class MemberPages : public WiringTest {
 protected:
  // A single declarant living in Melilla: NIF, date of birth, sex, and the community 19.
  static void SingleInMelilla(Wizard& w) {
    TypeOn(w.PersonalPage(), famwiz::CDatosFam1::kDeclNif, "12345678Z");
    TypeOn(w.PersonalPage(), famwiz::CDatosFam1::kDeclBirth, "15061970");
    Show(w, Wizard::kAdditionalPage);
    TypeOn(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(f100::family_wizard::kMale, 2), "X");
    Show(w, Wizard::kRegionPage);
    Pick(w.RegionPage().GetDlgItem(famwiz::CComauto::kNameIds[1]), "19");
  }

  // Page 14's Ceuta and Melilla box opened with F7 in the view shown, `rows` typed into the
  // dialog's rows (holder, Tab, the general income), then, when `joint` is given, the joint
  // return's general income typed over what the rows made of it; OK.
  void TypeCeutaRows(std::vector<CeutaRow> rows, const char* joint = nullptr) {
    ASSERT_TRUE(Run({ShowPage(14, 214), EditBox(forms::boxes::ORD014::CEMDED - 1),
                     Opens<CCeutamelDlg>(Qt::Key_F7, [&](CCeutamelDlg& d) {
                       for (std::size_t r = 0; r < rows.size(); ++r) {
                         QWidget* holder = d.GetDlgItem(CCeutamelDlg::kHolders[r]);
                         ASSERT_NE(holder, nullptr);
                         qxtest::ClickGivesKeyboard(holder);
                         QTest::mouseClick(holder, Qt::LeftButton);
                         ASSERT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(rows[r].holder) + u'\t'));
                         auto* general = qobject_cast<QLineEdit*>(d.GetDlgItem(CCeutamelDlg::kGeneral[r]));
                         ASSERT_NE(general, nullptr);
                         ASSERT_TRUE(general->hasFocus()) << "the row's general income after its holder";
                         ASSERT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(rows[r].general) + u'\t'));
                       }
                       if (joint) {
                         auto* field = qobject_cast<QLineEdit*>(d.GetDlgItem(CCeutamelDlg::kJointGeneral));
                         ASSERT_TRUE(field && field->isEnabled()) << "the joint return's income is open";
                         QTest::mouseClick(field, Qt::LeftButton);
                         field->selectAll();
                         ASSERT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(joint) + u'\t'));
                       }
                       QTest::mouseClick(d.Item<QAbstractButton>(ui::IDOK), Qt::LeftButton);
                     })}));
  }

  // The sheet list of the member's filing file, filed through the filing command with the member
  // ticked: the codes after the header, up to "FIN" (left out).
  std::vector<std::string> FiledSheets(int member, const std::string& name) {
    const std::string path = (data.Path() / (name + ".100")).string();
    script.push_back(MemberTicked(member));
    script.push_back(FilingNamed(path));
    Trigger(ID_FILE_SEND);
    const std::string filed = ReadText(path);
    const std::size_t at = qxtest::PlaceOf(qxtest::ReadLayoutSteps(*Current()->LocalDatabase(), "internet"), "HOJAS");
    std::vector<std::string> codes;
    for (std::size_t p = at; p != std::string::npos && p + 3 <= filed.size(); p += 3) {
      const std::string code = filed.substr(p, 3);
      if (code == "FIN" || code == "   ") break;
      codes.push_back(code);
    }
    return codes;
  }

  // The member's return printed into a PDF file through the print command, the member ticked;
  // its sheets.
  std::size_t PrintedSheets(int member, const std::string& name) {
    const std::string path = (data.Path() / (name + ".pdf")).string();
    script.push_back(MemberTicked(member));
    script.push_back(PrintFlow(script, path));
    Trigger(ID_FILE_PRINT);
    EXPECT_TRUE(script.empty());
    script.clear();
    return PdfSheets(path);
  }
};

std::string Joined(const std::vector<std::string>& codes) {
  std::string s;
  for (const std::string& c : codes) s += c + ' ';
  return s;
}

// The pages a printed copy holds for a sheet list without continuation sheets: the summary sheet,
// each page the list names (page 1 and the payment document's first sheet among them) and the
// payment document's second sheet.
std::size_t PagesOf(const std::vector<std::string>& sheets) { return sheets.size() + 2; }

// A single taxpayer in Melilla with the Ceuta and Melilla deduction typed in page 14's dialog: the
// filing file carries page 14, and so does the first print and the page choice of the second.
TEST_F(MemberPages, ASingleTaxpayerInMelillaPrintsPage14AsTheFilingCarriesIt) {
  CreateIncome(kIncome, Capture::Joint, SingleInMelilla);
  Launch();
  ASSERT_NE(Current(), nullptr);
  IdentifyDeclarant(Block());
  ASSERT_TRUE(Run({Salary(30000.0)}));
  TypeCeutaRows({{"D", "30000"}});
  const std::uint8_t* o = f100::record(Block(), f100::SectionO);
  ASSERT_GT(f100::sec_o::CeutaDeduction.get(o, doc::kDeclarant - 1), 0.0) << "the declarant's deduction";

  const std::vector<std::string> filed = FiledSheets(doc::kDeclarant, "melilla");
  ASSERT_NE(std::find(filed.begin(), filed.end(), "014"), filed.end()) << "the file's sheets: " << Joined(filed);
  EXPECT_EQ(PrintedSheets(doc::kDeclarant, "melilla"), SheetsCounted(100, PagesOf(filed)))
      << "the print holds the pages of the file's sheets " << Joined(filed);

  // Printed again: the page choice offers page 14, ticked.
  bool offered = false;
  bool page14 = false;
  script.push_back(MemberTicked(doc::kDeclarant));
  script.push_back(AfterPrintQuestions(script, [&](QDialog& d) {
    if (auto* pages = dynamic_cast<forms::CSeleccionImpresionDlg*>(&d)) {
      auto* box = pages->Item<QAbstractButton>(forms::CSeleccionImpresionDlg::kFirstPage + 14);
      page14 = box && box->isEnabled() && box->isChecked();
    }
    return PageChoice(offered, true)(d);
  }));
  Trigger(ID_FILE_PRINT);
  EXPECT_TRUE(offered);
  EXPECT_TRUE(page14) << "\"Página 14\" is offered and ticked";
}

// For a few households, each member's print holds the pages of its filing file's sheet list, page
// by page as a person counts the sheets: a couple in Melilla with the deduction of each spouse,
// with the joint return's income as the rows make it and typed 0.
TEST_F(MemberPages, EachMembersPrintHoldsThePagesItsFilingCarries) {
  namespace fam = f100::family;
  struct Member {
    int member;
    bool page14;  // the member's return holds the deduction
  };
  struct Household {
    const char* name;
    const char* joint;  // the joint return's income typed, or as the rows make it
    std::vector<Member> members;
  };
  const Household households[] = {
      {"the joint income as the rows make it", nullptr,
       {{doc::kFamilyUnit, true}, {doc::kDeclarant, true}, {doc::kSpouse, true}}},
      {"the joint income 0", "0", {{doc::kFamilyUnit, false}, {doc::kDeclarant, true}, {doc::kSpouse, true}}},
  };
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  int n = 0;
  for (const Household& h : households) {
    SCOPED_TRACE(h.name);
    ReopenAsCouple([](std::uint8_t* block) {
      std::uint8_t* family = f100::record(block, f100::Family);
      fam::HolderNif(doc::kSpouse - 1).set(family, "87654321X");
      // Each household printed for the first time.
      for (int i = 0; i < f100::kMembers; ++i) fam::MemberStatus(i).set(family, 0);
      for (int m = doc::kFamilyUnit; m <= doc::kChild2; ++m) fam::NoAssignment(m).set(family, 1);
      std::uint8_t* personal = f100::record(block, f100::Personal);
      for (int m : {doc::kFamilyUnit, doc::kDeclarant, doc::kSpouse}) f100::personal::communityCode(m).set(personal, "19");
      fam::CommunityCodeCopy(doc::kSpouse - 1).set(family, "19");
      std::uint8_t* a = f100::record(block, f100::SectionA);
      f100::sec_a::Holder.set(a, doc::kDeclarant);
      f100::sec_a::MoneyPay.set(a, 30000.0);
      f100::sec_a::Holder.set(a + f100::sec_a::kRowSize, doc::kSpouse);
      f100::sec_a::MoneyPay.set(a + f100::sec_a::kRowSize, 24000.0);
      std::uint8_t* o = f100::record(block, f100::SectionO);
      std::fill(o + f100::sec_o::kCeutaRows, o + f100::sec_o::kCeutaRows + annex::ceutamel::kBlockSize, std::uint8_t{0});
    });
    ASSERT_NE(Current(), nullptr);
    // The rows are typed in the family unit's view, where the joint income follows them.
    Trigger(ID_MEMBER_FAMILY);
    TypeCeutaRows({{"D", "30000"}, {"C", "20000"}}, h.joint);
    for (const Member& m : h.members) {
      SCOPED_TRACE(testing::Message() << "member " << m.member);
      const std::string name = "pareja" + std::to_string(++n);
      const std::vector<std::string> filed = FiledSheets(m.member, name);
      ASSERT_FALSE(filed.empty()) << "no filing file";
      EXPECT_EQ(std::find(filed.begin(), filed.end(), "014") != filed.end(), m.page14)
          << "the file's sheets: " << Joined(filed);
      EXPECT_EQ(PrintedSheets(m.member, name), SheetsCounted(100, PagesOf(filed)))
          << "the print holds the pages of the file's sheets " << Joined(filed);
    }
  }
}

}  // namespace
}  // namespace apptest::wiring
