// The activity pages of form 100 (pages 3, 4 and 5): headings, the activity selection of the
// modules database, the modules' and products' dialogs, and what the boxes do without activities.
#include "wiring_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

#include "annex/epigrafe_dlg.h"
#include "app/main_frame.h"
#include "annex/informacion_actividad_dlg.h"
#include "annex/informacion_relativa_actividad_dlg.h"
#include "blocks/form100_e1.h"
#include "blocks/form100_e4.h"
#include "blocks/form100_e5.h"
#include "blocks/form714.h"
#include "forms/pages/ord003.h"
#include "forms/pages/ord004.h"
#include "forms/pages/ord005.h"
#include "forms/pages/page_rules.h"
#include "forms/pages/row_table_buttons.h"
#include "forms/view/form_views.h"
#include "modules/activity_edits.h"
#include "modules/activity_select_dlg.h"
#include "modules/agrarian_product_edit.h"
#include "modules/module_value_dlgs.h"
#include "modules/module_value_edit.h"
#include "modules/module_value_strings.h"
#include "modules/product_yield_dlgs.h"
#include "platform/sound.h"
#include "platform/strings.h"
#include "ui/companion_button.h"
#include "ui/lista_edit.h"
#include "ui/refused_key.h"
#include "ui/sel_str_edit.h"
#include "page_clicks.h"
#include "support/bound_box.h"
#include "support/popup_menu.h"
#include "support/focus_typist.h"
#include "support/wait.h"

namespace apptest::wiring {
namespace {

// Page 4: an activity in objective estimation. Its activity box opens the activity selection of
// the modules database; the units typed into a module are valued and carried to the declaration.
TEST_F(WiringTest, Page4OpensTheActivitySelectionAndValuesTheTypedUnits) {
  namespace e4 = f100::sec_e4;
  using forms::ORD004;
  const int code = ORD004::PositionOf(0, ORD004::kCodeBox) - 1;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), ShowPage(4, 204), EditBox(code)}));
  std::uint8_t* block = Block();
  forms::CFormView* page = Page();
  ASSERT_EQ(page->GetPageClassName(), "ORD004");
  auto* selection = dynamic_cast<CSelStrEdit*>(page->Editor());
  ASSERT_NE(selection, nullptr) << "the activity is chosen in a dialog";
  coded.shown.clear();
  QTest::keyClick(selection, Qt::Key_F7);
  EXPECT_EQ(coded.Codes(), std::vector<QString>{QStringLiteral("WIN1104")}) << "the shipped modules hold no activity";

  // An activity as the selection writes it, with its holder.
  std::uint8_t* rec = f100::record(block, f100::SectionE4);
  rec[0] = 2;
  e4::Epigraph.set(rec, "642.4");
  e4::Activity.set(rec, 40);
  std::uint8_t* module = rec + e4::kModules;
  e4::module::Kind.set(module, 5);  // counted in metres: the units are typed
  e4::module::Description15.set(module, "Superficie");
  e4::module::AmountPerUnit.set(module, 8000.0);
  page->BoxList()->ApplyHolderMode();
  const int units = ORD004::PositionOf(0, ORD004::UnitsBox(0)) - 1;
  ASSERT_TRUE(Run({EditBox(units)}));
  QTest::keyClicks(page->Editor(), QStringLiteral("2"));
  QTest::keyClick(page->Editor(), Qt::Key_Tab);
  EXPECT_DOUBLE_EQ(e4::module::Units.get(module), 2.0);
  EXPECT_DOUBLE_EQ(e4::module::Yield.get(module), 16000.0);
  EXPECT_GT(e4::NetYields.get(f100::record(block, f100::SectionE4), 1), 0.0) << "the declarant's net yields";
  EXPECT_EQ(page->GetBox(ORD004::kNetYields - 1)->displayText.isEmpty(), false);
  EXPECT_TRUE(Enabled(ID_FILE_SAVE));
}

