// The print and preview commands into PDF files: the pages in use, a failing device, a record that
// cannot be built, the printer set-up and choice, the copies and their language, form 714's prints.
#include "wiring_fixture.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QListWidget>
#include <QMdiArea>
#include <QRegularExpression>

#include <array>
#include <filesystem>
#include <string>
#include <utility>

#include "app/program_assembly.h"
#include "blocks/form100_a.h"
#include "blocks/form100_result.h"
#include "blocks/form714.h"
#include "blocks/form714_liquidation.h"
#include "blocks/form714_sections.h"
#include "checks/avisos_model.h"
#include "data/doc/doc714.h"
#include "data/doc/overflow_warning.h"
#include "data/doc/reference.h"
#include "data/doc/renta_doc.h"
#include "forms/print/declaration_print.h"
#include "forms/print/member_selection_dlg.h"
#include "forms/print/print714_dlg.h"
#include "forms/print/print_selection_dlg.h"
#include "forms/page_positions.h"
#include "forms/print/trial_preview.h"
#include "forms/view/printer_setup.h"
#include "platform/strings.h"
#include "ui/avisos_errores_dlg.h"
#include "ui/edit_host.h"
#include "ui/grid/rejilla_ctrl.h"
#include "ui/lista_edit.h"
#include "ui/mapped_bitmap_button.h"
#include "ui/message_source.h"
#include "support/file_text.h"
#include "support/focus_typist.h"
#include "support/modal_driver.h"
#include "support/model_access.h"
#include "support/wait.h"

namespace apptest::wiring {
namespace {

// Printing to a PDF file: the member chosen, the file chosen in the print dialog, one sheet per
// page in use: the pages every declaration carries, and the others only with a value of the
// member printed. The member's declaration is marked printed.
TEST_F(WiringTest, ThePrintCommandPrintsEveryPageInUseToAPdfFile) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  const auto inUse = [&](int page) {
    const std::vector<int> pages = forms::PagesInUse(*Current(), 2);
    return std::find(pages.begin(), pages.end(), page) != pages.end();
  };
  for (int page : {222, 220, 209, 210, 211, 212, 217, 218}) EXPECT_TRUE(inUse(page)) << page;
  for (int page : {202, 204, 208, 213, 216}) EXPECT_FALSE(inUse(page)) << page << " is empty";
  std::uint8_t* secA = f100::record(Block(), f100::SectionA);
  f100::sec_a::Holder.set(secA, 2);
  f100::sec_a::MoneyPay.set(secA, 18000.0);
  Current()->Document().Calculate(1);
  EXPECT_TRUE(inUse(202)) << "the declarant's work income";
  const std::string path = (data.Path() / "renta.pdf").string();
  script.push_back([&](QDialog& d) {
    auto& select = dynamic_cast<forms::CSeleccionDeclaracionImprimirDlg&>(d);
    EXPECT_TRUE(qxtest::ShowActive(&select));
    select.Item<QAbstractButton>(ui::IDOK)->click();
    select.hide();
    return select.result();
  });
  EXPECT_TRUE(Enabled(ID_FILE_PRINT));
  const std::size_t sheets = PrintToPdf(path);
  // The summary sheet, page 1, page 2 (the salary), pages 9 to 12 and the payment document, in
  // each of its copies.
  EXPECT_EQ(sheets, SheetsCounted(100, 9));
  auto* renta = dynamic_cast<doc::CRentaDoc*>(&Current()->Document());
  ASSERT_NE(renta, nullptr);
  EXPECT_EQ(renta->MemberStatus(doc::kDeclarant), 1) << "printed";
  EXPECT_EQ(f100::family::MemberStatus(doc::kDeclarant - 1).get(f100::record(StoredBlock(kIncome).data(), f100::Family)), 1)
      << "and saved so";
}

// A print whose device fails (here every write refused, as on a full disk) is reported as failed
// and changes nothing: no reminder, no printed status, no counter, the stored row and the open
// declaration as they were, though the validation on the way saved with references of a later time.
TEST_F(WiringTest, APrintToAFailingDeviceIsReportedAsFailedAndChangesNothing) {
  CreateIncome(kIncome);
  CRentaApp& a = Start();
  ASSERT_NE(Current(), nullptr);
  IdentifyDeclarant(Block());
  TickingReferenceClock();
  Trigger(ID_FILE_SAVE);
  const std::vector<std::uint8_t> before = StoredBlock(kIncome);
  ASSERT_EQ(before, std::vector<std::uint8_t>(Current()->Document().Block().begin(), Current()->Document().Block().end()));
  auto* renta = dynamic_cast<doc::CRentaDoc*>(&Current()->Document());
  ASSERT_NE(renta, nullptr);
  const int status = renta->MemberStatus(doc::kDeclarant);
  script.push_back(apptest::AfterPrintQuestions(script, [](QDialog& d) {
    auto& dialog = dynamic_cast<QPrintDialog&>(d);
    dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog.printer()->setOutputFileName(QStringLiteral("/dev/full"));
    return static_cast<int>(QDialog::Accepted);  // no reminder follows
  }));
  messages.clear();
  Trigger(ID_FILE_PRINT);
  const QString failed = platform::LoadString(96209);
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const ShellMessage& m) { return m.text == failed; }));
  EXPECT_EQ(renta->MemberStatus(doc::kDeclarant), status) << "not marked printed";
  EXPECT_EQ(StoredBlock(kIncome), before);
  EXPECT_EQ(std::vector<std::uint8_t>(Current()->Document().Block().begin(), Current()->Document().Block().end()), before);
  EXPECT_FALSE(Current()->Document().IsModified());
  db::CAdoRecordset counters;
  counters.Open("CONTADORES", &a.Databases().Declarations(), db::Filter::Eq("MODELO", std::int64_t{100}));
  EXPECT_TRUE(!counters.IsOpen() || counters.GetFieldText("IMPRESOS").empty() || counters.GetFieldText("IMPRESOS") == "0")
      << counters.GetFieldText("IMPRESOS");
}

