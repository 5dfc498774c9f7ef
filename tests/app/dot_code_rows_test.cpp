// A declaration whose rows run over continuation sheets, printed through the program: the dot code
// of its first sheet carries the record of every sheet, in as many symbols as that takes, and the
// record is the member's whoever the window shows.
#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#if defined(QX_HAVE_ZXING)
#include <ZXing/ReadBarcode.h>
#endif

#include "annex/tipo_captura_datos_dlg.h"
#include "app/declaration_document.h"
#include "app/program_assembly.h"
#include "app_fixture.h"
#include "blocks/family_entries.h"
#include "checks/avisos_model.h"
#include "ui/avisos_errores_dlg.h"
#include "blocks/form100.h"
#include "blocks/form100_e4.h"
#include "blocks/form100_g1.h"
#include "blocks/form100_g3.h"
#include "blocks/form100_g4.h"
#include "data/doc/overflow_warning.h"
#include "data/store/index_controller.h"
#include "data/store/store.h"
#include "data/doc/renta_doc.h"
#include "forms/print/barcodes.h"
#include "forms/print/declaration_print.h"
#include "forms/print/member_selection_dlg.h"
#include "forms/print/packed_record.h"
#include "forms/view/form_views.h"
#include "print_steps.h"
#include "scripted_program.h"
#include "support/sheet_codes.h"
#include "support/ui_helpers.h"
#include "ui/lista_edit.h"
#include "ui/store/store_dialogs.h"
#include "ui/owner_draw_button.h"
#include "wizards/comprobacion_dlg.h"
#include "wizards/datos_fam.h"
#include "wizards/datos_fiscales_dlg148.h"
#include "support/model_access.h"

namespace {

using namespace app;
namespace sid = store::index_id;

const std::string kName = "RUIZ GIL ANA";

class DotCodeRowsTest : public apptest::ScriptedProgramTest {
 protected:
  // Starts the program on a new income-tax declaration of a single declarant.
  void StartOnNewDeclaration() { StartIncomeTax(kName); }

  // The open declaration made a joint one of a married couple, saved, closed and opened again
  // from the index; `more` writes the rest of its data first.
  void ReopenAsCouple(const std::function<void(std::uint8_t* block)>& more) {
    std::uint8_t* block = Block();
    f100::personal::DeclarationMode.set(f100::record(block, f100::Personal), 1);
    f100::family::CommunityCodeCopy(doc::kSpouse - 1).set(f100::record(block, f100::Family), "01");
    more(block);
    Reopen(kName);
  }

  // Rows of the declarant on pages whose areas go on over continuation sheets: five business
  // activities (page 204), fifteen funds and fifteen transfers (page 207), fifteen short-term
  // gains (page 208). The amounts and the funds' NIFs vary so the packed record stays long.
  void FillManyRows(std::uint8_t holder) { FillManyRows(Block(), holder); }
  static void FillManyRows(std::uint8_t* b, std::uint8_t holder) {
    std::uint32_t seed = 20031;
    const auto next = [&seed] {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 8) & 0xFFFFFFu;
    };
    const auto amount = [&] { return static_cast<double>(next() % 9000000u + 100000u) / 100.0; };
    namespace e4 = f100::sec_e4;
    for (int i = 0; i < 5; ++i) {
      std::uint8_t* rec = b + f100::SectionE4.offset + static_cast<std::size_t>(i) * e4::kRowSize;
      rec[0] = holder;
      e4::Epigraph.set(rec, "642.4");
      e4::Activity.set(rec, 40 + i);
      std::uint8_t* m = rec + e4::kModules;
      m[0] = 3;
      e4::module::ShortName.set(m, "Personal no asalariado");
      e4::module::Description15.set(m, "Personas");
      e4::module::AmountPerUnit.set(m, 100.0);
    }
    namespace g1 = f100::sec_g1;
    std::uint8_t* funds = f100::record(b, f100::SectionG1);
    for (int i = 0; i < g1::kRows; ++i) {
      std::uint8_t* r = funds + g1::kRowSize * static_cast<std::size_t>(i);
      g1::Holder.set(r, holder);
      char nif[10];
      std::snprintf(nif, sizeof nif, "A%08u", static_cast<unsigned>(next() % 100000000u));
      std::memcpy(r + g1::Holder.off + 1, nif, 9);
      for (const blocks::F64& f : {g1::ShortTermGain, g1::ShortTermLoss, g1::LongTermGain, g1::LongTermLoss,
                                   g1::ShortTermValue1, g1::ShortTermValue2, g1::LongTermValue1, g1::LongTermValue2})
        f.set(r, amount());
    }
    namespace g3 = f100::sec_g3;
    std::uint8_t* transfers = f100::record(b, f100::SectionG3);
    for (int i = 0; i < g3::kRows; ++i) {
      std::uint8_t* r = transfers + g3::kRowSize * static_cast<std::size_t>(i);
      g3::Holder.set(r, holder);
      g3::AssetKind.set(r, '1');
      for (const blocks::F64& f : {g3::TransferValue, g3::TransferAmount, g3::TransferExpenses, g3::CollectedInYear,
                                   g3::Reinvested, g3::OutstandingLoan, g3::AcquisitionValue, g3::AcquisitionAmount,
                                   g3::AcquisitionExpenses, g3::Amortisation})
        f.set(r, amount());
    }
    namespace g4 = f100::sec_g4;
    std::uint8_t* gains = f100::record(b, f100::SectionG4);
    for (int i = 0; i < g4::AmountList::kRows; ++i) {
      g4::ListA.holder(i).set(gains, holder);
      // The amount counted is given with the gain, as the page asks for both.
      const double gain = amount();
      g4::ListA.amount(i).set(gains, gain);
      g4::ListA.counted(i).set(gains, gain);
    }
  }