// Page 4's information button opens the dialog of the row's activity: the mussel farm's asks for
// its rafts and boats. OK brings the key into the declaration; Cancel leaves the row as it was.
TEST_F(WiringTest, Page4OpensTheActivityInformationOfTheRowsActivity) {
  namespace e4 = f100::sec_e4;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), ShowPage(4)}));
  std::uint8_t* block = Block();
  forms::CFormView* page = Page();
  ASSERT_EQ(page->GetPageClassName(), "ORD004");
  std::uint8_t* rec = f100::record(block, f100::SectionE4);
  rec[0] = 2;
  e4::Epigraph.set(rec, "P.MEJ");
  e4::Activity.set(rec, 227);
  rec[e4::SinglePremises.off] = 0xFF;
  rec[e4::HeavyVehicle.off] = 0xFF;
  page->BoxList()->ApplyHolderMode();
  auto run = [&](const std::function<void(CInformacionRelativaActividadDlg81&)>& act) {
    bool opened = false;
    qxtest::WhenModal([&](QWidget* w) {
      auto* d = dynamic_cast<CInformacionRelativaActividadDlg81*>(w);
      opened = d != nullptr;
      if (d) act(*d);
      if (w->isVisible()) static_cast<QDialog*>(w)->done(ui::IDCANCEL);
    });
    ASSERT_NE(forms::IconButtonOf(*page, 0), nullptr);
    forms::IconButtonOf(*page, 0)->click();
    EXPECT_TRUE(opened) << "the rafts-and-boats dialog";
  };
  run([](CInformacionRelativaActividadDlg81& d) {
    d.Edit(annex::activity_info::kClass)->setFocus();
    QTest::keyClicks(d.Edit(annex::activity_info::kClass), QStringLiteral("5"));
    QTest::keyClick(d.Edit(annex::activity_info::kClass), Qt::Key_Tab);
    d.Item<QAbstractButton>(ui::IDOK)->click();
  });
  EXPECT_DOUBLE_EQ(e4::SizeClass.get(rec), 5.0);
  EXPECT_TRUE(Enabled(ID_FILE_SAVE));
  const std::vector<std::uint8_t> before(rec, rec + e4::kRowSize);
  run([](CInformacionRelativaActividadDlg81& d) {
    d.Edit(annex::activity_info::kWithholdings)->setFocus();
    QTest::keyClicks(d.Edit(annex::activity_info::kWithholdings), QStringLiteral("90"));
    d.Item<QAbstractButton>(ui::IDCANCEL)->setFocus();
    d.Item<QAbstractButton>(ui::IDCANCEL)->click();
  });
  EXPECT_TRUE(std::equal(before.begin(), before.end(), rec)) << "Cancel leaves the row's bytes";
}

// Page 4: a staff module is valued in its dialog, opened from its units box by any key; OK brings
// the hours and the persons into the declaration and the section is recalculated.
TEST_F(WiringTest, Page4ValuesAStaffModuleInItsDialog) {
  namespace e4 = f100::sec_e4;
  using forms::ORD004;
  const int units = ORD004::PositionOf(0, ORD004::UnitsBox(0)) - 1;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Writes("a staff module of activity 642.4", [](std::uint8_t* block) {
                     std::uint8_t* rec = f100::record(block, f100::SectionE4);
                     rec[0] = 2;
                     e4::Epigraph.set(rec, "642.4");
                     e4::Activity.set(rec, 40);
                     std::uint8_t* module = rec + e4::kModules;
                     e4::module::Kind.set(module, 1);
                     e4::module::Description15.set(module, "Personal asal.");
                     e4::module::AmountPerUnit.set(module, 3000.0);
                   }),
                   ShowPage(4, 204), EditBox(units)}));
  ASSERT_NE(dynamic_cast<CModsEmpreEdit*>(Page()->Editor()), nullptr) << "the units box of a module";
  ASSERT_TRUE(Run({Opens<modules::CVentModulos01Dlg>(Qt::Key_1, [](modules::CVentModulos01Dlg& d) {
    EXPECT_EQ(d.windowTitle(), "Personal asal.");
    QWidget* over19 = d.GetDlgItem(modules::CVentModulos01Dlg::kOver19);
    over19->setFocus();
    QTest::keyClicks(over19, "3600");
    QTest::keyClick(over19, Qt::Key_Tab);
    static_cast<QAbstractButton*>(d.GetDlgItem(ui::IDOK))->click();
  })}));
  const std::uint8_t* module = f100::record(Block(), f100::SectionE4) + e4::kModules;
  EXPECT_DOUBLE_EQ(e4::module::Units.get(module), 2.0);
  EXPECT_DOUBLE_EQ(blocks::F64{48}.get(module), 3600.0);
  EXPECT_DOUBLE_EQ(e4::module::Yield.get(module), 6000.0) << "the section was recalculated";
  EXPECT_TRUE(Enabled(ID_FILE_SAVE));
}

