// "Revisar" of a finding, from the filing's, the print's and the menu's findings window, in every
// member's view: what the user then mends in the window the finding opens stays in the declaration,
// byte for byte as the same edit made from the menu.
#include "wiring_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTabBar>
#include <QTest>

#include <map>
#include <string>
#include <vector>

#include "blocks/form100.h"
#include "checks/avisos_model.h"
#include "data/doc/renta_doc.h"
#include "support/focus_typist.h"
#include "support/model_access.h"
#include "support/wait.h"
#include "ui/avisos_errores_dlg.h"
#include "ui/edit_host.h"
#include "ui/grid/rejilla_ctrl.h"

namespace apptest::wiring {
namespace {

namespace revisar_ae = f100::ascendant_entry;

constexpr int kRevisarAscendantNif = 1427;
const char* const kRevisarNif = "23456789D";

std::string RevisarFirstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) return "first difference at byte " + std::to_string(i);
  return a.size() == b.size() ? "equal" : "sizes differ";
}

class Revisar : public FamilyWiringTest {
 protected:
  // A married couple filing jointly, two children with income, the declarant's father without
  // a NIF (100R073 for the family unit, the declarant and the spouse), the block saved.
  void SetUpCouple() {
    script.push_back(Create(kIncome, false));
    script.push_back(CaptureAnswer(Capture::Joint));
    script.push_back(Family([](Wizard& w) { Couple(w); }));
    Start();
    ASSERT_NE(Current(), nullptr);
    Trigger(ID_FILE_SAVE);
    start_.assign(Current()->Document().Block().begin(), Current()->Document().Block().end());
  }
  // The declaration as the test began it, saved.
  void BackToStart() {
    auto& model = Current()->Document().Model();
    std::ranges::copy(start_, testfix::RawBlock(model).begin());
    testfix::AnnounceAll(model);
    Trigger(ID_FILE_SAVE);
  }
  std::vector<std::uint8_t> Bytes() { return {Current()->Document().Block().begin(), Current()->Document().Block().end()}; }

  // The findings window: the row of `code` for `member` clicked, then "Revisar".
  static Step Review(const std::string& code, int member, bool& listed) {
    return [code, member, &listed](QDialog& d) {
      auto* findings = dynamic_cast<checks::CAvisosErroresDlg*>(&d);
      if (!findings) {
        ADD_FAILURE() << "the findings window was awaited: " << d.metaObject()->className();
        return static_cast<int>(QDialog::Rejected);
      }
      findings->show();
      auto* grid = dynamic_cast<CRejillaCtrl*>(findings->Control(checks::CAvisosErroresDlg::kIdGrid));
      int row = -1;
      for (int r = 1; grid && r < grid->GetRowCount(); ++r)
        if (grid->GetItemText(r, 0).toStdString() == code &&
            grid->GetItemText(r, 2).toStdString() == checks::MemberWord(member))
          row = r;
      listed = row > 0;
      const auto button = [&](int id) { return qobject_cast<QAbstractButton*>(findings->Control(id)); };
      if (row > 0) {
        grid->EnsureVisible(row, 1);
        QRect cell;
        grid->GetCellRect(row, 1, cell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseClick(button(checks::CAvisosErroresDlg::kIdReview), Qt::LeftButton);
      } else {
        QTest::mouseClick(button(checks::CAvisosErroresDlg::kIdCancel), Qt::LeftButton);
      }
      findings->hide();
      return findings->result();
    };
  }

  // The family-data sheet: on the ascendants tab (clicked there unless it opened on it), the first
  // ascendant's NIF clicked into and typed, then "Aceptar". `opened` is the tab it opened on.
  Step TypeAscendantNif(int& opened) {
    return [&opened](QDialog& d) {
      auto* sheet = dynamic_cast<Wizard*>(&d);
      if (!sheet) {
        ADD_FAILURE() << "the family-data sheet was awaited: " << d.metaObject()->className();
        return static_cast<int>(QDialog::Rejected);
      }
      Wizard& w = *sheet;
      EXPECT_TRUE(qxtest::ShowActive(&w));
      auto* tabs = w.findChild<QTabBar*>();
      opened = tabs ? tabs->currentIndex() : -1;
      if (tabs && opened != Wizard::kAscendantsPage) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(Wizard::kAscendantsPage).center());
        QCoreApplication::processEvents();
      }
      auto* cell = qobject_cast<QLineEdit*>(w.AscendantsPage().GetDlgItem(kRevisarAscendantNif));
      EXPECT_TRUE(cell && cell->isVisible() && cell->isEnabled() && !cell->isReadOnly())
          << "the ascendant's NIF takes input";
      if (cell) {
        qxtest::ClickGivesKeyboard(cell);
        QTest::mouseClick(cell, Qt::LeftButton);
        EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(kRevisarNif) + QStringLiteral("\t")));
        EXPECT_EQ(cell->text().trimmed().toStdString(), kRevisarNif) << "the cell shows what was typed";
      }
      QTest::mouseClick(w.FrameButton(Wizard::kIdOk), Qt::LeftButton);
      QCoreApplication::processEvents();
      w.hide();
      return w.result();
    };
  }

  // How many times the coded message `code` was shown so far.
  std::ptrdiff_t Shown(const char* code) const {
    return std::count_if(messages.begin(), messages.end(),
                         [code](const app::ShellMessage& m) { return m.code == QLatin1String(code); });
  }

  // Runs command `id`, then the program's queued work until every step of the script has run.
  bool RunUntilScriptDone(int id) {
    if (!TriggerCommand(*program->MainFrame(), id)) return false;
    return Settle([this] { return script.empty(); });
  }

  std::vector<std::uint8_t> start_;
};

