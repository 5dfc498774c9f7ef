// The file each print offers, through the windows of the assembled program on a new profile: the
// final copy of both forms, the trial copy of both forms and the findings list offer the
// declaration's whole name (a dot in it is no extension) from the first print on, and a file that
// is there is not written over without a question.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "forms/print/declaration_print.h"
#include "forms/print/member_selection_dlg.h"
#include "forms/print/trial_preview.h"
#include "platform/strings.h"
#include "print_steps.h"
#include "typed_steps.h"
#include "ui/avisos_errores_dlg.h"
#include "ui/mapped_bitmap_button.h"
#include "wizards/datos_fam.h"
#include "wizards/family_data.h"

namespace {

using namespace apptest::typed;
using Findings = checks::CAvisosErroresDlg;

const QString kName = QStringLiteral("J.M. MUÑOZ");

// What a print road's print dialog offered.
struct Offered {
  std::vector<QString> files;  // the file of each print dialog, as it came
  std::vector<QString> asked;  // the questions asked
  bool ended = false;
};

class PrintFileNames : public TypedReturnTest {
 protected:
  void OpenIncomeTax(bool withAddress) {
    OpenSingleMan(kName);
    TypeInBox(2, QStringLiteral("MUÑOZ"));
    TypeInBox(3, QStringLiteral("PEREZ"));
    TypeInBox(4, QStringLiteral("JOSE"));
    if (withAddress) Address(5);
  }

  // `start` run, each window on its way answered: the member and page dialogs accepted, the
  // findings window's list printed (with `list`) or the return printed, each print dialog's file
  // noted then, with `pdf`, that file typed and printed (a question on it answered with `answer`,
  // and the dialog then cancelled when it stays), else the dialog cancelled.
  Offered Run(const std::function<void()>& start, bool list, const std::string& pdf = {},
              QMessageBox::StandardButton answer = QMessageBox::No) {
    Offered seen;
    Answering(start,
              [&](QWidget& m) {
                if (auto* d = dynamic_cast<forms::CSeleccionDeclaracionImprimirDlg*>(&m)) return Press(*d, OkCaption());
                if (auto* d = dynamic_cast<Findings*>(&m)) {
                  Front(*d);
                  const int id = list ? Findings::kIdPrintList : Findings::kIdPrint;
                  auto* button = qobject_cast<QAbstractButton*>(Control(*d, id));
                  if (button && button->isEnabled()) QTest::mouseClick(button, Qt::LeftButton);
                  else ADD_FAILURE() << "the findings stop the print: " << apptest::FindingsListed(*d);
                  if (list && d->isVisible()) d->reject();
                  if (list) seen.ended = true;
                  return;
                }
                if (auto* d = dynamic_cast<QPrintDialog*>(&m)) {
                  QLineEdit* file = PrintFileField(*d);
                  seen.files.push_back(file ? file->text() : QString());
                  if (pdf.empty()) {
                    d->reject();
                    if (!list) seen.ended = true;
                    return;
                  }
                  TypePrintFile(*d, pdf);
                  if (d->isVisible()) d->reject();
                  if (!list) seen.ended = true;
                  return;
                }
                if (auto* box = dynamic_cast<QMessageBox*>(&m)) {
                  seen.asked.push_back(box->text());
                  if (QAbstractButton* b = box->button(answer)) return QTest::mouseClick(b, Qt::LeftButton);
                  return box->reject();
                }
                if (auto* d = dynamic_cast<CAsignacionTributariaDlg*>(&m)) return NoTaxAssignment(*d);
                if (auto* d = dynamic_cast<forms::CAtencion100Dlg*>(&m)) return Press(*d, OkCaption());
                if (auto* d = dynamic_cast<forms::CAtencion714Dlg*>(&m)) return Press(*d, OkCaption());
                ADD_FAILURE() << "unexpected window " << m.metaObject()->className();
                if (auto* d = qobject_cast<QDialog*>(&m)) d->reject();
              },
              [&] { return seen.ended; });
    return seen;
  }

  Offered Print(bool list, const std::string& pdf = {}, QMessageBox::StandardButton answer = QMessageBox::No) {
    return Run([this] { ASSERT_TRUE(apptest::TriggerCommand(*program->MainFrame(), app::ID_FILE_PRINT)); }, list, pdf,
               answer);
  }

  // The trial copy's print, from the preview's print button.
  Offered PrintTrialCopy() {
    Offered seen;
    EXPECT_TRUE(apptest::TriggerCommand(*program->MainFrame(), app::ID_FILE_PRINT_PREVIEW));
    forms::CPrevista* preview = Current() ? Current()->Preview() : nullptr;
    if (!preview || !preview->PreviewView()) {
      ADD_FAILURE() << "no preview";
      return seen;
    }
    auto* print = preview->PreviewView()->Button(forms::CMyPreviewView::kPrint);
    seen = Run([print] { QTest::mouseClick(print, Qt::LeftButton); }, false);
    QTest::mouseClick(preview->PreviewView()->CloseButton(), Qt::LeftButton);
    return seen;
  }

  static void ExpectOffered(const Offered& seen, const QString& file, const char* road) {
    ASSERT_EQ(seen.files.size(), 1u) << road << ": the print dialog came once";
    EXPECT_EQ(QFileInfo(seen.files.front()).fileName().toStdString(), file.toStdString()) << road;
  }
};

TEST_F(PrintFileNames, EveryPrintOfAnIncomeTaxReturnOffersItsWholeName) {
  OpenIncomeTax(false);
  ExpectOffered(PrintTrialCopy(), kName + QStringLiteral(" 100.pdf"), "trial copy");
  ExpectOffered(Print(true),
                kName + QStringLiteral(" 100 - ") + platform::LoadString(checks::avisos_text::kCaption) +
                    QStringLiteral(".pdf"),
                "findings list");
  Address(5);
  ExpectOffered(Print(false), kName + QStringLiteral(" 100.pdf"), "final copy");
}

TEST_F(PrintFileNames, EveryPrintOfAWealthTaxReturnOffersItsWholeName) {
  OpenNew(kName, true);
  ASSERT_NE(Page(), nullptr);
  ExpectOffered(PrintTrialCopy(), kName + QStringLiteral(" 714.pdf"), "trial copy");
  ExpectOffered(Print(false), kName + QStringLiteral(" 714.pdf"), "final copy");
}

// A print into a file that is there asks first; "No" leaves the file as it was.
TEST_F(PrintFileNames, AFileThatIsThereIsNotWrittenOverWithoutAQuestion) {
  OpenIncomeTax(true);
  const std::filesystem::path pdf = data.Path() / (kName.toStdString() + " 100.pdf");
  { std::ofstream(pdf) << "kept"; }
  const Offered seen = Print(false, pdf.string(), QMessageBox::No);
  ASSERT_EQ(seen.files.size(), 1u);
  EXPECT_EQ(seen.asked.size(), 1u) << "no question before writing over " << pdf;
  std::ifstream in(pdf);
  const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "kept");
}

}  // namespace
