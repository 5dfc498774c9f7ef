// The choice a print of an income-tax return starts with, made through the windows of the assembled
// program: "Selección de Declaración a imprimir" names the printer the print starts from, changes it
// through its own button, and its tick "Copia adicional para el interesado" prints the taxpayer's
// copy again on a first print as on a repeated one. Only the printer is a PDF file.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "blocks/family_entries.h"
#include "forms/print/declaration_print.h"
#include "forms/print/member_selection_dlg.h"
#include "forms/print/print_selection_dlg.h"
#include "forms/print/printer_choice.h"
#include "platform/strings.h"
#include "print_steps.h"
#include "support/focus_typist.h"
#include "support/modal_driver.h"
#include "typed_steps.h"
#include "ui/avisos_errores_dlg.h"
#include "ui/message_dlg.h"
#include "wizards/datos_fam.h"
#include "wizards/family_data.h"

namespace {

using namespace apptest::typed;
using Member = forms::CSeleccionDeclaracionImprimirDlg;
using Pages = forms::CSeleccionImpresionDlg;

// What a print showed on its way.
struct Seen {
  std::vector<std::string> windows;
  QString printerShown;       // 1088 of the member dialog as it came
  bool setupOffered = false;  // its button 1024, visible and enabled
  QString printerChosen;      // 1088 once the set-up was made there
  bool pagesTicked = false;   // the page dialog's extra copy, as it came
  QString pagesPrinter;       // the page dialog's 1088
  int printDialogs = 0;       // Qt's print dialog, from the member dialog's button or after it
  QString printFile;          // the file the print dialog came with, when it is accepted as it came
  bool reminded = false;
};

class PrintChoice : public TypedReturnTest {
 protected:
  // A single man's new return, identified and with his address, as the user types them.
  void OpenIdentifiedReturn() {
    OpenSingleMan(QStringLiteral("RUIZ PEREZ, JUAN"));
    ASSERT_EQ(Page()->GetPageCode(), 201);
    TypeInBox(2, QStringLiteral("RUIZ"));
    TypeInBox(3, QStringLiteral("PEREZ"));
    TypeInBox(4, QStringLiteral("JUAN"));
    Address(5);
  }

  // The print command, each window on its way answered as the user answers it: the member dialog
  // with the extra copy ticked (and, with `setupThere`, the printer chosen through its button), the
  // PDF file `pdf` typed into the print dialog wherever it comes; with an empty `pdf` the print
  // dialog is accepted as it comes.
  Seen Print(const std::string& pdf, bool setupThere) {
    Seen seen;
    Answering([this] { ASSERT_TRUE(apptest::TriggerCommand(*program->MainFrame(), app::ID_FILE_PRINT)); },
              [&](QWidget& m) { Answer(m, pdf, setupThere, seen); }, [&] { return seen.reminded; });
    return seen;
  }

  // "Configurar impresora" from the menu, its print set-up answered with the PDF file `pdf` typed
  // into it; whether the set-up came.
  bool SetUpPrinter(const std::string& pdf) {
    bool done = false;
    Answering([this] { ASSERT_TRUE(apptest::TriggerCommand(*program->MainFrame(), app::ID_FILE_PRINT_SETUP)); },
              [&](QWidget& m) {
                auto* d = dynamic_cast<QPrintDialog*>(&m);
                if (!d) {
                  ADD_FAILURE() << "unexpected window " << m.metaObject()->className();
                  if (auto* other = qobject_cast<QDialog*>(&m)) other->reject();
                  return;
                }
                done = true;
                TypePrintFile(*d, pdf);
              },
              [&] { return done && !QApplication::activeModalWidget(); });
    return done;
  }

