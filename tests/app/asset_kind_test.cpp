// The kind of a transferred asset item (page 8's boxes 39, 57 and 75, page 7's class boxes) is
// chosen in "TIPO DE ELEMENTO PATRIMONIAL" and never typed: F7, a double click, a typed character
// and the box's "..." button open the dialog; what the item keeps, and what its filing carries, is
// the code the dialog gave, one of '1' to '7', whatever key opened it.
#include "wiring_fixture.h"

#include <QAbstractButton>
#include <QRadioButton>
#include <QTest>

#include <cstdint>
#include <map>
#include <string>

#include "annex/tipoelempatrim_dlg.h"
#include "blocks/field.h"
#include "blocks/form100.h"
#include "blocks/form100_g3.h"
#include "blocks/form100_g4.h"
#include "forms/page_positions.h"
#include "forms/view/form_views.h"
#include "support/focus_typist.h"
#include "support/modal_driver.h"
#include "ui/box_field.h"
#include "ui/companion_button.h"
#include "ui/sel_str_edit.h"

namespace apptest::wiring {
namespace {

namespace ord007_at = forms::boxes::ORD007;
namespace ord008_at = forms::boxes::ORD008;
namespace g3 = f100::sec_g3;
namespace g4 = f100::sec_g4;

// The dialog's radio button of each code.
const std::map<char, int> kKindButton = {{'1', 765},   {'2', 770},   {'3', 24601}, {'4', 24602},
                                         {'5', 24603}, {'6', 24647}, {'7', 24648}};

// How the user opens the dialog from the box being edited.
enum class Road { F7, DoubleClick, Typed, Button };

// One opening of a kind box: the road, what is typed on it, the code clicked in the dialog (0:
// none) and whether OK or Cancel ends it.
struct Opening {
  int box;
  Road road;
  const char* typed;
  char chosen;
  bool ok;
};

const char* RoadName(Road r) {
  switch (r) {
    case Road::F7: return "F7";
    case Road::DoubleClick: return "double click";
    case Road::Typed: return "typed";
    case Road::Button: return "button";
  }
  return "";
}

// The "..." button the selection edit keeps beside it.
ui::CCompanionButton* ButtonOf(QWidget* edit) {
  for (auto* b : edit->parentWidget()->findChildren<ui::CCompanionButton*>())
    if (b->Edit() == edit && b->isVisible()) return b;
  return nullptr;
}

// The code checked in the dialog when it showed (0: none).
char CheckedKind(CTipoelempatrimDlg& d) {
  for (const auto& [code, id] : kKindButton)
    if (auto* r = d.Item<QRadioButton>(id); r && r->isChecked()) return code;
  return 0;
}

// What the filing file carries right after an item's 20-character description: its kind.
char FiledKind(const std::string& filed, const std::string& description) {
  const std::string padded = description + std::string(20 - description.size(), ' ');
  const std::size_t at = filed.find(padded);
  return at == std::string::npos || at + 20 >= filed.size() ? '?' : filed[at + 20];
}

class AssetKindTest : public WiringTest {
 protected:
  // Box `o.box` clicked into, the dialog opened by `o.road` and answered as `o` says; `shown` gets
  // the code the dialog showed checked. The box is then left with Tab, as a user goes on. Fails
  // when the box is no selection edit or no dialog comes.
  testing::AssertionResult OpenKindDialog(const Opening& o, char* shown);
};

testing::AssertionResult AssetKindTest::OpenKindDialog(const Opening& o, char* shown) {
  forms::CFormView* page = Page();
  if (!ClickBox(o.box)) return testing::AssertionFailure() << "the box took no editor";
  QWidget* edit = page->Editor();
  qxtest::ModalDriver drive;
  drive.Expect<CTipoelempatrimDlg>("TIPO DE ELEMENTO PATRIMONIAL", [&o, shown](CTipoelempatrimDlg& d) {
    *shown = CheckedKind(d);
    // On the button's circle: a radio button takes a click on its circle and its text only.
    if (auto* r = o.chosen ? d.Item<QRadioButton>(kKindButton.at(o.chosen)) : nullptr)
      QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
    QTest::mouseClick(d.Item<QAbstractButton>(o.ok ? ui::IDOK : ui::IDCANCEL), Qt::LeftButton);
  });
  switch (o.road) {
    case Road::F7: qxtest::TypeAtFocus({qxtest::FocusTypist::Plain(Qt::Key_F7)}); break;
    case Road::Typed: qxtest::TypeAtFocus(QString::fromLatin1(o.typed)); break;
    case Road::DoubleClick: QTest::mouseDClick(edit, Qt::LeftButton); break;
    case Road::Button:
      if (ui::CCompanionButton* b = ButtonOf(edit)) QTest::mouseClick(b, Qt::LeftButton);
      break;
  }
  // Nothing opens the dialog once no opening waits on the box.
  const testing::AssertionResult opened = drive.RunUntilDone(
      [edit] { return !ui::OpeningPending(edit); },
      [edit] { return std::string(dynamic_cast<CSelStrEdit*>(edit) ? "" : "the box takes typed text"); });
  const bool back = page->Editor() == edit;
  // Left as a user goes on, whatever the box shows is stored.
  const bool left = qxtest::TypeAtFocus(QStringLiteral("\t"));
  if (!opened) return opened;
  if (!back) return testing::AssertionFailure() << "the keys are not back on the box";
  if (!left) return testing::AssertionFailure() << "Tab found no window";
  return testing::AssertionSuccess();
}

// Page 8: each kind box opens its dialog by each road; the code clicked is the kind the item
// keeps, shows and files. A letter or a digit typed into the box opens the dialog and is never
// stored: Cancel keeps the kind, OK keeps the code the dialog shows.
TEST_F(AssetKindTest, Page8KindBoxesAreChosenInTheirDialogAndNeverTyped) {
  const char* const descriptions[] = {"PISO", "LOCAL", "ACCIONES"};
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Writes("three items without a kind", [&](std::uint8_t* block) {
                     for (int i = 0; i < 3; ++i) {
                       std::uint8_t* item = f100::record(block, f100::SectionG4) + g4::itemOffset(i);
                       g4::item::Holder.set(item, 2);
                       blocks::Text{1, 20}.set(item, descriptions[i]);
                     }
                   }),
                   ShowPage(8, 208)}));
  forms::CFormView* page = Page();
  const int row[] = {ord008_at::EPCLA1, ord008_at::EPCLA2, ord008_at::EPCLA3};
  auto kindOf = [&](int box) {
    const int r = box == row[0] ? 0 : box == row[1] ? 1 : 2;
    return static_cast<char>(g4::item::AssetType.get(f100::record(Block(), f100::SectionG4) + g4::itemOffset(r)));
  };
  const Opening openings[] = {
      {ord008_at::EPCLA1, Road::Typed, "A", '3', true},  {ord008_at::EPCLA2, Road::F7, "", '5', true},
      {ord008_at::EPCLA3, Road::DoubleClick, "", '7', true}, {ord008_at::EPCLA1, Road::Button, "", '1', true},
      {ord008_at::EPCLA1, Road::Typed, "9", '4', false}, {ord008_at::EPCLA2, Road::Typed, "0", 0, true},
      {ord008_at::EPCLA3, Road::Typed, "A", 0, false},
  };
  std::map<int, char> expected = {{row[0], 0}, {row[1], 0}, {row[2], 0}};
  for (const Opening& o : openings) {
    SCOPED_TRACE(testing::Message() << "box " << o.box << " by " << RoadName(o.road) << " \"" << o.typed << "\"");
    char shown = '?';
    EXPECT_TRUE(OpenKindDialog(o, &shown));
    EXPECT_EQ(shown, expected[o.box]) << "the dialog opens on the item's kind";
    if (o.ok && o.chosen) expected[o.box] = o.chosen;
    EXPECT_EQ(kindOf(o.box), expected[o.box]) << "the kind the item keeps";
    CBoxField* box = page->GetBox(o.box - 1);
    box->UpdateText();
    EXPECT_EQ(box->displayText, expected[o.box] ? QString(QChar(expected[o.box])) : QString());
  }
  const std::string filed = FilingFileBuilt(doc::kDeclarant);
  EXPECT_EQ(FiledKind(filed, "PISO"), '1');
  EXPECT_EQ(FiledKind(filed, "LOCAL"), '5');
  EXPECT_EQ(FiledKind(filed, "ACCIONES"), '7');
}

