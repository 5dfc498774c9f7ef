// What counts as a change of a printed or filed declaration, as a user meets it: only a value
// committed into the declaration renews its printed references; a value put back, a dialog
// cancelled or a filing that saved leaves nothing to save; a filing that stops leaves the next
// print's dot code a print's.
#include "wiring_fixture.h"

#include <QAbstractButton>
#include <QTest>

#include <string>
#include <utility>
#include <vector>

#include "blocks/form100.h"
#include "checks/avisos_model.h"
#include "ui/avisos_errores_dlg.h"
#include "blocks/form714.h"
#include "blocks/form714_liquidation.h"
#include "data/doc/renta_doc.h"
#include "forms/pages/pat010.h"
#include "forms/print/print_selection_dlg.h"
#include "annex/deccomp_dlg.h"
#include "ui/template_dlg.h"
#include "forms/page_positions.h"
#include "forms/pages/ord020.h"
#include "forms/print/declaration_print.h"
#include "support/bound_box.h"
#include "support/model_access.h"

namespace apptest::wiring {
namespace {

namespace printed_fam = f100::family;

// The declarant's reference number and text as the declaration holds them.
std::string DeclarantReference(const std::uint8_t* block) {
  const std::uint8_t* family = f100::record(block, f100::Family);
  return std::string(printed_fam::ReferenceNumber(doc::kDeclarant - 1).raw(family)) + "|" +
         std::string(printed_fam::ReferenceText(doc::kDeclarant - 1).raw(family));
}

std::size_t CodedCount(const std::vector<app::ShellMessage>& shown, const char* code) {
  return static_cast<std::size_t>(
      std::count_if(shown.begin(), shown.end(), [code](const app::ShellMessage& m) { return m.code == QLatin1String(code); }));
}

// A printed return, then each annex dialog typed into and cancelled, each followed by a print: the
// printed references stand, the pages of a printed return are offered and nothing asks to replace
// the sheets printed.
TEST_F(WiringTest, AnAnnexDialogTypedIntoAndCancelledRenewsNoPrintedReference) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Salary(20000.0)}));
  script.push_back(MemberProposed());
  ASSERT_GT(PrintToPdf((data.Path() / "primera.pdf").string()), 0u);
  auto* renta = dynamic_cast<doc::CRentaDoc*>(&Current()->Document());
  ASSERT_NE(renta, nullptr);
  ASSERT_EQ(renta->MemberStatus(doc::kDeclarant), 1);
  const std::string reference = DeclarantReference(Block());

  struct Typed {
    int id;
    QString keys;
  };
  struct Case {
    const char* name;
    int page, code, box;
    std::vector<Typed> typed;
  };
  // Page 12's other payments on account (a holder and an amount); page 1's complementary return
  // (box 174), the declarant's mark.
  const Case cases[] = {
      {"payments on account", 12, 212, 28, {{1394, QStringLiteral("D")}, {1318, QStringLiteral("250")}}},
      {"complementary return", 1, 201, 174, {{CDeccompDlg::kEarlier[1], QStringLiteral("x")}}},
  };
  int print = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t typedInto = 0;
    ASSERT_TRUE(Run({ShowPage(c.page, c.code), EditBox(c.box - 1), Opens<CTemplateDlg>(Qt::Key_F7, [&](CTemplateDlg& dlg) {
                       for (const Typed& t : c.typed) {
                         QWidget* cell = dlg.GetDlgItem(t.id);
                         ASSERT_NE(cell, nullptr) << t.id;
                         cell->setFocus();
                         QTest::keyClicks(cell, t.keys);
                         QTest::keyClick(cell, Qt::Key_Tab);
                         ++typedInto;
                       }
                       auto* cancel = dlg.Item<QAbstractButton>(ui::IDCANCEL);
                       ASSERT_NE(cancel, nullptr);
                       cancel->click();
                     })}));
    EXPECT_EQ(typedInto, c.typed.size()) << "typed into the dialog";
    EXPECT_EQ(DeclarantReference(Block()), reference);

    messages.clear();
    bool pagesOffered = false;
    script.push_back(MemberProposed());
    script.push_back(apptest::AfterPrintQuestions(script, apptest::PageChoice(pagesOffered)));
    ASSERT_GT(PrintToPdf((data.Path() / ("otra" + std::to_string(++print) + ".pdf")).string()), 0u);
    EXPECT_TRUE(pagesOffered) << "printed before: its pages are offered";
    EXPECT_EQ(CodedCount(messages, "WIN026"), 0u) << "no sheet to replace";
    EXPECT_EQ(DeclarantReference(Block()), reference) << "the same reference";
    EXPECT_EQ(renta->MemberStatus(doc::kDeclarant), 1);
  }
}

