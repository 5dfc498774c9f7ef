// A wealth-tax return as its taxpayer makes it, through the windows of the assembled program and
// nothing else: the program runs every dialog and message box itself, and each step of the script
// waits for the next modal window, checks that it is the one expected (its title, the texts and
// buttons the user sees) and works it through its widgets. No message, file or dialog of the
// program is replaced; only the printer device is a PDF file.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "annex/cambiodomicilio_dlg.h"
#include "annex/pimpextr_dlg.h"
#include "app/app_texts.h"
#include "app/declaration_document.h"
#include "app/intro_dialog.h"
#include "app/main_frame.h"
#include "app/program_assembly.h"
#include "journey_fixture.h"
#include "ui/messages.h"
#include "blocks/form714.h"
#include "blocks/form714_liquidation.h"
#include "blocks/form714_sections.h"
#include "blocks/numtext.h"
#include "data/calc/form714_calculation.h"
#include "data/store/index_controller.h"
#include "forms/filing/filing_dialogs.h"
#include "forms/print/print714_dlg.h"
#include "forms/print/print_selection_dlg.h"
#include "forms/view/form_views.h"
#include "forms/view/goto_page_dlg.h"
#include "platform/strings.h"
#include "print_steps.h"
#include "support/focus_typist.h"
#include "support/modal_driver.h"
#include "support/ui_helpers.h"
#include "ui/avisos_errores_dlg.h"
#include "ui/lista_edit.h"
#include "ui/controls/file_dialog_ex.h"
#include "ui/edit_host.h"
#include "ui/grid/rejilla_ctrl.h"
#include "ui/lista_edit.h"
#include "ui/message_dlg.h"
#include "ui/store/store_dialogs.h"
#include "ui/store/transfer_dialogs.h"
#include "support/model_access.h"
#include "support/wait.h"
#include "support/file_text.h"
#include "page_clicks.h"

