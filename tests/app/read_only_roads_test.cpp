// The roads that only read a declaration leave it as it was: every page of both forms shown in every
// member's view with each annex dialog opened and cancelled, every member printed and filed (and
// each print and filing cancelled at each of its windows) leave the block and its stored row byte
// for byte as they were, but for what the program records of its own doing (the printed status,
// references renewed, the filing marks); a second print keeps the printed reference.
#include "wiring_fixture.h"

#include <QAbstractButton>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "blocks/form100.h"
#include "blocks/form100_a.h"
#include "blocks/form714.h"
#include "blocks/form714_sections.h"
#include "annex/deccomp_dlg.h"
#include "checks/avisos_model.h"
#include "ui/avisos_errores_dlg.h"
#include "data/doc/declaration_model.h"
#include "data/doc/renta_doc.h"
#include "forms/print/member_selection_dlg.h"
#include "forms/print/print_selection_dlg.h"
#include "forms/view/form_views.h"
#include "support/model_access.h"
#include "ui/box_field.h"
#include "ui/edit_ex.h"
#include "ui/edit_host.h"
#include "ui/template_dlg.h"

namespace apptest::wiring {
namespace {

// The block with the bytes the program keeps of its own doing cleared: each member's status,
// references and filing mark (form 100), the references, the printed mark and the filing mark
// (form 714).
std::vector<std::uint8_t> ReadOnlyRoadsUnkept(std::span<const std::uint8_t> block, bool form100) {
  std::vector<std::uint8_t> out(block.begin(), block.end());
  const auto clear = [&out](std::size_t record, std::size_t off, std::size_t width) {
    std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(record + off), width, std::uint8_t{0});
  };
  if (form100) {
    namespace fam = f100::family;
    for (std::size_t i = 0; i < 5; ++i) {
      clear(f100::Family.offset, fam::MemberStatus(i).off, 1);
      clear(f100::Family.offset, fam::ReferenceNumber(i).off, fam::ReferenceNumber(i).width);
      clear(f100::Family.offset, fam::ReferenceText(i).off, fam::ReferenceText(i).width);
    }
    clear(f100::Personal.offset, f100::personal::FilingMark.off, 1);
  } else {
    namespace per = f714::personal;
    clear(f714::Personal.offset, per::ReferenceNumber.off, per::ReferenceNumber.width);
    clear(f714::Personal.offset, per::ReferenceText.off, per::ReferenceText.width);
    clear(f714::Personal.offset, per::Printed.off, 1);
    clear(f714::Head.offset, f714::FilingMark.off, 1);
  }
  return out;
}

// The first offset at which two blocks differ, for a failure's message; -1 when none.
long ReadOnlyRoadsFirstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k)
    if (a[k] != b[k]) return static_cast<long>(k);
  return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

class ReadOnlyRoads : public WiringTest {
 protected:
  bool Form100() { return Current()->KindByte() == 2; }
  std::vector<std::uint8_t> Now() { return {Current()->Document().Block().begin(), Current()->Document().Block().end()}; }
  std::vector<std::uint8_t> Row() { return StoredBlock(Current()->Document().Key()); }

  // The block and its row as they stand, to be found again after a road.
  void Remember() {
    block_ = Now();
    row_ = Row();
    ASSERT_EQ(block_, row_) << "saved";
  }
  // The block and its row as remembered, byte for byte (`kept`: but for the program's records).
  void ExpectAsRemembered(const char* road, bool kept) {
    SCOPED_TRACE(road);
    const bool form100 = Form100();
    const auto view = [&](const std::vector<std::uint8_t>& b) { return kept ? ReadOnlyRoadsUnkept(b, form100) : b; };
    const std::vector<std::uint8_t> now = view(Now()), row = view(Row()), was = view(block_);
    EXPECT_EQ(ReadOnlyRoadsFirstDifference(now, was), -1) << "the block changed";
    EXPECT_EQ(ReadOnlyRoadsFirstDifference(row, view(row_)), -1) << "the stored row changed";
    EXPECT_EQ(ReadOnlyRoadsFirstDifference(Now(), Row()), -1) << "the stored row is not the open declaration";
    EXPECT_FALSE(Current()->IsModified());
  }