// Page 4: the non-salaried staff dialog checks the holder's hours as the field is left, however the
// user leaves it for Aceptar: Tab, a click on Aceptar, or its Alt letter, which acts as the click
// does. 1800 hours of the holder and 900 of the spouse are 1,25 persons; 2000 hours are refused
// with 100R136, emptied, and never stored.
TEST_F(WiringTest, Page4StaffHoursAreCheckedAsTheFieldIsLeftByTabAClickOrAltA) {
  namespace e4 = f100::sec_e4;
  using forms::ORD004;
  using PNA = modules::CPersonalNoAsalariadoDlg;
  using T = qxtest::FocusTypist;
  const int units = ORD004::PositionOf(0, ORD004::UnitsBox(0)) - 1;
  static constexpr blocks::F64 kHolderHours{48}, kSpouseHours{56};
  // A non-salaried staff module of an activity that had at most one employee, no hours given.
  const auto staffModule = [](std::uint8_t* block) {
    std::uint8_t* rec = f100::record(block, f100::SectionE4);
    rec[0] = 2;
    e4::Epigraph.set(rec, "642.4");
    e4::Activity.set(rec, 40);
    e4::MaxEmployees.set(rec, 1.0);
    std::uint8_t* module = rec + e4::kModules;
    e4::module::Kind.set(module, 2);
    e4::module::Description15.set(module, "Personal no as.");
    e4::module::AmountPerUnit.set(module, 3000.0);
    for (const blocks::F64 hours : {kHolderHours, kSpouseHours, e4::module::Units}) hours.set(module, 0.0);
  };
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Writes("a non-salaried staff module of activity 642.4", staffModule), ShowPage(4, 204)}));
  enum class Leave { Tab, Click, AltA };
  struct Case {
    const char* hours;
    double stored, persons;
    bool refused;
  };
  for (const Leave road : {Leave::Tab, Leave::Click, Leave::AltA}) {
    for (const Case& c : {Case{"2000", 0, 0.5, true}, Case{"1800", 1800, 1.25, false}}) {
      SCOPED_TRACE(testing::Message() << c.hours << " hours, "
                                      << (road == Leave::Tab ? "Tab and Aceptar clicked" : road == Leave::Click ? "Aceptar clicked" : "Alt+A"));
      coded.shown.clear();
      const auto clickOk = [](PNA& d) { QTest::mouseClick(d.Item<QAbstractButton>(ui::IDOK), Qt::LeftButton); };
      // Each run on a module without hours: the page shown again over it.
      ASSERT_TRUE(Run({Writes("no hours given", staffModule), ShowPage(3, 203), ShowPage(4, 204), EditBox(units),
                       Opens<PNA>(Qt::Key_F7, [&](PNA& d) {
                         EXPECT_EQ(d.Item<QLineEdit>(PNA::kHolder)->text().toStdString(), "") << "no hours given yet";
                         // The hint stands while the keyboard goes from field to field, and goes
                         // once hours are typed.
                         const auto hint = [&d] { return d.Item<QLabel>(PNA::kHint)->text(); };
                         const QString told = platform::LoadString(modules::string_id::kHoursHint);
                         EXPECT_TRUE(qxtest::WaitUntil([&] {
                           auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                           return field && field->window() == &d;
                         })) << "no field has the keyboard";
                         EXPECT_EQ(hint(), told) << "at opening";
                         // From the children's hours, Tab on to the spouse's, Tab on to the holder's.
                         QTest::mouseClick(d.GetDlgItem(PNA::kChildren), Qt::LeftButton);
                         EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t")));
                         EXPECT_EQ(hint(), told) << "a field entered";
                         EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("900")));
                         EXPECT_EQ(hint(), QString()) << "hours typed";
                         EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t") + QString::fromLatin1(c.hours)));
                         QWidget* holder = d.GetDlgItem(PNA::kHolder);
                         if (QApplication::focusWidget() != holder) {
                           ADD_FAILURE() << "Tab did not reach the holder's hours";
                           return static_cast<QDialog&>(d).reject();
                         }
                         switch (road) {
                           case Leave::Tab:
                             EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t")));
                             clickOk(d);
                             break;
                           case Leave::Click: clickOk(d); break;
                           case Leave::AltA: EXPECT_TRUE(qxtest::TypeAtFocus({T::Plain(Qt::Key_A, Qt::AltModifier)})); break;
                         }
                         // The dialog acts: it closes, or refuses the hours with its message.
                         EXPECT_TRUE(qxtest::WaitUntil([&] { return !d.isVisible() || !coded.shown.empty(); },
                                                       qxtest::OnlyQueued));
                         if (!d.isVisible()) return;
                         // Refused: the field emptied keeps the focus, and Aceptar is pressed again.
                         EXPECT_TRUE(c.refused) << "the dialog stayed open";
                         EXPECT_EQ(d.Item<QLineEdit>(PNA::kHolder)->text().toStdString(), "");
                         EXPECT_EQ(QApplication::focusWidget(), holder);
                         clickOk(d);
                       })}));
      const std::uint8_t* module = f100::record(Block(), f100::SectionE4) + e4::kModules;
      EXPECT_DOUBLE_EQ(kHolderHours.get(module), c.stored) << "the holder's hours stored";
      EXPECT_DOUBLE_EQ(kSpouseHours.get(module), 900.0) << "the spouse's hours stored";
      EXPECT_DOUBLE_EQ(e4::module::Units.get(module), c.persons) << "the persons stored";
      EXPECT_EQ(coded.Codes(), c.refused ? std::vector<QString>{QStringLiteral("100R136")} : std::vector<QString>{});
    }
  }
}

