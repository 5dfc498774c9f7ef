// Every window the program opens, in the four interface languages, on the smallest screen it
// supports, with a window manager (on the X list) and without: the annex dialogs made by name, every
// page of the wizards, and the tool windows. Each fits 1280x800, is wide enough for its title,
// opens wholly on the screen (its frame and title bar), shows every control inside it, shows every
// label's text whole (a wrapped caption as tall as its lines), and gives no Alt+letter to two
// controls.
// With QX_RENDER_DIR set each window is also saved as a picture there, to be looked at.
#include <algorithm>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/test_bytes.h"
#include "annex/register.h"
#include "annex/resumen_declaraciones_dlg.h"
#include "app/about_dialog.h"
#include "app/app_texts.h"
#include "app/intro_dialog.h"
#include "app/main_frame.h"
#include "blocks/form100.h"
#include "data/db/ado.h"
#include "data/db_fixture.h"
#include "data/doc/renta_doc.h"
#include "data/store/store.h"
#include "forms/filing/filing_dialogs.h"
#include "forms/print/member_selection_dlg.h"
#include "forms/print/print714_dlg.h"
#include "forms/print/print_selection_dlg.h"
#include "forms/view/goto_page_dlg.h"
#include "platform/help.h"
#include "support/local_db.h"
#include "support/member_view.h"
#include "support/ui_helpers.h"
#include "support/wait.h"
#include "support/window_fit.h"
#include "support/window_manager.h"
#include "support/window_place.h"
#include "ui/annex_dlg.h"
#include "ui/box_field.h"
#include "ui/edit_ex.h"
#include "ui/launch_table.h"
#include "ui/template_dlg.h"
#include "ui/window_rules.h"
#include "data/db/databases.h"
#include "ui/controls/calculator_dlg.h"
#include "ui/lookup_catalogue.h"
#include "ui/message_source.h"
#include "ui/session.h"
#include "ui/store/store_dialogs.h"
#include "wizards/asistente.h"
#include "wizards/comprobacion_dlg.h"
#include "wizards/datos_fam.h"
#include "wizards/family_data.h"
#include "wizards/datos_fiscales_dlg148.h"
#include "wizards/df_subdialogs.h"
#include "wizards/disconformidad_dlg.h"
#include "wizards/fiscal_transfer_dialogs.h"
#include "wizards/obtencion_datos_fiscales_dlg.h"
#include "wizards/vivienda.h"
#include "support/model_access.h"

namespace {

// The topic the help shows once `ask` has run, 0 when no help opened.
int HelpShownBy(const std::function<void()>& ask) {
  platform::HelpViewer* help = platform::HelpViewer::Instance();
  help->hide();
  ask();
  QApplication::processEvents();
  const int topic = help->isVisible() ? help->CurrentTopic() : 0;
  help->hide();
  return topic;
}

// F1 with the keyboard in `w`'s first field and on a button of its own opens what its help button
// opens: one topic for the window. A data-entry window's topic is one of the help's, not its
// contents (1).
std::vector<std::string> HelpProblems(QWidget& w, bool entry) {
  QAbstractButton* helpButton = nullptr;
  if (auto* sheet = dynamic_cast<CAsistente*>(&w)) helpButton = sheet->FrameButton(CAsistente::kIdHelp);
  for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
    if (!helpButton && (ui::ControlId(b) == ui::kHelpButtonId || b->objectName() == QLatin1String("1038"))) helpButton = b;
  if (helpButton && !helpButton->isVisible()) helpButton = nullptr;
  if (!helpButton && !entry) return {};
  QWidget* field = nullptr;
  QPushButton* button = nullptr;
  for (QWidget* c : w.findChildren<QWidget*>()) {
    if (!c->isVisible() || !c->isEnabled() || !(c->focusPolicy() & Qt::TabFocus) || c->window() != &w) continue;
    if (auto* b = qobject_cast<QPushButton*>(c)) {
      if (!button && b != helpButton) button = b;
    } else if (!field && (qobject_cast<QLineEdit*>(c) || qobject_cast<QAbstractButton*>(c) || qobject_cast<QComboBox*>(c))) {
      field = c;
    }
  }
  const auto f1 = [](QWidget* at) {
    return HelpShownBy([at] {
      at->setFocus(Qt::TabFocusReason);
      QTest::keyClick(at, Qt::Key_F1);
    });
  };
  std::vector<std::string> out;
  const int topic = helpButton ? HelpShownBy([helpButton] { helpButton->click(); }) : f1(field ? field : button);
  if (topic <= 1) out.push_back("its help opens " + std::string(topic ? "the contents" : "nothing"));
  else if (platform::ResolveHelpContext(topic) != topic) out.push_back("its help names topic " + std::to_string(topic) + ", which the help has not");
  for (QWidget* at : {field, static_cast<QWidget*>(button)}) {
    if (!at) continue;
    // A field with a topic of its own opens that one.
    if (auto* e = dynamic_cast<CEditEx*>(at); e && e->Box() && e->Box()->NumeroDeCo > 1) continue;
    if (const int shown = f1(at); shown != topic)
      out.push_back("F1 on " + qxtest::Describe(at) + " opens topic " + std::to_string(shown) + ", its help " +
                    std::to_string(topic));
  }
  return out;
}

class WindowsFit : public ::testing::TestWithParam<char> {
 protected:
  void SetUp() override {
    app::SetTextLanguage(GetParam());
    ui::SetMessageSource(qxtest::AuthoredMessages());
    ui::SetLookupConnection(&qxtest::LocalDatabase::Get());
    annex::RegisterAnnexDialogs();
    famwiz::RegisterFamilyWizard();
    housing::RegisterHousingWizard();
    wizards::RegisterDisagreementDialogs();
    // Over the program's main window, as the program opens them.
    main_.showMaximized();
    QApplication::processEvents();
    ui::CurrentSession().mainWindow = &main_;
  }
  void TearDown() override {
    ui::CurrentSession().mainWindow = nullptr;
    ui::SetLookupConnection(nullptr);
    app::SetTextLanguage('e');
  }