// The ascendant's NIF that 100R073 asks for, typed where "Revisar" opens the family-data sheet,
// stays after "Aceptar", from the filing, the print and the menu's "Avisos y errores", whichever
// view is shown and whichever return is filed or printed, byte for byte as the NIF typed into the
// sheet opened from the menu in the view "Revisar" shows: the filing or print left for the finding
// neither undoes the edit nor keeps anything of its own.
TEST_F(Revisar, TheAscendantNifTypedAfterRevisarIsKeptAsFromTheMenu) {
  ASSERT_NO_FATAL_FAILURE(SetUpCouple());
  const int views[] = {ID_MEMBER_FAMILY, ID_MEMBER_DECLARANT, ID_MEMBER_SPOUSE};
  // The same NIF typed into the sheet the menu opens, in each member's view.
  std::map<int, std::vector<std::uint8_t>> fromMenu;
  for (int member : {doc::kFamilyUnit, doc::kDeclarant, doc::kSpouse}) {
    SCOPED_TRACE(testing::Message() << "from the menu, member " << member);
    BackToStart();
    Trigger(views[member - 1]);
    int opened = -1;
    script.push_back(TypeAscendantNif(opened));
    ASSERT_TRUE(RunUntilScriptDone(ID_PERSONAL_DATA));
    EXPECT_EQ(opened, Wizard::kPersonalPage);
    fromMenu[member] = Bytes();
    const std::uint8_t* kept = f100::record(fromMenu[member].data(), f100::Family) + f100::family_wizard::Ascendants.off;
    ASSERT_EQ(revisar_ae::Nif.raw(kept), kRevisarNif) << "the menu's sheet keeps the NIF";
  }

  struct Road {
    const char* what;
    int command;  // ID_FILE_SEND, ID_FILE_PRINT or ID_ERRORS
    int view;
    int chosen;   // the return chosen in the member dialog (filing and print); the finding's member
  };
  const Road roads[] = {
      {"filing the spouse's return from the spouse's view", ID_FILE_SEND, ID_MEMBER_SPOUSE, doc::kSpouse},
      {"filing the joint return from the family unit's view", ID_FILE_SEND, ID_MEMBER_FAMILY, doc::kFamilyUnit},
      {"filing the declarant's return from the spouse's view", ID_FILE_SEND, ID_MEMBER_SPOUSE, doc::kDeclarant},
      {"printing the spouse's return from the spouse's view", ID_FILE_PRINT, ID_MEMBER_SPOUSE, doc::kSpouse},
      {"printing the joint return from the declarant's view", ID_FILE_PRINT, ID_MEMBER_DECLARANT, doc::kFamilyUnit},
      {"\"Avisos y errores\" in the family unit's view", ID_ERRORS, ID_MEMBER_FAMILY, doc::kFamilyUnit},
      {"\"Avisos y errores\" in the declarant's view", ID_ERRORS, ID_MEMBER_DECLARANT, doc::kDeclarant},
      {"\"Avisos y errores\" in the spouse's view", ID_ERRORS, ID_MEMBER_SPOUSE, doc::kSpouse},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.what);
    BackToStart();
    Trigger(road.view);
    bool listed = false;
    int opened = -1;
    if (road.command != ID_ERRORS) script.push_back(MemberTicked(road.chosen));
    script.push_back(Review("100R073", road.chosen, listed));
    script.push_back(TypeAscendantNif(opened));
    const std::ptrdiff_t told = Shown("100R025");
    ASSERT_TRUE(RunUntilScriptDone(road.command)) << script.size() << " step(s) of the script did not run";
    ASSERT_TRUE(listed) << "100R073 of the return chosen is listed";
    EXPECT_EQ(Shown("100R025"), told) << "the view shown takes the ascendants: nothing to say";
    EXPECT_EQ(opened, Wizard::kAscendantsPage) << "\"Revisar\" opens the sheet on the ascendants";
    EXPECT_EQ(Seen().ShownMember(), road.chosen) << "\"Revisar\" shows the finding's member";
    const std::vector<std::uint8_t> now = Bytes();
    const std::uint8_t* kept = f100::record(now.data(), f100::Family) + f100::family_wizard::Ascendants.off;
    EXPECT_EQ(revisar_ae::Nif.raw(kept), kRevisarNif) << "the NIF typed after \"Revisar\" is kept";
    EXPECT_TRUE(now == fromMenu[road.chosen]) << "as from the menu: " << RevisarFirstDifference(now, fromMenu[road.chosen]);
    // Saved, the row holds it.
    Trigger(ID_FILE_SAVE);
    const std::vector<std::uint8_t> stored = StoredBlock(kIncome);
    ASSERT_EQ(stored.size(), f100::kBlockSize);
    EXPECT_EQ(revisar_ae::Nif.raw(f100::record(stored.data(), f100::Family) + f100::family_wizard::Ascendants.off), kRevisarNif);
  }
}

