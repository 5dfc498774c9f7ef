// "Imprimir Errores" of the findings window, through the windows of the assembled program: the
// list prints where the return's prints go (the set-up "Configurar impresora" keeps, a PDF file
// here), and a list that could not be printed is told. Only the printer is a PDF file.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "checks/avisos_model.h"
#include "forms/print/member_selection_dlg.h"
#include "platform/strings.h"
#include "print_steps.h"
#include "typed_steps.h"
#include "ui/avisos_errores_dlg.h"
#include "wizards/datos_fam.h"
#include "wizards/family_data.h"

namespace {

using namespace apptest::typed;
using Findings = checks::CAvisosErroresDlg;

// What the findings window's list print met on its way.
struct ListPrint {
  std::string findings;     // the codes the window listed
  QString printFile;        // the file the print dialog came with
  std::vector<QString> told;  // the messages shown
  bool closed = false;      // the findings window closed
  // The print dialog's choices of what part of the list to print that the user could take; empty
  // when the dialog had no page choices at all.
  std::vector<std::string> partsOffered;
  bool pageChoicesThere = false;
};

class FindingsPrint : public TypedReturnTest {
 protected:
  // A single man's new return, identified but without his address: the findings window lists
  // what is missing.
  void OpenReturnWithoutAddress() {
    OpenSingleMan(QStringLiteral("RUIZ PEREZ, JUAN"));
    TypeInBox(2, QStringLiteral("RUIZ"));
    TypeInBox(3, QStringLiteral("PEREZ"));
    TypeInBox(4, QStringLiteral("JUAN"));
  }

  // "Configurar impresora" from the menu, the PDF file `pdf` typed into its print set-up.
  void SetUpPrinter(const std::string& pdf) {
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
    ASSERT_TRUE(done) << "the printer set-up";
  }

