// What the tax office receives of a declaration, read as it reads it: the filing file written
// through the filing dialog and the record of the dot code printed on the first sheet, each field
// against its row of the layout table; the barcodes of the printed sheets; and the printed set
// against the sheet list that the filing file and the dot code carry. A rich declaration of each
// form (rows on every page that has rows; for form 100 a joint one of two spouses) and an empty one.
#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "annex/tipo_captura_datos_dlg.h"
#include "app/declaration_document.h"
#include "app/program_assembly.h"
#include "app_fixture.h"
#include "blocks/form100.h"
#include "blocks/form100_a.h"
#include "blocks/form100_b.h"
#include "blocks/form100_c.h"
#include "blocks/form100_d.h"
#include "blocks/form100_e1.h"
#include "blocks/form100_e4.h"
#include "blocks/form100_e5.h"
#include "blocks/form100_f1.h"
#include "blocks/form100_f2.h"
#include "blocks/form100_f3.h"
#include "blocks/form100_g1.h"
#include "blocks/form100_g2.h"
#include "blocks/form100_g3.h"
#include "blocks/form100_g4.h"
#include "blocks/form100_import.h"
#include "blocks/form100_j.h"
#include "blocks/form100_k.h"
#include "blocks/form100_payment.h"
#include "blocks/form714.h"
#include "blocks/form714_k_n.h"
#include "blocks/form714_sections.h"
#include "checks/avisos_model.h"
#include "data/doc/doc714.h"
#include "data/doc/renta_doc.h"
#include "data/store/index_controller.h"
#include "data/store/store.h"
#include "forms/print/barcodes.h"
#include "forms/print/declaration_print.h"
#include "forms/print/member_selection_dlg.h"
#include "forms/print/packed_record.h"
#include "forms/print/print714_dlg.h"
#include "forms/view/form_views.h"
#include "platform/cp1252.h"
#include "print_steps.h"
#include "scripted_program.h"
#include "support/sheet_codes.h"
#include "support/filing_layout_walk.h"
#include "support/ui_helpers.h"
#include "ui/avisos_errores_dlg.h"
#include "ui/lista_edit.h"
#include "ui/store/store_dialogs.h"
#include "wizards/comprobacion_dlg.h"
#include "wizards/datos_fam.h"
#include "wizards/datos_fiscales_dlg148.h"
#include "support/file_text.h"

namespace {

using namespace app;
namespace sid = store::index_id;

// A text of the source as the declaration stores it.
std::string Cp(const char* utf8) { return platform::Utf8ToCp1252(utf8); }

std::string Faults(const qxtest::LayoutWalk& w) {
  std::string out;
  for (const std::string& f : w.faults) out += "\n  " + f;
  return out;
}

// A record without what tells a filing file from a printed record of the same declaration: the
// print mark, the seal, the receipt number (zeros while a file is written), the reference and the
// payment document's number, whose time parts are read from the clock at each print and each
// filing, blanked; and without the signature section, which the printed record leaves out.
std::string WithoutFilingMarks(std::string record, const std::vector<qxtest::LayoutStep>& layout) {
  if (const auto cut = record.find("<FIRMA"); cut != std::string::npos) record.erase(cut);
  for (const char* name : {"IMPRESO", "SELLO", "BF_JUS", "JUSTIFI", "REFERENCIA"}) {
    const std::size_t at = qxtest::PlaceOf(layout, name);
    const auto row = std::find_if(layout.begin(), layout.end(), [&](const qxtest::LayoutStep& r) { return r.comment == name; });
    if (at == std::string::npos || row == layout.end() || at >= record.size()) continue;
    record.replace(at, static_cast<std::size_t>(row->length), static_cast<std::size_t>(row->length), '.');
  }
  // The payment document's own number (page 217, after its complementary mark), read from the
  // clock like the reference.
  if (const auto at = record.find("<P217"); at != std::string::npos && at + 26 <= record.size())
    record.replace(at + 6, 20, 20, '.');
  return record;
}

// The sheet list a record carries: the codes of three characters after the header's "<T100"
// or "<T714", up to "FIN".
std::vector<std::string> SheetList(const std::string& record, std::size_t at) {
  std::vector<std::string> codes;
  for (; at + 3 <= record.size(); at += 3) {
    const std::string code = record.substr(at, 3);
    codes.push_back(code);
    if (code == "FIN" || code == "   ") break;
  }
  if (!codes.empty() && codes.back() == "   ") codes.pop_back();
  return codes;
}


class FilingRecordTest : public apptest::ScriptedProgramTest {
 protected:
  // A new wealth-tax declaration of `key`, made through the index.
  void StartWealthTax(const std::string& key) {
    script.push_back(Index([key](IndexDlg& dlg) {
      static_cast<QLineEdit*>(dlg.Control(sid::kKeyField))->setText(QString::fromStdString(key));
      Click(dlg, sid::kFormPatrimonio);
      Click(dlg, sid::kAlta);
    }));
    Launch();
    if (Current()) apptest::IdentifyWealthTaxpayer(Block());
  }

