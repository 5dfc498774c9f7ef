// The marks of printed sheets read back: the dot code and the barcodes readable, clear of the page
// and in their own areas, the identification and the copy label of every sheet.
#include "wiring_fixture.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "app/filing_context.h"
#include "blocks/form100_e4.h"
#include "blocks/form100_payment.h"
#include "blocks/form100_result.h"
#include "blocks/form714.h"
#include "blocks/form714_liquidation.h"
#include "blocks/form714_sections.h"
#include "data/doc/doc714.h"
#include "data/doc/renta_doc.h"
#include "forms/print/barcodes.h"
#include "forms/print/copy_label.h"
#include "forms/print/declaration_print.h"
#include "forms/print/member_selection_dlg.h"
#include "forms/print/name_code.h"
#include "forms/print/packed_record.h"
#include "forms/view/form_views.h"
#include "modules/activity_select_dlg.h"
#include "platform/strings.h"
#include "support/model_access.h"
#include "support/sheet_codes.h"
#include "tallyvex.h"
#include "ui/box_field.h"
#include "ui/double_edit.h"
#include "ui/grid/rejilla_ctrl.h"
#include "ui/owner_draw_button.h"
#include "page_clicks.h"

#if defined(QX_HAVE_ZXING)
#include <ZXing/ReadBarcode.h>
#endif

