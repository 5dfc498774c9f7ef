// A wealth-tax declaration typed on its pages: the region and month lists, and every page's
// boxes typed as a user types them against what the calculation library computes.
#include "wiring_fixture.h"

#include <QListWidget>
#include <QPainter>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "blocks/form714.h"
#include "blocks/form714_liquidation.h"
#include "blocks/form714_sections.h"
#include "blocks/numtext.h"
#include "forms/pages/ord005.h"
#include "forms/pages/pat010.h"
#include "platform/cp1252.h"
#include "platform/strings.h"
#include "forms/print/declaration_print.h"
#include "forms/view/form_views.h"
#include "modules/activity_select_dlg.h"
#include "tallyvex.h"
#include "ui/box_field.h"
#include "ui/double_edit.h"
#include "ui/grid/rejilla_ctrl.h"
#include "ui/lista_edit.h"
#include "page_clicks.h"

namespace apptest::wiring {
namespace {

// Form 714's region code (page 1) and months (pages 1 and 11) are picked from lists of the lookup
// tables: the box's drop button opens the list, a clicked line and Enter write the box and the
// record, Escape closes the list and leaves the declaration's bytes as they were.
TEST_F(WiringTest, TheWealthTaxRegionAndMonthBoxesPickFromTheirLists) {
  ASSERT_TRUE(Run({NewWealthTax(kWealth)}));
  std::uint8_t* block = Block();
  const std::size_t size = Current()->Document().Block().size();
  std::uint8_t* personal = f714::record(block, f714::Personal);
  // Opens the box's list with its drop button; the list, or null.
  const auto openList = [&](forms::CFormView* page, int position) -> CListaEdit* {
    page->GoToBox(position - 1);
    if (!Settle([&] { return page->EditedBox() == position - 1; },
                [&] { return !page->JumpPending(); })) return nullptr;
    auto* edit = dynamic_cast<CListaEdit*>(page->Editor());
    if (!edit || !edit->Button() || !edit->Button()->isVisible()) return nullptr;
    QTest::mouseClick(edit->Button(), Qt::LeftButton);
    return edit->List() ? edit : nullptr;
  };
  const auto pick = [&](CListaEdit* edit, const QString& item) {
    QListWidget* list = edit->List();
    int row = -1;
    for (int r = 0; r < list->count(); ++r)
      if (edit->ItemText(r) == item) row = r;
    ASSERT_GE(row, 0) << item.toStdString();
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    QTest::keyClick(list, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(edit->ListOpen());
  };
  const auto escapeLeavesTheBytes = [&](forms::CFormView* page, int position) {
    SCOPED_TRACE(testing::Message() << "box " << position);
    const std::vector<std::uint8_t> before(block, block + size);
    CListaEdit* edit = openList(page, position);
    ASSERT_NE(edit, nullptr);
    EXPECT_GT(edit->List()->count(), 0);
    QApplication::processEvents();
    EXPECT_TRUE(std::equal(before.begin(), before.end(), block)) << "opening the list chooses nothing";
    QTest::keyClick(edit->List(), Qt::Key_Down);  // browsing the list
    QTest::keyClick(edit->List(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(edit->ListOpen());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), block)) << "Escape changes nothing";
    EXPECT_EQ(page->GetBox(position - 1)->displayText, edit->text());
  };

  forms::CFormView* page = Current()->View();
  ASSERT_EQ(page->GetPageCode(), 301);
  escapeLeavesTheBytes(page, 37);
  CListaEdit* region = openList(page, 37);
  ASSERT_NE(region, nullptr);
  // The communities of the lookup table, by name.
  EXPECT_EQ(region->List()->count(), 17);
  if (const char* out = std::getenv("QX_UPDATE_IMAGES")) {
    QPixmap shot = page->grab();
    QPainter(&shot).drawPixmap(page->mapFromGlobal(region->List()->window()->pos()), region->List()->window()->grab());
    shot.save(QString::fromLocal8Bit(out) + QStringLiteral("/region_list.png"));
  }
  pick(region, QStringLiteral("09"));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(personal + 431), 2), "09");
  EXPECT_EQ(page->GetBox(36)->displayText, QStringLiteral("09"));
  EXPECT_EQ(page->GetBox(37)->SoloLectur, 0) << "Cataluña's mark can be set";
  Trigger(ID_FILE_SAVE);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(f714::record(StoredBlock(kWealthStored).data(), f714::Personal) + 431), 2),
            "09");

  escapeLeavesTheBytes(page, 42);
  CListaEdit* month = openList(page, 42);
  ASSERT_NE(month, nullptr);
  ASSERT_EQ(month->List()->count(), 12);
  EXPECT_EQ(month->List()->item(0)->text(), QStringLiteral("ENERO")) << "in the months' order";
  pick(month, QStringLiteral("MAYO"));
  EXPECT_EQ((blocks::Text{476, 10}).trimmed(personal), "MAYO");
  EXPECT_EQ(page->GetBox(41)->displayText, QStringLiteral("MAYO"));

  ASSERT_TRUE(Run({ShowPage(11, 311)}));
  page = Page();
  EXPECT_EQ(page->GetBox(29)->displayText, QStringLiteral("MAYO")) << "page 11 shows the same month";
  escapeLeavesTheBytes(page, 30);
  month = openList(page, 30);
  ASSERT_NE(month, nullptr);
  pick(month, QStringLiteral("DICIEMBRE"));
  EXPECT_EQ((blocks::Text{476, 10}).trimmed(personal), "DICIEMBRE");
  EXPECT_EQ(page->GetBox(29)->displayText, QStringLiteral("DICIEMBRE"));
}