  // The open declaration written as its filing file at `path` through the filing dialog; what
  // the file holds.
  std::string FileTo(const std::string& path) {
    if (Current()->KindByte() == 2) script.push_back(apptest::MemberProposed());
    script.push_back(Filing(path));
    Trigger(ID_FILE_SEND);
    return qxtest::FileText(path);
  }
  // The findings window by its own button, then the filing dialog naming `path`.
  Step Filing(const std::string& path) {
    return [this, path](QDialog& d) -> int {
      int answered = 0;
      if (apptest::AnswerOnTheWayToPrint(script, d, Filing(path), answered)) return answered;
      return apptest::FillFilingDialog(d, path, false);
    };
  }

  void ExpectSheetsAreTheSheetList(int form);

  db::CAdoConnection& Local() { return *Current()->LocalDatabase(); }
};

const std::string kCouple = "SANZ PEÑA JULIA";
const std::string kWealth = "ORTEGA VIDAL LUIS";

std::vector<std::vector<int>> Copies(const std::vector<forms::print::PlannedSheet>& sheets);
std::vector<std::string> CopyAsSheetList(const std::vector<int>& pages, int form);
std::vector<std::string> WithoutPaymentAndEnd(std::vector<std::string> list, int form);

// Row fields of page 6 that no section header names: an entity's NIF and the holder's share of
// it (attributed income), a company's NIF and the year imputed (imputed bases), a non-resident
// entity and its key (special imputations).
constexpr blocks::Text kFilingRecordF1EntityNif{1, 9};
constexpr blocks::F64 kFilingRecordF1Share{16};
constexpr blocks::Text kFilingRecordF2CompanyNif{1, 9};
constexpr blocks::I32 kFilingRecordF2Year{12};
constexpr blocks::Text kFilingRecordF3Entity{1, 20};
constexpr blocks::U8 kFilingRecordF3Key{21};

// A joint declaration of a married couple with rows on every page that has rows, held by the
// declarant, the spouse and both in common, and texts with letters of the code page beyond ASCII.
void FillRichIncomeTax(std::uint8_t* b) {
  std::uint32_t seed = 2003;
  const auto amount = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<double>((seed >> 8) % 900000u + 1000u) / 100.0;
  };
  const std::uint8_t holders[] = {doc::kDeclarant, doc::kSpouse, 1};
  const auto holder = [&](int i) { return holders[i % 3]; };
  std::uint8_t* personal = f100::record(b, f100::Personal);
  f100::personal::DeclarationMode.set(personal, 1);
  std::uint8_t* family = f100::record(b, f100::Family);
  // The couple lives where the declarant does: the family unit and the spouse in its community.
  const std::string community(f100::personal::communityCode(doc::kDeclarant).raw(personal));
  for (int member : {doc::kFamilyUnit, doc::kSpouse}) f100::personal::communityCode(member).set(personal, community);
  f100::family::CommunityCodeCopy(doc::kSpouse - 1).set(family, community);
  // The spouse's identity, as the declarant's household and as a member of its own.
  f100::family::SpouseNif(doc::kDeclarant - 1).set(family, "87654321X");
  f100::family::SpouseSurname1(doc::kDeclarant - 1).set(family, Cp("PEÑA"));
  f100::family::SpouseSurname2(doc::kDeclarant - 1).set(family, Cp("MUÑOZ"));
  f100::family::SpouseGivenName(doc::kDeclarant - 1).set(family, Cp("ÁNGELA"));
  f100::family::HolderNif(doc::kSpouse - 1).set(family, "87654321X");
  f100::family::HolderSurname1(doc::kSpouse - 1).set(family, Cp("PEÑA"));
  f100::family::HolderSurname2(doc::kSpouse - 1).set(family, Cp("MUÑOZ"));
  f100::family::HolderGivenName(doc::kSpouse - 1).set(family, Cp("ÁNGELA"));
  // Page 1 as a user fills it for a couple: the family unit held by the declarant and naming the
  // spouse, the spouse naming the declarant, and each side's home with its street and province.
  apptest::IdentifyMember(b, doc::kFamilyUnit);
  f100::family::SpouseNif(doc::kFamilyUnit - 1).set(family, "87654321X");
  f100::family::SpouseSurname1(doc::kFamilyUnit - 1).set(family, Cp("PEÑA"));
  f100::family::SpouseSurname2(doc::kFamilyUnit - 1).set(family, Cp("MUÑOZ"));
  f100::family::SpouseGivenName(doc::kFamilyUnit - 1).set(family, Cp("ÁNGELA"));
  f100::family::SpouseSurname1(doc::kSpouse - 1).set(family, "LOPEZ");
  f100::family::SpouseGivenName(doc::kSpouse - 1).set(family, "JOSE");
  for (int member : {doc::kFamilyUnit, doc::kDeclarant, doc::kSpouse}) {
    f100::family::FirstIdentity.street(member - 1).set(family, "MAYOR");
    f100::family::FirstIdentity.province(member - 1).set(family, "CASTELLON");
    f100::family::SecondIdentity.street(member - 1).set(family, "MAYOR");
    f100::family::SecondIdentity.province(member - 1).set(family, "12");
  }