namespace apptest::wiring {
namespace {

// Writes a fixture value into the field a box shows: straight into the declaration's bytes when
// the box shows them (announced with the rest), else through the box.
void FillField(doc::DeclarationModel& model, const CBoxField& box, std::span<const std::uint8_t> value) {
  if (value.empty()) return;
  if (box.field.target == &model)
    std::copy(value.begin(), value.end(), testfix::RawBlock(model).begin() + static_cast<std::ptrdiff_t>(box.field.offset));
  else
    box.Store(0, value);
}

// The page of `view` as printed, without its marks, drawn at three times its page units: blank
// wherever one of `areas` goes. The picture, to look at.
QImage ExpectAreasBlankOnThePrintedPage(forms::CFormView& view, const std::vector<forms::MarkArea>& areas) {
  view.SetPrinting(true);
  QImage picture(forms::print::kPageWidth * 3, forms::print::kPageHeight * 3, QImage::Format_Grayscale8);
  picture.fill(Qt::white);
  {
    QPainter painter(&picture);
    forms::DrawPageOnSheet(painter, view, picture.rect());
  }
  for (const auto& a : areas) {
    const QRect r(a.rect.x() * 3, a.rect.y() * 3, a.rect.width() * 3, a.rect.height() * 3);
    int dark = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (qGray(picture.pixel(x, y)) < 200) ++dark;
    EXPECT_EQ(dark, 0) << "the page draws over the area of kind " << a.kind << " " << a.rect.x() << ","
                       << a.rect.y() << " " << a.rect.width() << "x" << a.rect.height();
  }
  return picture;
}

#if defined(QX_HAVE_ZXING)

// Each mark drawn on a rasterised sheet (the ink inside its area, a linear code's text included)
// keeps a blank margin of two of its modules to anything else drawn, and lies at least 5 mm inside
// the sheet's edges, beyond a printer's margin.
void ExpectMarksClearAndInside(const QImage& sheet, const std::vector<forms::MarkArea>& areas) {
  const double fx = sheet.width() / double(forms::print::kPageWidth);
  const double fy = sheet.height() / double(forms::print::kPageHeight);
  const double mm = sheet.width() / 210.0;
  const auto dark = [&](int x, int y) { return qGray(sheet.pixel(x, y)) < 160; };
  for (const auto& a : areas) {
    if (a.kind == forms::MarkArea::SheetMark) continue;
    SCOPED_TRACE(testing::Message() << "mark of kind " << a.kind);
    const QRect area = QRect(static_cast<int>(a.rect.x() * fx), static_cast<int>(a.rect.y() * fy),
                             static_cast<int>(std::ceil(a.rect.width() * fx)),
                             static_cast<int>(std::ceil(a.rect.height() * fy))) &
                       sheet.rect();
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (dark(x, y)) ink |= QRect(x, y, 1, 1);
    if (ink.isEmpty()) continue;  // nothing drawn there (no reference, say)
    // Every symbology printed has one-module bars: the narrowest run of ink across the bars.
    int module = ink.width();
    const int row = ink.top() + ink.height() / 4;
    for (int x = ink.left(), run = 0; x <= ink.right() + 1; ++x) {
      if (x <= ink.right() && dark(x, row)) {
        ++run;
      } else if (run > 0) {
        module = std::min(module, run);
        run = 0;
      }
    }
    EXPECT_GE(ink.left(), 5 * mm);
    EXPECT_GE(ink.top(), 5 * mm);
    EXPECT_LE(ink.right(), sheet.width() - 5 * mm);
    EXPECT_LE(ink.bottom(), sheet.height() - 5 * mm);
    const int margin = 2 * module;
    const QRect around = ink.adjusted(-margin, -margin, margin, margin) & sheet.rect();
    int stray = 0;
    QPoint first;
    for (int y = around.top(); y <= around.bottom(); ++y)
      for (int x = around.left(); x <= around.right(); ++x)
        if (!ink.contains(x, y) && dark(x, y) && stray++ == 0) first = QPoint(x, y);
    EXPECT_EQ(stray, 0) << "ink within two modules (" << margin << " px) of the mark at " << ink.x() << ","
                        << ink.y() << " " << ink.width() << "x" << ink.height() << ", the first at " << first.x()
                        << "," << first.y();
  }
}

// Every sheet of a first print of the open declaration read back as a scanner reads it: each mark
// the sheet carries decodes from the whole sheet at 300 dpi and lies, its text included, inside
// its area; every area lies inside the sheet, and the page as printed (picture and boxes) leaves
// every area blank.
void ExpectMarksReadableAndFree(app::CDeclarationDocument& d, const std::string& pdf, const std::string& prefix,
                                bool spouse) {
  forms::PrintJob job;
  job.kind = d.KindByte();
  job.pages = forms::PagesInUse(d, job.kind);
  const auto planned = forms::PlannedSheets(job);
  ASSERT_EQ(apptest::PdfSheets(pdf), planned.size());
  const bool reference = job.kind == 3
                             ? !dynamic_cast<doc::C714Doc&>(d.Document()).GetReferenceText().empty()
                             : !dynamic_cast<doc::CRentaDoc&>(d.Document()).GetReferenceText(doc::kDeclarant - 1).empty();
  const int pieces = job.kind == 3 ? dynamic_cast<doc::C714Doc&>(d.Document()).DotCodePieceCount()
                                   : dynamic_cast<doc::CRentaDoc&>(d.Document()).DotCodePieceCount();
  EXPECT_GE(pieces, 1) << "the dot code's piece count kept";
  EXPECT_LE(pieces, 4);
  std::set<int> pagesLookedAt;
  for (std::size_t i = 0; i < planned.size(); ++i) {
    const int page = planned[i].page;
    const auto areas = forms::SheetMarkAreas(job.kind, page, false, pieces, spouse && page == 222);
    if (areas.empty()) continue;
    SCOPED_TRACE(testing::Message() << "sheet " << i + 1 << ", page " << page);
    for (const auto& a : areas)
      EXPECT_TRUE(QRect(0, 0, forms::print::kPageWidth, forms::print::kPageHeight).contains(a.rect))
          << "an area leaves the sheet: kind " << a.kind;
    const QImage sheet = qxtest::SheetImage(pdf, prefix + std::to_string(i), static_cast<int>(i) + 1);
    if (sheet.isNull()) GTEST_SKIP() << "no PDF rasteriser (pdftoppm)";
    const double fx = sheet.width() / double(forms::print::kPageWidth), fy = sheet.height() / double(forms::print::kPageHeight);
    const ZXing::Results results = qxtest::ReadSheetBarcodes(sheet);
    // A read barcode lies inside an area of its kind.
    auto inside = [&](const ZXing::Result& r, const QRect& area) {
      const QRectF a(area.x() * fx, area.y() * fy, area.width() * fx, area.height() * fy);
      const auto& q = r.position();
      for (const auto& pt : {q.topLeft(), q.topRight(), q.bottomLeft(), q.bottomRight()})
        if (!a.adjusted(-2, -2, 2, 2).contains(QPointF(pt.x, pt.y))) return false;
      return true;
    };
    for (const auto& a : areas) {
      if (a.kind == forms::MarkArea::SheetMark || (a.kind == forms::MarkArea::Reference && !reference)) continue;
      const bool linear = a.kind != forms::MarkArea::DotCode;
      const bool read = std::any_of(results.begin(), results.end(), [&](const ZXing::Result& r) {
        return (r.format() == ZXing::BarcodeFormat::Code128) == linear && inside(r, a.rect);
      });
      EXPECT_TRUE(read) << "no barcode read in the area of kind " << a.kind << " (" << results.size() << " read)";
    }
    for (const ZXing::Result& r : results)
      EXPECT_TRUE(std::any_of(areas.begin(), areas.end(), [&](const auto& a) { return inside(r, a.rect); }))
          << "a barcode outside the areas: " << r.text();
    ExpectMarksClearAndInside(sheet, areas);
    // The page as printed, without its marks: blank wherever a mark goes.
    if (!pagesLookedAt.insert(page).second) continue;
    std::unique_ptr<forms::CFormView> view(forms::CreatePageView(d, job.kind, page));
    ASSERT_TRUE(view && view->Create());
    ExpectAreasBlankOnThePrintedPage(*view, areas);
  }
}

#endif

#if defined(QX_HAVE_ZXING)

using qxtest::ReadSheetCodes;

using qxtest::SheetCodes;

#endif

// The first sheet of the open declaration leaves free the areas of all four dot-code symbols and
// of its other marks: inside the sheet, clear of each other, and blank in the page as printed
// (`image` keeps the page drawn, to look at).
void ExpectEveryDotCodeSymbolItsOwnArea(app::CDeclarationDocument& d, int kind, int page, bool spouse,
                                        const std::string& image) {
  const auto areas = forms::SheetMarkAreas(kind, page, false, forms::print::kDotCodeSymbols, spouse);
  std::vector<QRect> dots;
  for (const auto& a : areas) {
    EXPECT_TRUE(QRect(0, 0, forms::print::kPageWidth, forms::print::kPageHeight).contains(a.rect)) << a.kind;
    if (a.kind == forms::MarkArea::DotCode) dots.push_back(a.rect);
  }
  ASSERT_EQ(dots.size(), 4u);
  for (std::size_t i = 0; i < areas.size(); ++i)
    for (std::size_t j = i + 1; j < areas.size(); ++j)
      EXPECT_FALSE(areas[i].rect.intersects(areas[j].rect))
          << "areas of kind " << areas[i].kind << " and " << areas[j].kind << " overlap";
  std::unique_ptr<forms::CFormView> view(forms::CreatePageView(d, kind, page));
  ASSERT_TRUE(view && view->Create());
  ExpectAreasBlankOnThePrintedPage(*view, areas).save(QString::fromStdString(image));
}

// The dot code of a printed form-100 declaration read back from the sheet: its PDF417 symbols,
// joined in their order and unpacked, are the filing record the program built for the print; the
// identification barcode reads as its digits.
TEST_F(WiringTest, ThePrintedDotCodeReadsBackAsTheFilingRecord) {
#if !defined(QX_HAVE_ZXING)
  GTEST_SKIP() << "no barcode reader library to read the sheet back";
#else
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  // The church choice marked: the dot code carries it.
  f100::family::ChurchTaxBox(doc::kDeclarant).set(f100::record(Block(), f100::Family), 1);
  const std::string path = (data.Path() / "renta.pdf").string();
  script.push_back(MemberProposed());
  ASSERT_GT(PrintToPdf(path), 0u);
  const std::string expected = Current()->DotCodeText(2);
  ASSERT_GT(expected.size(), 35u);
  EXPECT_EQ(expected[35], 'P');

  const QImage page = qxtest::SheetImage(path, (data.Path() / "sheet1").string());
  if (page.isNull()) GTEST_SKIP() << "no PDF rasteriser (pdftoppm) to read the sheet back";
  const SheetCodes codes = ReadSheetCodes(page);
  const std::vector<std::string>& linear = codes.linear;
  ASSERT_GT(codes.symbols, 0) << "no dot code found on the first sheet";
  const std::string& record = codes.dotCode;
  const std::optional<forms::packed::Unpacked> unpacked = forms::packed::UnpackBarcodeRecord(record);
  ASSERT_TRUE(unpacked.has_value()) << codes.symbols << " symbols, " << record.size() << " bytes";
  EXPECT_EQ(unpacked->form, 100);
  EXPECT_EQ(unpacked->nif, "12345678Z");
  EXPECT_EQ(unpacked->text, expected);
  EXPECT_EQ(unpacked->text.substr(LayoutPlace("Z61"), 2), "X ") << "the church and social-purposes choice";

  bool identification = false;
  for (std::string t : linear) {
    t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == '(' || c == ')' || c == '\x1d'; }), t.end());
    if (t.rfind("9001000000" "12345678Z", 0) == 0) identification = true;
  }
  EXPECT_TRUE(identification) << linear.size() << " linear barcodes read";

  // The payment document (page 217) carries the payment barcode the declaration built.
  forms::PrintJob job;
  job.kind = 2;
  job.pages = forms::PagesInUse(*Current(), 2);
  const auto planned = forms::PlannedSheets(job);
  const auto at = std::find_if(planned.begin(), planned.end(), [](const auto& p) { return p.page == 217; });
  ASSERT_NE(at, planned.end());
  const QImage paymentSheet =
      qxtest::SheetImage(path, (data.Path() / "sheet217").string(), static_cast<int>(at - planned.begin()) + 1);
  ASSERT_FALSE(paymentSheet.isNull());
  const auto& area = dynamic_cast<doc::CRentaDoc&>(Current()->Document()).BarcodeArea();
  const std::string paymentText(area.data(), ::strnlen(area.data(), area.size()));
  ASSERT_EQ(paymentText.substr(0, 5), "90558");
  bool payment = false;
  for (std::string t : ReadSheetCodes(paymentSheet).linear) {
    t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == '(' || c == ')' || c == '\x1d'; }), t.end());
    if (t == paymentText) payment = true;
  }
  EXPECT_TRUE(payment) << "the payment barcode " << paymentText;
