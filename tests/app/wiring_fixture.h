// The fixture of the wiring tests: the program assembled as the user starts it, on temporary
// folders, with both forms' documents, the declarations index, calculation on save, validation,
// coded messages from the message tables and remote mode's local copies. Modal dialogs are
// scripted: each one the program runs takes the next step of the script.
#pragma once

#include <QPrintDialog>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "app/declaration_document.h"
#include "app_fixture.h"
#include "forms/filing/filing_dialogs.h"
#include "print_steps.h"
#include "scripted_program.h"
#include "support/ui_helpers.h"
#include "ui/avisos_errores_dlg.h"
#include "ui/declaration_of.h"
#include "ui/launch_table.h"
#include "ui/store/store_dialogs.h"
#include "wizards/datos_fam.h"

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
  void SetUp() override;
  // Prints the open declaration through the print dialog into a PDF file at `path`, the reminder
  // after it read; its sheets. `choose` makes the other choices of the dialog.
  std::size_t PrintToPdf(const std::string& path, std::function<void(QPrintDialog&)> choose = {});

  // The declaration as the windows over the shown page find it; none without a page.
  doc::DeclarationRef Seen() { return ui::DeclarationOf(Current() ? Current()->View() : nullptr); }

  // The open income-tax declaration made a married couple's filing jointly (the capture question
  // answered "joint"; `more` writes the rest of its data), saved, closed (`whileClosed` looks at
  // the program then) and opened again.
  void ReopenAsCouple(const std::function<void(std::uint8_t* block)>& more = {},
                      const std::function<void()>& whileClosed = {});

  // The filing dialog of the filing command: findings, if any, answered by the findings window's
  // own button (the questions it asks on the way left unanswered); the file named `path`, a paper
  // copy asked for or not; OK, or Cancel when `accept` is false.
  Step FilingNamed(const std::string& path, bool paperCopy = false, bool accept = true);

  // The filing file of the open declaration as the filing writers make it for `member` (form
  // 100; 0 for form 714) while a filing is under way: the record the filing command writes.
  std::string FilingFileBuilt(int member);
  static std::string ReadText(const std::string& path);
  // Where the field named `comment` of a layout's first record (form 100's unless `table` names
  // form 714's) begins in the file; by another column of the layout (the box's "Identifica") when
  // `column` names it.
  std::size_t LayoutPlace(const std::string& comment, const std::string& table = "internet",
                          const char* column = "comentario");


  // The open declaration's references stamped a second later at every renewal, so that a save
  // that renews them leaves a row unlike the one before it.
  void TickingReferenceClock();

  // A salary of `pay` for the declarant, written into section A.
  static Act Salary(double pay);
  // Box `position` of the page shown scrolled into view and clicked, its window given the
  // keyboard as the window manager gives it to the window clicked; whether its editor opened.
  bool ClickBox(int position);
  // Whether command `id` is offered, as the frame shows it.
  bool Enabled(int id);

  std::vector<std::string> StoredKeys();
  // Last year's store at `path` chosen for import and refused: one message, `text`, and nothing
  // imported.
  void ExpectLastYearRefused(const std::string& path, const std::string& text);
  std::vector<std::uint8_t> StoredBlock(const std::string& key);

  qxtest::ScriptedMessages coded;
  int saveAnswer = kAnswerYes;
  int saveQuestions = 0;
};

// The shipped files of the build in `folder`, but for a modules database built in `sources` from
// the test rows of the modules fixture; the folder to start from.
std::string ModulesWithActivities(apptest::TempDir& folder, apptest::TempDir& sources);

class WiringModulesTest : public WiringTest {
 protected:
  void SetUp() override;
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
  // A child typed in the descendant dialog opened from the row's name field with F7, with its
  // disability key when `disability` names one.
  static void TypeChild(Wizard& w, int row, const char* given, const char* birth, const char* disability = nullptr);
  // The personal page of a married couple with minor children, their NIFs and birth dates typed;
  // then on to the descendants' page.
  static void MarriedWithMinors(Wizard& w, const char* declarantBirth, const char* spouseBirth);
  // A married couple filing jointly with two minor children, both with income of their own.
  static void Couple(Wizard& w) { CoupleWithChildOneAt(w, 0); }
  // The same, child 1 being the descendant of row `row` (0, ANA, or 1, LUIS), child 2 the other.
  // Child 1's disability key typed in its descendant dialog when `child1Disability` names one.
  static void CoupleWithChildOneAt(Wizard& w, int row, const char* child1Disability = nullptr);
};

}  // namespace apptest::wiring
