// The province the tax office receives is one it can read, whichever usual name of it the user
// types in page 1's province box, on both forms: the older Castellano names, the other official
// language's, the official bilingual names with their "/", the islands, the capitals, the box's cut
// of a longer name inside a word, and a name the box cuts between two words where the postal code
// beside it says which province it is, are filed and printed with their province's code; a text
// that is no province's name (a municipality, the beginning of a name, the box's cut of a name
// that other places' names begin too and no postal code settles), a province its postal code is
// not of, and a blank province of form 714 stop the filing and the print at the findings window,
// whose row goes to the province box, and nothing is written. A postal code beside the province is
// five digits or nothing: the box refuses any other key as it is typed and a code of fewer digits
// as it is left, and a code the office cannot read, stored by other roads, stops the filing and the
// print at the finding that names its box.
#include "wiring_fixture.h"

#include <QAbstractButton>
#include <QPrintDialog>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "blocks/form100.h"
#include "blocks/form100_import.h"
#include "blocks/form714.h"
#include "checks/avisos_model.h"
#include "forms/print/packed_record.h"
#include "forms/print/print_selection_dlg.h"
#include "platform/cp1252.h"
#include "platform/sound.h"
#include "ui/grid/rejilla_ctrl.h"
#include "support/focus_typist.h"
#include "support/sheet_codes.h"

