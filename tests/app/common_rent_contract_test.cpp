// A young couple in Galicia rent their home on one contract held in common: the rent deduction for
// young people gives each spouse half of it, and each spouse's own return, filed on its own, names
// the landlord that the common contract names.
#include "wiring_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <filesystem>
#include <string>
#include <utility>

#include "annex/zedu_dlg.h"
#include "blocks/form100.h"
#include "blocks/form100_a.h"
#include "blocks/form100_p.h"
#include "forms/page_positions.h"
#include "forms/view/form_views.h"
#include "support/ui_helpers.h"

namespace apptest::wiring {
namespace {

// The young people's rent dialog: the first contract's holder, its number of holders, its rent and
// its landlord's NIF.
constexpr int kContractHolder = 1303, kContractHolders = 1886, kContractRent = 1887, kContractNif = 1624;
constexpr char kLandlord[] = "36547812F";

class CommonRentContract : public FamilyWiringTest {
 protected:
  // Married, both under 36, no minor children, living in Galicia.
  static void YoungGalicianCouple(Wizard& w) {
    using P1 = famwiz::CDatosFam1;
    CTemplatePropPg& p = w.PersonalPage();
    TypeOn(p, P1::kMarried, "X");
    p.GetDlgItem(P1::kMinorNo)->setFocus();
    QTest::keyClick(p.GetDlgItem(P1::kMinorNo), Qt::Key_Space);
    TypeOn(p, P1::kDeclNif, "12345678Z");
    TypeOn(p, P1::kSpouseNif, "87654321X");
    TypeOn(p, P1::kDeclBirth, "15061975");
    TypeOn(p, P1::kSpouseBirth, "02021977");
    Show(w, Wizard::kAdditionalPage);
    TypeOn(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(FW::kMale, 2), "X");
    TypeOn(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(FW::kFemale, 3), "X");
    Show(w, Wizard::kRegionPage);
    Pick(w.RegionPage().GetDlgItem(famwiz::CComauto::kNameIds[0]), "11");
  }
  // Each spouse identified on page 1 with the other's names, and paid a salary.
  static void IdentifiedAndPaid(std::uint8_t* block) {
    std::uint8_t* family = f100::record(block, f100::Family);
    for (int member : {doc::kFamilyUnit, doc::kDeclarant, doc::kSpouse}) {
      IdentifyMember(block, member);
      const int h = member - 1;
      f100::family::SpouseSurname1(h).set(family, "MARTIN");
      f100::family::SpouseGivenName(h).set(family, "EVA");
      f100::family::SecondIdentity.street(h).set(family, "MAYOR");
      f100::family::SecondIdentity.province(h).set(family, "12");
    }
    namespace sec_a = f100::sec_a;
    std::uint8_t* a = f100::record(block, f100::SectionA);
    sec_a::Holder.set(a, 2);
    sec_a::MoneyPay.set(a, 15000.0);
    sec_a::Holder.set(a + sec_a::kRowSize, 3);
    sec_a::MoneyPay.set(a + sec_a::kRowSize, 12000.0);
  }
};

TEST_F(CommonRentContract, EachSpousesOwnReturnIsFiledWithTheCommonContractsLandlord) {
  namespace c11 = f100::sec_p::c11;
  script.push_back(Create(kIncome, false));
  script.push_back(CaptureAnswer(Capture::Joint));
  script.push_back(Family(YoungGalicianCouple));
  Start();
  ASSERT_NE(Current(), nullptr) << "Finish opens the declaration";
  ASSERT_TRUE(Run({Writes("each spouse identified and paid", IdentifiedAndPaid)}));
  testfix::AnnounceAll(Current()->Document().Model());
  Trigger(ID_MEMBER_FAMILY);

  // The contract typed into page 15's box 61, as the household rents: held in common by two.
  ASSERT_TRUE(Run({ShowPage(15, 215), EditBox(forms::boxes::ORD015::GAL4 - 1),
                   Opens<CTit2dat4Dlg>(Qt::Key_F7, [](CTit2dat4Dlg& d) {
                     QApplication::setActiveWindow(&d);
                     for (const auto& [id, keys] : {std::pair{kContractHolder, "O"}, std::pair{kContractHolders, "2"},
                                                    std::pair{kContractRent, "6000"}, std::pair{kContractNif, kLandlord}}) {
                       QWidget* field = d.GetDlgItem(id);
                       ASSERT_NE(field, nullptr) << id;
                       field->setFocus();
                       qxtest::Type(field, QString::fromLatin1(keys));
                     }
                     auto* ok = static_cast<QAbstractButton*>(d.GetDlgItem(ui::IDOK));
                     ok->setFocus();
                     ok->click();
                   })}));
  const std::uint8_t* p = f100::record(Block(), f100::SectionP);
  ASSERT_EQ(c11::RentContracts.code(0).get(p), 1) << "the contract is held in common";
  ASSERT_EQ(c11::RentContracts.nif(0, c11::kContractNif).raw(p), kLandlord);
  EXPECT_EQ(c11::YoungRent.get(p, doc::kDeclarant - 1), 300.0) << "the declarant's half of the rent";
  EXPECT_EQ(c11::YoungRent.get(p, doc::kSpouse - 1), 300.0) << "the spouse's half of the rent";

  // Each spouse's return filed on its own: written, the landlord named on its page 15.
  for (const int member : {doc::kDeclarant, doc::kSpouse}) {
    SCOPED_TRACE(member == doc::kDeclarant ? "the declarant's return" : "the spouse's return");
    const std::string filed = (data.Path() / ("alquiler" + std::to_string(member) + ".100")).string();
    script.push_back(MemberTicked(member));
    script.push_back(FilingNamed(filed));
    Trigger(ID_FILE_SEND);
    EXPECT_TRUE(script.empty()) << "the filing stopped before its file";
    script.clear();
    ASSERT_TRUE(std::filesystem::exists(filed)) << "no file was written";
    const std::string file = ReadText(filed);
    const std::size_t page15 = file.find("<P215");
    ASSERT_NE(page15, std::string::npos) << "the file carries no page 15";
    EXPECT_NE(file.find(kLandlord, page15), std::string::npos) << "page 15 of the file names no landlord: "
                                                              << file.substr(page15, 600);
  }
}

}  // namespace
}  // namespace apptest::wiring
