// Prints of a household's members: the member dialog and its findings, both spouses in one job,
// the paper copy of a filed declaration and the tax-assignment question on the way.
#include "wiring_fixture.h"

#include <QAbstractButton>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "annex/asignacion_tributaria_dlg.h"
#include "blocks/form100_a.h"
#include "blocks/form100_n.h"
#include "blocks/form100_result.h"
#include "blocks/form714.h"
#include "blocks/form714_sections.h"
#include "checks/avisos_model.h"
#include "data/doc/doc714.h"
#include "data/doc/renta_doc.h"
#include "forms/page_positions.h"
#include "forms/pages/ord017.h"
#include "forms/print/declaration_print.h"
#include "forms/print/member_selection_dlg.h"
#include "forms/print/print_selection_dlg.h"
#include "forms/view/form_views.h"
#include "platform/strings.h"
#include "ui/grid/rejilla_ctrl.h"
#include "support/model_access.h"

namespace apptest::wiring {
namespace {

// Findings stop a print: the window opens in the print's place. Its print button goes on with the
// print of the member chosen (no second member dialog, no second validation); closing it prints
// nothing.
TEST_F(WiringTest, FindingsStopAPrintAndTheWindowsPrintButtonPrintsTheChosenMember) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  auto* renta = dynamic_cast<doc::CRentaDoc*>(&Current()->Document());
  ASSERT_NE(renta, nullptr);
  // The declarant's NIF missing: an error.
  std::uint8_t* family = f100::record(testfix::RawBlock(*renta).data(), f100::Family);
  f100::family::HolderNif(1).set(family, std::string(9, ' '));
  const std::string path = (data.Path() / "renta.pdf").string();
  int windows = 0;
  // The window answered by its own buttons: "Cancelar", or the print button.
  const auto findings = [&](bool print) {
    return [&, print](QDialog& d) {
      auto& dlg = dynamic_cast<checks::CAvisosErroresDlg&>(d);
      ++windows;
      EXPECT_FALSE(dlg.Model().Rows().empty());
      EXPECT_EQ(dlg.Control(checks::CAvisosErroresDlg::kIdPrint)->isEnabled(), Current()->LastValidation() == 0)
          << "printing is offered past warnings only";
      if (print) return apptest::PressFindingsButton(d);
      dlg.show();
      QTest::mouseClick(static_cast<QAbstractButton*>(dlg.Control(checks::CAvisosErroresDlg::kIdCancel)), Qt::LeftButton);
      dlg.hide();
      return dlg.result();
    };
  };
  script.push_back(MemberProposed());
  script.push_back(findings(false));
  Trigger(ID_FILE_PRINT);
  EXPECT_TRUE(script.empty());
  EXPECT_EQ(windows, 1);
  EXPECT_FALSE(std::filesystem::exists(path)) << "nothing printed";
  EXPECT_EQ(renta->MemberStatus(doc::kDeclarant), 0);

