// A married couple's joint return through the windows of the assembled program: the spouse's NIF
// that the return names, and a spouse who lives in no community of the common regime (a foral
// community or abroad, code 99), as the family wizard, the member commands, the findings window,
// the summary, the print and the filing meet them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "annex/rdto_trabajo_dlg.h"
#include "annex/resumen_declaraciones_dlg.h"
#include "app/sections_bar.h"
#include "blocks/family_entries.h"
#include "blocks/form100.h"
#include "checks/validation_helper.h"
#include "forms/print/member_selection_dlg.h"
#include "platform/cp1252.h"
#include "platform/icons.h"
#include "typed_steps.h"
#include "ui/avisos_errores_dlg.h"
#include "ui/declaration_of.h"
#include "ui/dialog_template.h"
#include "ui/grid/rejilla_ctrl.h"
#include "ui/message_dlg.h"
#include "wizards/comprobacion_dlg.h"
#include "wizards/datos_fam.h"

namespace {

using namespace app;
using namespace apptest::typed;
using Wizard = famwiz::CDatosFam;
using Select = forms::CSeleccionDeclaracionImprimirDlg;
namespace PW = f100::wizard_personal;

constexpr char kSpouseNif[] = "87654321X";
// Page 1's box of the other spouse's NIF.
constexpr int kSpouseNifBox = 26;

// What a filing or a print met on its way.
struct Met {
  std::vector<std::string> windows;   // the windows, in order
  std::vector<std::string> findings;  // the codes the findings window listed
  bool errorsSaid = false;            // the member dialog said the member chosen has errors
};

class HouseholdMembers : public TypedReturnTest {
 protected:
  // A married couple's joint return made in the family wizard (both NIFs typed, the joint region
  // MADRID), identified on the family unit's page 1 as its filing asks, its way of payment set on
  // page 17.
  void OpenCouple() {
    OpenNew(QStringLiteral("RUIZ PEREZ, JUAN"), false, [](Wizard& w) {
      using P1 = famwiz::CDatosFam1;
      CTemplatePropPg& p = w.PersonalPage();
      ClickMark(p, P1::kMarried);
      ClickAndType(p, P1::kDeclNif, QStringLiteral("12345678Z"));
      ClickAndType(p, P1::kSpouseNif, QString::fromLatin1(kSpouseNif));
      ClickAndType(p, P1::kDeclBirth, QStringLiteral("15061970"));
      ClickAndType(p, P1::kSpouseBirth, QStringLiteral("02021972"));
      w.SetActivePage(Wizard::kAdditionalPage);
      QCoreApplication::processEvents();
      ClickMark(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(f100::family_wizard::kMale, 2));
      ClickMark(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(f100::family_wizard::kFemale, 3));
    });
    ASSERT_NE(Page(), nullptr);
    ASSERT_TRUE(apptest::TriggerCommand(*program->MainFrame(), ID_MEMBER_FAMILY));
    QCoreApplication::processEvents();
    ASSERT_EQ(Page()->GetPageCode(), 201);
    TypeInBox(2, QStringLiteral("RUIZ"));
    TypeInBox(3, QStringLiteral("PEREZ"));
    TypeInBox(4, QStringLiteral("JUAN"));
    TypeInBox(27, QStringLiteral("SANZ"));
    TypeInBox(28, QStringLiteral("GIL"));
    TypeInBox(29, QStringLiteral("ANA"));
    Address(5);
    GoToPage(17);
    GoToPage(1);
  }
  // Salaries typed on page 2 of the family unit's view: the declarant's 30000 straight into box 3,
  // the spouse's 20000 on the second row of the work-income dialog that opens.
  void Salaries() {
    GoToPage(2);
    ClickBox(3);
    {
      qxtest::ModalDriver drive;
      drive.Expect<CRdtoTrabajoDlg>("work income", [](CRdtoTrabajoDlg& d) {
        auto* amount = qobject_cast<QLineEdit*>(ui::FindControl(&d, CRdtoTrabajoDlg::CellId(1, 0)));
        ASSERT_NE(amount, nullptr);
        Settle([amount] { return QString(amount->text()).remove(u'.').trimmed() == QStringLiteral("30000"); });
        ClickAndType(d, CRdtoTrabajoDlg::CellId(0, 0), QStringLiteral("D"));
        ClickAndType(d, CRdtoTrabajoDlg::CellId(0, 1), QStringLiteral("C"));
        ClickAndType(d, CRdtoTrabajoDlg::CellId(1, 1), QStringLiteral("20000"));
        Press(d, OkCaption());
      });
      qxtest::FocusTypist keys(QStringLiteral("30000"));
      ASSERT_TRUE(drive.RunUntilDone());
    }
    GoToPage(17);  // the result to pay, at once
    GoToPage(1);
  }
  const std::uint8_t* Block() { return Current()->Document().Block().data(); }
  int Shown() { return ui::DeclarationOf(Page()).ShownMember(); }
  // Whether the frame offers command `id` (its action, or the menu item that carries it).
  bool Offered(int id) {
    CMainFrame& frame = *program->MainFrame();
    QAction* action = frame.Action(id);
    for (QAction* top : frame.menuBar()->actions())
      if (!action && top->menu())
        for (QAction* item : top->menu()->actions())
          if (item->data().toInt() == id) action = item;
    frame.UpdateCommandStates();
    return action && action->isEnabled();
  }