// Page 5: a product of an agricultural activity opens its yield dialog from its box; the incomes
// and yields come back into the declaration and the section adds them up.
TEST_F(WiringTest, Page5EntersAProductsIncomesInItsYieldDialog) {
  namespace e5 = f100::sec_e5;
  const int product1 = forms::ORD005::PositionOf(0, 3) - 1;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Writes("an agricultural activity", [](std::uint8_t* block) {
                     std::uint8_t* rec = f100::record(block, f100::SectionE5);
                     rec[0] = 2;
                     e5::Type.set(rec, '1');
                     e5::Activity.set(rec, 200);
                   }),
                   ShowPage(5, 205), EditBox(product1)}));
  ASSERT_NE(dynamic_cast<CAgrarianProductEdit*>(Page()->Editor()), nullptr) << "the box of product 1";
  ASSERT_TRUE(Run({Opens<modules::CProducto1Dlg>(Qt::Key_F7, [](modules::CProducto1Dlg& d) {
    for (const auto& [id, keys] : {std::pair{1533, "1000"}, std::pair{779, "0,5"}}) {
      QWidget* e = d.GetDlgItem(id);
      e->setFocus();
      QTest::keyClicks(e, keys);
      QTest::keyClick(e, Qt::Key_Tab);
    }
    static_cast<QAbstractButton*>(d.GetDlgItem(ui::IDOK))->click();
  })}));
  const std::uint8_t* e5rec = Block() + f100::SectionE5.offset;
  EXPECT_DOUBLE_EQ(e5::productField(0, 1, 2, e5::product::Income).get(e5rec), 1000.0);
  EXPECT_DOUBLE_EQ(e5::productField(0, 1, 2, e5::product::Net).get(e5rec), 500.0);
  EXPECT_DOUBLE_EQ(e5::groupField(0, 1, e5::kIncomeTotal).get(e5rec), 1000.0) << "the section was recalculated";
  EXPECT_TRUE(Enabled(ID_FILE_SAVE));
}

// A kind typed into page 3's kind box that names no family of headings is refused (100R160) and the
// keyboard stays there; Escape gives the box back the kind it held, and Tab then moves on with the
// declaration as it was.
TEST_F(WiringTest, Page3sKindBoxRefusedGivesBackItsKindOnEscape) {
  namespace e1 = f100::sec_e1;
  using forms::ORD003;
  const int kind = ORD003::PositionOf(0, ORD003::kKind) - 1;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Writes("a professional activity", [](std::uint8_t* block) {
                     std::uint8_t* r = f100::record(block, f100::SectionE1);
                     r[0] = 2;
                     r[1] = '5';
                     e1::NormalModality.set(r, 1);
                   }),
                   ShowPage(3, 203), EditBox(kind)}));
  forms::CFormView* page = Page();
  const std::vector<std::uint8_t> before(Block(), Block() + f100::kBlockSize);
  QWidget* editor = page->Editor();
  ASSERT_NE(editor, nullptr);
  coded.shown.clear();
  QTest::keyClick(editor, Qt::Key_End);
  QTest::keyClick(editor, Qt::Key_Backspace);
  QTest::keyClicks(editor, QStringLiteral("7"));
  QTest::keyClick(editor, Qt::Key_Tab);
  ASSERT_EQ(coded.Codes(), std::vector<QString>{QStringLiteral("100R160")});
  ASSERT_EQ(page->EditedBox(), kind) << "the refused kind keeps the keyboard";
  QTest::keyClick(page->Editor(), Qt::Key_Escape);
  EXPECT_EQ(page->Editor()->text().toStdString(), "5") << "the kind the box held";
  QTest::keyClick(page->Editor(), Qt::Key_Tab);
  EXPECT_NE(page->EditedBox(), kind) << "Tab moves on";
  EXPECT_EQ(coded.Codes(), std::vector<QString>{QStringLiteral("100R160")}) << "nothing refused again";
  EXPECT_EQ(std::vector<std::uint8_t>(Block(), Block() + f100::kBlockSize), before) << "the declaration as it was";
}

