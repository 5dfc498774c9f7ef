// The shipped databases built from their text sources, and the rules that read them.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include "tools/dbsource/dbsource.h"
#include "data/util/province_names.h"
#include "data/util/utilities.h"
#include "platform/cp1252.h"
#include "db_fixture.h"

using db::CAdoRecordset;
using dbtest::TempDir;

TEST(TsvFormat, EscapesAndNulls) {
  std::vector<std::string> v;
  std::vector<bool> nulls;
  std::string error;
  ASSERT_TRUE(db::ParseTsvLine("a\\tb\tline\\none\t\\N\t\tback\\\\", v, nulls, &error));
  EXPECT_EQ(v, (std::vector<std::string>{"a\tb", "line\none", "", "", "back\\"}));
  EXPECT_EQ(nulls, (std::vector<bool>{false, false, true, false, false}));
  EXPECT_FALSE(db::ParseTsvLine("bad\\q", v, nulls, &error));
  EXPECT_FALSE(db::ParseTsvLine("x\\N", v, nulls, &error));
}

TEST(BuildDatabase, RefusesBadSourcesWithoutLeavingAFile) {
  TempDir src, out;
  std::ofstream(src.Path() / "T.sql") << "CREATE TABLE T (A INTEGER, B VARCHAR(5));";
  std::ofstream(src.Path() / "T.tsv") << "A\tB\n1\tuno\n2\n";
  std::string error;
  EXPECT_FALSE(db::BuildDatabaseFromSources(src.Path(), out.Path() / "X.db", &error));
  EXPECT_NE(error.find("T.tsv:3"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(out.Path() / "X.db"));

  std::ofstream(src.Path() / "T.tsv") << "A\tB\n1\tuno\n2\t\\N\n";
  std::ofstream(src.Path() / "U.tsv") << "A\n1\n";
  EXPECT_FALSE(db::BuildDatabaseFromSources(src.Path(), out.Path() / "X.db", &error));  // no U.sql
  std::filesystem::remove(src.Path() / "U.tsv");
  ASSERT_TRUE(db::BuildDatabaseFromSources(src.Path(), out.Path() / "X.db", &error)) << error;
  db::CAdoConnection c;
  ASSERT_TRUE(c.Open((out.Path() / "X.db").string(), db::OpenMode::ReadOnly));
  CAdoRecordset rs;
  ASSERT_TRUE(rs.Open("T", &c, {}, "A DESC"));
  std::string b = "x";
  EXPECT_FALSE(rs.GetText("B", b));  // the null of row 2
  std::int32_t a = 0;
  rs.GetInt("A", a);
  EXPECT_EQ(a, 2);
}

TEST(BuildDatabase, LanguageTemplatesGiveOneTablePerLanguage) {
  TempDir src, out;
  std::ofstream(src.Path() / "T_{L}.sql") << "CREATE TABLE T_{L} (A INTEGER); CREATE INDEX T_{L}_A ON T_{L} (A);";
  std::ofstream(src.Path() / "u{l}.sql") << "CREATE TABLE u{l} (B VARCHAR(5) DEFAULT '{l}');";
  std::ofstream(src.Path() / "T_G.tsv") << "A\n7\n";
  std::string error;
  ASSERT_TRUE(db::BuildDatabaseFromSources(src.Path(), out.Path() / "X.db", &error)) << error;
  db::CAdoConnection c;
  ASSERT_TRUE(c.Open((out.Path() / "X.db").string(), db::OpenMode::ReadOnly));
  std::set<std::string> names;
  CAdoRecordset rs;
  ASSERT_TRUE(rs.Open("sqlite_master", &c, {}, "name"));
  for (; !rs.IsEOF(); rs.MoveNext()) {
    std::string n;
    rs.GetText("name", n);
    names.insert(n);
  }
  EXPECT_EQ(names, (std::set<std::string>{"T_C", "T_C_A", "T_E", "T_E_A", "T_G", "T_G_A", "T_V", "T_V_A", "uc", "ue",
                                          "ug", "uv"}));
  CAdoRecordset g;
  ASSERT_TRUE(g.Open("T_G", &c));
  std::int32_t a = 0;
  g.GetInt("A", a);
  EXPECT_EQ(a, 7);

  // A table written both as a template and on its own is refused, naming both files.
  std::ofstream(src.Path() / "T_V.sql") << "CREATE TABLE T_V (A INTEGER);";
  EXPECT_FALSE(db::BuildDatabaseFromSources(src.Path(), out.Path() / "Y.db", &error));
  EXPECT_NE(error.find("T_V"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(out.Path() / "Y.db"));
}

class ShippedLocal : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    std::string error;
    ASSERT_TRUE(db::BuildDatabaseFromSources(QX_SOURCE_DIR "/resources/db/DatLocal", dir_->Path() / "DatLocal.db",
                                             &error))
        << error;
    ASSERT_TRUE(db::BuildDatabaseFromSources(QX_SOURCE_DIR "/resources/db/MODULO03", dir_->Path() / "MODULO03.db",
                                             &error))
        << error;
  }
  static void TearDownTestSuite() { delete dir_; }
  static TempDir* dir_;
};
TempDir* ShippedLocal::dir_ = nullptr;