  // The NIF typed back, warnings remain: the window's print button goes on with the print; the
  // member is not asked for again.
  f100::family::HolderNif(1).set(family, "12345678Z");
  script.push_back(MemberProposed());
  script.push_back(findings(true));
  // No income: the summary sheet, page 1, pages 9 to 12 (the personal minimum and the liquidation)
  // and the payment document.
  EXPECT_EQ(PrintToPdf(path), SheetsCounted(100, 8));
  EXPECT_EQ(windows, 2) << "validated once";
  EXPECT_EQ(renta->MemberStatus(doc::kDeclarant), 1);
}

// "Tiene errores" in the member dialog speaks of the member ticked, not of the one the window
// shows: one spouse without a NIF, the other complete; both ways round, for a print and a filing.
TEST_F(WiringTest, TheMemberDialogJudgesErrorsOnTheMemberTicked) {
  namespace fam = f100::family;
  using D = forms::CSeleccionDeclaracionImprimirDlg;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  struct Case {
    int faulty;  // the member without a NIF
    int clean;
  };
  for (const Case c : {Case{doc::kSpouse, doc::kDeclarant}, Case{doc::kDeclarant, doc::kSpouse}}) {
    SCOPED_TRACE(testing::Message() << "member without a NIF: " << c.faulty);
    ReopenAsCouple([&](std::uint8_t* block) {
      std::uint8_t* family = f100::record(block, f100::Family);
      fam::HolderNif(static_cast<std::size_t>(c.clean - 1)).set(family, c.clean == doc::kDeclarant ? "12345678Z" : "87654321X");
      fam::HolderNif(static_cast<std::size_t>(c.faulty - 1)).set(family, "");
      // Both names of each household, so that only the missing NIF is an error.
      for (const int m : {doc::kDeclarant, doc::kSpouse}) {
        const auto h = static_cast<std::size_t>(m - 1);
        const bool declarant = m == doc::kDeclarant;
        fam::HolderSurname1(h).set(family, declarant ? "GARCIA" : "MARTIN");
        fam::HolderGivenName(h).set(family, declarant ? "ANA" : "EVA");
        fam::SpouseSurname1(h).set(family, declarant ? "MARTIN" : "GARCIA");
        fam::SpouseGivenName(h).set(family, declarant ? "EVA" : "ANA");
      }
    });
    ASSERT_NE(Current(), nullptr);
    auto& renta = dynamic_cast<doc::CRentaDoc&>(Current()->Document());
    // The window shows the member with errors while the other is chosen, and the reverse.
    for (const int command : {ID_FILE_PRINT, ID_FILE_SEND}) {
      SCOPED_TRACE(command == ID_FILE_PRINT ? "print" : "filing");
      Trigger(c.faulty == doc::kSpouse ? ID_MEMBER_SPOUSE : ID_MEMBER_DECLARANT);
      ASSERT_EQ(renta.ShownMember(), c.faulty);
      bool looked = false;
      script.push_back([&](QDialog& d) {
        auto* member = dynamic_cast<D*>(&d);
        if (!member) {
          ADD_FAILURE() << "not the member dialog: " << d.metaObject()->className();
          return static_cast<int>(QDialog::Rejected);
        }
        D& select = *member;
        EXPECT_TRUE(qxtest::ShowActive(&select));
        QWidget* text = select.GetDlgItem(D::kErrorsText);
        auto* individual = select.Item<QAbstractButton>(D::kIndividual);
        if (!text || !individual) {
          ADD_FAILURE() << "the dialog's errors text and individual choice";
          return static_cast<int>(QDialog::Rejected);
        }
        if (!individual->isChecked()) individual->click();
        auto tick = [&](int member) {
          auto* radio = select.Item<QAbstractButton>(member == doc::kDeclarant ? D::kDeclarant : D::kSpouse);
          ASSERT_NE(radio, nullptr);
          EXPECT_TRUE(radio->isEnabled() && !radio->isHidden()) << "member " << member;
          radio->click();
        };
        tick(c.clean);
        EXPECT_TRUE(text->isHidden()) << "the member ticked has no errors";
        tick(c.faulty);
        EXPECT_FALSE(text->isHidden()) << "the member ticked has errors";
        tick(c.clean);
        EXPECT_TRUE(text->isHidden());
        looked = true;
        select.Item<QAbstractButton>(ui::IDCANCEL)->click();
        select.hide();
        return select.result();
      });
      Trigger(command);
      EXPECT_TRUE(looked);
      EXPECT_TRUE(script.empty());
      script.clear();
    }
  }
}

// Spouses whose results are compensated print both declarations in one job: the declarant's
// copies, then the spouse's, each with its own identity; both are marked printed and counted.
TEST_F(WiringTest, TheDeclarantAndSpousePrintBothDeclarationsInOneJob) {
  namespace fam = f100::family;
  CreateIncome(kIncome);
  CRentaApp& a = Start();
  ASSERT_NE(Current(), nullptr);
  ReopenAsCouple([](std::uint8_t* block) {
    fam::HolderNif(doc::kSpouse - 1).set(f100::record(block, f100::Family), "87654321X");
    // The declarant pays, the spouse is refunded: they may ask for suspension and waiver.
    DeclarantPaysSpouseIsRefunded(block);
    f100::summary::SuspensionRequest.set(f100::record(block, f100::Summary), 1);
    f100::summary::WaiverRequest.set(f100::record(block, f100::Summary), 1);
    SpouseWaivesIntoAnAccount(block);
  });
  ASSERT_NE(Current(), nullptr);
  auto& renta = dynamic_cast<doc::CRentaDoc&>(Current()->Document());
  Trigger(ID_MEMBER_DECLARANT);
  ASSERT_EQ(Seen().ShownMember(), doc::kDeclarant);
  ASSERT_EQ(f100::summary::SuspensionRequest.get(f100::record(renta.Block().data(), f100::Summary)), 1)
      << "the results keep the request";

  script.push_back([](QDialog& d) {
    auto& select = dynamic_cast<forms::CSeleccionDeclaracionImprimirDlg&>(d);
    EXPECT_TRUE(qxtest::ShowActive(&select));
    EXPECT_EQ(select.Item<QAbstractButton>(forms::CSeleccionDeclaracionImprimirDlg::kDeclarant)->text(),
              platform::LoadString(306));
    select.Item<QAbstractButton>(ui::IDOK)->click();
    select.hide();
    EXPECT_EQ(select.member, 6);
    return select.result();
  });
  const std::string path = (data.Path() / "ambos.pdf").string();
  const std::size_t sheets = PrintToPdf(path);
  EXPECT_EQ(Seen().ShownMember(), doc::kDeclarant) << "the shown member is restored";
  // Two declarations, each with its copies: each spouse's summary sheet, page 1, page 2 (the
  // salary), pages 9 to 12, page 13 (the declarant's suspended payment, the spouse's waived refund
  // and its account) and payment document.
  EXPECT_EQ(sheets, SheetsCounted(100, 10) + SheetsCounted(100, 10)) << "two declarations, each with its copies";
  EXPECT_EQ(renta.MemberStatus(doc::kDeclarant), 1);
  EXPECT_EQ(renta.MemberStatus(doc::kSpouse), 1);
  EXPECT_EQ(Seen().ShownMember(), doc::kDeclarant) << "the shown member is restored";
  db::CAdoRecordset counters;
  counters.Open("CONTADORES", &a.Databases().Declarations(), db::Filter::Eq("MODELO", std::int64_t{100}));
  EXPECT_EQ(counters.GetFieldText("IMPRESOS"), "2");
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (!pdftotext.isEmpty()) {
    QProcess extract;
    extract.start(pdftotext, {QString::fromStdString(path), QStringLiteral("-")});
    ASSERT_TRUE(extract.waitForFinished(-1));
    const QString text = QString::fromUtf8(extract.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("12345678Z")));
    EXPECT_TRUE(text.contains(QStringLiteral("87654321X"))) << "the spouse's declaration";
  }
}

