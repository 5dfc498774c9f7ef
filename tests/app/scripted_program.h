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
#include "support/model_access.h"

namespace apptest {

// Types `keys` into the control `id` of a wizard's page, as the user does.
void TypeOn(CTemplatePropPg& page, int id, const char* keys);
// Picks the line of `key` from a lookup edit's drop-down list, as a click on it does.
void Pick(QWidget* lookup, const char* key);

class ScriptedProgramTest : public AppTest {
 protected:
  using IndexDlg = ui::store_dlg::CIndiceDeclaracionesDlg;
  using Step = std::function<int(QDialog&)>;
  using Wizard = famwiz::CDatosFam;

  void TearDown() override;

  int RunModal(QDialog& d);
  static Step Index(std::function<void(IndexDlg&)> actions);
  static void Click(IndexDlg& dlg, int id);
  // The program started on the fixture's folders, the script answering its modal dialogs.
  app::CRentaApp& Start();
  // Started on a declaration.
  void Launch();

  // A step on the go-to-page dialog: the page number typed and Enter.
  static Step GoToPage(const QString& page);

  static void Type(IndexDlg& dlg, const std::string& name);
  static int RowOf(IndexDlg& dlg, const std::string& key);
  static void Select(IndexDlg& dlg, const std::string& key);
  static Step Choose(const std::string& key);
  // "&Alta" of a declaration of either form under `name`.
  static Step Create(const std::string& name, bool wealthTax);
  static Step Cancel() { return Index([](IndexDlg& dlg) { Click(dlg, store::index_id::kCancelar); }); }
  // The capture-type question of a new income-tax declaration, answered with the keys and the
  // button a user presses: the special-case mark typed or not, then "Continuar" (or the close box).
  enum class Capture { Joint, Individual, Closed };
  static Step CaptureAnswer(Capture answer);
  // "&Alta" of an income-tax declaration, the answer to its capture type and, unless that
  // question is closed, the family wizard filled by `fill`.
  void CreateIncome(const std::string& name, Capture answer = Capture::Joint,
                    std::function<void(famwiz::CDatosFam&)> fill = SingleDeclarant, int finish = 0);
  // The personal and family data wizard: `fill` types on its pages, then the button `finish`
  // ends it (Finish when 0).
  // Finish asks for confirmation with the summary dialog; `check` looks at it before its OK.
  Step Family(std::function<void(Wizard&)> fill, int finish = 0,
              std::function<void(famwiz::CComprobacionDatosFamiliaresDlg&)> check = {});
  // "&Cumplimentar directamente la Declaración" on the fiscal-data entry dialog.
  static Step FillDirectly();
  // What the script answers after a new declaration's family data (the entry dialog first).
  std::vector<Step> afterFamily;
  static void Show(Wizard& w, int page);
  // A single declarant: NIF, date of birth, sex, region.
  static void SingleDeclarant(Wizard& w);
  static Step FileChosen(const std::string& path);

  // Runs the program's queued work until `done` holds; no longer than until `hopeless` holds with
  // the queue delivered, when one is given (qxtest::WaitUntil).
  static bool Settle(const std::function<bool()>& done, const std::function<bool()>& hopeless = {});
  // What a finding's "Revisar" posted as its window closed has run (the command that listed the
  // finding has ended by then), and the editor of the box it went to is in place.
  bool SettleReview();

  // One thing a user does in the program's window. A test writes the road to what it checks (the
  // declaration made, a page shown, a box clicked into, its dialog opened and answered) as a table
  // of these, which `Run` does in order.
  struct Act {
    std::string what;
    std::function<void(ScriptedProgramTest&)> run;
  };
  // False once an act fails, its failure reported under its name.
  bool Run(std::initializer_list<Act> acts);
  // The program started on a new income-tax declaration of a single declarant (StartIncomeTax).
  // A new declaration, its holder identified as a user does on page 1 (surname, name, street):
  // what the findings window wants before it lets a return be printed or filed.
  static Act NewIncomeTax(const std::string& key);
  // The program started on a new wealth-tax declaration made through the index.
  static Act NewWealthTax(const std::string& key);
  // Bytes written into the open declaration's block, as the test sets up what the user finds.
  static Act Writes(const std::string& what, std::function<void(std::uint8_t* block)> write);
  // Page `number` shown through "Ir a la página"; `code` the page's code, when given.
  static Act ShowPage(int number, int code = 0);
  // The box at `index` of the page shown gone to, its editor open. The page's posted click runs
  // here even when the box was open already, not later on a page gone by then.
  static Act EditBox(int index);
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
  // The declarant identified as NewIncomeTax says.
  void StartIncomeTax(const std::string& key);

  void Trigger(int id);

  // The declaration saved, closed and opened again from the index, as a user reopens it.
  void Reopen(const std::string& key);

  // The open declaration printed into the PDF file `path` (form 100: for the member the dialog
  // proposes); the sheets written.
  std::size_t PrintToPdf(const std::string& path);

  app::CDeclarationDocument* Current() { return assembly->CurrentDeclaration(); }
  // The page shown, if any.
  forms::CFormView* Page() { return Current() ? Current()->View() : nullptr; }
  std::uint8_t* Block() { return testfix::RawBlock(Current()->Document()).data(); }

  std::unique_ptr<app::CRentaApp> program;
  std::unique_ptr<app::CProgramAssembly> assembly;
  std::deque<Step> script;
};

}  // namespace apptest