namespace apptest::wiring {
namespace {

// Where a name of no province stops the filing and the print: a text that is no province's name, one
// that could be several's, one the postal code contradicts, a blank box.
enum class Stop { kNone, kUnknown, kUndecided, kContradicted, kBlank };

struct ProvinceName {
  const char* typed;
  const char* code;  // empty: the name of no province
  const char* kept = nullptr;    // what the box keeps, when it is not the typed text cut to the box
  const char* postal = nullptr;  // the postal code typed beside it; none: the postal code box emptied
  Stop stop = Stop::kUnknown;    // when `code` is empty
};
constexpr ProvinceName kProvinceNames[] = {
    {"GERONA", "17"},   {"LERIDA", "25"},   {"ORENSE", "32"},  {"LA CORUÑA", "15"},
    {"BALEARES", "07"}, {"BIZKAIA", "48"},  {"GIPUZKOA", "20"}, {"ARABA", "01"},
    {"ALACANT", "03"},  {"TENERIFE", "38"}, {"SANTA CRUZ TEN", "38"},
    // The capital of Illes Balears is no Las Palmas; the official bilingual names, whole or as the
    // box cuts them (an accented vowel is typed as its plain one).
    {"PALMA", "07"},    {"ALICANTE/ALACANT", "03"}, {"VALENCIA/VALÈNCIA", "46", "VALENCIA/VALEN"},
    {"NARNIA", ""},     {"SANTA", ""},
    // Asturias' Nava is no Navarra, whatever postal code goes with it; the box keeps "SANTA CRUZ DE "
    // of Cantabria's Santa Cruz de Bezana as of Santa Cruz de Tenerife, which therefore names no
    // province by itself: the postal code would say which.
    {"NAVA", ""},       {"NAVA", "", nullptr, "33520"},
    {"SANTA CRUZ DE BEZANA", "", nullptr, nullptr, Stop::kUndecided},
    {"SANTA CRUZ DE TENERIFE", "", nullptr, nullptr, Stop::kUndecided},
    // The official names of the provinces and their capitals typed whole, with the postal code
    // whose first two digits say which province a name the box cuts is.
    {"SANTA CRUZ DE TENERIFE", "38", nullptr, "38001"}, {"LAS PALMAS DE GRAN CANARIA", "35", nullptr, "35001"},
    {"SAN SEBASTIÁN", "20", "SAN SEBASTIAN", "20001"},     {"IRUÑA", "31", nullptr, "31001"},
    // The Basque name of Pamplona, and Vitoria-Gasteiz without its hyphen.
    {"IRUÑEA", "31", nullptr, "31001"},                   {"VITORIA GASTEIZ", "01", nullptr, "01001"},
    {"CASTELLÓ DE LA PLANA", "12", "CASTELLO DE LA", "12001"},
    // A province its postal code is not of is told, naming both boxes, and not filed.
    {"ALACANT", "", nullptr, "46001", Stop::kContradicted},
};
// Form 714's province box left blank (form 100's is WIN019's, on the address).
constexpr ProvinceName kBlankProvince{"", "", nullptr, "28001", Stop::kBlank};

// What an output of the open declaration met on its way.
struct OutputRun {
  std::string listed;    // the findings window's codes
  std::map<std::string, std::string> described;  // and what each says
  bool stopped = false;  // its button did not let the output go on
  bool reviewed = false;  // "Revisar" pressed on the row looked for
};

class ProvinceNames : public WiringTest {
 protected:
  // The windows of a filing or a print of the open declaration answered as a user does: the member
  // dialog's OK, the tax-assignment question left unanswered, the findings window's own button when
  // it lets the output go on, else "Revisar" on the row of `review`; the file named `path` in the
  // filing dialog, the PDF file `path` in the printer dialog, the reminder read.
  Step Output(OutputRun& run, const std::string& path, const std::string& review) {
    return [this, &run, path, review](QDialog& d) -> int {
      // The windows after which another one comes take this step again.
      const auto more = [&] { script.push_front(Output(run, path, review)); };
      int answered = 0;
      if (AnswerBeforePrintDialog(d, answered)) {
        more();
        return answered;
      }
      if (auto* findings = dynamic_cast<checks::CAvisosErroresDlg*>(&d)) {
        findings->show();
        run.listed += FindingsListed(*findings);
        for (const checks::AvisosListRow& row : findings->Model().Rows()) run.described[row.code] = row.description;
        auto* button = qobject_cast<QAbstractButton*>(findings->Control(checks::CAvisosErroresDlg::kIdPrint));
        if (button && button->isVisible() && button->isEnabled()) {
          more();
          QTest::mouseClick(button, Qt::LeftButton);
        } else {
          run.stopped = true;
          auto* grid = dynamic_cast<CRejillaCtrl*>(findings->Control(checks::CAvisosErroresDlg::kIdGrid));
          int row = -1;
          for (int r = 1; grid && r < grid->GetRowCount(); ++r)
            if (grid->GetItemText(r, 0).toStdString() == review) row = r;
          if (row > 0) {
            grid->EnsureVisible(row, 1);
            QRect cell;
            grid->GetCellRect(row, 1, cell);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseClick(qobject_cast<QAbstractButton*>(findings->Control(checks::CAvisosErroresDlg::kIdReview)),
                              Qt::LeftButton);
            run.reviewed = true;
          } else {
            QTest::mouseClick(qobject_cast<QAbstractButton*>(findings->Control(checks::CAvisosErroresDlg::kIdCancel)),
                              Qt::LeftButton);
          }
        }
        findings->hide();
        return findings->result();
      }
      if (dynamic_cast<forms::CDlgInternet*>(&d)) return FillFilingDialog(d, path, false);
      if (auto* printer = dynamic_cast<QPrintDialog*>(&d)) {
        more();
        printer->printer()->setOutputFormat(QPrinter::PdfFormat);
        printer->printer()->setOutputFileName(QString::fromStdString(path));
        return static_cast<int>(QDialog::Accepted);
      }
      if (dynamic_cast<forms::CAtencion100Dlg*>(&d) || dynamic_cast<forms::CAtencion714Dlg*>(&d))
        return static_cast<int>(ui::IDOK);
      ADD_FAILURE() << "a window no output of a declaration opens: " << d.metaObject()->className();
      return static_cast<int>(QDialog::Rejected);
    };
  }

  OutputRun Produce(int command, const std::string& path, const std::string& review) {
    OutputRun run;
    script.push_back(Output(run, path, review));
    Trigger(command);
    return run;
  }

  // The printed record: the dot code read back from the first sheet of `pdf`, or, without a
  // reader, the record the print drew.
  std::string PrintedRecord(const std::string& pdf, const std::string& prefix) {
    std::string printed = Current()->DotCodeText(doc::kDeclarant);
#if defined(QX_HAVE_ZXING)
    // The band of the first sheet where the dot code of a return this short lies whole is read
    // first: rasterising and reading it costs a fraction of the whole sheet, which is read only when
    // the band holds no whole record.
    constexpr std::pair<int, int> kDotCodeBand{680, 1060}, kWholeSheet{};
    for (const std::pair<int, int>& band : {kDotCodeBand, kWholeSheet}) {
      const QImage sheet = qxtest::SheetImage(pdf, prefix, 1, band);
      if (sheet.isNull()) break;
      const auto unpacked = forms::packed::UnpackBarcodeRecord(qxtest::ReadSheetCodes(sheet).dotCode);
      if (unpacked) return unpacked->text;
      EXPECT_NE(band, kWholeSheet) << "the dot code read back";
    }
#else
    (void)pdf;
    (void)prefix;
#endif
    return printed;
  }