  // Every box of the page shown that names a dialog, opened with F7 and cancelled; how many opened.
  int CancelEveryAnnex() {
    forms::CFormView* page = Current()->View();
    int opened = 0;
    for (int i = 0; i < page->GetBoxCount(); ++i) {
      const CBoxField* box = page->GetBox(i);
      if (box->NombreVent.empty() || box->PintarEn == 2 || box->SoloLectur) continue;
      page->GoToBox(i);
      QCoreApplication::processEvents();
      if (page->EditedBox() != i || !page->Editor()) continue;
      // The dialogs of the program's own runner come through the script.
      const std::size_t queued = script.size();
      script.push_back([&opened](QDialog&) {
        ++opened;
        return static_cast<int>(QDialog::Rejected);
      });
      QTimer timer;
      timer.setInterval(0);
      QObject::connect(&timer, &QTimer::timeout, [&opened] {
        const QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        ++opened;
        auto* cancel = qobject_cast<QAbstractButton*>(ui::FindControl(modal, ui::IDCANCEL));
        if (cancel && cancel->isEnabled()) cancel->click();
        if (modal && modal->isVisible()) QTest::keyClick(modal, Qt::Key_Escape);
      });
      timer.start();
      QTest::keyClick(page->Editor(), Qt::Key_F7);
      QCoreApplication::processEvents();
      timer.stop();
      if (script.size() > queued) script.pop_back();
    }
    return opened;
  }

  // No box of the page shown is bound over the filing mark, in any member's slot: what the program
  // keeps of its own doing is never shown nor printed as a value.
  void ExpectNoBoxOverTheFilingMark() {
    forms::CFormView* page = Current()->View();
    const std::size_t mark = Form100() ? f100::Personal.offset + f100::personal::FilingMark.off
                                       : f714::Head.offset + f714::FilingMark.off;
    const doc::ByteTarget* declaration = &Current()->Document().Model();
    for (int i = 0; i < page->GetBoxCount(); ++i) {
      const doc::FieldRef& f = page->GetBox(i)->field;
      if (f.target != declaration) continue;
      const std::size_t end = f.offset + std::max<std::size_t>(f.width, 1) + f.stride * (f100::kMembers - 1);
      EXPECT_FALSE(f.offset <= mark && mark < end)
          << "page " << page->GetPageCode() << ", box " << i + 1 << ": bytes " << f.offset << " to " << end;
    }
  }

  // Every page of the form shown in the view of each of `views` (none: the view open), each
  // annex dialog opened and cancelled.
  void WalkEveryPage(int pages, std::initializer_list<int> views) {
    int opened = 0;
    const auto walk = [&] {
      for (int n = 1; n <= pages; ++n) {
        SCOPED_TRACE(testing::Message() << "page " << n);
        ASSERT_TRUE(Run({ShowPage(n)}));
        ExpectNoBoxOverTheFilingMark();
        opened += CancelEveryAnnex();
      }
    };
    if (views.size() == 0) walk();
    for (int view : views) {
      SCOPED_TRACE(testing::Message() << "view " << view);
      Trigger(view);
      walk();
    }
    EXPECT_GT(opened, 0) << "no annex dialog opened";
  }