#endif
}

// The printed sheets of an income-tax declaration, every copy: the barcodes read from the whole
// sheet and lie clear of the page's boxes and labels (the wealth tax's: its identified declaration
// below).
TEST_F(WiringTest, EveryPrintedIncomeBarcodeIsReadableAndClearOfThePage) {
#if !defined(QX_HAVE_ZXING)
  GTEST_SKIP() << "no barcode reader library to read the sheets back";
#else
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  const std::string income = (data.Path() / "renta-marcas.pdf").string();
  script.push_back(MemberProposed());
  ASSERT_GT(PrintToPdf(income), 0u);
  ExpectMarksReadableAndFree(*Current(), income, (data.Path() / "r").string(), false);
#endif
}

// Page 1's change-of-address and first-declaration marks (boxes 14, 15 and the spouse's 39, 40)
// read the same on paper as on screen: the printed page binds the same fields under the same
// names and captions, and the printed sheet says so.
TEST_F(WiringTest, PageOnesAddressAndFirstDeclarationMarksReadAlikeOnScreenAndPaper) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  std::unique_ptr<forms::CFormView> screen(forms::CreatePageView(*Current(), 2, 201));
  std::unique_ptr<forms::CFormView> paper(forms::CreatePageView(*Current(), 2, 220));
  ASSERT_TRUE(screen && screen->Create());
  ASSERT_TRUE(paper && paper->Create());
  paper->SetPrinting(true);
  auto find = [](forms::CFormView& view, int number) -> CBoxField* {
    for (int i = 0; i < view.GetBoxCount(); ++i)
      if (view.GetBox(i)->IndNumero == number) return view.GetBox(i);
    return nullptr;
  };
  for (const int number : {14, 15, 39, 40}) {
    SCOPED_TRACE(testing::Message() << "box " << number);
    CBoxField* shown = find(*screen, number);
    CBoxField* printed = find(*paper, number);
    ASSERT_TRUE(shown && printed);
    EXPECT_EQ(printed->Identifica, shown->Identifica);
    EXPECT_EQ(printed->Bound(), shown->Bound()) << "the same field";
    EXPECT_EQ(printed->TypeLetter(), shown->TypeLetter());
  }

  const std::string pdf = (data.Path() / "pagina1.pdf").string();
  script.push_back(MemberProposed());
  ASSERT_GT(PrintToPdf(pdf), 0u);
  forms::PrintJob job;
  job.kind = 2;
  job.pages = forms::PagesInUse(*Current(), 2);
  const auto planned = forms::PlannedSheets(job);
  const auto first = std::find_if(planned.begin(), planned.end(), [](const auto& p) { return p.page == 220; });
  ASSERT_NE(first, planned.end());
  const QString text = PdfSheetText(pdf, static_cast<int>(first - planned.begin()) + 1);
  if (text.isEmpty()) GTEST_SKIP() << "no PDF text extractor (pdftotext)";
  EXPECT_GE(text.count(QStringLiteral("Cambio de domicilio")), 2) << "the declarant's and the spouse's";
  EXPECT_GE(text.count(QString::fromUtf8("Primera declaración")), 2);
  EXPECT_FALSE(text.contains(QStringLiteral("Contacto"))) << "no phone-contact marks on these fields";
}