// A wealth-tax declaration filled as a user fills it: a click on a row's description, the text,
// Tab to the row's amount, the amount, Tab, on three section pages. The section totals, the
// summary and the liquidation the pages show are those of the calculation library run on the same
// rows; the print's second payment sheet (page 12) shows the same result.
TEST_F(WiringTest, AWealthTaxDeclarationTypedOnItsPagesMatchesTheCalculationLibrary) {
  namespace sec = f714::sections;
  namespace sum = f714::summary;
  ASSERT_TRUE(Run({NewWealthTax(kWealth)}));
  std::uint8_t* block = Block();
  std::vector<std::uint8_t> expected(block, block + f714::kBlockSize);

  const auto goTo = [&](int page) { ASSERT_TRUE(Run({ShowPage(page, 300 + page)})); };
  // Clicks the description at `position`, types it, Tab, types the amount, Tab.
  const auto typeRow = [&](int position, const QString& description, const QString& amount) {
    forms::CFormView* page = Current()->View();
    ASSERT_TRUE(qxtest::ClickPageBox(*page, position - 1, page->GetBox(position - 1)->Area().center()));
    ASSERT_EQ(page->EditedBox(), position - 1) << "the click opens the description";
    QTest::keyClicks(page->Editor(), description);
    QTest::keyClick(page->Editor(), Qt::Key_Tab);
    ASSERT_EQ(page->EditedBox(), position) << "Tab goes on to the amount";
    QTest::keyClicks(page->Editor(), amount);
    QTest::keyClick(page->Editor(), Qt::Key_Tab);
    QApplication::processEvents();
  };
  struct Row {
    int page, position;
    const char* description;
    const char* typed;
    sec::Section section;
    double amount;
  };
  const Row rows[] = {
      {2, 119, "LOCAL DEL NEGOCIO", "250000,50", sec::B, 250000.50},  // section B, first row
      {5, 4, "COLLAR DE PERLAS", "180000", sec::G1, 180000.0},        // section G1, first row
      {5, 6, "ABRIGO DE VISON", "20000,25", sec::G1, 20000.25},       // section G1, second row
      {8, 51, "PRESTAMO HIPOTECARIO", "60000", sec::DebtsSection, 60000.0},
  };
  for (const Row& r : rows) {
    goTo(r.page);
    typeRow(r.position, QString::fromUtf8(r.description), QString::fromUtf8(r.typed));
    std::uint8_t* record = f714::record(expected.data(), r.section.record);
    const int row = r.position == 6 ? 1 : 0;
    r.section.table.amount(row).set(record, r.amount);
  }

  // The library on the same rows: each section totalled and published, then the liquidation and
  // the payment amounts.
  std::uint8_t* s = f714::record(expected.data(), f714::Summary);
  for (auto [section, calc] : {std::pair{sec::B, &Calculos714B}, std::pair{sec::G1, &Calculos714G1},
                               std::pair{sec::DebtsSection, &Calculos714DEUDAS}}) {
    calc(f714::record(expected.data(), section.record), -1, s);
    calc(f714::record(expected.data(), section.record), 0, s);
  }
  Calculos714LI(s, f714::record(expected.data(), f714::Personal), -1);
  Calculos714LI(s, f714::record(expected.data(), f714::Personal), 0);
  Calculos714DI(f714::record(expected.data(), f714::Result), s);

  const std::uint8_t* shown = f714::record(block, f714::Summary);
  for (const sec::Section& section : {sec::B, sec::G1, sec::DebtsSection}) {
    const double total = section.table.total.get(f714::record(expected.data(), section.record));
    EXPECT_DOUBLE_EQ(section.table.total.get(f714::record(block, section.record)), total);
    EXPECT_DOUBLE_EQ(section.slot.get(shown), total);
  }
  EXPECT_DOUBLE_EQ(sum::TotalAssets.get(s), 450000.75);
  EXPECT_DOUBLE_EQ(sum::Debts.get(s), 60000.0);
  ASSERT_GT(sum::Result.get(s), 0.0) << "a declaration with tax to pay";
  // Every summary and liquidation value the document holds is the library's.
  for (std::size_t at = 0; at <= sum::Result.off; at += 8)
    EXPECT_EQ(std::memcmp(shown + at, s + at, 8), 0) << "Form714Summary +" << at;

  // The boxes of the summary and liquidation pages show those values.
  const auto boxShows = [&](int position, double value) {
    CBoxField* box = Current()->View()->GetBox(position - 1);
    box->UpdateText();
    const std::string text = box->displayText.trimmed().remove(u'.').replace(u',', u'.').toStdString();
    std::size_t used = 0;
    const double shownValue = blocks::ParseDecimal(text, &used);
    if (value == 0.0 && text.empty()) return;
    EXPECT_EQ(used, text.size()) << text;
    EXPECT_NEAR(shownValue, value, 0.005)
        << "page " << Current()->View()->GetPageCode() << ", box " << position;
  };
  goTo(9);
  boxShows(4, sum::B.get(s));
  boxShows(9, sum::G1.get(s));
  boxShows(22, sum::TotalAssets.get(s));
  boxShows(23, sum::Debts.get(s));
  boxShows(24, sum::NetWealth.get(s));
  boxShows(26, blocks::F64{184}.get(s));
  goTo(10);
  for (auto [position, at] : {std::pair{3, 216}, std::pair{4, 224}, std::pair{5, 232}, std::pair{12, 368},
                              std::pair{27, 536}})
    boxShows(position, blocks::F64{static_cast<std::size_t>(at)}.get(s));

  // The print's second payment sheet is built by the same page class the print uses, with the
  // result and no mark of a declaration without payment.
  const auto printed = forms::DefinedPages(*Current(), 3);
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.back(), 312);
  std::unique_ptr<forms::CFormView> sheet(forms::CreatePageView(*Current(), 3, 312));
  ASSERT_TRUE(sheet->Create());
  EXPECT_EQ(sheet->GetPageClassName(), "PAT012");
  EXPECT_DOUBLE_EQ(blocks::F64{0}.get(sheet->GetBox(15)->Bound()), sum::Result.get(s));
  EXPECT_EQ(*sheet->GetBox(17)->Bound(), 0);
  sheet.reset();
  // Page 1, the pages of the rows typed (2, 5 and 8), pages 9 and 10, and the payment document.
  EXPECT_EQ(PrintToPdf((data.Path() / "patrimonio.pdf").string()), SheetsCounted(714, 8));
}