// Named: batched with other journeys in one unit, whose helpers of the same names it must not hide.
namespace apptest::journey714 {
namespace {

using namespace app;
namespace sid = store::index_id;
using Index = ui::store_dlg::CIndiceDeclaracionesDlg;

QString Caption(int id) { return platform::LoadString(id).remove(QLatin1Char('&')); }
QString Plain(QString s) { return s.remove(QLatin1Char('&')).trimmed(); }

// Control `id` of `w`, which the user must see.
QWidget* Visible(QWidget& w, int id) {
  QWidget* c = ui::FindControl(&w, id);
  EXPECT_NE(c, nullptr) << "control " << id << " of " << w.metaObject()->className();
  if (!c) return nullptr;
  EXPECT_TRUE(c->isVisible()) << "control " << id << " of " << w.metaObject()->className() << " is hidden";
  return c;
}
// A click on control `id`, a button that must read `caption` and be enabled.
void Press(QWidget& w, int id, const QString& caption) {
  auto* b = qobject_cast<QAbstractButton*>(Visible(w, id));
  if (!b || !b->isVisible()) {
    ADD_FAILURE() << "no button \"" << caption.toStdString() << "\" on " << w.metaObject()->className();
    if (auto* d = qobject_cast<QDialog*>(&w)) d->reject();
    return;
  }
  EXPECT_EQ(Plain(b->text()), Plain(caption)) << "button " << id;
  EXPECT_TRUE(b->isEnabled()) << "button \"" << caption.toStdString() << "\" is disabled";
  qxtest::MouseClick(b);
}
// The user clicks into field `id` of `w`, replaces what it holds by `keys` and leaves it with Tab.
void Fill(QWidget& w, int id, const QString& keys) {
  QWidget* e = Visible(w, id);
  if (!e) return;
  EXPECT_TRUE(e->isEnabled()) << "field " << id;
  // The window takes the keyboard as the window manager gives it to the window clicked; keys typed
  // before that would go to the window that had it.
  EXPECT_TRUE(qxtest::ClickGivesKeyboard(e)) << "field " << id;
  qxtest::HandClick(e);
  if (auto* l = qobject_cast<QLineEdit*>(e)) l->selectAll();
  EXPECT_TRUE(qxtest::TypeAtFocus(keys + QStringLiteral("\t"))) << "field " << id;
}
// The user opens the list of field `id` (Alt+Down) and picks the line that begins with `line`.
void Pick(QWidget& w, int id, const QString& line) {
  auto* field = dynamic_cast<CListaEdit*>(Visible(w, id));
  ASSERT_NE(field, nullptr) << "field " << id << " offers a list";
  qxtest::HandClick(field);
  QTest::keyClick(field, Qt::Key_Down, Qt::AltModifier);
  QListWidget* list = field->List();
  ASSERT_TRUE(list && list->isVisible()) << "the list of field " << id << " is open";
  for (int r = 0; r < list->count(); ++r)
    if (list->item(r)->text().startsWith(line)) {
      list->setCurrentRow(r);
      QTest::keyClick(list, Qt::Key_Return);
      return;
    }
  ADD_FAILURE() << "no line " << line.toStdString() << " in the list of field " << id << ": "
                << (list->count() ? list->item(0)->text().toStdString() : std::string()) << " | "
                << (list->count() > 1 ? list->item(1)->text().toStdString() : std::string());
}

class Journey714 : public apptest::JourneyTest {
 protected:
  void Start() {
    app::AppOptions o = Options();
    o.runIntroduction = {};  // the introduction runs as it does for the user
    program = std::make_unique<CRentaApp>(std::move(o));
    assembly = std::make_unique<CProgramAssembly>(*program);
    ASSERT_EQ(program->InitInstance(), CRentaApp::Start::Running);
    // A maximized frame fills the screen, as the window manager makes it (a virtual X server has
    // none): at its bare size the tool bar's last buttons would be out of sight.
    if (QWidget* frame = program->MainFrame(); frame && frame->isMaximized() && frame->screen())
      frame->setGeometry(frame->screen()->availableGeometry());
    Settle();
  }
  // Runs the steps the last action left waiting; a step that never came fails.
  void Settle() {
    EXPECT_TRUE(drive.RunUntilDone()) << "the window never came: " << drive.Next();
    QCoreApplication::processEvents();
  }
  // A command from the main frame's menus, as the user picks it.
  void Command(int id) {
    CMainFrame* f = program->MainFrame();
    f->UpdateCommandStates();
    QAction* action = nullptr;
    for (QAction* top : f->menuBar()->actions())
      if (top->menu())
        for (QAction* item : top->menu()->actions())
          if (!action && item->data().toInt() == id) action = item;
    if (action) {
      ASSERT_TRUE(action->isVisible() && action->isEnabled()) << "command " << id;
      action->trigger();
    } else if (QWidget* button = f->ToolBar()->widgetForAction(f->Action(id)); button && button->isVisible()) {
      ASSERT_TRUE(button->isEnabled()) << "command " << id;
      qxtest::HandClick(button);
    } else {
      // A command that only its keys give.
      QAction* keys = f->Action(id);
      ASSERT_TRUE(keys && !keys->shortcut().isEmpty() && keys->isEnabled()) << "command " << id;
      keys->trigger();
    }
    Settle();
  }
  CDeclarationDocument* Current() { return assembly->CurrentDeclaration(); }
  std::uint8_t* Block() { return testfix::RawBlock(Current()->Document()).data(); }
  forms::CFormView* Page() { return Current() ? Current()->View() : nullptr; }

