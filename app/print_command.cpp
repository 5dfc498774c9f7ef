// The print command (57607) of an open declaration: the member whose declaration is printed
// (form 100), the pages of a declaration printed before, the printer or PDF file, then the copies
// of every page in use drawn with their copy labels and marks in the printing language; the
// printed status, the usage counters and the reminder follow a print that ended; a print that
// fails or is cancelled changes nothing of the declaration.
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/print_command.h"

#include "app/declaration_document.h"
#include "app/filing_context.h"
#include "app/program_messages.h"
#include "checks/avisos_model.h"
#include "blocks/form100.h"
#include "blocks/form714.h"
#include "data/doc/doc714.h"
#include "data/doc/renta_doc.h"
#include "data/doc/overflow_warning.h"
#include "data/doc/save_failures.h"
#include "data/util/utilities.h"
#include "forms/filing/filing_pages.h"
#include "forms/filing/filing_writer100.h"
#include "forms/filing/filing_writer714.h"
#include "forms/filing/sheet_list_writer.h"
#include "forms/print/barcodes.h"
#include "forms/print/declaration_print.h"
#include "forms/print/member_selection_dlg.h"
#include "forms/print/print714_dlg.h"
#include "forms/print/name_code.h"
#include "forms/print/pdf_output.h"
#include "forms/print/print_selection_dlg.h"
#include "forms/print/printer_choice.h"
#include "forms/view/printer_setup.h"
#include "platform/seal.h"
#include "platform/strings.h"
#include "ui/grid/rejilla_ctrl.h"
#include "ui/remote_printing.h"

namespace app {

namespace {
constexpr int kPrintFailedString = 96209;  // "No se ha podido imprimir la declaración."
// "Los datos de la declaración no caben enteros en el código de puntos ..."
constexpr int kDotCodeIncompleteString = 96210;
// "No se ha impreso la lista de avisos y errores: %1"; its cause when the printer or the file did
// not take the print.
constexpr int kStrFindingsNotPrinted = 96237, kStrCausePrintRefused = 96238;
std::string Trimmed(std::string_view text) {
  std::string s(text.substr(0, text.find('\0')));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  return s;
}

}  // namespace

std::string CPrintCommand::DotCodeText(int member) {
  std::string text;
  if (!filing_.Generate(member, CFilingContextFactory::Purpose::DotCode, text, forms::kFilingTextOnly)) text.clear();
  // The record of a print is told from that of a filing file by its mark, in a place of its own.
  if (text.size() > forms::kPrintMarkPlace) text[forms::kPrintMarkPlace] = 'P';
  return text;
}

// The identity a print of `member` (form 100; form 714 its declarant) carries: NIF, the
// identification code of the name, the reference and the record of the dot code.
void CPrintCommand::FillPrintIdentity(forms::PrintJob& job, int member) {
  doc::CProg32Doc* const doc_ = &document_.Session().Document();
  doc::CRentaDoc* const renta_ = document_.Session().Renta();
  const std::uint8_t* block = doc_->Block().data();
  if (renta_) {
    const std::uint8_t* family = block + f100::Family.offset;
    job.nif = Trimmed(f100::family::HolderNif(member - 1).raw(family));
    const std::string name = Trimmed(f100::family::HolderSurname1(member - 1).raw(family)) + ' ' +
                             Trimmed(f100::family::HolderSurname2(member - 1).raw(family)) + ' ' +
                             Trimmed(f100::family::HolderGivenName(member - 1).raw(family));
    job.nameCode = forms::IdentificationCodeOf(name, job.nif);
    job.reference = renta_->GetReferenceText(member - 1);
    // The other spouse of the member's household: an identification barcode of its own on the
    // first sheet when both the NIF and the name are known.
    const std::string spouseNif = Trimmed(f100::family::SpouseNif(member - 1).raw(family));
    const std::string spouseName = Trimmed(f100::family::SpouseSurname1(member - 1).raw(family)) + ' ' +
                                   Trimmed(f100::family::SpouseSurname2(member - 1).raw(family)) + ' ' +
                                   Trimmed(f100::family::SpouseGivenName(member - 1).raw(family));
    if (!spouseNif.empty() && spouseName.find_first_not_of(' ') != std::string::npos) {
      job.spouseNif = spouseNif;
      job.spouseNameCode = forms::IdentificationCodeOf(spouseName, spouseNif);
    }
  } else {
    const std::uint8_t* personal = block + f714::Personal.offset;
    job.nif = Trimmed(f714::personal::Nif.raw(personal));
    const std::string name = Trimmed(f714::personal::Surname1.raw(personal)) + ' ' +
                             Trimmed(f714::personal::Surname2.raw(personal)) + ' ' +
                             Trimmed(f714::personal::GivenName.raw(personal));
    job.nameCode = forms::IdentificationCodeOf(name, job.nif);
    if (auto* d714 = dynamic_cast<doc::C714Doc*>(doc_)) job.reference = d714->GetReferenceText();
  }
  job.filingText = job.internet ? std::string() : DotCodeText(member);
}

bool CPrintCommand::RunCorrectionsPrint() {
  correctionsPrint_ = true;
  return Run();
}

// The print's state, from the request to the reminder.
struct CPrintCommand::PrintRun {
  explicit PrintRun(CDeclarationDocument& document)
      : doc(document.Session().Document()),
        renta(document.Session().Renta()),
        services(document.services_),
        form100(renta != nullptr),
        kind(form100 ? 2 : 3) {}

