/*
 * Moves print settings between a QPrinter and the plain PrinterSetup record, and fills in the file
 * name a print dialog proposes. SetupOfPrinter turns Qt's enums into small integers and
 * ApplyPrinterSetup turns them back, so a code changed in one must change in the other.
 * OfferPrintFile stands apart from both and works on the dialog's own file field.
 */
#include "forms/view/printer_setup.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace forms {

PrinterSetup SetupOfPrinter(const QPrinter& printer) {
  PrinterSetup s;
  s.printerName = printer.printerName();
  const QPageLayout layout = printer.pageLayout();
  s.orientation = layout.orientation() == QPageLayout::Portrait ? 1 : 2;
  switch (printer.duplex()) {
    case QPrinter::DuplexLongSide: s.duplex = 2; break;
    case QPrinter::DuplexShortSide: s.duplex = 3; break;
    default: s.duplex = 1; break;  // none, or the printer's own default
  }
  // A4 is written as 9 directly, the number ApplyPrinterSetup tests first; other sizes keep their
  // Windows paper number.
  s.paperSize = layout.pageSize().id() == QPageSize::A4 ? 9 : layout.pageSize().windowsId();
  s.printQuality = printer.resolution();
  if (printer.outputFormat() == QPrinter::PdfFormat) s.outputFile = printer.outputFileName();
  s.copies = printer.copyCount();
  s.collate = printer.collateCopies();
  s.color = printer.colorMode() == QPrinter::Color;
  s.lastPageFirst = printer.pageOrder() == QPrinter::LastPageFirst;
  s.paperSource = static_cast<int>(printer.paperSource());
  return s;
}

void ApplyPrinterSetup(QPrinter& printer, const PrinterSetup& s) {
  // The name goes first: setting a valid printer name returns Qt's printer to native output, which
  // would undo the PDF format set below.
  if (!s.printerName.isEmpty()) printer.setPrinterName(s.printerName);
  if (!s.outputFile.isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(s.outputFile);
  }
  printer.setCopyCount(std::max(1, s.copies));
  printer.setCollateCopies(s.collate);
  printer.setColorMode(s.color ? QPrinter::Color : QPrinter::GrayScale);
  printer.setPageOrder(s.lastPageFirst ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
  printer.setDuplex(s.duplex == 2 ? QPrinter::DuplexLongSide : s.duplex == 3 ? QPrinter::DuplexShortSide
                                                                                : QPrinter::DuplexNone);
  const QPageSize::PageSizeId paper = s.paperSize == 9 ? QPageSize::A4 : QPageSize::id(s.paperSize);
  // A paper number Qt doesn't know comes back as Custom, and the printer then keeps the page size
  // it has.
  if (paper != QPageSize::Custom) printer.setPageSize(QPageSize(paper));
  printer.setPageOrientation(s.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer.setPaperSource(static_cast<QPrinter::PaperSource>(s.paperSource));
}

void OfferPrintFile(QPrintDialog& dialog, const QString& name) {
  if (name.isEmpty()) return;
  // The toolkit's dialog names the file in a field of its own, from the document's name cut at
  // its first dot, and only on some platforms.
  auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
  if (!field) return;
  QString shown = dialog.printer() ? dialog.printer()->outputFileName() : QString();
  if (shown.isEmpty()) shown = field->text();
  // "/docs/old.pdf" gives "/docs"; a bare "old.pdf" gives ".", which the next line replaces with
  // the home folder.
  QString folder = shown.endsWith(QLatin1Char('/')) ? shown : QFileInfo(shown).path();
  if (shown.isEmpty() || folder.isEmpty() || folder == QLatin1String(".")) folder = QDir::homePath();
  const QString offered = QDir(folder).filePath(name + QStringLiteral(".pdf"));
  field->setText(offered);
  // Setting a file name switches a printer to PDF, so one without a file keeps its present output.
  if (QPrinter* printer = dialog.printer(); printer && !printer->outputFileName().isEmpty())
    printer->setOutputFileName(offered);
}

}  // namespace forms
