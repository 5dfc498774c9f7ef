// The fixture of the wiring tests: the program assembled as the user starts it, on temporary
// folders, with both forms' documents, the declarations index, calculation on save, validation,
// coded messages from the message tables and remote mode's local copies. Modal dialogs are
// scripted: each one the program runs takes the next step of the script.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QListWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QSignalSpy>
#include <QTest>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <chrono>
#include <fstream>
#include <iterator>
#include <deque>
#include <map>
#include <optional>
#include <set>

#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <set>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>

#if defined(QX_HAVE_ZXING)
#include <ZXing/ReadBarcode.h>
#endif

#include "app/declaration_document.h"
#include "app/filing_context.h"
#include "annex/asignacion_tributaria_dlg.h"
#include "annex/informacion_relativa_actividad_dlg.h"
#include "annex/cambiodomicilio_dlg.h"
#include "annex/deccomp_dlg.h"
#include "annex/certificado_dlg.h"
#include "annex/pcuotint_dlg.h"
#include "annex/rtonetatrentas_dlg.h"
#include "blocks/form100_f1.h"
#include "ui/companion_button.h"
#include "ui/declaration_of.h"
#include "platform/help.h"
#include "platform/help_texts.h"
#include "ui/annex_dlg.h"
#include "ui/grid/rejilla_ctrl.h"
#include "ui/launch_table.h"
#include "platform/strings.h"
#include "annex/ceutamel_dlg.h"
#include "annex/impotroc_dlg.h"
#include "annex/pimpextr_dlg.h"
#include "blocks/form714_liquidation.h"
#include "forms/pages/ord006.h"
#include "forms/pages/pat010.h"
#include "annex/maternidad_dlg.h"
#include "blocks/form100_result.h"
#include "ui/launcher_edit.h"
#include "ui/titular_edit.h"
#include "annex/resumen_declaraciones_dlg.h"
#include "annex/tipo_captura_datos_dlg.h"
#include "app/program_assembly.h"
#include "app/store_commands.h"
#include "app_fixture.h"
#include "data/store_fixture.h"
#include "print_steps.h"
#include "scripted_program.h"
#include "support/sheet_codes.h"
#include "blocks/form100_a.h"
#include "blocks/form100_k.h"
#include "blocks/form100_n.h"
#include "blocks/form714.h"
#include "data/doc/doc714.h"
#include "blocks/form714_sections.h"
#include "blocks/numtext.h"
#include "tallyvex.h"
#include "forms/pages/ord004.h"
#include "forms/pages/ord005.h"
#include "forms/pages/ord017.h"
#include "blocks/form100_e4.h"
#include "modules/activity_select_dlg.h"
#include "modules/activity_edits.h"
#include "annex/cambiodomicilio_dlg.h"
#include "annex/epigrafe_dlg.h"
#include "blocks/form100_e1.h"
#include "tools/dbsource/dbsource.h"
#include "forms/pages/ord003.h"
#include "ui/message_dlg.h"
#include <QComboBox>
#include <QLabel>
#include "modules/module_value_dlgs.h"
#include "modules/module_value_edit.h"
#include "modules/agrarian_product_edit.h"
#include "modules/product_yield_dlgs.h"
#include "blocks/form100_e5.h"
#include "ui/sel_str_edit.h"
#include "forms/filing/filing_dialogs.h"
#include "forms/filing/filing_pages.h"
#include "forms/filing/filing_writer100.h"
#include "forms/filing/filing_writer714.h"
#include "data/doc/reference.h"
#include "forms/print/member_selection_dlg.h"
#include "forms/print/declaration_print.h"
#include "forms/print/packed_record.h"
#include "forms/print/barcodes.h"
#include "forms/print/copy_label.h"
#include "forms/print/print_selection_dlg.h"
#include "forms/print/name_code.h"
#include "forms/print/print714_dlg.h"
#include "forms/print/trial_preview.h"
#include "ui/mapped_bitmap_button.h"
#include "data/doc/renta_doc.h"
#include "checks/avisos_model.h"
#include "ui/avisos_errores_dlg.h"
#include "data/doc/renta_doc.h"
#include "data/doc/overflow_warning.h"
#include "forms/view/form_views.h"
#include "forms/view/goto_page_dlg.h"
#include "forms/view/printer_setup.h"
#include "platform/texts.h"
#include "support/ui_helpers.h"
#include "ui/sub_dialog_edit.h"
#include "wizards/disconformidad_dlg.h"
#include "ui/box_field.h"
#include "ui/double_edit.h"
#include "ui/avisos_errores_dlg.h"
#include "ui/controls/file_dialog_ex.h"
#include "ui/controls/profile_store.h"
#include "ui/edit_ex.h"
#include "ui/lookup_catalogue.h"
#include "ui/message_source.h"
#include "ui/store/store_dialogs.h"
#include "ui/store/transfer_dialogs.h"
#include "wizards/asistente_datos_fiscales.h"
#include "wizards/datos_fiscales_dlg148.h"
#include "wizards/df_trabajo.h"
#include "wizards/fiscal_transfer_dialogs.h"
#include "wizards/obtencion_datos_fiscales_dlg.h"
#include "ui/lista_edit.h"
#include "ui/owner_draw_button.h"
#include "ui/sel_str_edit.h"
#include "wizards/comprobacion_dlg.h"
#include "wizards/datos_fam.h"
#include "wizards/datos_fiscales_incorporados_dlg.h"
#include "wizards/vivienda.h"