  // "Ir a página": the number typed, Enter.
  void GoTo(int page, int code) {
    drive.Expect<forms::CIrPaginaDlg>("go to page", [page](forms::CIrPaginaDlg& d) {
      QWidget* number = Visible(d, forms::CIrPaginaDlg::kIdNumber);
      if (!number) return static_cast<QDialog&>(d).reject();
      EXPECT_TRUE(qxtest::ClickGivesKeyboard(number));
      qxtest::HandClick(number);
      EXPECT_TRUE(qxtest::TypeAtFocus(QString::number(page) + QStringLiteral("\r")));
    });
    Command(ID_GO_TO_PAGE);
    ASSERT_NE(Page(), nullptr);
    ASSERT_EQ(Page()->GetPageCode(), code);
    EXPECT_TRUE(Page()->window()->windowTitle().contains(QString::number(page))) << "the title names the page";
  }
  // A click on box `position` of the page shown (scrolled into view first).
  void ClickBox(int position) {
    forms::CFormView* page = Page();
    ASSERT_TRUE(qxtest::ClickPageBox(*page, position - 1));
    // The click is posted as a jump: once it has run, the editor is where it goes.
    ASSERT_TRUE(qxtest::WaitUntil([&] { return page->EditedBox() == position - 1; },
                                  [&] { return !page->JumpPending(); }))
        << "the click opens box " << position;
  }
  // Box `position` clicked, `keys` typed, Tab.
  void TypeInBox(int position, const QString& keys) {
    ClickBox(position);
    qxtest::TypeAtFocus(keys + QStringLiteral("\t"));
    QApplication::processEvents();
  }
  // The figure box `position` of the page shows, read back as a number.
  double Shown(int position) {
    CBoxField* box = Page()->GetBox(position - 1);
    box->UpdateText();
    const std::string text = box->displayText.trimmed().remove(u'.').replace(u',', u'.').toStdString();
    return text.empty() ? 0.0 : blocks::ParseDecimal(text, nullptr);
  }
  QString ShownText(int position) {
    CBoxField* box = Page()->GetBox(position - 1);
    box->UpdateText();
    return box->displayText.trimmed();
  }
  // The message box that follows, read and closed with its only (or first) button.
  void ExpectMessage(const std::string& what, QString* text = nullptr) {
    drive.Expect(
        what, [](QWidget& w) { return w.inherits("CMessageDlg") || w.inherits("QMessageBox"); },
        [text](QWidget& w) {
          QStringList shown;
          for (QLabel* l : w.findChildren<QLabel*>())
            if (l->isVisible()) shown << l->text();
          if (text) *text = shown.join(QLatin1Char('\n'));
          for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled()) return (void)qxtest::HandClick(b);
          ADD_FAILURE() << "a message without a button";
          static_cast<QDialog&>(w).reject();
        });
  }