  // The sheets a print draws of page `page` for the member shown: the page and its continuation
  // sheets, selected as the print selects them.
  int PrintedSheets(int page) {
    std::unique_ptr<forms::CFormView> view(forms::CreatePageView(*Current(), 2, page));
    if (!view || !view->Create()) return 0;
    view->SetPrinting(true);
    forms::CPageBoxList* list = view->BoxList();
    if (!list || !list->SelectSheet(1, 1)) return 1;
    int sheets = 1;
    while (sheets < 9 && list->SelectSheet(sheets + 1, 1)) ++sheets;
    return sheets;
  }

};

// The pages a record opens, in order ("201", "204", "204", ...).
std::vector<std::string> OpenedPages(const std::string& record) {
  std::vector<std::string> pages;
  for (std::size_t at = record.find("<P"); at != std::string::npos; at = record.find("<P", at + 1))
    pages.push_back(record.substr(at + 2, 3));
  return pages;
}

// Every continuation sheet the print draws is in the record and in the filing file written through
// its dialog; the record fills three symbols or more, each in its own area of the summary sheet,
// and the symbols read back, joined in their order, are the record the program built; the piece
// count kept is the number of symbols.
TEST_F(DotCodeRowsTest, ADeclarationOfManyRowsFilesEverySheetInTheDotCode) {
  StartOnNewDeclaration();
  ASSERT_NE(Current(), nullptr);
  FillManyRows(doc::kDeclarant);
  testfix::AnnounceAll(Current()->Document().Model());
  Current()->Document().Calculate(1);
  const std::string pdf = (data.Path() / "filas.pdf").string();
  ASSERT_GT(PrintToPdf(pdf), 0u);

  const std::string built = Current()->DotCodeText(doc::kDeclarant);
  ASSERT_GT(built.size(), 35u);
  EXPECT_EQ(built[35], 'P');
  // Each page the record holds, as often as the print draws it; the sheet list names them.
  const std::vector<std::string> opened = OpenedPages(built);
  std::map<std::string, int> times;
  for (const std::string& p : opened) ++times[p];
  struct Case {
    int page, sheets;
  };
  for (const Case& c : {Case{204, 3}, Case{207, 5}, Case{208, 5}}) {
    EXPECT_EQ(PrintedSheets(c.page), c.sheets) << "page " << c.page << " as printed";
    EXPECT_EQ(times[std::to_string(c.page)], c.sheets) << "page " << c.page << " in the record";
  }
  std::string sheetList;
  for (const std::string& p : opened) {
    sheetList += '0';
    sheetList.append(p, 1, 2);
  }
  EXPECT_NE(built.substr(0, built.find("\r\n")).find(sheetList + "FIN"), std::string::npos)
      << "the sheet list of the header: " << sheetList;

  // The filing file written through the filing dialog holds the same pages.
  const std::string filedPath = (data.Path() / "filas.100").string();
  script.push_back(apptest::MemberProposed());
  script.push_back(apptest::AfterPrintQuestions(
      script, [filedPath](QDialog& files) { return apptest::FillFilingDialog(files, filedPath, false); }));
  Trigger(ID_FILE_SEND);
  std::ifstream in(filedPath, std::ios::binary);
  const std::string filed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(OpenedPages(filed), opened);

  const int pieces = dynamic_cast<doc::CRentaDoc&>(Current()->Document()).DotCodePieceCount();
  // The rows are fixed (their own seeded texts), so the record needs a known count of symbols.
  EXPECT_EQ(pieces, 3) << "the record needs a third symbol, not a fourth";

#if !defined(QX_HAVE_ZXING)
  GTEST_SKIP() << "no barcode reader library to read the sheet back";
#else
  const QImage sheet = qxtest::SheetImage(pdf, (data.Path() / "hoja1").string());
  if (sheet.isNull()) GTEST_SKIP() << "no PDF rasteriser (pdftoppm) to read the sheet back";
  const ZXing::Results results = qxtest::ReadSheetBarcodes(sheet, ZXing::BarcodeFormat::PDF417);
  struct Piece {
    int index;
    std::string bytes;
  };
  std::vector<Piece> read;
  const auto areas = forms::SheetMarkAreas(2, 222, false, pieces, false);
  std::vector<QRect> symbolAreas;
  for (const auto& a : areas)
    if (a.kind == forms::MarkArea::DotCode) symbolAreas.push_back(a.rect);
  ASSERT_EQ(symbolAreas.size(), static_cast<std::size_t>(pieces));
  const double fx = sheet.width() / double(forms::print::kPageWidth), fy = sheet.height() / double(forms::print::kPageHeight);
  std::vector<int> areaUsed(symbolAreas.size(), 0);
  for (const ZXing::Result& r : results) {
    const ZXing::ByteArray& b = r.bytes();
    read.push_back({r.sequenceIndex(), std::string(b.begin(), b.end())});
    // Each symbol whole inside one area of its own.
    int in = -1;
    for (std::size_t k = 0; k < symbolAreas.size(); ++k) {
      const QRect& a = symbolAreas[k];
      const QRectF area(a.x() * fx - 2, a.y() * fy - 2, a.width() * fx + 4, a.height() * fy + 4);
      const auto& q = r.position();
      bool all = true;
      for (const auto& pt : {q.topLeft(), q.topRight(), q.bottomLeft(), q.bottomRight()})
        all = all && area.contains(QPointF(pt.x, pt.y));
      if (all) in = static_cast<int>(k);
    }
    EXPECT_EQ(in, r.sequenceIndex()) << "symbol " << r.sequenceIndex() << " outside its area";
    if (in >= 0) ++areaUsed[static_cast<std::size_t>(in)];
  }
  ASSERT_EQ(read.size(), static_cast<std::size_t>(pieces)) << "every symbol read from the sheet";
  for (std::size_t k = 0; k < areaUsed.size(); ++k) EXPECT_EQ(areaUsed[k], 1) << "area " << k;
  std::sort(read.begin(), read.end(), [](const Piece& l, const Piece& r) { return l.index < r.index; });
  std::string record;
  for (const Piece& p : read) record += p.bytes;
  const auto unpacked = forms::packed::UnpackBarcodeRecord(record);
  ASSERT_TRUE(unpacked.has_value()) << read.size() << " symbols, " << record.size() << " bytes";
  EXPECT_EQ(unpacked->form, 100);
  EXPECT_EQ(unpacked->nif, "12345678Z");
  EXPECT_EQ(unpacked->text, built);
#endif
}