// A record that cannot be built leaves the paper return without its dot code: the print stops
// and says so, and nothing is marked printed.
TEST_F(WiringTest, APrintWhoseDotCodeRecordCannotBeBuiltStopsAndSaysSo) {
  // The program's shipped files, but a local database of the test's own without the layout table
  // (the build's is shared by every test process).
  const std::filesystem::path own = config.Path() / "shipped";
  std::filesystem::create_directories(own);
  for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
    const std::filesystem::path to = own / entry.path().filename();
    if (entry.path().filename() == "DatLocal.db") std::filesystem::copy_file(entry.path(), to);
    else std::filesystem::create_symlink(entry.path(), to);
  }
  {
    db::CAdoConnection writer;
    ASSERT_TRUE(writer.Open((own / "DatLocal.db").string(), db::OpenMode::ReadWrite));
    ASSERT_TRUE(writer.Execute("ALTER TABLE internet RENAME TO internet_aside"));
  }
  shipped = own.string() + "/";
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  auto* renta = dynamic_cast<doc::CRentaDoc*>(&Current()->Document());
  ASSERT_NE(renta, nullptr);
  const int status = renta->MemberStatus(doc::kDeclarant);
  TickingReferenceClock();
  const std::vector<std::uint8_t> stored = StoredBlock(kIncome);
  const std::string pdf = (data.Path() / "sin-codigo.pdf").string();
  script.push_back(apptest::AfterPrintQuestions(script, [pdf](QDialog& d) {
    auto& dialog = dynamic_cast<QPrintDialog&>(d);
    dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog.printer()->setOutputFileName(QString::fromStdString(pdf));
    return static_cast<int>(QDialog::Accepted);  // no reminder follows
  }));
  messages.clear();
  Trigger(ID_FILE_PRINT);
  const QString failed = platform::LoadString(96209);
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const ShellMessage& m) { return m.text == failed; }));
  EXPECT_FALSE(std::filesystem::exists(pdf)) << "no file that looks like a printed return";
  EXPECT_EQ(renta->MemberStatus(doc::kDeclarant), status) << "not marked printed";
  EXPECT_EQ(StoredBlock(kIncome), stored) << "the row as it was";
}

