// The sections bar: the index tables, the tabs and tree built from them, choosing an entry,
// the bar's layout and its state in the profile.
#include <QTabBar>
#include "ui/hover_icon_button.h"
#include <QTreeWidget>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QToolBar>

#include "app/declaration_document.h"
#include "app/program_assembly.h"
#include "app/sections_bar.h"
#include "app/sections_index.h"
#include "app_fixture.h"
#include "blocks/form100.h"
#include "blocks/form100_c.h"
#include "blocks/form714.h"
#include "blocks/form714_liquidation.h"
#include "blocks/form714_sections.h"
#include "data/calc/form714_calculation.h"
#include "data/db/ado.h"
#include "data/db/databases.h"
#include "data/doc/document.h"
#include "data/store/store.h"
#include "forms/view/form_views.h"
#include "forms/view/goto_page_dlg.h"
#include "journey_fixture.h"
#include "support/focus_typist.h"
#include "support/modal_driver.h"
#include "support/ui_helpers.h"
#include "ui/avisos_errores_dlg.h"
#include "ui/box_field.h"
#include "ui/edit_host.h"
#include "ui/grid/rejilla_ctrl.h"
#include "ui/store/store_dialogs.h"
#include "wizards/datos_fam.h"
#include "support/wait.h"

using namespace apptest;

TEST(SectionsIndex, EveryRowOfBothFormsHasItsTextInEveryLanguage) {
  db::CAdoConnection local("DatLocal");
  ASSERT_TRUE(local.Open(QX_BINARY_DIR "/resources/DatLocal.db", db::OpenMode::ReadOnly));
  for (int form : {200, 300}) {
    for (char letter : {'e', 'c', 'g', 'v'}) {
      const auto tabs = app::ReadIndexRows(local, form, letter, -1);
      ASSERT_GE(tabs.size(), 3u) << form << letter;
      for (size_t t = 0; t < tabs.size(); ++t) {
        EXPECT_EQ(tabs[t].solapa, static_cast<int>(t));
        const auto entries = app::ReadIndexRows(local, form, letter, static_cast<int>(t));
        // Every entry has its own text, and every child kind follows an entry of its parent kind.
        bool seen[7] = {true};
        std::string previous;
        for (const auto& e : entries) {
          if (e.nivel == 0) continue;
          EXPECT_FALSE(e.texto.empty());
          EXPECT_NE(e.texto, previous) << e.indNumero;
          previous = e.texto;
          const int parent = app::ParentKind(e.nivel);
          ASSERT_GE(parent, 0) << e.indNumero;
          EXPECT_TRUE(seen[parent]) << e.indNumero;
          seen[e.nivel] = true;
        }
      }
    }
  }
  EXPECT_TRUE(app::ReadIndexRows(local, 0, 'e', -1).empty());
  EXPECT_EQ(app::FormIndexKey(200), " 200");
  EXPECT_EQ(app::LanguageIndexTable('c'), "AcceDirc");
}

TEST(SectionsIndex, ParentKindsAndItemData) {
  const int parents[8] = {-1, 0, 1, 1, 3, 3, 5, -1};
  for (int n = 0; n < 8; ++n) EXPECT_EQ(app::ParentKind(n), parents[n]) << n;
  app::IndexRow r;
  r.pagina = 100;
  r.numero = 70000;
  EXPECT_EQ(r.ItemData(), 100u * 65536u + 70000u % 65536u);
}

TEST(SectionsBarLayout, ChildrenFollowTheSide) {
  const QSize s(300, 200);
  auto r = app::SectionsBarLayout(app::BarSide::Floating, s);
  EXPECT_EQ(r.tab, QRect(5, 5, 290, 190));
  EXPECT_EQ(r.tree, QRect(8, 8, 283, 164));
  r = app::SectionsBarLayout(app::BarSide::Bottom, s);
  EXPECT_EQ(r.tab, QRect(17, 3, 275, 183));
  EXPECT_EQ(r.tree, QRect(20, 6, 269, 156));
  r = app::SectionsBarLayout(app::BarSide::Left, s);
  EXPECT_EQ(r.tab, QRect(3, 17, 283, 170));
  EXPECT_EQ(r.tree, QRect(6, 20, 276, 144));
  EXPECT_EQ(app::DockButtonImage(app::BarSide::Left), 1);
  EXPECT_EQ(app::DockButtonImage(app::BarSide::Top), 2);
}

TEST_F(AppTest, OpeningADeclarationFillsTheBarOfItsFormAndEntriesGoToTheirBox) {
  WriteProfile("[Inicio]\nIntroduccion=FALSE\n[Aspecto]\nBarApartados=1\n");
  app::CRentaApp& a = Start({app::IndexChoice::Ok, false, "PEDRO", false});
  app::CBarraApartados* bar = a.MainFrame()->SectionsBar();
  ASSERT_NE(lastDoc, nullptr);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->Form(), 200);
  EXPECT_EQ(bar->Tabs()->count(), 4);
  EXPECT_EQ(bar->Tabs()->tabText(1), QStringLiteral("Rendimientos"));

  bar->Tabs()->setCurrentIndex(1);
  QTreeWidget* tree = bar->Tree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  EXPECT_TRUE(root->isExpanded());
  QTreeWidgetItem* a1 = root->child(0);
  EXPECT_EQ(a1->text(0), QStringLiteral("A. Rendimientos del trabajo"));
  EXPECT_TRUE(a1->font(0).bold());
  QTreeWidgetItem* e = root->child(4);
  ASSERT_GE(e->childCount(), 3);
  EXPECT_EQ(e->child(1)->text(0), QStringLiteral("E4. Estimación objetiva (módulos)"));

  bar->ChooseItem(e->child(1));
  EXPECT_EQ(a.MainFrame()->PromptShown(), e->child(1)->text(0));
  QCoreApplication::processEvents();
  ASSERT_EQ(lastDoc->goTos.size(), 1u);
  EXPECT_EQ(lastDoc->goTos[0], std::make_pair(4, 0));
  // An entry without a page only shows its text.
  bar->ChooseItem(root);
  QCoreApplication::processEvents();
  EXPECT_EQ(lastDoc->goTos.size(), 1u);
  // Page 100: the personal data wizard at its page (1: the descendants).
  bar->Tabs()->setCurrentIndex(0);
  ASSERT_EQ(tree->topLevelItem(0)->child(3)->text(0), QStringLiteral("Hijos y descendientes"));
  bar->ChooseItem(tree->topLevelItem(0)->child(3));
  QCoreApplication::processEvents();
  ASSERT_EQ(lastDoc->goTos.size(), 2u);
  EXPECT_EQ(lastDoc->goTos[1], std::make_pair(100, 1));

  // A form-714 declaration shows only its own tabs, in the interface language.
  a.SwitchLanguage('e');
  index.answer = {app::IndexChoice::Ok, false, "PEDRO", true};
  a.RunOpenCommand(false);
  EXPECT_EQ(bar->Form(), 300);
  EXPECT_EQ(bar->Tabs()->count(), 3);
  EXPECT_EQ(bar->Tabs()->tabText(1), QStringLiteral("Bienes y derechos"));
}

