// The printer set-up a print leaves for the next one: the printer and the fields the program
// checks and sets (orientation, duplex, paper, quality). A session's first print starts from the
// system's default printer as Qt's printer opens it, in A4 portrait on one side at high resolution
// (app/print_command.cpp); a printer is chosen by its name alone, so its driver and port are not
// kept.
#pragma once

#include <QString>

class QPrintDialog;
class QPrinter;

namespace forms {

struct PrinterSetup {
  QString printerName;  // empty: the system's default printer, or none
  int orientation = 1;   // 1 portrait, 2 landscape
  int duplex = 1;        // 1 simplex
  int paperSize = 9;     // 9 A4
  int printQuality = -4; // high
  // The rest of what a print dialog sets, kept for the next print.
  QString outputFile;    // a PDF file printed to instead of the printer
  int copies = 1;
  bool collate = true;
  bool color = true;
  bool lastPageFirst = false;
  int paperSource = 0;   // QPrinter::PaperSource
};

// The set-up that `printer` has been given (its print dialog's choices).
PrinterSetup SetupOfPrinter(const QPrinter& printer);
// Gives `printer` the set-up kept from an earlier print: its printer or file, copies, collation,
// sides, colour, page order, paper, orientation and paper source.
void ApplyPrinterSetup(QPrinter& printer, const PrinterSetup& setup);

// The file the print dialog `dialog` offers is `name` with ".pdf", whole (a dot in the name is no
// extension), in the folder of the file its printer is set up to print to, or else in the folder
// the dialog starts in; the printer itself stays as chosen.
void OfferPrintFile(QPrintDialog& dialog, const QString& name);

}  // namespace forms
