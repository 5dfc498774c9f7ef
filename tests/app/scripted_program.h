// A program started on a new declaration made as a user makes it (the index, the capture question,
// the family wizard typed into), with a script of answers for the dialogs it shows, and the
// commands a test then runs on it: print to a PDF file, save, close and reopen from the index.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "annex/tipo_captura_datos_dlg.h"
#include "app/declaration_document.h"
#include "app/program_assembly.h"
#include "app_fixture.h"
#include "data/store/index_controller.h"
#include "data/store/store.h"
#include "print_steps.h"
#include "support/ui_helpers.h"
#include "ui/lista_edit.h"
#include "ui/store/store_dialogs.h"
#include "wizards/comprobacion_dlg.h"
#include "wizards/datos_fam.h"
#include "wizards/datos_fiscales_dlg148.h"

namespace apptest {

class ScriptedProgramTest : public AppTest {
 protected:
  using IndexDlg = ui::store_dlg::CIndiceDeclaracionesDlg;
  using Step = std::function<int(QDialog&)>;
  using Wizard = famwiz::CDatosFam;

  void TearDown() override {
    if (program) program->ExitInstance(0);
    assembly.reset();
    program.reset();
    IndexDlg::ResetLocalCopiesLoaded();
    AppTest::TearDown();
  }

  int RunModal(QDialog& d) {
    if (script.empty()) {
      ADD_FAILURE() << "a dialog the script does not expect: " << d.metaObject()->className();
      return QDialog::Rejected;
    }
    Step step = std::move(script.front());
    script.pop_front();
    return step(d);
  }
  static Step Index(std::function<void(IndexDlg&)> actions) {
    return [actions](QDialog& d) {
      auto& dlg = dynamic_cast<IndexDlg&>(d);
      dlg.show();
      actions(dlg);
      dlg.hide();
      return dlg.result();
    };
  }
  static void Click(IndexDlg& dlg, int id) {
    auto* b = static_cast<QAbstractButton*>(dlg.Control(id));
    ASSERT_TRUE(b->isEnabled()) << "button " << id;
    b->click();
  }
  static void TypeOn(CTemplatePropPg& page, int id, const char* keys) {
    QWidget* e = page.GetDlgItem(id);
    ASSERT_NE(e, nullptr) << id;
    e->setFocus();
    qxtest::Type(e, QString::fromLatin1(keys));
    QCoreApplication::processEvents();
  }
  void Launch() {
    program = std::make_unique<app::CRentaApp>(Options());
    assembly = std::make_unique<app::CProgramAssembly>(*program, [this](QDialog& d) { return RunModal(d); });
    ASSERT_EQ(program->InitInstance(), app::CRentaApp::Start::Running);
    ASSERT_NE(Current(), nullptr);
  }

  // A new income-tax declaration of `key`, made through the index, the capture question and the
  // family wizard: the declarant's NIF, birth date, sex and region typed as a user does, Finish,
  // its summary accepted and "fill in directly" on the entry dialog after it.
  void StartIncomeTax(const std::string& key) {
    namespace sid = store::index_id;
    script.push_back(Index([key](IndexDlg& dlg) {
      static_cast<QLineEdit*>(dlg.Control(sid::kKeyField))->setText(QString::fromStdString(key));
      Click(dlg, sid::kFormRenta);
      Click(dlg, sid::kAlta);
    }));
    script.push_back([](QDialog& d) {
      auto& capture = dynamic_cast<::CTipoCapturaDatosDlg&>(d);
      capture.show();
      capture.Item<QAbstractButton>(ui::IDOK)->click();
      capture.hide();
      return capture.result();
    });
    script.push_back([this](QDialog& d) {
      auto& w = dynamic_cast<Wizard&>(d);
      w.show();
      QApplication::setActiveWindow(&w);
      QCoreApplication::processEvents();
      TypeOn(w.PersonalPage(), famwiz::CDatosFam1::kDeclNif, "12345678Z");
      TypeOn(w.PersonalPage(), famwiz::CDatosFam1::kDeclBirth, "15061970");
      w.SetActivePage(Wizard::kAdditionalPage);
      TypeOn(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(f100::family_wizard::kMale, 2), "X");
      w.SetActivePage(Wizard::kRegionPage);
      auto* region = dynamic_cast<::CListaEdit*>(w.RegionPage().GetDlgItem(famwiz::CComauto::kNameIds[1]));
      EXPECT_NE(region, nullptr);
      if (region) {
        region->setFocus();
        region->ToggleList();
        for (int r = 0; region->List() && r < region->List()->count(); ++r)
          if (region->ItemText(r) == QStringLiteral("18")) region->List()->setCurrentRow(r);
        if (region->List()) QTest::keyClick(region->List(), Qt::Key_Return);
      }
      QCoreApplication::processEvents();
      script.push_front([](QDialog& entry) {
        auto& e = dynamic_cast<CDatosFiscalesDlg148&>(entry);
        e.show();
        QTest::mouseClick(ui::FindControl(&e, CDatosFiscalesDlg148::kIdDirect), Qt::LeftButton);
        e.hide();
        return e.result();
      });
      script.push_front([](QDialog& c) {
        EXPECT_NE(dynamic_cast<famwiz::CComprobacionDatosFamiliaresDlg*>(&c), nullptr);
        return static_cast<int>(ui::IDOK);
      });
      QTest::mouseClick(w.FrameButton(Wizard::kIdWizFinish), Qt::LeftButton);
      QCoreApplication::processEvents();
      w.hide();
      return w.result();
    });
    Launch();
  }

  void Trigger(int id) {
    if (!TriggerCommand(*program->MainFrame(), id)) return;
    EXPECT_TRUE(script.empty()) << script.size() << " dialog(s) of the script did not run";
  }

  // The declaration saved, closed and opened again from the index, as a user reopens it.
  void Reopen(const std::string& key) {
    namespace sid = store::index_id;
    Current()->Document().Model().WrittenAll();
    Trigger(app::ID_FILE_SAVE);
    Trigger(app::ID_FILE_CLOSE);
    script.push_back(Index([key](IndexDlg& dlg) {
      int row = -1;
      for (int r = 1; r <= store::kIndexRows; ++r)
        if (store::TrimKey(dlg.Cell(r, 1)) == key) row = r;
      ASSERT_GT(row, 0) << key << " is not listed";
      dlg.Controller().SelectCell(row, 1);
      Click(dlg, sid::kSeleccionar);
    }));
    Trigger(app::ID_FILE_OPEN);
    ASSERT_NE(Current(), nullptr);
  }

  // The open declaration printed into the PDF file `path` (form 100: for the member the dialog
  // proposes); the sheets written.
  std::size_t PrintToPdf(const std::string& path) {
    if (Current()->KindByte() == 2) script.push_back(MemberProposed());
    script.push_back(PrintFlow(script, path));
    Trigger(app::ID_FILE_PRINT);
    return PdfSheets(path);
  }

  app::CDeclarationDocument* Current() { return assembly->CurrentDeclaration(); }
  std::uint8_t* Block() { return Current()->Document().MutableBlock().data(); }

  std::unique_ptr<app::CRentaApp> program;
  std::unique_ptr<app::CProgramAssembly> assembly;
  std::deque<Step> script;
};

}  // namespace apptest