TEST_F(AppTest, TheBarsStateIsKeptWhenADeclarationCloses) {
  WriteProfile("[Inicio]\nIntroduccion=FALSE\n[Aspecto]\nBarApartados=1\n");
  app::CRentaApp& a = Start({app::IndexChoice::Ok, false, "EVA", false});
  app::CMainFrame* f = a.MainFrame();
  app::CBarraApartados* bar = f->SectionsBar();
  ASSERT_TRUE(bar->isVisible());
  bar->CloseButton()->click();  // the user closes the bar
  EXPECT_FALSE(bar->isVisible());
  index.answer = {app::IndexChoice::Cancel, false, {}, false};
  a.RunOpenCommand(false);  // closes the declaration
  EXPECT_EQ(a.Profile().values.barApartados, 0);

  // Floating when closed: state 2 with its position, and it floats again at the next opening.
  index.answer = {app::IndexChoice::Ok, false, "EVA", false};
  a.Profile().values.barApartados = 1;
  a.RunOpenCommand(false);
  ASSERT_TRUE(bar->isVisible());
  bar->DockButton()->click();
  EXPECT_TRUE(bar->isFloating());
  EXPECT_FALSE(bar->CloseButton()->isVisible());
  bar->move(120, 90);
  index.answer = {app::IndexChoice::Cancel, false, {}, false};
  a.RunOpenCommand(false);
  EXPECT_EQ(a.Profile().values.barApartados, 2);
  EXPECT_EQ(a.Profile().values.barApartadosX, bar->x());
  EXPECT_FALSE(bar->isVisible());
  index.answer = {app::IndexChoice::Ok, false, "EVA", false};
  a.RunOpenCommand(false);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_TRUE(bar->isFloating());

  // No declaration open: closing the main window leaves the recorded state alone.
  index.answer = {app::IndexChoice::Cancel, false, {}, false};
  a.RunOpenCommand(false);
  const int state = a.Profile().values.barApartados;
  f->close();
  EXPECT_EQ(a.Profile().values.barApartados, state);
}

// Each entry opens the page that holds its section: the liquidation's entries do not send the
// user to the investment incentives, form 714's gross quota opens the liquidation page.
TEST(SectionsIndex, EntriesOpenThePageOfTheirSection) {
  db::CAdoConnection local("DatLocal");
  ASSERT_TRUE(local.Open(QX_BINARY_DIR "/resources/DatLocal.db", db::OpenMode::ReadOnly));
  struct Case {
    int form;
    const char* entry;
    int page;
  };
  const Case cases[] = {{200, "100A", 2},  {200, "100B", 2},     {200, "100D", 2},   {200, "100E1", 3},
                        {200, "100E4", 4}, {200, "100E5", 5},    {200, "100F2", 6},  {200, "100G1", 7},
                        {200, "100G4", 8}, {200, "100H", 9},     {200, "100K", 10},  {200, "100L", 11},
                        {200, "100Q1", 12}, {200, "100Q2", 12},  {200, "100N", 13},  {200, "100O", 14},
                        {200, "100P", 15}, {200, "100Q3", 17},   {300, "300A", 2},   {300, "300C1", 3},
                        {300, "300G4", 6}, {300, "300L", 7},     {300, "300Q", 8},   {300, "300DEUDAS", 8},
                        {300, "300RES", 9}, {300, "300LIQ", 10}, {300, "300N1", 11}};
  std::map<std::string, int> pages;
  for (int form : {200, 300}) {
    const int last = form == 200 ? 17 : 11;
    for (int tab = 0; tab < 4; ++tab)
      for (const auto& r : app::ReadIndexRows(local, form, 'e', tab)) {
        pages[r.indNumero] = r.pagina;
        EXPECT_TRUE(r.pagina == 0 || r.pagina == 100 || (r.pagina >= 1 && r.pagina <= last)) << r.indNumero;
      }
  }
  for (const Case& c : cases) EXPECT_EQ(pages[c.entry], c.page) << c.entry;
}

// The bar follows the page shown: the tab and the entry of that page, without going anywhere.
TEST_F(AppTest, TheBarFollowsThePageShown) {
  WriteProfile("[Inicio]\nIntroduccion=FALSE\n[Aspecto]\nBarApartados=1\n");
  app::CRentaApp& a = Start({app::IndexChoice::Ok, false, "PEDRO", false});
  app::CBarraApartados* bar = a.MainFrame()->SectionsBar();
  ASSERT_TRUE(bar->isVisible());
  bar->FollowPage(12);
  EXPECT_EQ(bar->Tabs()->currentIndex(), 3);
  ASSERT_NE(bar->Tree()->currentItem(), nullptr);
  EXPECT_EQ(bar->Tree()->currentItem()->text(0), QStringLiteral("Cuota líquida y cuota resultante de la autoliquidación"));
  bar->FollowPage(4);
  EXPECT_EQ(bar->Tabs()->currentIndex(), 1);
  ASSERT_NE(bar->Tree()->currentItem(), nullptr);
  EXPECT_EQ(bar->Tree()->currentItem()->text(0), QStringLiteral("E4. Estimación objetiva (módulos)"));
  // A page without an entry (16) leaves the bar where it was.
  bar->FollowPage(16);
  EXPECT_EQ(bar->Tree()->currentItem()->text(0), QStringLiteral("E4. Estimación objetiva (módulos)"));
  QCoreApplication::processEvents();
  EXPECT_TRUE(lastDoc->goTos.empty()) << "following goes nowhere";
}

