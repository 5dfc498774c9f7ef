// Import of last year's wealth-tax declarations: the conversion table, the amounts left
// behind, the limit and taken names.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "data/store/previous_year.h"
#include "db_fixture.h"
#include "store_fixture.h"

namespace {

using namespace store;
using namespace store::previous;

std::vector<std::uint8_t> Pattern(std::size_t n) {
  std::vector<std::uint8_t> b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(1 + i % 251);
  return b;
}

TEST(StorePreviousYear, ConversionMovesDescriptionsAndDropsAmounts) {
  auto last = Pattern(kForm714Bytes);
  const auto original = last;
  ClearPreviousAmounts(last);
  std::vector<std::uint8_t> now(kForm714Bytes, 0xEE);
  ConvertPreviousBlock(last, now);

  // Section L row 3: its description lies 8 bytes later this year, its amount is zero.
  const std::size_t lastRow = 17048 + 3 * 72, thisRow = 17056 + 3 * 72;
  EXPECT_TRUE(std::equal(now.begin() + thisRow, now.begin() + thisRow + 64, original.begin() + lastRow));
  EXPECT_EQ(std::count(now.begin() + thisRow + 64, now.begin() + thisRow + 72, 0), 8);
  // Section M's 64-byte rows: the two amounts at +48 and +56 are zero, the rest carried.
  const std::size_t m = 17784 + 2 * 64;
  EXPECT_EQ(std::count(now.begin() + m + 48, now.begin() + m + 64, 0), 16);
  EXPECT_EQ(now[m + 47], original[17776 + 2 * 64 + 47]);
  // The NIFs, the second one a byte earlier last year.
  EXPECT_TRUE(std::equal(now.begin() + 6286, now.begin() + 6296, original.begin() + 6286));
  EXPECT_TRUE(std::equal(now.begin() + 6458, now.begin() + 6468, original.begin() + 6457));
  // Section A: the first 57 bytes of each row only; its head and the rest stay zero.
  EXPECT_TRUE(std::equal(now.begin() + 160, now.begin() + 217, original.begin() + 160));
  EXPECT_EQ(now[217], 0);
  EXPECT_EQ(now[8], 0);
  // Result and summary are zero; every section total is zero.
  EXPECT_EQ(std::count(now.begin() + 6696, now.begin() + 6760, 0), 64);
  EXPECT_EQ(std::count(now.begin() + 21440, now.end(), 0), 584);
  for (const CarriedRange& r : kCarried) {
    std::size_t total = r.thisOffset + r.rows * r.rowSize;
    EXPECT_EQ(std::count(now.begin() + total, now.begin() + total + r.tail, 0), static_cast<long>(r.tail)) << r.record;
    EXPECT_LE(r.thisOffset + r.Bytes(), kForm714Bytes);
  }
}

class PreviousYearTest : public dbtest::DeclarationsTest {
 protected:
  void SetUp() override {
    DeclarationsTest::SetUp();
    lastPath = dir.Str() + "DatRed2002.db";
    db::CAdoConnection last;
    ASSERT_TRUE(last.Open(lastPath, db::OpenMode::Create));
    ASSERT_TRUE(db::CreateDeclarationsSchema(last));
    for (auto [key, kind] : {std::pair{"ZETA", 3}, {"ALFA", 3}, {"RENTA", 2}}) {
      db::CAdoRecordset rs;
      rs.Open("DATOSDEC", &last, db::Filter::Eq("CLAVE", key));
      auto block = Pattern(kForm714Bytes);
      ASSERT_TRUE(rs.PrepareNewRow() && rs.AddPendingValue("CLAVE", PadKey(key)) && rs.AddPendingInt("TIPODEC", kind) &&
                  rs.AddPendingBlob("DATOS", block) && rs.AppendPendingRow());
    }
  }
  StoreMessages Messages() { return storetest::RecordedMessages(nullptr, &plain); }
  std::string lastPath;
  std::vector<std::string> plain;
  DeclarationStore store{conn, Messages()};
};

TEST_F(PreviousYearTest, ListsWealthTaxSortedAndImportsUnderFreeNames) {
  PreviousYearImport imp(store);
  ASSERT_TRUE(imp.Open(lastPath));
  EXPECT_EQ(imp.Declarations(), (std::vector<std::string>{"ALFA", "ZETA"}));

  ASSERT_TRUE(store.Create("ALFA", kKindForm100));
  std::vector<std::string> names{"ALFA", "ZETA"};
  int asked = 0;
  ASSERT_TRUE(imp.Confirm(names, [&](std::string_view n) -> std::optional<std::string> {
    ++asked;
    EXPECT_EQ(n, "ALFA");
    return std::string("ALFA 2002");
  }));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(plain.back(), "El fichero ha sido importado con éxito");
  auto z = store.Load("ZETA");
  ASSERT_TRUE(z);
  EXPECT_EQ(z->kind, kKindForm714);
  EXPECT_EQ(z->modality, "0");
  EXPECT_EQ(store.Load("ALFA 2002")->key, PadKey("ALFA 2002"));
  EXPECT_EQ(z->block[6286], Pattern(kForm714Bytes)[6286]);

  // Skipping the taken name imports nothing more.
  int before = store.Count();
  EXPECT_EQ(imp.ImportSelected(std::span(names.data(), 1), [](std::string_view) { return std::nullopt; }), 0);
  EXPECT_EQ(store.Count(), before);
}

TEST_F(PreviousYearTest, LimitAndUnreadableStore) {
  for (int i = 0; i < 49; ++i) ASSERT_TRUE(store.Create(storetest::NumberedKey(i), kKindForm714));
  PreviousYearImport imp(store);
  ASSERT_TRUE(imp.Open(lastPath));
  std::vector<std::string> two{"ALFA", "ZETA"};
  EXPECT_FALSE(imp.Confirm(two, {}));
  EXPECT_EQ(plain.back(), StoreFullText(50));
  EXPECT_EQ(store.Count(), 49);
  EXPECT_TRUE(imp.Confirm(std::span(two.data(), 1), {}));
  EXPECT_EQ(store.Count(), 50);
  // Nothing selected: nothing imported, and no word of success.
  const std::size_t shown = plain.size();
  EXPECT_TRUE(imp.Confirm({}, {}));
  EXPECT_EQ(plain.size(), shown);
  EXPECT_EQ(store.Count(), 50);

  // A profile's MaxDeclar above fifty lets the import fill the store up to it, while the
  // index's own creation still stops at fifty.
  ASSERT_EQ(store.Count(), 50);
  EXPECT_FALSE(store.Create("D50", kKindForm714));
  EXPECT_TRUE(imp.Confirm(std::span(two.data() + 1, 1), {}, 51));
  EXPECT_EQ(plain.back(), "El fichero ha sido importado con éxito");
  EXPECT_EQ(store.Count(), 51);
  EXPECT_TRUE(store.Exists("ZETA"));
  EXPECT_FALSE(imp.Confirm(std::span(two.data(), 1), {}, 51));
  EXPECT_EQ(plain.back(), StoreFullText(51));

  PreviousYearImport bad(store);
  std::ofstream(dir.Str() + "junk.db") << "not a database";
  EXPECT_FALSE(bad.Open(dir.Str() + "junk.db"));
  EXPECT_EQ(plain.back(), "Imposible inicializar la Base de Datos RED");
}

// A file the user picks is read as a foreign file: a DATOSDEC that is not a plain table of the
// columns read, or whose reading takes more work than any store needs, refuses the file with its
// message, and nothing of it is imported, whatever it would have answered.
TEST_F(PreviousYearTest, AStoreThatIsNoPlainTableIsRefusedAndNothingImported) {
  const std::string refused = "El fichero elegido no es una base de datos de declaraciones";
  auto stores = storetest::HostileLastYearStores();
  stores.push_back({"DATOSDEC without row ids",
                    "CREATE TABLE DATOSDEC (CLAVE VARCHAR(50) PRIMARY KEY, TIPODEC INTEGER, DATOS BLOB) WITHOUT ROWID; "
                    "INSERT INTO DATOSDEC VALUES ('ALFA', 3, zeroblob(22024))"});
  stores.push_back({"DATOS computed while read",
                    "CREATE TABLE DATOSDEC (CLAVE VARCHAR(50), TIPODEC INTEGER, "
                    "DATOS BLOB GENERATED ALWAYS AS (zeroblob(22024))); INSERT INTO DATOSDEC VALUES ('ALFA', 3)"});
  stores.push_back({"no DATOS column",
                    "CREATE TABLE DATOSDEC (CLAVE VARCHAR(50), TIPODEC INTEGER); INSERT INTO DATOSDEC VALUES ('ALFA', 3)"});
  stores.push_back({"a value larger than any block",
                    std::string("CREATE TABLE DATOSDEC ")
                        .append(storetest::kLastYearColumns)
                        .append("; INSERT INTO DATOSDEC VALUES ('ALFA', 3, '0', zeroblob((4 << 20) + 1))")});
  for (const auto& [what, sql] : stores) {
    SCOPED_TRACE(what);
    const std::string path = dir.Str() + "hostil.db";
    ASSERT_TRUE(storetest::WriteLastYearStore(path, sql));
    plain.clear();
    PreviousYearImport imp(store);
    std::vector<std::string> all{"ALFA"};
    if (imp.Open(path)) {
      // A value too large to read lists its key; reading the value refuses the file.
      EXPECT_EQ(std::string(what), "a value larger than any block");
      EXPECT_EQ(imp.Declarations(), all);
      EXPECT_TRUE(imp.Confirm(all, {}));
    }
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain.front().rfind(refused, 0), 0u) << plain.front();
    EXPECT_EQ(imp.ImportSelected(all, {}), 0);
    EXPECT_EQ(store.Count(), 0);
  }
}