  // Shows `w` as it opens for the user (a dialog that builds its controls as it shows builds them
  // then) and checks its size and where it opened; `name` names it in failures and pictures. A
  // data-entry window (`entry`: a dialog a box opens, a wizard's step) has a help topic of its own. One
  // shown again after `opening` is judged where it stands, not where it opened.
  void Check(QWidget& w, const std::string& name, bool entry = false, bool opening = true) {
    SCOPED_TRACE(name + " (" + GetParam() + ")");
    w.show();
    // Under a window manager the window is framed and placed by it, in its own time: judged once
    // the screen has come to what the showing made.
    ASSERT_TRUE(qxtest::WaitUntil(qxtest::ScreenSettled)) << name;
    for (const std::string& p : qxtest::FitProblems(&w)) ADD_FAILURE() << name << " (" << GetParam() << "): " << p;
    for (const std::string& p : qxtest::PlacementProblems(&w))
      ADD_FAILURE() << name << " (" << GetParam() << ") " << p;
    // Over the main window it was opened from; grown by a button of its own, whole where it stood.
    if (opening) {
      EXPECT_TRUE(qxtest::OverOwner(w, main_)) << name;
    }
    for (const std::string& p : qxtest::MnemonicClashes(&w))
      ADD_FAILURE() << name << " (" << GetParam() << ") shares " << p;
    for (const std::string& p : HelpProblems(w, entry)) ADD_FAILURE() << name << " (" << GetParam() << "): " << p;
    const QByteArray dir = qgetenv("QX_RENDER_DIR");
    if (!dir.isEmpty()) {
      QDir().mkpath(QString::fromLocal8Bit(dir));
      w.grab().save(QStringLiteral("%1/%2_%3.png").arg(QString::fromLocal8Bit(dir), QString::fromStdString(name)).arg(QChar(GetParam())));
    }
    w.hide();
  }

  // The rules every window of the program follows, as the program holds them.
  ui::WindowRules windowRules_;
  QMainWindow main_;
  qxtest::PublishedDeclaration published_;
  std::span<std::uint8_t> block = testfix::RawBlock(published_.Model());
  qxtest::ScriptedMessages messages;
  qxtest::MemberView view{1, {1, 1, 1, 1, 1}};

