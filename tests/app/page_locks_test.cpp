// A page's locks hold from the moment it is shown, whatever road shows it: the go-to-page dialog,
// the next and previous page, the sections list, a finding's "Revisar" and a change of the member
// shown. On arrival every box is as open or as locked as the page's refresh leaves it, the editor
// sits on no locked box, and a click on a locked box opens nothing there.
#include "wiring_fixture.h"

#include <QAbstractButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/sections_bar.h"
#include "blocks/form100.h"
#include "blocks/form714.h"
#include "data/doc/renta_doc.h"
#include "forms/page_positions.h"
#include "ui/grid/rejilla_ctrl.h"
#include "ui/launcher_edit.h"
#include "ui/lista_edit.h"
#include "ui/sel_str_edit.h"
#include "ui/sub_dialog_edit.h"
#include "page_clicks.h"

namespace apptest::wiring {
namespace {

// The page a sections-list entry opens (0: none; 100 is the family wizard).
int EntryPage(const QTreeWidgetItem& item) { return static_cast<int>(item.data(0, Qt::UserRole + 1).toUInt() / 65536u); }

void CollectEntries(QTreeWidgetItem* item, std::vector<QTreeWidgetItem*>& out) {
  out.push_back(item);
  for (int i = 0; i < item->childCount(); ++i) CollectEntries(item->child(i), out);
}

// Every box of the page's read-only flag.
std::vector<int> LocksOf(const forms::CFormView& page) {
  std::vector<int> locks;
  for (int i = 0; i < page.GetBoxCount(); ++i) locks.push_back(page.GetBox(i)->SoloLectur);
  return locks;
}

// The numbers of the boxes whose locks differ, as text.
std::string Differing(const std::vector<int>& a, const std::vector<int>& b) {
  std::ostringstream out;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) out << ' ' << i + 1 << (a[i] ? "(locked on arrival)" : "(open on arrival)");
  if (a.size() != b.size()) out << " and " << a.size() << " boxes against " << b.size();
  return out.str();
}

// Every community's copy for every member and every person's own code: `code`.
void LiveIn(std::uint8_t* block, const char* code) {
  for (int m = doc::kDeclarant; m <= doc::kChild2; ++m)
    f100::personal::communityCode(m).set(f100::record(block, f100::Personal), code);
  for (int slot = 0; slot < 5; ++slot)
    f100::family::CommunityCodeCopy(static_cast<std::size_t>(slot)).set(f100::record(block, f100::Family), code);
}

class PageLocksTest : public WiringTest {
 protected:
  // The queued work of the page shown done: its posted jump and editor.
  void SettlePage() {
    QCoreApplication::processEvents();
    ASSERT_TRUE(Settle([this] { return Page() && !Page()->JumpPending(); }));
    QCoreApplication::processEvents();
  }

  // The page shown by `road`: its locks on arrival equal those after its refresh and the editor is
  // on no locked box. `clicks`: each locked box is clicked, and the editor does not go there.
  void ExpectArrival(const std::string& road, bool clicks = false) {
    SettlePage();
    forms::CFormView* page = Page();
    ASSERT_NE(page, nullptr) << road;
    const int code = page->GetPageCode();
    const std::string where = road + ", member " + std::to_string(Seen().ShownMember()) + ", page " + std::to_string(code);
    const std::vector<int> arrived = LocksOf(*page);
    ++arrivals;
    if (const int edited = page->EditedBox(); edited >= 0 && page->Editor()) {
      EXPECT_EQ(page->GetBox(edited)->SoloLectur, 0) << where << ": the editor is on locked box " << edited + 1;
    }
    if (clicks)
      for (int i = 0; i < page->GetBoxCount(); ++i) {
        CBoxField* box = page->GetBox(i);
        if (!box->SoloLectur || box->Area().isEmpty()) continue;
        EXPECT_TRUE(qxtest::ClickPageBox(*page, i, box->Area().center())) << where;
        QCoreApplication::processEvents();
        EXPECT_NE(page->EditedBox(), i) << where << ": a click opened locked box " << i + 1;
      }
    page->RecalculateAndRefresh();
    SettlePage();
    ASSERT_EQ(Page(), page) << where;
    const std::vector<int> refreshed = LocksOf(*page);
    EXPECT_EQ(arrived, refreshed) << where << ":" << Differing(arrived, refreshed);
    if (const int edited = page->EditedBox(); edited >= 0 && page->Editor()) {
      EXPECT_EQ(page->GetBox(edited)->SoloLectur, 0) << where << ": refreshed, the editor is on locked box " << edited + 1;
    }
  }