// A member with a spouse: the summary sheet carries the spouse's identification barcode as well,
// read from the whole sheet in its own area clear of the page; the sheet mark is drawn.
TEST_F(WiringTest, TheSummarySheetOfAMemberWithASpouseCarriesTheSpousesBarcode) {
#if !defined(QX_HAVE_ZXING)
  GTEST_SKIP() << "no barcode reader library to read the sheets back";
#else
  namespace fam = f100::family;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  ReopenAsCouple([](std::uint8_t* block) {
    std::uint8_t* family = f100::record(block, f100::Family);
    fam::HolderNif(doc::kSpouse - 1).set(family, "87654321X");
    for (std::size_t h : {std::size_t{0}, std::size_t{doc::kDeclarant - 1}}) {
      fam::SpouseNif(h).set(family, "87654321X");
      fam::SpouseSurname1(h).set(family, "MARTIN");
      fam::SpouseSurname2(h).set(family, "RUIZ");
      fam::SpouseGivenName(h).set(family, "EVA");
    }
  });
  ASSERT_NE(Current(), nullptr);
  const std::string pdf = (data.Path() / "conyuge.pdf").string();
  script.push_back(MemberProposed());
  ASSERT_GT(PrintToPdf(pdf), 0u);
  ExpectMarksReadableAndFree(*Current(), pdf, (data.Path() / "c").string(), true);
  auto& renta = dynamic_cast<doc::CRentaDoc&>(Current()->Document());
  const char mark = renta.SheetMarkChar();
  const QImage first = qxtest::SheetImage(pdf, (data.Path() / "c-marca").string(), 1);
  if (mark != ' ' && !first.isNull()) {
    const QRect area = forms::print::SheetMarkArea();
    const double fx = first.width() / double(forms::print::kPageWidth), fy = first.height() / double(forms::print::kPageHeight);
    int dark = 0;
    for (int y = int(area.top() * fy); y < int(area.bottom() * fy); ++y)
      for (int x = int(area.left() * fx); x < int(area.right() * fx); ++x)
        if (qGray(first.pixel(x, y)) < 128) ++dark;
    EXPECT_GT(dark, 0) << "the sheet mark '" << mark << "' beside the dot code";
  }
#endif
}