// Page 3's heading box lists the headings of the activity's kind: a lawyer's (section 2) found by
// its number, the letter typed among its digits refused aloud and said on the status bar (a paste
// holding a letter refused whole), a dancer's (section 3) picked from the list.
TEST_F(WiringTest, Page3ChoosesProfessionalAndArtisticHeadingsInTheHeadingDialog) {
  namespace e1 = f100::sec_e1;
  using forms::ORD003;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Writes("a professional and an artistic activity", [](std::uint8_t* block) {
                     for (auto [row, kind] : {std::pair{0, '5'}, std::pair{1, '4'}}) {
                       std::uint8_t* r =
                           f100::record(block, f100::SectionE1) + static_cast<std::size_t>(row) * e1::kRowSize;
                       r[0] = 2;
                       r[1] = static_cast<std::uint8_t>(kind);
                       e1::NormalModality.set(r, 1);
                     }
                   }),
                   ShowPage(3, 203)}));
  forms::CFormView* page = Page();
  struct Case {
    int row;
    std::function<void(CEpigrafeDlg&)> choose;
    const char* code;
  } cases[] = {
      {0,
       [this](CEpigrafeDlg& d) {
         EXPECT_EQ(d.Item<QLabel>(CEpigrafeDlg::kTitle)->text(), QStringLiteral("PROFESIONALES"));
         auto* search = d.Item<QLineEdit>(CEpigrafeDlg::kSearch);
         search->setFocus();
         const int beeps = platform::BeepCount();
         EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("7A31")));
         EXPECT_EQ(platform::BeepCount() - beeps, 1) << "the letter";
         EXPECT_EQ(search->text(), QStringLiteral("731"));
         EXPECT_EQ(program->MainFrame()->PromptShown(), ui::refused::HeadingNumber(U'A'));
         // A paste with a letter is refused whole, by Ctrl+V and by the field's menu's Pegar: the
         // field keeps what it held (emptied first), and the reason names what was pasted as it was.
         QApplication::clipboard()->setText(QStringLiteral("4a1"));
         QTest::keyClick(search, Qt::Key_Home);
         QTest::keyClick(search, Qt::Key_End, Qt::ShiftModifier);
         QTest::keyClick(search, Qt::Key_Backspace);
         ASSERT_EQ(search->text(), QString());
         for (const bool byMenu : {false, true}) {
           SCOPED_TRACE(byMenu ? "pasted by the field's menu" : "pasted by Ctrl+V");
           program->MainFrame()->ShowPrompt(QString());
           const int before = platform::BeepCount();
           if (byMenu) {
             const qxtest::PopupChoice menu = qxtest::ChooseInFieldMenu(search, QStringLiteral("Pegar"));
             EXPECT_TRUE(menu.chosen) << "offered: " << menu.enabled.join(u',').toStdString();
           } else {
             QTest::keyClick(search, Qt::Key_V, Qt::ControlModifier);
           }
           EXPECT_EQ(search->text(), QString()) << "what the field holds";
           EXPECT_EQ(platform::BeepCount() - before, 1);
           EXPECT_TRUE(program->MainFrame()->PromptShown().contains(QStringLiteral("\u00AB4a1\u00BB")))
               << program->MainFrame()->PromptShown().toStdString();
         }
         EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("731")));
         d.Item<QAbstractButton>(CEpigrafeDlg::kSearchButton)->click();
         EXPECT_EQ(d.Edit(CEpigrafeDlg::kList)->text().trimmed(), QStringLiteral("ABOGADOS"));
       },
       "731"},
      {1,
       [](CEpigrafeDlg& d) {
         EXPECT_EQ(d.Item<QLabel>(CEpigrafeDlg::kTitle)->text(), QStringLiteral("ARTISTAS Y DEPORTISTAS"));
         auto* list = d.Item<CListaEdit>(CEpigrafeDlg::kList);
         QTest::mouseClick(list->Button(), Qt::LeftButton);
         ASSERT_TRUE(list->ListOpen());
         EXPECT_EQ(list->List()->count(), 32) << "every heading of section 3";
         QTest::keyClicks(list->List(), QStringLiteral("BAILARINES"));
         QTest::keyClick(list->List(), Qt::Key_Return);
         EXPECT_EQ(d.Edit(CEpigrafeDlg::kCode)->text().trimmed(), QStringLiteral("022"));
       },
       "022"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const int heading = ORD003::PositionOf(c.row, ORD003::kHeading) - 1;
    ASSERT_TRUE(Run({EditBox(heading), Opens<CEpigrafeDlg>(Qt::Key_F7, [&c](CEpigrafeDlg& d) {
                       c.choose(d);
                       d.Item<QAbstractButton>(ui::IDOK)->click();
                     })}));
    EXPECT_EQ(qxtest::BoundText(*page->GetBox(heading), 3), c.code);
  }
}

// In the declarant's view of a joint declaration the boxes of page 3's activities take no typing,
// and so no cut, delete or undo either: on the first row's kind, Ctrl+X, Shift+Delete, Delete,
// Backspace, Ctrl+Z and the page's menu's Cortar (the right button over the box, its item clicked)
// each get the one answer typing gets, message 100R025; the box shows its kind again, and once Tab
// leaves it the declaration is as it was.
TEST_F(WiringTest, Page3sActivityTakesNoCutInTheDeclarantsViewOfAJointDeclaration) {
  namespace e1 = f100::sec_e1;
  using forms::ORD003;
  CreateIncome(kIncome);
  Start();
  ASSERT_NE(Current(), nullptr);
  ReopenAsCouple([](std::uint8_t* block) {
    std::uint8_t* r = f100::record(block, f100::SectionE1);
    r[0] = 2;  // the declarant's
    r[1] = '5';
    e1::NormalModality.set(r, 1);
  });
  ASSERT_NE(Current(), nullptr);
  Trigger(ID_MEMBER_DECLARANT);
  ASSERT_TRUE(Run({ShowPage(3, 203)}));
  const int kind = ORD003::PositionOf(0, ORD003::kKind) - 1;
  const std::vector<std::uint8_t> before(Block(), Block() + f100::kBlockSize);
  const auto byKey = [this](Qt::Key key, Qt::KeyboardModifiers modifiers) {
    return [this, key, modifiers] { QTest::keyClick(Page()->Editor(), key, modifiers); };
  };
  const struct {
    const char* what;
    std::function<void()> edit;
  } roads[] = {
      {"Ctrl+X", byKey(Qt::Key_X, Qt::ControlModifier)},
      {"Shift+Delete", byKey(Qt::Key_Delete, Qt::ShiftModifier)},
      {"Delete", byKey(Qt::Key_Delete, Qt::NoModifier)},
      {"Backspace", byKey(Qt::Key_Backspace, Qt::NoModifier)},
      {"Ctrl+Z", byKey(Qt::Key_Z, Qt::ControlModifier)},
      {"the page's menu's Cortar",
       [this, kind] {
         const qxtest::PopupChoice menu = qxtest::ClickAndChooseInPopup(
             [&] { return qxtest::ClickPageBox(*Page(), kind, std::nullopt, Qt::RightButton); }, QStringLiteral("Cortar"));
         EXPECT_TRUE(menu.chosen) << "offered: " << menu.enabled.join(u',').toStdString();
         qxtest::DeliverQueued();
       }},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.what);
    ASSERT_TRUE(Run({EditBox(kind)}));
    QWidget* editor = Page()->Editor();
    ASSERT_NE(editor, nullptr);
    auto* line = qobject_cast<QLineEdit*>(editor);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->text().toStdString(), "5");
    // The kind selected, as a person selects it before cutting it.
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_End, Qt::ShiftModifier);
    coded.shown.clear();
    road.edit();
    ASSERT_TRUE(Settle([] { return !QApplication::activeModalWidget(); }));
    EXPECT_EQ(coded.Codes(), std::vector<QString>{QStringLiteral("100R025")});
    ASSERT_EQ(Page()->EditedBox(), kind) << "the keyboard stays on the kind";
    EXPECT_EQ(qobject_cast<QLineEdit*>(Page()->Editor())->text().toStdString(), "5") << "what the box shows";
    QTest::keyClick(Page()->Editor(), Qt::Key_Tab);
    EXPECT_EQ(std::vector<std::uint8_t>(Block(), Block() + f100::kBlockSize), before) << "the declaration";
  }
}