// The marks on the sheets are read by machine: a sheet other than A4 or a landscape page is
// refused with its message, and nothing is printed.
TEST_F(WiringTest, APrinterSetUpThatTheMarksCannotBeReadFromIsRefused) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  struct Case {
    const char* code;
    std::function<void(QPrinter&)> choose;
  };
  const Case cases[] = {
      {"WIN042", [](QPrinter& p) { p.setPageSize(QPageSize(QPageSize::Letter)); }},
      {"WIN044", [](QPrinter& p) { p.setPageOrientation(QPageLayout::Landscape); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const std::string path = (data.Path() / (std::string(c.code) + ".pdf")).string();
    script.push_back(MemberProposed());
    script.push_back(apptest::AfterPrintQuestions(script, [&](QDialog& d) {
      auto& dialog = dynamic_cast<QPrintDialog&>(d);
      dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
      dialog.printer()->setOutputFileName(QString::fromStdString(path));
      c.choose(*dialog.printer());
      return static_cast<int>(QDialog::Accepted);
    }));
    messages.clear();
    Trigger(ID_FILE_PRINT);
    EXPECT_TRUE(script.empty());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().code, QString::fromLatin1(c.code));
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  EXPECT_EQ(dynamic_cast<doc::CRentaDoc&>(Current()->Document()).MemberStatus(doc::kDeclarant), 0);
}

// The printer set-up of a print is where the next print starts: the printer (here the file it
// printed to) and the rest of what the print dialog set (copies, collation, colour, page order,
// paper, orientation, sides).
TEST_F(WiringTest, ThePrinterChosenIsKeptForTheNextPrint) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  const std::string first = (data.Path() / "primera.pdf").string();
  script.push_back(MemberProposed());
  ASSERT_GT(PrintToPdf(first,
                       [](QPrintDialog& d) {
                         d.printer()->setCopyCount(3);
                         d.printer()->setCollateCopies(false);
                         d.printer()->setColorMode(QPrinter::GrayScale);
                         d.printer()->setPageOrder(QPrinter::LastPageFirst);
                       }),
            0u);
  script.push_back(MemberProposed());
  script.push_back(apptest::AfterPrintQuestions(script, [](QDialog& d) {
    auto& pages = dynamic_cast<forms::CSeleccionImpresionDlg&>(d);
    EXPECT_TRUE(qxtest::ShowActive(&pages));
    pages.Item<QAbstractButton>(ui::IDOK)->click();
    pages.hide();
    return pages.result();
  }));
  QString proposed;
  forms::PrinterSetup kept;
  EXPECT_GT(PrintToPdf((data.Path() / "segunda.pdf").string(),
                       [&](QPrintDialog& d) {
                         proposed = d.printer()->outputFileName();
                         kept = forms::SetupOfPrinter(*d.printer());
                       }),
            0u);
  // Named for the declaration printed, in the folder of the last print.
  EXPECT_EQ(proposed.toStdString(), (data.Path() / (kIncome + " 100.pdf")).string());
  EXPECT_EQ(kept.copies, 3);
  EXPECT_FALSE(kept.collate);
  EXPECT_FALSE(kept.color);
  EXPECT_TRUE(kept.lastPageFirst);
  EXPECT_EQ(kept.paperSize, 9);
  EXPECT_EQ(kept.orientation, 1);
  EXPECT_EQ(kept.duplex, 1);
}

// A print offers as its file one named for the declaration it prints and its form, in the folder
// the session's last print went to: the wealth-tax return printed after an income-tax one offers
// its own file, never the income-tax return's. Accepted onto a file that is there already, the
// print dialog asks first: No keeps the file byte for byte and the dialog stays to choose another,
// cancelling leaves the declaration as it was; Yes writes the print over it.
TEST_F(WiringTest, APrintOffersItsOwnDeclarationsFileAndAsksBeforeWritingOverOne) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  const std::string income = (data.Path() / "renta.pdf").string();
  script.push_back(MemberProposed());
  ASSERT_GT(PrintToPdf(income), 0u);
  const std::string incomePrinted = qxtest::FileText(income);
  Trigger(ID_FILE_SAVE);
  script.push_back(Create(kWealth, true));
  Trigger(ID_FILE_NEW);
  ASSERT_NE(Current(), nullptr);
  ASSERT_EQ(Current()->Key().substr(0, kWealthStored.size()), kWealthStored);
  IdentifyWealthTaxpayer(Block());
  testfix::AnnounceAll(Current()->Document().Model());
  Trigger(ID_FILE_SAVE);
  const std::string own = (data.Path() / (kWealthStored + " 714.pdf")).string();
  // A file of that name from before.
  std::ofstream(own, std::ios::binary) << "%PDF-1.4 an earlier print\n%%EOF\n";
  const std::string earlier = qxtest::FileText(own);
  const std::vector<std::uint8_t> stored = StoredBlock(kWealthStored);
  const std::vector<std::uint8_t> open(Block(), Block() + stored.size());

  // The print dialog accepted as it comes, its question answered `answer`; then Cancel where the
  // dialog stays. What the file field offered and what the question said.
  QString offered, asked;
  const auto printAnswering = [&](QMessageBox::StandardButton answer) {
    return [&, answer](QDialog& d) -> int {
      auto& dialog = dynamic_cast<forms::CPrint714Dlg&>(d);
      EXPECT_TRUE(qxtest::ShowActive(&dialog));
      auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
      EXPECT_TRUE(file && file->isVisible()) << "the PDF file is the printer offered";
      offered = file ? file->text() : QString();
      auto* buttons = dialog.findChild<QDialogButtonBox*>();
      QAbstractButton* print = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
      if (!print) {
        ADD_FAILURE() << "no print button";
        return QDialog::Rejected;
      }
      // The question comes over the dialog, which stays modal under it.
      QTimer question;
      question.setInterval(1);
      QObject::connect(&question, &QTimer::timeout, [&, answer] {
        auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!m || !m->isVisible()) return;
        question.stop();
        asked = m->text();
        qxtest::MouseClick(m->button(answer));
      });
      question.start();
      qxtest::MouseClick(print);
      question.stop();
      if (dialog.isVisible()) {
        if (answer == QMessageBox::Yes) ADD_FAILURE() << "the dialog stayed after Yes";
        dialog.reject();
      } else {
        script.push_front(Reminder(script));
      }
      dialog.hide();
      return dialog.result();
    };
  };
  script.push_back(AfterPrintQuestions(script, printAnswering(QMessageBox::No)));
  Trigger(ID_FILE_PRINT);
  EXPECT_EQ(QFileInfo(offered).fileName(), QFileInfo(QString::fromStdString(own)).fileName()) << "the file offered";
  EXPECT_EQ(QFileInfo(offered).absolutePath(), QFileInfo(QString::fromStdString(income)).absolutePath())
      << "the folder the last print went to";
  EXPECT_TRUE(asked.contains(QFileInfo(QString::fromStdString(own)).fileName())) << asked.toStdString();
  EXPECT_EQ(qxtest::FileText(own), earlier) << "the file kept";
  // Compared whole, not shown: a PDF's bytes.
  EXPECT_TRUE(qxtest::FileText(income) == incomePrinted) << "the income-tax return's file was written over";
  EXPECT_EQ(StoredBlock(kWealthStored), stored) << "the declaration as it was";
  EXPECT_TRUE(std::equal(open.begin(), open.end(), Block()));

  asked.clear();
  script.push_back(AfterPrintQuestions(script, printAnswering(QMessageBox::Yes)));
  Trigger(ID_FILE_PRINT);
  EXPECT_FALSE(asked.isEmpty()) << "asked again";
  EXPECT_GT(apptest::PdfSheets(own), 0u) << "the wealth-tax return written over the file";
  EXPECT_TRUE(qxtest::FileText(income) == incomePrinted) << "the income-tax return's file was written over";
}