  // In a member's own view of a household of several, a box not marked for that view takes no
  // typing: each such box that a typed key does not open a dialog from is gone to, a key typed
  // to the focused widget and Tab, and the declaration is as it was.
  void ExpectMemberViewRefusesTyping() {
    if (Seen().ShownMember() == doc::kFamilyUnit || !Seen().HouseholdHasSeveralHolders()) return;
    forms::CFormView* page = Page();
    const doc::DeclarationModel& model = Current()->Document().Model();
    for (int i = 0; i < page->GetBoxCount(); ++i) {
      const CBoxField* box = page->GetBox(i);
      if (box->SoloLectur || box->textFieldFlag || box->PintarEn == 2 || !box->IsBound()) continue;
      page->GoToBox(i);
      if (!Settle([&] { return !page->JumpPending(); }) || page->EditedBox() != i || !page->Editor()) continue;
      CEditEx* editor = page->Editor();
      if (dynamic_cast<CDialogLauncherEdit*>(editor) || dynamic_cast<CSelStrEdit*>(editor) ||
          dynamic_cast<CSubDialogEdit*>(editor) || dynamic_cast<CListaEdit*>(editor))
        continue;
      ++typedIntoRefusingBoxes;
      const std::uint64_t revision = model.Revision();
      const std::vector<std::uint8_t> before(model.Block().begin(), model.Block().end());
      const char key = box->TypeLetter() == 'B' ? 'X' : '1';
      // The keys go where the keyboard is: the focused widget, the editor while no window has it.
      const auto focused = [&]() -> QWidget* {
        QWidget* w = QApplication::focusWidget();
        return w ? w : page->Editor() ? static_cast<QWidget*>(page->Editor()) : page->viewport();
      };
      QTest::keyClick(focused(), key);
      QCoreApplication::processEvents();
      QTest::keyClick(focused(), Qt::Key_Tab);
      SettlePage();
      EXPECT_EQ(model.Revision(), revision) << "page " << page->GetPageCode() << ", member " << Seen().ShownMember()
                                            << ": box " << i + 1 << " took a typed key";
      EXPECT_TRUE(std::equal(before.begin(), before.end(), model.Block().begin()))
          << "page " << page->GetPageCode() << ": box " << i + 1;
    }
  }

  // Every page of the declaration open through the go-to-page dialog.
  void ByGoToPage(int pages) {
    for (int n = 1; n <= pages; ++n) {
      ASSERT_TRUE(Run({ShowPage(n)}));
      ExpectArrival("go to page", true);
      ExpectMemberViewRefusesTyping();
    }
  }

  // Every page by the next page from the first, then by the previous page back to it.
  void ByNextAndPrevious(int pages) {
    Trigger(ID_FIRST_PAGE);
    ExpectArrival("first page");
    for (int n = 2; n <= pages; ++n) {
      Trigger(ID_NEXT_PAGE);
      ASSERT_EQ(Page()->GetPageCode() % 100, n);
      ExpectArrival("next page");
    }
    for (int n = pages - 1; n >= 1; --n) {
      Trigger(ID_PREV_PAGE);
      ASSERT_EQ(Page()->GetPageCode() % 100, n);
      ExpectArrival("previous page");
    }
  }

  // Every entry of every tab of the sections list that opens a page, chosen with the space key.
  void BySectionsList() {
    CBarraApartados* bar = program->MainFrame()->SectionsBar();
    if (!bar || bar->isHidden()) Trigger(ID_SECTIONS_BAR);
    bar = program->MainFrame()->SectionsBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_GT(bar->Tabs()->count(), 0);
    for (int tab = 0; tab < bar->Tabs()->count(); ++tab) {
      QTest::mouseClick(bar->Tabs(), Qt::LeftButton, {}, bar->Tabs()->tabRect(tab).center());
      ASSERT_EQ(bar->Tabs()->currentIndex(), tab);
      QTreeWidget* tree = bar->Tree();
      std::vector<QTreeWidgetItem*> entries;
      for (int i = 0; i < tree->topLevelItemCount(); ++i) CollectEntries(tree->topLevelItem(i), entries);
      for (QTreeWidgetItem* item : entries) {
        const int page = EntryPage(*item);
        if (page < 1 || page >= 100) continue;
        for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) up->setExpanded(true);
        tree->setFocus();
        tree->setCurrentItem(item);
        QTest::keyClick(tree, Qt::Key_Space);
        ASSERT_TRUE(Settle([&] { return Page() && Page()->GetPageCode() % 100 == page; })) << item->text(0).toStdString();
        ExpectArrival("sections list: " + item->text(0).toStdString());
      }
    }
  }