TEST_F(ShippedLocal, ProvincesAreTheFiftyTwoWithTheirCodes) {
  db::AppDatabases dbs;
  dbtest::CapturingReporter reporter;
  dbs.SetReporter(&reporter);
  TempDir user;
  ASSERT_EQ(dbs.Open(user.Str(), dir_->Str(), true), db::OpenFailure::None);
  for (const char* table : {"PROVINCE", "PROVINCC", "PROVINCG", "PROVINCV"}) {
    CAdoRecordset rs;
    ASSERT_TRUE(rs.Open(table, &dbs.Local(), {}, "CLAVE ASC"));
    std::set<std::string> codes;
    int expected = 1;
    for (; rs.IsNotAtEnd(); rs.MoveNext(), ++expected) {
      const std::string want = std::string(expected < 10 ? "0" : "").append(std::to_string(expected));
      EXPECT_EQ(rs.GetFieldText("CLAVE"), want);
    }
    EXPECT_EQ(rs.GetRecordCount(), 52) << table;
  }
  struct Case {
    const char* name;
    const char* code;
    const char* postal = "";  // the postal code of the same address
  };
  for (const Case& c : {Case{"MADRID", "28"}, Case{"Alava", "01"}, Case{"A CORUÑA", "15"}, Case{"LAS PALMAS ", "35"},
                        Case{"Mad", ""}, Case{"Madr%", ""}, Case{"Narnia", ""}, Case{"CÁDIZ", "11"},
                        // The other names taxpayers write and a blank typed first.
                        Case{"GERONA", "17"}, Case{"LERIDA", "25"}, Case{"ORENSE", "32"}, Case{"LA CORUÑA", "15"},
                        Case{"BALEARES", "07"}, Case{"BIZKAIA", "48"}, Case{"GIPUZKOA", "20"}, Case{"ARABA", "01"},
                        Case{"ALACANT", "03"}, Case{"TENERIFE", "38"}, Case{" MADRID", "28"},
                        // Palma is the capital of Illes Balears, La Palma an island of Santa Cruz de
                        // Tenerife: neither is Las Palmas.
                        Case{"PALMA", "07"}, Case{"palma", "07"}, Case{"PALMA DE MALLORCA", "07"}, Case{"IBIZA/EIVISSA", "07"},
                        Case{"MENORCA", "07"}, Case{"LA PALMA", "38"}, Case{"LANZAROTE", "35"},
                        // The official bilingual names, their "/" with blanks about it or without,
                        // accents or none; the box's cut of one, which splits a word.
                        Case{"ALICANTE/ALACANT", "03"}, Case{"Alicante / Alacant", "03"}, Case{"ALICANTE/ALACA", "03"},
                        Case{"VALENCIA/VALÈNCIA", "46"}, Case{"VALENCIA/VALENCIA", "46"}, Case{"ÁLAVA/ARABA", "01"},
                        Case{"ARABA/ALAVA", "01"}, Case{"NAVARRA/NAFARROA", "31"}, Case{"CASTELLÓN/CASTELLÓ", "12"},
                        Case{"SANTA CRUZ TEN", "38"}, Case{"CASTELLON DE LA PLANA", "12"},
                        // The capitals, whole or as the box cuts them: where nothing else reads so,
                        // alone; else with the postal code that says which (its first two digits).
                        Case{"LAS PALMAS DE GRAN CANARIA", "35"}, Case{"LAS PALMAS DE GRAN CANARIA", "35", "35001"},
                        Case{"CASTELLÓ DE LA PLANA", "12"}, Case{"CASTELLÓ DE LA PLANA", "12", "12001"},
                        Case{"IRUÑA", "31", "31001"}, Case{"Iruña/Pamplona", "31"}, Case{"DONOSTIA/SAN SEBASTIÁN", "20"},
                        Case{"SAN SEBASTIÁN", "20", "20001"}, Case{"SANTA CRUZ DE TENERIFE", "38", "38001"},
                        Case{"SANTA CRUZ DE ", "38", " 38003 "}, Case{"Santa Cruz de Tenerife, ISLAS", "38", "38001"},
                        // A name that could be several stays a finding without the postal code,
                        // and with a postal code of no province: San Sebastián begins San
                        // Sebastián de los Reyes, and the box keeps "SANTA CRUZ DE " of Santa Cruz
                        // de Bezana, in Cantabria, as of Santa Cruz de Tenerife.
                        Case{"SAN SEBASTIÁN", ""}, Case{"SANTA CRUZ DE TENERIFE", ""}, Case{"SANTA CRUZ DE ", ""},
                        Case{"SANTA CRUZ DE TENERIFE", "", "99001"}, Case{"SANTA CRUZ DE TENERIFE", "", "3800"},
                        // A province the postal code contradicts is none: it is told, not filed.
                        Case{"ALACANT", "", "46001"}, Case{"SANTA CRUZ DE BEZANA", "", "39100"}, Case{"PALMA", "", "35001"},
                        Case{"SAN SEBASTIÁN", "", "28700"},
                        // A postal code of an enclave of another province: Treviño (Burgos) is served
                        // from Álava's.
                        Case{"BURGOS", "09", "01118"}, Case{"ARABA", "01", "01118"},
                        // Only the beginning of a name names no province, nor does one province's
                        // name followed by more: the municipalities Nava (Asturias) and Alba
                        // (Teruel), Santa Cruz de Bezana without its postal code.
                        Case{"VIZC", ""}, Case{"SANTA", ""}, Case{"NAVA", ""}, Case{"NAVA", "", "33520"}, Case{"ALBA", ""},
                        Case{"PALMAS", ""}, Case{"ALICANTE/ALAC", ""}, Case{"MADRID CAPITAL", ""},
                        Case{"SANTA CRUZ DE BEZANA", ""}}) {
    EXPECT_EQ(CUtilities::LookUpProvinceCode(dbs.Local(), c.name, c.postal), c.code) << c.name << " " << c.postal;
  }
  // What the findings say: the box blank, no province, one that could be several, one the postal
  // code contradicts (naming both).
  const auto read = [&](const char* name, const char* postal) { return provinces::ReadProvince(dbs.Local(), name, postal); };
  EXPECT_EQ(read("   ", "46001").verdict, provinces::Verdict::kBlank);
  EXPECT_EQ(read("NARNIA", "").verdict, provinces::Verdict::kUnknown);
  EXPECT_EQ(read("SANTA CRUZ DE TENERIFE", "").verdict, provinces::Verdict::kUndecided);
  const provinces::Reading alacant = read("ALACANT", "46001");
  EXPECT_EQ(alacant.verdict, provinces::Verdict::kContradicted);
  EXPECT_EQ(alacant.code, "03");
  EXPECT_EQ(alacant.postalProvince, "46");
  // Every other name of a province names a province of the table, and only that one: looked up
  // whole with a postal code of its province, each name of either table gives its own code, never
  // one of two; without it, a name the box keeps whole or cuts inside a word does too.
  std::set<std::string> codes;
  {
    CAdoRecordset rs;
    ASSERT_TRUE(rs.Open("PROVINCE", &dbs.Local()));
    for (; rs.IsNotAtEnd(); rs.MoveNext()) codes.insert(rs.GetFieldText("CLAVE"));
  }
  int aliases = 0;
  for (const char* table : {"PROVINCE", "PROVINCX", "PROVALIA"}) {
    CAdoRecordset rs;
    ASSERT_TRUE(rs.Open(table, &dbs.Local()));
    for (; rs.IsNotAtEnd(); rs.MoveNext()) {
      const std::string code = rs.GetFieldText("CLAVE"), name = rs.GetFieldText("DESCRIPC");
      EXPECT_TRUE(codes.count(code)) << table << ": " << name << " " << code;
      EXPECT_EQ(CUtilities::LookUpProvinceCode(dbs.Local(), name, code + "001"), code) << table << ": " << name;
      const std::string kept = platform::Utf8ToCp1252(name);
      const bool cutBetweenWords = kept.size() > 14 && (kept[13] == ' ' || kept[14] == ' ');
      const std::string alone = CUtilities::LookUpProvinceCode(dbs.Local(), name);
      if (!cutBetweenWords && std::string(table) == "PROVINCE") {
        EXPECT_EQ(alone, code) << name;
      }
      EXPECT_TRUE(alone.empty() || alone == code) << table << ": " << name << " names " << alone;
      aliases += std::string(table) != "PROVINCE";
    }
  }
  EXPECT_GT(aliases, 0) << "the other names are shipped";
  EXPECT_TRUE(reporter.errors.empty());

  // The shipped tables are read-only; the declarations database was created with its tables.
  CAdoRecordset rs;
  ASSERT_TRUE(rs.Open("PROVINCE", &dbs.Local()));
  EXPECT_FALSE(rs.SetText("DESCRIPC", "X"));
  EXPECT_TRUE(std::filesystem::exists(user.Path() / "DatRed.db"));
  for (const char* table : {"DATOSDEC", "DATOSFISC", "CORREGIX", "CONTADORES"}) {
    CAdoRecordset t;
    EXPECT_FALSE(t.Open(table, &dbs.Declarations()));
    EXPECT_TRUE(t.IsOpen()) << table;
  }
  dbs.Close();
}