// The work of each statement on the file is bounded in steps of the engine, whatever the time it
// takes: a store of as many rows as any store may hold is read whole within the program's bound,
// and refused, with nothing imported, under a bound below what reading it takes.
TEST_F(PreviousYearTest, ReadingLastYearsStoreIsBoundedInSteps) {
  {
    db::CAdoConnection last;
    ASSERT_TRUE(last.Open(lastPath));
    ASSERT_TRUE(last.Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 997) "
                             "INSERT INTO DATOSDEC (CLAVE, TIPODEC, DATOS) SELECT 'D' || i, 3, x'00' FROM n"));
  }
  PreviousYearImport whole(store);
  ASSERT_TRUE(whole.Open(lastPath));
  EXPECT_EQ(whole.Declarations().size(), store::previous::kMaxLastYearRows - 1);

  PreviousYearImport bounded(store, 5'000);
  EXPECT_FALSE(bounded.Open(lastPath));
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(plain.back().rfind("El fichero elegido no es una base de datos de declaraciones", 0), 0u);
  EXPECT_TRUE(bounded.Declarations().empty());
  EXPECT_EQ(store.Count(), 0);
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    std::string& bytes = files[e.path().filename().string()];
    bytes.resize(std::filesystem::file_size(e.path()));
    std::ifstream(e.path(), std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  return files;
}

// A store too large for any edition's declarations is refused after reading at most the bound
// on its rows or the first key over the bound on keys, within the work bound and without a
// byte written beside it.
TEST_F(PreviousYearTest, StoresBeyondAnyStoreOfDeclarationsAreRefusedWithinTheWorkBound) {
  const std::string tooLarge = "El fichero elegido es demasiado grande";
  struct Case {
    const char* what;
    std::string rows;
  } cases[] = {
      {"a million and a half rows",
       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500000) "
       "INSERT INTO DATOSDEC SELECT 'D' || i, 3, '0', x'00' FROM n"},
      {"keys of megabytes",
       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10) "
       "INSERT INTO DATOSDEC SELECT 'K' || i || hex(zeroblob(1950000)), 3, '0', x'00' FROM n"},
  };
  const std::filesystem::path folder = dir.Path() / "grande";
  std::filesystem::create_directories(folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = (folder / "DatRed2002.db").string();
    ASSERT_TRUE(storetest::WriteLastYearStore(
        path, std::string("CREATE TABLE DATOSDEC ").append(storetest::kLastYearColumns).append("; ").append(c.rows)));
    const auto before = FolderContents(folder);
    plain.clear();
    PreviousYearImport imp(store);
    EXPECT_FALSE(imp.Open(path));
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain.front().rfind(tooLarge, 0), 0u) << plain.front();
    EXPECT_TRUE(imp.Declarations().empty());
    EXPECT_LE(imp.WorkSpent(), db::kForeignWorkBudget);
    EXPECT_EQ(FolderContents(folder), before);
  }
  EXPECT_EQ(store.Count(), 0);
}