// The summary sheet of a member with a spouse leaves free the areas of all four dot-code symbols:
// inside the sheet, clear of each other and of the spouse's barcode, and blank in the page as
// printed.
TEST_F(WiringTest, TheSummarySheetLeavesEveryDotCodeSymbolItsOwnArea) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  ExpectEveryDotCodeSymbolItsOwnArea(*Current(), 2, 222, true, (data.Path() / "resumen.png").string());
}

// The wealth tax's first sheet likewise: its sections lie above and below the band of the third
// and fourth symbols, clear of the identification barcode and the first two.
TEST_F(WiringTest, TheWealthTaxFirstSheetLeavesEveryDotCodeSymbolItsOwnArea) {
  ASSERT_TRUE(Run({NewWealthTax(kWealth)}));
  ExpectEveryDotCodeSymbolItsOwnArea(*Current(), 3, 301, false, (data.Path() / "patrimonio1.png").string());
}

// A wealth-tax declaration whose asset rows fill its section pages: its filing record needs more
// than two dot-code symbols. Each symbol prints in its own blank area of the first sheet and
// reads back from it; joined and unpacked, the symbols are the record the program built.
TEST_F(WiringTest, AWealthTaxDeclarationWithManyRowsPrintsEveryDotCodeSymbolReadably) {
#if !defined(QX_HAVE_ZXING)
  GTEST_SKIP() << "no barcode reader library to read the sheet back";
#else
  ASSERT_TRUE(Run({NewWealthTax(kWealth)}));
  std::uint8_t* block = Block();
  std::uint8_t* personal = f714::record(block, f714::Personal);
  f714::personal::Nif.set(personal, "12345678Z");
  f714::personal::Surname1.set(personal, "GARCIA");
  f714::personal::Surname2.set(personal, "LOPEZ");
  f714::personal::GivenName.set(personal, "ANA");
  // Every row of page 2 (sections A and B): texts of their own (little for the packing to share)
  // and an amount. One such page needs three or four symbols; two need more than four.
  constexpr int kFilledPage = 302;
  std::uint32_t seed = 714;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  {
    std::unique_ptr<forms::CFormView> page(forms::CreatePageView(*Current(), 3, kFilledPage));
    ASSERT_TRUE(page && page->Create());
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
    for (int i = 0; i < page->GetBoxCount(); ++i) {
      CBoxField& box = *page->GetBox(i);
      if (!box.IsBound() || box.SoloLectur || box.PintarEn == 2) continue;
      std::vector<std::uint8_t> value;
      if (box.TypeLetter() == 'S') {
        for (int c = 0; c < box.width; ++c) value.push_back(static_cast<std::uint8_t>(kLetters[next() % 37]));
      } else if (box.TypeLetter() == 'F') {
        value.resize(8);
        blocks::F64{0}.set(value.data(), 1000.0 + next() * 3.0 + (next() % 100) / 100.0);
      }
      FillField(Current()->Document().Model(), box, value);
    }
  }
  testfix::AnnounceAll(Current()->Document().Model());

  const std::string pdf = (data.Path() / "filas.pdf").string();
  // Page 1, page 2 (its rows), pages 9 and 10, and the payment document.
  ASSERT_EQ(PrintToPdf(pdf), SheetsCounted(714, 6));
  auto& d714 = dynamic_cast<doc::C714Doc&>(Current()->Document());
  const std::string expected = Current()->DotCodeText(0);
  const forms::packed::BuildResult packed = forms::packed::BuildPackedBarcodeRecord(expected, 714, "12345678Z");
  const int pieces = d714.DotCodePieceCount();
  // The fixture is fixed (its own seeded letters), so its record needs a known count of symbols:
  // all four the sheet has room for.
  EXPECT_EQ(pieces, forms::print::kDotCodeSymbols)
      << "a record of " << expected.size() << " characters packs into " << packed.record.size() << " bytes";
  EXPECT_NE(expected.find("<P" + std::to_string(kFilledPage)), std::string::npos) << "the record carries the page";

  const QImage sheet = qxtest::SheetImage(pdf, (data.Path() / "filas1").string());
  if (sheet.isNull()) GTEST_SKIP() << "no PDF rasteriser (pdftoppm) to read the sheet back";
  const SheetCodes codes = ReadSheetCodes(sheet);
  EXPECT_EQ(codes.symbols, pieces) << "every symbol read from the whole sheet";
  EXPECT_TRUE(codes.dotCode == packed.record) << "read " << codes.dotCode.size() << " bytes of " << packed.record.size();
  const std::optional<forms::packed::Unpacked> unpacked = forms::packed::UnpackBarcodeRecord(codes.dotCode);
  ASSERT_TRUE(unpacked.has_value()) << codes.symbols << " symbols, " << codes.dotCode.size() << " bytes";
  EXPECT_EQ(unpacked->form, 714);
  EXPECT_EQ(unpacked->nif, "12345678Z");
  EXPECT_EQ(unpacked->text, expected);
  ExpectMarksReadableAndFree(*Current(), pdf, (data.Path() / "f").string(), false);
#endif
}