// The printed forms in the printing language: every copy's label (the administration's, the
// taxpayer's, the collaborating entity's) on the sheets in Catalan while the screen stays in
// Castellano. A declaration printed before offers its pages again: page 17 left out drops the
// payment document from every copy.
TEST_F(WiringTest, TheCopiesArePrintedInThePrintingLanguageAndARepeatedPrintChoosesItsPages) {
  WriteProfile("[Idioma]\nIdiomaV=e\nIdiomaI=c\n");
  CreateIncome(kIncome);
  CRentaApp& a = Start();
  ASSERT_NE(Current(), nullptr);
  IdentifyDeclarant(Block());
  ASSERT_EQ(a.PrintingLanguage(), 'c');
  const std::string path = (data.Path() / "renta-c.pdf").string();
  script.push_back(MemberProposed());
  const std::size_t sheets = PrintToPdf(path);
  // No income: the summary sheet, page 1, pages 9 to 12 and the payment document.
  EXPECT_EQ(sheets, SheetsCounted(100, 8));
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (!pdftotext.isEmpty()) {
    QProcess extract;
    extract.start(pdftotext, {QString::fromStdString(path), QStringLiteral("-")});
    ASSERT_TRUE(extract.waitForFinished(-1));
    const QString text = QString::fromUtf8(extract.readAllStandardOutput());
    for (const char* label : {"Exemplar per a l'Administració", "Exemplar per a l'Entitat col·laboradora"})
      EXPECT_TRUE(text.contains(QString::fromUtf8(label), Qt::CaseInsensitive)) << label;
    EXPECT_FALSE(text.contains(QStringLiteral("Ejemplar para"), Qt::CaseInsensitive)) << "not the screen's language";
  }

  // Printed again: the member, then the pages.
  script.push_back(MemberProposed());
  script.push_back(apptest::AfterPrintQuestions(script, [](QDialog& d) {
    auto& pages = dynamic_cast<forms::CSeleccionImpresionDlg&>(d);
    EXPECT_TRUE(qxtest::ShowActive(&pages));
    pages.Item<QAbstractButton>(pages.PageBox(17))->click();
    pages.Item<QAbstractButton>(ui::IDOK)->click();
    pages.hide();
    return pages.result();
  }));
  const std::size_t again = PrintToPdf((data.Path() / "renta-c2.pdf").string());
  EXPECT_EQ(again, sheets - 2) << "the payment document (pages 217 and 218) left out of the taxpayer's copy";
}