// The shipped modules database holds no activity: the activity boxes say so instead of opening an
// empty selection, and typing an epigraph keeps nothing.
TEST_F(WiringTest, WithoutActivitiesTheActivityBoxesSaySoAndKeepNothing) {
  namespace e4 = f100::sec_e4;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  std::uint8_t* block = Block();
  f100::record(block, f100::SectionE5)[0] = 2;  // page 5's key opens with a holder
  for (int number : {4, 5}) {
    SCOPED_TRACE(number);
    const int code = number == 4 ? forms::ORD004::PositionOf(0, forms::ORD004::kCodeBox) - 1
                                 : forms::ORD005::PositionOf(0, forms::ORD005::kKeyBox) - 1;
    ASSERT_TRUE(Run({ShowPage(number), EditBox(code)}));
    forms::CFormView* page = Page();
    ASSERT_NE(dynamic_cast<modules::CSelActivityEdit*>(page->Editor()), nullptr);
    coded.shown.clear();
    QTest::keyClick(page->Editor(), Qt::Key_F7);
    ASSERT_EQ(coded.Codes(), std::vector<QString>{QStringLiteral("WIN1104")}) << "a message, not an empty dialog";
    EXPECT_TRUE(coded.shown[0].text.startsWith(QStringLiteral("La base de datos de módulos")));
  }
  // A typed epigraph finds no activity to look it up in: it is dropped when the box is left.
  const int code = forms::ORD004::PositionOf(0, forms::ORD004::kCodeBox) - 1;
  ASSERT_TRUE(Run({ShowPage(4), EditBox(code)}));
  forms::CFormView* page = Page();
  coded.shown.clear();
  QTest::keyClicks(page->Editor(), QStringLiteral("642.4"));
  QTest::keyClick(page->Editor(), Qt::Key_Tab);
  QApplication::processEvents();  // the page's move on from the box
  EXPECT_EQ(coded.Codes(), std::vector<QString>{QStringLiteral("WIN1104")});
  EXPECT_EQ(e4::Epigraph.trimmed(f100::record(block, f100::SectionE4)), "");
  EXPECT_EQ(e4::Activity.get(f100::record(block, f100::SectionE4)), 0);
}

// With a modules database that holds activities: an epigraph typed into page 4's code box is
// looked up in "Seleccionar Actividad" when the box is left, and Delete clears it after asking.
TEST_F(WiringModulesTest, Page4LooksATypedEpigraphUpAndClearsItAfterAsking) {
  namespace e4 = f100::sec_e4;
  const int code = forms::ORD004::PositionOf(0, forms::ORD004::kCodeBox) - 1;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), ShowPage(4, 204), EditBox(code)}));
  std::uint8_t* block = Block();
  forms::CFormView* page = Page();
  auto* edit = dynamic_cast<modules::CSelActivityEdit*>(page->Editor());
  ASSERT_NE(edit, nullptr);

  // A point first, or a digit where the point goes, is refused.
  QTest::keyClicks(edit, QStringLiteral(".64a2"));
  EXPECT_EQ(edit->text(), QStringLiteral("642"));
  QTest::keyClicks(edit, QStringLiteral("4.4"));
  EXPECT_EQ(edit->text(), QStringLiteral("642.4"));
  // Leaving the box looks the epigraph up.
  using Dlg = CSeleccionarActividadDlg;
  ASSERT_TRUE(Run({Opens<Dlg>(Qt::Key_Tab, [](Dlg& d) {
    EXPECT_EQ(static_cast<QListWidget*>(d.GetDlgItem(Dlg::kActivityListId))->currentItem()->text(),
              QStringLiteral("Carnicería de prueba"));
    EXPECT_EQ(static_cast<QListWidget*>(d.GetDlgItem(Dlg::kEpigraphListId))->currentItem()->text(),
              QStringLiteral("642.4"));
    QTest::mouseClick(static_cast<QAbstractButton*>(d.GetDlgItem(ui::IDOK)), Qt::LeftButton);
  })}));
  EXPECT_TRUE(Settle([&] { return page->EditedBox() != code; })) << "Tab goes on to the next box";
  std::uint8_t* rec = f100::record(block, f100::SectionE4);
  EXPECT_EQ(e4::Epigraph.str(rec), "642.4");
  EXPECT_EQ(e4::Activity.get(rec), 40);

  // Delete asks first: Cancel keeps the activity, Aceptar clears it.
  ASSERT_TRUE(Run({EditBox(code)}));
  for (int answer : {kAnsCancelar, kAnsAceptar}) {
    coded.shown.clear();
    coded.Then(answer);
    QTest::keyClick(page->Editor(), Qt::Key_Delete);
    EXPECT_EQ(coded.Codes(), std::vector<QString>{QStringLiteral("100P001")}) << answer;
    EXPECT_EQ(e4::Epigraph.trimmed(rec), answer == kAnsAceptar ? "" : "642.4") << answer;
  }
  EXPECT_EQ(e4::Activity.get(rec), 0) << "the row went with its code";
}