// A page's window title says what the page holds after its number, in both forms and every language.
TEST(SectionsIndex, EveryPageTitleDescribesThePage) {
  db::CAdoConnection local("DatLocal");
  ASSERT_TRUE(local.Open(QX_BINARY_DIR "/resources/DatLocal.db", db::OpenMode::ReadOnly));
  std::vector<int> codes;
  for (int c = 201; c <= 218; ++c) codes.push_back(c);
  for (int c = 301; c <= 312; ++c) codes.push_back(c);
  for (char letter : {'e', 'c', 'g', 'v'})
    for (int code : codes) {
      doc::PageDefinition def;
      ASSERT_TRUE(doc::ReadPageDefinition({&local, letter, {}}, code, def)) << code;
      const std::string number = std::to_string(code % 100) + ": ";
      const std::size_t at = def.title.find(number);
      ASSERT_NE(at, std::string::npos) << code << letter << " " << def.title;
      EXPECT_GT(def.title.size(), at + number.size()) << code << letter << " " << def.title;
    }
}

namespace {

// The assembled program with a saved income-tax declaration open from the index, the sections
// list docked below the page.
class SectionsJourney : public apptest::JourneyTest {
 protected:
  // `fill` writes what the saved declaration holds.
  // `kind`: the form (store::kKindForm100 or kKindForm714).
  void OpenSaved(const std::function<void(std::vector<std::uint8_t>&)>& fill = {}, int kind = store::kKindForm100) {
    WriteProfile("[Inicio]\nIntroduccion=FALSE\n[Aspecto]\nBarApartados=1\n");
    form = kind == store::kKindForm714 ? 300 : 200;
    {
      db::CAdoConnection c("DatRed");
      ASSERT_TRUE(c.Open((data.Path() / db::kDeclarationsFile).string(), db::OpenMode::Create));
      ASSERT_TRUE(db::CreateDeclarationsSchema(c));
      store::DeclarationStore st(c);
      ASSERT_TRUE(st.Create("PEDRO", kind));
      if (fill) {
        std::optional<store::StoredDeclaration> saved = st.Load("PEDRO");
        ASSERT_TRUE(saved.has_value());
        fill(saved->block);
        ASSERT_TRUE(st.WriteRow("PEDRO", kind, kind == store::kKindForm100 ? std::optional<char>('I') : std::nullopt,
                                saved->block));
      }
    }
    qxtest::ModalDriver drive;
    drive.Expect<ui::store_dlg::CIndiceDeclaracionesDlg>("index", [](ui::store_dlg::CIndiceDeclaracionesDlg& d) {
      QRect cell;
      ASSERT_TRUE(d.Grid()->GetCellRect(1, 1, cell));
      QTest::mouseClick(d.Grid()->viewport(), Qt::LeftButton, {}, cell.center());
      QAbstractButton* choose = qxtest::ButtonNamed(d, QStringLiteral("Seleccionar"));
      ASSERT_NE(choose, nullptr);
      QTest::mouseClick(choose, Qt::LeftButton);
    });
    program = std::make_unique<app::CRentaApp>(Options());
    assembly = std::make_unique<app::CProgramAssembly>(*program);
    program->InitInstance();
    ASSERT_TRUE(drive.RunUntilDone());
    ASSERT_TRUE(Settle([&] { return Page() != nullptr; }));
    bar = program->MainFrame()->SectionsBar();
    ASSERT_TRUE(bar->isVisible());
  }
  forms::CFormView* Page() {
    app::CDeclarationDocument* d = assembly ? assembly->CurrentDeclaration() : nullptr;
    return d ? d->View() : nullptr;
  }
  static bool Settle(const std::function<bool()>& done) {
    return qxtest::WaitUntil(done);
  }
  // The tab `tab` clicked, then the entry that reads `text` found in its tree, shown.
  QTreeWidgetItem* Entry(int tab, const QString& text) {
    QTabBar* tabs = bar->Tabs();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    EXPECT_EQ(tabs->currentIndex(), tab);
    const auto found = bar->Tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.size() != 1) return nullptr;
    for (QTreeWidgetItem* up = found[0]->parent(); up; up = up->parent()) up->setExpanded(true);
    bar->Tree()->scrollToItem(found[0]);
    return found[0];
  }
  // Page `page` shows the section of boxes `first` to `end` - 1 (numbers): its first box on
  // screen with the room for its heading above it, the keys going to a box of the section.
  void ExpectShown(int page, int first, int end) {
    ASSERT_TRUE(Settle([&] { return Page() && Page()->GetPageCode() == form + page; })) << Page()->GetPageCode();
    forms::CFormView* v = Page();
    const auto inSection = [&] { return v->EditedBox() >= first - 1 && v->EditedBox() < end - 1; };
    if (end > 0) EXPECT_TRUE(Settle(inSection)) << "typing goes to box " << v->EditedBox() + 1;
    else for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();  // nothing to type there
    const QRect area = v->GetBox(first - 1)->Area().translated(-v->ScrollPosition());
    EXPECT_TRUE(v->viewport()->rect().contains(area)) << "box " << first << " off the page window";
    if (first > 1) {
      EXPECT_GE(area.top(), 3 * area.height()) << "the heading above box " << first << " is hidden";
    }
    if (end == 0) return;
    const QRect edited = v->GetBox(v->EditedBox())->Area().translated(-v->ScrollPosition());
    EXPECT_TRUE(v->viewport()->rect().contains(edited)) << "the box typed into is off the page window";
  }