  // Types `text` into box `box` of the page shown as a user types it, over what the box held.
  void TypeOver(int box, const QString& text) {
    ASSERT_TRUE(ClickBox(box));
    TypeOverAtFocus(text);
  }
  // Types `text` over what the box being edited holds, and leaves it with Tab.
  void TypeOverAtFocus(const QString& text) {
    std::vector<qxtest::FocusTypist::Key> keys = {qxtest::FocusTypist::Plain(Qt::Key_End),
                                                  qxtest::FocusTypist::Plain(Qt::Key_Home, Qt::ShiftModifier)};
    if (text.isEmpty()) keys.push_back(qxtest::FocusTypist::Plain(Qt::Key_Backspace));
    for (const qxtest::FocusTypist::Key& k : qxtest::FocusTypist::KeysOf(text + QStringLiteral("\t"))) keys.push_back(k);
    ASSERT_TRUE(qxtest::TypeAtFocus(keys));
  }

  // Where the first page's province and postal code are, how their outputs read them and which
  // finding stops each kind of province named by no code.
  struct FirstPage {
    int page, box, postalBox;
    std::string table, field;
    std::string unknown, undecided, contradicted, blank;
    std::string extension;
    std::function<std::string()> stored;  // the province box's field
  };

  // Each name of `names` typed into the province box of the first page as a user types it, with
  // its postal code, then the return filed and printed: the code filed at the layout field of the
  // page, and printed there in the dot code, is the province's; a name of no province stops both
  // at its finding, whose "Revisar" opens the province box, and no file is written.
  void FileAndPrintEach(const FirstPage& first, std::span<const ProvinceName> names) {
    const std::size_t place = LayoutPlace(first.field, first.table);
    int n = 0;
    for (const ProvinceName& c : names) {
      SCOPED_TRACE(std::string(c.typed) + " " + (c.postal ? c.postal : ""));
      ++n;
      if (Page()->GetPageCode() != first.page) {
        ASSERT_TRUE(Run({ShowPage(1, first.page)}));
      }
      // The name and the postal code there before selected and typed over.
      TypeOver(first.box, QString::fromUtf8(c.typed));
      TypeOver(first.postalBox, QString::fromUtf8(c.postal ? c.postal : ""));
      std::string kept = platform::Utf8ToCp1252(c.kept ? c.kept : c.typed).substr(0, 14);
      kept.erase(kept.find_last_not_of(' ') + 1);
      ASSERT_EQ(first.stored(), kept) << "the box keeps what was typed, as far as it goes";

      const std::string finding = c.stop == Stop::kContradicted ? first.contradicted
                                  : c.stop == Stop::kBlank     ? first.blank
                                  : c.stop == Stop::kUndecided ? first.undecided
                                                               : first.unknown;
      const std::string path = (data.Path() / ("provincia" + std::to_string(n) + first.extension)).string();
      const OutputRun filed = Produce(ID_FILE_SEND, path, finding);
      const std::string pdf = (data.Path() / ("provincia" + std::to_string(n) + ".pdf")).string();
      const OutputRun printed = Produce(ID_FILE_PRINT, pdf, finding);
      if (*c.code) {
        for (const std::string& f : {first.unknown, first.undecided, first.contradicted, first.blank}) {
          if (f.empty()) continue;
          EXPECT_EQ(filed.listed.find(f), std::string::npos) << filed.listed;
        }
        const std::string text = ReadText(path);
        ASSERT_GT(text.size(), place + 2) << "no filing file written: " << filed.listed;
        EXPECT_EQ(text.substr(place, 2), c.code) << "the filing file";
        ASSERT_GT(apptest::PdfSheets(pdf), 0u) << "nothing printed: " << printed.listed;
        const std::string record = PrintedRecord(pdf, (data.Path() / ("provincia" + std::to_string(n))).string());
        ASSERT_GT(record.size(), place + 2);
        EXPECT_EQ(record.substr(place, 2), c.code) << "the printed record";
      } else {
        for (const OutputRun* run : {&filed, &printed}) {
          EXPECT_TRUE(run->stopped) << run->listed;
          EXPECT_NE(run->listed.find(finding), std::string::npos) << run->listed;
          // A name of no province is not sent to the postal code, which cannot tell it; one that
          // could be several is, and told that the postal code did not say which.
          const auto described = run->described.find(finding);
          std::string said = described == run->described.end() ? std::string() : described->second;
          std::replace(said.begin(), said.end(), '\n', ' ');  // the window's lines
          if (c.stop == Stop::kUnknown) {
            EXPECT_EQ(said.find("código postal"), std::string::npos) << said;
          }
          if (c.stop == Stop::kUndecided) {
            EXPECT_NE(said.find("el código postal (página 1, casilla " + std::to_string(first.postalBox) + " «Código postal») no dice cuál"), std::string::npos) << said;
          }
          EXPECT_TRUE(run->reviewed);
          if (!run->reviewed) continue;
          // "Revisar" on the finding: page 1, its province box open.
          ASSERT_TRUE(Settle([&] { return Page() && !Page()->JumpPending() && Page()->EditedBox() == first.box - 1; }))
              << "the finding goes to the province box";
          EXPECT_EQ(Page()->GetPageCode(), first.page);
        }
        EXPECT_FALSE(std::filesystem::exists(path)) << "a filing file of province 00";
        EXPECT_FALSE(std::filesystem::exists(pdf)) << "a print of province 00";
      }
    }
  }
};

// A postal code typed into the first page's postal-code box, as a person types it.
struct TypedPostalCode {
  const char* typed;
  const char* kept;  // what the box holds: the keys that are no digit refused as they are typed
  int refusedKeys;
  bool refused;  // told as the box is left, the editor kept on it, and nothing filed
};
constexpr TypedPostalCode kTypedPostalCodes[] = {
    {"2800", "2800", 0, true}, {"4600", "4600", 0, true}, {"28A01", "2801", 1, true}, {"2X8", "28", 1, true},
    // A blank postal code stays allowed, and a whole one goes to the office as typed.
    {"", "", 0, false},        {"28001", "28001", 0, false},
};

// Where the first page's postal code is, and the finding that names its box.
struct PostalBox {
  int page, provinceBox, box;
  std::string table, finding, extension;
  std::function<std::string()> stored;  // the postal-code box's field, as far as it is written
};

class PostalCodes : public ProvinceNames {
 protected:
  // Each postal code of kTypedPostalCodes typed into the postal-code box of a return whose province
  // is MADRID, then the return filed: a key that is no digit is refused aloud as it is typed; a code
  // of fewer than five digits is refused as the box is left (WIN1103), the editor staying on it with
  // what was typed, and the filing that takes it stops at the box's finding, whose "Revisar" opens
  // the box, with no file written; a blank or a whole code is filed as it stands.
  void TypeAndFileEach(const PostalBox& postal) {
    const std::size_t place = LayoutPlace("CODPOSTAL", postal.table, "Identifica");
    TypeOver(postal.provinceBox, QStringLiteral("MADRID"));
    int n = 0;
    for (const TypedPostalCode& c : kTypedPostalCodes) {
      SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
      ++n;
      ASSERT_TRUE(ClickBox(postal.box));
      coded.shown.clear();
      const int beeps = platform::BeepCount();
      TypeOverAtFocus(QString::fromLatin1(c.typed));
      EXPECT_EQ(platform::BeepCount() - beeps, c.refusedKeys) << "keys refused as they were typed";
      const std::vector<QString> told = coded.Codes();
      EXPECT_EQ(std::count(told.begin(), told.end(), QStringLiteral("WIN1103")), c.refused ? 1 : 0)
          << "the box left with a postal code of fewer than five digits";
      if (c.refused) {
        ASSERT_TRUE(Settle([&] { return Page() && !Page()->JumpPending(); }));
        EXPECT_EQ(Page()->EditedBox(), postal.box - 1) << "the editor stays on the postal code";
        ASSERT_NE(Page()->Editor(), nullptr);
        EXPECT_EQ(Page()->Editor()->text().toStdString(), c.kept) << "what was typed, to be completed";
      }
      EXPECT_EQ(postal.stored().find_first_not_of("0123456789 "), std::string::npos)
          << "the postal code holds " << postal.stored();
      const std::string path = (data.Path() / ("postal" + std::to_string(n) + postal.extension)).string();
      const OutputRun filed = Produce(ID_FILE_SEND, path, postal.finding);
      if (c.refused) {
        EXPECT_TRUE(filed.stopped) << filed.listed;
        EXPECT_NE(filed.listed.find(postal.finding), std::string::npos) << "the findings listed: " << filed.listed;
        EXPECT_FALSE(std::filesystem::exists(path)) << "a filing file of postal code " << c.kept;
        if (filed.reviewed) {
          ASSERT_TRUE(Settle([&] { return Page() && !Page()->JumpPending() && Page()->EditedBox() == postal.box - 1; }))
              << "the finding goes to the postal-code box";
          EXPECT_EQ(Page()->GetPageCode(), postal.page);
        }
      } else {
        EXPECT_EQ(filed.listed.find(postal.finding), std::string::npos) << filed.listed;
        const std::string text = ReadText(path);
        ASSERT_GT(text.size(), place + 5) << "no filing file written: " << filed.listed;
        std::string expected = c.kept;
        // Form 100 files the text, form 714 the digits (none: zeros).
        if (expected.empty()) expected = postal.extension == ".714" ? "00000" : "     ";
        EXPECT_EQ(text.substr(place, 5), expected) << "the postal code filed";
      }
    }
  }