// Every printed form-100 sheet names the member printed and its copy, whole: the NIF and the name
// in its header and the copy label of its copy in the printing language.
TEST_F(WiringTest, EveryPrintedIncomeSheetCarriesTheHolderAndTheWholeCopyLabel) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  const std::string pdf = (data.Path() / "renta-cabecera.pdf").string();
  {
    std::uint8_t* family = f100::record(Block(), f100::Family);
    const std::size_t h = doc::kDeclarant - 1;
    f100::family::HolderSurname1(h).set(family, "GARCIA");
    f100::family::HolderSurname2(h).set(family, "LOPEZ");
    f100::family::HolderGivenName(h).set(family, "ANA");
  }
  script.push_back(MemberProposed());
  ASSERT_GT(PrintToPdf(pdf), 0u);
  if (PdfSheetText(pdf, 1).isEmpty()) GTEST_SKIP() << "no PDF text extractor (pdftotext)";
  auto& renta = dynamic_cast<doc::CRentaDoc&>(Current()->Document());
  renta.FillHeaderIdentification();
  const std::string header = renta.HeaderIdentification();
  QString name = QString::fromLatin1(header.substr(9, 48).c_str()).trimmed();
  ASSERT_FALSE(name.isEmpty());
  EXPECT_EQ(name.toStdString(), "GARCIA LOPEZ, ANA");
  const QString surname = QStringLiteral("GARCIA");
  const std::string reference = renta.GetReferenceText(doc::kDeclarant - 1);
  ASSERT_FALSE(reference.empty());
  forms::PrintJob job;
  job.kind = 2;
  job.pages = forms::PagesInUse(*Current(), 2);
  const auto planned = forms::PlannedSheets(job);
  for (std::size_t i = 0; i < planned.size(); ++i) {
    const int page = planned[i].page;
    SCOPED_TRACE(testing::Message() << "sheet " << i + 1 << ", page " << page);
    const QString text = PdfSheetText(pdf, static_cast<int>(i) + 1).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("12345678Z"))) << text.toStdString();
    EXPECT_TRUE(text.contains(surname, Qt::CaseInsensitive)) << surname.toStdString() << " in " << text.toStdString();
    const QString label = QString::fromLatin1(forms::print::CopyLabelText(planned[i].copyKind, 'e').c_str());
    EXPECT_TRUE(text.contains(label)) << label.toStdString();
    if (page == 217) {
      EXPECT_TRUE(text.contains(QString::fromStdString(reference))) << "the reference code";
    }
  }
}