  qxtest::ModalDriver drive;
};

TEST_F(Journey714, AWealthTaxReturnThroughItsWindows) {
  namespace sum = f714::summary;
  const QString key = QStringLiteral("ORTEGA VIDAL, LUIS");

  // Start: the introduction, then the index with a new form-714 declaration.
  drive.Expect<CIntroDlg>("introduction", [](CIntroDlg& d) {
    EXPECT_EQ(d.windowTitle(), Text(kStrIntroCaption));
    qxtest::Click(d, Plain(Text(kStrIntroContinue)));
  });
  drive.Expect<Index>("declarations index", [&key](Index& d) {
    QWidget* name = Visible(d, sid::kKeyField);
    if (!name) return static_cast<QDialog&>(d).reject();
    EXPECT_TRUE(qxtest::ClickGivesKeyboard(name));
    qxtest::HandClick(name);
    EXPECT_TRUE(qxtest::TypeAtFocus(key));
    Press(d, sid::kFormPatrimonio, platform::LoadString(94013));
    Press(d, sid::kAlta, platform::LoadString(94002));
  });
  Start();
  ASSERT_NE(Current(), nullptr);
  ASSERT_EQ(Current()->KindByte(), 3);
  ASSERT_NE(Page(), nullptr);
  EXPECT_EQ(Page()->GetPageCode(), 301);

  // Page 1: the surnames and name typed; the address box opened by the street type typed in it,
  // which lands in the dialog's first field, the rest of the address typed in the dialog's fields.
  ClickBox(5);
  for (const char* part : {"ORTEGA", "VIDAL", "LUIS"}) {
    qxtest::TypeAtFocus(QString::fromLatin1(part) + QStringLiteral("\t"));
  }
  ASSERT_EQ(Page()->EditedBox(), 7) << "Tab goes on to the address box";
  drive.Expect<CCambiodomicilioDlg>("address", [](CCambiodomicilioDlg& d) {
    using D = CCambiodomicilioDlg;
    QCoreApplication::processEvents();
    // "CL", typed into the box, chose the street type, whose field keeps the focus.
    auto* streetType = qobject_cast<QLineEdit*>(ui::FindControl(&d, D::kStreetType));
    ASSERT_NE(streetType, nullptr);
    qxtest::WaitUntil([&] { return !streetType->text().trimmed().isEmpty(); });
    EXPECT_EQ(streetType->text().trimmed(), QStringLiteral("CL"));
    EXPECT_EQ(QApplication::focusWidget(), streetType) << "the dialog's first field has the keys";
    Fill(d, D::kStreet, QStringLiteral("MAYOR"));
    Fill(d, D::kNumber, QStringLiteral("12"));
    Pick(d, D::kProvince, QStringLiteral("Madrid"));
    Fill(d, D::kPostalCode, QStringLiteral("28013"));
    // The municipality of the postal code, picked by its name typed.
    QComboBox* towns = d.MunicipalityBox();
    ASSERT_TRUE(towns && towns->isVisible());
    towns->setFocus(Qt::TabFocusReason);  // Tab from the postal code
    QTest::keyClicks(towns, QStringLiteral("MADRID"));
    EXPECT_EQ(towns->currentText(), QStringLiteral("MADRID"));
    Fill(d, D::kTelephone, QStringLiteral("912345678"));
    Press(d, ui::IDOK, platform::LoadString(ui::kStrOkButton));
  });
  QString reminder;
  ExpectMessage("the address reminder", &reminder);
  // The user types the street type in the box: its first letter opens the dialog.
  QTest::keyClicks(Page()->Editor(), QStringLiteral("CL"));
  Settle();
  EXPECT_FALSE(reminder.isEmpty()) << "the reminder to carry the address to the household's declarations";
  EXPECT_EQ(ShownText(8), QStringLiteral("CL"));
  EXPECT_EQ(ShownText(9), QStringLiteral("MAYOR"));
  EXPECT_EQ(ShownText(17), QStringLiteral("28013"));
  EXPECT_EQ(ShownText(5), QStringLiteral("ORTEGA"));
  // The region of residence, picked from the list the click into its box opens.
  ClickBox(37);
  auto* region = dynamic_cast<CListaEdit*>(Page()->Editor());
  ASSERT_TRUE(region && region->Button() && region->Button()->isVisible()) << "the region box's drop button";
  ASSERT_NE(region->List(), nullptr) << "the click opens the list";
  {
    QListWidget* list = region->List();
    int row = -1;
    for (int r = 0; r < list->count(); ++r)
      if (region->ItemText(r) == QStringLiteral("12")) row = r;
    ASSERT_GE(row, 0) << "Madrid in the list of regions";
    list->scrollToItem(list->item(row));
    const QPointer<QListWidget> open(list);
    qxtest::HandClick(list->viewport(), list->visualItemRect(list->item(row)).center());
    // A click on a line takes it and closes the list; a list still open takes the line with Return.
    if (open && open->isVisible()) QTest::keyClick(open, Qt::Key_Return);
    QApplication::processEvents();
  }
  EXPECT_EQ(ShownText(37), QStringLiteral("12")) << "the region of residence";

  // Assets on the section pages: a click on a row's description, the text, Tab, the amount, Tab.
  const auto typeRow = [&](int position, const char* description, const char* amount) {
    ClickBox(position);
    qxtest::TypeAtFocus(QString::fromUtf8(description) + QStringLiteral("\t"));
    ASSERT_EQ(Page()->EditedBox(), position) << "Tab goes on to the amount";
    qxtest::TypeAtFocus(QString::fromUtf8(amount) + QStringLiteral("\t"));
    QApplication::processEvents();
  };
  GoTo(2, 302);
  typeRow(119, "CUENTA A LA VISTA", "312450,75");
  GoTo(5, 305);
  typeRow(4, "ACCIONES COTIZADAS", "845000");
  GoTo(8, 308);
  typeRow(51, "PRÉSTAMO HIPOTECARIO", "96000,40");
  EXPECT_NEAR(Shown(52), 96000.40, 0.005);

  // Page 10: the tax paid abroad in the list of its box, opened with a double click.
  GoTo(10, 310);
  ClickBox(21);
  drive.Expect<CPimpextrDlg>("tax paid abroad", [](CPimpextrDlg& d) {
    qxtest::HandClick(Visible(d, CPimpextrDlg::kTaxPaid[0]));
    Fill(d, CPimpextrDlg::kTaxPaid[0], QStringLiteral("1200"));
    Fill(d, CPimpextrDlg::kNetValue[0], QStringLiteral("50000"));
    Press(d, ui::IDOK, platform::LoadString(ui::kStrOkButton));
  });
  qxtest::HandDoubleClick(Page()->Editor());
  Settle();
  const std::uint8_t* liq = f714::record(Block(), f714::Summary);
  EXPECT_DOUBLE_EQ(f714::liq::PaidTax.get(liq), 1200.0);
  EXPECT_DOUBLE_EQ(f714::liq::PaidValue.get(liq), 50000.0);

  // Calculation (the save calculates) against the library run on the same data.
  std::vector<std::uint8_t> expected(Block(), Block() + f714::kBlockSize);
  CalculateForm714(expected.data(), 1, Form714CalcContext{});
  Command(ID_FILE_SAVE);
  const std::uint8_t* s = f714::record(Block(), f714::Summary);
  EXPECT_DOUBLE_EQ(sum::TotalAssets.get(s), 312450.75 + 845000.0);
  EXPECT_DOUBLE_EQ(sum::Debts.get(s), 96000.40);
  for (const blocks::RecordDef& r : {f714::SectionB, f714::SectionG1, f714::Debts, f714::Summary, f714::Result})
    for (std::size_t at = 0; at + 8 <= r.size; at += 8) {
      double e = 0, a = 0;
      std::memcpy(&e, expected.data() + r.offset + at, 8);
      std::memcpy(&a, Block() + r.offset + at, 8);
      // Money to the cent: the order of the program's additions may move the last bit.
      if (std::memcmp(&e, &a, 8) != 0 && !(std::abs(e - a) < 0.005))
        ADD_FAILURE() << r.name << " +" << at << ": the library " << e << ", the program " << a;
    }
  EXPECT_GT(Shown(21), 0.0) << "a deduction for the tax paid abroad";
  // The result paid in cash (page 11's payment mark).
  GoTo(11, 311);
  TypeInBox(22, QStringLiteral("X"));
  EXPECT_EQ(ShownText(22), QStringLiteral("X"));
  GoTo(9, 309);
  EXPECT_NEAR(Shown(22), sum::TotalAssets.get(s), 0.005);
  EXPECT_NEAR(Shown(23), 96000.40, 0.005);
  EXPECT_NEAR(Shown(24), sum::NetWealth.get(s), 0.005);

  // Validation: the missing NIF is listed, a double click on its row goes to its box on page 1,
  // the NIF typed there, gone at the next validation.
  int nifRow = -1;
  QStringList listed;
  drive.Expect<checks::CAvisosErroresDlg>("findings", [&](checks::CAvisosErroresDlg& d) {
    auto* grid = dynamic_cast<CRejillaCtrl*>(d.Control(checks::CAvisosErroresDlg::kIdGrid));
    if (!grid || !grid->isVisible()) {
      ADD_FAILURE() << "the findings window shows no list";
      return d.reject();
    }
    // The codes as the list shows them; a double click on the row of the missing NIF.
    for (int r = grid->GetFixedRowCount(); r < grid->GetRowCount(); ++r)
      for (int c = 0; c < grid->GetColumnCount(); ++c) {
        const QString cell = grid->GetItemText(r, c).trimmed();
        if (cell.startsWith(QLatin1String("WIN")) || cell.startsWith(QLatin1String("PAT"))) listed << cell;
        if (nifRow < 0 && cell == QLatin1String("WIN041")) nifRow = r;
      }
    EXPECT_GE(nifRow, 0) << "the declarant's NIF is missing: " << listed.join(u' ').toStdString();
    if (nifRow < 0) return d.reject();
    grid->EnsureVisible(nifRow, 1);
    QRect cell;
    ASSERT_TRUE(grid->GetCellRect(nifRow, 1, cell));
    qxtest::HandDoubleClick(grid->viewport(), cell.center());
  });
  Command(ID_ERRORS);
  // The jump is posted as the window closes.
  ASSERT_TRUE(qxtest::WaitUntil([&] { return Page()->GetPageCode() == 301 && !Page()->JumpPending(); }))
      << "the finding's page: " << Page()->GetPageCode();
  EXPECT_EQ(Page()->EditedBox(), 3) << "the finding's box, the NIF, is open";
  qxtest::TypeAtFocus(QStringLiteral("12345678z\t"));
  EXPECT_EQ(ShownText(4), QStringLiteral("12345678Z"));
  listed.clear();
  drive.Expect<checks::CAvisosErroresDlg>("findings after the correction", [&](checks::CAvisosErroresDlg& d) {
    auto* grid = dynamic_cast<CRejillaCtrl*>(d.Control(checks::CAvisosErroresDlg::kIdGrid));
    ASSERT_TRUE(grid && grid->isVisible());
    for (int r = grid->GetFixedRowCount(); r < grid->GetRowCount(); ++r)
      for (int c = 0; c < grid->GetColumnCount(); ++c) listed << grid->GetItemText(r, c).trimmed();
    Press(d, checks::CAvisosErroresDlg::kIdCancel, static_cast<QAbstractButton*>(d.Control(checks::CAvisosErroresDlg::kIdCancel))->text());
  });
  Command(ID_ERRORS);
  EXPECT_FALSE(listed.contains(QStringLiteral("WIN041"))) << listed.join(u' ').toStdString();
  EXPECT_FALSE(listed.contains(QStringLiteral("WIN006")) || listed.contains(QStringLiteral("100R080")))
      << listed.join(u' ').toStdString();

  // Printed into a PDF file through the print dialog (a declaration without findings prints
  // straight on); the reminder read.
  const std::string pdf = (data.Path() / "patrimonio.pdf").string();
  drive.Expect<forms::CPrint714Dlg>("print dialog", [&pdf](forms::CPrint714Dlg& d) {
    // The printer list's last line is the PDF file; the file's name typed in its field.
    auto* printers = d.findChild<QComboBox*>(QStringLiteral("printers"));
    ASSERT_TRUE(printers && printers->isVisible() && printers->count() > 0);
    printers->setFocus(Qt::TabFocusReason);
    QTest::keyClick(printers, Qt::Key_End);
    ASSERT_EQ(printers->currentIndex(), printers->count() - 1);
    auto* file = d.findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_TRUE(file && file->isVisible() && file->isEnabled()) << "the PDF file's name";
    qxtest::HandClick(file);
    file->selectAll();
    QTest::keyClicks(file, QString::fromStdString(pdf));
    qxtest::Click(d, Caption(99317));
  });
  drive.Expect<forms::CAtencion714Dlg>("reminder", [](forms::CAtencion714Dlg& d) {
    Press(d, ui::IDOK, static_cast<QAbstractButton*>(d.GetDlgItem(ui::IDOK))->text());
  });
  Command(ID_FILE_PRINT);
  // Page 1, the pages of the deposit, the shares and the debt typed (2, 5 and 8), pages 9 and 10,
  // and the payment document.
  EXPECT_EQ(apptest::PdfSheets(pdf), apptest::SheetsCounted(714, 8));
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QString::fromStdString(pdf), QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(60000));
  EXPECT_TRUE(text.readAllStandardOutput().contains("12345678Z")) << "the NIF on the printed sheets";