  // The first page's postal code stored as a version before this one kept it (`stored`, written in
  // `offsets` of the block), the return filed and printed: both stop at the finding that names the
  // box, whose "Revisar" opens it, and nothing is written.
  void FileAndPrintStored(const PostalBox& postal, std::span<const std::size_t> offsets, std::string_view stored) {
    ASSERT_TRUE(Run({Writes("a postal code of four digits, as an earlier version kept it", [&](std::uint8_t* block) {
      for (std::size_t at : offsets) std::copy(stored.begin(), stored.end(), block + at);
    })}));
    const std::string path = (data.Path() / ("stored" + postal.extension)).string();
    const std::string pdf = (data.Path() / "stored.pdf").string();
    for (const auto& [command, file] : {std::pair{ID_FILE_SEND, path}, std::pair{ID_FILE_PRINT, pdf}}) {
      SCOPED_TRACE(command == ID_FILE_SEND ? "filed" : "printed");
      if (Page()->GetPageCode() != postal.page) {
        ASSERT_TRUE(Run({ShowPage(1, postal.page)}));
      }
      const OutputRun run = Produce(command, file, postal.finding);
      EXPECT_TRUE(run.stopped) << run.listed;
      EXPECT_NE(run.listed.find(postal.finding), std::string::npos) << "the findings listed: " << run.listed;
      EXPECT_TRUE(run.reviewed) << "no row of " << postal.finding;
      if (run.reviewed) {
        ASSERT_TRUE(Settle([&] { return Page() && !Page()->JumpPending() && Page()->EditedBox() == postal.box - 1; }))
            << "the finding goes to the postal-code box";
        EXPECT_EQ(Page()->GetPageCode(), postal.page);
      }
      EXPECT_FALSE(std::filesystem::exists(file)) << "written with the postal code " << stored;
    }
  }