  // The member shown before the print is shown again after it.
  void RestoreMember() const {
    if (form100 && renta->CanShowMember(remembered)) renta->ShowMember(remembered);
  }

  doc::CProg32Doc& doc;
  doc::CRentaDoc* const renta;
  DocumentServices& services;
  const bool form100;
  const int kind;
  int remembered = 0;
  bool internet = false;
  // A print asked for from "Avisos y errores": its member is chosen and validated already.
  bool corrections = false;
  int memberMode = 0;
  int member = 0;
  // 2 once a dialog of the print asked for the additional copy for the taxpayer.
  int copiesMode = 1;
  bool bothSpouses = false;
  bool printedBefore = false;
  bool printerChosen = false;
  std::optional<QPrinter> printer;
  forms::PrintJob job;
  std::vector<int> members;
  bool dotCodeIncomplete = false;
  doc::SaveFailuresHeld* saves = nullptr;
  // The declaration as the print found it.
  std::optional<AsItWas> before;
  bool putBack = false;
  // The amount that kept the record of the dot code from being built.
  std::optional<forms::RefusedAmount> amountRefused;
  // errno's code of a PDF file that could not be written whole.
  int writeError = 0;
};

bool CPrintCommand::Run() {
  CDeclarationDocument::BusyScope busy(document_);
  PrintRun run(document_);
  // A save on the way that cannot write (a full disk) ends the print: the user hears once that
  // nothing was printed, and why, rather than the engine's report and the save's message for
  // each save that tried.
  doc::SaveFailuresHeld saves(run.doc, run.services.store);
  run.saves = &saves;
  const bool printed = Print(run);
  // A print cancelled at any of its windows, or stopped on the way, leaves the declaration and
  // its row as it found them: what the validations on the way saved (renewed references, the
  // figures of the member the dialog checked, an answer given) goes, whether the saves wrote or not.
  if (!printed && run.before && !run.putBack) PutBack(run.doc, run.services.store, *run.before);
  if (!printed && saves.Fault() != doc::SaveFault::None) {
    run.services.messages.Plain(NothingDone(kStrNotPrinted, saves.Fault()), kIconWarning);
    saves.Drop();
  }
  return printed;
}

bool CPrintCommand::Print(PrintRun& run) {
  if (!StartPrint(run)) return false;
  PreparePrinter(run);
  run.before = Remember(run.doc, run.services.store);
  if (run.form100 && !ChooseMember(run)) return false;
  run.doc.Calculate(1);
  if (!RecordsFit(run)) {
    run.RestoreMember();
    // A save that failed on the way is told by Run.
    if (run.saves->Fault() == doc::SaveFault::None)
      run.services.messages.Plain(NothingDone(kStrNotPrinted, *run.amountRefused), kIconWarning);
    return false;
  }
  PrepareJob(run);
  if (run.form100 && run.printedBefore && !run.internet && !ChoosePages(run)) {
    run.RestoreMember();
    return false;
  }
  if (!run.printerChosen && !ChoosePrinter(run)) {
    run.RestoreMember();
    return false;
  }
  if (!AcceptPrinterSetup(run)) {
    run.RestoreMember();
    return false;
  }
  if (!run.form100 && !Validate714(run)) return false;
  run.job.extraCopy = run.copiesMode == 2 && !run.internet;
  const bool printed = PrintCopies(run);
  if (printed) {
    RecordPrinted(run);
  } else {
    PutBack(run.doc, run.services.store, *run.before);
    run.putBack = true;
    // A save that failed on the way is told by Run; an amount the record cannot carry names its
    // box; a PDF file the disk had no room for says so.
    if (run.saves->Fault() == doc::SaveFault::None) {
      std::string told = run.amountRefused ? NothingDone(kStrNotPrinted, *run.amountRefused)
                                           : NothingWrittenWhole(kStrNotPrinted, run.writeError);
      if (told.empty()) told = platform::LoadString(kPrintFailedString).toStdString();
      run.services.messages.Plain(told, kIconWarning);
    }
  }
  EndPrint(run, printed);
  return printed;
}

// The pending box edit committed, the box values checked to fit, then the request taken.
bool CPrintCommand::StartPrint(PrintRun& run) {
  run.doc.CommitPendingBoxEdit();
  run.remembered = run.form100 ? run.renta->ShownMember() : 0;
  // A box value that did not fit its box since the last commit (form 100 calculates first, which
  // lays every value out again).
  if (!run.form100 && !doc::overflow_warning::Armed()) {
    run.services.messages.ShowMessage("WIN022", ::MessageIcon::Warning, {});
    return false;
  }
  run.internet = internetCopy_;
  run.corrections = correctionsPrint_;
  correctionsPrint_ = false;
  run.memberMode = run.internet && !run.corrections ? 3 : run.corrections ? 2 : 0;
  return true;
}

bool CPrintCommand::FindingsGoOn(PrintRun& run) {
  run.RestoreMember();
  return document_.RunAvisosErrores(false) == checks::kAvisosPrinting;
}

// Form 100: the member (or both spouses) whose declaration is printed, validated unless the
// request comes validated, then shown.
bool CPrintCommand::ChooseMember(PrintRun& run) {
  doc::CRentaDoc& renta = *run.renta;
  // Calculated before the member is chosen: a request to compensate the spouses' results that
  // no longer holds is withdrawn (and said) before the dialog offers both declarations.
  run.doc.Calculate(1);
  forms::CSeleccionDeclaracionImprimirDlg::Declaration d;
  d.block = run.doc.Block();
  d.household = renta.Household();
  d.shownMember = run.remembered;
  d.printMember = renta.TargetMember();
  d.hasErrors = [this](int member) { return document_.PrintMemberHasErrors(member); };
  d.printer = PrinterChoiceOf(run);
  forms::CSeleccionDeclaracionImprimirDlg select(std::move(d), run.memberMode, CProgramMessages::Parent());
  select.EnsureCreated();
  if (run.services.runModal(select) != ui::IDOK || select.member < 1) {
    run.RestoreMember();
    return false;
  }
  run.bothSpouses = select.member == 6;
  run.member = run.bothSpouses ? 2 : select.member;
  run.copiesMode = select.copiesMode;
  renta.SetTargetMember(select.member, select.member == 1 ? 1 : 0);
  if (run.memberMode == 0) {
    const int validated = run.doc.ValidateDeclaration(0);
    // A save, or findings, the validation could not write: nothing is printed (Run tells why).
    if (validated == 2 || run.saves->Fault() != doc::SaveFault::None) {
      run.RestoreMember();
      return false;
    }
    if (validated == 0 && !FindingsGoOn(run)) return false;
  }
  renta.SetTargetMember(run.member, run.member == 1 ? 1 : 0);
  renta.ShowMember(run.member);
  return true;
}

// A paper return carries its record in the dot code: an amount too large for the record stops
// the print before a page is laid out (whose box would warn of the amount first) or a printer
// chosen, naming the box. Each member printed is checked as it is printed, then the member to
// print first is shown again.
bool CPrintCommand::RecordsFit(PrintRun& run) {
  if (run.internet) return true;
  const std::vector<int> members = run.bothSpouses ? std::vector<int>{2, 3} : std::vector<int>{run.member};
  for (int m : members) {
    if (run.form100 && m != run.member) {
      run.renta->SetTargetMember(m, 0);
      run.renta->ShowMember(m);
      run.doc.Calculate(1);
    }
    if (DotCodeText(m).empty() && filing_.AmountRefused()) {
      run.amountRefused = filing_.AmountRefused();
      break;
    }
  }
  if (run.form100 && members.size() > 1) {
    run.renta->SetTargetMember(run.member, 0);
    run.renta->ShowMember(run.member);
    run.doc.Calculate(1);
  }
  return !run.amountRefused;
}

// The printer the selection dialogs show before anything is printed.
void CPrintCommand::PreparePrinter(PrintRun& run) {
  PrepareDefaultPrinter(run.printer.emplace(QPrinter::HighResolution), run.services.shell.LastPrinterSetup());
  OfferOwnFile(*run.printer, OwnFileName(run.doc.Key(), run.form100 ? 100 : 714));
}

forms::PrinterChoice CPrintCommand::PrinterChoiceOf(PrintRun& run) {
  forms::PrinterChoice choice;
  choice.printerName = forms::PrinterShown(*run.printer);
  choice.remote = run.services.shell.RemoteMode();
  choice.choose = [&run]() -> QString {
    QPrintDialog setup(&*run.printer, CProgramMessages::Parent());
    ui::LockForRemotePrinting(setup);
    forms::OfferPrintFile(setup, run.printer->docName());
    if (run.services.runModal(setup) != QDialog::Accepted) return {};
    run.printerChosen = true;
    return forms::PrinterShown(*run.printer);
  };
  return choice;
}

// The job of the pages in use in the printing language.
void CPrintCommand::PrepareJob(PrintRun& run) {
  run.job.kind = run.kind;
  run.job.pages = forms::PagesInUse(document_, run.kind);
  run.job.language = run.services.shell.PrintingLanguage();
  run.job.internet = run.internet;
  // The print of both spouses prints them whole.
  run.printedBefore =
      run.form100 ? !run.bothSpouses && run.renta->MemberStatus(run.member) == 1 : run.doc.IsPrinted();
}

// A declaration printed before: which of its pages are printed again (the printer may be chosen
// from the same dialog).
bool CPrintCommand::ChoosePages(PrintRun& run) {
  forms::CSeleccionImpresionDlg::Declaration d;
  const std::vector<int> pages = run.job.pages;
  const int form = run.form100 ? 100 : 714;
  d.inUse = [pages, form](int index) {
    return std::any_of(pages.begin(), pages.end(),
                       [&](int code) { return forms::print::SelectionIndex(form, code) == index; });
  };
  d.partialAllowed = run.printedBefore;
  d.printer = PrinterChoiceOf(run);
  d.messages = &run.services.messages;
  std::unique_ptr<forms::CSeleccionImpresionDlg> pagesDlg;
  if (run.form100) pagesDlg = std::make_unique<forms::CSeleccionImpresionDlg>(std::move(d), CProgramMessages::Parent());
  else pagesDlg = std::make_unique<forms::CSeleccionImpresion714Dlg>(std::move(d), CProgramMessages::Parent());
  // The extra copy asked for in the member dialog or the print dialog shows ticked here.
  pagesDlg->copiesMode = run.copiesMode;
  pagesDlg->EnsureCreated();
  if (run.services.runModal(*pagesDlg) != ui::IDOK) return false;
  run.job.selection = pagesDlg->flags;
  run.copiesMode = pagesDlg->copiesMode;
  return true;
}

// The printer dialog; form 714 has its own, with the taxpayer's extra copy.
bool CPrintCommand::ChoosePrinter(PrintRun& run) {
  std::unique_ptr<QPrintDialog> dialog;
  forms::CPrint714Dlg* dialog714 = nullptr;
  if (run.form100) {
    dialog = std::make_unique<QPrintDialog>(&*run.printer, CProgramMessages::Parent());
  } else {
    dialog714 = new forms::CPrint714Dlg(&*run.printer, run.internet, CProgramMessages::Parent());
    dialog.reset(dialog714);
  }
  ui::LockForRemotePrinting(*dialog);
  forms::OfferPrintFile(*dialog, run.printer->docName());
  if (run.services.runModal(*dialog) != QDialog::Accepted) return false;
  if (dialog714) run.copiesMode = dialog714->Copies();
  return true;
}

// The marks are read by machine: A4, portrait, one side, enough resolution. A set-up they can be
// read from is where the next print starts.
bool CPrintCommand::AcceptPrinterSetup(PrintRun& run) {
  const forms::PrinterSetup chosen = forms::SetupOfPrinter(*run.printer);
  if (!forms::print::CheckPrinterSetup(chosen, run.printer->resolution(), &run.services.messages)) return false;
  run.services.shell.LastPrinterSetup() = chosen;
  return true;
}

// Form 714 validates once its printer is chosen (the findings window's print button goes on),
// then a declaration printed before chooses its pages. A validation whose save could not write
// prints nothing: the printed mark and the references could not be kept either.
bool CPrintCommand::Validate714(PrintRun& run) {
  const int validated = run.doc.ValidateDeclaration(0);
  if (validated == 2 || run.saves->Fault() != doc::SaveFault::None) return false;
  if (validated == 0 && document_.RunAvisosErrores(false) != checks::kAvisosPrinting) return false;
  if (run.printedBefore && !run.internet) {
    if (!ChoosePages(run)) return false;
  }
  return true;
}

// The copies of every member printed: for both spouses the declarant's, then the spouse's, each
// with its own identity and dot code, the document showing that spouse while its sheets are drawn.
bool CPrintCommand::PrintCopies(PrintRun& run) {
  run.members = run.bothSpouses ? std::vector<int>{2, 3} : std::vector<int>{run.member};
  DocumentServices& services = run.services;
  forms::PrintSession session(*run.printer);
  for (int m : run.members) {
    if (run.form100 && m != run.member) {
      run.renta->SetTargetMember(m, 0);
      run.renta->ShowMember(m);
      run.doc.Calculate(1);
      run.job.pages = forms::PagesInUse(document_, run.kind);
    }
    FillPrintIdentity(run.job, m);
    // A paper return without the record of its dot code would not be read: the print stops.
    if (!run.internet && run.job.filingText.empty()) {
      run.amountRefused = filing_.AmountRefused();
      session.Abort();
      break;
    }
    // The page pictures in the printing language for the print, then the screen's again.
    run.doc.SetPageTables({services.shell.LocalDatabase(), run.job.language, services.shell.BaseFolder()});
    if (!session.Print(document_, run.job, &services.messages)) break;
  }
  const bool printed = session.End();
  run.dotCodeIncomplete = session.DotCodeIncomplete();
  run.writeError = session.WriteError();
  run.doc.SetPageTables({services.shell.LocalDatabase(), services.shell.InterfaceLanguage(), services.shell.BaseFolder()});
  return printed;
}

// The printed status and the usage counters, kept with the declaration.
void CPrintCommand::RecordPrinted(PrintRun& run) {
  // Every member printed is one change of the declaration.
  doc::DeclarationModel::Transaction printed(run.doc.Model());
  if (run.form100) {
    // Both spouses are marked printed even on the paper copy of a filing.
    for (int m : run.members) {
      if (!run.internet || run.bothSpouses) {
        run.renta->SetTargetMember(m, m == 1 ? 1 : 0);
        run.renta->SetMemberStatus(1);
      }
      CUtilities::IncrementUsageCounters(run.services.store.Connection(), 100, true, false, false);
    }
  } else {
    // The reference printed stays the declaration's.
    run.doc.ReferencesPrinted();
    if (!run.internet) run.doc.SetPrinted(true);
    CUtilities::IncrementUsageCounters(run.services.store.Connection(), 714, true, false, false);
  }
  printed.Commit();
  // Saved as the declaration is shown again: the calculation lays out the member-view figures of
  // the member shown, not of the member printed last.
  if (run.form100) {
    if (run.bothSpouses) run.renta->SetTargetMember(6, 0);
    run.RestoreMember();
  }
  run.doc.SaveToDatabase();
}

// The member shown again, then what the user is told: a dot code that could not carry the whole
// return, and what to do with the paper declaration.
void CPrintCommand::EndPrint(PrintRun& run, bool printed) {
  if (run.form100 && run.bothSpouses) run.renta->SetTargetMember(6, 0);
  run.RestoreMember();
  if (printed && run.dotCodeIncomplete)
    run.services.messages.Plain(platform::LoadString(kDotCodeIncompleteString).toStdString(), kIconWarning);
  if (printed && !run.internet) {
    if (run.form100) {
      forms::CAtencion100Dlg reminder(CProgramMessages::Parent());
      reminder.EnsureCreated();
      run.services.runModal(reminder);
    } else {
      forms::CAtencion714Dlg reminder(CProgramMessages::Parent());
      reminder.EnsureCreated();
      run.services.runModal(reminder);
    }
  }
}

void PrepareDefaultPrinter(QPrinter& printer, const std::optional<forms::PrinterSetup>& kept) {
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setFullPage(true);
  if (kept) forms::ApplyPrinterSetup(printer, *kept);
}

QString OwnFileName(const std::string& key, int form) {
  QString name = QString::fromStdString(Trimmed(key));
  for (QChar& c : name)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control) c = QLatin1Char('-');
  if (name.startsWith(QLatin1Char('.'))) name.replace(0, 1, QLatin1Char('-'));
  return (name.isEmpty() ? QString() : name + QLatin1Char(' ')) + QString::number(form);
}