  // Command `id`, the filing or the print, for `member` (1 the joint return, 3 the spouse's)
  // chosen in its member dialog; the findings window that stops it is closed with "Cancelar", a
  // filing goes into `filed`, a print's own dialog is cancelled.
  Met Output(int id, int member, const std::filesystem::path& filed) {
    Met met;
    bool over = false;
    Answering([this, id] { ASSERT_TRUE(apptest::TriggerCommand(*program->MainFrame(), id)); },
              [&](QWidget& m) {
                if (auto* d = dynamic_cast<Select*>(&m)) {
                  met.windows.push_back("member");
                  const auto click = [d](int radio) {
                    QWidget* r = Control(*d, radio);
                    if (r) qxtest::HandClick(r, QPoint(6, r->height() / 2));
                  };
                  if (member != 1) {
                    click(Select::kIndividual);
                    click(member == doc::kSpouse ? Select::kSpouse : Select::kDeclarant);
                  }
                  QWidget* said = ui::FindControl(d, Select::kErrorsText);
                  met.errorsSaid = said && said->isVisible();
                  return Press(*d, OkCaption());
                }
                if (auto* d = dynamic_cast<CAsignacionTributariaDlg*>(&m)) {
                  met.windows.push_back("tax assignment");
                  return NoTaxAssignment(*d);
                }
                if (auto* d = dynamic_cast<checks::CAvisosErroresDlg*>(&m)) {
                  met.windows.push_back("findings");
                  for (const auto& r : d->Model().Rows()) met.findings.push_back(r.code);
                  over = true;
                  return Press(*d, QStringLiteral("Cancelar"));
                }
                if (auto* d = dynamic_cast<forms::CDlgInternet*>(&m)) {
                  met.windows.push_back("filing");
                  return FileInto(*d, filed);
                }
                if (auto* d = dynamic_cast<QPrintDialog*>(&m)) {
                  met.windows.push_back("print");
                  over = true;
                  return d->reject();
                }
                if (auto* b = dynamic_cast<QMessageBox*>(&m)) {
                  met.windows.push_back("told");
                  over = true;
                  return Press(*b, OkCaption());
                }
                if (auto* b = dynamic_cast<CMessageDlg*>(&m)) {
                  met.windows.push_back("message");
                  return Press(*b, OkCaption());
                }
                ADD_FAILURE() << "unexpected window " << m.metaObject()->className();
                if (auto* d = qobject_cast<QDialog*>(&m)) d->reject();
              },
              [&] { return over; });
    return met;
  }
  std::string Filed(const std::filesystem::path& filed, int position) {
    std::ifstream in(filed, std::ios::binary);
    const std::string record((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FiledBox(record, qxtest::ReadLayoutSteps(*Current()->LocalDatabase(), "internet"), "201", position);
  }
};

// The windows of an output stopped by its findings.
const std::vector<std::string> kFindingsOnly{"member", "findings"};

// The spouse's NIF emptied on the joint return's page 1 (selected from its end with Shift+Home,
// Delete, Tab; on a page Ctrl+A is the menus' "Abrir").
// The findings window says so as an error, which stops the filing and the print until the NIF is
// typed where "Revisar" puts the keyboard; the filing then carries it.
TEST_F(HouseholdMembers, AJointReturnWithoutTheSpousesNifIsNeitherPrintedNorFiled) {
  OpenCouple();
  ASSERT_EQ(Shown(), doc::kFamilyUnit);
  ClickBox(kSpouseNifBox);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ShiftModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
  qxtest::TypeAtFocus(QStringLiteral("\t"));
  QCoreApplication::processEvents();
  const std::uint8_t* family = f100::record(Block(), f100::Family);
  ASSERT_TRUE(checks::CValidationHelper::IsBlank(reinterpret_cast<const char*>(family + f100::family::SpouseNif.off), 9))
      << "box 26 emptied";

  const std::filesystem::path filed = data.Path() / "envio" / "12345678.100";
  std::filesystem::create_directories(filed.parent_path());
  for (const int command : {ID_FILE_SEND, ID_FILE_PRINT}) {
    SCOPED_TRACE(command == ID_FILE_SEND ? "filing" : "print");
    const Met met = Output(command, doc::kFamilyUnit, filed);
    EXPECT_TRUE(met.errorsSaid) << "the member dialog says the joint return has errors";
    EXPECT_EQ(met.windows, kFindingsOnly) << "stopped at the findings";
    EXPECT_NE(std::find(met.findings.begin(), met.findings.end(), "100R270"), met.findings.end())
        << ::testing::PrintToString(met.findings);
    EXPECT_FALSE(std::filesystem::exists(filed));
  }

  // "Avisos y errores": the finding's row, "Revisar": the keyboard in box 26, where the NIF typed
  // goes.
  bool reviewed = false;
  Answering([this] { ASSERT_TRUE(apptest::TriggerCommand(*program->MainFrame(), ID_ERRORS)); },
            [&](QWidget& m) {
              auto* d = dynamic_cast<checks::CAvisosErroresDlg*>(&m);
              if (!d) {
                ADD_FAILURE() << "unexpected window " << m.metaObject()->className();
                if (auto* other = qobject_cast<QDialog*>(&m)) other->reject();
                return;
              }
              int row = 0;
              for (std::size_t i = 0; i < d->Model().Rows().size() && !row; ++i)
                if (d->Model().Rows()[i].code == "100R270") row = static_cast<int>(i) + 1;
              reviewed = true;
              auto* grid = d->findChild<CRejillaCtrl*>();
              if (!row || !grid) {
                ADD_FAILURE() << "100R270 not listed";
                return Press(*d, QStringLiteral("Cancelar"));
              }
              QRect cell;
              grid->GetCellRect(row, 1, cell);
              qxtest::HandClick(grid->viewport(), cell.center());
              Press(*d, QStringLiteral("Revisar"));
            },
            [&] { return reviewed; });
  ASSERT_EQ(Page()->GetPageCode(), 201);
  ASSERT_TRUE(qxtest::WaitUntil([this] { return Page()->EditedBox() == kSpouseNifBox - 1; })) << Page()->EditedBox() + 1;
  EXPECT_EQ(QApplication::focusWidget(), Page()->Editor()) << "the keyboard in box 26";
  qxtest::TypeAtFocus(QString::fromLatin1(kSpouseNif) + QStringLiteral("\t"));
  QCoreApplication::processEvents();
  EXPECT_EQ(f100::family::SpouseNif.raw(f100::record(Block(), f100::Family)), kSpouseNif);

  const Met met = Output(ID_FILE_SEND, doc::kFamilyUnit, filed);
  EXPECT_TRUE(met.findings.empty()) << ::testing::PrintToString(met.findings);
  ASSERT_TRUE(std::filesystem::exists(filed));
  EXPECT_EQ(Filed(filed, kSpouseNifBox), kSpouseNif);
}

// The spouse's community of residence made code 99 in the family data, reopened from the spouse's
// view, by each road a person takes: the list, the code, a word of its name, a word with its
// accent, the name of a foral community. Each choice says what the code means (100I004); the
// declarant cannot take it (emptied); the joint return's 99 (100I022) is not copied to the
// declarant. Then the spouse cannot be shown (the view falls back to the family unit), the spouse's
// own return is checked for that only (100R071) and neither filed nor printed, the summary leaves
// the spouse's column blank, and the joint return is filed with its own community.
TEST_F(HouseholdMembers, ASpouseLivingOutsideTheCommonRegimeIsDeclaredThroughTheWindows) {
  OpenCouple();
  Salaries();
  ASSERT_TRUE(apptest::TriggerCommand(*program->MainFrame(), ID_MEMBER_SPOUSE));
  QCoreApplication::processEvents();
  ASSERT_EQ(Shown(), doc::kSpouse);

  const QString kOutside = QString::fromUtf8("RÉGIMEN FORAL O EXTRANJERO");
  const QString meansOutside = CMessageDlg::Compose(QStringLiteral("100I004"), platform::kIconAsterisk).text;
  const QString unitOutside = CMessageDlg::Compose(QStringLiteral("100I022"), platform::kIconAsterisk).text;
  ASSERT_FALSE(meansOutside.isEmpty());
  std::vector<QString> told;
  bool accepted = false;
  // What was told since `from`.
  const auto since = [&told](std::size_t from) { return std::vector<QString>(told.begin() + static_cast<std::ptrdiff_t>(from), told.end()); };
  const auto regions = [&](Wizard& w) {
    w.SetActivePage(Wizard::kRegionPage);
    QCoreApplication::processEvents();
    CTemplatePropPg& page = w.RegionPage();
    const auto code = [&page](int k) {
      auto* e = qobject_cast<QLineEdit*>(page.GetDlgItem(famwiz::CComauto::kCodeIds[k]));
      return e ? e->text().trimmed() : QStringLiteral("?");
    };
    // A click into region k's name, `keys` typed at a person's pace where the pauses are waited
    // for, Tab.
    const auto type = [&](int k, const QString& keys) {
      QWidget* box = Control(page, famwiz::CComauto::kNameIds[k]);
      if (!box) return;
      Front(w);
      qxtest::HandClick(box, QPoint(8, box->height() / 2));
      EXPECT_TRUE(qxtest::TypeAtPace(keys, qxtest::Paces().back())) << keys.toStdString();
      EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t")));
      QCoreApplication::processEvents();
    };
    // The declarant: told, and emptied.
    std::size_t from = told.size();
    type(1, QStringLiteral("99"));
    EXPECT_EQ(code(1), QString()) << "the declarant's 99 emptied";
    EXPECT_EQ(since(from), std::vector<QString>{meansOutside});
    // The spouse, by every road, from MURCIA (13) each time.
    struct Road {
      const char* name;
      QString keys;  // empty: chosen from the list
    } roads[] = {
        {"the list's row", QString()},
        {"the code", QStringLiteral("99")},
        {"a word of its name", QStringLiteral("FORAL")},
        {"a word with its accent, in lower case", QString::fromUtf8("régimen")},
        {"a foral community", QStringLiteral("NAVARRA")},
        {"a foral community in Basque", QStringLiteral("EUSKADI")},
    };
    for (const Road& road : roads) {
      SCOPED_TRACE(road.name);
      type(2, QStringLiteral("MURCIA"));
      EXPECT_EQ(code(2), QStringLiteral("13"));
      from = told.size();
      if (road.keys.isEmpty()) ChooseFromList(w, famwiz::CComauto::kNameIds[2], kOutside);
      else type(2, road.keys);
      EXPECT_EQ(code(2), QStringLiteral("99"));
      EXPECT_EQ(since(from), std::vector<QString>{meansOutside}) << "said once";
    }
    // The joint return's 99, while the declarant's region is empty: told, and not copied there.
    from = told.size();
    type(0, QStringLiteral("99"));
    EXPECT_EQ(code(0), QStringLiteral("99"));
    EXPECT_EQ(code(1), QString()) << "a joint 99 is not copied to the declarant";
    EXPECT_EQ(since(from), std::vector<QString>{unitOutside});
    // MADRID for the couple: copied to the empty declarant's region, the spouse's 99 kept.
    type(0, QStringLiteral("MADRID"));
    EXPECT_EQ(code(0), QStringLiteral("12"));
    EXPECT_EQ(code(1), QStringLiteral("12"));
    EXPECT_EQ(code(2), QStringLiteral("99"));
    accepted = true;
    Press(w, OkCaption());
  };
  Answering([this] { ASSERT_TRUE(apptest::TriggerCommand(*program->MainFrame(), ID_PERSONAL_DATA)); },
            [&](QWidget& m) {
              if (auto* w = dynamic_cast<Wizard*>(&m)) return regions(*w);
              if (auto* msg = dynamic_cast<CMessageDlg*>(&m)) {
                told.push_back(msg->Text());
                return Press(*msg, OkCaption());
              }
              if (auto* check = dynamic_cast<famwiz::CComprobacionDatosFamiliaresDlg*>(&m)) return Press(*check, OkCaption());
              ADD_FAILURE() << "unexpected window " << m.metaObject()->className();
              if (auto* d = qobject_cast<QDialog*>(&m)) d->reject();
            },
            [&] { return accepted; });

  // Stored: the spouse's code and the row's name, the couple's MADRID, the family record's copy.
  const std::uint8_t* personal = f100::record(Block(), f100::Personal);
  EXPECT_EQ(PW::RegionCode(0).raw(personal), "12");
  EXPECT_EQ(PW::RegionCode(1).raw(personal), "12");
  EXPECT_EQ(PW::RegionCode(2).raw(personal), "99");
  EXPECT_EQ(PW::RegionName(2).raw(personal).substr(0, 26), platform::Utf8ToCp1252(kOutside.toStdString()));
  EXPECT_EQ(f100::family::CommunityCodeCopy(2).raw(f100::record(Block(), f100::Family)), "99");

  // The member commands: the spouse's view gave way to the family unit's and is not offered.
  EXPECT_EQ(Shown(), doc::kFamilyUnit);
  EXPECT_FALSE(Offered(ID_MEMBER_SPOUSE));
  EXPECT_TRUE(Offered(ID_MEMBER_DECLARANT));

  // The spouse's own return: its one finding, and no output.
  const std::filesystem::path filed = data.Path() / "envio" / "12345678.100";
  std::filesystem::create_directories(filed.parent_path());
  for (const int command : {ID_FILE_SEND, ID_FILE_PRINT}) {
    SCOPED_TRACE(command == ID_FILE_SEND ? "filing the spouse's" : "printing the spouse's");
    const Met met = Output(command, doc::kSpouse, filed);
    EXPECT_TRUE(met.errorsSaid);
    EXPECT_EQ(met.windows, kFindingsOnly);
    EXPECT_EQ(met.findings, std::vector<std::string>{"100R071"});
    EXPECT_FALSE(std::filesystem::exists(filed));
  }

  // The summary: the spouse's column blank, though the spouse has a salary; the declarant's shown.
  std::vector<QString> spouseColumn, declarantColumn;
  bool summarised = false;
  Answering([this] { ASSERT_TRUE(apptest::TriggerCommand(*program->MainFrame(), ID_RESULTS_SUMMARY)); },
            [&](QWidget& m) {
              if (auto* d = dynamic_cast<CResumenDeclaracionesDlg*>(&m)) {
                for (int row = 0; row < CResumenDeclaracionesDlg::kRows; ++row) {
                  auto* spouse = qobject_cast<QLineEdit*>(ui::FindControl(d, CResumenDeclaracionesDlg::ControlAt(row, 2)));
                  auto* declarant = qobject_cast<QLineEdit*>(ui::FindControl(d, CResumenDeclaracionesDlg::ControlAt(row, 1)));
                  spouseColumn.push_back(spouse ? spouse->text().trimmed() : QStringLiteral("?"));
                  declarantColumn.push_back(declarant ? declarant->text().trimmed() : QStringLiteral("?"));
                }
                summarised = true;
                return Press(*d, OkCaption());
              }
              ADD_FAILURE() << "unexpected window " << m.metaObject()->className();
              if (auto* d = qobject_cast<QDialog*>(&m)) d->reject();
            },
            [&] { return summarised; });
  ASSERT_EQ(spouseColumn.size(), static_cast<std::size_t>(CResumenDeclaracionesDlg::kRows));
  for (int row = 0; row < CResumenDeclaracionesDlg::kRows; ++row)
    EXPECT_EQ(spouseColumn[static_cast<std::size_t>(row)], QString()) << "row " << row;
  EXPECT_NE(declarantColumn[0], QString()) << "the declarant's general base";

  // The joint return is filed, with the couple's community.
  const Met met = Output(ID_FILE_SEND, doc::kFamilyUnit, filed);
  EXPECT_TRUE(met.findings.empty()) << ::testing::PrintToString(met.findings);
  ASSERT_TRUE(std::filesystem::exists(filed));
  EXPECT_EQ(Filed(filed, 161), "12");
  EXPECT_EQ(Filed(filed, kSpouseNifBox), kSpouseNif);
}

// The save question of a changed joint return shown in the spouse's view, answered "Cancelar" with
// Escape on every road that asks it: New by its keys, Open and Close from the menu, the main
// window's close. The return stays as it was shown: the member and modality panes, the page and
// its heading, the member's NIF in its box, the sections bar, the block and its changes unsaved.
TEST_F(HouseholdMembers, ASaveQuestionCancelledLeavesTheSpousesViewAsItWas) {
  OpenCouple();
  ASSERT_TRUE(apptest::TriggerCommand(*program->MainFrame(), ID_MEMBER_SPOUSE));
  QCoreApplication::processEvents();
  ASSERT_EQ(Shown(), doc::kSpouse);
  CMainFrame& frame = *program->MainFrame();
  struct Seen {
    QString member, modality, heading, nif;
    int page = 0, shown = 0;
    bool bar = false, modified = false;
    std::vector<std::uint8_t> block;
    bool operator==(const Seen&) const = default;
  };
  const auto seen = [&] {
    Seen s;
    s.member = frame.PaneText(1);
    s.modality = frame.PaneText(2);
    s.heading = Current()->Frame() ? Current()->Frame()->windowTitle() : QString();
    s.page = Page()->GetPageCode();
    s.nif = Page()->GetBox(0)->displayText;
    s.shown = Shown();
    s.bar = frame.SectionsBar()->isVisible();
    s.modified = Current()->IsModified();
    s.block.assign(Current()->Document().Block().begin(), Current()->Document().Block().end());
    return s;
  };
  const Seen before = seen();
  ASSERT_EQ(before.member, QStringLiteral("CÓNYUGE"));
  ASSERT_TRUE(before.modified) << "no question would be asked";
  ASSERT_TRUE(before.bar);
  const struct Road {
    const char* name;
    std::function<void()> start;
  } roads[] = {
      {"Ctrl+N", [] { EXPECT_TRUE(qxtest::PressOnKeyboard(Qt::Key_N, Qt::ControlModifier)); }},
      {"Abrir", [&] { EXPECT_TRUE(apptest::TriggerCommand(frame, ID_FILE_OPEN)); }},
      {"Cerrar", [&] { EXPECT_TRUE(apptest::TriggerCommand(frame, ID_FILE_CLOSE)); }},
      {"the main window's close", [&] { frame.close(); }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    int questions = 0;
    Answering(road.start,
              [&](QWidget& m) {
                auto* box = dynamic_cast<QMessageBox*>(&m);
                if (!box || !box->button(QMessageBox::Cancel)) {
                  ADD_FAILURE() << "unexpected window " << m.metaObject()->className();
                  if (auto* d = qobject_cast<QDialog*>(&m)) d->reject();
                  return;
                }
                ++questions;
                QTest::keyClick(box, Qt::Key_Escape);
              },
              [&] { return questions > 0; });
    ASSERT_EQ(questions, 1);
    ASSERT_EQ(Current() != nullptr && Page() != nullptr, true) << "the return stays open";
    EXPECT_TRUE(frame.isVisible());
    const Seen after = seen();
    EXPECT_EQ(after.member.toStdString(), before.member.toStdString());
    EXPECT_EQ(after.modality.toStdString(), before.modality.toStdString());
    EXPECT_EQ(after.heading.toStdString(), before.heading.toStdString());
    EXPECT_EQ(after.nif.toStdString(), before.nif.toStdString());
    EXPECT_EQ(after.page, before.page);
    EXPECT_EQ(after.shown, before.shown);
    EXPECT_EQ(after.bar, before.bar) << "the sections bar";
    EXPECT_EQ(after.modified, before.modified);
    EXPECT_TRUE(after.block == before.block) << "the block changed";
  }
}

}  // namespace