namespace apptest::wiring {

using namespace app;
namespace sid = store::index_id;
using IndexDlg = ui::store_dlg::CIndiceDeclaracionesDlg;
using Step = std::function<int(QDialog&)>;

inline const std::string kWealth = "D'ÁLVAREZ ÑÚÑEZ";    // typed: the index stores the apostrophe as "´"
inline const std::string kWealthStored = "D´ÁLVAREZ ÑÚÑEZ";
inline const std::string kIncome = "JOSÉ LÓPEZ PEÑA";
inline const std::string kRenamed = "O'BRIEN ÁÉÍÓÚ";     // renaming keeps the apostrophe

class WiringTest : public apptest::ScriptedProgramTest {
 protected:
  void SetUp() override {
    ScriptedProgramTest::SetUp();
    // Every message is recorded (the fixture's double); coded ones are read from the message table
    // and answered from the script (accept), the save question by `saveAnswer`.
    answers.plainAnswer = [this](const PlainMessage& m) {
      if (m.buttons != PlainButtons::YesNoCancel) return kPlainOk;
      ++saveQuestions;
      return saveAnswer;
    };
  }
  // Prints the open declaration through the print dialog into a PDF file at `path`, the reminder
  // after it read; its sheets. `choose` makes the other choices of the dialog.
  std::size_t PrintToPdf(const std::string& path, std::function<void(QPrintDialog&)> choose = {}) {
    script.push_back(apptest::PrintFlow(script, path, std::move(choose)));
    Trigger(ID_FILE_PRINT);
    EXPECT_TRUE(script.empty());
    return apptest::PdfSheets(path);
  }

  // The declaration as the windows over the shown page find it; none without a page.
  doc::DeclarationRef Seen() { return ui::DeclarationOf(Current() ? Current()->View() : nullptr); }

  // The open income-tax declaration made a married couple's filing jointly (the capture question
  // answered "joint"; `more` writes the rest of its data), saved, closed (`whileClosed` looks at
  // the program then) and opened again.
  void ReopenAsCouple(const std::function<void(std::uint8_t* block)>& more = {},
                      const std::function<void()>& whileClosed = {}) {
    std::uint8_t* block = Current()->Document().Block().data();
    f100::personal::DeclarationMode.set(f100::record(block, f100::Personal), 1);
    f100::family::CommunityCodeCopy(doc::kSpouse - 1).set(f100::record(block, f100::Family), "01");
    if (more) more(block);
    Current()->Document().Model().WrittenAll();
    Trigger(ID_FILE_SAVE);
    Trigger(ID_FILE_CLOSE);
    if (whileClosed) whileClosed();
    script.push_back(Choose(kIncome));
    Trigger(ID_FILE_OPEN);
  }

  // The filing dialog of the filing command: findings, if any, written anyway; the file named
  // `path`, a paper copy asked for or not; OK, or Cancel when `accept` is false.
  Step FilingNamed(const std::string& path, bool paperCopy = false, bool accept = true) {
    const auto name = [path, paperCopy, accept](QDialog& d) -> int {
      return apptest::FillFilingDialog(d, path, paperCopy, accept);
    };
    return [this, name](QDialog& d) -> int {
      if (!dynamic_cast<checks::CAvisosErroresDlg*>(&d)) return name(d);
      script.push_front(name);
      return checks::kAvisosWriteFile;
    };
  }

