// Page 16's lines of the Canary Islands investment reserve say what the dialog each one opens holds:
// the line's caption is the year or block of that dialog, and the dialog takes it as its title; the
// column of the amounts pending materialisation is headed so, in every language; the 2003 reserve's
// figures typed as its dialog reads land in their columns.
#include "wiring_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <string>
#include <vector>

#include "annex/canary_income_dlg.h"
#include "app/main_frame.h"
#include "blocks/form100.h"
#include "blocks/form100_h.h"
#include "blocks/form100_q.h"
#include "blocks/form100_l.h"
#include "support/focus_typist.h"
#include "support/wait.h"
#include "forms/page_positions.h"
#include "forms/view/form_views.h"
#include "support/page_image.h"
#include "ui/edit_ex.h"
#include "ui/template_dlg.h"

namespace apptest::wiring {
namespace {

namespace ord016_at = forms::boxes::ORD016;

// Each line's first box opened with F7: the dialog of its block, titled as the line reads.
TEST_F(WiringTest, EachReserveLineOpensTheDialogItNamesUnderItsName) {
  const struct {
    int box;
    const char* dialog;
    const char* title;
  } lines[] = {
      {ord016_at::RIC1A, "CResinvcanDlg", "Reserva dotada en 2000"},
      {ord016_at::RIC2A, "CResinvcan3Dlg", "Reserva dotada en 2001"},
      {ord016_at::RIC3A, "CResinvcan3Dlg", "Otra reserva dotada antes de 2003 (1)"},
      {ord016_at::RIC4A, "CResinvcan3Dlg", "Otra reserva dotada antes de 2003 (2)"},
      {ord016_at::RIC5A, "CResinvcan4Dlg", "Reserva dotada en 2003"},
      {ord016_at::RIC6A, "CResinvcan5Dlg", "Inversiones anticipadas de futuras dotaciones"},
  };
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), ShowPage(16, 216)}));
  for (const auto& line : lines) {
    SCOPED_TRACE(line.box);
    ASSERT_TRUE(Run({EditBox(line.box - 1), Opens<CTemplateDlg>(Qt::Key_F7, [&line](CTemplateDlg& d) {
                       EXPECT_STREQ(d.metaObject()->className(), line.dialog);
                       EXPECT_EQ(d.windowTitle().toStdString(), line.title);
                       QTest::mouseClick(d.Item<QAbstractButton>(ui::IDCANCEL), Qt::LeftButton);
                     })}));
  }
}

// The 2003 reserve typed as its dialog reads on screen, key by key from its first holder: "D", Tab,
// the allowance, Tab, the Canary income. With a quota of 6.000, a base of 30.000 and an average
// rate of 25 %, the allowance of 10.000 gives 2.500 before the limit, and the income of 15.000 a
// limit of 2.400: the deduction is 2.400, and OK stores each figure where it was typed.
TEST_F(WiringTest, TheReserveOf2003TypedAsItsDialogReadsKeepsEachFigureInItsColumn) {
  using D = CResinvcan4Dlg;
  namespace r4 = annex::resinvcan4;
  const auto liquidation = [](std::uint8_t* block) {
    std::uint8_t* h = f100::record(block, f100::SectionH);
    std::uint8_t* s = f100::record(block, f100::Summary);
    for (int k : {0, 1}) {
      f100::sec_h::ShortPositive.set(h, k, 0.0);
      f100::sec_h::GeneralIncome.set(h, k, 30000.0);
      f100::summary::StateGeneralQuota.set(s, k, 6000.0);
      f100::summary::StateAverageRate.set(s, k, 25.0);
    }
  };
  QString beforeLimit, limit;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), ShowPage(16, 216), Writes("the liquidation", liquidation),
                   EditBox(ord016_at::RIC5A - 1), Opens<D>(Qt::Key_F7, [&](D& d) {
                     ASSERT_TRUE(qxtest::WaitUntil([&] { return QApplication::activeWindow() == &d; }));
                     ASSERT_EQ(QApplication::focusWidget(), d.GetDlgItem(D::kHolders[0])) << "the dialog opens on the first holder";
                     EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("D\t10000\t15000\t")));
                     beforeLimit = d.Edit(D::kBeforeLimit[2])->text();
                     limit = d.Edit(D::kLimits[2])->text();
                     QTest::mouseClick(d.Item<QAbstractButton>(ui::IDOK), Qt::LeftButton);
                   })}));
  EXPECT_EQ(beforeLimit.toStdString(), "2.500,00") << "the deduction before the limit, from the allowance";
  EXPECT_EQ(limit.toStdString(), "2.400,00") << "the limit, from the Canary income";
  const std::uint8_t* row = f100::record(Block(), f100::SectionQ) + r4::kSectionOffset;
  EXPECT_EQ(r4::Allowance.get(row), 10000.0);
  EXPECT_EQ(r4::CanaryIncome.get(row), 15000.0);
}