  // The filing file named in its dialog.
  const std::string filed = (data.Path() / "12345678.714").string();
  drive.Expect<forms::CDlgInternet>("filing dialog", [&filed](forms::CDlgInternet& d) {
    const QFileInfo target(QString::fromStdString(filed));
    Fill(d, forms::kFolderEdit, target.path());
    Fill(d, forms::kFileNameEdit, target.fileName());
    auto* paper = qobject_cast<QCheckBox*>(Visible(d, forms::kPrintCopyCheck));
    EXPECT_TRUE(paper && paper->isChecked()) << "the paper copy of the filing is offered";
    Press(d, ui::IDOK, platform::LoadString(ui::kStrOkButton));
  });
  drive.Expect<QMessageBox>("where the file went", [&filed](QMessageBox& m) {
    EXPECT_TRUE(m.text().contains(QString::fromStdString(filed))) << m.text().toStdString();
    EXPECT_EQ(m.icon(), QMessageBox::Information);
    QAbstractButton* ok = m.buttons().value(0);
    ASSERT_TRUE(ok && ok->isVisible() && ok->isEnabled());
    qxtest::HandClick(ok);
  });
  // Its paper copy printed through the print dialog into a second PDF file.
  const std::string copyPdf = (data.Path() / "copia-internet.pdf").string();
  drive.Expect<forms::CPrint714Dlg>("print dialog of the paper copy", [&copyPdf](forms::CPrint714Dlg& d) {
    auto* file = d.findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_TRUE(file && file->isVisible() && file->isEnabled()) << "the printer chosen before is the PDF file";
    qxtest::HandClick(file);
    file->selectAll();
    QTest::keyClicks(file, QString::fromStdString(copyPdf));
    qxtest::Click(d, Caption(99317));
  });
  Command(ID_FILE_SEND);
  EXPECT_GT(apptest::PdfSheets(copyPdf), 0u);
  const std::string file = qxtest::FileText(filed);
  EXPECT_NE(file.find("<P301"), std::string::npos);
  EXPECT_NE(file.find("12345678Z"), std::string::npos);