// The signing month on every print of both forms, in two languages: the trial copy, the print and
// the paper copy of a filing show it alike, in the words of the language printed in (JUNY chosen
// from form 714's list in Valenciano, MARÇ typed on form 100's page 1 in Catalan; JUNIO and MARZO
// in Castellano); the dot code carries it as the tax office reads it.
TEST_F(WiringTest, EveryPrintShowsTheSigningMonthInItsOwnLanguage) {
  const auto speak = [&](int command, char letter) {
    Trigger(command);
    return Settle([&] { return program->InterfaceLanguage() == letter && program->PrintingLanguage() == letter && Current(); });
  };
  // The whole text of a PDF file, its sheets one after another.
  const auto pdfText = [](const std::string& pdf) {
    QString text;
    for (int n = 1;; ++n) {
      const QString sheet = apptest::PdfSheetText(pdf, n);
      if (sheet.isEmpty()) break;
      text += sheet;
    }
    return text;
  };
  const auto word = [](const char* w) {
    return QRegularExpression(QStringLiteral("\\b%1\\b").arg(QString::fromUtf8(w)), QRegularExpression::UseUnicodePropertiesOption);
  };
  // Each road into a PDF file of its own, named after the road and the language.
  const auto printTrialCopy = [&](const std::string& pdf) {
    Trigger(ID_FILE_PRINT_PREVIEW);
    forms::CPrevista* preview = Current()->Preview();
    ASSERT_NE(preview, nullptr);
    script.push_back([pdf](QDialog& d) {
      auto& dialog = dynamic_cast<QPrintDialog&>(d);
      dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
      dialog.printer()->setOutputFileName(QString::fromStdString(pdf));
      return static_cast<int>(QDialog::Accepted);
    });
    preview->PreviewView()->Button(forms::CMyPreviewView::kPrint)->click();
    EXPECT_TRUE(script.empty());
    preview->PreviewView()->CloseButton()->click();
    QApplication::processEvents();
  };
  // The print and the filing with its paper copy, every dialog on the way answered as a user
  // goes on: the print dialog writes `pdf`, the filing dialog names `file`.
  const auto printThrough = [&](int command, const std::string& file, const std::string& pdf) {
    std::function<int(QDialog&)> answer = [&](QDialog& d) -> int {
      script.push_front(answer);
      if (auto* dialog = dynamic_cast<QPrintDialog*>(&d)) {
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(QString::fromStdString(pdf));
        return static_cast<int>(QDialog::Accepted);
      }
      if (dynamic_cast<forms::CDlgInternet*>(&d)) return apptest::FillFilingDialog(d, file, true);
      if (dynamic_cast<checks::CAvisosErroresDlg*>(&d)) return apptest::PressFindingsButton(d);
      if (auto* pages = dynamic_cast<forms::CSeleccionImpresionDlg*>(&d)) {
        EXPECT_TRUE(qxtest::ShowActive(pages));
        pages->Item<QAbstractButton>(ui::IDOK)->click();
        pages->hide();
        return pages->result();
      }
      if (dynamic_cast<forms::CAtencion100Dlg*>(&d) || dynamic_cast<forms::CAtencion714Dlg*>(&d))
        return static_cast<int>(ui::IDOK);
      int answered = 0;
      if (apptest::AnswerBeforePrintDialog(d, answered)) return answered;
      ADD_FAILURE() << "an unexpected dialog: " << d.metaObject()->className();
      return static_cast<int>(QDialog::Rejected);
    };
    script.push_back(answer);
    // The answer stands for every dialog up to the last, whichever that is on this road.
    ASSERT_TRUE(apptest::TriggerCommand(*program->MainFrame(), command));
    script.clear();
    EXPECT_GT(apptest::PdfSheets(pdf), 0u) << pdf;
  };
  const struct Form {
    bool wealth;
    const char* chosen;  // in the first language
    std::array<std::pair<int, char>, 2> languages;
    std::array<const char*, 2> printed;  // the month printed in each
    const char* filed;
  } forms[] = {{true, "JUNY", {{{ID_LANG_V, 'v'}, {ID_LANG_E, 'e'}}}, {"JUNY", "JUNIO"}, "JUNIO"},
               {false, "MARÇ", {{{ID_LANG_C, 'c'}, {ID_LANG_E, 'e'}}}, {"MARÇ", "MARZO"}, "MARZO"}};
  for (const Form& f : forms) {
    SCOPED_TRACE(f.wealth ? "form 714" : "form 100");
    if (f.wealth) {
      ASSERT_TRUE(Run({NewWealthTax(kWealth), Writes("identified", IdentifyWealthTaxpayer), ShowPage(1, 301)}));
    } else {
      ASSERT_TRUE(Run({NewIncomeTax(kIncome), Writes("identified", IdentifyDeclarant), ShowPage(1, 201)}));
    }
    const int page = f.wealth ? 301 : 201;
    ASSERT_TRUE(speak(f.languages[0].first, f.languages[0].second));
    ASSERT_TRUE(Settle([&] { return Page() && Page()->GetPageCode() == page; }));
    namespace B = forms::boxes::PAT001;
    namespace O = forms::boxes::ORD001;
    const auto type = [&](int box, const char* keys) {
      ASSERT_TRUE(ClickBox(box)) << box;
      EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromUtf8(keys)));
    };
    type(f.wealth ? B::DIADECL : O::DDDECLARP, "15\t");
    if (f.wealth) {
      ASSERT_TRUE(ClickBox(B::MESDECL));
      auto* month = dynamic_cast<CListaEdit*>(Page()->Editor());
      ASSERT_NE(month, nullptr);
      ASSERT_TRUE(Settle([&] { return month->List() && month->List()->isVisible(); })) << "the month list opens";
      QListWidget* list = month->List();
      const QList<QListWidgetItem*> found = list->findItems(QString::fromUtf8(f.chosen), Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1) << "the month listed in the user's words";
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
      QTest::keyClick(list, Qt::Key_Return);
      ASSERT_TRUE(Settle([&] { return !month->ListOpen(); }));
    } else {
      type(O::MMDECLARP, (std::string(f.chosen) + "\t").c_str());
    }
    type(f.wealth ? B::ANODECL : O::AADECLARP, "2004\t");
    Trigger(ID_FILE_SAVE);

    for (std::size_t l = 0; l < 2; ++l) {
      const auto [command, letter] = f.languages[l];
      SCOPED_TRACE(std::string("language ") + letter);
      ASSERT_TRUE(speak(command, letter));
      const std::string name = std::string(f.wealth ? "714-" : "100-") + letter;
      const std::string trial = (data.Path() / (name + "-prueba.pdf")).string();
      const std::string print = (data.Path() / (name + ".pdf")).string();
      const std::string copy = (data.Path() / (name + "-copia.pdf")).string();
      printTrialCopy(trial);
      printThrough(ID_FILE_PRINT, {}, print);
      const std::string filed = (data.Path() / (name + (f.wealth ? ".714" : ".100"))).string();
      printThrough(ID_FILE_SEND, filed, copy);
      EXPECT_TRUE(std::filesystem::exists(filed)) << filed;
      EXPECT_NE(Current()->DotCodeText(f.wealth ? 0 : doc::kDeclarant).find(f.filed), std::string::npos)
          << "the dot code as the tax office reads it";
      for (const std::string& pdf : {trial, print, copy}) {
        const QString text = pdfText(pdf);
        if (text.isEmpty()) GTEST_SKIP() << "no PDF text extractor (pdftotext)";
        EXPECT_TRUE(text.contains(word(f.printed[l]))) << pdf << " prints " << f.printed[l];
        EXPECT_FALSE(text.contains(word(f.printed[1 - l]))) << pdf << " prints " << f.printed[1 - l];
      }
    }
    ASSERT_TRUE(speak(ID_LANG_E, 'e'));
    program->ExitInstance(0);
    assembly.reset();
    program.reset();
    IndexDlg::ResetLocalCopiesLoaded();
  }
}

