// The "datos fiscales" reader over the shipped layout tables and the sample files: every record
// and field read as laid out; damaged, truncated, oversized and foreign files refused with their
// message and nothing kept.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <thread>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "data/db/ado.h"
#include "platform/strings.h"
#include "wizards/fiscal_file.h"
#include "wizards/fiscal_format.h"
#include "wizards/fiscal_helpers.h"
#include "wizards/fiscal_layout_db.h"
#include "wizards/fiscal_layout_tsv.h"
#include "support/ui_helpers.h"

using namespace fiscal;

namespace {

const Layout& ShippedLayout(char language = 'e') {
  // One layout per language is loaded on first use and kept for the whole run. Tests hold a
  // reference to one language while loading the next, which std::map allows because inserting does
  // not move existing entries.
  static std::map<char, Layout> layouts;
  auto it = layouts.find(language);
  if (it == layouts.end()) {
    db::CAdoConnection local;
    // EXPECT and not ASSERT, since an ASSERT returns without a value and cannot be used in a
    // function that returns a reference.
    EXPECT_TRUE(local.Open(QX_BINARY_DIR "/resources/DatLocal.db", db::OpenMode::ReadOnly));
    it = layouts.emplace(language, LoadLayout(&local, language)).first;
  }
  return it->second;
}

std::string ReadBytes(const std::string& name) {
  // Binary mode keeps line ends and single-byte characters as stored. A name that cannot be opened
  // gives an empty string, which the sample test checks before reading.
  std::ifstream in(std::string(QX_SOURCE_DIR "/resources/examples/") + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A field as the transfer page shows it.
std::string Shown(const FieldLayout& f, const std::string& value) {
  // Fields the page fills in itself have no digits from the file, so this test comes first:
  // formatting them as a number or a date would turn an empty cell into something else.
  if (!f.inFile) return value;
  if (f.type == 'N') return FormatFileNumber(value, f.length, f.decimals);
  if (f.type == 'D') return FormatFileDate(value);
  return value;
}

// Cells follow the layout's field order and keep the blanks that pad texts to their width, since
// the comparison is exact.
struct ExpectedRecord {
  const char* key;
  std::vector<std::string> cells;
};
// Records are in file order with the identification first; the sample test takes the expected NIF
// from the first cell of the first record.
struct ExpectedFile {
  const char* name;
  std::vector<ExpectedRecord> records;
};

// Texts in Windows-1252, as the files hold them.
const std::vector<ExpectedFile> kSamples = {
// trabajador.df
{"trabajador.df", {
  {"DI", {"12345678Z", "MARTINEZ ROJO ANA                       ", "CL", "MAYOR               ", "12   ", "   ", "  ", "3 ", "B ", "28013", "MADRID                   ", "MADRID        ", "01/04/2004"}},
  {"RTA", {"RTA", "A28123456", "DISTRIBUCIONES CENTRO SA      ", "A", "21.450,30", "3.217,55", "0,00", "0,00", "0,00", "1.363,10", "0,00"}},
  {"CB", {"CB0", "A28000032", "BANCO DEL CENTRO SA           ", "00491234561234567890", "84,12", "12,62", "0,00", "0,00", "0,00"}},
  {"PP", {"PP0", "V81234567", "PLAN FUTURO INDIVIDUAL        ", "A", "1.200,00", "0,00", "", "         "}},
}},
// matrimonio_hijos.df
{"matrimonio_hijos.df", {
  {"DI", {"50000000R", "FERN\xC1""NDEZ IB\xC1""\xD1""EZ JOS\xC9"" MAR\xCD""A             ", "AV", "DE LA CONSTITUCI\xD3""N  ", "45   ", "BIS", "A ", "2 ", "D ", "30001", "MURCIA                   ", "MURCIA        ", "01/04/2004"}},
  {"RTA", {"RTA", "B30111222", "TALLERES LOS \xC1""LAMOS SL        ", "A", "26.800,00", "4.020,00", "600,00", "90,00", "0,00", "1.709,50", "0,00"}},
  {"RTA", {"RTA", "S3011001I", "AYUNTAMIENTO DE MURCIA        ", "A", "3.150,75", "472,61", "0,00", "0,00", "0,00", "200,88", "0,00"}},
  {"RTB", {"RTB", "Q2826004J", "SORTEOS DEL ESTADO            ", "1.500,00", "270,00", "0,00", "0,00", "0,00"}},
  {"CB", {"CB0", "A30000011", "CAJA DEL SURESTE              ", "20431234501234567890", "212,40", "31,86", "0,00", "0,00", "0,00"}},
  {"CB", {"CB1", "A28000032", "BANCO DEL CENTRO SA           ", "00497654329876543210", "35,10", "5,27", "0,00", "0,00", "0,00"}},
  {"RE", {"RE1", "A48010615", "ELECTRICA DEL NORTE SA        ", "ES0144580Y14        ", "15/07/2003", "A01", "100,00", "640,00", "896,00", "96,00", "0,00", "0,00"}},
  {"RE", {"RE2", "A30000011", "CAJA DEL SURESTE              ", "20431234501234567890", "31/12/2003", "B01", "100,00", "318,20", "318,20", "47,73", "0,00", "0,00"}},
  {"RE", {"RE2", "A28000032", "BANCO DEL CENTRO SA           ", "BONO 2005           ", "30/11/2003", "B04", "50,00", "150,00", "150,00", "0,00", "0,00", "0,00"}},
  {"RE", {"RE3", "A30000011", "CAJA DEL SURESTE              ", "DEPOSITO 24 MESES   ", "15/10/2003", "C01", "100,00", "410,00", "410,00", "61,50", "0,00", "0,00"}},
  {"LT", {"LT0", "S2826011E", "TESORO PUBLICO                ", "20/11/2002", "18/11/2003", "5.820,00", "6.000,00", "0,00", "6,00"}},
  {"RI", {"RI0", "A30000011", "CAJA DEL SURESTE              ", "PAGARE 12 MESES     ", "265,00", "39,75", "0,00", "0,00"}},
  {"SG", {"SG0", "A28999111", "SEGUROS MEDITERRANEO SA       ", "VIDA-2099-0001      ", "1.250,00", "187,50", "500,00", "0,00"}},
  {"FI", {"FI0", "V30123456", "FONDO RENTA FIJA MURCIA FI    ", "A30555111", "10/03/1999", "02/06/2003", "0,00", "0,00", "845,30", "0,00", "6.845,30"}},
  {"FI", {"FI0", "V28654321", "FONDO BOLSA EUROPA FI         ", "A28777999", "15/10/2002", "10/09/2003", "0,00", "312,45", "0,00", "0,00", "2.687,55"}},
  {"PP", {"PP0", "V81234567", "PLAN FUTURO INDIVIDUAL        ", "A", "1.800,00", "0,00", "", "         "}},
  {"PP", {"PP1", "V82345678", "PLAN EMPLEADOS ALAMOS         ", "C", "0,00", "600,00", "", "         "}},
  {"DN", {"DN0", "G30112233", "FUNDACION AMIGOS DEL SEGURA   ", "20/05/2003", "A", "0,30", "13", "300,00", "0,25", ""}},
  {"DN", {"DN0", "G28445566", "CRUZ ROJA ESPA\xD1""OLA            ", "03/12/2003", "A", "0,00", "00", "150,00", "0,25", ""}},
  {"PH", {"PH0", "A30000011", "CAJA DEL SURESTE              ", "2043-0099-88-1234567", "3.120,00", "4.210,66", "95,00", "", "", "", ""}},
}},
// autonomo.df
{"autonomo.df", {
  {"DI", {"73456789X", "O'NEILL PUJOL JORDI                     ", "PZ", "DE LA CATEDRAL      ", "7    ", "   ", "  ", "1 ", "1 ", "08002", "BARCELONA                ", "BARCELONA     ", "01/04/2004"}},
  {"AE", {"AE0", "72010", "130", "1T", "812,40"}},
  {"AE", {"AE0", "72010", "130", "2T", "905,15"}},
  {"AE", {"AE0", "72010", "130", "3T", "640,00"}},
  {"AE", {"AE0", "72010", "130", "4T", "1.023,77"}},
  {"CB", {"CB0", "A08000143", "BANC DE LA MEDITERRANIA SA    ", "00811234561234567890", "44,80", "6,72", "0,00", "0,00", "0,00"}},
  {"VA", {"VA0", "A08000143", "BANC DE LA MEDITERRANIA SA    ", "ACCIONS TELECOM     ", "15/09/2003", "4.120,00", "0,00"}},
  {"PP", {"PP0", "V08765432", "PLA PREVISIO AUTONOMS         ", "A", "3.000,00", "0,00", "", "         "}},
  {"DN", {"DN0", "G08998877", "FUNDACIO AMICS DEL BARRI      ", "10/11/2003", "A", "0,00", "09", "120,00", "0,25", ""}},
}},
};

}  // namespace

TEST(FiscalLayout, EveryKeyHasItsPageAndFieldsInTheFourLanguages) {
  const std::vector<std::string> keys = {"DI", "RTA", "RTB", "RE", "RI", "SG", "CB", "LT", "FI", "PP", "DN", "PH"};
  // Spanish is the reference; the other three languages are compared with it position by position,
  // so a row added or reordered in one language alone fails.
  const Layout& e = ShippedLayout('e');
  for (const std::string& k : keys) {
    ASSERT_NE(e.List(k), nullptr) << k;
    ASSERT_NE(e.Fields(k), nullptr) << k;
  }
  for (char l : {'c', 'g', 'v'}) {
    const Layout& other = ShippedLayout(l);
    ASSERT_EQ(other.Lists().size(), e.Lists().size()) << l;
    for (std::size_t i = 0; i < e.Lists().size(); ++i) {
      const ListLayout& a = e.Lists()[i];
      const ListLayout& b = other.Lists()[i];
      EXPECT_EQ(a.key, b.key);
      EXPECT_EQ(a.window, b.window);
      EXPECT_EQ(a.transferable, b.transferable);
      EXPECT_FALSE(b.title.empty());
      const auto& fa = *e.Fields(a.key);
      const auto* fb = other.Fields(a.key);
      // Checked before the dereference below, as Fields returns null for a key without fields.
      ASSERT_NE(fb, nullptr);
      ASSERT_EQ(fa.size(), fb->size()) << a.key;
      for (std::size_t j = 0; j < fa.size(); ++j) {
        // Widths, types and the accumulable mark decide how a line is cut and summed, so they must
        // agree in the four languages. Names may differ but not be blank.
        EXPECT_EQ(fa[j].Width(), (*fb)[j].Width()) << a.key << j;
        EXPECT_EQ(fa[j].type, (*fb)[j].type);
        EXPECT_EQ(fa[j].accumulable, (*fb)[j].accumulable);
        EXPECT_FALSE((*fb)[j].name.empty());
      }
    }
  }
  // The Catalan and Galician headings are translations, not copies.
  EXPECT_NE(ShippedLayout('c').Fields("RTA")->at(4).name, e.Fields("RTA")->at(4).name);
  EXPECT_NE(ShippedLayout('g').Fields("DN")->at(3).name, e.Fields("DN")->at(3).name);
}

TEST(FiscalLayout, TextSourcesGiveTheDatabaseLayout) {
  // The fuzzer and the benchmarks read the sources; the program reads the database.
  auto slurp = [](const char* name) {
    std::ifstream in(std::string(QX_SOURCE_DIR "/resources/db/DatLocal/") + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  };
  // Galician is used on both sides: the sources with the G suffix are compared with the database
  // layout loaded for 'g'.
  const Layout tsv = LayoutFromTsv(slurp("DFLISTASG.tsv"), slurp("DFCAMPOSG.tsv"));
  const Layout& dbl = ShippedLayout('g');
  ASSERT_EQ(tsv.Lists().size(), dbl.Lists().size());
  for (std::size_t i = 0; i < tsv.Lists().size(); ++i) {
    const ListLayout &a = tsv.Lists()[i], &b = dbl.Lists()[i];
    // Ties the members into tuples so that one comparison covers the whole row. Here the titles
    // and field names must agree as well, because both sides are the same language.
    EXPECT_EQ(std::tie(a.key, a.order, a.title, a.window, a.transferable),
              std::tie(b.key, b.order, b.title, b.window, b.transferable));
    const auto &fa = *tsv.Fields(a.key), &fb = *dbl.Fields(a.key);
    ASSERT_EQ(fa.size(), fb.size());
    for (std::size_t j = 0; j < fa.size(); ++j)
      EXPECT_EQ(std::tie(fa[j].order, fa[j].name, fa[j].type, fa[j].length, fa[j].decimals, fa[j].inFile,
                         fa[j].transferable, fa[j].accumulable),
                std::tie(fb[j].order, fb[j].name, fb[j].type, fb[j].length, fb[j].decimals, fb[j].inFile,
                         fb[j].transferable, fb[j].accumulable));
  }
}

TEST(FiscalLayout, ColumnsThatTheTransferRulesRelyOn) {
  // Column c of a transferable page is the field of order c (column 0 holds the check box).
  const Layout& l = ShippedLayout();
  // Turns a page column into a vector index: column 1 is element 0. The at() call throws if the
  // layout has lost the column, instead of reading past the end.
  auto field = [&](const char* key, int column) { return l.Fields(key)->at(static_cast<std::size_t>(column - 1)); };
  EXPECT_EQ(l.List("PP")->window, "cplpen");
  EXPECT_EQ(l.List("PH")->window, "cpresthipo");
  EXPECT_EQ(l.List("DN")->window, "cdfmurcia");
  EXPECT_EQ(field("RE", 6).length, 3);          // the income code (A01, B04, C12 ...)
  EXPECT_TRUE(field("RE", 8).accumulable);      // gross: B04 withholding = column 8 x 0.24
  EXPECT_TRUE(field("RE", 10).accumulable);
  EXPECT_EQ(field("FI", 2).length, 9);          // fund NIF
  for (int c = 7; c <= 11; ++c) EXPECT_EQ(field("FI", c).type, 'N');
  EXPECT_FALSE(field("PP", 7).inFile);          // regime, filled by the page
  EXPECT_EQ(field("PP", 8).length, 9);          // NIF of the disabled relative
  for (int c : {5, 6, 7}) EXPECT_EQ(field("PH", c).type, 'N');
  // These columns hold nothing from the file; the page supplies them, so the reader must not look
  // for them in the line.
  for (int c : {8, 9, 10, 11}) EXPECT_FALSE(field("PH", c).inFile);
  EXPECT_EQ(field("DN", 7).length, 2);          // community code
  EXPECT_FALSE(field("DN", 10).inFile);
  EXPECT_EQ(field("DI", 2).length, 40);         // full name
  EXPECT_EQ(field("DI", 13).type, 'D');         // date of the data
  // Income codes spread amounts over groups that start at 0, 5 and 10. With five accumulable
  // fields the first group ends at index 4; a sixth would reach index 5 and be added to the second
  // group's first amount.
  int accumulable = 0;
  for (const FieldLayout& f : *l.Fields("RE")) accumulable += f.accumulable;
  EXPECT_EQ(accumulable, 5);  // indexes k, k + 5 and k + 10 stay apart
}

TEST(FiscalFile, SamplesReadEveryRecordAndFieldAsLaidOut) {
  const Layout& layout = ShippedLayout();
  for (const ExpectedFile& sample : kSamples) {
    SCOPED_TRACE(sample.name);
    const std::string bytes = ReadBytes(sample.name);
    ASSERT_FALSE(bytes.empty());
    const FiscalFile file = ReadFiscalFile(bytes, layout);
    // Stops here on a refusal, whose empty record list would make the comparisons below
    // meaningless; the status and the line are printed to show where the reading failed.
    ASSERT_TRUE(file.ok()) << static_cast<int>(file.status) << " line " << file.faultLine;
    ASSERT_EQ(file.records.size(), sample.records.size());
    for (std::size_t i = 0; i < file.records.size(); ++i) {
      const Record& r = file.records[i];
      EXPECT_EQ(r.key, sample.records[i].key);
      EXPECT_EQ(r.lineNumber, static_cast<int>(i) + 2);  // after the header
      const auto& fields = *layout.Fields(r.key);
      // Must match before the loop below, which walks both vectors with one index.
      ASSERT_EQ(r.values.size(), fields.size());
      std::vector<std::string> shown;
      for (std::size_t j = 0; j < fields.size(); ++j) shown.push_back(Shown(fields[j], r.values[j]));
      EXPECT_EQ(shown, sample.records[i].cells) << r.line;
    }
    EXPECT_EQ(file.Nif(), sample.records[0].cells[0]);
  }
}

// The digit after a key is not part of it: RE1, RE2, RE2 and RE3 make one run of four, CB0 and CB1
// one of two. RTA and RTB differ by a letter, so they stay apart.
TEST(FiscalFile, RunsGroupConsecutiveRecordsOfOneKey) {
  const FiscalFile file = ReadFiscalFile(ReadBytes("matrimonio_hijos.df"), ShippedLayout());
  ASSERT_TRUE(file.ok());
  std::vector<std::string> keys;
  for (const fiscal::Run& r : file.runs) keys.push_back(r.key + ":" + std::to_string(r.records.size()));
  EXPECT_EQ(keys, (std::vector<std::string>{"DI:1", "RTA:2", "RTB:1", "CB:2", "RE:4", "LT:1", "RI:1", "SG:1", "FI:2",
                                            "PP:2", "DN:2", "PH:1"}));
}

namespace {

// A line of the worker's sample by key, with its line end.
std::string SampleLine(const std::string& key) {
  // The sample ends its lines with CR LF. getline takes off the LF, and the last character dropped
  // below is the CR, so callers can add the line end they want to test.
  std::istringstream in(ReadBytes("trabajador.df"));
  std::string l;
  while (std::getline(in, l))
    if (RecordKey(l.substr(0, l.size() - 1)) == key) return l.substr(0, l.size() - 1);
  // An unknown key gives an empty line. The edge-case test checks this for the identification
  // before it relies on the rest.
  return {};
}

// Ends each line, the last one included, so a test that needs an unfinished last line cuts the
// result afterwards.
std::string File(std::initializer_list<std::string> lines, const char* end = "\r\n") {
  std::string out;
  for (const std::string& l : lines) out += l + end;
  return out;
}

// The lines as a whole file: the header before them, the end record after them.
std::string Whole(std::initializer_list<std::string> lines) { return File({"0DDFF2003"}) + File(lines) + File({"999"}); }

}  // namespace

TEST(FiscalFile, EditionEdgeCases) {
  const Layout& layout = ShippedLayout();
  const std::string di = SampleLine("DI"), rta = SampleLine("RTA"), cb = SampleLine("CB");
  ASSERT_FALSE(di.empty());
  auto ok = [&](const std::string& bytes) { return ReadFiscalFile(bytes, layout); };

  // A header and an end record are enough for this reader, and blank lines between or after them
  // are skipped. Asking for an identification is left to ReadMembersFile.
  FiscalFile f = ok(File({"0DDFF2003", "", "999", ""}));
  EXPECT_TRUE(f.ok());
  EXPECT_TRUE(f.runs.empty());

  f = ok(File({"0DDFF2003", di, rta, cb, "999"}, "\n"));  // line ends of either platform
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(f.records.size(), 3u);
  f = ok(File({"0DDFF2003", di, "999"}) + "\x1A");  // the old end-of-file mark
  EXPECT_TRUE(f.ok());

  std::string negative = rta;
  // The N takes the place of the amount's leading zero, so the digits keep their value and the
  // field its width: 21.450,30 becomes -21.450,30.
  negative[44] = 'N';  // first character of the money-pay amount
  f = ok(Whole({di, negative}));
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(FormatFileNumber(f.records[1].values[4], 10, 2), "-21.450,30");
  // Dates: a leap day, and zeros where the file gives no date.
  for (const char* date : {"20040229", "00000000"}) {
    std::string d = di;
    // The date is the last field of the identification, so the final eight characters are replaced
    // and the line keeps its length.
    d.replace(d.size() - 8, 8, date);
    EXPECT_TRUE(ok(Whole({d})).ok()) << date;
  }

  // Built by hand to the exact width of the layout: 4 characters of type and key plus 135 of data.
  // All zeros is valid for amounts and dates alike, and the text fields are then overwritten with
  // letters.
  std::string re1 = "2RE1" + std::string(135, '0'), re2 = re1;
  re2[3] = '2';
  for (std::size_t p : {4u, 16u, 46u, 71u}) re1.replace(p, 3, "ABC");  // text fields: any characters
  std::string rtb = "2RTB" + std::string(99, '0');
  f = ok(Whole({re1, re2, rtb}));
  ASSERT_TRUE(f.ok()) << f.faultLine;
  // RE1 and RE2 share a run despite their different digits, while RTB opens its own.
  ASSERT_EQ(f.runs.size(), 2u);
  EXPECT_EQ(f.runs[0].key, "RE");
  EXPECT_EQ(f.runs[0].records.size(), 2u);
  EXPECT_EQ(f.runs[1].key, "RTB");
}

TEST(FiscalFile, RefusedFilesKeepNothingAndNameTheirMessage) {
  // Each case damages one thing in an otherwise readable file, so the status and line reported can
  // be traced to that thing.
  const Layout& layout = ShippedLayout();
  const std::string di = SampleLine("DI"), rta = SampleLine("RTA"), cb = SampleLine("CB");
  const std::string whole = File({"0DDFF2003", di, rta, cb, "999"});
  std::string minus = rta;
  minus[44] = '-';
  // The amount at 44 is twelve characters; the date of the data closes the identification line.
  auto with = [](std::string line, std::size_t at, const std::string& part) { return line.replace(at, part.size(), part); };
  // Start of the eight-character date that closes the identification line.
  const std::size_t diDate = di.size() - 8;
  std::string manyRuns;
  // Twenty lines alternating between two keys, used below to show that returning to an earlier key
  // does not open a new page.
  for (int i = 0; i < 10; ++i) manyRuns += File({rta, cb});
  struct Case {
    const char* what;
    std::string bytes;
    ReadStatus status;
    int faultLine;
  } cases[] = {
      {"9990 is no trailer", File({"0DDFF2003", di, "9990"}), ReadStatus::kDamaged, 3},
      {"minus sign in an amount", Whole({di, minus}), ReadStatus::kDamaged, 3},
      {"negative mark inside an amount", Whole({di, with(rta, 44, "00000N234567")}), ReadStatus::kDamaged, 3},
      {"negative mark at an amount's end", Whole({di, with(rta, 44, "0000012345N7")}), ReadStatus::kDamaged, 3},
      {"date of nines", Whole({with(di, diDate, "99999999")}), ReadStatus::kDamaged, 2},
      {"30 February", Whole({with(di, diDate, "20030230")}), ReadStatus::kDamaged, 2},
      {"month 13", Whole({with(di, diDate, "20031301")}), ReadStatus::kDamaged, 2},
      {"negative mark in a date", Whole({with(di, diDate, "N0040401")}), ReadStatus::kDamaged, 2},
      {"one character too many", Whole({di, rta + "0"}), ReadStatus::kDamaged, 3},
      {"one character too few", Whole({di, rta.substr(0, rta.size() - 1)}), ReadStatus::kDamaged, 3},
      {"key without layout", Whole({di, std::string("2ZZ0").append(rta, 4)}), ReadStatus::kDamaged, 3},
      {"line of another type", Whole({di, std::string("3").append(rta, 1)}), ReadStatus::kDamaged, 3},
      {"truncated inside a line", whole.substr(0, whole.find(cb) + 40), ReadStatus::kDamaged, 4},
      // Cut or put together by hand: a file is whole only from its header to its end record.
      {"the end record cut", whole.substr(0, whole.find("999") + 2), ReadStatus::kDamaged, 5},
      {"a line after the end record", whole + File({rta}), ReadStatus::kDamaged, 6},
      {"a second end record", whole + File({"", "999"}), ReadStatus::kDamaged, 7},
      // Another file after this one, whole or without its own end: nothing of either is taken.
      {"a second file after the end record", whole + whole, ReadStatus::kSecondFile, 6},
      {"a second file where the end record should be", whole.substr(0, whole.find("999")) + whole,
       ReadStatus::kSecondFile, 5},
      {"another taxpayer's identification", Whole({di, rta, with(di, 1, "50000000R")}), ReadStatus::kSecondFile, 4},
      {"no header", File({di, rta, cb, "999"}), ReadStatus::kNoHeader, 1},
      {"its beginning cut", whole.substr(whole.find(rta)), ReadStatus::kNoHeader, 1},
      {"a header of another kind", File({"0XXFF2003", di, "999"}), ReadStatus::kNoHeader, 1},
      {"oversized", File({"0DDFF2003", di}) + std::string(1u << 20, ' '), ReadStatus::kTooLarge, 0},
      {"binary", "\x89PNG\r\n\x1A\n\x01\x02\x03\rIHDR", ReadStatus::kForeign, 0},
      // Damaged on the way: the message that asks to download the file again, not "no fiscal data".
      {"byte-order mark before the header", "\xEF\xBB\xBF" + File({"0DDFF2003", di}), ReadStatus::kDamaged, 1},
      {"byte-order mark before the identification", "\xEF\xBB\xBF" + File({di, rta}), ReadStatus::kDamaged, 1},
      {"zero byte in a record", File({"0DDFF2003", di, with(rta, 50, std::string(1, '\0'))}), ReadStatus::kDamaged, 3},
      {"zeros in place of the file", std::string(4096, '\0'), ReadStatus::kDamaged, 1},
      {"text of another kind", File({"Querida Ana:", "te escribo para..."}), ReadStatus::kForeign, 1},
      {"empty", "", ReadStatus::kEmpty, 0},
      {"blanks and line ends", " \r\n\r\n", ReadStatus::kEmpty, 0},
      {"a web page", "\r\n  <!DOCTYPE html>\r\n<html><body>Acceso denegado</body></html>", ReadStatus::kWebPage, 0},
      {"a web page saved by an editor", "\xEF\xBB\xBF<html></html>", ReadStatus::kWebPage, 0},
      {"another year", File({"0DDFF2002", di}), ReadStatus::kOtherYear, 1},
  };
  for (const Case& c : cases) {
    const FiscalFile f = ReadFiscalFile(c.bytes, layout);
    EXPECT_EQ(f.status, c.status) << c.what;
    EXPECT_EQ(f.faultLine, c.faultLine) << c.what;
    // Lines read correctly before the fault are dropped too, so a caller cannot import half a file
    // by mistake.
    EXPECT_TRUE(f.records.empty() && f.runs.empty()) << c.what;
    EXPECT_NE(MessageId(f.status), 0) << c.what;
  }
  // Runs of the same kinds again and again make one page per kind; more kinds than pages are refused.
  const FiscalFile repeated = ReadFiscalFile(File({"0DDFF2003", di}) + manyRuns + File({"999"}), layout);
  EXPECT_TRUE(repeated.ok());
  // DI, RTA and CB: the ten RTA lines gather in one run even though a CB line stands between them.
  EXPECT_EQ(repeated.runs.size(), 3u);
  EXPECT_EQ(repeated.runs[1].records.size(), 10u);
  ReadOptions two;
  two.maxRuns = 2;
  const FiscalFile tooMany = ReadFiscalFile(Whole({di, rta, rta, cb}), layout, two);
  EXPECT_EQ(tooMany.status, ReadStatus::kTooManyPages);
  EXPECT_EQ(tooMany.faultLine, 5);
  EXPECT_TRUE(tooMany.records.empty() && tooMany.runs.empty());
  EXPECT_EQ(MessageId(ReadStatus::kDamaged), 324);
  // Too many pages shares the damaged file's message, so the status and not the message number
  // tells them apart.
  EXPECT_EQ(MessageId(ReadStatus::kTooManyPages), 324);
}

// A member's file as either road judges it: taken whole, offered when it lacks only its end record
// (its records kept for the user's choice), else refused with what is true of it.
TEST(FiscalFile, AMembersFileIsTakenOfferedOrRefusedWithWhatIsTrue) {
  const Layout& layout = ShippedLayout();
  const std::string di = SampleLine("DI"), rta = SampleLine("RTA"), cb = SampleLine("CB");
  const std::string whole = File({"0DDFF2003", di, rta, cb, "999"});
  // A sample with another NIF, used whole and cut, to show that the mismatch is reported with or
  // without an end record.
  const std::string other = ReadBytes("matrimonio_hijos.df");
  // The first "999" is the end record here because none of the three sample lines contains those
  // digits. The other sample does, in A28999111 for instance, so its end record is found from the
  // back with rfind.
  const std::string noEnd = whole.substr(0, whole.find("999"));
  struct Case {
    const char* what;
    std::string bytes;
    ReadStatus status;
    // Records expected to remain. A file lacking just its end record keeps them, so that they can
    // be used if the user accepts; a refused one has none.
    std::size_t records;
  } cases[] = {
      {"whole", whole, ReadStatus::kOk, 3},
      {"without its end record", noEnd, ReadStatus::kNoTrailer, 3},
      {"its last line without a line end", noEnd.substr(0, noEnd.size() - 2), ReadStatus::kNoTrailer, 3},
      {"ending after its second record", whole.substr(0, whole.find(cb)), ReadStatus::kNoTrailer, 2},
      {"cut inside a line", whole.substr(0, whole.find(cb) + 40), ReadStatus::kDamaged, 0},
      {"its header alone", File({"0DDFF2003"}), ReadStatus::kNoIdentification, 0},
      {"its header and end record", File({"0DDFF2003", "999"}), ReadStatus::kNoIdentification, 0},
      {"records without the identification", Whole({rta, cb}), ReadStatus::kNoIdentification, 0},
      {"without its header", whole.substr(whole.find(di)), ReadStatus::kNoHeader, 0},
      {"another NIF's", other, ReadStatus::kOtherNif, 0},
      {"another NIF's without its end record", other.substr(0, other.rfind("999")), ReadStatus::kOtherNif, 0},
      {"followed by another NIF's whole file", noEnd + other, ReadStatus::kSecondFile, 0},
      {"a web page", "<html><body>Acceso denegado</body></html>", ReadStatus::kWebPage, 0},
      {"empty", "", ReadStatus::kEmpty, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The NIF is the one of the worker's sample. When it differs from the file's, the status is
    // kOtherNif, unless a second file follows: that is reported first.
    const FiscalFile f = ReadMembersFile(c.bytes, layout, "12345678Z");
    EXPECT_EQ(f.status, c.status);
    EXPECT_EQ(f.records.size(), c.records);
    EXPECT_EQ(f.WithoutEndRecord(), c.status == ReadStatus::kNoTrailer);
    // Filled with the NIF found in the file for that one status, and left empty otherwise.
    EXPECT_EQ(f.otherNif, c.status == ReadStatus::kOtherNif ? "50000000R" : "");
    if (c.records > 0) { EXPECT_EQ(f.Nif(), "12345678Z"); }
    // A file that merely lacks its end record leads to a question, not to a refusal message, so it
    // is left out of this check.
    if (!f.ok() && !f.WithoutEndRecord()) { EXPECT_NE(MessageId(f.status), 0); }
  }
}

TEST(FiscalFile, ProgressOfThreeLinesStopsAt99) {
  std::vector<int> seen;
  ReadOptions options;
  // Called from inside ReadFiscalFile, which returns before seen goes out of scope, so capturing
  // by reference is enough.
  options.progress = [&](int p) { seen.push_back(p); };
  const FiscalFile f = ReadFiscalFile(File({"0DDFF2003", SampleLine("DI"), SampleLine("RTA"), SampleLine("CB"), "999"}),
                                      ShippedLayout(), options);
  ASSERT_TRUE(f.ok());
  // Three record lines give three calls, since the header and the end record are not reported. A
  // third of 100 is 33 in whole numbers, and three steps of it make 99.
  EXPECT_EQ(seen, (std::vector<int>{33, 66, 99}));
}

TEST(FiscalFile, PagesFollowTheListOrderAndLeaveOutWhatHasNoPlace) {
  Layout layout;
  for (const char* key : {"RE", "PP", "XX"}) {
    FieldLayout f;
    f.order = 1;
    f.type = 'X';
    // Three characters cover the key and its digit, so after the type character "2RE1" is a
    // complete line of four.
    f.length = 3;
    layout.AddField(key, f);
  }
  // Added in the opposite order to their order numbers, so the expected RE before PP can come just
  // from sorting. XX gets fields but no list row: its lines can be read, yet it has no page.
  layout.AddList({"PP", 2, "", "", true});
  layout.AddList({"RE", 1, "", "", true});
  auto keysOf = [&](std::initializer_list<std::string> lines) {
    const FiscalFile f = ReadFiscalFile(Whole(lines), layout);
    EXPECT_TRUE(f.ok());
    std::vector<std::string> keys;
    // PlacePages returns indexes into file.runs. Adding the index to the key shows which run was
    // placed: "RE1" is the run at position 1, under key RE.
    for (std::size_t i : PlacePages(f, layout)) keys.push_back(f.runs[i].key + std::to_string(i));
    return std::make_pair(f.runs.size(), keys);
  };
  EXPECT_EQ(keysOf({"2RE1", "2RE2", "2PP0"}), std::make_pair(std::size_t{2}, std::vector<std::string>{"RE0", "PP1"}));
  // The second RE run joins the first RE page; the key without a list row makes a page never shown.
  EXPECT_EQ(keysOf({"2PP0", "2RE1", "2XX0", "2RE2"}),
            std::make_pair(std::size_t{3}, std::vector<std::string>{"RE1", "PP0"}));
  // PP stands between RE lines, and the later RE line still joins the first run, which leaves two
  // runs.
  const FiscalFile f = ReadFiscalFile(Whole({"2RE1", "2RE2", "2PP0", "2RE3"}), layout);
  ASSERT_EQ(f.runs.size(), 2u);
  std::vector<std::string> re;
  // A run holds indexes into file.records and not the records, so the lines are reached through
  // the file.
  for (std::size_t i : f.runs[0].records) re.push_back(f.records[i].line);
  EXPECT_EQ(re, (std::vector<std::string>{"2RE1", "2RE2", "2RE3"})) << "every RE line, in file order";
}

TEST(FiscalFile, OpeningARefusedFileShowsItsMessageInTheInterfaceLanguage) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("roto.df"));
  const std::string bytes = File({"0DDFF2003", SampleLine("DI"), SampleLine("RTA").substr(0, 50)});
  {
    // The inner block closes the file at its end, so the bytes are on disk before the reader opens
    // it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  std::vector<std::pair<int, QString>> shown;
  qxtest::ScriptedMessages plainBoxes;
  // Notes the id and the text of each message, so the test can check both what was said and in
  // which language.
  plainBoxes.observePlain = [&](const PlainMessage& m) { shown.emplace_back(m.stringId, QString::fromStdString(m.text)); };
  // The language is global to the program, so it is put back near the end for the tests that run
  // after this one.
  const char before = platform::Language();
  std::set<QString> texts;
  for (char l : {'e', 'c', 'g', 'v'}) {
    platform::SetLanguage(l);
    EXPECT_FALSE(OpenFiscalFile(path, ShippedLayout()).has_value());
    // Guards the back() calls below, which are undefined on an empty vector.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().first, 324);
    // The message names the damaged line.
    EXPECT_EQ(shown.back().second, platform::LoadString(324) + QLatin1Char('\n') + platform::LoadString(kStrFaultLine).arg(3));
    texts.insert(shown.back().second);
  }
  // Four languages and at least three texts: this shows that the message follows the language and
  // does not stay with the first one loaded.
  EXPECT_GE(texts.size(), 3u);  // Catalan and Valencian may agree
  // A file without its beginning says what it lacks; one that ends after a whole record without its
  // end record is asked about, once, and taken only on Yes.
  const std::string di = SampleLine("DI"), rta = SampleLine("RTA");
  {
    const QString cut = dir.filePath(QStringLiteral("sin_final.df"));
    const std::string text = File({"0DDFF2003", di, rta});
    QFile f(cut);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.data(), static_cast<qint64>(text.size()));
    // Closed by hand, because the file is read while f is still in scope and unflushed data would
    // be missing.
    f.close();
    platform::SetLanguage('g');
    for (const int answer : {kPlainNo, kPlainYes}) {
      shown.clear();
      // Answers the question without a user. It is captured by value because the function object
      // outlives this turn of the loop.
      plainBoxes.plainAnswer = [answer](const PlainMessage&) { return answer; };
      const auto read = OpenFiscalFile(cut, ShippedLayout());
      EXPECT_EQ(read.has_value(), answer == kPlainYes);
      if (read) { EXPECT_EQ(read->records.size(), 2u); }
      // Compares the whole list, so a second question or an extra error message after the answer
      // fails as well.
      EXPECT_EQ(shown, (std::vector<std::pair<int, QString>>{{kStrAskWithoutEndRecord, platform::LoadString(kStrAskWithoutEndRecord)}}));
    }
    shown.clear();
    // The last argument says the user has already agreed to take the file without its end record,
    // so it is accepted with no message at all.
    EXPECT_TRUE(OpenFiscalFile(cut, ShippedLayout(), nullptr, {}, true).has_value()) << "the user chose before";
    EXPECT_TRUE(shown.empty());
    // Removes the scripted Yes, so that it cannot answer the messages of the cases that follow.
    plainBoxes.plainAnswer = nullptr;
  }
  // Still has its end record but starts at the identification. A missing beginning is refused
  // outright, where a missing end is asked about.
  const std::pair<std::string, int> partial[] = {{File({di, rta, "999"}), kMsgNoHeader}};
  for (const auto& [text, id] : partial) {
    const QString cut = dir.filePath(QStringLiteral("parte.df"));
    QFile f(cut);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.data(), static_cast<qint64>(text.size()));
    f.close();
    for (char l : {'e', 'c'}) {
      platform::SetLanguage(l);
      EXPECT_FALSE(OpenFiscalFile(cut, ShippedLayout()).has_value());
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(shown.back(), std::make_pair(id, platform::LoadString(id))) << text;
    }
  }
  platform::SetLanguage('e');
  // A path that does not exist has a message of its own, 91, distinct from the one for a damaged
  // file.
  EXPECT_FALSE(OpenFiscalFile(dir.filePath(QStringLiteral("no_existe.df")), ShippedLayout()).has_value());
  EXPECT_EQ(shown.back().first, 91);
  const QString ok = QStringLiteral(QX_SOURCE_DIR "/resources/examples/autonomo.df");
  const auto read = OpenFiscalFile(ok, ShippedLayout());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->Nif(), "73456789X");
  platform::SetLanguage(before);
  // The refused file itself is left as it was.
  QFile f(path);
  // Read back after the refusals in four languages and compared byte by byte: opening must not
  // repair, truncate or remove the user's file.
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().toStdString(), bytes);
}

// A pipe or a folder given as the fiscal-data file is refused at once with its message: the reader
// neither waits for a writer nor reads from it.
TEST(FiscalFile, APipeOrAFolderIsRefusedUnread) {
  QTemporaryDir dir;
  const QString pipe = dir.filePath(QStringLiteral("tuberia.df"));
  const QString folder = dir.filePath(QStringLiteral("carpeta.df"));
  // ASSERT, because without the pipe the writer thread below would fail to open it and the test
  // would prove nothing.
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
  // A writer that waits for a reader, so that a reader that blocks on the pipe is let through.
  std::thread writer([&] {
    const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
  });
  std::vector<int> shown;
  qxtest::ScriptedMessages plainBoxes;
  plainBoxes.observePlain = [&](const PlainMessage& m) { shown.push_back(m.stringId); };
  // The same message is expected for both, so the check depends on the path not being a regular
  // file and not on which other kind it is.
  for (const QString& path : {pipe, folder}) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_FALSE(OpenFiscalFile(path, ShippedLayout()).has_value());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), kMsgNotAFile);
  }
  // Lets the writer go when nothing read the pipe.
  const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  writer.join();
  // Closed after the join, so the pipe keeps a reader until the writer has finished.
  if (reader >= 0) ::close(reader);
}