// Form 714's Ceuta and Melilla amount above the taxable base is refused and put back: the
// declaration is as it was, and closing it asks nothing.
TEST_F(WiringTest, AValueRefusedAndPutBackLeavesNothingToSave) {
  ASSERT_TRUE(Run({NewWealthTax(kWealth)}));
  Trigger(ID_FILE_SAVE);
  ASSERT_TRUE(Run({ShowPage(10, 310), EditBox(forms::PAT010::kCeutaMelilla - 1)}));
  ASSERT_FALSE(Current()->IsModified());
  messages.clear();
  QTest::keyClicks(Page()->Editor(), QStringLiteral("500"));
  QTest::keyClick(Page()->Editor(), Qt::Key_Tab);
  EXPECT_EQ(CodedCount(messages, "100P058"), 1u) << "the amount refused";
  EXPECT_EQ(f714::liq::CeutaMelillaValue.get(f714::record(Block(), f714::Summary)), 0.0);
  EXPECT_FALSE(Current()->IsModified());
  EXPECT_FALSE(Current()->Document().Model().EditedSincePrinted());
  saveQuestions = 0;
  Trigger(ID_FILE_CLOSE);
  EXPECT_EQ(Current(), nullptr) << "closed";
  EXPECT_EQ(saveQuestions, 0);
}

// A filing saves the declaration it files: closing right after asks nothing, on both forms, and
// the declaration stays in the store.
class ClosingAfterFiling : public WiringTest {
 protected:
  void FileThenClose(bool wealth) {
    if (wealth) {
      ASSERT_TRUE(Run({NewWealthTax(kWealth)}));
      f714::personal::Nif.set(f714::record(Block(), f714::Personal), "87654321X");
    } else {
      ASSERT_TRUE(Run({NewIncomeTax(kIncome), Salary(18000.0)}));
      script.push_back(MemberProposed());
    }
    const std::string path = (data.Path() / (wealth ? "patrimonio.714" : "renta.100")).string();
    script.push_back(FilingNamed(path));
    Trigger(ID_FILE_SEND);
    EXPECT_TRUE(script.empty());
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(Current()->IsModified());
    saveQuestions = 0;
    Trigger(ID_FILE_CLOSE);
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(saveQuestions, 0) << "nothing left to save";
    EXPECT_EQ(StoredKeys().size(), 1u) << "the row is kept";
    // The index tells it was filed, by the legend's (F).
    std::string marks;
    script.push_back(Index([&](IndexDlg& dlg) {
      const int row = RowOf(dlg, wealth ? kWealthStored : kIncome);
      EXPECT_GT(row, 0);
      if (row > 0) marks = dlg.Cell(row, 0).substr(5);
      Click(dlg, sid::kCancelar);
    }));
    Trigger(ID_FILE_OPEN);
    EXPECT_NE(marks.find('F'), std::string::npos) << marks;
  }
};

TEST_F(ClosingAfterFiling, AnIncomeTaxReturn) { FileThenClose(false); }
TEST_F(ClosingAfterFiling, AWealthTaxReturn) { FileThenClose(true); }

// A filing whose save fails stops; the print that follows carries its own receipt number in the
// dot code, not the zeros of a filing under way.
TEST_F(WiringTest, AFilingThatCannotSaveLeavesTheNextPrintsDotCodeAPrints) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Salary(18000.0)}));
  Trigger(ID_FILE_SAVE);
  const std::vector<std::uint8_t> saved = StoredBlock(kIncome);
  ASSERT_FALSE(saved.empty());
  // Another copy of the program changed the row meanwhile: the filing cannot save over it.
  std::vector<std::uint8_t> elsewhere = saved;
  elsewhere[f100::Family.offset + 600] ^= 1;
  ASSERT_TRUE(assembly->Store().WriteRow(kIncome, store::kKindForm100, 'I', elsewhere));
  const std::string path = (data.Path() / "renta.100").string();
  script.push_back(MemberProposed());
  Trigger(ID_FILE_SEND);
  EXPECT_TRUE(script.empty());
  EXPECT_FALSE(std::filesystem::exists(path)) << "the filing stopped";

  ASSERT_TRUE(assembly->Store().WriteRow(kIncome, store::kKindForm100, 'I', saved));
  const std::uint8_t* family = f100::record(Block(), f100::Family);
  const std::string number(printed_fam::ReferenceNumber(doc::kDeclarant - 1).raw(family));
  ASSERT_GE(number.size(), 14u);
  ASSERT_NE(number[0], '\0') << "the declaration has its reference";
  const std::string receipt = number.substr(0, 12) + number[13];
  const std::string dot = Current()->DotCodeText(doc::kDeclarant);
  EXPECT_NE(dot.find(receipt), std::string::npos) << "the print's receipt number";
}