// A wealth-tax declaration prints its pages with boxes, the liquidation and payment pages among them.
TEST_F(WiringTest, ThePrintCommandPrintsAWealthTaxDeclaration) {
  ASSERT_TRUE(Run({NewWealthTax(kWealth)}));
  ASSERT_EQ(Current()->KindByte(), 3);
  const auto pages = forms::DefinedPages(*Current(), 3);
  EXPECT_NE(std::find(pages.begin(), pages.end(), 310), pages.end());
  EXPECT_NE(std::find(pages.begin(), pages.end(), 311), pages.end());
  const auto inUse = forms::PagesInUse(*Current(), 3);
  for (int page = 302; page <= 308; ++page)
    EXPECT_EQ(std::find(inUse.begin(), inUse.end(), page), inUse.end()) << page << ": no assets, no page";
  // A box value that did not fit since the last commit: no print until it is seen to.
  doc::overflow_warning::Disarm();
  messages.clear();
  Trigger(ID_FILE_PRINT);
  EXPECT_TRUE(script.empty()) << "no print dialog";
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.back().code, QStringLiteral("WIN022"));
  doc::overflow_warning::Arm();
  f714::personal::Nif.set(f714::record(Block(), f714::Personal), "12345678Z");
  // No assets: page 1, pages 9 and 10 and the payment document.
  EXPECT_EQ(PrintToPdf((data.Path() / "patrimonio.pdf").string()), SheetsCounted(714, 5));
  EXPECT_EQ(f714::personal::Printed.get(f714::record(StoredBlock(kWealthStored).data(), f714::Personal)), 1)
      << "marked printed and saved so";
}