  // Page 2: work, movable capital, imputed and rented real estate.
  namespace sec_a = f100::sec_a;
  std::uint8_t* secA = f100::record(b, f100::SectionA);
  sec_a::Holder.set(secA, doc::kDeclarant);
  sec_a::MoneyPay.set(secA, 24000.0);
  sec_a::MoneyPayWithholding.set(secA, 3000.0);
  namespace c = f100::sec_c;
  std::uint8_t* secC = f100::record(b, f100::SectionC);
  for (int i = 0; i < c::kRows; ++i) {
    const auto r = static_cast<std::size_t>(i);
    c::Holder(r, c::kRowSize).set(secC, holder(i));
    c::Amount(r, c::kRowSize).set(secC, amount());
    c::Reference(r, c::kRowSize).set(secC, "9872023VH5797S0001WX");
    c::Imputed(r, c::kRowSize).set(secC, amount());
  }
  namespace d = f100::sec_d;
  std::uint8_t* secD = f100::record(b, f100::SectionD);
  for (int i = 0; i < d::kRows; ++i) {
    const auto r = static_cast<std::size_t>(i);
    d::Holder(r, d::kRowSize).set(secD, holder(i));
    d::YieldType(r, d::kRowSize).set(secD, '1');
    d::RentalIncome(r, d::kRowSize).set(secD, amount());
  }
  // Page 3: activities in direct estimation, more than one sheet's worth.
  namespace e1 = f100::sec_e1;
  std::uint8_t* secE1 = f100::record(b, f100::SectionE1);
  for (int i = 0; i < e1::kRows; ++i) {
    const auto r = static_cast<std::size_t>(i);
    e1::Holder(r, e1::kRowSize).set(secE1, i < 4 ? doc::kDeclarant : doc::kSpouse);
    secE1[r * e1::kRowSize + 1] = '1';
    e1::NormalModality(r, e1::kRowSize).set(secE1, 1);
    e1::Income1Entered(r, e1::kRowSize).set(secE1, amount());
    e1::Expense(r, e1::kRowSize).set(secE1, amount() / 10);
  }
  // Page 4: activities in objective estimation.
  namespace e4 = f100::sec_e4;
  for (int i = 0; i < 5; ++i) {
    std::uint8_t* rec = b + f100::SectionE4.offset + static_cast<std::size_t>(i) * e4::kRowSize;
    rec[0] = holder(i) == 1 ? std::uint8_t{doc::kDeclarant} : holder(i);
    e4::Epigraph.set(rec, "642.4");
    e4::Activity.set(rec, 40 + i);
    std::uint8_t* m = rec + e4::kModules;
    m[0] = 3;
    e4::module::ShortName.set(m, "Personal no asalariado");
    e4::module::Description15.set(m, "Personas");
    e4::module::AmountPerUnit.set(m, 100.0);
  }
  // Page 5: agricultural activities.
  namespace e5 = f100::sec_e5;
  std::uint8_t* secE5 = f100::record(b, f100::SectionE5);
  for (int i = 0; i < 3; ++i) {
    const auto r = static_cast<std::size_t>(i);
    e5::Holder(r, e5::kRowSize).set(secE5, holder(i) == 1 ? std::uint8_t{doc::kSpouse} : holder(i));
    e5::Type(r, e5::kRowSize).set(secE5, '1');
    e5::Activity(r, e5::kRowSize).set(secE5, 1);
    e5::StaffCost(r, e5::kRowSize).set(secE5, amount());
  }
  // Page 6: attributed income.
  namespace f1 = f100::sec_f1;
  std::uint8_t* secF1 = f100::record(b, f100::SectionF1);
  for (int i = 0; i < f1::kRows; ++i) {
    const auto r = static_cast<std::size_t>(i);
    f1::Holder(r, f1::kRowSize).set(secF1, holder(i));
    kFilingRecordF1EntityNif(r, f1::kRowSize).set(secF1, "A58818501");
    kFilingRecordF1Share(r, f1::kRowSize).set(secF1, 50.0);
    f1::Income1PartA(r, f1::kRowSize).set(secF1, amount());
    f1::Income2(r, f1::kRowSize).set(secF1, amount());
  }
  namespace f2 = f100::sec_f2::row;
  std::uint8_t* secF2 = f100::record(b, f100::SectionF2);
  for (int i = 0; i < 4; ++i) {
    const auto r = static_cast<std::size_t>(i);
    f2::Holder(r, f100::sec_f2::kRowSize).set(secF2, holder(i));
    f2::Kind(r, f100::sec_f2::kRowSize).set(secF2, '1');
    kFilingRecordF2CompanyNif(r, f100::sec_f2::kRowSize).set(secF2, "A58818501");
    kFilingRecordF2Year(r, f100::sec_f2::kRowSize).set(secF2, 2003);
    f2::FirstAmount(r, f100::sec_f2::kRowSize).set(secF2, amount());
  }
  namespace f3 = f100::sec_f3;
  std::uint8_t* secF3 = f100::record(b, f100::SectionF3);
  for (int i = 0; i < f3::kRows; ++i) {
    const auto r = static_cast<std::size_t>(i);
    f3::Holder(r, f3::kRowSize).set(secF3, holder(i));
    kFilingRecordF3Entity(r, f3::kRowSize).set(secF3, "SOCIEDAD EXTRANJERA");
    kFilingRecordF3Key(r, f3::kRowSize).set(secF3, '1');
    f3::Amount(r, f3::kRowSize).set(secF3, amount());
  }
  // Pages 7 and 8: capital gains and losses.
  namespace g1 = f100::sec_g1;
  std::uint8_t* secG1 = f100::record(b, f100::SectionG1);
  for (int i = 0; i < g1::kRows; ++i) {
    std::uint8_t* r = secG1 + g1::kRowSize * static_cast<std::size_t>(i);
    g1::Holder.set(r, holder(i));
    char nif[10];
    std::snprintf(nif, sizeof nif, "A%08d", 1000000 + i);
    std::memcpy(r + g1::Holder.off + 1, nif, 9);
    for (const blocks::F64& f : {g1::ShortTermGain, g1::LongTermLoss, g1::ShortTermValue1, g1::LongTermValue2})
      f.set(r, amount());
  }
  namespace g2 = f100::sec_g2;
  std::uint8_t* secG2 = f100::record(b, f100::SectionG2);
  for (int i = 0; i < 4; ++i) {
    const auto r = static_cast<std::size_t>(i);
    g2::Holder(r, g2::kRowSize).set(secG2, holder(i));
    g2::ClassCode(r, g2::kRowSize).set(secG2, "G21");
    g2::FirstValue(r, g2::kRowSize).set(secG2, amount());
    g2::SecondValue(r, g2::kRowSize).set(secG2, amount());
  }
  namespace g3 = f100::sec_g3;
  std::uint8_t* secG3 = f100::record(b, f100::SectionG3);
  for (int i = 0; i < g3::kRows; ++i) {
    std::uint8_t* r = secG3 + g3::kRowSize * static_cast<std::size_t>(i);
    g3::Holder.set(r, holder(i));
    g3::AssetKind.set(r, '1');
    for (const blocks::F64& f : {g3::TransferValue, g3::TransferAmount, g3::AcquisitionValue, g3::AcquisitionAmount})
      f.set(r, amount());
  }
  namespace g4 = f100::sec_g4;
  std::uint8_t* secG4 = f100::record(b, f100::SectionG4);
  for (int i = 0; i < g4::AmountList::kRows; ++i) {
    g4::ListA.holder(i).set(secG4, holder(i));
    g4::ListA.amount(i).set(secG4, amount());
    g4::ListA.counted(i).set(secG4, g4::ListA.amount(i).get(secG4));
    g4::ListE.holder(i).set(secG4, holder(i));
    g4::ListE.amount(i).set(secG4, amount());
    g4::ListE.counted(i).set(secG4, g4::ListE.amount(i).get(secG4));
  }
  // Page 10: reductions of the base by pension plans.
  namespace j = f100::sec_j;
  std::uint8_t* secJ = f100::record(b, f100::SectionJ);
  for (int i = 0; i < j::kPensionRowCount; ++i) {
    std::uint8_t* r = secJ + j::kPensionRows + j::kPensionRowSize * static_cast<std::size_t>(i);
    j::pension::Holder.set(r, i == 0 ? doc::kDeclarant : doc::kSpouse);
    j::pension::OwnYear.set(r, 1200.0);
  }
}