// A province's names in the other official languages of Spain, and the official ones written with
// a blank or a point where the name has a hyphen or none, name the province where the postal code
// of the same address is of it; a hyphen, a point and a blank part words alike, also where the box
// cuts a name, so that a name the box cuts between two words still needs the postal code, and a
// text that only begins a name names nothing.
TEST_F(ShippedLocal, TheOtherOfficialNamesOfAProvinceNameItWhereThePostalCodeIsOfIt) {
  db::AppDatabases dbs;
  dbtest::CapturingReporter reporter;
  dbs.SetReporter(&reporter);
  TempDir user;
  ASSERT_EQ(dbs.Open(user.Str(), dir_->Str(), true), db::OpenFailure::None);
  struct Case {
    const char* name;
    const char* postal;
    const char* code;  // empty: a finding
  };
  for (const Case& c : {// The Basque names of the capitals of Navarra and Vizcaya, Vitoria-Gasteiz
                        // without its hyphen, Santa Cruz de Tenerife's abbreviation without blanks,
                        // the bilingual name of A Coruña (the box keeps "A CORUÑA/LA CO").
                        Case{"IRUÑEA", "31001", "31"}, Case{"BILBO", "48001", "48"},
                        Case{"VITORIA GASTEIZ", "01001", "01"}, Case{"S.C.TENERIFE", "38001", "38"},
                        Case{"A CORUÑA/LA CORUÑA", "15001", "15"}, Case{"LA CORUÑA/A CORUÑA", "15001", "15"},
                        // Catalan and Valencian, Galician and Basque names of provinces of other
                        // communities, with accents or without.
                        Case{"SARAGOSSA", "50001", "50"}, Case{"OSCA", "22001", "22"}, Case{"LLEÓ", "24001", "24"},
                        Case{"LLEO", "24001", "24"}, Case{"BISCAIA", "48001", "48"}, Case{"ASTURIES", "33001", "33"},
                        Case{"ASTÚRIES", "33001", "33"}, Case{"TEROL", "44001", "44"}, Case{"CÒRDOVA", "14001", "14"},
                        Case{"ÀLABA", "01001", "01"}, Case{"GUIPÚSCOA", "20001", "20"}, Case{"CONCA", "16001", "16"},
                        Case{"CADIS", "11001", "11"}, Case{"LA CORUNYA", "15001", "15"},
                        Case{"CIDADE REAL", "13001", "13"}, Case{"ALACANTE", "03001", "03"},
                        Case{"ILLAS BALEARES", "07001", "07"}, Case{"BALEAR UHARTEAK", "07001", "07"},
                        Case{"MADRIL", "28001", "28"}, Case{"BARTZELONA", "08001", "08"}, Case{"ERRIOXA", "26001", "26"},
                        Case{"KANTABRIA", "39001", "39"}, Case{"VALENTZIA", "46001", "46"}, Case{"KORDOBA", "14001", "14"},
                        Case{"MURTZIA", "30001", "30"}, Case{"KADIZ", "11001", "11"},
                        // A postal code of another province contradicts the name.
                        Case{"SARAGOSSA", "08001", ""}, Case{"IRUÑEA", "48001", ""},
                        // Hyphens and points where the name has blanks, and the box's cut of them:
                        // "SANTA.CRUZ.DE." is cut between two words, as "SANTA CRUZ DE " is, and
                        // San Sebastián begins San Sebastián de los Reyes: only the postal code
                        // says which they are.
                        Case{"SANTA.CRUZ.DE.TENERIFE", "", ""}, Case{"SANTA.CRUZ.DE.TENERIFE", "38001", "38"},
                        Case{"SANTA-CRUZ-DE-TENERIFE", "", ""}, Case{"SAN-SEBASTIÁN", "", ""},
                        Case{"SAN-SEBASTIÁN", "20001", "20"}, Case{"VITORIA-GASTEIZ", "01001", "01"},
                        // The beginning of a name, points or not, names nothing.
                        Case{"VITORIA.G", "01001", ""}, Case{"S.C.", "38001", ""}, Case{"S.C.TEN", "38001", ""},
                        Case{"SARAGOS", "50001", ""}}) {
    EXPECT_EQ(CUtilities::LookUpProvinceCode(dbs.Local(), c.name, c.postal), c.code)
        << c.name << " with the postal code " << c.postal;
  }
  EXPECT_TRUE(reporter.errors.empty());
}