// The wealth-tax print dialog's extra copy for the taxpayer prints one more copy of the
// taxpayer's, on a first print as on a repeated one.
TEST_F(WiringTest, TheExtraCopyOfTheWealthTaxPrintDialogPrintsTheDeclarationAgain) {
  ASSERT_TRUE(Run({NewWealthTax(kWealth)}));
  // No assets: page 1, pages 9 and 10 and the payment document, and the taxpayer's copy again.
  const std::size_t planned = SheetsCounted(714, 5, true);
  const std::size_t sheets = PrintToPdf((data.Path() / "patrimonio2.pdf").string(), [](QPrintDialog& d) {
    auto& dlg = dynamic_cast<forms::CPrint714Dlg&>(d);
    EXPECT_FALSE(dlg.ExtraCopyBox()->isHidden());
    dlg.ExtraCopyBox()->click();
  });
  EXPECT_EQ(sheets, planned);

  // Printed again: the page dialog that follows shows the tick as the print dialog took it, and
  // the copy is printed.
  const std::string again = (data.Path() / "patrimonio3.pdf").string();
  bool ticked = false;
  script.push_back([&again](QDialog& d) {
    auto& dlg = dynamic_cast<forms::CPrint714Dlg&>(d);
    dlg.ExtraCopyBox()->click();
    dlg.printer()->setOutputFormat(QPrinter::PdfFormat);
    dlg.printer()->setOutputFileName(QString::fromStdString(again));
    return static_cast<int>(QDialog::Accepted);
  });
  script.push_back(apptest::AfterPrintQuestions(script, [&](QDialog& d) {
    auto& pages = dynamic_cast<forms::CSeleccionImpresion714Dlg&>(d);
    EXPECT_TRUE(qxtest::ShowActive(&pages));
    ticked = pages.Item<QAbstractButton>(forms::CSeleccionImpresionDlg::kExtraCopy)->isChecked();
    pages.Item<QAbstractButton>(ui::IDOK)->click();
    pages.hide();
    script.push_front(apptest::Reminder(script));
    return pages.result();
  }));
  Trigger(ID_FILE_PRINT);
  EXPECT_TRUE(script.empty());
  EXPECT_TRUE(ticked) << "the extra copy asked for in the print dialog";
  EXPECT_EQ(apptest::PdfSheets(again), planned);
}

// An empty wealth-tax declaration prints the pages every declaration carries, none of its empty
// section pages: three copies of pages 1, 9 and 10, the payment document (pages 11 and 12) in the
// last.
TEST_F(WiringTest, AnEmptyWealthTaxDeclarationPrintsOnlyThePagesEveryDeclarationCarries) {
  ASSERT_TRUE(Run({NewWealthTax(kWealth)}));
  EXPECT_EQ(forms::PagesInUse(*Current(), 3), (std::vector<int>{301, 309, 310, 311, 312}));
  EXPECT_EQ(PrintToPdf((data.Path() / "vacia.pdf").string()), 11u);
}

// "Vista Preliminar": the trial copy in a window of its own; its toolbar pages and zooms, prints
// the trial copy (counted neither as printed nor in the counters) and closes; the main window's
// close closes the preview alone.
TEST_F(WiringTest, ThePreviewCommandShowsPagesAndPrintsTheTrialCopy) {
  ASSERT_TRUE(Run({NewWealthTax(kWealth)}));
  EXPECT_EQ(Current()->Preview(), nullptr);
  Trigger(ID_FILE_PRINT_PREVIEW);
  forms::CPrevista* prevista = Current()->Preview();
  ASSERT_NE(prevista, nullptr);
  EXPECT_EQ(program->MainFrame()->MdiArea()->activeSubWindow()->widget(), prevista);
  forms::CMyPreviewView& v = *prevista->PreviewView();
  EXPECT_EQ(v.PageCount(), 11);
  using P = forms::CMyPreviewView;
  for (int id : {P::kNext, P::kNext, P::kPrevious, P::kZoomIn}) v.Button(id)->click();
  EXPECT_EQ(v.CurrentPage(), 2);
  EXPECT_EQ(v.ZoomState(), P::kZoomMiddle);
  v.Button(P::kZoomOut)->click();
  EXPECT_EQ(v.ZoomState(), P::kZoomedOut);

  const std::string path = (data.Path() / "prueba.pdf").string();
  script.push_back([path](QDialog& d) {
    auto& dialog = dynamic_cast<QPrintDialog&>(d);
    dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog.printer()->setOutputFileName(QString::fromStdString(path));
    return static_cast<int>(QDialog::Accepted);
  });
  v.Button(P::kPrint)->click();
  EXPECT_TRUE(script.empty());
  std::ifstream in(path, std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t sheets = 0;
  for (std::size_t at = pdf.find("/Type /Page\n"); at != std::string::npos; at = pdf.find("/Type /Page\n", at + 1)) ++sheets;
  EXPECT_EQ(sheets, 11u);
  EXPECT_FALSE(Current()->Document().IsPrinted()) << "a trial copy is no print";

  v.CloseButton()->click();
  QApplication::processEvents();
  EXPECT_EQ(Current()->Preview(), nullptr);
  // Open again; the main window's close only closes the preview.
  Trigger(ID_FILE_PRINT_PREVIEW);
  ASSERT_NE(Current()->Preview(), nullptr);
  program->MainFrame()->close();
  QApplication::processEvents();
  EXPECT_EQ(Current()->Preview(), nullptr);
  ASSERT_NE(Current(), nullptr);
}

// A form-100 declaration previews the member shown; the family unit of a declaration that leaves
// the spouse out has no trial copy.
TEST_F(WiringTest, ThePreviewOfAnIncomeDeclarationFollowsTheMemberShown) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  doc::CRentaDoc* renta = Current()->RentaDocument();
  ASSERT_NE(renta, nullptr);
  EXPECT_TRUE(Enabled(ID_FILE_PRINT_PREVIEW));
  std::uint8_t* family = testfix::RawBlock(*renta).data() + f100::Family.offset;
  f100::family::SpouseExcluded.set(family, 1);
  if (renta->CanShowMember(doc::kFamilyUnit)) {
    renta->ShowMember(doc::kFamilyUnit);
    EXPECT_FALSE(Enabled(ID_FILE_PRINT_PREVIEW));
  }
  renta->ShowMember(doc::kDeclarant);
  EXPECT_TRUE(Enabled(ID_FILE_PRINT_PREVIEW));
  Trigger(ID_FILE_PRINT_PREVIEW);
  ASSERT_NE(Current()->Preview(), nullptr);
  EXPECT_GE(Current()->Preview()->PreviewView()->PageCount(), 17);
}