void OfferOwnFile(QPrinter& printer, const QString& name) {
  printer.setDocName(name);
  if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty()) return;
  printer.setOutputFileName(QFileInfo(printer.outputFileName()).dir().filePath(name + QStringLiteral(".pdf")));
}

void PrintFindingsList(const std::optional<forms::PrinterSetup>& kept, CProgramMessages& messages,
                       const std::function<int(QDialog&)>& runModal, QWidget* parent,
                       const std::function<int(QPrinter&)>& printList, const QString& fileName) {
  QPrinter printer(QPrinter::HighResolution);
  PrepareDefaultPrinter(printer, kept);
  OfferOwnFile(printer, fileName);
  // A list has no marks to be read: it keeps within the printer's margins.
  printer.setFullPage(false);
  QPrintDialog setup(&printer, parent);
  qx::grid::CRejillaCtrl::OfferWholeTable(setup);
  ui::LockForRemotePrinting(setup);
  forms::OfferPrintFile(setup, fileName);
  if ((runModal ? runModal(setup) : setup.exec()) != QDialog::Accepted) return;
  forms::PdfOutput pdf(printer);
  bool printed = pdf.Begin() && printList(printer) > 0;
  printed = pdf.End(printed) && printed;
  if (printed) return;
  std::string told = NothingWrittenWhole(kStrFindingsNotPrinted, pdf.WriteError());
  if (told.empty())
    told = platform::LoadString(kStrFindingsNotPrinted).arg(platform::LoadString(kStrCausePrintRefused)).toStdString();
  messages.Plain(told, kIconWarning);
}

bool ChooseDefaultPrinter(std::optional<forms::PrinterSetup>& kept, CProgramMessages& messages,
                          const std::function<int(QDialog&)>& runModal, QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  PrepareDefaultPrinter(printer, kept);
  QPrintDialog setup(&printer, parent);
  ui::LockForRemotePrinting(setup);
  if ((runModal ? runModal(setup) : setup.exec()) != QDialog::Accepted) return false;
  const forms::PrinterSetup chosen = forms::SetupOfPrinter(printer);
  // The same rule as a print's own set-up: one the marks cannot be read from is refused and said.
  if (!forms::print::CheckPrinterSetup(chosen, printer.resolution(), &messages)) return false;
  kept = chosen;
  return true;
}

}  // namespace app