// An activity of the modules database that has its modules but no limit row (654.1), chosen on
// page 4 by F7 or looked up from a typed epigraph: refused with a message, nothing of it written
// (its excess threshold would be 0, and the excess index would raise every yield by 30 %).
TEST_F(WiringModulesTest, Page4RefusesAnActivityWithoutItsExcessLimit) {
  namespace e4 = f100::sec_e4;
  using Dlg = CSeleccionarActividadDlg;
  const int code = forms::ORD004::PositionOf(0, forms::ORD004::kCodeBox) - 1;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), ShowPage(4, 204)}));
  const std::uint8_t* rec = f100::record(Block(), f100::SectionE4);
  // The sector, then the epigraph its choice lists, then OK; a line not found cancels the dialog.
  const auto choose = [](Dlg& d) {
    const auto click = [&d](int list, const QString& text) {
      auto* l = static_cast<QListWidget*>(d.GetDlgItem(list));
      const auto found = l->findItems(text, Qt::MatchExactly);
      if (found.size() != 1) return false;
      l->scrollToItem(found[0]);
      QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(found[0]).center());
      QApplication::processEvents();  // the lists follow the choice through the event queue
      return true;
    };
    const bool chosen = click(Dlg::kSectorListId, QStringLiteral("654")) && click(Dlg::kEpigraphListId, QStringLiteral("654.1"));
    EXPECT_TRUE(chosen) << "activity 654.1 in the lists";
    if (chosen) {
      QTest::mouseClick(static_cast<QAbstractButton*>(d.GetDlgItem(ui::IDOK)), Qt::LeftButton);
    } else {
      d.reject();
    }
  };
  struct Case {
    const char* how;
    const char* typed;
    Qt::Key key;
  } cases[] = {{"F7", "", Qt::Key_F7}, {"a typed epigraph", "654.1", Qt::Key_Tab}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ASSERT_TRUE(Run({EditBox(code)}));
    QTest::keyClicks(Page()->Editor(), QString::fromUtf8(c.typed));
    coded.shown.clear();
    ASSERT_TRUE(Run({Opens<Dlg>(c.key, choose)}));
    EXPECT_TRUE(Settle([&] { return !coded.shown.empty(); }));
    EXPECT_EQ(coded.Codes(), std::vector<QString>{QStringLiteral("WIN1131")});
    if (!coded.shown.empty()) {
      EXPECT_TRUE(coded.shown[0].text.startsWith(QStringLiteral("La actividad elegida no tiene en la base de datos de módulos")));
    }
    // Nothing of the activity in the row (a dropped typed epigraph leaves blanks).
    EXPECT_EQ(e4::Epigraph.trimmed(rec), "");
    EXPECT_EQ(e4::Activity.get(rec), 0);
    EXPECT_EQ(e4::ExcessThreshold.get(rec), 0.0);
    EXPECT_EQ(e4::module::Kind.get(rec + e4::kModules), 0);
    EXPECT_EQ(e4::module::AmountPerUnit.get(rec + e4::kModules), 0.0);
  }
}

}  // namespace
// Page 4: four activities, two rows shown. Every scroll, by F4 / F3 in the activity box or by the
// row buttons, takes the editor to the activity of the row the scroll brought in: the second
// row's going on, the first row's going back, also when the box it was on stays open.
TEST_F(WiringTest, Page4ScrollsTheEditorOntoTheActivityTheRowsBringIn) {
  namespace e4 = f100::sec_e4;
  using forms::ORD004;
  using Typist = qxtest::FocusTypist;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Writes("four activities of the declarant", [](std::uint8_t* block) {
                     for (int i = 0; i < 4; ++i) {
                       std::uint8_t* rec = f100::record(block, f100::SectionE4) + static_cast<std::size_t>(i) * e4::kRowSize;
                       rec[0] = doc::kDeclarant;
                       e4::Epigraph.set(rec, "642." + std::to_string(i + 1));
                       e4::Activity.set(rec, 40 + i);
                     }
                   }),
                   ShowPage(4, 204)}));
  forms::CFormView* page = Page();
  const int first = ORD004::PositionOf(0, ORD004::kCodeBox), second = ORD004::PositionOf(1, ORD004::kCodeBox);
  ASSERT_TRUE(ClickBox(first));
  forms::CRowTableButtons* buttons = forms::RowButtonsOf(*page);
  ASSERT_NE(buttons, nullptr);
  const auto press = [buttons](int direction) {
    return [buttons, direction] { QTest::mouseClick(buttons->Button(ORD004::kTableId, direction), Qt::LeftButton); };
  };
  struct Case {
    const char* how;
    std::function<void()> scroll;
    const char* firstShown;  // the activity the first row shows after it
    int editor;
  };
  const Case cases[] = {
      {"F4", [] { ASSERT_TRUE(qxtest::TypeAtFocus({Typist::Plain(Qt::Key_F4)})); }, "642.2", second},
      {"the next button", press(0), "642.3", second},
      {"F3", [] { ASSERT_TRUE(qxtest::TypeAtFocus({Typist::Plain(Qt::Key_F3)})); }, "642.2", first},
      {"the previous button", press(1), "642.1", first},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    c.scroll();
    ASSERT_TRUE(qxtest::WaitUntil([&] { return !page->JumpPending(); }));
    CBoxField* shown = page->GetBox(first - 1);
    shown->UpdateText();
    EXPECT_EQ(shown->displayText.trimmed().toStdString(), c.firstShown) << "the rows scrolled";
    EXPECT_EQ(page->EditedBox() + 1, c.editor) << "the box the editor went to";
    EXPECT_EQ(QApplication::focusWidget(), page->Editor()) << "the keys are on the editor";
  }
}