// Spouses whose results may be compensated: the mark ticked on the declarant's page 17, the member
// dialog offers "Declarante y cónyuge" in place of the declarant and the spouse, and that choice
// prints both declarations in one job, each marked printed; nothing is withdrawn on the way.
TEST_F(WiringTest, TheCompensationMarkTickedOnPage17PrintsBothSpousesInOneJob) {
  namespace fam = f100::family;
  using D = forms::CSeleccionDeclaracionImprimirDlg;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  ReopenAsCouple([](std::uint8_t* block) {
    std::uint8_t* family = f100::record(block, f100::Family);
    fam::HolderNif(doc::kSpouse - 1).set(family, "87654321X");
    // The declarant pays, the spouse is refunded; both answered the tax-assignment question.
    fam::NoAssignment(doc::kDeclarant).set(family, 1);
    fam::NoAssignment(doc::kSpouse).set(family, 1);
    DeclarantPaysSpouseIsRefunded(block);
  });
  ASSERT_NE(Current(), nullptr);
  auto& renta = dynamic_cast<doc::CRentaDoc&>(Current()->Document());
  Trigger(ID_MEMBER_DECLARANT);
  Trigger(ID_LAST_PAGE);
  forms::CFormView* page = Current()->View();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->GetPageClassName(), "ORD017");
  const int mark = forms::boxes::ORD017::COMPENSA;
  ASSERT_EQ(page->GetBox(mark - 1)->SoloLectur, 0) << "the mark is open to spouses with opposite results";
  ASSERT_TRUE(Run({EditBox(mark - 1)}));
  QTest::keyClick(page->Editor(), Qt::Key_X);
  QTest::keyClick(page->Editor(), Qt::Key_Tab);
  for (const app::ShellMessage& m : messages) EXPECT_NE(m.code, QStringLiteral("100R025")) << "the spouses' views take the mark";
  ASSERT_EQ(f100::summary::SuspensionRequest.get(f100::record(renta.Block().data(), f100::Summary)), 1);
  // The spouse who now gives up the refund names the account it asks for.
  SpouseWaivesIntoAnAccount(Block());

  messages.clear();
  script.push_back([](QDialog& d) {
    auto& select = dynamic_cast<D&>(d);
    EXPECT_TRUE(qxtest::ShowActive(&select));
    auto* both = select.Item<QAbstractButton>(D::kDeclarant);
    EXPECT_EQ(both->text(), platform::LoadString(306));
    EXPECT_FALSE(select.GetDlgItem(D::kSpouse)->isVisible()) << "the spouse goes with the declarant";
    QTest::mouseClick(both, Qt::LeftButton, {}, QPoint(6, both->height() / 2));
    select.Item<QAbstractButton>(ui::IDOK)->click();
    select.hide();
    EXPECT_EQ(select.member, 6);
    return select.result();
  });
  const std::size_t sheets = PrintToPdf((data.Path() / "compensados.pdf").string());
  // As above: each spouse's declaration carries page 13, the suspension and the waiver.
  EXPECT_EQ(sheets, SheetsCounted(100, 10) + SheetsCounted(100, 10)) << "two declarations, each with its copies";
  EXPECT_EQ(renta.MemberStatus(doc::kDeclarant), 1);
  EXPECT_EQ(renta.MemberStatus(doc::kSpouse), 1);
  for (const app::ShellMessage& m : messages) EXPECT_NE(m.code, QStringLiteral("100R067")) << "nothing withdrawn";
}