// A record is built for its member whichever member the window shows: the declarant's record
// holds the declarant's rows and sheets, not those of the family unit or the spouse shown.
TEST_F(DotCodeRowsTest, TheRecordOfAMemberIsTheSameWhicheverMemberIsShown) {
  StartOnNewDeclaration();
  ASSERT_NE(Current(), nullptr);
  ReopenAsCouple([](std::uint8_t* block) {
    FillManyRows(block, doc::kDeclarant);
    // Two of the five activities are the spouse's: the declarant's three take two sheets.
    namespace e4 = f100::sec_e4;
    for (int i : {1, 3}) block[f100::SectionE4.offset + static_cast<std::size_t>(i) * e4::kRowSize] = doc::kSpouse;
  });
  ASSERT_NE(Current(), nullptr);
  auto& renta = dynamic_cast<doc::CRentaDoc&>(Current()->Document());
  struct Case {
    int member;
    int sheets204;
  };
  for (const Case& c : {Case{doc::kFamilyUnit, 3}, Case{doc::kDeclarant, 2}, Case{doc::kSpouse, 1}}) {
    ASSERT_TRUE(renta.CanShowMember(c.member)) << c.member;
    renta.ShowMember(c.member);
    const std::string own = Current()->DotCodeText(c.member);
    const std::vector<std::string> pages = OpenedPages(own);
    EXPECT_EQ(std::count(pages.begin(), pages.end(), "204"), c.sheets204) << "member " << c.member;
    for (int shown : {doc::kFamilyUnit, doc::kDeclarant, doc::kSpouse}) {
      renta.ShowMember(shown);
      EXPECT_EQ(Current()->DotCodeText(c.member), own) << "member " << c.member << " built while " << shown
                                                        << " is shown";
      EXPECT_EQ(renta.ShownMember(), shown) << "the member shown is kept";
    }
  }
}

}  // namespace