  // Every finding of "Avisos y errores" reviewed with its "Revisar" button, one opening each.
  void ByReview() {
    std::size_t findings = 0;
    for (std::size_t row = 1;; ++row) {
      bool reviewed = false;
      // The page the finding goes to (100 the family wizard), to wait for: the jump is posted.
      int goesTo = 0;
      script.push_back([&](QDialog& d) {
        auto& dlg = dynamic_cast<checks::CAvisosErroresDlg&>(d);
        dlg.show();
        findings = dlg.Model().Rows().size();
        if (row <= findings) {
          const checks::AvisosListRow& listed = dlg.Model().Rows()[row - 1];
          if (const auto jump = dlg.Model().JumpFor(listed.code, listed.member)) goesTo = jump->page;
          auto* grid = dlg.findChild<CRejillaCtrl*>();
          QRect cell;
          EXPECT_TRUE(grid->GetCellRect(static_cast<int>(row), 1, cell));
          QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
          for (auto* b : dlg.findChildren<QAbstractButton*>())
            if (b->isEnabled() && b->text().remove(u'&') == QStringLiteral("Revisar")) {
              b->click();
              reviewed = true;
              break;
            }
        }
        if (!reviewed)
          for (auto* b : dlg.findChildren<QAbstractButton*>())
            if (b->text().remove(u'&') == QStringLiteral("Cancelar")) b->click();
        dlg.hide();
        return dlg.result();
      });
      // A finding of the family data opens the family wizard: it is closed, no page to look at.
      script.push_back([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
      ASSERT_TRUE(TriggerCommand(*program->MainFrame(), ID_ERRORS));
      if (reviewed && goesTo == 100) {
        EXPECT_TRUE(Settle([&] { return script.empty(); })) << "the family wizard opens";
      } else if (reviewed) {
        EXPECT_TRUE(SettleReview());
        EXPECT_TRUE(Page() && Page()->GetPageCode() % 100 == goesTo) << goesTo;
      }
      script.clear();
      if (row > findings) break;
      if (reviewed) ExpectArrival("review of finding " + std::to_string(row));
    }
    EXPECT_GT(findings, 0u) << "no finding to review";
  }

  // Every page through the go-to-page dialog in one member's view, then each member shown on it.
  void ByMemberChange(int pages, std::initializer_list<int> members) {
    for (int n = 1; n <= pages; ++n) {
      ASSERT_TRUE(Run({ShowPage(n)}));
      for (int member : members) {
        Trigger(member);
        ExpectArrival("member change");
      }
    }
  }

  // Every road in the view of each of `views` (none: the view the declaration opens in).
  void EveryRoad(int pages, std::initializer_list<int> views, std::initializer_list<int> members) {
    const auto roads = [&] {
      ByGoToPage(pages);
      ByNextAndPrevious(pages);
      BySectionsList();
      ByReview();
    };
    if (views.size() == 0) roads();
    for (int view : views) {
      Trigger(view);
      SCOPED_TRACE(testing::Message() << "view " << view);
      roads();
    }
    if (members.size() > 0) ByMemberChange(pages, members);
  }

  int arrivals = 0;
  int typedIntoRefusingBoxes = 0;
};

// ---------------------------------------------------------------- every page, every road

TEST_F(PageLocksTest, EveryPageOfASingleIncomeTaxReturnHoldsItsLocksOnArrival) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Salary(30000.0)}));
  testfix::AnnounceAll(Current()->Document().Model());
  Current()->Document().Calculate(1);
  EveryRoad(17, {}, {});
  EXPECT_GT(arrivals, 0);
}

TEST_F(PageLocksTest, EveryPageOfAJointIncomeTaxReturnHoldsItsLocksInEveryMembersView) {
  CreateIncome(kIncome);
  Start();
  ASSERT_NE(Current(), nullptr);
  ReopenAsCouple([](std::uint8_t* block) { LiveIn(block, "12"); });
  ASSERT_NE(Current(), nullptr);
  ASSERT_TRUE(Seen().HouseholdHasSeveralHolders());
  Current()->Document().Calculate(1);
  EveryRoad(17, {ID_MEMBER_FAMILY, ID_MEMBER_DECLARANT, ID_MEMBER_SPOUSE},
            {ID_MEMBER_DECLARANT, ID_MEMBER_SPOUSE, ID_MEMBER_FAMILY});
  EXPECT_GT(typedIntoRefusingBoxes, 0) << "no box of a member's view was typed into";
}

TEST_F(PageLocksTest, EveryPageOfAWealthTaxReturnHoldsItsLocksOnArrival) {
  // Without a given name the checks have a finding to review.
  ASSERT_TRUE(Run({NewWealthTax(kWealth), Writes("no given name", [](std::uint8_t* b) {
                     f714::personal::GivenName.set(f714::record(b, f714::Personal), "");
                   })}));
  EveryRoad(11, {}, {});
}