// The paper copy asked for with a filing: the member dialog shows the filed member, fixed and
// without the extra copy; one copy is printed, not validated again, with no reminder, and the
// member's printed status is left as it was.
TEST_F(WiringTest, ThePaperCopyOfAFiledDeclarationPrintsOneCopyOfTheFiledMember) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  auto* renta = dynamic_cast<doc::CRentaDoc*>(&Current()->Document());
  ASSERT_NE(renta, nullptr);
  const std::string file = (data.Path() / "12345678.100").string();
  const std::string pdf = (data.Path() / "copia.pdf").string();
  script.push_back(MemberProposed());
  script.push_back(FilingNamed(file, true));
  script.push_back([](QDialog& d) {
    using D = forms::CSeleccionDeclaracionImprimirDlg;
    auto& select = dynamic_cast<D&>(d);
    EXPECT_TRUE(qxtest::ShowActive(&select));
    EXPECT_TRUE(select.Item<QAbstractButton>(D::kDeclarant)->isChecked());
    for (int id : {D::kJoint, D::kIndividual, D::kDeclarant}) EXPECT_FALSE(select.GetDlgItem(id)->isEnabled()) << id;
    EXPECT_TRUE(select.GetDlgItem(D::kExtraCopy)->isHidden());
    select.Item<QAbstractButton>(ui::IDOK)->click();
    select.hide();
    return select.result();
  });
  script.push_back([pdf](QDialog& d) {
    auto& dialog = dynamic_cast<QPrintDialog&>(d);
    dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog.printer()->setOutputFileName(QString::fromStdString(pdf));
    return static_cast<int>(QDialog::Accepted);
  });
  Trigger(ID_FILE_SEND);
  EXPECT_TRUE(script.empty()) << "no reminder";
  EXPECT_TRUE(std::filesystem::exists(file));
  // No income: the summary sheet, page 1, pages 9 to 12 and the payment document.
  EXPECT_EQ(apptest::PdfSheets(pdf), apptest::SheetsCounted(100, 8, false, true));
  EXPECT_EQ(renta->MemberStatus(doc::kDeclarant), 0) << "a paper copy does not mark the member printed";
  // Nor does it carry the reference code: the payment document leaves it out.
  const std::string code = renta->GetReferenceText(doc::kDeclarant - 1);
  ASSERT_FALSE(code.empty());
  forms::PrintJob job;
  job.kind = 2;
  job.pages = forms::PagesInUse(*Current(), 2);
  job.internet = true;
  const auto planned = forms::PlannedSheets(job);
  for (std::size_t i = 0; i < planned.size(); ++i)
    if (planned[i].page == 217) {
      EXPECT_FALSE(PdfSheetText(pdf, static_cast<int>(i) + 1).contains(QString::fromStdString(code)));
    }
}