// A member whose result is the result record's by the second result flag alone (a complementary
// return's special case without its first mark) gets one result wherever it is handed out: the
// summary sheet prints the figure the filing file files, not section N's copy.
TEST_F(WiringTest, TheSummarySheetPrintsTheResultTheFilingFiles) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  {
    std::uint8_t* block = testfix::RawBlock(Current()->Document()).data();
    std::uint8_t* family = f100::record(block, f100::Family);
    f100::family::ResultSelection1(doc::kDeclarant).set(family, 0);
    f100::family::ResultSelection2(doc::kDeclarant).set(family, 1);
    // What the complemented return paid: the result record's figure is this return's net of it, a
    // refund, into the declarant's account.
    f100::result::PaidBefore.set(f100::record(block, f100::Result), doc::kDeclarant - 1, 700.25);
    const f100::payment::Account refund = f100::payment::Account3(doc::kDeclarant);
    std::uint8_t* q = f100::record(block, f100::SectionQ);
    refund.entity.set(q, "2038");
    refund.branch.set(q, "5810");
    refund.control.set(q, "26");
    refund.number.set(q, "6000123456");
    testfix::AnnounceAll(Current()->Document().Model());
  }
  Trigger(ID_FILE_SAVE);  // saved, calculated
  // The figure the tax office receives: 13 places, hundredths, "N" first when negative.
  const std::string resul = FilingFileBuilt(doc::kDeclarant).substr(LayoutPlace("BF_RESUL"), 13);
  ASSERT_EQ(resul.size(), 13u);
  const bool negative = resul[0] == 'N';
  const long long hundredths = std::stoll(negative ? resul.substr(1) : resul);
  ASSERT_NE(hundredths, 0) << "the result record's figure is filed: " << resul;
  // As a page prints an amount: thousands with ".", hundredths after ",".
  const std::string digits = std::to_string(hundredths / 100);
  std::string units;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) units += '.';
    units += digits[i];
  }
  const std::string cents = std::to_string(100 + hundredths % 100).substr(1);
  const QString printed = QString::fromStdString((negative ? "-" : "") + units + "," + cents);

  const std::string pdf = (data.Path() / "resultado.pdf").string();
  script.push_back(MemberProposed());
  ASSERT_GT(PrintToPdf(pdf), 0u);
  if (PdfSheetText(pdf, 1).isEmpty()) GTEST_SKIP() << "no PDF text extractor (pdftotext)";
  forms::PrintJob job;
  job.kind = 2;
  job.pages = forms::PagesInUse(*Current(), 2);
  const auto planned = forms::PlannedSheets(job);
  int summaries = 0;
  for (std::size_t i = 0; i < planned.size(); ++i) {
    if (planned[i].page != 222) continue;
    ++summaries;
    const QString text = PdfSheetText(pdf, static_cast<int>(i) + 1).simplified();
    EXPECT_TRUE(text.contains(printed)) << printed.toStdString() << " on sheet " << i + 1 << ": " << text.toStdString();
  }
  EXPECT_GT(summaries, 0) << "a summary sheet printed";
}

// A wealth-tax declaration identified on its first page as a user types it: the NIF, the names
// and the real-obligation mark. The other pages' headers show the composed name; the mark takes
// the exempt minimum out of the liquidation, which is the calculation library's on the same data;
// the print keeps the identification code and the payment barcode text the sheets show.
TEST_F(WiringTest, AWealthTaxDeclarationIdentifiedOnItsFirstPageIsLiquidatedAndPrinted) {
  namespace sec = f714::sections;
  ASSERT_TRUE(Run({NewWealthTax(kWealth)}));
  std::uint8_t* block = Block();
  // The identification is typed below, into a first page that holds none yet.
  for (const blocks::Text& typed : {f714::personal::Nif, f714::personal::Surname1, f714::personal::Surname2,
                                    f714::personal::GivenName})
    typed.clear(f714::record(block, f714::Personal), '\0');
  std::vector<std::uint8_t> expected(block, block + f714::kBlockSize);
  forms::CFormView* page = Current()->View();
  ASSERT_EQ(page->GetPageCode(), 301);
  const auto click = [&](int position) {
    forms::CFormView* v = Current()->View();
    ASSERT_TRUE(qxtest::ClickPageBox(*v, position - 1, v->GetBox(position - 1)->Area().center()));
    ASSERT_EQ(v->EditedBox(), position - 1);
  };
  click(4);
  for (const char* text : {"12345678Z", "GARCIA", "LOPEZ", "ANA"}) {
    QTest::keyClicks(page->Editor(), QString::fromLatin1(text));
    QTest::keyClick(page->Editor(), Qt::Key_Tab);
  }
  ASSERT_EQ(page->EditedBox(), 7) << "the NIF accepted, the editor went on through the names";
  click(1);
  QTest::keyClicks(page->Editor(), QStringLiteral("X"));
  QApplication::processEvents();
  const std::uint8_t* personal = f714::record(block, f714::Personal);
  EXPECT_EQ(personal[81], 1);
  EXPECT_EQ(page->GetBox(36)->SoloLectur, 1) << "no region code under the real obligation";
  // The country of residence the real obligation asks for.
  click(2);
  QTest::keyClicks(Current()->View()->Editor(), QStringLiteral("250"));
  QTest::keyClick(Current()->View()->Editor(), Qt::Key_Tab);
  QApplication::processEvents();

  ASSERT_TRUE(Run({ShowPage(2, 302)}));
  page = Page();
  page->GetBox(1)->UpdateText();
  EXPECT_EQ(page->GetBox(1)->displayText.trimmed(), QStringLiteral("GARCIA LOPEZ, ANA"));
  click(119);
  QTest::keyClicks(page->Editor(), QStringLiteral("CUENTA"));
  QTest::keyClick(page->Editor(), Qt::Key_Tab);
  QTest::keyClicks(page->Editor(), QStringLiteral("900000"));
  QTest::keyClick(page->Editor(), Qt::Key_Tab);
  QApplication::processEvents();

  // The library on the same data.
  std::uint8_t* p = f714::record(expected.data(), f714::Personal);
  std::memcpy(p, personal, f714::Personal.size);
  std::uint8_t* s = f714::record(expected.data(), f714::Summary);
  sec::B.table.amount(0).set(f714::record(expected.data(), sec::B.record), 900000.0);
  Calculos714DP(p);
  Calculos714B(f714::record(expected.data(), sec::B.record), -1, s);
  Calculos714B(f714::record(expected.data(), sec::B.record), 0, s);
  Calculos714LI(s, p, -1);
  Calculos714LI(s, p, 0);
  Calculos714DI(f714::record(expected.data(), f714::Result), s);
  EXPECT_EQ(blocks::F64{176}.get(s), 0.0) << "no exempt minimum";
  ASSERT_GT(f714::summary::Result.get(s), 0.0);
  const std::uint8_t* shown = f714::record(block, f714::Summary);
  for (std::size_t at = 0; at <= f714::summary::Result.off; at += 8)
    EXPECT_EQ(std::memcmp(shown + at, s + at, 8), 0) << "Form714Summary +" << at;

  // Page 1, page 2 (the account), pages 9 and 10, and the payment document.
  EXPECT_EQ(PrintToPdf((data.Path() / "identificado.pdf").string()), SheetsCounted(714, 6));
  auto& d714 = dynamic_cast<doc::C714Doc&>(Current()->Document());
  std::string code = forms::CNameCode("GARCIA LOPEZ ANA", "12345678Z").GetCode();
  code.erase(std::remove(code.begin(), code.end(), '-'), code.end());
  EXPECT_EQ(std::string(d714.PrintSheetState().identificationCode.data()), code);
  EXPECT_EQ(std::string(d714.BarcodeArea().data(), 6), "905580") << "a payment";
  EXPECT_EQ(d714.PrintSheetState().copyLabel[0], 0) << "the label goes with the print";
#if defined(QX_HAVE_ZXING)
  ExpectMarksReadableAndFree(*Current(), (data.Path() / "identificado.pdf").string(), (data.Path() / "p").string(),
                             false);
#endif
}

