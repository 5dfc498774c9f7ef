// What every print selection dialog offers the same way: the printer the print starts from (its
// name in 1088, button 1024 opening the print set-up) and the additional copy for the taxpayer
// (2007). The copies asked for follow one rule in every dialog that shows the tick.
#pragma once

#include <QString>

#include <functional>

class CTemplateDlg;
class QPrinter;

namespace forms {

inline constexpr int kExtraCopyBox = 2007;
inline constexpr int kPrinterNameText = 1088;
inline constexpr int kPrinterSetupButton = 1024;

struct PrinterChoice {
  // The printer (or the file printed to) the print starts from; empty: the default printer.
  QString printerName;
  // The print set-up: the printer chosen, empty when nothing changed.
  std::function<QString()> choose;
  bool remote = false;  // remote mode: the printer stays as it is
};

// What names the printer of `printer`: the file it prints to, else its printer.
QString PrinterShown(const QPrinter& printer);

// The print set-up can be opened: there is one, and the installation is not remote.
bool CanChoosePrinter(const PrinterChoice& choice);

// 1088 shows `name`, or the default printer's words when it is empty; a long name (a file's path)
// keeps the dialog narrow and shows whole as its tip.
void ShowPrinterName(CTemplateDlg& dlg, const QString& name);

// Button 1024 pressed: the print set-up runs; the printer chosen is shown and returned (empty when
// nothing changed).
QString ChoosePrinter(CTemplateDlg& dlg, const PrinterChoice& choice);

// The copies mode a dialog answers: 2 (the additional copy) when its tick is offered and ticked,
// else 1. A tick the user sees is never ignored, whatever else the dialog enables.
int CopiesMode(bool offered, bool ticked);
// The same read from box 2007 of `dlg` (offered: not hidden).
int CopiesModeOf(const CTemplateDlg& dlg);
// Box 2007 ticked when the print asked for the additional copy already (`copiesMode` 2), so that a
// later dialog of the same print shows what was asked.
void OfferExtraCopy(CTemplateDlg& dlg, int copiesMode);

}  // namespace forms