// A wealth-tax declaration with rows in every section and a payment: to pay, no way of payment
// chosen and no account typed.
void FillRichWealthTax(std::uint8_t* b) {
  namespace s = f714::sections;
  std::uint8_t* personal = f714::record(b, f714::Personal);
  f714::personal::Nif.set(personal, "12345678Z");
  f714::personal::Surname1.set(personal, "ORTEGA");
  f714::personal::Surname2.set(personal, "VIDAL");
  f714::personal::GivenName.set(personal, "LUIS");
  double value = 10000.0;
  const auto fill = [&](const blocks::RecordDef& record, const s::RowTable& table, int rows) {
    std::uint8_t* rec = f714::record(b, record);
    for (int i = 0; i < std::min(rows, table.rows); ++i) {
      std::uint8_t* row = rec + table.rowsAt + table.rowSize * static_cast<std::size_t>(i);
      char text[64];
      std::snprintf(text, sizeof text, "BIEN %d DE LA SECCIÓN: AÑO 2003", i + 1);
      const std::string t = platform::Utf8ToCp1252(text);
      std::memcpy(row, t.data(), std::min<std::size_t>(t.size(), table.amountAt));
      table.amount(i).set(rec, value += 1234.56);
    }
  };
  fill(f714::SectionA, s::sec_a::Rows, 4);
  for (const s::Section* sec : {&s::B, &s::D, &s::E, &s::F1, &s::F2, &s::G1, &s::G2, &s::G3, &s::G4, &s::H1,
                                &s::H2, &s::I, &s::J, &s::O, &s::P, &s::Q, &s::DebtsSection})
    fill(sec->record, sec->table, 3);
  // Vehicles, objects of art, rights and options: a description and a value per row.
  for (const f714::ValueList* list : {&f714::sec_k::kList, &f714::sec_l::kList, &f714::sec_n::kList})
    for (int i = 0; i < 2; ++i) {
      std::uint8_t* rec = f714::record(b, *list->record);
      std::uint8_t* row = rec + list->rowSize * static_cast<std::size_t>(i);
      const std::string t = platform::Utf8ToCp1252("OBJETO DE AÑO 1998, CÓDIGO Ñ-7");
      std::memcpy(row, t.data(), t.size());
      list->value(static_cast<std::size_t>(i), list->rowSize).set(rec, value += 987.65);
    }
}

