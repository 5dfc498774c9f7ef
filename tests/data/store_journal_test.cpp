// A rollback journal beside a store is played into it only when what it holds can be that store's:
// another store's journal (whole, cut to its first page, or a header alone), found at the opening
// or put there while the store is open, is told by its name, never read into the store nor
// touched; the store's own journal, left by a killed save, is still played back.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "data/db/ado.h"
#include "data/db/beside_store.h"
#include "data/db/databases.h"
#include "db_fixture.h"

namespace {

using db::BesideFault;
using dbtest::DeclarationsTest;
using dbtest::ReadBlock;
using dbtest::TempDir;

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void PutBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::uint32_t Big32(const std::string& b, std::size_t at) {
  return (std::uint32_t{static_cast<unsigned char>(b[at])} << 24) |
         (std::uint32_t{static_cast<unsigned char>(b[at + 1])} << 16) |
         (std::uint32_t{static_cast<unsigned char>(b[at + 2])} << 8) | static_cast<unsigned char>(b[at + 3]);
}

std::string Big32Bytes(std::uint32_t n) {
  return {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8), static_cast<char>(n)};
}

// What a save of the store at `path` leaves when it is killed once its journal is synced and part
// of the store written: the store's bytes then, and its journal's. The store is left as it was.
struct Killed {
  std::string store, journal;
};
Killed KilledSave(const std::string& path) {
  Killed left;
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) == SQLITE_OK && Exec(db, "PRAGMA secure_delete = ON") && Exec(db, "BEGIN") &&
      Exec(db, "DELETE FROM DATOSDEC") && sqlite3_db_cacheflush(db) == SQLITE_OK) {
    left = {FileBytes(path), FileBytes(path + "-journal")};
    Exec(db, "ROLLBACK");
  }
  sqlite3_close(db);
  return left;
}

// The store's keys, as the index reads them; empty when the reading fails.
std::vector<std::string> Keys(db::CAdoConnection& conn) {
  std::vector<std::string> keys;
  db::CAdoRecordset rs;
  if (!rs.Open("DATOSDEC", &conn, {}, "CLAVE")) return keys;
  for (rs.MoveFirst(); rs.IsNotAtEnd(); rs.MoveNext()) {
    std::string key;
    rs.GetText("CLAVE", key);
    key.erase(key.find_last_not_of(' ') + 1);
    keys.push_back(key);
  }
  return keys;
}

bool Save(db::CAdoConnection& conn, const std::string& key, std::uint8_t fill) {
  db::CAdoRecordset rs;
  return rs.Open("DATOSDEC", &conn, db::Filter::Eq("CLAVE", key)) &&
         rs.SetBlob("DATOS", std::vector<std::uint8_t>(db::kForm100BlockBytes, fill));
}

class StoreJournalTest : public DeclarationsTest {
 protected:
  void SetUp() override {
    DeclarationsTest::SetUp();
    for (const auto& [key, fill] : {std::pair{"DE A", 0xA1}, std::pair{"QX OTRA", 0xA2}, std::pair{"QX BORRAR", 0xA3}})
      ASSERT_TRUE(AddDeclaration(key, 2, static_cast<std::uint8_t>(fill)));
    path = conn.Path();
    journal = path + "-journal";
    // Another store of the program's, in another folder, with a declaration of its own.
    db::CAdoConnection b;
    ASSERT_TRUE(b.Open(other.Str() + db::kDeclarationsFile, db::OpenMode::Create) && db::CreateDeclarationsSchema(b) &&
                b.Execute("INSERT INTO DATOSDEC (CLAVE, TIPODEC, MODALIDAD, DATOS) VALUES ('DE B', 2, 'I', zeroblob(95208))"));
    b.Close();
    const std::string bPath = other.Str() + db::kDeclarationsFile;
    const std::string bStore = FileBytes(bPath);
    const std::string whole = KilledSave(bPath).journal;
    ASSERT_GT(whole.size(), 28u);
    const std::uint32_t sector = Big32(whole, 20), pageSize = Big32(whole, 24);
    ASSERT_GE(whole.size(), sector);
    // Its first page alone, as a save of it killed after the journal's first record leaves it.
    std::string firstPage = whole.substr(0, sector);
    firstPage.replace(8, 4, Big32Bytes(1));
    const std::string page = bStore.substr(0, pageSize);
    std::uint32_t sum = Big32(whole, 12);
    for (int i = static_cast<int>(pageSize) - 200; i > 0; i -= 200) sum += static_cast<unsigned char>(page[static_cast<std::size_t>(i)]);
    firstPage += Big32Bytes(1) + page + Big32Bytes(sum);
    // Its header alone: no page, but the store's size, to which a playing cuts the store.
    std::string header = whole.substr(0, sector);
    header.replace(8, 4, Big32Bytes(0));
    journals = {{"another store's whole journal", whole},
                {"another store's journal holding its first page only", firstPage},
                {"another store's journal header alone", header}};
  }

