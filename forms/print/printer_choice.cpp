#include "forms/print/printer_choice.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QPrinter>

#include "platform/strings.h"
#include "ui/template_dlg.h"

namespace forms {

namespace {
constexpr int kDefaultPrinter = 99394;  // "Impresora predeterminada"
// Characters of a printer's name shown before it is shortened in its middle.
constexpr int kNameChars = 36;
}  // namespace

QString PrinterShown(const QPrinter& printer) {
  return printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
}

bool CanChoosePrinter(const PrinterChoice& choice) { return !choice.remote && static_cast<bool>(choice.choose); }

void ShowPrinterName(CTemplateDlg& dlg, const QString& name) {
  auto* label = dlg.Item<QLabel>(kPrinterNameText);
  if (!label) return;
  const QString shown = name.isEmpty() ? platform::LoadString(kDefaultPrinter) : name;
  const QFontMetrics metrics(label->font());
  const int room = metrics.averageCharWidth() * kNameChars;
  label->setText(metrics.elidedText(shown, Qt::ElideMiddle, room));
  label->setToolTip(shown);
}

QString ChoosePrinter(CTemplateDlg& dlg, const PrinterChoice& choice) {
  if (!CanChoosePrinter(choice)) return {};
  const QString chosen = choice.choose();
  if (!chosen.isEmpty()) ShowPrinterName(dlg, chosen);
  return chosen;
}

int CopiesMode(bool offered, bool ticked) { return offered && ticked ? 2 : 1; }

int CopiesModeOf(const CTemplateDlg& dlg) {
  const auto* box = dlg.Item<QAbstractButton>(kExtraCopyBox);
  return CopiesMode(box && !box->isHidden(), box && box->isChecked());
}

void OfferExtraCopy(CTemplateDlg& dlg, int copiesMode) {
  if (auto* box = dlg.Item<QAbstractButton>(kExtraCopyBox)) box->setChecked(copiesMode == 2);
}

}  // namespace forms