// ---------------------------------------------------------------- the pages that did not

// Page 17 in the family unit's view of a joint return: the spouses' compensation mark is theirs
// alone. The editor does not land on it, a click does not open it, and the family unit's slot of
// the mark stays clear whatever is typed.
TEST_F(PageLocksTest, Page17KeepsTheCompensationMarkLockedInTheFamilyUnitsView) {
  namespace ord017 = forms::boxes::ORD017;
  CreateIncome(kIncome);
  Start();
  ReopenAsCouple();
  ASSERT_NE(Current(), nullptr);
  ASSERT_EQ(Seen().ShownMember(), doc::kFamilyUnit);
  Current()->Document().Calculate(1);
  ASSERT_TRUE(Run({ShowPage(17, 217)}));
  SettlePage();
  forms::CFormView* page = Page();
  const int mark = ord017::COMPENSA - 1;
  EXPECT_EQ(page->GetBox(mark)->SoloLectur, 1) << "the family unit types no compensation";
  EXPECT_NE(page->EditedBox(), mark);
  const std::uint8_t before = f100::summary::CompensationMark(0).get(f100::record(Block(), f100::Summary));
  EXPECT_TRUE(qxtest::ClickPageBox(*page, mark, page->GetBox(mark)->Area().center()));
  QCoreApplication::processEvents();
  EXPECT_NE(page->EditedBox(), mark);
  if (QWidget* focus = QApplication::focusWidget()) {
    QTest::keyClicks(focus, QStringLiteral("X"));
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  SettlePage();
  EXPECT_EQ(f100::summary::CompensationMark(0).get(f100::record(Block(), f100::Summary)), before);
  EXPECT_EQ(before, 0);
}

// Page 15 of a household in community 12: only the Madrid boxes take input from the start, the
// editor is on the first of them, and another community's box opens no dialog.
TEST_F(PageLocksTest, Page15OpensOnlyTheBoxesOfTheMembersCommunity) {
  namespace ord015 = forms::boxes::ORD015;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Writes("community 12", [](std::uint8_t* b) { LiveIn(b, "12"); })}));
  testfix::AnnounceAll(Current()->Document().Model());
  Current()->Document().Calculate(1);
  ASSERT_TRUE(Run({ShowPage(15, 215)}));
  SettlePage();
  forms::CFormView* page = Page();
  const int madrid[] = {ord015::MAD1, ord015::MAD2, ord015::MAD3, ord015::MAD4, ord015::MAD5, ord015::MAD6, ord015::MAD7};
  int open = 0;
  for (int i = 0; i < page->GetBoxCount(); ++i) {
    const bool isMadrid = std::find(std::begin(madrid), std::end(madrid), i + 1) != std::end(madrid);
    if (!page->GetBox(i)->SoloLectur) {
      ++open;
      EXPECT_TRUE(isMadrid) << "box " << i + 1 << " of another community is open";
    }
  }
  EXPECT_EQ(open, static_cast<int>(std::size(madrid)));
  EXPECT_EQ(page->EditedBox(), ord015::MAD1 - 1);
  // Aragon's box: a click leaves the editor where it is, no dialog comes.
  EXPECT_TRUE(qxtest::ClickPageBox(*page, ord015::ARA1 - 1, page->GetBox(ord015::ARA1 - 1)->Area().center()));
  QCoreApplication::processEvents();
  EXPECT_EQ(page->EditedBox(), ord015::MAD1 - 1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The household moves to a community without deductions here: no box takes input, and the
  // editor does not stay on the box its lock closed.
  LiveIn(Block(), "18");
  testfix::AnnounceAll(Current()->Document().Model());
  page->RecalculateAndRefresh();
  SettlePage();
  EXPECT_EQ(page->FindFirstEditableBox(), -1);
  EXPECT_EQ(page->Editor(), nullptr);
}

// Page 1 of a single declarant: the civil-status marks and the birth date (boxes 18 to 22) come
// from the family data and are locked as soon as the page shows.
TEST_F(PageLocksTest, Page1LocksTheFamilyDataBoxesOnArrival) {
  namespace ord001 = forms::boxes::ORD001;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  for (int n : {2, 1}) ASSERT_TRUE(Run({ShowPage(n)}));
  SettlePage();
  forms::CFormView* page = Page();
  ASSERT_EQ(page->GetPageCode(), 201);
  for (int p = ord001::SOLTERO; p <= ord001::FECHANAC; ++p) EXPECT_EQ(page->GetBox(p - 1)->SoloLectur, 1) << "box " << p;
}

}  // namespace
}  // namespace apptest::wiring