  // The filing file of the open declaration as the filing writers make it for `member` (form
  // 100; 0 for form 714) while a filing is under way: the record the filing command writes.
  std::string FilingFileBuilt(int member) {
    app::CFilingContextFactory factory(*Current());
    factory.filingFlag = 1;
    std::string path = (data.Path() / "built.tmp").string();
    const bool written =
        factory.Generate(member, app::CFilingContextFactory::Purpose::File, path, forms::kFilingCreate);
    EXPECT_TRUE(written);
    std::string text = ReadText(path);
    std::filesystem::remove(path);
    return text;
  }
  static std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Where the field named `comment` of the form-100 layout's first record begins in the file.
  std::size_t LayoutPlace(const std::string& comment) {
    db::CAdoRecordset rs;
    EXPECT_TRUE(rs.Open("internet", Current()->LocalDatabase(), {}, "[idinternet] ASC"));
    std::size_t at = 0;
    for (; rs.IsNotAtEnd(); rs.MoveNext()) {
      std::string kind, text, name;
      std::int32_t length = 0, decimals = 0;
      rs.GetText("fminternet", kind);
      rs.GetText("caracter", text);
      rs.GetText("comentario", name);
      rs.GetInt("longitud", length);
      rs.GetInt("decimales", decimals);
      if (name == comment) return at;
      if (kind == "R") ADD_FAILURE() << comment << " is not in the first record";
      at += kind == "C" ? std::max<std::size_t>(text.size(), static_cast<std::size_t>(length))
                        : static_cast<std::size_t>(length + (kind == "D" ? decimals : 0));
    }
    ADD_FAILURE() << comment << " is not in the layout";
    return 0;
  }

  // The sheets a first print of the open declaration draws: every copy of every page in use.
  std::size_t PlannedSheetCount(bool extraCopy = false) { return apptest::PlannedSheetCount(*Current(), extraCopy); }

  // A salary of `pay` for the declarant, written into section A.
  static Act Salary(double pay) {
    return Writes("a salary", [pay](std::uint8_t* block) {
      f100::sec_a::Holder.set(f100::record(block, f100::SectionA), 2);
      f100::sec_a::MoneyPay.set(f100::record(block, f100::SectionA), pay);
    });
  }
  // Whether command `id` is offered, as the frame shows it.
  bool Enabled(int id) {
    program->MainFrame()->UpdateCommandStates();
    return program->MainFrame()->Action(id)->isEnabled();
  }

  std::vector<std::string> StoredKeys() {
    std::vector<std::string> keys;
    for (const auto& r : assembly->Store().List()) keys.push_back(store::TrimKey(r.key));
    return keys;
  }
  std::vector<std::uint8_t> StoredBlock(const std::string& key) {
    auto d = assembly->Store().Load(key);
    return d ? d->block : std::vector<std::uint8_t>{};
  }