  // A print of `member` (form 100; 0 for form 714's own) to a PDF file; its sheets.
  // The pages of a member printed before (both spouses print together when their results are
  // compensated) are all printed again.
  std::size_t PrintMember(int member, const std::string& name) {
    if (member) script.push_back(MemberTicked(member));
    const std::string path = (data.Path() / name).string();
    script.push_back(PagesThenPrint(path));
    Trigger(ID_FILE_PRINT);
    EXPECT_TRUE(script.empty());
    script.clear();
    return apptest::PdfSheets(path);
  }
  Step PagesThenPrint(const std::string& path) {
    return [this, path](QDialog& d) -> int {
      int answered = 0;
      if (apptest::AnswerOnTheWayToPrint(script, d, PagesThenPrint(path), answered)) return answered;
      if (auto* pages = dynamic_cast<forms::CSeleccionImpresionDlg*>(&d)) {
        EXPECT_TRUE(qxtest::ShowActive(pages));
        pages->Item<QAbstractButton>(ui::IDOK)->click();
        pages->hide();
        script.push_front(PagesThenPrint(path));
        return pages->result();
      }
      return apptest::PrintFlow(script, path)(d);
    };
  }
  // A print ended at its member dialog (form 100) or its printer dialog.
  void PrintCancelled(int member, bool atMember) {
    if (member) script.push_back(MemberTicked(member, atMember));
    if (!atMember || !member)
      script.push_back(apptest::AfterPrintQuestions(script, [](QDialog&) { return static_cast<int>(QDialog::Rejected); }));
    Trigger(ID_FILE_PRINT);
    EXPECT_TRUE(script.empty());
    script.clear();
  }
  // A print of a member printed before ended at its page choice.
  void PrintCancelledAtPages(int member) {
    bool offered = false;
    script.push_back(MemberTicked(member));
    script.push_back(apptest::AfterPrintQuestions(script, apptest::PageChoice(offered, true)));
    Trigger(ID_FILE_PRINT);
    EXPECT_TRUE(offered) << "printed before: its pages are offered";
    EXPECT_TRUE(script.empty());
    script.clear();
  }
  // A filing of `member` (form 100; 0 for form 714's own) to a file, or ended at its member dialog
  // or its filing dialog.
  enum class Filing { Finished, AtMember, AtFile };
  void FileMember(int member, Filing how, const std::string& name) {
    if (member) script.push_back(MemberTicked(member, how == Filing::AtMember));
    if (how != Filing::AtMember || !member)
      script.push_back(FilingNamed((data.Path() / name).string(), false, how == Filing::Finished));
    Trigger(ID_FILE_SEND);
    EXPECT_TRUE(script.empty());
    script.clear();
    EXPECT_EQ(std::filesystem::exists(data.Path() / name), how == Filing::Finished) << name;
  }

  std::size_t Coded(const char* code) {
    return static_cast<std::size_t>(std::count_if(messages.begin(), messages.end(),
                                                  [code](const app::ShellMessage& m) { return m.code == QLatin1String(code); }));
  }

  std::vector<std::uint8_t> block_, row_;
};