  // An entry chosen as the system delivers a double click: a click, then a press that is a double
  // click, a release.
  void DoubleClick(QTreeWidgetItem* item) {
    QTreeWidget* tree = bar->Tree();
    const QPoint at = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
  }
  struct Jump {
    int page, box;  // the box's number on the page
    int tab;
    const char* entry;
  };
  // Each box gone to (a finding's "Revisar" goes so) leaves the list on the entry of its section.
  void ExpectFollows(std::initializer_list<Jump> jumps) {
    for (const Jump& j : jumps) {
      SCOPED_TRACE(j.entry);
      program->MainFrame()->GoToBox(j.page, j.box - 1);
      ASSERT_TRUE(Settle([&] { return Page() && Page()->GetPageCode() == form + j.page; }));
      EXPECT_EQ(bar->Tabs()->currentIndex(), j.tab);
      ASSERT_NE(bar->Tree()->currentItem(), nullptr);
      EXPECT_EQ(bar->Tree()->currentItem()->text(0).toStdString(), j.entry);
    }
  }
  // The open declaration's block as its model holds it.
  const std::uint8_t* Held() { return assembly->CurrentDeclaration()->Document().Model().Block().data(); }

  app::CBarraApartados* bar = nullptr;
  int form = 200;  // the page codes' hundreds
};