// The rich joint declaration of two spouses: its filing file written through the filing dialog
// and its dot code printed, each read field by field along the layout; the dot code read back from
// the printed sheet is the record the program built, and so are the records of each spouse.
TEST_F(FilingRecordTest, ARichJointIncomeTaxReturnReadsFieldByField) {
  StartIncomeTax(kCouple);
  ASSERT_NE(Current(), nullptr);
  FillRichIncomeTax(Block());
  Reopen(kCouple);
  Current()->Document().Calculate(1);
  const std::vector<qxtest::LayoutStep> layout = qxtest::ReadLayoutSteps(Local(), "internet");
  ASSERT_FALSE(layout.empty());

  // Its data are what a user could file: the findings window lets it go by its own button.
  const std::string filed = FileTo((data.Path() / "pareja.100").string());
  ASSERT_FALSE(filed.empty()) << "no filing file written";
  const qxtest::LayoutWalk file = qxtest::WalkLayout(filed, layout);
  EXPECT_TRUE(file.faults.empty()) << "the filing file:" << Faults(file);
  EXPECT_TRUE(file.whole);
  EXPECT_GT(file.fields, 500);
  for (const char* page : {"202", "203", "204", "205", "206", "207", "208", "210"})
    EXPECT_NE(std::find(file.pages.begin(), file.pages.end(), page), file.pages.end()) << "page " << page << " filed";

  // The printed record is told from the filing file by its mark at place 35, a field of its own.
  EXPECT_EQ(filed[35], ' ');
  for (int member : {doc::kFamilyUnit, doc::kDeclarant, doc::kSpouse}) {
    const std::string record = Current()->DotCodeText(member);
    ASSERT_GT(record.size(), 35u) << member;
    EXPECT_EQ(record[35], 'P') << member;
    const qxtest::LayoutWalk walk = qxtest::WalkLayout(record, layout);
    EXPECT_TRUE(walk.faults.empty()) << "the dot-code record of member " << member << ":" << Faults(walk);
  }

  // The print: every copy prints the pages of the sheet list, each page on as many sheets as the
  // list names it (continuation sheets included).
  const std::string pdf = (data.Path() / "pareja.pdf").string();
  script.push_back(apptest::MemberProposed());
  script.push_back(apptest::PrintFlow(script, pdf));
  Trigger(ID_FILE_PRINT);
  const std::size_t printed = apptest::PdfSheets(pdf);
  ASSERT_GT(printed, 0u);
  const std::size_t place = qxtest::PlaceOf(layout, "HOJAS");
  ASSERT_NE(place, std::string::npos);
  std::vector<std::string> sheets = SheetList(filed, place);
  const std::size_t named = sheets.size();
  std::sort(sheets.begin(), sheets.end());
  sheets.erase(std::unique(sheets.begin(), sheets.end()), sheets.end());
  const std::size_t continuations = named - sheets.size();
  EXPECT_GT(continuations, 0u) << "rows enough for continuation sheets";
  forms::PrintJob job;
  job.kind = 2;
  job.pages = forms::PagesInUse(*Current(), 2);
  const auto copies = Copies(forms::PlannedSheets(job));
  for (std::size_t k = 0; k < copies.size(); ++k)
    EXPECT_EQ(CopyAsSheetList(copies[k], 100), WithoutPaymentAndEnd(sheets, 100)) << "copy " << k + 1;
  EXPECT_EQ(printed, forms::PlannedSheets(job).size() + copies.size() * continuations);
#if !defined(QX_HAVE_ZXING)
  GTEST_SKIP() << "no barcode reader library to read the sheets back";
#else
  const QImage first = qxtest::SheetImage(pdf, (data.Path() / "hoja").string(), 1);
  if (first.isNull()) GTEST_SKIP() << "no PDF rasteriser (pdftoppm) to read the sheets back";
  const qxtest::SheetCodes codes = qxtest::ReadSheetCodes(first);
  const auto unpacked = forms::packed::UnpackBarcodeRecord(codes.dotCode);
  ASSERT_TRUE(unpacked.has_value()) << codes.symbols << " symbols read";
  EXPECT_EQ(unpacked->form, 100);
  EXPECT_EQ(unpacked->text, Current()->DotCodeText(doc::kFamilyUnit));
  EXPECT_EQ(WithoutFilingMarks(unpacked->text, layout), WithoutFilingMarks(filed, layout))
      << "the printed record is the filing file's";
  const qxtest::LayoutWalk readBack = qxtest::WalkLayout(unpacked->text, layout);
  EXPECT_TRUE(readBack.faults.empty()) << "the printed dot code:" << Faults(readBack);
  // The identification barcodes of both spouses: "90010", five zeros, the NIF and the code of
  // the name.
  for (const std::string& t : codes.linear) EXPECT_EQ(t.substr(0, 10), "9001000000") << t;
#endif
}