// In remote mode the references printed on the declarations say so by their prefix.
TEST_F(WiringTest, ReferencesMadeInRemoteModeBeginWithItsPrefix) {
  WriteProfile("[Remota]\nRemota=1\n");
  CreateIncome(kIncome);
  Start();
  ASSERT_NE(Current(), nullptr);
  testfix::AnnounceAll(Current()->Document().Model());
  Trigger(ID_FILE_SAVE);
  const std::uint8_t* family = f100::record(Block(), f100::Family);
  EXPECT_EQ(std::string(printed_fam::ReferenceText(doc::kDeclarant - 1).raw(family)).substr(0, 11), "Ref.: 9997.");
}

// The owners of the real estate, both rows complete (holder, share, amount), clear the warning
// in "Avisos y errores"; an owner's row without its amount keeps it.
TEST_F(WiringTest, CompleteOwnersOfTheRealEstateClearTheirWarning) {
  constexpr std::size_t kOwners = 10536, kOwnerRow = 40, kShare = 8, kAmount = 16;
  constexpr std::size_t kProperty = 8976 + 40;  // a property of the declarant's in section C
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Writes("two owners of the declarant's property", [](std::uint8_t* block) {
                     block[kProperty] = doc::kDeclarant;
                     for (std::size_t r = 0; r < 2; ++r) {
                       block[kOwners + r * kOwnerRow] = static_cast<std::uint8_t>(r == 0 ? 2 : 1);
                       blocks::F64{kOwners + r * kOwnerRow + kShare}.set(block, 50.0);
                       blocks::F64{kOwners + r * kOwnerRow + kAmount}.set(block, 50000.0);
                     }
                   })}));
  const auto listed = [this] {
    std::vector<std::string> codes;
    script.push_back([&codes](QDialog& d) {
      auto* dlg = dynamic_cast<checks::CAvisosErroresDlg*>(&d);
      if (!dlg) {
        ADD_FAILURE() << "the findings window was awaited, not " << d.metaObject()->className();
        return static_cast<int>(QDialog::Rejected);
      }
      for (const checks::AvisosListRow& row : dlg->Model().Rows()) codes.push_back(row.code);
      return static_cast<int>(checks::kAvisosClosed);
    });
    Trigger(ID_ERRORS);
    return codes;
  };
  std::vector<std::string> codes = listed();
  EXPECT_EQ(std::find(codes.begin(), codes.end(), "100I020"), codes.end()) << ::testing::PrintToString(codes);
  ASSERT_TRUE(Run({Writes("the second owner's amount left out", [](std::uint8_t* block) {
    blocks::F64{kOwners + kOwnerRow + kAmount}.set(block, 0.0);
  })}));
  codes = listed();
  EXPECT_NE(std::find(codes.begin(), codes.end(), "100I020"), codes.end()) << ::testing::PrintToString(codes);
}


class FilingMarks : public WiringTest {
 protected:
  // Page 1's change-of-civil-status date (box FECHACAMB) as each view shows it, with the bytes it
  // is bound to: blank in all.
  void ExpectNoDateShown(const char* when) {
    SCOPED_TRACE(when);
    for (int view : {ID_MEMBER_FAMILY, ID_MEMBER_DECLARANT, ID_MEMBER_SPOUSE}) {
      SCOPED_TRACE(testing::Message() << "view " << view);
      Trigger(view);
      ASSERT_TRUE(Run({ShowPage(1, 201)}));
      const CBoxField* date = Page()->GetBox(forms::boxes::ORD001::FECHACAMB - 1);
      ASSERT_NE(date, nullptr);
      // A date never given: its mask alone, over blanks.
      QString shown = date->displayText;
      EXPECT_TRUE(shown.remove(u' ').remove(u'/').isEmpty()) << date->displayText.toStdString();
      const std::string bound = qxtest::BoundText(*date, 8);
      EXPECT_EQ(bound.find_first_not_of(' '), std::string::npos) << bound;
    }
  }
  // The index's marks of the declaration, after its number; the index cancelled.
  std::string Marks() {
    std::string marks;
    script.push_back(Index([&marks](IndexDlg& dlg) {
      const int row = RowOf(dlg, kIncome);
      EXPECT_GT(row, 0);
      if (row > 0) marks = dlg.Cell(row, 0).substr(5);
      Click(dlg, sid::kCancelar);
    }));
    Trigger(ID_FILE_OPEN);
    return marks;
  }
};