// Ends the journal `journal` as the engine ends the journal of one of several databases written
// together: the name of their common journal, its length, its checksum and the journal's magic.
void AppendSuperJournalName(const std::filesystem::path& journal, const std::string& name) {
  std::string record;
  auto be32 = [&record](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) record += static_cast<char>((v >> shift) & 0xFF);
  };
  be32((1u << 30) / 4096 + 1);  // the page the engine keeps free, written before the name
  record += name;
  be32(static_cast<std::uint32_t>(name.size()));
  std::uint32_t sum = 0;
  for (unsigned char c : name) sum += c;
  be32(sum);
  static constexpr unsigned char kMagic[] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
  record.append(reinterpret_cast<const char*>(kMagic), sizeof kMagic);
  std::ofstream(journal, std::ios::binary | std::ios::app) << record;
}

// Last year's store left in the middle of a transaction whose changes had already reached the
// file reads as last committed: its journal is played back into the private copy, never into the
// user's file. A journal that names other files (as the journal of several databases written
// together does) refuses the file, and the file it names is neither read nor removed, nor by any
// store the program opens with such a journal beside it.
TEST_F(PreviousYearTest, AStoreLeftMidTransactionReadsAsLastCommitted) {
  namespace fs = std::filesystem;
  const fs::path folder = dir.Path() / "interrumpido";
  const std::string path = (folder / "DatRed2002.db").string();
  ASSERT_TRUE(storetest::WriteInterruptedLastYearStore(folder, dir.Path() / "hecho"));
  {
    // The file alone shows what was never committed.
    fs::create_directories(dir.Path() / "solo");
    fs::copy_file(path, dir.Path() / "solo" / "DatRed2002.db");
    PreviousYearImport alone(store);
    ASSERT_TRUE(alone.Open((dir.Path() / "solo" / "DatRed2002.db").string()));
    EXPECT_NE(alone.Declarations(), storetest::kCommittedLastYear);
  }
  const auto before = FolderContents(folder);
  PreviousYearImport imp(store);
  ASSERT_TRUE(imp.Open(path)) << (plain.empty() ? "" : plain.back());
  EXPECT_EQ(imp.Declarations(), storetest::kCommittedLastYear);
  EXPECT_EQ(imp.ImportSelected(storetest::kCommittedLastYear, {}), 1);
  EXPECT_EQ(store.Count(), 5);
  EXPECT_EQ(FolderContents(folder), before);

  const fs::path named = dir.Path() / "importante.txt";
  std::ofstream(named) << "importante";
  AppendSuperJournalName(folder / "DatRed2002.db-journal", named.string());
  const auto crafted = FolderContents(folder);
  plain.clear();
  PreviousYearImport refused(store);
  EXPECT_FALSE(refused.Open(path));
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain.front().rfind("El fichero elegido no es una base de datos de declaraciones", 0), 0u) << plain.front();
  EXPECT_EQ(FolderContents(folder), crafted);
  EXPECT_TRUE(fs::exists(named));

  // The same files as a store the program writes (a shared folder's, where another user left them).
  db::CAdoConnection shared("DatRed");
  shared.SetReporter(&reporter);
  if (shared.Open(path)) {
    db::CAdoRecordset rs;
    rs.Open("DATOSDEC", &shared);
  }
  EXPECT_TRUE(fs::exists(named));
}

