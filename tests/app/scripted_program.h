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
#include <initializer_list>
#include <memory>
#include <string>

#include "annex/tipo_captura_datos_dlg.h"
#include "app/declaration_document.h"
#include "app/program_assembly.h"
#include "app_fixture.h"
#include "data/store/index_controller.h"
#include "data/store/store.h"
#include "forms/view/form_views.h"
#include "forms/view/goto_page_dlg.h"
#include "print_steps.h"
#include "support/ui_helpers.h"
#include "ui/controls/file_dialog_ex.h"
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
  // The program started on the fixture's folders, the script answering its modal dialogs.
  app::CRentaApp& Start() {
    program = std::make_unique<app::CRentaApp>(Options());
    assembly = std::make_unique<app::CProgramAssembly>(*program, [this](QDialog& d) { return RunModal(d); });
    EXPECT_EQ(program->InitInstance(), app::CRentaApp::Start::Running);
    return *program;
  }
  // Started on a declaration.
  void Launch() {
    Start();
    ASSERT_NE(Current(), nullptr);
  }

  // A step on the go-to-page dialog: the page number typed and Enter.
  static Step GoToPage(const QString& page) {
    return [page](QDialog& d) {
      auto& dlg = dynamic_cast<forms::CIrPaginaDlg&>(d);
      dlg.show();
      QWidget* number = dlg.GetDlgItem(forms::CIrPaginaDlg::kIdNumber);
      QTest::keyClicks(number, page);
      QTest::keyClick(number, Qt::Key_Return);
      dlg.hide();
      return 2;
    };
  }

  static void Type(IndexDlg& dlg, const std::string& name) {
    static_cast<QLineEdit*>(dlg.Control(store::index_id::kKeyField))->setText(QString::fromStdString(name));
  }
  static int RowOf(IndexDlg& dlg, const std::string& key) {
    for (int r = 1; r <= store::kIndexRows; ++r)
      if (store::TrimKey(dlg.Cell(r, 1)) == key) return r;
    return -1;
  }
  static void Select(IndexDlg& dlg, const std::string& key) {
    const int row = RowOf(dlg, key);
    ASSERT_GT(row, 0) << key << " is not listed";
    dlg.Controller().SelectCell(row, 1);
  }
  static Step Choose(const std::string& key) {
    return Index([key](IndexDlg& dlg) {
      Select(dlg, key);
      Click(dlg, store::index_id::kSeleccionar);
    });
  }
  // "&Alta" of a declaration of either form under `name`.
  static Step Create(const std::string& name, bool wealthTax) {
    return Index([name, wealthTax](IndexDlg& dlg) {
      Type(dlg, name);
      // The form choice follows the focused row until the user picks one.
      Click(dlg, wealthTax ? store::index_id::kFormPatrimonio : store::index_id::kFormRenta);
      Click(dlg, store::index_id::kAlta);
    });
  }
  static Step Cancel() { return Index([](IndexDlg& dlg) { Click(dlg, store::index_id::kCancelar); }); }
  // The capture-type question of a new income-tax declaration, answered with the keys and the
  // button a user presses: the special-case mark typed or not, then "Continuar" (or the close box).
  enum class Capture { Joint, Individual, Closed };
  static Step CaptureAnswer(Capture answer) {
    return [answer](QDialog& d) {
      auto& dlg = dynamic_cast<CTipoCapturaDatosDlg&>(d);
      EXPECT_TRUE(qxtest::ShowActive(&dlg));
      if (answer == Capture::Individual) {
        QWidget* mark = dlg.GetDlgItem(CTipoCapturaDatosDlg::kMark);
        mark->setFocus();
        QTest::keyClick(mark, Qt::Key_X);
      }
      if (answer == Capture::Closed) dlg.close();
      else dlg.Item<QAbstractButton>(ui::IDOK)->click();
      dlg.hide();
      return dlg.result();
    };
  }
  // "&Alta" of an income-tax declaration, the answer to its capture type and, unless that
  // question is closed, the family wizard filled by `fill`.
  void CreateIncome(const std::string& name, Capture answer = Capture::Joint,
                    std::function<void(famwiz::CDatosFam&)> fill = SingleDeclarant, int finish = 0) {
    script.push_back(Create(name, false));
    script.push_back(CaptureAnswer(answer));
    if (answer != Capture::Closed) script.push_back(Family(std::move(fill), finish));
  }
  // The personal and family data wizard: `fill` types on its pages, then the button `finish`
  // ends it (Finish when 0).
  // Finish asks for confirmation with the summary dialog; `check` looks at it before its OK.
  Step Family(std::function<void(Wizard&)> fill, int finish = 0,
              std::function<void(famwiz::CComprobacionDatosFamiliaresDlg&)> check = {}) {
    return [this, fill, finish, check](QDialog& d) {
      auto& w = dynamic_cast<Wizard&>(d);
      w.show();
      QApplication::setActiveWindow(&w);
      QCoreApplication::processEvents();
      fill(w);
      const int id = finish ? finish : (w.IsWizardMode() ? Wizard::kIdWizFinish : Wizard::kIdOk);
      if (id == Wizard::kIdWizFinish) {
        // A new declaration's family data are followed by the fiscal-data entry dialog.
        std::vector<Step> after = afterFamily.empty() ? std::vector<Step>{FillDirectly()} : std::move(afterFamily);
        afterFamily.clear();
        for (auto it = after.rbegin(); it != after.rend(); ++it) script.push_front(std::move(*it));
        script.push_front([check](QDialog& c) {
          auto& confirm = dynamic_cast<famwiz::CComprobacionDatosFamiliaresDlg&>(c);
          if (check) check(confirm);
          return static_cast<int>(ui::IDOK);
        });
      }
      if (w.isVisible()) QTest::mouseClick(w.FrameButton(id), Qt::LeftButton);
      QCoreApplication::processEvents();
      w.hide();
      return w.result();
    };
  }
  // "&Cumplimentar directamente la Declaración" on the fiscal-data entry dialog.
  static Step FillDirectly() {
    return [](QDialog& d) {
      auto& entry = dynamic_cast<CDatosFiscalesDlg148&>(d);
      entry.show();
      QTest::mouseClick(ui::FindControl(&entry, CDatosFiscalesDlg148::kIdDirect), Qt::LeftButton);
      entry.hide();
      return entry.result();
    };
  }
  // What the script answers after a new declaration's family data (the entry dialog first).
  std::vector<Step> afterFamily;
  // Picks the line of `key` from a lookup edit's drop-down list, as a click on it does.
  static void Pick(QWidget* lookup, const char* key) {
    auto* l = dynamic_cast<CListaEdit*>(lookup);
    ASSERT_NE(l, nullptr);
    l->setFocus();
    l->ToggleList();
    ASSERT_NE(l->List(), nullptr);
    for (int r = 0; r < l->List()->count(); ++r)
      if (l->ItemText(r) == QString::fromLatin1(key)) l->List()->setCurrentRow(r);
    QTest::keyClick(l->List(), Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  static void Show(Wizard& w, int page) {
    w.SetActivePage(page);
    QCoreApplication::processEvents();
  }
  // A single declarant: NIF, date of birth, sex, region.
  static void SingleDeclarant(Wizard& w) {
    TypeOn(w.PersonalPage(), famwiz::CDatosFam1::kDeclNif, "12345678Z");
    TypeOn(w.PersonalPage(), famwiz::CDatosFam1::kDeclBirth, "15061970");
    Show(w, Wizard::kAdditionalPage);
    TypeOn(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(f100::family_wizard::kMale, 2), "X");
    Show(w, Wizard::kRegionPage);
    Pick(w.RegionPage().GetDlgItem(famwiz::CComauto::kNameIds[1]), "18");
  }
  static Step FileChosen(const std::string& path) {
    return [path](QDialog& d) {
      auto& fd = dynamic_cast<CFileDialogEx&>(d);
      fd.selectFile(QString::fromStdString(path));
      return static_cast<int>(QDialog::Accepted);
    };
  }


  // Runs the program's queued work until `done` holds.
  static bool Settle(const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i) QTest::qWait(5);
    return done();
  }

  // One thing a user does in the program's window. A test writes the road to what it checks (the
  // declaration made, a page shown, a box clicked into, its dialog opened and answered) as a table
  // of these, which `Run` does in order.
  struct Act {
    std::string what;
    std::function<void(ScriptedProgramTest&)> run;
  };
  // False once an act fails, its failure reported under its name.
  bool Run(std::initializer_list<Act> acts) {
    for (const Act& a : acts) {
      SCOPED_TRACE(a.what);
      a.run(*this);
      if (HasFatalFailure()) return false;
    }
    return true;
  }
  // The program started on a new income-tax declaration of a single declarant (StartIncomeTax).
  static Act NewIncomeTax(const std::string& key) {
    return {"a new income-tax declaration", [key](ScriptedProgramTest& t) {
              t.StartIncomeTax(key);
              ASSERT_NE(t.Page(), nullptr) << "it opens on its first page";
            }};
  }
  // The program started on a new wealth-tax declaration made through the index.
  static Act NewWealthTax(const std::string& key) {
    return {"a new wealth-tax declaration", [key](ScriptedProgramTest& t) {
              t.script.push_back(Create(key, true));
              t.Launch();
              ASSERT_NE(t.Page(), nullptr) << "it opens on its first page";
            }};
  }
  // Bytes written into the open declaration's block, as the test sets up what the user finds.
  static Act Writes(const std::string& what, std::function<void(std::uint8_t* block)> write) {
    return {what, [write](ScriptedProgramTest& t) {
              ASSERT_NE(t.Current(), nullptr);
              write(t.Block());
            }};
  }
  // Page `number` shown through "Ir a la página"; `code` the page's code, when given.
  static Act ShowPage(int number, int code = 0) {
    return {"page " + std::to_string(number), [number, code](ScriptedProgramTest& t) {
              t.script.push_back(GoToPage(QString::number(number)));
              t.Trigger(app::ID_GO_TO_PAGE);
              ASSERT_NE(t.Page(), nullptr);
              if (code) {
                ASSERT_EQ(t.Page()->GetPageCode(), code);
              }
            }};
  }
  // The box at `index` of the page shown gone to, its editor open. The page's posted click runs
  // here even when the box was open already, not later on a page gone by then.
  static Act EditBox(int index) {
    return {"the box at " + std::to_string(index), [index](ScriptedProgramTest& t) {
              forms::CFormView* page = t.Page();
              ASSERT_NE(page, nullptr);
              page->GoToBox(index);
              QCoreApplication::processEvents();
              ASSERT_TRUE(Settle([&] { return page->EditedBox() == index; }));
            }};
  }
  // `key` pressed in the box edited opens a dialog of class `Dlg`; `answer` fills and ends it.
  template <class Dlg>
  static Act Opens(Qt::Key key, std::function<void(Dlg&)> answer) {
    return {std::string("the dialog the key opens"), [key, answer](ScriptedProgramTest& t) {
              ASSERT_NE(t.Page(), nullptr);
              ASSERT_NE(t.Page()->Editor(), nullptr) << "no box is edited";
              // Shared with the watch, which outlives this act when no dialog comes.
              auto opened = std::make_shared<bool>(false);
              qxtest::WhenModal([opened, answer](QWidget* w) {
                auto* d = dynamic_cast<Dlg*>(w);
                if (!d) {
                  ADD_FAILURE() << "another dialog opened: " << w->metaObject()->className();
                  if (auto* other = qobject_cast<QDialog*>(w)) other->reject();
                  return;
                }
                *opened = true;
                answer(*d);
              });
              qxtest::KeyOpens(t.Page()->Editor(), key);
              ASSERT_TRUE(*opened) << "no dialog opened";
            }};
  }

  // A new income-tax declaration of `key`, made through the index, the capture question and the
  // family wizard: the declarant's NIF, birth date, sex and region typed as a user does, Finish,
  // its summary accepted and "fill in directly" on the entry dialog after it.
  void StartIncomeTax(const std::string& key) {
    CreateIncome(key);
    Launch();
  }

  void Trigger(int id) {
    if (!TriggerCommand(*program->MainFrame(), id)) return;
    EXPECT_TRUE(script.empty()) << script.size() << " dialog(s) of the script did not run";
  }

  // The declaration saved, closed and opened again from the index, as a user reopens it.
  void Reopen(const std::string& key) {
    Current()->Document().Model().WrittenAll();
    Trigger(app::ID_FILE_SAVE);
    Trigger(app::ID_FILE_CLOSE);
    script.push_back(Choose(key));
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
  // The page shown, if any.
  forms::CFormView* Page() { return Current() ? Current()->View() : nullptr; }
  std::uint8_t* Block() { return Current()->Document().Block().data(); }

  std::unique_ptr<app::CRentaApp> program;
  std::unique_ptr<app::CProgramAssembly> assembly;
  std::deque<Step> script;
};

}  // namespace apptest