// In remote mode every print dialog leaves the printer's properties, the copies and printing to a
// file as the installation set them up, on every road: the print of either form, the trial copy of
// either, the findings list's (the same for both forms). Out of remote mode the same dialogs offer
// them. Each dialog is cancelled.
TEST_F(WiringTest, EveryPrintDialogLeavesThePrintersSetUpAloneInRemoteMode) {
  struct Seen {
    std::string road;
    bool properties, copies, file;
  };
  std::vector<Seen> seen;
  const auto look = [&seen](const std::string& road) {
    return [&seen, road](QDialog& d) -> int {
      auto* dialog = dynamic_cast<QPrintDialog*>(&d);
      if (!dialog) {
        ADD_FAILURE() << road << ": the print dialog was awaited, not " << d.metaObject()->className();
        return static_cast<int>(QDialog::Rejected);
      }
      const auto offered = [dialog](const char* name) {
        auto* w = dialog->findChild<QWidget*>(QLatin1String(name));
        return w && w->isEnabled();
      };
      seen.push_back({road, offered("properties"), offered("copies"), dialog->testOption(QAbstractPrintDialog::PrintToFile)});
      return static_cast<int>(QDialog::Rejected);
    };
  };
  const auto printFindings = [&](const std::string& road) {
    script.push_back([&, road](QDialog& d) -> int {
      auto* findings = dynamic_cast<checks::CAvisosErroresDlg*>(&d);
      if (!findings) {
        ADD_FAILURE() << "the findings window was awaited, not " << d.metaObject()->className();
        return static_cast<int>(QDialog::Rejected);
      }
      findings->show();
      script.push_back(look(road));
      if (auto* list = qobject_cast<QAbstractButton*>(ui::FindControl(findings, checks::CAvisosErroresDlg::kIdPrintList)))
        list->click();
      findings->hide();
      return static_cast<int>(checks::kAvisosClosed);
    });
    Trigger(ID_ERRORS);
  };
  const auto trialCopy = [&](const std::string& road) {
    Trigger(ID_FILE_PRINT_PREVIEW);
    forms::CPrevista* preview = Current()->Preview();
    ASSERT_NE(preview, nullptr);
    script.push_back(look(road));
    preview->PreviewView()->Button(forms::CMyPreviewView::kPrint)->click();
    preview->PreviewView()->CloseButton()->click();
    QApplication::processEvents();
  };
  for (const bool remote : {true, false}) {
    SCOPED_TRACE(remote ? "remote mode" : "not remote");
    seen.clear();
    WriteProfile(remote ? "[Remota]\nRemota=1\n" : "[Remota]\nRemota=0\n");
    ASSERT_TRUE(Run({NewIncomeTax(remote ? "REMOTA 100" : "LOCAL 100")}));
    script.push_back(apptest::AfterPrintQuestions(script, look("form 100's print")));
    Trigger(ID_FILE_PRINT);
    script.clear();
    ASSERT_NO_FATAL_FAILURE(trialCopy("form 100's trial copy"));
    printFindings("form 100's findings list");
    program->ExitInstance(0);
    assembly.reset();
    program.reset();
    IndexDlg::ResetLocalCopiesLoaded();
    ASSERT_TRUE(Run({NewWealthTax(remote ? "REMOTA 714" : "LOCAL 714")}));
    script.push_back(apptest::AfterPrintQuestions(script, look("form 714's print")));
    Trigger(ID_FILE_PRINT);
    script.clear();
    ASSERT_NO_FATAL_FAILURE(trialCopy("form 714's trial copy"));
    program->ExitInstance(0);
    assembly.reset();
    program.reset();
    IndexDlg::ResetLocalCopiesLoaded();
    std::string roads;
    for (const Seen& s : seen) roads += s.road + "; ";
    ASSERT_EQ(seen.size(), 5u) << roads;
    for (const Seen& s : seen) {
      SCOPED_TRACE(s.road);
      EXPECT_EQ(s.properties, !remote) << "the printer's properties";
      EXPECT_EQ(s.copies, !remote) << "the copies";
      EXPECT_EQ(s.file, !remote) << "printing to a file";
    }
  }
}

}  // namespace
}  // namespace apptest::wiring