// The rich wealth-tax declaration: its filing file and its printed dot code, read the same way.
TEST_F(FilingRecordTest, ARichWealthTaxReturnReadsFieldByField) {
  StartWealthTax(kWealth);
  ASSERT_NE(Current(), nullptr);
  FillRichWealthTax(Block());
  Reopen(kWealth);
  Current()->Document().Calculate(1);
  const std::vector<qxtest::LayoutStep> layout = qxtest::ReadLayoutSteps(Local(), "internet_patrimonio");
  ASSERT_FALSE(layout.empty());

  const std::string filed = FileTo((data.Path() / "bienes.714").string());
  ASSERT_FALSE(filed.empty()) << "no filing file written";
  const qxtest::LayoutWalk file = qxtest::WalkLayout(filed, layout);
  EXPECT_TRUE(file.faults.empty()) << "the filing file:" << Faults(file);
  EXPECT_TRUE(file.whole);
  for (const char* page : {"301", "302", "303", "304", "305", "306", "307", "308", "309", "310", "311"})
    EXPECT_NE(std::find(file.pages.begin(), file.pages.end(), page), file.pages.end()) << "page " << page << " filed";
  const std::vector<std::string> sheets = SheetList(filed, 10);
  EXPECT_FALSE(sheets.empty());

  const std::string pdf = (data.Path() / "bienes.pdf").string();
  ASSERT_GT(PrintToPdf(pdf), 0u);
  const std::string record = Current()->DotCodeText(0);
  ASSERT_GT(record.size(), 35u);
  EXPECT_EQ(filed[35], ' ');
  EXPECT_EQ(record[35], 'P');
  const qxtest::LayoutWalk walk = qxtest::WalkLayout(record, layout);
  EXPECT_TRUE(walk.faults.empty()) << "the dot-code record:" << Faults(walk);
#if !defined(QX_HAVE_ZXING)
  GTEST_SKIP() << "no barcode reader library to read the sheets back";
#else
  const QImage first = qxtest::SheetImage(pdf, (data.Path() / "hoja").string(), 1);
  if (first.isNull()) GTEST_SKIP() << "no PDF rasteriser (pdftoppm) to read the sheets back";
  const qxtest::SheetCodes codes = qxtest::ReadSheetCodes(first);
  const auto unpacked = forms::packed::UnpackBarcodeRecord(codes.dotCode);
  ASSERT_TRUE(unpacked.has_value()) << codes.symbols << " symbols read";
  EXPECT_EQ(unpacked->form, 714);
  EXPECT_EQ(unpacked->text, record);
  EXPECT_EQ(WithoutFilingMarks(unpacked->text, layout), WithoutFilingMarks(filed, layout))
      << "the printed record is the filing file's";
#endif
}

