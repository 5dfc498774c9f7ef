// The scripted answers of a print through the program: the dialogs it may show before its print
// dialog are answered so that it goes on, the print dialog writes a PDF file, the reminder is read.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTest>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <sys/stat.h>

#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "annex/asignacion_tributaria_dlg.h"
#include "app/declaration_document.h"
#include "blocks/form100.h"
#include "blocks/form100_a.h"
#include "blocks/form100_import.h"
#include "blocks/form100_n.h"
#include "blocks/form714.h"
#include "checks/avisos_model.h"
#include "forms/filing/filing_dialogs.h"
#include "forms/print/declaration_print.h"
#include "forms/print/member_selection_dlg.h"
#include "forms/print/print_selection_dlg.h"
#include "support/ui_helpers.h"
#include "support/window_manager.h"
#include "ui/avisos_errores_dlg.h"

namespace apptest {

// A holder identified as a user does on page 1 (surname, name, street and province): what the
// findings window wants before it lets a return be printed or filed. Form 100, member `member`.
inline void IdentifyMember(std::uint8_t* block, int member) {
  std::uint8_t* family = f100::record(block, f100::Family);
  const int h = member - 1;
  f100::family::HolderSurname1(h).set(family, "LOPEZ");
  f100::family::HolderGivenName(h).set(family, "JOSE");
  // The street of the member's address (page 1's box 6; without it WIN016) and its province (box
  // 12; without it or a country, WIN019; a name that is no province's, 100R159).
  f100::family::FirstIdentity.street(h).set(family, "MAYOR");
  f100::family::FirstIdentity.province(h).set(family, "CASTELLON");
}

inline void IdentifyDeclarant(std::uint8_t* block) { IdentifyMember(block, doc::kDeclarant); }

// A first child of the household with a return of its own: its NIF, identified as IdentifyMember
// does, the community of the household's members to child 1, and the descendant marked child 1.
inline void AddFirstChild(std::uint8_t* block) {
  namespace desc = f100::family::descendant;
  std::uint8_t* family = f100::record(block, f100::Family);
  f100::family::HolderNif(doc::kChild1 - 1).set(family, "11111111H");
  IdentifyMember(block, doc::kChild1);
  std::uint8_t* personal = f100::record(block, f100::Personal);
  for (int m = doc::kFamilyUnit; m <= doc::kChild1; ++m) f100::personal::communityCode(m).set(personal, "01");
  desc::GivenName(0).set(family, "JOSE");
  desc::Surname1(0).set(family, "LOPEZ");
  desc::BirthDate(0).set(family, "01012000");
  desc::Child1Mark(0).set(family, 1);
}

// Form 714: the NIF too, the street kind, the province (box 16; without it, 714R007) and the
// community of residence.
inline void IdentifyWealthTaxpayer(std::uint8_t* block) {
  std::uint8_t* personal = f714::record(block, f714::Personal);
  f714::personal::Nif.set(personal, "87654321X");
  f714::personal::Surname1.set(personal, "ALVAREZ");
  f714::personal::GivenName.set(personal, "ANA");
  f714::personal::StreetKind.set(personal, "CL");
  blocks::Text{144, 20}.set(personal, "MAYOR");
  f714::personal::Province.set(personal, "CASTELLON");
  f714::personal::Region.set(personal, "01");
}

// The refunded spouse who gives up the refund for the other's payment names the account page 13
// asks for (the findings window wants it before the print).
inline void SpouseWaivesIntoAnAccount(std::uint8_t* block) {
  namespace sn = f100::sec_n;
  std::uint8_t* n = f100::record(block, f100::SectionN);
  const int k = doc::kSpouse - 1;
  sn::BankEntity(k).set(n, "2100");
  sn::BankOffice(k).set(n, "0418");
  sn::BankControl(k).set(n, "45");
  sn::BankAccount(k).set(n, "0200051332");
}

// The declarant's salary leaves a payment, the spouse's withholdings a refund.
inline void DeclarantPaysSpouseIsRefunded(std::uint8_t* block) {
  std::uint8_t* secA = f100::record(block, f100::SectionA);
  namespace sec_a = f100::sec_a;
  sec_a::Holder.set(secA, 2);
  sec_a::MoneyPay.set(secA, 60000.0);
  sec_a::Holder.set(secA + sec_a::kRowSize, 3);
  sec_a::MoneyPay.set(secA + sec_a::kRowSize, 10000.0);
  sec_a::MoneyPayWithholding.set(secA + sec_a::kRowSize, 4000.0);
}

using Step = std::function<int(QDialog&)>;

// A step on the member dialog of a form-100 print or filing: OK on what it proposes.
inline Step MemberProposed() {
  return [](QDialog& d) {
    auto& select = dynamic_cast<forms::CSeleccionDeclaracionImprimirDlg&>(d);
    EXPECT_TRUE(qxtest::ShowActive(&select));
    qxtest::HandClick(select.Item<QAbstractButton>(ui::IDOK));
    select.hide();
    return select.result();
  };
}

// A step on the member dialog of a form-100 print or filing: the member ticked as a user ticks it
// (the joint declaration for the family unit; 6, both spouses, is the declarant's choice while the
// spouses' results are compensated), then OK; Cancel when `cancel`.
inline Step MemberTicked(int member, bool cancel = false) {
  using D = forms::CSeleccionDeclaracionImprimirDlg;
  return [member, cancel](QDialog& d) {
    auto* asked = dynamic_cast<D*>(&d);
    if (!asked) {
      ADD_FAILURE() << "the member dialog was awaited: " << d.metaObject()->className();
      return static_cast<int>(QDialog::Rejected);
    }
    D& select = *asked;
    EXPECT_TRUE(qxtest::ShowActive(&select));
    const auto tick = [&select](int id) {
      auto* b = select.Item<QAbstractButton>(id);
      if (!b || !b->isEnabled() || !b->isVisible()) {
        ADD_FAILURE() << "the member dialog does not offer " << id;
        return;
      }
      // On its round mark: a radio button takes a click on its mark or its text only.
      if (!b->isChecked()) qxtest::HandClick(b, QPoint(6, b->height() / 2));
    };
    if (member == doc::kFamilyUnit) {
      tick(D::kJoint);
    } else {
      tick(D::kIndividual);
      tick(member == 6 ? D::kDeclarant : D::kDeclarant + member - doc::kDeclarant);
    }
    qxtest::HandClick(select.Item<QAbstractButton>(cancel ? ui::IDCANCEL : ui::IDOK));
    select.hide();
    if (!cancel) {
      EXPECT_EQ(select.member, member) << "the member ticked";
    }
    return select.result();
  };
}

// A step on the page choice of a print of a declaration printed before: OK, or Cancel when
// `cancel`; `offered` tells that it came, shown. Another dialog in its place fails the test, named,
// and ends the print.
inline Step PageChoice(bool& offered, bool cancel = false) {
  return [&offered, cancel](QDialog& d) {
    auto* pages = dynamic_cast<forms::CSeleccionImpresionDlg*>(&d);
    if (!pages) {
      ADD_FAILURE() << "the page choice was awaited, not " << d.metaObject()->className();
      return static_cast<int>(QDialog::Rejected);
    }
    offered = qxtest::ShowActive(pages);
    qxtest::HandClick(pages->Item<QAbstractButton>(cancel ? ui::IDCANCEL : ui::IDOK));
    pages->hide();
    return pages->result();
  };
}

// The codes the findings window lists, for a failure's message.
inline std::string FindingsListed(checks::CAvisosErroresDlg& findings) {
  std::string listed;
  for (const checks::AvisosListRow& row : findings.Model().Rows()) listed += row.code + " ";
  return listed;
}

// The findings window answered as a user does: its own button pressed (print, or write the file
// while filing), which asks the tax-assignment question on the way; the script in front answers
// what the button opens. A finding that disables the button stops the test as it stops a user.
inline int PressFindingsButton(QDialog& d) {
  auto& findings = dynamic_cast<checks::CAvisosErroresDlg&>(d);
  findings.show();
  auto* button = qobject_cast<QAbstractButton*>(findings.Control(checks::CAvisosErroresDlg::kIdPrint));
  const bool open = button && button->isVisible() && button->isEnabled();
  EXPECT_TRUE(open) << "the findings stop the user: " << FindingsListed(findings);
  if (open) qxtest::HandClick(button);
  else findings.done(checks::kAvisosClosed);
  findings.hide();
  return findings.result();
}

// Answers a dialog that a print may show before its print dialog so that the print goes on: the
// member dialog of that print with OK, the tax-assignment question left unanswered. FALSE for any
// other dialog; the findings window is answered by its own button (PressFindingsButton).
inline bool AnswerBeforePrintDialog(QDialog& d, int& result) {
  if (auto* select = dynamic_cast<forms::CSeleccionDeclaracionImprimirDlg*>(&d)) {
    select->show();
    qxtest::HandClick(select->Item<QAbstractButton>(ui::IDOK));
    select->hide();
    result = select->result();
    return true;
  }
  if (dynamic_cast<CAsignacionTributariaDlg*>(&d)) {
    result = QDialog::Rejected;
    return true;
  }
  return false;
}

// Before a print dialog: the findings window by its button, `self` (the step that goes on after
// it) answering the questions the button opens; the other dialogs by AnswerBeforePrintDialog.
// FALSE for any other dialog.
inline bool AnswerOnTheWayToPrint(std::deque<Step>& script, QDialog& d, const Step& self, int& result) {
  if (dynamic_cast<checks::CAvisosErroresDlg*>(&d)) {
    script.push_front(self);
    result = PressFindingsButton(d);
    return true;
  }
  if (!AnswerBeforePrintDialog(d, result)) return false;
  script.push_front(self);
  return true;
}

// `step` on the first dialog of a print that AnswerOnTheWayToPrint does not answer.
inline Step AfterPrintQuestions(std::deque<Step>& script, Step step) {
  return [&script, step](QDialog& d) -> int {
    int answered = 0;
    if (!AnswerOnTheWayToPrint(script, d, AfterPrintQuestions(script, step), answered)) return step(d);
    return answered;
  };
}

// The reminder after a print; the findings of form 714, which validates after its print dialog,
// answered by the window's button before it.
inline Step Reminder(std::deque<Step>& script) {
  return [&script](QDialog& d) -> int {
    if (dynamic_cast<checks::CAvisosErroresDlg*>(&d)) {
      script.push_front(Reminder(script));
      return PressFindingsButton(d);
    }
    EXPECT_TRUE(dynamic_cast<forms::CAtencion100Dlg*>(&d) || dynamic_cast<forms::CAtencion714Dlg*>(&d))
        << "the reminder after the print";
    return static_cast<int>(ui::IDOK);
  };
}

// The steps of a print into the PDF file `path`, through to its reminder; `choose` makes the other
// choices of the print dialog.
inline Step PrintFlow(std::deque<Step>& script, const std::string& path,
                      std::function<void(QPrintDialog&)> choose = {}) {
  return [&script, path, choose](QDialog& d) -> int {
    int answered = 0;
    if (AnswerOnTheWayToPrint(script, d, PrintFlow(script, path, choose), answered)) return answered;
    auto& dialog = dynamic_cast<QPrintDialog&>(d);
    if (choose) choose(dialog);
    dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog.printer()->setOutputFileName(QString::fromStdString(path));
    script.push_front(Reminder(script));
    return static_cast<int>(QDialog::Accepted);
  };
}

// The filing dialog answered as a user does: the folder and the name of `path` typed into their
// fields, the paper copy ticked or not, then Aceptar (Cancelar when `accept` is false).
inline int FillFilingDialog(QDialog& d, const std::string& path, bool paperCopy, bool accept = true) {
  auto& files = dynamic_cast<forms::CDlgInternet&>(d);
  files.show();
  const QFileInfo target(QString::fromStdString(path));
  const auto type = [&](int id, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(files.GetDlgItem(id));
    EXPECT_TRUE(edit && edit->isVisible() && edit->isEnabled()) << id;
    if (!edit) return;
    edit->clear();
    QTest::keyClicks(edit, text);
  };
  type(forms::kFolderEdit, target.path());
  type(forms::kFileNameEdit, target.fileName());
  auto* paper = qobject_cast<QCheckBox*>(files.GetDlgItem(forms::kPrintCopyCheck));
  EXPECT_TRUE(paper && paper->isVisible());
  if (paper && paper->isChecked() != paperCopy) qxtest::HandClick(paper, QPoint(6, paper->height() / 2));
  auto* button = qobject_cast<QAbstractButton*>(files.GetDlgItem(accept ? ui::IDOK : ui::IDCANCEL));
  EXPECT_TRUE(button && button->isVisible());
  if (button) qxtest::HandClick(button);
  EXPECT_FALSE(files.isVisible()) << "the filing dialog ended";
  files.hide();
  return files.result();
}

// The sheets of a first print as a person counts them, from the number of pages the declaration
// prints (`pages`: form 100's summary sheet and page 1 as printed, form 714's page 1, each page that
// holds something, and the payment document's two sheets): the administration's copy (two of them
// for form 714) without the payment document, the taxpayer's copy with its first sheet, the
// collaborating entity's copy with its second sheet alone, and with `extraCopy` the taxpayer's copy
// again. The paper copy of a filed declaration (`filed`) is one copy with the first sheet.
inline std::size_t SheetsCounted(int form, std::size_t pages, bool extraCopy = false, bool filed = false) {
  const std::size_t withoutPayment = pages - 2, taxpayers = pages - 1;
  if (filed) return taxpayers;
  return (form == 714 ? 2 : 1) * withoutPayment + taxpayers + 1 + (extraCopy ? taxpayers : 0);
}

// The sheets of the PDF file at `path`.
inline std::size_t PdfSheets(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-") << path;
  std::size_t sheets = 0;
  for (std::size_t at = pdf.find("/Type /Page\n"); at != std::string::npos; at = pdf.find("/Type /Page\n", at + 1))
    ++sheets;
  return sheets;
}

// The text of sheet `n` (from 1) of a PDF file; empty without a text extractor. The file's text is
// extracted once, its sheets parted where the extractor ends each (a form feed), for the tests that
// read every sheet of a print; a file printed again (a new file in its place) is read again.
inline QString PdfSheetText(const std::string& pdf, int n) {
  struct Read {
    std::string path;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t time = 0;
    QStringList sheets;
  };
  static Read last;
  struct stat st {};
  if (::stat(pdf.c_str(), &st) != 0) return {};
  const std::int64_t time = std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
  if (last.path != pdf || last.inode != st.st_ino || last.size != st.st_size || last.time != time) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) return {};
    QProcess p;
    p.start(tool, {QString::fromStdString(pdf), QStringLiteral("-")});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) return {};
    last = {pdf, st.st_ino, st.st_size, time, QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'))};
    last.sheets.removeLast();  // what follows the last sheet's form feed
  }
  // Each sheet with its form feed, as the extractor gives one sheet alone.
  return n >= 1 && n <= last.sheets.size() ? last.sheets[n - 1] + QLatin1Char('\f') : QString();
}

}  // namespace apptest