// The liquidation page shows its two rates in percent with both their decimals, on screen and on
// the printed sheet, and its box 12 is named for what it holds: the dividends not included in the
// income-tax return that the quota limit's window takes (and the limit adds to the income-tax base).
TEST_F(WiringTest, TheLiquidationShowsItsRatesWithTwoDecimalsAndNamesTheDividendsItHolds) {
  namespace liq = f714::liq;
  ASSERT_TRUE(Run({NewWealthTax(kWealth),
                   Writes("an account, tax paid abroad and the income-tax figures", [](std::uint8_t* block) {
                     f714::sections::sec_c::FirstPart.amount(0).set(f714::record(block, f714::SectionC), 200000.0);
                     std::uint8_t* s = f714::record(block, f714::Summary);
                     liq::PaidTax.set(s, 100.0);
                     liq::PaidValue.set(s, 10000.0);
                     liq::IncomeTaxMode.set(s, 'I');
                     liq::FirstIncomeBase.set(s, 30000.0);
                     liq::SecondIncomeBase.set(s, 2500.0);
                   }),
                   ShowPage(10, 310)}));
  testfix::AnnounceAll(Current()->Document().Model());
  Current()->Recalculate();
  // A taxable base of 91.817,82 in the scale's first row (0,2 %); the tax paid abroad gives the
  // average rate of 183,64 over it.
  const std::uint8_t* s = f714::record(Block(), f714::Summary);
  ASSERT_NEAR(liq::TaxableBase.get(s), 91817.82, 0.005);
  ASSERT_DOUBLE_EQ(liq::MarginalRate.get(s), 0.2);
  ASSERT_DOUBLE_EQ(liq::AverageRate.get(s), 0.2);
  const auto shows = [](forms::CFormView& page, int position) {
    CBoxField* box = page.GetBox(position - 1);
    box->UpdateText();
    return box->displayText.toStdString();
  };
  for (int rate : {forms::PAT010::kMarginalRate, forms::PAT010::kAverageRate}) {
    EXPECT_EQ(shows(*Page(), rate), "0,20") << "box " << rate << " on screen";
  }
  std::unique_ptr<forms::CFormView> sheet(forms::CreatePageView(*Current(), 3, 310));
  ASSERT_TRUE(sheet->Create());
  for (int rate : {forms::PAT010::kMarginalRate, forms::PAT010::kAverageRate}) {
    EXPECT_EQ(shows(*sheet, rate), "0,20") << "box " << rate << " on the printed sheet";
  }
  // Box 12: the figure of the quota limit's dividends field, named as that field is.
  constexpr int kDividends = 12;
  EXPECT_EQ(shows(*Page(), kDividends), "2.500");
  const CBoxField* box = Page()->GetBox(kDividends - 1);
  EXPECT_EQ(box->prompt, platform::LoadString(91046).toStdString()) << "the quota limit's label";
  EXPECT_TRUE(QString::fromStdString(box->TituloVent).startsWith(QStringLiteral("Dividendos"))) << box->TituloVent;
  // The printed sheet's picture carries that label.
  std::ifstream in(QX_BINARY_DIR "/resources/paginase/PAT010.wmf", std::ios::binary);
  const std::string picture{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(picture.empty());
  EXPECT_NE(picture.find(platform::Utf8ToCp1252(box->TituloVent)), std::string::npos);
  EXPECT_EQ(picture.find("Parte especial"), std::string::npos);
}

}  // namespace
}  // namespace apptest::wiring