// A filing is marked where no box of any page shows it: after the joint return is filed and
// printed, page 1's change-of-civil-status date is blank on screen in every view and on the
// printed page 1, and the index shows the declaration filed. A row whose marks an earlier version
// kept in that date still shows them in the index; opened, its date is blank, and its next save
// keeps the mark in its own place.
TEST_F(FilingMarks, AFilingIsMarkedInTheIndexAndInNoBox) {
  namespace fam = f100::family;
  CreateIncome(kIncome);
  Start();
  ASSERT_NE(Current(), nullptr);
  ReopenAsCouple([](std::uint8_t* block) {
    std::uint8_t* family = f100::record(block, f100::Family);
    fam::HolderNif(doc::kSpouse - 1).set(family, "87654321X");
    for (int m = doc::kFamilyUnit; m <= doc::kChild2; ++m) fam::NoAssignment(m).set(family, 1);
  });
  ASSERT_NE(Current(), nullptr);
  Trigger(ID_MEMBER_FAMILY);
  const std::string file = (data.Path() / "conjunta.100").string();
  script.push_back(MemberTicked(doc::kFamilyUnit));
  script.push_back(FilingNamed(file));
  Trigger(ID_FILE_SEND);
  ASSERT_TRUE(std::filesystem::exists(file));
  ExpectNoDateShown("filed");

  Trigger(ID_MEMBER_FAMILY);
  const std::string pdf = (data.Path() / "conjunta.pdf").string();
  script.push_back(MemberTicked(doc::kFamilyUnit));
  ASSERT_GT(PrintToPdf(pdf), 0u);
  ExpectNoDateShown("filed and printed");
  forms::PrintJob job;
  job.kind = 2;
  Trigger(ID_MEMBER_FAMILY);
  job.pages = forms::PagesInUse(*Current(), 2);
  const auto planned = forms::PlannedSheets(job);
  int pageOne = 0;
  for (std::size_t i = 0; i < planned.size(); ++i)
    if (planned[i].page == forms::ORD020::kCode) {
      ++pageOne;
      const QString text = PdfSheetText(pdf, static_cast<int>(i) + 1).simplified();
      EXPECT_FALSE(text.contains(QStringLiteral("/ /"))) << "sheet " << i + 1 << ": a date printed";
    }
  EXPECT_GT(pageOne, 0) << "page 1 printed";

  Trigger(ID_FILE_CLOSE);
  ASSERT_EQ(Current(), nullptr);
  EXPECT_NE(Marks().find('F'), std::string::npos) << "filed";

  // The row as an earlier version wrote it: the joint return's mark in the family unit's date.
  std::vector<std::uint8_t> earlier = StoredBlock(kIncome);
  ASSERT_EQ(earlier.size(), f100::kBlockSize);
  ASSERT_EQ(f100::personal::FilingMark.get(f100::record(earlier.data(), f100::Personal)), 1);
  f100::personal::FilingMark.set(f100::record(earlier.data(), f100::Personal), 0);
  fam::FormerFilingMark(doc::kFamilyUnit - 1).set(f100::record(earlier.data(), f100::Family), 1);
  ASSERT_TRUE(assembly->Store().WriteRow(kIncome, store::kKindForm100, 'C', earlier));
  EXPECT_NE(Marks().find('F'), std::string::npos) << "filed by an earlier version";
  script.push_back(Choose(kIncome));
  Trigger(ID_FILE_OPEN);
  ASSERT_NE(Current(), nullptr) << "opened";
  ExpectNoDateShown("filed by an earlier version");
  EXPECT_FALSE(Current()->IsModified()) << "showing it changes nothing the user did";
  testfix::AnnounceAll(Current()->Document().Model());
  Trigger(ID_FILE_SAVE);
  const std::vector<std::uint8_t> saved = StoredBlock(kIncome);
  EXPECT_EQ(f100::personal::FilingMark.get(f100::record(saved.data(), f100::Personal)), 1);
  EXPECT_EQ(fam::FormerFilingMark(doc::kFamilyUnit - 1).get(f100::record(saved.data(), f100::Family)), 0);
  Trigger(ID_FILE_CLOSE);
  EXPECT_NE(Marks().find('F'), std::string::npos) << "saved again";
}

}  // namespace
}  // namespace apptest::wiring