// The bound holds for all the work on the file together, not statement by statement: an import
// of many small reads stops where the budget ends, and imports nothing.
TEST_F(PreviousYearTest, TheWorkBoundSpansEveryStatementOfTheImport) {
  {
    db::CAdoConnection last;
    ASSERT_TRUE(last.Open(lastPath));
    ASSERT_TRUE(last.Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                             "INSERT INTO DATOSDEC (CLAVE, TIPODEC, DATOS) SELECT 'D' || i, 3, x'00' FROM n"));
  }
  PreviousYearImport measure(store);
  ASSERT_TRUE(measure.Open(lastPath));
  const std::uint64_t listing = measure.WorkSpent();
  const std::vector<std::string> names = measure.Declarations();
  ASSERT_EQ(names.size(), 42u);

  // Room for the listing and ten reads: each read is small, far below the bound of a statement.
  const std::uint64_t budget = listing + 10 * db::kStepsPerStatement;
  PreviousYearImport bounded(store, db::kForeignWorkLimit, budget);
  ASSERT_TRUE(bounded.Open(lastPath));
  plain.clear();
  EXPECT_EQ(bounded.ImportSelected(names, {}, 100), 0);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain.front().rfind("El fichero elegido no es una base de datos de declaraciones", 0), 0u);
  EXPECT_LE(bounded.WorkSpent(), budget + db::kStepsPerStatement);
  EXPECT_EQ(store.Count(), 0);
}