  PostalBox IncomeTaxPostalBox() {
    return {201, 12, 13, "internet", "100R175", ".100", [this] {
              return std::string(f100::family::FirstIdentity.postalCode(doc::kDeclarant - 1)
                                     .trimmed(f100::record(Block(), f100::Family)));
            }};
  }
  PostalBox WealthTaxPostalBox() {
    return {301, 16, 17, "internet_patrimonio", "714R015", ".714",
            [this] { return std::string(f714::personal::PostalCode.trimmed(f714::record(Block(), f714::Personal))); }};
  }
};

TEST_F(PostalCodes, TypedIntoAnIncomeTaxReturnOnlyAWholePostalCodeOrNoneIsFiled) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  ASSERT_EQ(Page()->GetPageCode(), 201);
  TypeAndFileEach(IncomeTaxPostalBox());
}

TEST_F(PostalCodes, TypedIntoAWealthTaxReturnOnlyAWholePostalCodeOrNoneIsFiled) {
  ASSERT_TRUE(Run({NewWealthTax(kWealth)}));
  ASSERT_EQ(Page()->GetPageCode(), 301);
  TypeAndFileEach(WealthTaxPostalBox());
}

// A postal code refused as its box is left is completed where it was typed: the editor keeps the
// digits typed, one more and Tab leave the box with the whole code, nothing more is told, the
// province beside it is as it was, and the return is filed with the code.
TEST_F(PostalCodes, ARefusedPostalCodeIsCompletedWhereItWasTyped) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  const PostalBox postal = IncomeTaxPostalBox();
  TypeOver(postal.provinceBox, QStringLiteral("MADRID"));
  ASSERT_TRUE(ClickBox(postal.box));
  coded.shown.clear();
  TypeOverAtFocus(QStringLiteral("2800"));
  ASSERT_EQ(coded.Codes(), std::vector<QString>{QStringLiteral("WIN1103")}) << "the box left with four digits";
  std::vector<qxtest::FocusTypist::Key> keys = {qxtest::FocusTypist::Plain(Qt::Key_End)};
  for (const qxtest::FocusTypist::Key& k : qxtest::FocusTypist::KeysOf(QStringLiteral("1\t"))) keys.push_back(k);
  ASSERT_TRUE(qxtest::TypeAtFocus(keys));
  EXPECT_EQ(coded.Codes(), std::vector<QString>{QStringLiteral("WIN1103")}) << "told again";
  ASSERT_TRUE(Settle([&] { return Page() && !Page()->JumpPending(); }));
  EXPECT_NE(Page()->EditedBox(), postal.box - 1) << "the box is not left";
  const std::uint8_t* family = f100::record(Block(), f100::Family);
  for (int member : {doc::kFamilyUnit, doc::kDeclarant}) {
    EXPECT_EQ(f100::family::FirstIdentity.postalCode(member - 1).trimmed(family), "28001") << doc::MemberWord(member);
    EXPECT_EQ(f100::family::FirstIdentity.province(member - 1).trimmed(family), "MADRID") << doc::MemberWord(member);
  }
  const std::string path = (data.Path() / "completed.100").string();
  const OutputRun filed = Produce(ID_FILE_SEND, path, postal.finding);
  const std::string text = ReadText(path);
  const std::size_t place = LayoutPlace("CODPOSTAL", postal.table, "Identifica");
  ASSERT_GT(text.size(), place + 5) << "no filing file written: " << filed.listed;
  EXPECT_EQ(text.substr(place, 5), "28001");
}

