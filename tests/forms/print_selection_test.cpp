// The pages of a declaration printed again, and the reminder after a print.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "blocks/form100.h"
#include "data/message_service.h"
#include "forms/print/member_selection_dlg.h"
#include "forms/print/print714_dlg.h"
#include "forms/print/print_selection_dlg.h"
#include "platform/help.h"
#include "platform/help_texts.h"
#include "platform/strings.h"
#include "support/dialog_layout.h"
#include "support/ui_helpers.h"

namespace {


// Drives the page selection dialogs of forms 100 and 714, the member dialog, the form-714 print
// dialog and two reminders by clicking their controls. A declaration says what a selection dialog
// offers; a test shows the dialog, clicks, ends it with OK and reads the outcome from its result
// and from public fields such as flags and copiesMode. The template dialogs get EnsureCreated
// before their controls are looked up. Notices replaces the message service and keeps the texts,
// so a refusal can be checked without a message box waiting for an answer.
struct Notices : IMessageService {
  int ShowMessage(std::string_view, MessageIcon, std::string_view) override { return 1; }
  void Notice(std::string_view text) override { texts.emplace_back(text); }
  std::vector<std::string> texts;
};

QAbstractButton* Button(forms::CSeleccionImpresionDlg& dlg, int id) { return dlg.Item<QAbstractButton>(id); }

// Only pages 2 and 7 are reported in use, so the enabled boxes are these two plus the six fixed
// indexes 0, 1, 10, 11, 12 and 17. Each enabled box starts ticked and each disabled one unticked.
TEST(PrintSelection, PagesInUseAreOfferedAndThePaymentDocumentPrintsWhole) {
  forms::CSeleccionImpresionDlg::Declaration d;
  d.inUse = [](int index) { return index == 2 || index == 7; };
  d.partialAllowed = true;
  forms::CSeleccionImpresionDlg dlg(d);
  dlg.EnsureCreated();
  ASSERT_TRUE(qxtest::ShowActive(&dlg));
  for (int i = 0; i <= 17; ++i) {
    const bool always = i == 0 || i == 1 || i == 10 || i == 11 || i == 12 || i == 17;
    const bool on = always || i == 2 || i == 7;
    EXPECT_EQ(dlg.GetDlgItem(dlg.PageBox(i))->isEnabled(), on) << i;
    EXPECT_EQ(Button(dlg, dlg.PageBox(i))->isChecked(), on) << i;
  }
  // Mark-all counts as chosen although the boxes of unused pages are unticked: only the pages on
  // offer matter.
  EXPECT_TRUE(Button(dlg, forms::CSeleccionImpresionDlg::kMarkAll)->isChecked());
  EXPECT_FALSE(dlg.GetDlgItem(forms::CSeleccionImpresionDlg::kPrinterButton)->isEnabled()) << "no print set-up to offer";
  // One page taken out leaves a mixed choice, which is neither all nor none, so both the mark-all
  // and the unmark-all button must lose their mark.
  Button(dlg, dlg.PageBox(7))->click();
  EXPECT_FALSE(Button(dlg, forms::CSeleccionImpresionDlg::kMarkAll)->isChecked());
  EXPECT_FALSE(Button(dlg, forms::CSeleccionImpresionDlg::kUnmarkAll)->isChecked());
  // Index 18 has no box in the loop above; its flag is derived from box 17. Unticking 17 must
  // therefore clear both flags, or half of the payment document would still print.
  Button(dlg, dlg.PageBox(17))->click();
  Button(dlg, forms::CSeleccionImpresionDlg::kExtraCopy)->click();
  Button(dlg, ui::IDOK)->click();
  EXPECT_EQ(dlg.result(), ui::IDOK);
  EXPECT_EQ(dlg.flags[2], 1);
  EXPECT_EQ(dlg.flags[7], 0);
  EXPECT_EQ(dlg.flags[17], 0);
  EXPECT_EQ(dlg.flags[18], 0) << "page 18 follows page 17";
  EXPECT_EQ(dlg.copiesMode, 2);
}

// Unmarking everything has two outcomes. Where a partial print is not allowed, the dialog gives
// one notice and ticks the pages again, so OK still prints. Where it is allowed, the boxes stay
// empty and OK ends as cancel, because there is nothing to print.
TEST(PrintSelection, APartialPrintIsRefusedOrEndsAsCancelWhenNothingIsLeft) {
  struct Case {
    const char* what;
    int form;
    bool partialAllowed;
    int result;
  };
  const Case cases[] = {
      {"form 100 that must be printed whole", 100, false, ui::IDOK},
      {"form 714 that must be printed whole", 714, false, ui::IDOK},
      {"form 100 with every page unmarked", 100, true, ui::IDCANCEL},
      {"form 714 with every page unmarked", 714, true, ui::IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared before the dialog, which is handed its address, so it is destroyed after the
    // dialog.
    Notices notices;
    forms::CSeleccionImpresionDlg::Declaration d;
    d.inUse = [](int) { return true; };
    d.partialAllowed = c.partialAllowed;
    d.messages = &notices;
    // Both branches give a pointer to the base dialog, so the checks below run unchanged for
    // either form; FirstIndex, LastIndex and PageBox supply the page numbering of the form at
    // hand.
    std::unique_ptr<forms::CSeleccionImpresionDlg> dlg = c.form == 714 ? std::make_unique<forms::CSeleccionImpresion714Dlg>(d) : std::make_unique<forms::CSeleccionImpresionDlg>(d);
    dlg->EnsureCreated();
    ASSERT_TRUE(qxtest::ShowActive(dlg.get()));
    EXPECT_EQ(dlg->GetDlgItem(dlg->PageBox(dlg->FirstIndex()))->isEnabled(), true);
    // The control twelve after the first page exists only for form 100, where it is the box of
    // index 12. Form 714 must have no control under that id.
    EXPECT_EQ(dlg->GetDlgItem(forms::CSeleccionImpresionDlg::kFirstPage + 12), c.form == 714 ? nullptr : dlg->GetDlgItem(dlg->PageBox(12)));
    Button(*dlg, forms::CSeleccionImpresionDlg::kUnmarkAll)->click();
    if (!c.partialAllowed) {
      ASSERT_EQ(notices.texts.size(), 1u);
      EXPECT_EQ(notices.texts[0], platform::LoadString(99385).toStdString());
      EXPECT_TRUE(Button(*dlg, dlg->PageBox(dlg->LastIndex()))->isChecked()) << "every page chosen again";
      EXPECT_TRUE(Button(*dlg, forms::CSeleccionImpresionDlg::kMarkAll)->isChecked());
    }
    Button(*dlg, ui::IDOK)->click();
    EXPECT_EQ(dlg->result(), c.result);
    if (c.result == ui::IDOK) {
      // The flag after the last box belongs to the second payment sheet, which has no box of its
      // own, so it is read at last + 1.
      const std::size_t last = static_cast<std::size_t>(dlg->LastIndex());
      EXPECT_EQ(dlg->flags[last], 1);
      EXPECT_EQ(dlg->flags[last + 1], 1) << "the second payment sheet with the first";
    }
  }
}

// Every print selection dialog shows the printer the print starts from and changes it through
// button 1024, except in remote mode; a tick of the additional copy is the copy asked for there
// too. The member dialog of a first print is one of them.
TEST(PrintSelection, ThePrinterButtonTakesTheSetUpsPrinterExceptInRemoteModeAndTheTickAlwaysCounts) {
  std::vector<std::uint8_t> block(f100::kBlockSize, 0);
  for (const char* which : {"pages 100", "pages 714", "member"}) {
    for (bool remote : {false, true}) {
      SCOPED_TRACE(testing::Message() << which << (remote ? ", remote" : ""));
      forms::PrinterChoice printer;
      printer.printerName = QStringLiteral("OFICINA");
      printer.remote = remote;
      int setups = 0;
      // Stands in for the system's printer set-up: it counts its calls and answers with another
      // printer name, so the label shows whether the answer was taken over.
      printer.choose = [&setups] {
        ++setups;
        return QStringLiteral("SALA");
      };
      // Held by the common base because the member dialog and the page dialogs are filled from
      // different declarations; the results are read through casts at the end.
      std::unique_ptr<CTemplateDlg> dlg;
      const std::string name = which;
      if (name == "member") {
        forms::CSeleccionDeclaracionImprimirDlg::Declaration d{block, {0, 1, 0, 0, 0}, 2, 2, {}};
        d.printer = printer;
        dlg = std::make_unique<forms::CSeleccionDeclaracionImprimirDlg>(d, 0);
      } else {
        forms::CSeleccionImpresionDlg::Declaration d;
        d.printer = printer;
        if (name == "pages 714") dlg = std::make_unique<forms::CSeleccionImpresion714Dlg>(d);
        else dlg = std::make_unique<forms::CSeleccionImpresionDlg>(d);
      }
      dlg->EnsureCreated();
      ASSERT_TRUE(qxtest::ShowActive(dlg.get()));
      EXPECT_EQ(dlg->Item<QLabel>(forms::kPrinterNameText)->text(), QStringLiteral("OFICINA"));
      auto* setup = dlg->Item<QAbstractButton>(forms::kPrinterSetupButton);
      ASSERT_NE(setup, nullptr);
      EXPECT_TRUE(setup->isVisible());
      EXPECT_EQ(setup->isEnabled(), !remote);
      // A real mouse click is sent in remote mode too. The disabled button ignores it, so the
      // set-up count stays 0 and the label keeps the first printer.
      QTest::mouseClick(setup, Qt::LeftButton);
      EXPECT_EQ(setups, remote ? 0 : 1);
      EXPECT_EQ(dlg->Item<QLabel>(forms::kPrinterNameText)->text(), remote ? QStringLiteral("OFICINA") : QStringLiteral("SALA"));
      auto* copy = dlg->Item<QAbstractButton>(forms::kExtraCopyBox);
      ASSERT_TRUE(copy && copy->isVisible() && copy->isEnabled());
      // The point is given because mouseClick would otherwise aim at the centre of the widget;
      // this one lands six pixels from the left edge at half height.
      QTest::mouseClick(copy, Qt::LeftButton, {}, QPoint(6, copy->height() / 2));
      QTest::mouseClick(dlg->Item<QAbstractButton>(ui::IDOK), Qt::LeftButton);
      EXPECT_EQ(dlg->result(), ui::IDOK);
      if (auto* member = dynamic_cast<forms::CSeleccionDeclaracionImprimirDlg*>(dlg.get())) {
        EXPECT_EQ(member->copiesMode, 2);
        EXPECT_EQ(member->printerName, remote ? QStringLiteral("OFICINA") : QStringLiteral("SALA"));
      } else {
        // The cast to a reference throws if the dialog is of neither expected type, so a wrong
        // type cannot pass unnoticed.
        auto& pages = dynamic_cast<forms::CSeleccionImpresionDlg&>(*dlg);
        EXPECT_EQ(pages.copiesMode, 2);
        EXPECT_EQ(pages.printerName, remote ? QStringLiteral("OFICINA") : QStringLiteral("SALA"));
      }
    }
  }
}

// Both selection dialogs and the form-714 print dialog open the printing help topic, which every
// interface language has.
TEST(PrintSelection, HelpOpensThePrintingTopic) {
  std::vector<int> shown;
  // The hook holds a reference to the local list, so it must not stay installed beyond this test.
  platform::SetHelpHook([&](int topic) { shown.push_back(topic); });
  forms::CSeleccionImpresionDlg::Declaration d;
  forms::CSeleccionImpresionDlg dlg100(d);
  forms::CSeleccionImpresion714Dlg dlg714(d);
  // The cast gives both list elements the same pointer type, without which the loop's initializer
  // list could not be deduced.
  for (forms::CSeleccionImpresionDlg* dlg : {&dlg100, static_cast<forms::CSeleccionImpresionDlg*>(&dlg714)}) {
    dlg->EnsureCreated();
    ASSERT_TRUE(qxtest::ShowActive(dlg));
    Button(*dlg, ui::kHelpButtonId)->click();
    dlg->hide();
  }
  QPrinter printer;
  forms::CPrint714Dlg print(&printer, false);
  // This dialog's help button is found by its object name, not through Item as in the selection
  // dialogs. Its click adds the third topic.
  print.findChild<QPushButton*>(QStringLiteral("1038"))->click();
  platform::SetHelpHook(nullptr);
  EXPECT_EQ(shown, (std::vector<int>{forms::kPrintHelpTopic, forms::kPrintHelpTopic, forms::kPrintHelpTopic}));
  for (char language : {'e', 'c', 'g', 'v'})
    EXPECT_FALSE(platform::HelpTitle(forms::kPrintHelpTopic, language).isEmpty()) << language;
}

// Walks 45 consecutive text ids in four languages. The range takes in 99385, the refusal of a
// partial print, and 99386, the title shared by both reminders, so a missing translation shows up
// here.
TEST(PrintSelection, TheRemindersSayWhatToDoWithThePaperInEveryLanguage) {
  for (char letter : {'e', 'c', 'g', 'v'})
    for (int id = 99350; id <= 99394; ++id)
      EXPECT_FALSE(platform::Strings(letter).Get(id).isEmpty()) << letter << id;
  forms::CAtencion100Dlg r100;
  forms::CAtencion714Dlg r714;
  for (CTemplateDlg* r : {static_cast<CTemplateDlg*>(&r100), static_cast<CTemplateDlg*>(&r714)}) {
    r->EnsureCreated();
    ASSERT_TRUE(qxtest::ShowActive(r));
    EXPECT_EQ(r->windowTitle(), platform::LoadString(99386));
    r->Item<QAbstractButton>(ui::IDOK)->click();
    EXPECT_EQ(r->result(), ui::IDOK);
  }
}

}  // namespace

namespace {

// The language is set before a dialog is built, so its captions are created in that language. Each
// dialog lives in its own block and is gone before the next one is laid out.
TEST(PrintSelection, EveryCaptionFitsInEachLanguage) {
  for (char l : {'e', 'c', 'g', 'v'}) {
    platform::SetLanguage(l);
    {
      forms::CSeleccionImpresionDlg d({});
      d.EnsureCreated();
      qxtest::CheckLayout(d, QStringLiteral("seleccion_impresion"), l);
    }
    {
      forms::CSeleccionImpresion714Dlg d({});
      d.EnsureCreated();
      qxtest::CheckLayout(d, QStringLiteral("seleccion_impresion714"), l);
    }
    {
      forms::CAtencion100Dlg d;
      d.EnsureCreated();
      qxtest::CheckLayout(d, QStringLiteral("atencion100"), l);
    }
    {
      forms::CAtencion714Dlg d;
      d.EnsureCreated();
      qxtest::CheckLayout(d, QStringLiteral("atencion714"), l);
    }
  }
  // The language setting outlives the dialogs; without this line the tests that run later would
  // start in 'v', the last one tried.
  platform::SetLanguage('e');
}

}  // namespace