// A wealth-tax return too large for the four symbols of the dot code prints them with the overflow
// mark "+", and the user is told, once for the whole print, that the paper does not carry all of it.
TEST_F(WiringTest, AReturnTooLargeForTheDotCodeIsToldThatThePaperDoesNotCarryItWhole) {
  ASSERT_TRUE(Run({NewWealthTax(kWealth)}));
  std::uint8_t* personal = f714::record(Block(), f714::Personal);
  f714::personal::Nif.set(personal, "12345678Z");
  f714::personal::Surname1.set(personal, "GARCIA");
  f714::personal::GivenName.set(personal, "ANA");
  // Every row of pages 2 and 3 with texts of its own: more than four symbols' worth.
  std::uint32_t seed = 714;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  for (int code : {302, 303}) {
    std::unique_ptr<forms::CFormView> page(forms::CreatePageView(*Current(), 3, code));
    ASSERT_TRUE(page && page->Create());
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
    for (int i = 0; i < page->GetBoxCount(); ++i) {
      CBoxField& box = *page->GetBox(i);
      if (!box.IsBound() || box.SoloLectur || box.PintarEn == 2) continue;
      std::vector<std::uint8_t> value;
      if (box.TypeLetter() == 'S') {
        for (int c = 0; c < box.width; ++c) value.push_back(static_cast<std::uint8_t>(kLetters[next() % 37]));
      } else if (box.TypeLetter() == 'F') {
        value.resize(8);
        blocks::F64{0}.set(value.data(), 1000.0 + next() * 3.0 + (next() % 100) / 100.0);
      }
      FillField(Current()->Document().Model(), box, value);
    }
  }
  testfix::AnnounceAll(Current()->Document().Model());
  messages.clear();
  // Page 1, pages 2 and 3 (their rows), pages 9 and 10, and the payment document.
  ASSERT_EQ(PrintToPdf((data.Path() / "grande.pdf").string()), SheetsCounted(714, 7));
  auto& d714 = dynamic_cast<doc::C714Doc&>(Current()->Document());
  EXPECT_EQ(d714.DotCodePieceCount(), forms::print::kDotCodeSymbols + 1);
  EXPECT_EQ(d714.SheetMarkChar(), '+');
  const QString told = platform::LoadString(96210);
  ASSERT_FALSE(told.isEmpty());
  EXPECT_EQ(std::count_if(messages.begin(), messages.end(), [&](const app::ShellMessage& m) { return m.text == told; }), 1)
      << "once, though three copies carry the first page";
}

}  // namespace
}  // namespace apptest::wiring