TEST_F(PostalCodes, AnIncomeTaxReturnsStoredShortPostalCodeStopsTheFilingAndThePrint) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  TypeOver(12, QStringLiteral("MADRID"));
  // The family unit's and the declarant's slots, which page 1 keeps alike.
  const std::size_t at = f100::Family.offset + f100::family::FirstIdentity.postalCode.off;
  const std::size_t copies[] = {at, at + 5};
  FileAndPrintStored(IncomeTaxPostalBox(), copies, "2800 ");
}

TEST_F(PostalCodes, AWealthTaxReturnsStoredShortPostalCodeStopsTheFilingAndThePrint) {
  ASSERT_TRUE(Run({NewWealthTax(kWealth)}));
  TypeOver(16, QStringLiteral("MADRID"));
  const std::size_t at[] = {f714::Personal.offset + f714::personal::PostalCode.off};
  FileAndPrintStored(WealthTaxPostalBox(), at, std::string_view("2800\0\0", 6));
}

TEST_F(ProvinceNames, EachUsualNameOfAnIncomeTaxpayersProvinceIsFiledAndPrintedAsItsCode) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  ASSERT_EQ(Page()->GetPageCode(), 201);
  FileAndPrintEach({201, 12, 13, "internet", "ZPROV", "100R159", "100R180", "100R161", "", ".100",
                    [this] {
                      return std::string(f100::family::FirstIdentity.province(doc::kDeclarant - 1)
                                             .trimmed(f100::record(Block(), f100::Family)));
                    }},
                   kProvinceNames);
}

TEST_F(ProvinceNames, EachUsualNameOfAWealthTaxpayersProvinceIsFiledAndPrintedAsItsCode) {
  ASSERT_TRUE(Run({NewWealthTax(kWealth)}));
  ASSERT_EQ(Page()->GetPageCode(), 301);
  std::vector<ProvinceName> names(std::begin(kProvinceNames), std::end(kProvinceNames));
  names.push_back(kBlankProvince);
  FileAndPrintEach({301, 16, 17, "internet_patrimonio", "PROV", "714R006", "714R021", "714R008", "714R007", ".714",
                    [this] { return std::string(f714::personal::Province.trimmed(f714::record(Block(), f714::Personal))); }},
                   names);
}

}  // namespace
}  // namespace apptest::wiring
