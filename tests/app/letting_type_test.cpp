// The type of a letting on page 2's real-estate dialog says what the calculation does with it: a
// home let takes the reduction of one half of its net, premises let (a shop, an office, a garage)
// take their expenses and no reduction; the dialog's help names every type its list offers.
#include "wiring_fixture.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QTest>

#include <string>

#include "annex/inmobiliario_dlg.h"
#include "blocks/form100.h"
#include "blocks/form100_d.h"
#include "data/db/ado.h"
#include "forms/page_positions.h"
#include "platform/help_texts.h"
#include "support/filed_box.h"
#include "support/focus_typist.h"
#include "ui/box_field.h"
#include "ui/lista_edit.h"

namespace apptest::wiring {
namespace {

namespace ord002_at = forms::boxes::ORD002;
namespace d = f100::sec_d;
using Dlg = CInmobiliarioDlg;

// Clicked into, its window given the keyboard as a click gives it, then `keys` typed at the focus.
void LettingTypeInto(QWidget* field, const QString& keys) {
  ASSERT_TRUE(field && field->isEnabled());
  ASSERT_TRUE(qxtest::ClickGivesKeyboard(field));
  QTest::mouseClick(field, Qt::LeftButton);
  ASSERT_TRUE(qxtest::TypeAtFocus(keys));
}

// The type cell's list opened by its button, the row that reads `words` chosen with Return; the
// code of that row, empty when no row reads so.
QString LettingChooseRowSaying(QWidget* cell, const QString& words) {
  auto* type = dynamic_cast<CListaEdit*>(cell);
  if (!type || !type->Button() || !qxtest::ClickGivesKeyboard(type)) return {};
  QTest::mouseClick(type, Qt::LeftButton);
  QTest::mouseClick(type->Button(), Qt::LeftButton);
  if (!type->ListOpen()) return {};
  QString code;
  for (int r = 0; r < type->List()->count(); ++r)
    if (type->List()->item(r)->text().contains(words)) {
      type->List()->setCurrentRow(r);
      code = type->ItemText(r);
    }
  QTest::keyClick(type->List(), code.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
  QTest::keyClick(type, Qt::Key_Tab);
  return code;
}

// A declarant letting a flat as a home (7.200 of rent, 2.400 of expenses) and a shop as premises
// (9.000 and 1.500), typed in the dialog page 2's income box opens, the flat's type by its code and
// the shop's chosen in the list by what its row says. The 2003 law halves the flat's net of 4.800
// only: 2.400 of reduction, and 4.800 - 2.400 + 7.500 = 9.900 of reduced net, stored, shown on
// page 2 and filed.
TEST_F(WiringTest, AShopLetAsPremisesTakesItsExpensesAndNoHomeReduction) {
  QString shopCode;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), ShowPage(2, 202), EditBox(ord002_at::IINGRESOS - 1),
                   Opens<Dlg>(Qt::Key_F7, [&](Dlg& dlg) {
                     LettingTypeInto(dlg.GetDlgItem(Dlg::kHolders[0]), QStringLiteral("D\t"));
                     LettingTypeInto(dlg.GetDlgItem(Dlg::kTypes[0]), QStringLiteral("1\t"));
                     LettingTypeInto(dlg.GetDlgItem(Dlg::kIncome[0]), QStringLiteral("7200\t"));
                     LettingTypeInto(dlg.GetDlgItem(Dlg::kOther[0]), QStringLiteral("2400\t"));
                     LettingTypeInto(dlg.GetDlgItem(Dlg::kHolders[1]), QStringLiteral("D\t"));
                     shopCode = LettingChooseRowSaying(dlg.GetDlgItem(Dlg::kTypes[1]), QStringLiteral("QUE NO SON VIVIENDA"));
                     LettingTypeInto(dlg.GetDlgItem(Dlg::kIncome[1]), QStringLiteral("9000\t"));
                     LettingTypeInto(dlg.GetDlgItem(Dlg::kOther[1]), QStringLiteral("1500\t"));
                     QTest::mouseClick(dlg.Item<QAbstractButton>(ui::IDOK), Qt::LeftButton);
                   })}));
  EXPECT_FALSE(shopCode.isEmpty()) << "no type of the list reads as premises";
  const std::uint8_t* rec = f100::record(Block(), f100::SectionD);
  ASSERT_EQ(d::YieldType(0, d::kRowSize).get(rec), '1') << "the flat";
  ASSERT_EQ(std::string(1, static_cast<char>(d::YieldType(1, d::kRowSize).get(rec))), shopCode.toStdString()) << "the shop";
  const int h = doc::kDeclarant - 1;
  EXPECT_DOUBLE_EQ(d::NetYield.get(rec, h), 12300.0);
  EXPECT_DOUBLE_EQ(d::HalfReduction.get(rec, h), 2400.0) << "the home reduction";
  EXPECT_DOUBLE_EQ(d::NetAfterReductions.get(rec, h), 9900.0);
  CBoxField* shown = Page()->GetBox(ord002_at::IREDARR - 1);
  ASSERT_NE(shown, nullptr);
  shown->UpdateText();
  QString figure = shown->displayText.trimmed();
  figure.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
  EXPECT_EQ(figure.toDouble(), 2400.0) << "page 2's box 75 shows " << shown->displayText.toStdString();
  const std::string filed = FilingFileBuilt(doc::kDeclarant);
  EXPECT_EQ(qxtest::FiledBox(*Current()->LocalDatabase(), filed, 202, ord002_at::IREDARR), "000000000240000");
  EXPECT_EQ(qxtest::FiledBox(*Current()->LocalDatabase(), filed, 202, ord002_at::INETO), "000000000990000");
}

// The dialog's help (topic 209) tells which type to choose: in each language it names every type
// the list offers by its code and its words (the words before any bracket).
TEST_F(WiringTest, TheLettingHelpNamesEveryTypeTheListOffers) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  for (const char language : {'e', 'c', 'g', 'v'}) {
    SCOPED_TRACE(std::string(1, language));
    const QString help = platform::HelpHtml(209, language).toLower();
    db::CAdoRecordset types;
    ASSERT_TRUE(types.Open(db::LanguageTableName("TIPPATRE", 7, language), Current()->LocalDatabase()));
    int offered = 0;
    for (; types.IsNotAtEnd(); types.MoveNext(), ++offered) {
      const QString code = QString::fromStdString(types.GetFieldText("CLAVE"));
      QString words = QString::fromStdString(types.GetFieldText("DESCRIPC"));
      words = words.left(words.indexOf(QStringLiteral(" ("))).toLower();
      EXPECT_TRUE(help.contains(code + u' ' + words)) << "the help does not name type " << code.toStdString() << ", "
                                                      << words.toStdString();
    }
    EXPECT_GT(offered, 0) << "the list offers no type";
  }
}

}  // namespace
}  // namespace apptest::wiring
