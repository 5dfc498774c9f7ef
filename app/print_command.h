// The print command (57607) of an open declaration, with what a print remembers for the next one
// (the printer or file printed to) and the two ways it is asked for besides the menu: the paper
// copy of a filed declaration and the print button of "Avisos y errores".
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>

#include "forms/view/printer_setup.h"

namespace forms {
struct PrintJob;
struct PrinterChoice;
}

class QDialog;
class QPrinter;
class QWidget;

namespace app {

class CDeclarationDocument;
class CFilingContextFactory;
class CProgramMessages;

// The printer every print starts from: A4, portrait, the whole page, as the marks need it, or the
// set-up the session's last print or "Configurar impresora" left.
void PrepareDefaultPrinter(QPrinter& printer, const std::optional<forms::PrinterSetup>& kept);

// What a print of one declaration writes is named for it: `name` (the declaration's, its form's
// number after it) is the document's name, and where the set-up prints to a file, the file offered
// is that name in the folder the last file went to. A file named for another declaration is never
// offered, so that accepting the dialog cannot write one return over another.
void OfferOwnFile(QPrinter& printer, const QString& name);
// The name of what a print of the declaration `key` of form `form` writes, without extension; a
// character that would make it a path is written as "-".
QString OwnFileName(const std::string& key, int form);

// "Configurar impresora" (57606): the printer set-up, started from the printer the next print
// would use; the printer chosen there (a set-up the marks can be read from) is the one the next
// print shows and uses. Whether it was kept.
bool ChooseDefaultPrinter(std::optional<forms::PrinterSetup>& kept, CProgramMessages& messages,
                          const std::function<int(QDialog&)>& runModal, QWidget* parent);

// "Imprimir Errores" of the findings window: the print dialog started from the set-up the return's
// print starts from (a PDF file where that is the choice, named `fileName`), then `printList`
// prints on it. A list
// that could not be printed (the printer not started, the file not written whole) is told.
void PrintFindingsList(const std::optional<forms::PrinterSetup>& kept, CProgramMessages& messages,
                       const std::function<int(QDialog&)>& runModal, QWidget* parent,
                       const std::function<int(QPrinter&)>& printList, const QString& fileName);

class CPrintCommand {
 public:
  CPrintCommand(CDeclarationDocument& document, CFilingContextFactory& filing)
      : document_(document), filing_(filing) {}

  // Whether the declaration was printed.
  bool Run();
  // Set while the paper copy of a filing file just written is printed.
  void SetInternetCopy(bool on) { internetCopy_ = on; }
  // The print the findings window's print button asks for: the member is chosen and validated.
  bool RunCorrectionsPrint();
  // The record the dot code of a print carries: the filing record of `member` (form 100) marked
  // as printed; empty when it cannot be built.
  std::string DotCodeText(int member);

 private:
  // What one print carries from step to step.
  struct PrintRun;

  // The print's steps (Run tells a save that failed on the way), in the order a print goes; a
  // step answering false ends the print.
  bool Print(PrintRun& run);
  bool StartPrint(PrintRun& run);
  void PreparePrinter(PrintRun& run);
  bool ChooseMember(PrintRun& run);
  bool RecordsFit(PrintRun& run);
  void PrepareJob(PrintRun& run);
  bool ChoosePages(PrintRun& run);
  bool ChoosePrinter(PrintRun& run);
  bool AcceptPrinterSetup(PrintRun& run);
  bool Validate714(PrintRun& run);
  bool PrintCopies(PrintRun& run);
  void RecordPrinted(PrintRun& run);
  void EndPrint(PrintRun& run, bool printed);

  // Findings open "Avisos y errores"; whether its print button goes on with this print.
  bool FindingsGoOn(PrintRun& run);
  // The printer the selection dialogs show, and their button 1024: the print set-up of the print's
  // printer, after which no print dialog follows.
  static forms::PrinterChoice PrinterChoiceOf(PrintRun& run);
  void FillPrintIdentity(forms::PrintJob& job, int member);

  CDeclarationDocument& document_;
  CFilingContextFactory& filing_;
  // Set while the paper copy of a filed declaration is printed.
  bool internetCopy_ = false;
  // Set for the print that the findings window's print button asks for: member chosen, validated.
  bool correctionsPrint_ = false;
};

}  // namespace app