// Page 5: the information button beside a row's holder opens that activity's information,
// clicked as the user clicks it; OK brings the staff cost typed there into the row, where the
// page's own copy of the declaration, taken before the dialog, does not undo it.
TEST_F(WiringTest, Page5RowsInformationButtonOpensTheActivitysInformation) {
  namespace e5 = f100::sec_e5;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Writes("an agricultural activity", [](std::uint8_t* block) {
                     std::uint8_t* rec = f100::record(block, f100::SectionE5);
                     rec[0] = 2;
                     e5::Type.set(rec, '1');
                     e5::Activity.set(rec, 200);
                   }),
                   ShowPage(5, 205), EditBox(forms::ORD005::PositionOf(0, forms::ORD005::kHolderBox) - 1)}));
  QToolButton* information = forms::IconButtonOf(*Page(), 0);
  ASSERT_TRUE(information && information->isVisible());
  bool opened = false;
  qxtest::WhenModal([&](QWidget* w) {
    auto* d = dynamic_cast<CInformacionRelativaActividadDlg235*>(w);
    opened = d != nullptr;
    ASSERT_NE(d, nullptr);
    QWidget* staff = d->GetDlgItem(1064);
    staff->setFocus();
    QTest::keyClicks(staff, QStringLiteral("1200"));
    QTest::keyClick(staff, Qt::Key_Tab);
    d->Item<QAbstractButton>(ui::IDOK)->click();
  });
  QTest::mouseClick(information, Qt::LeftButton);
  EXPECT_TRUE(opened);
  EXPECT_DOUBLE_EQ(e5::StaffCost.get(f100::record(Block(), f100::SectionE5)), 1200.0);
}

// The holder's instalments that an agricultural activity's information shows are those of his
// first activity in record order: the first agricultural activity, with none, comes before the
// business activity of the second record, with 40.
TEST_F(WiringTest, Page5InformationShowsTheHoldersFirstInstalmentsInRecordOrder) {
  namespace e4 = f100::sec_e4;
  namespace e5 = f100::sec_e5;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Writes("an agricultural activity and a second business one", [](std::uint8_t* block) {
                     std::uint8_t* agricultural = f100::record(block, f100::SectionE5);
                     e5::Holder.set(agricultural, 2);
                     e5::Type.set(agricultural, '1');
                     e5::Activity.set(agricultural, 200);
                     std::uint8_t* business = f100::record(block, f100::SectionE4) + e4::kRowSize;
                     e4::Holder.set(business, 2);
                     e4::InstalmentPayments.set(business, 40.0);
                   }),
                   ShowPage(5, 205), EditBox(forms::ORD005::PositionOf(0, forms::ORD005::kHolderBox) - 1)}));
  QToolButton* information = forms::IconButtonOf(*Page(), 0);
  ASSERT_TRUE(information && information->isVisible());
  std::optional<QString> shown;
  qxtest::WhenModal([&](QWidget* w) {
    auto* d = dynamic_cast<CInformacionRelativaActividadDlg235*>(w);
    ASSERT_NE(d, nullptr);
    shown = d->Edit(CInformacionRelativaActividadDlg235::kPayments)->text();
    d->Item<QAbstractButton>(ui::IDCANCEL)->click();
  });
  QTest::mouseClick(information, Qt::LeftButton);
  ASSERT_TRUE(shown.has_value()) << "the information did not open";
  EXPECT_EQ(shown->toStdString(), "");
}

}  // namespace apptest::wiring