  // Closed; every declaration exported to a file chosen in the file dialog; reopened from the
  // index, the values found again.
  Command(ID_FILE_CLOSE);
  ASSERT_EQ(Current(), nullptr);
  const std::string copy = data.Str() + "copia.ren";
  drive.Expect<ui::store_dlg::CExportacionDlg>("export list", [](ui::store_dlg::CExportacionDlg& d) {
    qxtest::Click(d, Caption(94031));
    Press(d, ui::IDOK, d.AcceptButton()->text());
  });
  drive.Expect<CFileDialogEx>("export file", [&copy](CFileDialogEx& d) {
    auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name && name->isVisible());
    name->clear();
    QTest::keyClicks(name, QString::fromStdString(copy));
    // The name's completion list may open over the field as the folder is read (later on a slow
    // machine) and takes a Return for itself, and under a window system the click that lands
    // while it is open only closes it: the user clicks the dialog's own button until it goes.
    auto* box = d.findChild<QDialogButtonBox*>();
    ASSERT_TRUE(box && box->button(QDialogButtonBox::Save));
    QAbstractButton* save = box->button(QDialogButtonBox::Save);
    EXPECT_TRUE(qxtest::WaitUntil([&d, save] {
      if (d.isVisible()) qxtest::HandClick(save);
      return !d.isVisible();
    }));
  });
  drive.Expect<QMessageBox>("export done", [](QMessageBox& m) {
    EXPECT_FALSE(m.text().isEmpty());
    EXPECT_EQ(m.icon(), QMessageBox::Information) << "a success says so without a warning";
    QAbstractButton* ok = m.buttons().value(0);
    ASSERT_TRUE(ok && ok->isVisible() && ok->isEnabled());
    qxtest::HandClick(ok);
  });
  Command(ID_EXPORT);
  EXPECT_TRUE(std::filesystem::exists(copy));

  drive.Expect<Index>("index to reopen", [&key](Index& d) {
    QWidget* name = Visible(d, sid::kKeyField);
    EXPECT_EQ(static_cast<QLineEdit*>(name)->text().trimmed(), key) << "the one declaration is chosen";
    Press(d, sid::kSeleccionar, platform::LoadString(94007));
  });
  Command(ID_FILE_OPEN);
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(ShownText(4), QStringLiteral("12345678Z"));
  EXPECT_EQ(ShownText(9), QStringLiteral("MAYOR"));
  GoTo(2, 302);
  EXPECT_NEAR(Shown(120), 312450.75, 0.005);
  EXPECT_TRUE(drive.Unexpected().empty());
}