// Every municipality of Spain typed into the province box as it keeps it, without a postal code: a
// municipality written as one of a province's names (Palma, Bilbao, the capitals named as their
// provinces or otherwise; Castelló and Rioja, which are villages too), or as the box's cut of one
// that no municipality of another province shares, names that province, any other none: Nava is no
// Navarra, Palma del Río no Las Palmas, the sixteen Santa Cruz de ... of other provinces no Santa
// Cruz de Tenerife, which then takes the postal code's word.
TEST_F(ShippedLocal, NoMunicipalityNamesAProvinceUnlessItIsAProvincesName) {
  db::AppDatabases dbs;
  dbtest::CapturingReporter reporter;
  dbs.SetReporter(&reporter);
  TempDir user;
  ASSERT_EQ(dbs.Open(user.Str(), dir_->Str(), true), db::OpenFailure::None);
  // The names of the provinces as the test reads them: capitals, no accents.
  const auto plain = [](const std::string& utf8) {
    static const std::pair<const char*, char> kLetters[] = {
        {"Á", 'A'}, {"À", 'A'}, {"É", 'E'}, {"È", 'E'}, {"Í", 'I'}, {"Ï", 'I'}, {"Ó", 'O'}, {"Ò", 'O'}, {"Ú", 'U'},
        {"Ü", 'U'}, {"Ñ", 'N'}, {"Ç", 'C'}, {"á", 'A'}, {"à", 'A'}, {"é", 'E'}, {"è", 'E'}, {"í", 'I'}, {"ï", 'I'},
        {"ó", 'O'}, {"ò", 'O'}, {"ú", 'U'}, {"ü", 'U'}, {"ñ", 'N'}, {"ç", 'C'}};
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
      bool done = false;
      for (const auto& [letter, base] : kLetters)
        if (utf8.compare(i, std::strlen(letter), letter) == 0) {
          out += base;
          i += std::strlen(letter);
          done = true;
          break;
        }
      if (!done) out += static_cast<char>(std::toupper(static_cast<unsigned char>(utf8[i++])));
    }
    return out;
  };
  std::map<std::string, std::string> names;  // a province's name, its code
  for (const char* table : {"PROVINCE", "PROVINCX", "PROVALIA"}) {
    CAdoRecordset rs;
    ASSERT_TRUE(rs.Open(table, &dbs.Local()));
    for (; rs.IsNotAtEnd(); rs.MoveNext()) names[plain(rs.GetFieldText("DESCRIPC"))] = rs.GetFieldText("CLAVE");
  }
  CAdoRecordset rs;
  ASSERT_TRUE(rs.Open("MUNICIPE", &dbs.Local()));
  std::map<std::string, std::string> filed;
  int municipalities = 0;
  for (; rs.IsNotAtEnd(); rs.MoveNext(), ++municipalities) {
    const std::string name = rs.GetFieldText("NOMBRE");
    const std::string code = CUtilities::LookUpProvinceCode(dbs.Local(), name);
    if (code.empty()) continue;
    filed[name] = code;
    // Written as a province's name, or as the box cuts one of them.
    const std::string p = plain(name);
    std::string kept = p.substr(0, 14);
    kept.erase(kept.find_last_not_of(' ') + 1);
    std::string named;
    if (names.count(p)) named = names[p];
    for (const auto& [n, c] : names)
      if (p.size() >= 14 && n.size() > kept.size() && n.compare(0, kept.size(), kept) == 0) named = c;
    EXPECT_EQ(code, named) << name << (named.empty() ? " is no province's name" : " names another province");
  }
  EXPECT_GT(municipalities, 8000) << "the municipalities are shipped";
  for (const auto& [name, code] : std::initializer_list<std::pair<std::string, std::string>>{
           {"PALMA", "07"}, {"EIVISSA", "07"}, {"BILBAO", "48"}, {"PAMPLONA/IRUÑA", "31"}, {"VITORIA-GASTEIZ", "01"},
           {"ALICANTE/ALACANT", "03"}, {"VALÈNCIA", "46"}, {"GIRONA", "17"}, {"PALMAS DE GRAN CANARIA, LAS", "35"},
           {"CASTELLÓ DE LA PLANA", "12"}}) {
    const auto at = filed.find(name);
    EXPECT_TRUE(at != filed.end() && at->second == code) << name << " names its province " << code;
  }
  for (const char* name : {"NAVA", "ALBA", "SANTA CRUZ DE BEZANA", "SANTA CRUZ DE LA PALMA", "SANTA CRUZ DE TENERIFE",
                           "PALMA DEL RÍO", "SAN SEBASTIÁN DE LOS REYES", "FORMENTERA DEL SEGURA"})
    EXPECT_EQ(filed.count(name), 0u) << name;
  EXPECT_TRUE(reporter.errors.empty());
}