// The copies of a print, in order: each a list of the pages it prints (a new copy starts where a
// page comes again).
std::vector<std::vector<int>> Copies(const std::vector<forms::print::PlannedSheet>& sheets) {
  std::vector<std::vector<int>> copies;
  for (const auto& s : sheets) {
    if (copies.empty() || std::find(copies.back().begin(), copies.back().end(), s.page) != copies.back().end())
      copies.emplace_back();
    copies.back().push_back(s.page);
  }
  return copies;
}

// The sheets of a printed copy as the sheet list names them: page 1 as printed is the file's page
// 1; the summary sheet that carries the dot code, the payment document (which only some copies
// carry) and the signature page are left aside.
std::vector<std::string> CopyAsSheetList(const std::vector<int>& pages, int form) {
  std::vector<std::string> codes;
  for (int page : pages) {
    if (form == 100 && (page == 222 || page == 217 || page == 218 || page == 290)) continue;
    if (form == 714 && (page == 311 || page == 312)) continue;
    const int number = page == 220 ? 1 : page % 100;
    char code[4];
    std::snprintf(code, sizeof code, "%03d", number);
    codes.push_back(code);
  }
  return codes;
}

std::vector<std::string> WithoutPaymentAndEnd(std::vector<std::string> list, int form) {
  const std::string payment = form == 100 ? "017" : "011";
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const std::string& c) { return c == payment || c == "FIN"; }),
             list.end());
  return list;
}

// An empty declaration of each form, printed and filed: every copy prints exactly the pages of the
// sheet list that its filing file and its dot code carry, no page more (no empty page 3) and none
// less; the payment document goes with the copies that carry it, the sheet list names it.
void FilingRecordTest::ExpectSheetsAreTheSheetList(int form) {
  const std::string key = form == 100 ? "VACIA RENTA" : "VACIA PATRIMONIO";
  if (form == 100) StartIncomeTax(key);
  else StartWealthTax(key);
  ASSERT_NE(Current(), nullptr);
  const std::vector<qxtest::LayoutStep> layout = qxtest::ReadLayoutSteps(Local(), form == 100 ? "internet" : "internet_patrimonio");
  const std::size_t place = qxtest::PlaceOf(layout, "HOJAS");
  ASSERT_NE(place, std::string::npos);
  const std::string filed = FileTo((data.Path() / (form == 100 ? "vacia.100" : "vacia.714")).string());
  ASSERT_GT(filed.size(), place) << "no filing file written";
  const std::vector<std::string> list = SheetList(filed, place);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.back(), "FIN");
  EXPECT_NE(std::find(list.begin(), list.end(), form == 100 ? "017" : "011"), list.end()) << "the payment document";
  const std::string record = Current()->DotCodeText(form == 100 ? doc::kDeclarant : 0);
  EXPECT_EQ(SheetList(record, place), list) << "the dot code's sheet list";

  const std::string pdf = (data.Path() / (form == 100 ? "vacia100.pdf" : "vacia714.pdf")).string();
  const std::size_t printed = PrintToPdf(pdf);
  forms::PrintJob job;
  job.kind = Current()->KindByte();
  job.pages = forms::PagesInUse(*Current(), job.kind);
  const auto planned = forms::PlannedSheets(job);
  ASSERT_EQ(printed, planned.size()) << "the sheets printed are the sheets planned";
  const auto copies = Copies(planned);
  ASSERT_GE(copies.size(), 2u);
  std::string sheets;
  for (const std::string& code : list) sheets += code;
  for (std::size_t k = 0; k < copies.size(); ++k)
    EXPECT_EQ(CopyAsSheetList(copies[k], form), WithoutPaymentAndEnd(list, form))
        << "copy " << k + 1 << " against the sheet list " << sheets;
}

TEST_F(FilingRecordTest, TheSheetsOfAnEmptyIncomeTaxReturnAreItsSheetListCopyByCopy) { ExpectSheetsAreTheSheetList(100); }
TEST_F(FilingRecordTest, TheSheetsOfAnEmptyWealthTaxReturnAreItsSheetListCopyByCopy) { ExpectSheetsAreTheSheetList(714); }

#if defined(QX_HAVE_ZXING)
// The linear barcodes of every sheet of `pdf` that carries some: the identification barcodes
// ("90010") and the payment barcodes ("90558"), as read.
std::vector<std::string> LinearCodes(const std::string& pdf, const std::string& prefix,
                                     const std::vector<forms::print::PlannedSheet>& sheets, int form) {
  std::vector<std::string> read;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const int page = sheets[i].page;
    const bool marked = form == 100 ? page == 222 || page == 217 || page == 218 : page == 301 || page == 311 || page == 312;
    if (!marked) continue;
    const QImage sheet = qxtest::SheetImage(pdf, prefix + std::to_string(i), static_cast<int>(i) + 1);
    if (sheet.isNull()) return {};
    for (const std::string& t : qxtest::ReadSheetCodes(sheet).linear) read.push_back(t);
  }
  return read;
}
#endif