  qxtest::ScriptedMessages coded;
  int saveAnswer = kAnswerYes;
  int saveQuestions = 0;
};

// With a modules database that holds activities: an epigraph typed into page 4's code box is
// looked up in "Seleccionar Actividad" when the box is left, and Delete clears it after asking.
// The shipped files of the build in `folder`, but for a modules database built in `sources` from
// the test rows of the modules fixture; the folder to start from.
inline std::string ModulesWithActivities(apptest::TempDir& folder, apptest::TempDir& sources) {
  namespace fs = std::filesystem;
  for (const auto& e : fs::directory_iterator(QX_BINARY_DIR "/resources"))
    if (e.path().filename() != "MODULO03.db") fs::create_symlink(e.path(), folder.Path() / e.path().filename());
  for (const auto& e : fs::directory_iterator(QX_SOURCE_DIR "/resources/db/MODULO03"))
    if (e.path().extension() == ".sql") fs::copy_file(e.path(), sources.Path() / e.path().filename());
  for (const auto& e : fs::directory_iterator(QX_SOURCE_DIR "/tests/modules/fixture"))
    if (e.path().extension() == ".tsv") fs::copy_file(e.path(), sources.Path() / e.path().filename());
  std::string error;
  EXPECT_TRUE(db::BuildDatabaseFromSources(sources.Path(), folder.Path() / "MODULO03.db", &error)) << error;
  return folder.Str();
}

class WiringModulesTest : public WiringTest {
 protected:
  void SetUp() override {
    WiringTest::SetUp();
    shipped = ModulesWithActivities(folder_, sources_);
  }
  apptest::TempDir folder_, sources_;
};

namespace FW = f100::family_wizard;
namespace PW = f100::wizard_personal;
namespace DE = f100::descendant_entry;

class FamilyWiringTest : public WiringTest {
 protected:
  // The first ascendant row's name, birth date, disability key and link.
  static constexpr int kAscendantName = 1437, kAscendantBirth = 1447, kAscendantDisability = 1456,
                       kAscendantLink = 1467;
  // A child typed in the descendant dialog opened from the row's name field with F7.
  static void TypeChild(Wizard& w, int row, const char* given, const char* birth) {
    auto* name = w.DescendantsPage().Item<CSelStrEdit>(famwiz::CDescendientes::IdAt(2, row));
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(name->isEnabled()) << row;
    qxtest::WhenModal([given, birth](QWidget* modal) {
      auto* dlg = dynamic_cast<famwiz::CDatoshijoDlg*>(modal);
      ASSERT_NE(dlg, nullptr);
      auto type = [dlg](int id, const char* keys) {
        dlg->GetDlgItem(id)->setFocus();
        qxtest::Type(dlg->GetDlgItem(id), QString::fromLatin1(keys));
      };
      type(famwiz::CDatoshijoDlg::kGiven, given);
      type(famwiz::CDatoshijoDlg::kSurname1, "GARCIA");
      type(famwiz::CDatoshijoDlg::kSurname2, "LOPEZ");
      type(famwiz::CDatoshijoDlg::kBirth, birth);
      Pick(dlg->GetDlgItem(famwiz::CDatoshijoDlg::kLink), "O");
      QTest::mouseClick(dynamic_cast<QWidget*>(dlg->GetDlgItem(ui::IDOK)), Qt::LeftButton);
    });
    name->setFocus();
    QTest::keyClick(name, Qt::Key_F7);
    QCoreApplication::processEvents();
  }
  // A married couple filing jointly with two minor children, both with income of their own.
  static void Couple(Wizard& w) {
    using P1 = famwiz::CDatosFam1;
    CTemplatePropPg& p = w.PersonalPage();
    TypeOn(p, P1::kMarried, "X");
    p.GetDlgItem(P1::kMinorYes)->setFocus();
    QTest::keyClick(p.GetDlgItem(P1::kMinorYes), Qt::Key_Space);
    TypeOn(p, P1::kDeclNif, "12345678Z");
    TypeOn(p, P1::kSpouseNif, "87654321X");
    TypeOn(p, P1::kDeclBirth, "15061970");
    TypeOn(p, P1::kSpouseBirth, "02021972");
    p.GetDlgItem(P1::kDeclNif)->setFocus();
    QTest::mouseClick(w.FrameButton(Wizard::kIdWizNext), Qt::LeftButton);
    QCoreApplication::processEvents();
    TypeChild(w, 0, "ANA", "01032000");
    TypeChild(w, 1, "LUIS", "20092002");
    TypeOn(w.DescendantsPage(), famwiz::CDescendientes::IdAt(0, 0), "X");  // H1
    TypeOn(w.DescendantsPage(), famwiz::CDescendientes::IdAt(1, 1), "X");  // H2
    // The declarant's father, disabled, living with them.
    Show(w, Wizard::kAscendantsPage);
    w.activateWindow();  // the descendant dialog, now closed, had the focus
    QCoreApplication::processEvents();
    TypeOn(w.AscendantsPage(), kAscendantName, "GARCIA PEREZ JUAN");
    TypeOn(w.AscendantsPage(), kAscendantBirth, "01011930");
    Pick(w.AscendantsPage().GetDlgItem(kAscendantDisability), "3");
    Pick(w.AscendantsPage().GetDlgItem(kAscendantLink), "D");
    Show(w, Wizard::kAdditionalPage);
    for (int holder : {2, 4, 5}) TypeOn(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(FW::kMale, holder), "X");
    Show(w, Wizard::kRegionPage);
    Pick(w.RegionPage().GetDlgItem(famwiz::CComauto::kNameIds[0]), "12");
  }
};

}  // namespace apptest::wiring