// A finding whose data the view shown may not change: child 1's missing NIF, kept in the
// descendants' data that only the family unit's view changes. "Revisar" in child 1's view says
// where to change it (100R025) as the family-data sheet opens on the descendants, whose fields
// then refuse what is typed; "Aceptar" leaves the declaration as it was. A child's view only shows
// the ascendants too.
TEST_F(Revisar, AFindingTheViewMayNotMendSaysWhereToMendIt) {
  ASSERT_NO_FATAL_FAILURE(SetUpCouple());
  Trigger(ID_MEMBER_CHILD1);
  const std::vector<std::uint8_t> before = Bytes();
  bool listed = false;
  std::ptrdiff_t toldAtOpening = -1;
  int opened = -1;
  const std::ptrdiff_t told = Shown("100R025");
  script.push_back(Review("WIN001", doc::kChild1, listed));
  script.push_back([&](QDialog& d) {
    auto& w = dynamic_cast<Wizard&>(d);
    toldAtOpening = Shown("100R025") - told;
    EXPECT_TRUE(qxtest::ShowActive(&w));
    auto* tabs = w.findChild<QTabBar*>();
    opened = tabs ? tabs->currentIndex() : -1;
    // The first empty descendant row, where a descendant is typed in the family unit's view.
    auto* name = qobject_cast<QLineEdit*>(w.DescendantsPage().GetDlgItem(famwiz::CDescendientes::IdAt(2, 2)));
    EXPECT_TRUE(name && name->isVisible() && name->isEnabled());
    if (name) {
      qxtest::ClickGivesKeyboard(name);
      QTest::mouseClick(name, Qt::LeftButton);
      EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("P")));
    }
    QTest::mouseClick(w.FrameButton(Wizard::kIdOk), Qt::LeftButton);
    QCoreApplication::processEvents();
    w.hide();
    return w.result();
  });
  ASSERT_TRUE(RunUntilScriptDone(ID_ERRORS)) << script.size() << " step(s) of the script did not run";
  ASSERT_TRUE(listed) << "child 1's missing NIF is listed";
  EXPECT_EQ(opened, Wizard::kDescendantsPage);
  EXPECT_EQ(toldAtOpening, 1) << "\"Revisar\" says where to change the data as the sheet opens";
  EXPECT_EQ(Shown("100R025") - told, 2) << "the typed key is refused, and why";
  const std::vector<std::uint8_t> after = Bytes();
  EXPECT_TRUE(after == before) << RevisarFirstDifference(after, before);

  // A child's view only shows the ascendants: what is typed on their tab goes nowhere.
  for (int view : {ID_MEMBER_CHILD1, ID_MEMBER_CHILD2}) {
    SCOPED_TRACE(testing::Message() << "view " << view);
    Trigger(view);
    const std::vector<std::uint8_t> shown = Bytes();
    script.push_back([](QDialog& d) {
      auto& w = dynamic_cast<Wizard&>(d);
      EXPECT_TRUE(qxtest::ShowActive(&w));
      auto* tabs = w.findChild<QTabBar*>();
      if (tabs) QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(Wizard::kAscendantsPage).center());
      QCoreApplication::processEvents();
      auto* cell = qobject_cast<QLineEdit*>(w.AscendantsPage().GetDlgItem(kRevisarAscendantNif));
      EXPECT_TRUE(cell && cell->isVisible() && (!cell->isEnabled() || cell->isReadOnly())) << "read-only";
      if (cell) QTest::mouseClick(cell, Qt::LeftButton);
      EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(kRevisarNif)));
      QTest::mouseClick(w.FrameButton(Wizard::kIdOk), Qt::LeftButton);
      QCoreApplication::processEvents();
      w.hide();
      return w.result();
    });
    ASSERT_TRUE(RunUntilScriptDone(ID_PERSONAL_DATA));
    const std::vector<std::uint8_t> now = Bytes();
    EXPECT_TRUE(now == shown) << RevisarFirstDifference(now, shown);
  }
}