TEST_F(ReadOnlyRoads, AJointIncomeTaxReturnIsOnlyReadByShowingPrintingAndFiling) {
  CreateIncome(kIncome);
  Start();
  ASSERT_NE(Current(), nullptr);
  ReopenAsCouple([](std::uint8_t* block) {
    // The spouse identified too: each spouse's own return is printed and filed.
    f100::family::HolderNif(doc::kSpouse - 1).set(f100::record(block, f100::Family), "87654321X");
    f100::sec_a::Holder.set(f100::record(block, f100::SectionA), 2);
    f100::sec_a::MoneyPay.set(f100::record(block, f100::SectionA), 21347.33);
  });
  ASSERT_NE(Current(), nullptr);
  ASSERT_TRUE(Seen().HouseholdHasSeveralHolders());
  ASSERT_FALSE(Current()->IsModified());
  Remember();

  WalkEveryPage(17, {ID_MEMBER_FAMILY, ID_MEMBER_DECLARANT, ID_MEMBER_SPOUSE});
  ExpectAsRemembered("every page shown, every annex cancelled", false);

  auto* renta = dynamic_cast<doc::CRentaDoc*>(&Current()->Document());
  ASSERT_NE(renta, nullptr);
  Trigger(ID_MEMBER_DECLARANT);
  // The member dialog validates the member ticked, which saves the declaration.
  for (int member : {doc::kDeclarant, doc::kSpouse}) {
    SCOPED_TRACE(testing::Message() << "member " << member);
    PrintCancelled(member, true);
    ExpectAsRemembered("a print cancelled at the member dialog", true);
    PrintCancelled(member, false);
    ExpectAsRemembered("a print cancelled at the printer dialog", true);
    FileMember(member, Filing::AtMember, "cancelled.100");
    ExpectAsRemembered("a filing cancelled at the member dialog", true);
    FileMember(member, Filing::AtFile, "cancelled.100");
    ExpectAsRemembered("a filing cancelled at the filing dialog", true);
    EXPECT_GT(PrintMember(member, "member" + std::to_string(member) + ".pdf"), 0u);
    ExpectAsRemembered("printed", true);
    FileMember(member, Filing::Finished, "member" + std::to_string(member) + ".100");
    ExpectAsRemembered("filed", true);
  }

  EXPECT_EQ(renta->MemberStatus(doc::kDeclarant), 1);

  // Each member printed before, its print ended at the page choice from each view: the member
  // shown is shown again, with the declaration as it was.
  for (int view : {ID_MEMBER_FAMILY, ID_MEMBER_DECLARANT, ID_MEMBER_SPOUSE})
    for (int member : {doc::kDeclarant, doc::kSpouse}) {
      SCOPED_TRACE(testing::Message() << "view " << view << ", member " << member);
      Trigger(view);
      const int shown = renta->ShownMember();
      Remember();
      PrintCancelledAtPages(member);
      EXPECT_EQ(renta->ShownMember(), shown);
      ExpectAsRemembered("a print cancelled at the page choice", true);
    }
  Trigger(ID_MEMBER_DECLARANT);
  Remember();

  // A second print of a member printed before: its pages offered, the same reference, no sheet to
  // replace.
  const std::string reference(f100::family::ReferenceNumber(doc::kDeclarant - 1).raw(f100::record(Now().data(), f100::Family)));
  messages.clear();
  bool offered = false;
  script.push_back(MemberTicked(doc::kDeclarant));
  script.push_back(apptest::AfterPrintQuestions(script, apptest::PageChoice(offered)));
  EXPECT_GT(PrintToPdf((data.Path() / "again.pdf").string()), 0u);
  EXPECT_TRUE(offered) << "printed before: its pages are offered";
  EXPECT_EQ(Coded("WIN026"), 0u);
  EXPECT_EQ(std::string(f100::family::ReferenceNumber(doc::kDeclarant - 1).raw(f100::record(Now().data(), f100::Family))),
            reference);
  ExpectAsRemembered("printed again", true);
}

// A complementary return whose findings stop its filing: the findings window cancelled leaves the
// declaration and its row as they were but for the references the validation's save renews.
TEST_F(ReadOnlyRoads, AComplementaryReturnsFilingStoppedAtTheFindingsLeavesItAsItWas) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Salary(21347.333), Writes("a complementary return", [](std::uint8_t* block) {
                     // The declarant's return complements an earlier one that paid 250.
                     block[annex::deccomp::kMarks + 1] = 1;
                     blocks::F64{annex::deccomp::kToPay + 8}.set(block, 250.0);
                   })}));
  Current()->Document().Calculate(1);
  testfix::AnnounceAll(Current()->Document().Model());
  Trigger(ID_FILE_SAVE);
  Remember();
  // The salary's page shows the amount rounded to its box.
  ASSERT_TRUE(Run({ShowPage(2, 202)}));
  ExpectAsRemembered("the salary's page shown", false);
  int windows = 0;
  script.push_back(MemberTicked(doc::kDeclarant));
  script.push_back([&windows](QDialog& d) {
    auto* findings = dynamic_cast<checks::CAvisosErroresDlg*>(&d);
    if (!findings) return static_cast<int>(QDialog::Rejected);  // no findings: the filing dialog, cancelled
    ++windows;
    findings->show();
    QTest::mouseClick(static_cast<QAbstractButton*>(findings->Control(checks::CAvisosErroresDlg::kIdCancel)),
                      Qt::LeftButton);
    findings->hide();
    return findings->result();
  });
  Trigger(ID_FILE_SEND);
  EXPECT_TRUE(script.empty());
  script.clear();
  EXPECT_EQ(windows, 1) << "the findings stop the filing";
  ExpectAsRemembered("the filing stopped at the findings window", true);
}