// A pipe or a folder picked as last year's store is refused without reading from it: the
// import neither waits for a writer nor opens the engine on it.
TEST_F(PreviousYearTest, APipeOrAFolderPickedAsTheStoreIsRefusedUnread) {
  const std::filesystem::path folder = dir.Path() / "otros";
  std::filesystem::create_directories(folder / "carpeta.db");
  const std::string pipe = (folder / "tuberia.db").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // A writer that waits for a reader, so that a reader that blocks on the pipe is let through.
  std::thread writer([&] {
    const int fd = ::open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
  });
  const auto before = FolderContents(folder / "carpeta.db");
  for (const std::string& path : {pipe, (folder / "carpeta.db").string()}) {
    SCOPED_TRACE(path);
    plain.clear();
    PreviousYearImport imp(store);
    EXPECT_FALSE(imp.Open(path));
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain.front().rfind("El fichero elegido no es un fichero normal", 0), 0u) << plain.front();
  }
  // Lets the writer go when nothing read the pipe.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  writer.join();
  if (reader >= 0) ::close(reader);
  EXPECT_EQ(FolderContents(folder / "carpeta.db"), before);
  EXPECT_EQ(store.Count(), 0);
}

// Last year's store is read where the user keeps it without a byte written beside it: a store in
// write-ahead mode (its log holding committed rows), and one left with the journal of an
// unfinished transaction, which is neither needed to read it nor played back into it.
TEST_F(PreviousYearTest, NothingIsWrittenBesideLastYearsStore) {
  namespace fs = std::filesystem;
  const std::string table = std::string("CREATE TABLE DATOSDEC ").append(storetest::kLastYearColumns);
  struct Case {
    const char* what;
    const char* mode;
    const char* open;  // run, and left open, while the files are copied
    std::vector<std::string> listed;
  } cases[] = {
      {"write-ahead log", "PRAGMA journal_mode=WAL", "INSERT INTO DATOSDEC VALUES ('BETA', 3, '0', x'01')",
       {"ALFA", "BETA"}},
      {"hot journal", "PRAGMA journal_mode=DELETE",
       "BEGIN; UPDATE DATOSDEC SET CLAVE = 'GAMMA'; INSERT INTO DATOSDEC VALUES ('BETA', 3, '0', zeroblob(300000))",
       {"ALFA"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path made = dir.Path() / (std::string("hecho ") + c.what);
    const fs::path folder = dir.Path() / c.what;
    fs::create_directories(made);
    fs::create_directories(folder);
    const std::string path = (made / "DatRed2002.db").string();
    // Last year's program, on the engine's own file layer.
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &writer, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    const std::string sql = std::string(c.mode) + "; " + table + "; INSERT INTO DATOSDEC VALUES " + storetest::kLastYearRow;
    ASSERT_EQ(sqlite3_exec(writer, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, c.open, nullptr, nullptr, nullptr), SQLITE_OK);
    // The files as a crash would leave them.
    for (const auto& e : fs::directory_iterator(made))
      if (e.path().filename().string().find("-shm") == std::string::npos)
        fs::copy_file(e.path(), folder / e.path().filename());
    sqlite3_close(writer);
    ASSERT_GT(FolderContents(folder).size(), 1u);

    const auto before = FolderContents(folder);
    plain.clear();
    PreviousYearImport imp(store);
    ASSERT_TRUE(imp.Open((folder / "DatRed2002.db").string())) << (plain.empty() ? "" : plain.back());
    EXPECT_EQ(imp.Declarations(), c.listed);
    EXPECT_EQ(imp.ImportSelected(c.listed, [](std::string_view n) { return std::string(n) + " 2002"; }), 1);
    EXPECT_EQ(FolderContents(folder), before);
  }
}

}  // namespace