// The declarant's return with no tax-assignment answer, and the identity and address whose
// absence are findings that stop a print or a filing.
void LeaveTheTaxAssignmentUnanswered(std::span<std::uint8_t> block) {
  namespace fam = f100::family;
  std::uint8_t* family = f100::record(block.data(), f100::Family);
  fam::ChurchTaxBox(doc::kDeclarant).set(family, 0);
  fam::SocialPurposeBox(doc::kDeclarant).set(family, 0);
  fam::NoAssignment(doc::kDeclarant).set(family, 0);
  fam::HolderNif(doc::kDeclarant - 1).set(family, "12345678Z");
  fam::HolderSurname1(doc::kDeclarant - 1).set(family, "GARCIA");
  fam::HolderGivenName(doc::kDeclarant - 1).set(family, "ANA");
  block[1058 + 20 * doc::kDeclarant] = 'C';
  block[1060 + 3 * doc::kDeclarant] = '1';
}

// A filing with its paper copy asks the tax-assignment question once: the print that follows
// the file does not ask it again, whether or not the validation had findings.
TEST_F(WiringTest, AFilingWithItsPaperCopyAsksTheTaxAssignmentOnce) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  LeaveTheTaxAssignmentUnanswered(testfix::RawBlock(Current()->Document()));
  const std::string file = (data.Path() / "12345678.100").string();
  const std::string pdf = (data.Path() / "copia.pdf").string();
  int asked = 0, printers = 0;
  // Every dialog up to the print dialog, the last of a paper copy (which has no reminder).
  std::function<int(QDialog&)> answer = [&](QDialog& d) -> int {
    if (!dynamic_cast<QPrintDialog*>(&d)) script.push_front(answer);
    if (auto* assignment = dynamic_cast<CAsignacionTributariaDlg*>(&d)) {
      ++asked;
      assignment->show();
      QTest::keyClick(assignment->GetDlgItem(CAsignacionTributariaDlg::kMarkNoneId), Qt::Key_Escape);
      assignment->hide();
      return assignment->result();
    }
    if (auto* findings = dynamic_cast<checks::CAvisosErroresDlg*>(&d)) {
      // Warnings only: the window's own button writes the file.
      findings->show();
      auto* write = qobject_cast<QAbstractButton*>(findings->Control(checks::CAvisosErroresDlg::kIdPrint));
      EXPECT_TRUE(write && write->isEnabled());
      if (write) write->click();
      findings->hide();
      return findings->result();
    }
    if (dynamic_cast<forms::CDlgInternet*>(&d)) return apptest::FillFilingDialog(d, file, true);
    if (auto* select = dynamic_cast<forms::CSeleccionDeclaracionImprimirDlg*>(&d)) {
      EXPECT_TRUE(qxtest::ShowActive(select));
      select->Item<QAbstractButton>(ui::IDOK)->click();
      select->hide();
      return select->result();
    }
    if (auto* dialog = dynamic_cast<QPrintDialog*>(&d)) {
      ++printers;
      dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
      dialog->printer()->setOutputFileName(QString::fromStdString(pdf));
      return static_cast<int>(QDialog::Accepted);
    }
    ADD_FAILURE() << "an unexpected dialog: " << d.metaObject()->className();
    return static_cast<int>(QDialog::Rejected);
  };
  script.push_back(answer);
  Trigger(ID_FILE_SEND);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(printers, 1) << "the paper copy printed";
  EXPECT_GT(apptest::PdfSheets(pdf), 0u);
  EXPECT_EQ(asked, 1) << "the question asked once for the filing and its paper copy";
}

}  // namespace
}  // namespace apptest::wiring