  void Forget() {
    reporter.errors.clear();
    reporter.inTheWay.clear();
    reporter.why.clear();
  }

  // What stands beside the store and in it is as it was.
  void ExpectUntouched(const std::string& store, const std::string& planted) {
    EXPECT_TRUE(FileBytes(path) == store) << "the store changed";
    EXPECT_TRUE(FileBytes(journal) == planted) << "the journal changed";
  }

  TempDir other;
  std::string path, journal;
  std::vector<std::pair<const char*, std::string>> journals;
  const std::vector<std::string> three = {"DE A", "QX BORRAR", "QX OTRA"};
};

// Found at the opening: the opening stops, naming the journal, and nothing else is told.
TEST_F(StoreJournalTest, AnotherStoresJournalFoundAtTheOpeningIsNamedAndNeverPlayed) {
  for (const auto& [what, bytes] : journals) {
    SCOPED_TRACE(what);
    conn.Close();
    const std::string store = FileBytes(path);
    PutBytes(journal, bytes);
    Forget();
    EXPECT_FALSE(conn.Open(path));
    EXPECT_EQ(reporter.inTheWay, std::vector<std::string>{journal});
    EXPECT_EQ(reporter.why, std::vector<BesideFault>{BesideFault::OtherStore});
    EXPECT_TRUE(reporter.errors.empty()) << reporter.errors.front().Text();
    ExpectUntouched(store, bytes);

    ASSERT_TRUE(std::filesystem::remove(journal));
    ASSERT_TRUE(conn.Open(path));
    EXPECT_EQ(Keys(conn), three);
    EXPECT_EQ(ReadBlock(conn, Padded("QX OTRA")), std::vector<std::uint8_t>(db::kForm100BlockBytes, 0xA2));
  }
}

// Put there while the store is open: the next reading and the next save each fail, naming it in
// one message, and the store keeps every byte; once it is gone both go through.
TEST_F(StoreJournalTest, AnotherStoresJournalPutThereWhileOpenIsNamedAtEachActAndNeverPlayed) {
  for (const auto& [what, bytes] : journals) {
    SCOPED_TRACE(what);
    ASSERT_EQ(Keys(conn), three);
    const std::string store = FileBytes(path);
    PutBytes(journal, bytes);
    for (const char* act : {"reading", "saving"}) {
      SCOPED_TRACE(act);
      Forget();
      if (act == std::string("reading")) EXPECT_TRUE(Keys(conn).empty());
      else EXPECT_FALSE(Save(conn, "DE A", 0x5E));
      EXPECT_EQ(reporter.inTheWay, std::vector<std::string>{journal});
      EXPECT_EQ(reporter.why, std::vector<BesideFault>{BesideFault::OtherStore});
      EXPECT_TRUE(reporter.errors.empty()) << reporter.errors.front().Text();
      ExpectUntouched(store, bytes);
    }
    ASSERT_TRUE(std::filesystem::remove(journal));
    EXPECT_EQ(Keys(conn), three);
    EXPECT_EQ(ReadBlock(conn, Padded("DE A")), std::vector<std::uint8_t>(db::kForm100BlockBytes, 0xA1));
    EXPECT_TRUE(Save(conn, "DE A", 0x5E));
    EXPECT_EQ(ReadBlock(conn, Padded("DE A")), std::vector<std::uint8_t>(db::kForm100BlockBytes, 0x5E));
    ASSERT_TRUE(Save(conn, "DE A", 0xA1));
  }
}

// The store's own journal, left by a save killed halfway, is played back at the next opening: the
// store is whole and as last committed.
TEST_F(StoreJournalTest, TheStoresOwnJournalOfAKilledSaveIsPlayedBack) {
  conn.Close();
  const std::string committed = FileBytes(path);
  const Killed left = KilledSave(path);
  ASSERT_FALSE(left.journal.empty());
  ASSERT_NE(left.store, committed) << "the killed save wrote nothing into the store";
  PutBytes(path, left.store);
  PutBytes(journal, left.journal);
  Forget();
  ASSERT_TRUE(conn.Open(path));
  EXPECT_EQ(Keys(conn), three);
  EXPECT_TRUE(reporter.inTheWay.empty());
  EXPECT_TRUE(reporter.errors.empty());
  EXPECT_FALSE(std::filesystem::exists(journal) && std::filesystem::file_size(journal) > 0);
  for (const auto& [key, fill] : {std::pair{"DE A", 0xA1}, std::pair{"QX OTRA", 0xA2}, std::pair{"QX BORRAR", 0xA3}})
    EXPECT_EQ(ReadBlock(conn, Padded(key)), std::vector<std::uint8_t>(db::kForm100BlockBytes, static_cast<std::uint8_t>(fill)));
}

}  // namespace