  // The print command, its member dialog accepted; the findings window that stops it prints its
  // list with "Imprimir Errores", its print dialog accepted as it comes or with the PDF file `pdf`
  // typed; then the window is closed with "Cancelar".
  ListPrint PrintTheList(const std::string& pdf) {
    ListPrint seen;
    Answering([this] { ASSERT_TRUE(apptest::TriggerCommand(*program->MainFrame(), app::ID_FILE_PRINT)); },
              [&](QWidget& m) {
                if (auto* d = dynamic_cast<forms::CSeleccionDeclaracionImprimirDlg*>(&m)) return Press(*d, OkCaption());
                if (auto* d = dynamic_cast<Findings*>(&m)) {
                  Front(*d);
                  seen.findings = apptest::FindingsListed(*d);
                  auto* list = qobject_cast<QAbstractButton*>(Control(*d, Findings::kIdPrintList));
                  if (list) QTest::mouseClick(list, Qt::LeftButton);
                  auto* cancel = qobject_cast<QAbstractButton*>(Control(*d, Findings::kIdCancel));
                  if (cancel) QTest::mouseClick(cancel, Qt::LeftButton);
                  if (d->isVisible()) d->reject();
                  seen.closed = true;
                  return;
                }
                if (auto* d = dynamic_cast<QPrintDialog*>(&m)) {
                  seen.pageChoicesThere = d->findChild<QWidget*>(QStringLiteral("printAll")) != nullptr;
                  for (const char* name : {"printRange", "from", "pagesRadioButton", "pagesLineEdit", "printCurrentPage",
                                           "printSelection"})
                    if (auto* w = d->findChild<QWidget*>(QLatin1String(name)); w && w->isVisibleTo(d) && w->isEnabled())
                      seen.partsOffered.push_back(name);
                  if (!pdf.empty()) return TypePrintFile(*d, pdf);
                  QLineEdit* file = PrintFileField(*d);
                  seen.printFile = file ? file->text() : QString();
                  return Press(*d, QStringLiteral("Imprimir"));
                }
                if (auto* box = dynamic_cast<QMessageBox*>(&m)) {
                  // The print dialog's own question on a file that is there: written over.
                  if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                    return QTest::mouseClick(yes, Qt::LeftButton);
                  seen.told.push_back(box->text());
                  QAbstractButton* ok = box->button(QMessageBox::Ok);
                  if (ok) return QTest::mouseClick(ok, Qt::LeftButton);
                  ADD_FAILURE() << "a message without OK: " << box->text().toStdString();
                  return box->reject();
                }
                ADD_FAILURE() << "unexpected window " << m.metaObject()->className();
                if (auto* d = qobject_cast<QDialog*>(&m)) d->reject();
              },
              [&] { return seen.closed; });
    return seen;
  }
};

// The list goes to a PDF file in the folder "Configurar impresora" chose, named for the declaration,
// its form and the list: the print dialog comes with it, and the file's sheets read back hold the
// findings the window listed.
TEST_F(FindingsPrint, TheListPrintsThroughThePrintSetUpIntoItsPdfFile) {
  OpenReturnWithoutAddress();
  const std::filesystem::path folder = data.Path() / "impresiones";
  std::filesystem::create_directories(folder);
  SetUpPrinter((folder / "configurada.pdf").string());
  const std::string chosen =
      (folder / ("RUIZ PEREZ, JUAN 100 - " + platform::LoadString(checks::avisos_text::kCaption).toStdString() + ".pdf"))
          .string();
  const ListPrint seen = PrintTheList(std::string());
  ASSERT_FALSE(seen.findings.empty()) << "the findings window came";
  EXPECT_EQ(seen.printFile.toStdString(), chosen) << "the print dialog comes with the list's file in the folder set up";
  // The list prints whole: its print dialog offers no part of it.
  ASSERT_TRUE(seen.pageChoicesThere) << "the print dialog's page choices were not found";
  EXPECT_TRUE(seen.partsOffered.empty()) << testing::PrintToString(seen.partsOffered);
  EXPECT_TRUE(seen.told.empty()) << seen.told.front().toStdString();
  ASSERT_TRUE(std::filesystem::exists(chosen)) << "nothing printed into the file set up";
  ASSERT_GE(apptest::PdfSheets(chosen), 1u);
  const QString text = apptest::PdfSheetText(chosen, 1);
  if (text.isEmpty()) GTEST_SKIP() << "no text extractor (pdftotext) to read the sheet back";
  const std::string first = seen.findings.substr(0, seen.findings.find(' '));
  EXPECT_TRUE(text.contains(QString::fromStdString(first))) << "the sheet does not hold " << first;
  EXPECT_TRUE(text.contains(platform::LoadString(checks::avisos_text::kCaption))) << "the sheet's heading";
}

// A device that does not take the print (here every write refused, as on a full disk) leaves
// the list unprinted, and the user is told so, once.
TEST_F(FindingsPrint, AListThatCouldNotBePrintedIsTold) {
  OpenReturnWithoutAddress();
  const ListPrint seen = PrintTheList("/dev/full");
  ASSERT_FALSE(seen.findings.empty()) << "the findings window came";
  ASSERT_EQ(seen.told.size(), 1u) << "nothing told of the list not printed";
  const QString head = platform::LoadString(96237).section(QStringLiteral("%1"), 0, 0);
  EXPECT_TRUE(seen.told.front().startsWith(head)) << seen.told.front().toStdString();
}

// The height on the page of the first word of the PDF file `pdf` that reads `word`, from the text
// extractor's word boxes; 0 when not found, -1 without the extractor.
double PrintedWordHeight(const std::string& pdf, const QString& word) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (tool.isEmpty()) return -1;
  QProcess p;
  p.start(tool, {QStringLiteral("-bbox"), QString::fromStdString(pdf), QStringLiteral("-")});
  if (!p.waitForFinished(-1) || p.exitCode() != 0) return 0;
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  static const QRegularExpression box(
      QStringLiteral(R"re(<word xMin="[-0-9.]+" yMin="([-0-9.]+)" xMax="[-0-9.]+" yMax="([-0-9.]+)">([^<]*)</word>)re"));
  for (auto it = box.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(3) == word.toHtmlEscaped()) return m.captured(2).toDouble() - m.captured(1).toDouble();
  }
  return 0;
}

// The printed list's heading reads at the size of its rows, as it does on screen, though its cells
// have a font of their own.
TEST_F(FindingsPrint, ThePrintedHeadingReadsAtTheSizeOfTheRows) {
  OpenReturnWithoutAddress();
  const std::string pdf = (data.Path() / "lista.pdf").string();
  const ListPrint seen = PrintTheList(pdf);
  ASSERT_FALSE(seen.findings.empty()) << "the findings window came";
  ASSERT_TRUE(std::filesystem::exists(pdf)) << "the list was not printed";
  const QString heading = platform::LoadString(checks::avisos_text::kColumnType).section(QLatin1Char(' '), 0, 0);
  const QString code = QString::fromStdString(seen.findings.substr(0, seen.findings.find(' ')));
  const double headingHeight = PrintedWordHeight(pdf, heading);
  const double rowHeight = PrintedWordHeight(pdf, code);
  if (headingHeight < 0) GTEST_SKIP() << "no text extractor (pdftotext) to read the sheet back";
  ASSERT_GT(rowHeight, 0) << "the row of " << code.toStdString() << " is not on the sheet";
  ASSERT_GT(headingHeight, 0) << "the heading " << heading.toStdString() << " is not on the sheet whole";
  EXPECT_LT(headingHeight, 1.5 * rowHeight) << "the heading is printed larger than the rows";
  EXPECT_GT(headingHeight, 0.66 * rowHeight) << "the heading is printed smaller than the rows";
}

}  // namespace