namespace apptest::wiring {
namespace {

// "Deseo marcarla(s) ahora" ends the print with no print dialog and goes to the first of the
// marks asked about, the church's on page 1: its editor open, the box in sight.
TEST_F(WiringTest, MarkingTheTaxAssignmentNowGoesToTheChurchBoxInSight) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), ShowPage(2, 202)}));
  LeaveTheTaxAssignmentUnanswered(testfix::RawBlock(Current()->Document()));
  int asked = 0;
  std::function<int(QDialog&)> answer = [&](QDialog& d) -> int {
    if (auto* assignment = dynamic_cast<CAsignacionTributariaDlg*>(&d)) {
      ++asked;
      EXPECT_TRUE(qxtest::ShowActive(assignment));
      QWidget* now = assignment->GetDlgItem(CAsignacionTributariaDlg::kMarkNowId);
      now->setFocus();
      QTest::keyClick(now, Qt::Key_X);
      auto* ok = assignment->Item<QAbstractButton>(ui::IDOK);
      EXPECT_TRUE(ok->isEnabled());
      QTest::mouseClick(ok, Qt::LeftButton);
      assignment->hide();
      return assignment->result();
    }
    if (auto* findings = dynamic_cast<checks::CAvisosErroresDlg*>(&d)) {
      // Warnings only: the window's own button prints, asking the question on the way.
      script.push_front(answer);
      findings->show();
      auto* print = qobject_cast<QAbstractButton*>(findings->Control(checks::CAvisosErroresDlg::kIdPrint));
      EXPECT_TRUE(print && print->isEnabled());
      if (print) QTest::mouseClick(print, Qt::LeftButton);
      findings->hide();
      return findings->result();
    }
    int answered = 0;
    if (apptest::AnswerBeforePrintDialog(d, answered)) {
      script.push_front(answer);
      return answered;
    }
    ADD_FAILURE() << "an unexpected dialog: " << d.metaObject()->className();
    return static_cast<int>(QDialog::Rejected);
  };
  script.push_back(answer);
  Trigger(ID_FILE_PRINT);
  EXPECT_EQ(asked, 1);
  script.clear();
  const int church = forms::boxes::ORD001::IGLESIA - 1;
  ASSERT_TRUE(Settle([&] { return Page() && Page()->GetPageCode() == 201 && Page()->EditedBox() == church; }))
      << "page " << (Page() ? Page()->GetPageCode() : 0) << ", box " << (Page() ? Page()->EditedBox() + 1 : 0);
  forms::CFormView* page = Page();
  const QRect area = page->GetBox(church)->Area().translated(-page->ScrollPosition());
  EXPECT_TRUE(page->viewport()->rect().contains(area)) << "the church box is off the page window";
}

}  // namespace
}  // namespace apptest::wiring