TEST_F(ReadOnlyRoads, AWealthTaxReturnIsOnlyReadByShowingPrintingAndFiling) {
  namespace sec = f714::sections;
  ASSERT_TRUE(Run({NewWealthTax(kWealth), Writes("identified", IdentifyWealthTaxpayer),
                   Writes("amounts a box shows rounded", [](std::uint8_t* block) {
                     sec::E.table.amount(0).set(f714::record(block, f714::SectionE), 1234.567);
                     sec::I.table.amount(0).set(f714::record(block, f714::SectionI), 98.7654);
                   })}));
  // Saved as calculated: a new declaration's first save stores it as typed.
  Current()->Document().Calculate(1);
  testfix::AnnounceAll(Current()->Document().Model());
  Trigger(ID_FILE_SAVE);
  // The totals and the summary carry the amounts unrounded: a road that kept what a box shows
  // would change them.
  const std::uint8_t* block = Current()->Document().Block().data();
  const auto rounds = [](double v) { return std::round(v * 100.0) / 100.0 != v; };
  ASSERT_TRUE(rounds(sec::E.table.total.get(f714::record(block, f714::SectionE))));
  ASSERT_TRUE(rounds(sec::I.table.total.get(f714::record(block, f714::SectionI))));
  ASSERT_TRUE(rounds(sec::E.slot.get(f714::record(block, f714::Summary))));
  Remember();

  WalkEveryPage(11, {});
  ExpectAsRemembered("every page shown, every annex cancelled", false);

  PrintCancelled(0, false);
  ExpectAsRemembered("a print cancelled at the printer dialog", true);
  FileMember(0, Filing::AtFile, "cancelled.714");
  ExpectAsRemembered("a filing cancelled at the filing dialog", true);
  EXPECT_GT(PrintMember(0, "wealth.pdf"), 0u);
  ExpectAsRemembered("printed", true);
  FileMember(0, Filing::Finished, "wealth.714");
  ExpectAsRemembered("filed", true);

  const std::string reference(f714::personal::ReferenceNumber.raw(f714::record(Now().data(), f714::Personal)));
  messages.clear();
  bool offered = false;
  // Form 714 chooses its printer first, then validates, then offers the pages printed before.
  const std::string again = (data.Path() / "again.pdf").string();
  script.push_back([again](QDialog& d) {
    auto* dialog = dynamic_cast<QPrintDialog*>(&d);
    if (!dialog) {
      ADD_FAILURE() << "the printer dialog was awaited, not " << d.metaObject()->className();
      return static_cast<int>(QDialog::Rejected);
    }
    dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog->printer()->setOutputFileName(QString::fromStdString(again));
    return static_cast<int>(QDialog::Accepted);
  });
  script.push_back(apptest::AfterPrintQuestions(script, apptest::PageChoice(offered)));
  script.push_back(apptest::Reminder(script));
  Trigger(ID_FILE_PRINT);
  EXPECT_TRUE(script.empty());
  script.clear();
  EXPECT_GT(apptest::PdfSheets(again), 0u);
  EXPECT_TRUE(offered) << "printed before: its pages are offered";
  EXPECT_EQ(Coded("WIN026"), 0u);
  EXPECT_EQ(std::string(f714::personal::ReferenceNumber.raw(f714::record(Now().data(), f714::Personal))), reference);
  ExpectAsRemembered("printed again", true);
}

}  // namespace
}  // namespace apptest::wiring