TEST_F(ShippedLocal, MissingLocalDatabaseStopsBeforeModules) {
  db::AppDatabases dbs;
  dbtest::CapturingReporter reporter;
  dbs.SetReporter(&reporter);
  TempDir user, empty;
  EXPECT_EQ(dbs.Open(user.Str(), empty.Str(), true), db::OpenFailure::Local);
  EXPECT_EQ(reporter.errors.size(), 1u);
  EXPECT_FALSE(dbs.Modules().IsOpen());
}

using dbtest::DeclarationsTest;

TEST_F(DeclarationsTest, UsageCountersCreateThenIncrement) {
  CUtilities::IncrementUsageCounters(conn, 714, true, false, false);
  CUtilities::IncrementUsageCounters(conn, 714, false, true, false);
  CUtilities::IncrementUsageCounters(conn, 714, true, false, false);
  CUtilities::IncrementUsageCounters(conn, 100, false, false, true);
  auto counts = [&](int model) {
    CAdoRecordset rs;
    rs.Open("CONTADORES", &conn, db::Filter::Eq("MODELO", std::int64_t{model}));
    EXPECT_EQ(rs.GetRecordCount(), 1);
    return rs.GetFieldText("IMPRESOS") + rs.GetFieldText("INTERNET") + rs.GetFieldText("INMEDIATA");
  };
  EXPECT_EQ(counts(714), "210");
  EXPECT_EQ(counts(100), "001");
  EXPECT_TRUE(reporter.errors.empty());
}

TEST(DataFolders, ShippedFolderHonoursTheOverride) {
  setenv("QX_RESOURCES_DIR", "/opt/qx/res", 1);
  EXPECT_EQ(db::ShippedDataDir(), "/opt/qx/res/");
  unsetenv("QX_RESOURCES_DIR");
  EXPECT_EQ(db::ShippedDataDir().back(), '/');
  EXPECT_EQ(db::LanguageTableName("Paginasx", 7, 'c'), "Paginasc");
  EXPECT_EQ(db::LanguageTableName("DFListasX", 8, 'e'), "DFListase");
  EXPECT_EQ(db::MessageTableName('g'), "ERRORESG");
}