// The tax paid abroad against the net wealth, to the cent: page 2's deposit and page 10's dialog of
// the tax paid typed as a person types them, then the findings window of the menu. Tax paid equal
// to the net wealth, whole or as the sum of two elements (0,10 and 0,20 against 0,30), is no
// finding; a cent more is 714R005. The values of the assets taxed abroad that make the net wealth
// to the cent once it is lowered to them stay, and no message is said; a cent less of net wealth
// clears them, saying 714R005.
TEST_F(Journey714, TaxPaidAbroadUpToTheNetWealthToTheCentIsNoFinding) {
  namespace liq = f714::liq;
  drive.Expect<CIntroDlg>("introduction", [](CIntroDlg& d) { qxtest::Click(d, Plain(Text(kStrIntroContinue))); });
  drive.Expect<Index>("declarations index", [](Index& d) {
    QWidget* name = Visible(d, sid::kKeyField);
    if (!name) return static_cast<QDialog&>(d).reject();
    EXPECT_TRUE(qxtest::ClickGivesKeyboard(name));
    qxtest::HandClick(name);
    EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("SOTO REY, ANA")));
    Press(d, sid::kFormPatrimonio, platform::LoadString(94013));
    Press(d, sid::kAlta, platform::LoadString(94002));
  });
  Start();
  ASSERT_NE(Current(), nullptr);
  // The deposit on page 2, its amount typed over what it holds.
  bool described = false;
  // `said`: the message the amount is told with, read and closed.
  const auto netWealth = [&](const char* amount, QString* said = nullptr) {
    GoTo(2, 302);
    if (!described) {
      ClickBox(119);
      qxtest::TypeAtFocus(QStringLiteral("CUENTA A LA VISTA\t"));
      described = true;
    } else {
      ClickBox(120);
    }
    ASSERT_EQ(Page()->EditedBox(), 119) << "the deposit's amount";
    if (auto* e = qobject_cast<QLineEdit*>(Page()->Editor())) e->selectAll();
    if (said) ExpectMessage("the values cleared", said);
    qxtest::TypeAtFocus(QString::fromLatin1(amount) + QStringLiteral("\t"));
    Settle();
  };
  // Page 10's dialog of the tax paid abroad: each element's tax paid and value typed over what its
  // field holds (nothing typed: emptied), OK.
  struct Element {
    const char* paid;
    const char* value;
  };
  const auto taxPaid = [&](std::initializer_list<Element> elements) {
    GoTo(10, 310);
    ClickBox(21);
    drive.Expect<CPimpextrDlg>("tax paid abroad", [&](CPimpextrDlg& d) {
      int k = 0;
      for (const Element& e : elements) {
        Fill(d, CPimpextrDlg::kTaxPaid[k], QString::fromLatin1(e.paid));
        Fill(d, CPimpextrDlg::kNetValue[k], QString::fromLatin1(e.value));
        ++k;
      }
      Press(d, ui::IDOK, platform::LoadString(ui::kStrOkButton));
    });
    qxtest::HandDoubleClick(Page()->Editor());
    Settle();
  };
  // The codes the findings window of the menu lists.
  const auto findings = [&] {
    QStringList listed;
    drive.Expect<checks::CAvisosErroresDlg>("findings", [&](checks::CAvisosErroresDlg& d) {
      auto* grid = dynamic_cast<CRejillaCtrl*>(d.Control(checks::CAvisosErroresDlg::kIdGrid));
      ASSERT_TRUE(grid && grid->isVisible());
      for (int r = grid->GetFixedRowCount(); r < grid->GetRowCount(); ++r)
        for (int c = 0; c < grid->GetColumnCount(); ++c) listed << grid->GetItemText(r, c).trimmed();
      Press(d, checks::CAvisosErroresDlg::kIdCancel,
            static_cast<QAbstractButton*>(d.Control(checks::CAvisosErroresDlg::kIdCancel))->text());
    });
    Command(ID_ERRORS);
    return listed;
  };
  struct PaidCase {
    const char* net;
    std::initializer_list<Element> paid;
    bool finding;
  };
  const PaidCase paidCases[] = {
      {"1.000,30", {{"1.000,30", ""}, {"", ""}}, false},
      {"1.000,30", {{"1.000,31", ""}, {"", ""}}, true},
      {"0,30", {{"0,10", ""}, {"0,20", ""}}, false},
      {"0,30", {{"0,10", ""}, {"0,21", ""}}, true},
      {"0,30", {{"0,11", ""}, {"0,20", ""}}, true},
  };
  for (const PaidCase& c : paidCases) {
    SCOPED_TRACE(testing::Message() << "net wealth " << c.net << ", tax paid " << c.paid.begin()[0].paid << " and "
                                    << c.paid.begin()[1].paid);
    netWealth(c.net);
    taxPaid(c.paid);
    const QStringList listed = findings();
    EXPECT_EQ(listed.contains(QStringLiteral("714R005")), c.finding) << listed.join(u' ').toStdString();
  }
  // The values of the assets taxed abroad, 0,10 and 0,20, typed while the net wealth is 1,00; the
  // net wealth then lowered to their sum, or a cent below it.
  for (const bool below : {false, true}) {
    SCOPED_TRACE(below ? "net wealth 0,29" : "net wealth 0,30");
    netWealth("1,00");
    taxPaid({{"", "0,10"}, {"", "0,20"}});
    const std::uint8_t* s = f714::record(Block(), f714::Summary);
    ASSERT_EQ(liq::PaidValue(0, liq::kPairStride).get(s), 0.10);
    ASSERT_EQ(liq::PaidValue(1, liq::kPairStride).get(s), 0.20);
    // The message that says the values are cleared, read and closed; any other message fails.
    QString said;
    netWealth(below ? "0,29" : "0,30", below ? &said : nullptr);
    s = f714::record(Block(), f714::Summary);
    if (below) {
      EXPECT_FALSE(said.isEmpty()) << "the values cleared are told";
      EXPECT_EQ(liq::PaidValue(0, liq::kPairStride).get(s) + liq::PaidValue(1, liq::kPairStride).get(s), 0.0);
    } else {
      EXPECT_EQ(liq::PaidValue(0, liq::kPairStride).get(s), 0.10) << "the first value kept";
      EXPECT_EQ(liq::PaidValue(1, liq::kPairStride).get(s), 0.20) << "the second value kept";
    }
  }
}

}  // namespace
}  // namespace apptest::journey714