 private:
};

// The print's choice of member names each member as the View menu's member items do: one word for
// one person in every language.
TEST_P(WindowsFit, ThePrintsMembersReadAsTheViewMenuNamesThem) {
  using D = forms::CSeleccionDeclaracionImprimirDlg;
  D d(D::Declaration{block, {1, 1, 1, 1, 1}, 2, 2, {}}, 0);
  d.EnsureCreated();
  const std::pair<int, int> members[] = {{D::kDeclarant, app::ID_MEMBER_DECLARANT},
                                         {D::kSpouse, app::ID_MEMBER_SPOUSE},
                                         {D::kChild1, app::ID_MEMBER_CHILD1},
                                         {D::kChild2, app::ID_MEMBER_CHILD2}};
  for (const auto& [control, command] : members) {
    auto* b = d.Item<QAbstractButton>(control);
    ASSERT_NE(b, nullptr) << control;
    EXPECT_EQ(b->text().remove(u'&').toStdString(),
              app::MenuText(command).section(u'\t', 0, 0).remove(u'&').toStdString());
  }
}

TEST_P(WindowsFit, EveryAnnexDialogMadeByName) {
  const std::vector<std::string> names = ui::RegisteredAnnexClasses();
  ASSERT_GE(names.size(), 60u);
  // The list items the launcher hands along, for the dialogs whose entry has them.
  std::vector<std::uint8_t> listed(4096, 0);
  // Some dialogs copy a whole context from the second item: room for any of them.
  std::vector<std::uint8_t> amounts(4096, 0);
  std::uint8_t byte = 0;
  for (const std::string& name : names) {
    const ui::LaunchEntry* entry = nullptr;
    for (const ui::LaunchEntry& e : ui::LaunchTable())
      if (e.className && name == e.className) entry = &e;
    std::unique_ptr<ui::IAnnexDialog> d = ui::CreateAnnexDialog(name, ui::AnnexArgs{nullptr, 0, 0});
    ASSERT_NE(d, nullptr) << name;
    if (entry && entry->list != ui::LaunchList::None) {
      qxtest::TestBytes listedBytes(listed), amountBytes(amounts), byteBytes(std::span(&byte, 1));
        ui::AnnexPointerList list{qxtest::Handed(listedBytes, 0, listed.size()), qxtest::Handed(amountBytes, 0, amounts.size()),
                                  qxtest::Handed(amountBytes, 0, amounts.size()), 0, 2};
      if (entry->list == ui::LaunchList::Byte) list.item1 = qxtest::Handed(byteBytes, 0, 1);
      d->SetListItems(list);
    }
    d->Dialog().EnsureCreated();
    Check(d->Dialog(), name, true);
  }
}

TEST_P(WindowsFit, EveryPageOfTheWizards) {
  {
    famwiz::Declaration decl{block.data(), true, 1, [](const std::uint8_t*) {}, {}, [](QDialog&) { return 1; }};
    famwiz::CDatosFam w(QStringLiteral("DATOS PERSONALES"), nullptr, 0, std::move(decl), true);
    for (int i = 0; i < w.GetPageCount(); ++i) {
      w.show();
      w.SetActivePage(i);
      Check(w, "family_wizard_page" + std::to_string(i + 1), true);
    }
  }
  {
    std::vector<std::uint8_t> personal(f100::kBlockSize, 0);
    famwiz::CDatoshijoDlg d(nullptr, personal.data(), true, true, {});
    d.EnsureCreated();
    Check(d, "descendant", true);
  }
  {
    doc::DeclarationModel housing(f100::kBlockSize);  // the sheet works on the whole declaration
    CVivienda w(QStringLiteral("VIVIENDA"), nullptr, 0, 0, doc::DeclarationRef(&housing, true));
    for (int i = 0; i < w.GetPageCount(); ++i) {
      w.show();
      w.SetActivePage(i);
      Check(w, "housing_wizard_page" + std::to_string(i + 1), true);
    }
  }
}

TEST_P(WindowsFit, TheToolWindows) {
  const char letter = GetParam();
  {
    app::CIntroDlg d(nullptr, QString(), letter, false);
    Check(d, "introduction");
  }
  {
    app::CAboutDlg d(nullptr, letter, false, false);
    Check(d, "about");
  }
  {
    platform::HelpViewer help;
    help.ShowTopic(1);
    Check(help, "help");
    help.show();
    QApplication::processEvents();
    // Every topic title is read whole in the index: wrapped, never cut.
    auto* index = help.findChild<QListWidget*>();
    ASSERT_NE(index, nullptr);
    const int width = index->viewport()->width();
    for (int r = 0; r < index->count(); ++r) {
      QListWidgetItem* item = index->item(r);
      const QRect need = index->fontMetrics().boundingRect(QRect(0, 0, width - 8, 10000), Qt::TextWordWrap, item->text());
      EXPECT_LE(need.height(), index->visualItemRect(item).height()) << item->text().toStdString();
    }
    help.hide();
  }
  {
    CCalculadoraDlg d;
    Check(d, "calculator");
  }
  {
    forms::CIrPaginaDlg d;
    Check(d, "go_to_page");
  }
  {
    // The print's choices with their printer and its set-up, a file's long path as the printer.
    forms::PrinterChoice printer;
    printer.printerName = QStringLiteral("/home/usuario/Documentos/declaraciones/2003/renta-definitiva-con-copia.pdf");
    printer.choose = [] { return QString(); };
    forms::CSeleccionDeclaracionImprimirDlg::Declaration members{block, {1, 1, 1, 1, 1}, 2, 2, {}};
    members.printer = printer;
    forms::CSeleccionDeclaracionImprimirDlg member(members, 0);
    Check(member, "print_member");
    // The same choice as the filing command opens it, titled for the filing.
    forms::CSeleccionDeclaracionImprimirDlg filing(members, 1);
    Check(filing, "filing_member");
    forms::CSeleccionImpresionDlg::Declaration pages;
    pages.printer = printer;
    forms::CSeleccionImpresionDlg pages100(pages);
    Check(pages100, "print_pages");
    forms::CSeleccionImpresion714Dlg pages714(pages);
    Check(pages714, "print_pages714");
  }
  {
    // The printer dialogs: form 100's the toolkit's own, form 714's with the taxpayer's copy.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog print100(&printer);
    forms::CPrint714Dlg print714(&printer, false);
    for (auto [dialog, name] : {std::pair<QPrintDialog*, std::string>{&print100, "print_100"}, {&print714, "print_714"}}) {
      Check(*dialog, name);
      // Its options, shown.
      for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text().endsWith(QLatin1String(">>"))) {
          dialog->show();
          b->click();
          Check(*dialog, name + "_options", false, false);
        }
    }
  }
  {
    dbtest::TempDir dir;
    db::CAdoConnection conn{"DatRed"};
    ASSERT_TRUE(conn.Open((dir.Path() / "DatRed.db").string(), db::OpenMode::Create));
    ASSERT_TRUE(db::CreateDeclarationsSchema(conn));
    store::DeclarationStore store{conn};
    {
      ui::store_dlg::CIndiceDeclaracionesDlg d(store);
      Check(d, "declarations_index");
    }
    {
      ui::store_dlg::CBuscarDeclaracionDlg d(store, true, true);
      Check(d, "find_declaration");
    }
    {
      ui::store_dlg::CGuardarComoDlg d;
      Check(d, "save_as");
    }
    doc::DocumentHost host;
    doc::CRentaDoc document(store, host, [](std::span<std::uint8_t>, const doc::CalcRequest&) {});
    CResumenDeclaracionesDlg d(document);
    Check(d, "results_summary");
  }
  {
    famwiz::Block work{};
    famwiz::CComprobacionDatosFamiliaresDlg d(nullptr, work, true);
    Check(d, "family_check");
  }
  {
    // The filing dialogs: the filing file of each form (a joint one with the spouse's file, a
    // remote installation's without the folder), then the immediate filing.
    forms::CDlgInternet form100(QStringLiteral("100"), QStringLiteral("12345678"), QDir::tempPath());
    Check(form100, "filing_100");
    forms::CDlgInternet joint(QStringLiteral("100"), QStringLiteral("12345678"), QDir::tempPath());
    joint.SetSpouseFileName(QStringLiteral("87654321"));
    Check(joint, "filing_joint");
    forms::CDlgInternet form714(QStringLiteral("714"), QStringLiteral("12345678"), QDir::tempPath());
    Check(form714, "filing_714");
    forms::CDlgInternet remote(QStringLiteral("100"), QStringLiteral("12345678"), QDir::tempPath(), true);
    Check(remote, "filing_remote");
    forms::CPresentacionTelematicaDeclaracionDlg immediate(2, QStringLiteral("1.00"));
    immediate.EnsureCreated();
    Check(immediate, "filing_immediate");
  }
  {
    CObtencionDatosFiscalesDlg d;
    Check(d, "fiscal_data_request");
  }
  {
    CSeleccionDeclarantesDlg d(true);
    Check(d, "fiscal_data_holders");
  }
  {
    CDonacionesMurciaDlg d;
    Check(d, "fiscal_donations");
  }
  {
    CGastosAdqEnajDlg d;
    Check(d, "fiscal_expenses");
  }
  {
    wizards::CDatosFiscalesDlg33 d;
    Check(d, "fiscal_data_33");
  }
  {
    wizards::CNombreApellidosDlg d;
    Check(d, "fiscal_names");
  }
  {
    wizards::CPrestamosHipotecariosDlg d;
    Check(d, "fiscal_loans");
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowsFit, ::testing::Values('e', 'c', 'g', 'v'),
                         [](const ::testing::TestParamInfo<char>& i) { return std::string(1, i.param); });

}  // namespace