// A return with an amount to pay and no way of payment or account chosen, printed through the
// findings window's own button (a return without a name is not: the window stops it): its
// identification barcodes carry "00000", the NIF and no code of blanks; its payment barcodes are
// digits wherever a number goes (the account 20 zeros), its reference barcodes digits; and
// the payment document ticks no direct debit without an account.
TEST_F(FilingRecordTest, AReturnWithoutAnAccountPrintsDigitsWhereNumbersGo) {
  struct Case {
    int form;
    const char* key;
  };
  for (const Case& c : {Case{100, "SIN NOMBRE RENTA"}, Case{714, "SIN NOMBRE BIENES"}}) {
    SCOPED_TRACE(c.form);
    if (c.form == 100) {
      StartIncomeTax(c.key);
      ASSERT_NE(Current(), nullptr);
      std::uint8_t* secA = f100::record(Block(), f100::SectionA);
      f100::sec_a::Holder.set(secA, doc::kDeclarant);
      f100::sec_a::MoneyPay.set(secA, 60000.0);
    } else {
      StartWealthTax(c.key);
      ASSERT_NE(Current(), nullptr);
      FillRichWealthTax(Block());
    }
    Reopen(c.key);
    Current()->Document().Calculate(1);
    const std::string pdf = (data.Path() / (std::string(c.key) + ".pdf")).string();
    const std::size_t printed = PrintToPdf(pdf);
    ASSERT_GT(printed, 0u);
    const std::uint8_t* b = Block();
    if (c.form == 100) {
      const std::uint8_t* q = f100::record(b, f100::SectionQ);
      ASSERT_GT(f100::section_n::ResultCopy.get(f100::record(b, f100::SectionN), doc::kDeclarant - 1), 0.0);
      EXPECT_EQ(f100::payment::FirstByDebit(doc::kDeclarant).get(q), 0) << "no debit without an account";
      EXPECT_EQ(f100::payment::FirstWithoutDebit(doc::kDeclarant).get(q), 1);
    } else {
      const std::uint8_t* r = f714::record(b, f714::Result);
      ASSERT_GT(f714::result::BarcodeAmount.get(r), 0.0);
      EXPECT_EQ(f714::result::Option25.get(r), 0) << "no debit without an account";
      EXPECT_EQ(f714::result::Option24.get(r), 1);
    }
#if defined(QX_HAVE_ZXING)
    forms::PrintJob job;
    job.kind = Current()->KindByte();
    job.pages = forms::PagesInUse(*Current(), job.kind);
    const auto sheets = forms::PlannedSheets(job);
    ASSERT_EQ(printed, sheets.size());
    const std::vector<std::string> codes = LinearCodes(pdf, (data.Path() / c.key).string(), sheets, c.form);
    if (codes.empty()) GTEST_SKIP() << "no PDF rasteriser (pdftoppm) to read the sheets back";
    int identification = 0, payment = 0;
    for (const std::string& t : codes) {
      if (t.rfind("90010", 0) == 0) {
        ++identification;
        EXPECT_EQ(t.substr(0, 19), "9001000000" "12345678Z") << t;
        EXPECT_EQ(t.find(' '), std::string::npos) << "no code of blanks: " << t;
      } else if (t.rfind("90558", 0) == 0) {
        ++payment;
        ASSERT_EQ(t.size(), 5u + 49u) << t;
        const std::string numbers = t.substr(5, 45);
        EXPECT_TRUE(std::all_of(numbers.begin(), numbers.end(), [](char d) { return d >= '0' && d <= '9'; })) << t;
        EXPECT_EQ(t.substr(8, 20), std::string(20, '0')) << "no account: zeros";
        EXPECT_EQ(t.substr(50), "030A");
      } else if (t.rfind("21011", 0) == 0) {
        EXPECT_TRUE(std::all_of(t.begin(), t.end(), [](char d) { return d >= '0' && d <= '9'; })) << "the reference: " << t;
      } else {
        ADD_FAILURE() << "a barcode of no known kind: " << t;
      }
    }
    EXPECT_GE(identification, 2) << "the first sheet and the payment document";
    EXPECT_GE(payment, 1);
#endif
    if (program) program->ExitInstance(0);
    assembly.reset();
    program.reset();
    IndexDlg::ResetLocalCopiesLoaded();
  }
}

}  // namespace