// Page 8: another kind chosen for an item with values asks "100P023"; "Aceptar" keeps the new kind
// and drops the valuation's data, any other answer puts the old kind back and keeps them.
TEST_F(AssetKindTest, Page8AnotherKindForAnItemWithValuesAsksBeforeDroppingItsValuation) {
  for (const int answer : {1, 2}) {
    SCOPED_TRACE(answer == 1 ? "Aceptar" : "Cancelar");
    ASSERT_TRUE(Run({NewIncomeTax(kIncome + std::to_string(answer)), Writes("a business property with its valuation", [](std::uint8_t* block) {
                       std::uint8_t* item = f100::record(block, f100::SectionG4) + g4::itemOffset(0);
                       g4::item::Holder.set(item, 2);
                       blocks::Text{1, 20}.set(item, "NAVE");
                       g4::item::AssetType.set(item, '1');
                       g4::item::TransferDate.set(item, "15062003");
                       g4::item::AcquisitionDate.set(item, "01011990");
                       g4::item::TransferAmount.set(item, 90000.0);
                       g4::item::AcquisitionAmount.set(item, 40000.0);
                       g4::item::Expense1Date.set(item, "01011990");
                       g4::item::Expense1.set(item, 3000.0);
                       // The values its last calculation left.
                       g4::item::TransferValue.set(item, 90000.0);
                       g4::item::AcquisitionValue.set(item, 43000.0);
                     }),
                     ShowPage(8, 208)}));
    const std::uint8_t* item = f100::record(Block(), f100::SectionG4) + g4::itemOffset(0);
    coded.shown.clear();
    coded.Then(answer);
    char shown = '?';
    ASSERT_TRUE(OpenKindDialog({ord008_at::EPCLA1, Road::F7, "", '2', true}, &shown));
    EXPECT_EQ(shown, '1');
    EXPECT_EQ(coded.Codes(), std::vector<QString>{QStringLiteral("100P023")});
    EXPECT_EQ(g4::item::AssetType.get(item), answer == 1 ? '2' : '1');
    const double kept = answer == 1 ? 0.0 : 1.0;
    EXPECT_EQ(g4::item::TransferAmount.get(item), 90000.0 * kept);
    EXPECT_EQ(g4::item::AcquisitionAmount.get(item), 40000.0 * kept);
    EXPECT_EQ(g4::item::Expense1.get(item), 3000.0 * kept);
    EXPECT_EQ(std::string(g4::item::TransferDate.raw(item)), "15062003") << "the dates stay";
    EXPECT_EQ(FiledKind(FilingFileBuilt(doc::kDeclarant), "NAVE"), answer == 1 ? '2' : '1');
    program->ExitInstance(0);
    assembly.reset();
    program.reset();
    IndexDlg::ResetLocalCopiesLoaded();
  }
}

// Page 7: a transfer's class is the same kind, chosen in the same dialog: a letter typed opens it
// and is not stored; Cancel keeps the class.
TEST_F(AssetKindTest, Page7ClassBoxIsChosenInTheElementKindDialog) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Writes("a transfer without a class", [](std::uint8_t* block) {
                     std::uint8_t* transfer = f100::record(block, f100::SectionG3);
                     g3::Holder.set(transfer, 2);
                     blocks::Text{1, 20}.set(transfer, "SOLAR");
                   }),
                   ShowPage(7, 207)}));
  const std::uint8_t* transfer = f100::record(Block(), f100::SectionG3);
  char shown = '?';
  EXPECT_TRUE(OpenKindDialog({ord007_at::TRCLA1, Road::Typed, "B", '4', true}, &shown));
  EXPECT_EQ(g3::AssetKind.get(transfer), '4');
  EXPECT_TRUE(OpenKindDialog({ord007_at::TRCLA1, Road::F7, "", '6', false}, &shown));
  EXPECT_EQ(shown, '4');
  EXPECT_EQ(g3::AssetKind.get(transfer), '4');
}

}  // namespace
}  // namespace apptest::wiring