// Each way of choosing an entry goes to the first box of its section, and every entry reads as the
// heading of the page it opens: C is the imputed income from real estate, D the income from it.
// A single click only names the entry in the status bar: the page stays.
TEST_F(SectionsJourney, TheSectionsListGoesToTheSectionTheUserChooses) {
  OpenSaved();
  enum class How { DoubleClick, Space };
  struct Case {
    How how;
    int tab;
    const char* entry;
    int page;
    int first, end;  // the box numbers of the section: its first, and the next section's first (0:
                     // no box of the section takes typing)
  };
  const Case cases[] = {
      {How::DoubleClick, 1, "B. Rendimientos del capital mobiliario", 2, 16, 32},
      {How::DoubleClick, 1, "C. Régimen de imputación de rentas inmobiliarias", 2, 32, 66},
      {How::DoubleClick, 1, "D. Rendimientos del capital inmobiliario", 2, 66, 78},
      {How::DoubleClick, 1, "A. Rendimientos del trabajo", 2, 3, 16},
      {How::DoubleClick, 3, "O. Deducciones de la cuota", 14, 1, 15},
      {How::DoubleClick, 3, "Obras de adecuación de la vivienda de minusválidos", 14, 41, 49},
      {How::Space, 2, "I. Mínimo personal y familiar", 9, 23, 0},
      {How::DoubleClick, 2, "Pensiones compensatorias y anualidades por alimentos", 10, 29, 40},
      {How::DoubleClick, 3, "Pagos a cuenta y resultado de la declaración", 12, 18, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    QTreeWidgetItem* item = Entry(c.tab, QString::fromUtf8(c.entry));
    ASSERT_NE(item, nullptr) << "no entry reads so";
    QTreeWidget* tree = bar->Tree();
    const QPoint at = tree->visualItemRect(item).center();
    {
      const int before = Page()->GetPageCode();
      const int boxBefore = Page()->EditedBox();
      QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
      EXPECT_EQ(program->MainFrame()->PromptShown(), item->text(0));
      for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
      EXPECT_EQ(Page()->GetPageCode(), before) << "a single click went to the entry";
      EXPECT_EQ(Page()->EditedBox(), boxBefore) << "a single click went to the entry";
    }
    switch (c.how) {
      case How::DoubleClick:
        // As the system delivers it: a click, then a press that is a double click, a release.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
        break;
      case How::Space:
        tree->setFocus();
        tree->setCurrentItem(item);
        QTest::keyClick(tree, Qt::Key_Space);
        break;
    }
    EXPECT_EQ(program->MainFrame()->PromptShown(), item->text(0));
    ExpectShown(c.page, c.first, c.end);
    // With QX_RENDER_DIR set, the frame after each jump is saved there to be looked at.
    if (const QString dir = qEnvironmentVariable("QX_RENDER_DIR"); !dir.isEmpty()) {
      QDir().mkpath(dir);
      program->MainFrame()->grab().save(QStringLiteral("%1/sections_page%2_box%3.png").arg(dir).arg(c.page).arg(c.first));
    }
  }
}

// A jump to a box (a finding's "Revisar" jumps so) leaves the list on the section that holds the
// box, on a page of several sections too.
TEST_F(SectionsJourney, TheSectionsListFollowsAJumpToABox) {
  OpenSaved();
  ExpectFollows({
      {2, 40, 1, "C. Régimen de imputación de rentas inmobiliarias"},
      {2, 16, 1, "B. Rendimientos del capital mobiliario"},
      {2, 70, 1, "D. Rendimientos del capital inmobiliario"},
      {2, 5, 1, "A. Rendimientos del trabajo"},
      {14, 45, 3, "Obras de adecuación de la vivienda de minusválidos"},
      {14, 10, 3, "Donativos"},
      {14, 1, 3, "O. Deducciones de la cuota"},
  });
}

// "Revisar" of the findings window, pressed as the user does, leaves the list on the section of
// the box it goes to: real estate declared without its owners (100I020) is reviewed in section C,
// away from the first section of the page.
TEST_F(SectionsJourney, TheSectionsListFollowsAFindingReviewed) {
  OpenSaved([](std::vector<std::uint8_t>& block) {
    f100::sec_c::Holder.set(f100::record(block.data(), f100::SectionC), 2);  // the declarant's
  });
  app::CMainFrame* f = program->MainFrame();
  qxtest::ModalDriver drive;
  drive.Expect<checks::CAvisosErroresDlg>("findings", [](checks::CAvisosErroresDlg& d) {
    int row = 0;
    for (std::size_t i = 0; i < d.Model().Rows().size(); ++i)
      if (d.Model().Rows()[i].code == "100I020") row = static_cast<int>(i) + 1;
    ASSERT_GT(row, 0) << "the owners of the real estate are not asked for";
    auto* grid = d.findChild<CRejillaCtrl*>();
    ASSERT_NE(grid, nullptr);
    QRect cell;
    ASSERT_TRUE(grid->GetCellRect(row, 1, cell));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    qxtest::Click(d, QStringLiteral("Revisar"));
  });
  f->UpdateCommandStates();
  ASSERT_TRUE(f->Action(app::ID_ERRORS)->isEnabled());
  f->Action(app::ID_ERRORS)->trigger();
  ASSERT_TRUE(drive.RunUntilDone());
  ASSERT_TRUE(Settle([&] { return Page() && Page()->GetPageCode() == 202; })) << Page()->GetPageCode();
  const auto inSectionC = [&] { return Page()->EditedBox() + 1 >= 32 && Page()->EditedBox() + 1 < 66; };
  EXPECT_TRUE(Settle(inSectionC)) << "the editor is on box " << Page()->EditedBox() + 1 << ", not in section C";
  EXPECT_TRUE(Settle([&] {
    return bar->Tree()->currentItem() &&
           bar->Tree()->currentItem()->text(0) == QStringLiteral("C. Régimen de imputación de rentas inmobiliarias");
  })) << (bar->Tree()->currentItem() ? bar->Tree()->currentItem()->text(0).toStdString() : std::string("no entry"));
  EXPECT_EQ(bar->Tabs()->currentIndex(), 1);
}

// Paged with the previous and next buttons, the list shows the tab and the entry of the page.
TEST_F(SectionsJourney, TheSectionsListFollowsThePagesTurned) {
  OpenSaved();
  const struct {
    int command;
    int page;
    int tab;
    const char* entry;
  } steps[] = {
      {app::ID_NEXT_PAGE, 2, 1, "A. Rendimientos del trabajo"},
      {app::ID_NEXT_PAGE, 3, 1, "E. Rendimientos de actividades económicas"},
      {app::ID_NEXT_PAGE, 4, 1, "E4. Estimación objetiva (módulos)"},
      {app::ID_PREV_PAGE, 3, 1, "E. Rendimientos de actividades económicas"},
      {app::ID_LAST_PAGE, 17, 3, "Documento de ingreso o devolución"},
      {app::ID_FIRST_PAGE, 1, 0, "Identificación y modalidad de declaración"},
  };
  app::CMainFrame* f = program->MainFrame();
  for (const auto& s : steps) {
    SCOPED_TRACE(s.entry);
    f->UpdateCommandStates();
    QAction* action = f->Action(s.command);
    auto* button = qobject_cast<QAbstractButton*>(f->ToolBar()->widgetForAction(action));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(Settle([&] { return Page() && Page()->GetPageCode() == 200 + s.page; })) << Page()->GetPageCode();
    EXPECT_EQ(bar->Tabs()->currentIndex(), s.tab);
    ASSERT_NE(bar->Tree()->currentItem(), nullptr);
    EXPECT_EQ(bar->Tree()->currentItem()->text(0), QString::fromUtf8(s.entry));
  }
  // And with the next and previous buttons of "Ir a página", while that window stays open.
  qxtest::ModalDriver drive;
  std::vector<QString> followed;
  drive.Expect<forms::CIrPaginaDlg>("go to page", [&](forms::CIrPaginaDlg& d) {
    for (int id : {forms::CIrPaginaDlg::kIdNext, forms::CIrPaginaDlg::kIdNext, forms::CIrPaginaDlg::kIdPrevious}) {
      auto* b = qobject_cast<QAbstractButton*>(ui::FindControl(&d, id));
      ASSERT_NE(b, nullptr) << id;
      QTest::mouseClick(b, Qt::LeftButton);
      QCoreApplication::processEvents();
      QTreeWidgetItem* item = bar->Tree()->currentItem();
      followed.push_back(QString::number(Page()->GetPageCode()) + u' ' + (item ? item->text(0) : QString()));
    }
    static_cast<QDialog&>(d).reject();
  });
  f->Action(app::ID_GO_TO_PAGE)->trigger();
  ASSERT_TRUE(drive.RunUntilDone());
  EXPECT_EQ(followed, (std::vector<QString>{QStringLiteral("202 A. Rendimientos del trabajo"),
                                            QStringLiteral("203 E. Rendimientos de actividades económicas"),
                                            QStringLiteral("202 A. Rendimientos del trabajo")}));
}

// Every entry of every tab of both forms, double-clicked in the list, opens what its text names: the
// page and the box that begins its section, or the page of the personal and family data whose
// title says what the entry says, with the keyboard in that page's first field (not on the tabs).
// An entry the table below does not know fails.
struct Opens {
  int page = 0, first = 0;       // the page and the box (number) that begins the section
  const char* wizard = nullptr;  // or the title of the family data's page
  int field = 0;                 // and the field of that page with the keyboard (a first child's name: its marks wait for it)
};
constexpr const char* kPersonal = "DATOS PERSONALES Y FAMILIARES A 31/12/2003";
const std::map<std::string, Opens> kForm100Entries = {
    {"Identificación y modalidad de declaración", {1, 1}},
    {"Declarante", {0, 0, kPersonal, famwiz::CDatosFam1::kDeclNif}},
    {"Cónyuge", {0, 0, kPersonal, famwiz::CDatosFam1::kDeclNif}},
    {"Hijos y descendientes",
     {0, 0, "HIJOS Y OTROS DESCENDIENTES SOLTEROS (MÍNIMO POR DESCENDIENTES)", famwiz::CDescendientes::IdAt(2, 0)}},
    {"Ascendientes", {0, 0, "ASCENDIENTES MAYORES DE 65 AÑOS O DISCAPACITADOS (*)", famwiz::CAscendientes::IdAt(0, 0)}},
    {"A. Rendimientos del trabajo", {2, 3}},
    {"B. Rendimientos del capital mobiliario", {2, 16}},
    {"C. Régimen de imputación de rentas inmobiliarias", {2, 32}},
    {"D. Rendimientos del capital inmobiliario", {2, 66}},
    {"E. Rendimientos de actividades económicas", {3, 1}},
    {"E1. Estimación directa", {3, 1}},
    {"E4. Estimación objetiva (módulos)", {4, 1}},
    {"E5. Actividades agrícolas, ganaderas y forestales en estimación objetiva", {5, 2}},
    {"F. Regímenes especiales", {6, 1}},
    {"F1. Régimen de atribución de rentas", {6, 4}},
    {"F2. Transparencia fiscal: imputación de bases imponibles", {6, 63}},
    {"F3. Agrupaciones de interés económico y uniones temporales de empresas", {6, 63}},
    {"F4. Transparencia fiscal internacional", {6, 108}},
    {"F5. Imputación de rentas por la cesión de derechos de imagen", {6, 121}},
    {"G1. Fondos de inversión, acciones y premios", {7, 8}},
    {"G2. Ganancias y pérdidas por clave", {7, 35}},
    {"G3. Transmisiones con reducciones", {7, 72}},
    {"G4. Ganancias y pérdidas de elementos patrimoniales", {8, 1}},
    {"H. Integración y compensación: bases imponibles", {9, 3}},
    {"I. Mínimo personal y familiar", {9, 23}},
    {"J. Reducciones de la base imponible", {10, 1}},
    {"Aportaciones a planes de pensiones", {10, 4}},
    {"Excesos de años anteriores pendientes de reducir", {10, 58}},
    {"Pensiones compensatorias y anualidades por alimentos", {10, 29}},
    {"K. Bases liquidables general y especial", {10, 40}},
    {"L. Cuotas íntegras y tipos medios de gravamen", {11, 3}},
    {"N. Suspensión del ingreso de un cónyuge", {13, 1}},
    {"O. Deducciones de la cuota", {14, 1}},
    {"Inversión en vivienda habitual", {14, 15}},
    {"Obras de adecuación de la vivienda de minusválidos", {14, 41}},
    {"Donativos", {14, 3}},
    {"Rentas obtenidas en Ceuta y Melilla", {14, 49}},
    {"P. Deducciones autonómicas", {15, 1}},
    {"Cuota líquida y cuota resultante de la autoliquidación", {12, 3}},
    {"Pagos a cuenta y resultado de la declaración", {12, 18}},
    {"Documento de ingreso o devolución", {17, 1}},
};
const std::map<std::string, Opens> kForm714Entries = {
    {"Identificación del sujeto pasivo", {1, 1}},
    {"Representante", {1, 20}},
    {"A. Vivienda habitual (exenta hasta 150.253,03 euros)", {2, 4}},
    {"A. Demás bienes inmuebles de naturaleza urbana y rústica", {2, 15}},
    {"B. Bienes y derechos afectos a actividades empresariales y profesionales", {2, 117}},
    {"C1. Depósitos en cuenta corriente o de ahorro, a la vista", {3, 4}},
    {"C2. Depósitos en cuenta corriente o de ahorro, a plazo", {3, 57}},
    {"D. Participaciones exentas en entidades (no se suman al total de bienes y derechos)", {3, 119}},
    {"E. Acciones y participaciones en fondos propios de entidades, negociadas en mercados organizados", {4, 4}},
    {"F1. Seguros de vida", {4, 50}},
    {"F2. Rentas temporales o vitalicias", {4, 81}},
    {"G1. Joyas y pieles de carácter suntuario", {5, 4}},
    {"G2. Vehículos, embarcaciones y aeronaves", {5, 29}},
    {"G3. Objetos de arte y antigüedades", {5, 66}},
    {"G4. Derechos de propiedad intelectual e industrial", {6, 4}},
    {"H1. Bienes y derechos exentos afectos a actividades económicas (no se suman al total de bienes y derechos)",
     {6, 25}},
    {"H2. Otros bienes y derechos exentos (no se suman al total de bienes y derechos)", {6, 36}},
    {"I. Opciones contractuales", {6, 47}},
    {"J. Demás bienes y derechos de contenido económico", {6, 58}},
    {"K. Valores representativos de la cesión a terceros de capitales propios, negociados en mercados organizados",
     {7, 4}},
    {"L. Demás valores representativos de la cesión a terceros de capitales propios", {7, 31}},
    {"M. Derechos reales de uso y disfrute", {7, 50}},
    {"N. Concesiones administrativas", {7, 91}},
    {"O. Demás acciones y participaciones en fondos propios de entidades", {8, 4}},
    {"P. Acciones y participaciones en instituciones de inversión colectiva", {8, 15}},
    {"Q. Nuda propiedad", {8, 26}},
    {"Deudas deducibles", {8, 51}},
    {"Resumen de bienes y derechos y base imponible", {9, 3}},
    {"Liquidación: cuota íntegra, límite conjunto y cuota a ingresar", {10, 3}},
    {"Documento de ingreso", {11, 1}},
};

class SectionsWalk : public SectionsJourney {
 protected:
  // The return of `kind` saved and opened, each entry of each tab of its list double-clicked.
  void WalkEveryEntry(int kind, const std::map<std::string, Opens>& table) {
    OpenSaved({}, kind);
    if (HasFatalFailure()) return;
    std::map<std::string, bool> walked;
    for (int tab = 0; tab < bar->Tabs()->count(); ++tab) {
      QTest::mouseClick(bar->Tabs(), Qt::LeftButton, {}, bar->Tabs()->tabRect(tab).center());
      std::vector<QString> entries;
      for (QTreeWidgetItemIterator it(bar->Tree()); *it; ++it)
        if ((*it)->parent()) entries.push_back((*it)->text(0));  // the roots go nowhere
      for (const QString& text : entries) {
        SCOPED_TRACE(text.toStdString());
        const auto known = table.find(text.toStdString());
        ASSERT_NE(known, table.end()) << "an entry the walk does not know";
        walked[known->first] = true;
        QTreeWidgetItem* item = Entry(tab, text);
        ASSERT_NE(item, nullptr);
        const Opens& o = known->second;
        if (!o.wizard) {
          DoubleClick(item);
          ExpectShown(o.page, o.first, 0);
          continue;
        }
        QString title, shown, keyboard;
        qxtest::ModalDriver drive;
        drive.Expect<famwiz::CDatosFam>("the family data", [&](famwiz::CDatosFam& w) {
          auto* tabs = w.findChild<QTabBar*>();
          ASSERT_NE(tabs, nullptr);
          ASSERT_TRUE(tabs->isVisible());
          title = tabs->tabText(tabs->currentIndex());
          CTemplatePropPg* page = w.GetActivePage();
          if (page && page->isVisible()) shown = page->windowTitle();
          Settle([&] { return QApplication::activeWindow() == &w && QApplication::focusWidget(); });
          QWidget* f = QApplication::focusWidget();
          keyboard = !f ? QStringLiteral("nowhere")
                        : QString::number(ui::ControlId(f)) + u' ' + QString::fromLatin1(f->metaObject()->className()) +
                              (page && page->isAncestorOf(f) ? QString() : QStringLiteral(" outside the page"));
          qxtest::Click(w, QStringLiteral("Cancelar"));
        });
        DoubleClick(item);
        ASSERT_TRUE(drive.RunUntilDone());
        EXPECT_EQ(title.toStdString(), o.wizard) << "the tab chosen";
        EXPECT_EQ(shown.toStdString(), o.wizard) << "the page shown";
        EXPECT_EQ(keyboard.section(u' ', 0, 0).toInt(), o.field) << "the keyboard is on " << keyboard.toStdString();
        ASSERT_TRUE(Settle([] { return !QApplication::activeModalWidget(); }));
      }
    }
    for (const auto& [text, opens] : table) EXPECT_TRUE(walked[text]) << "no entry reads " << text;
  }
};

TEST_F(SectionsWalk, EveryEntryOfTheIncomeTaxOpensWhatItNames) { WalkEveryEntry(store::kKindForm100, kForm100Entries); }
TEST_F(SectionsWalk, EveryEntryOfTheWealthTaxOpensWhatItNames) { WalkEveryEntry(store::kKindForm714, kForm714Entries); }

// A wealth-tax return's sections list followed as a user follows it: each entry double-clicked,
// Tab across the first row of the section it opens to the row's value, a figure typed and Tab.
// What an entry names is what the calculation does with it: the figure is added into the net wealth
// (page 9's "Base imponible") and the taxable base, or taken from them (the debts); the three
// sections the calculation leaves out (D, H1, H2) hold what the law exempts, and their entry and
// the value typed into say that it is not added: the figure stays in the section's own total. Every
// kind of asset the law taxes has an entry of its own that leads to a section that is added; an
// entry the table does not know is judged by the same rule. The saved declaration holds what the
// calculation made of it all.
TEST_F(SectionsJourney, EveryWealthTaxEntryLeadsToWhatTheCalculationCounts) {
  namespace sum = f714::summary;
  // An account of 200.000 in the last row of C1: the taxable base is above the exempt minimum, so
  // it moves with every figure as the net wealth does.
  OpenSaved(
      [](std::vector<std::uint8_t>& block) {
        f714::sections::sec_c::FirstPart.amount(12).set(f714::record(block.data(), f714::SectionC), 200000.0);
        CalculateForm714(block.data(), 1, Form714CalcContext{});
      },
      store::kKindForm714);
  struct Case {
    int tab;
    const char* entry;
    int page, first;    // where it leads: the page and its box where the section's first row begins
    const char* typed;  // into the first row's value; none: the entry opens a page of other boxes
    double added;       // to the net wealth and to the taxable base
  };
  constexpr double kHomeCap = 150253.03;
  const Case cases[] = {
      {0, "Identificación del sujeto pasivo", 1, 1, nullptr, 0},
      {0, "Representante", 1, 20, nullptr, 0},
      {1, "A. Vivienda habitual (exenta hasta 150.253,03 euros)", 2, 4, "200000", 200000 - kHomeCap},
      {1, "A. Demás bienes inmuebles de naturaleza urbana y rústica", 2, 15, "1000", 1000},
      {1, "B. Bienes y derechos afectos a actividades empresariales y profesionales", 2, 117, "1000", 1000},
      {1, "C1. Depósitos en cuenta corriente o de ahorro, a la vista", 3, 4, "1000", 1000},
      {1, "C2. Depósitos en cuenta corriente o de ahorro, a plazo", 3, 57, "1000", 1000},
      {1, "D. Participaciones exentas en entidades (no se suman al total de bienes y derechos)", 3, 119, "1000", 0},
      {1, "E. Acciones y participaciones en fondos propios de entidades, negociadas en mercados organizados", 4, 4,
       "1000", 1000},
      {1, "F1. Seguros de vida", 4, 50, "1000", 1000},
      {1, "F2. Rentas temporales o vitalicias", 4, 81, "1000", 1000},
      {1, "G1. Joyas y pieles de carácter suntuario", 5, 4, "1000", 1000},
      {1, "G2. Vehículos, embarcaciones y aeronaves", 5, 29, "1000", 1000},
      {1, "G3. Objetos de arte y antigüedades", 5, 66, "1000", 1000},
      {1, "G4. Derechos de propiedad intelectual e industrial", 6, 4, "1000", 1000},
      {1, "H1. Bienes y derechos exentos afectos a actividades económicas (no se suman al total de bienes y derechos)",
       6, 25, "1000", 0},
      {1, "H2. Otros bienes y derechos exentos (no se suman al total de bienes y derechos)", 6, 36, "1000", 0},
      {1, "I. Opciones contractuales", 6, 47, "1000", 1000},
      {1, "J. Demás bienes y derechos de contenido económico", 6, 58, "1000", 1000},
      {1, "K. Valores representativos de la cesión a terceros de capitales propios, negociados en mercados "
          "organizados", 7, 4, "1000", 1000},
      {1, "L. Demás valores representativos de la cesión a terceros de capitales propios", 7, 31, "1000", 1000},
      {1, "M. Derechos reales de uso y disfrute", 7, 50, "1000", 1000},
      {1, "N. Concesiones administrativas", 7, 91, "1000", 1000},
      {1, "O. Demás acciones y participaciones en fondos propios de entidades", 8, 4, "1000", 1000},
      {1, "P. Acciones y participaciones en instituciones de inversión colectiva", 8, 15, "1000", 1000},
      {1, "Q. Nuda propiedad", 8, 26, "1000", 1000},
      {2, "Deudas deducibles", 8, 51, "1000", -1000},
      {2, "Resumen de bienes y derechos y base imponible", 9, 3, nullptr, 0},
      {2, "Liquidación: cuota íntegra, límite conjunto y cuota a ingresar", 10, 3, nullptr, 0},
      {2, "Documento de ingreso", 11, 1, nullptr, 0},
  };
  const QString kNotAdded = QStringLiteral("no se suma");
  std::map<std::string, bool> followed;
  double added = 0, exempt = 0;
  for (int tab = 0; tab < bar->Tabs()->count(); ++tab) {
    QTest::mouseClick(bar->Tabs(), Qt::LeftButton, {}, bar->Tabs()->tabRect(tab).center());
    std::vector<QString> entries;
    for (QTreeWidgetItemIterator it(bar->Tree()); *it; ++it)
      if ((*it)->parent()) entries.push_back((*it)->text(0));  // the roots go nowhere
    for (const QString& text : entries) {
      SCOPED_TRACE(text.toStdString());
      const Case* known = nullptr;
      for (const Case& c : cases)
        if (c.tab == tab && text == QString::fromUtf8(c.entry)) known = &c;
      QTreeWidgetItem* item = Entry(tab, text);
      ASSERT_NE(item, nullptr);
      DoubleClick(item);
      if (known) followed[known->entry] = true;
      if (known && !known->typed) {
        ExpectShown(known->page, known->first, 0);
        continue;
      }
      // An entry the table does not know is followed wherever it goes.
      // Plain variables, not a structured binding: the lambdas below capture them.
      const std::pair<int, int> goes = known ? std::pair{known->page, known->first}
                                             : std::pair{app::CBarraApartados::Destination(item).first,
                                                         app::CBarraApartados::Destination(item).second + 1};
      const int page = goes.first;
      const int first = goes.second;
      ASSERT_TRUE(Settle([&] { return Page() && Page()->GetPageCode() == 300 + page; }))
          << "page " << (Page() ? Page()->GetPageCode() : 0);
      ASSERT_TRUE(Settle([&] { return Page()->EditedBox() == first - 1; })) << "the keys go to box " << Page()->EditedBox() + 1;
      forms::CFormView* v = Page();
      const int landed = v->EditedBox();
      // Tab along the row to its value, as the column's heading names it.
      for (int keys = 0; keys < 5 && QString::fromStdString(v->GetBox(v->EditedBox())->TituloVent) != "Valor"; ++keys)
        ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t")));
      ASSERT_EQ(v->GetBox(v->EditedBox())->TituloVent, "Valor") << "no value on the row of box " << landed + 1;
      const QString prompt = program->MainFrame()->PromptShown();
      const std::uint8_t* s = f714::record(Held(), f714::Summary);
      const double wealth = sum::NetWealth.get(s), base = f714::liq::TaxableBase.get(s);
      const double outside = sum::D.get(s) + sum::H1.get(s) + sum::H2.get(s);
      const QString typed = known ? QString::fromLatin1(known->typed) : QStringLiteral("1000");
      ASSERT_TRUE(qxtest::TypeAtFocus(typed + QStringLiteral("\t")));
      // With QX_RENDER_DIR set, the frame after each figure is saved there to be looked at.
      if (const QString dir = qEnvironmentVariable("QX_RENDER_DIR"); !dir.isEmpty()) {
        QDir().mkpath(dir);
        program->MainFrame()->grab().save(
            QStringLiteral("%1/wealth_sections_page%2_box%3.png").arg(dir).arg(v->GetPageCode()).arg(landed + 1));
      }
      s = f714::record(Held(), f714::Summary);
      const double moved = sum::NetWealth.get(s) - wealth;
      EXPECT_NEAR(f714::liq::TaxableBase.get(s) - base, moved, 0.005) << "the taxable base follows the net wealth";
      if (known) {
        EXPECT_NEAR(moved, known->added, 0.005) << typed.toStdString() << " typed";
      } else if (std::fabs(moved - 1000.0) > 0.005) {
        EXPECT_NEAR(moved, 0.0, 0.005) << "1000 typed";
      }
      if (std::fabs(moved) < 0.005) {
        // Not added: said by the entry and by the box typed into, the figure kept in its section.
        EXPECT_TRUE(text.contains(kNotAdded + u'n')) << "the entry does not say that it is not added";
        EXPECT_TRUE(prompt.contains(kNotAdded)) << "the value's prompt reads: " << prompt.toStdString();
        EXPECT_NEAR(sum::D.get(s) + sum::H1.get(s) + sum::H2.get(s) - outside, 1000.0, 0.005);
        exempt += 1000.0;
      } else {
        EXPECT_FALSE(text.contains(kNotAdded) || prompt.contains(kNotAdded)) << "added, and said not to be";
      }
      added += moved;
    }
  }
  for (const Case& c : cases) EXPECT_TRUE(followed[c.entry]) << "no entry reads " << c.entry;

  // Saved: the stored block holds the calculation of it all.
  program->MainFrame()->Action(app::ID_FILE_SAVE)->trigger();
  db::CAdoConnection c("DatRed");
  ASSERT_TRUE(c.Open((data.Path() / db::kDeclarationsFile).string(), db::OpenMode::ReadOnly));
  std::optional<store::StoredDeclaration> saved = store::DeclarationStore(c).Load("PEDRO");
  ASSERT_TRUE(saved.has_value());
  const std::uint8_t* s = f714::record(saved->block.data(), f714::Summary);
  EXPECT_NEAR(sum::NetWealth.get(s), 200000 + added, 0.005);
  EXPECT_NEAR(sum::TotalAssets.get(s), 200000 + added + 1000, 0.005) << "the debts of 1000 taken";
  EXPECT_NEAR(f714::liq::TaxableBase.get(s), 200000 + added - 108182.18, 0.005);
  EXPECT_NEAR(sum::D.get(s) + sum::H1.get(s) + sum::H2.get(s), exempt, 0.005);
  EXPECT_DOUBLE_EQ(exempt, 3000.0) << "D, H1 and H2";
}

// On a wealth-tax return a jump to a box leaves the list on the entry of the box's section, in the
// tab that holds it: page 8 holds the last sections of assets and the debts, which lie in two tabs.
TEST_F(SectionsJourney, TheWealthTaxSectionsListFollowsAJumpToABox) {
  OpenSaved({}, store::kKindForm714);
  ExpectFollows({
      {8, 53, 2, "Deudas deducibles"},
      {8, 30, 1, "Q. Nuda propiedad"},
      {8, 51, 2, "Deudas deducibles"},
      {3, 125, 1, "D. Participaciones exentas en entidades (no se suman al total de bienes y derechos)"},
      {2, 9, 1, "A. Vivienda habitual (exenta hasta 150.253,03 euros)"},
      {7, 60, 1, "M. Derechos reales de uso y disfrute"},
      {9, 24, 2, "Resumen de bienes y derechos y base imponible"},
  });
}

}  // namespace