// The picture of the page, in each language, heads the fourth column as what is pending and names
// each line by its block; none of the years the lines used to carry is left.
TEST_F(WiringTest, ReserveLinesAndColumnsSayWhatTheirBoxesHoldInEveryLanguage) {
  const struct {
    int command;
    char letter;
    std::vector<const char*> drawn;
    std::vector<const char*> gone;
  } languages[] = {
      {ID_LANG_E, 'e',
       {"Pendiente de materializar", "Materializado en 2003", "Reserva dotada en 2000", "Reserva dotada en 2001",
        "Otra reserva dotada antes de 2003 (1)", "Otra reserva dotada antes de 2003 (2)", "Reserva dotada en 2003",
        "Inversiones anticipadas de futuras dotaciones", "Deducción por la reserva dotada en 2003"},
       {"Reserva dotada en 1998", "Reserva dotada en 1999", "Reserva dotada en 2002"}},
      {ID_LANG_C, 'c',
       {"Pendent de materialitzar", "Materialitzat el 2003", "Reserva dotada el 2000", "Reserva dotada el 2001",
        "Altra reserva dotada abans del 2003 (1)", "Altra reserva dotada abans del 2003 (2)", "Reserva dotada el 2003",
        "Inversions anticipades de dotacions futures", "Deducció per la reserva dotada el 2003"},
       {"Reserva dotada el 1998", "Reserva dotada el 1999", "Reserva dotada el 2002"}},
      {ID_LANG_G, 'g',
       {"Pendente de materializar", "Materializado en 2003", "Reserva dotada en 2000", "Reserva dotada en 2001",
        "Outra reserva dotada antes de 2003 (1)", "Outra reserva dotada antes de 2003 (2)", "Reserva dotada en 2003",
        "Investimentos anticipados de futuras dotacións", "Dedución pola reserva dotada en 2003"},
       {"Reserva dotada en 1998", "Reserva dotada en 1999", "Reserva dotada en 2002"}},
      {ID_LANG_V, 'v',
       {"Pendent de materialitzar", "Materialitzat en 2003", "Reserva dotada en 2000", "Reserva dotada en 2001",
        "Altra reserva dotada abans de 2003 (1)", "Altra reserva dotada abans de 2003 (2)", "Reserva dotada en 2003",
        "Inversions anticipades de dotacions futures", "Deducció per la reserva dotada en 2003"},
       {"Reserva dotada el 1998", "Reserva dotada el 1999", "Reserva dotada el 2002"}},
  };
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  for (const auto& language : languages) {
    SCOPED_TRACE(std::string(1, language.letter));
    Trigger(language.command);
    ASSERT_TRUE(Run({ShowPage(16, 216)}));
    const QStringList texts = qxtest::PictureTexts(*Page());
    ASSERT_FALSE(texts.isEmpty()) << "the page's picture draws no text";
    for (const char* text : language.drawn)
      EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << "page 16 does not say \"" << text << "\"";
    for (const char* text : language.gone)
      EXPECT_FALSE(texts.contains(QString::fromUtf8(text))) << "page 16 still says \"" << text << "\"";
  }
  Trigger(ID_LANG_E);
}

}  // namespace
}  // namespace apptest::wiring