 private:
  static void Answer(QWidget& m, const std::string& pdf, bool setupThere, Seen& seen) {
    seen.windows.push_back(m.metaObject()->className());
    if (auto* d = dynamic_cast<Member*>(&m)) {
      Front(*d);
      auto* name = d->Item<QLabel>(Member::kPrinterName);
      auto* setup = d->Item<QAbstractButton>(Member::kPrinterButton);
      seen.printerShown = name && name->isVisible() ? name->toolTip() : QString();
      seen.setupOffered = setup && setup->isVisible() && setup->isEnabled();
      auto* copy = d->Item<QAbstractButton>(Member::kExtraCopy);
      if (!copy || !copy->isVisible() || !copy->isEnabled()) {
        ADD_FAILURE() << "no extra copy to tick";
      } else {
        qxtest::HandClick(copy, QPoint(6, copy->height() / 2));
        EXPECT_TRUE(copy->isChecked());
      }
      if (setupThere && seen.setupOffered) {
        qxtest::HandClick(setup);
        seen.printerChosen = name->toolTip();
      }
      return Press(*d, OkCaption());
    }
    if (auto* d = dynamic_cast<QPrintDialog*>(&m)) {
      ++seen.printDialogs;
      if (!pdf.empty()) return TypePrintFile(*d, pdf);
      QLineEdit* file = PrintFileField(*d);
      seen.printFile = file ? file->text() : QString();
      return Press(*d, QStringLiteral("Imprimir"));
    }
    if (auto* d = dynamic_cast<checks::CAvisosErroresDlg*>(&m)) {
      auto* button = qobject_cast<QAbstractButton*>(d->Control(checks::CAvisosErroresDlg::kIdPrint));
      if (!button || !button->isVisible() || !button->isEnabled()) {
        ADD_FAILURE() << "the findings stop the print: " << apptest::FindingsListed(*d);
        return static_cast<QDialog*>(d)->reject();
      }
      return (void)qxtest::HandClick(button);
    }
    if (auto* d = dynamic_cast<CAsignacionTributariaDlg*>(&m)) return NoTaxAssignment(*d);
    if (auto* d = dynamic_cast<Pages*>(&m)) {
      auto* copy = d->Item<QAbstractButton>(Pages::kExtraCopy);
      seen.pagesTicked = copy && copy->isChecked();
      auto* name = d->Item<QLabel>(Pages::kPrinterName);
      seen.pagesPrinter = name ? name->toolTip() : QString();
      return Press(*d, OkCaption());
    }
    if (auto* d = dynamic_cast<forms::CAtencion100Dlg*>(&m)) {
      seen.reminded = true;
      return Press(*d, OkCaption());
    }
    ADD_FAILURE() << "unexpected window " << seen.windows.back() << " \"" << m.windowTitle().toStdString() << "\"";
    if (auto* d = qobject_cast<QDialog*>(&m)) d->reject();
  }
};

// The sheets of `pdf` that carry copy label `label`.
int SheetsLabelled(const std::string& pdf, const QString& label) {
  int n = 0;
  for (int sheet = 1; sheet <= static_cast<int>(apptest::PdfSheets(pdf)); ++sheet)
    if (apptest::PdfSheetText(pdf, sheet).contains(label, Qt::CaseInsensitive)) ++n;
  return n;
}

// The sheets as a person counts them on the identified return: it holds nothing but the man's
// identification, so it prints the pages every return prints (the summary sheet, page 1 and pages
// 10 to 12), page 9 (his personal minimum) and the payment document (pages 17 and 18). The
// administration's copy is those six pages, the taxpayer's copy those and the payment document's
// first sheet, the collaborating entity's copy its second sheet alone; the extra copy is the
// taxpayer's copy again.
constexpr std::size_t kAdministration = 6, kTaxpayer = 7, kEntity = 1;
constexpr std::size_t kSheetsWithTheExtraCopy = kAdministration + kTaxpayer + kEntity + kTaxpayer;

// A first print with the extra copy ticked in the member dialog prints the taxpayer's copy twice;
// printed again, with the printer chosen through the dialog's own button, the page dialog shows
// the tick and that printer, and no print dialog follows.
TEST_F(PrintChoice, TheExtraCopyTickedInTheMemberDialogIsPrintedOnAFirstPrintAsOnARepeatedOne) {
  OpenIdentifiedReturn();
  constexpr std::size_t planned = kSheetsWithTheExtraCopy;

  const std::string first = (data.Path() / "primera.pdf").string();
  const Seen one = Print(first, false);
  EXPECT_TRUE(one.setupOffered) << "the printer can be changed from the member dialog";
  const QString defaultPrinter = forms::PrinterShown(QPrinter());
  EXPECT_EQ(one.printerShown.toStdString(),
            (defaultPrinter.isEmpty() ? platform::LoadString(99394) : defaultPrinter).toStdString());
  ASSERT_TRUE(one.reminded) << ::testing::PrintToString(one.windows);
  EXPECT_EQ(apptest::PdfSheets(first), planned);
  const QString taxpayer = platform::LoadString(166);  // "Ejemplar para el contribuyente"
  if (!apptest::PdfSheetText(first, 1).isEmpty()) {
    EXPECT_EQ(SheetsLabelled(first, taxpayer), static_cast<int>(2 * kTaxpayer)) << "the taxpayer's copy and its extra copy";
  }

  const std::string again = (data.Path() / "segunda.pdf").string();
  const Seen two = Print(again, true);
  EXPECT_EQ(two.printerShown.toStdString(), (data.Path() / "RUIZ PEREZ, JUAN 100.pdf").string())
      << "the declaration's own file, in the folder the last print went to";
  EXPECT_EQ(two.printerChosen.toStdString(), again);
  EXPECT_TRUE(two.pagesTicked) << "the extra copy asked for in the member dialog";
  EXPECT_EQ(two.pagesPrinter.toStdString(), again);
  ASSERT_TRUE(two.reminded) << ::testing::PrintToString(two.windows);
  EXPECT_EQ(two.printDialogs, 1) << "the set-up made in the member dialog is the print's: "
                                  << ::testing::PrintToString(two.windows);
  EXPECT_EQ(apptest::PdfSheets(again), planned);
}

// "Configurar impresora" sets the printer the prints start from: a PDF file chosen there, the next
// print's member dialog names the declaration's own file in that folder, its print dialog comes
// with it, and the print goes there.
TEST_F(PrintChoice, ThePrinterChosenInThePrinterSetUpIsTheOneTheNextPrintShowsAndUses) {
  OpenIdentifiedReturn();
  const std::filesystem::path folder = data.Path() / "impresiones";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(SetUpPrinter((folder / "configurada.pdf").string())) << "the menu command opens the printer set-up";
  const std::string chosen = (folder / "RUIZ PEREZ, JUAN 100.pdf").string();
  const Seen seen = Print(std::string(), false);
  ASSERT_TRUE(seen.reminded) << ::testing::PrintToString(seen.windows);
  EXPECT_EQ(seen.printerShown.toStdString(), chosen) << "the member dialog names the file in the folder set up";
  EXPECT_EQ(seen.printFile.toStdString(), chosen) << "the print dialog comes with it";
  EXPECT_EQ(apptest::PdfSheets(chosen), kSheetsWithTheExtraCopy) << "and the print goes there";
}

}  // namespace