// A couple filing jointly whose joint return's region is neither spouse's (Madrid, every member
// in Murcia): Finish is refused with the finding, and the keyboard is in
// the joint return's region on the regions' step, not on Finish, so that what the user types next
// mends it; the region mended, Finish takes the family data.
TEST_F(FamilyWiringTest, AJointRegionOfNeitherSpouseLeavesTheKeyboardInTheJointRegion) {
  namespace cw = famwiz;
  std::string focusAfter;
  std::vector<QString> said;
  script.push_back(Create(kIncome, false));
  script.push_back(CaptureAnswer(Capture::Joint));
  script.push_back(Family([&](Wizard& w) {
    Couple(w);
    Show(w, Wizard::kRegionPage);
    // Every member in Murcia, the joint return in Madrid.
    QWidget* joint = w.RegionPage().GetDlgItem(cw::CComauto::kNameIds[0]);
    for (int k = 1; k < 5; ++k)
      if (QWidget* member = w.RegionPage().GetDlgItem(cw::CComauto::kNameIds[k]); member && member->isEnabled())
        Pick(member, "13");
    Pick(joint, "12");
    coded.shown.clear();
    QTest::mouseClick(w.FrameButton(Wizard::kIdWizFinish), Qt::LeftButton);
    qxtest::DeliverQueued();
    said = coded.Codes();
    QWidget* f = w.focusWidget();
    focusAfter = f == joint ? "the joint return's region"
                            : f ? std::to_string(ui::ControlId(f)) + " " + f->metaObject()->className() : "nothing";
    Pick(joint, "13");
  }));
  Start();
  EXPECT_EQ(said, std::vector<QString>{QStringLiteral("100R024")});
  EXPECT_EQ(focusAfter, "the joint return's region");
  ASSERT_NE(Current(), nullptr) << "Finish took the mended family data";
}

}  // namespace
}  // namespace apptest::wiring
