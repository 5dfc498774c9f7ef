// A store another program switched to write-ahead mode while the program has it open, or one the
// program may not write: returned to the rollback journal once nobody holds it, else left as it
// is, unread, and the user told why.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "db_fixture.h"
#include "support/untried.h"

namespace {

using db::BesideFault;
using dbtest::DeclarationsTest;
using dbtest::ReadBlock;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Bytes 18 and 19 of the store's header: 2 and 2 in write-ahead mode, 1 and 1 with the rollback
// journal.
std::pair<int, int> Versions(const std::string& path) {
  const std::string head = Bytes(path).substr(0, 20);
  if (head.size() < 20) return {0, 0};
  return {static_cast<unsigned char>(head[18]), static_cast<unsigned char>(head[19])};
}

// Another program on the engine's own file layer: it switches the store to write-ahead mode and
// commits into its log, never written back into the store; Leave lets go of it as a killed
// program does, its log and the log's index left beside it.
class OtherProgram {
 public:
  explicit OtherProgram(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ready_ = Run("PRAGMA journal_mode = WAL") && Run("PRAGMA wal_autocheckpoint = 0");
  }
  ~OtherProgram() { Leave(); }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  bool Ready() const { return ready_; }
  bool Run(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  // The block of `key` (padded as the store keeps it) made of `fill`.
  bool Write(const std::string& key, std::uint8_t fill) {
    const std::vector<std::uint8_t> block(db::kForm100BlockBytes, fill);
    sqlite3_stmt* st = nullptr;
    bool done = sqlite3_prepare_v2(db_, "UPDATE DATOSDEC SET DATOS = ? WHERE CLAVE = ?", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_bind_blob(st, 1, block.data(), static_cast<int>(block.size()), SQLITE_STATIC) == SQLITE_OK &&
                sqlite3_bind_text(st, 2, key.c_str(), -1, SQLITE_STATIC) == SQLITE_OK && sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return done && sqlite3_changes(db_) == 1;
  }
  void Leave() {
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
  bool ready_ = false;
};

class WriteAheadTest : public DeclarationsTest {
 protected:
  void SetUp() override {
    DeclarationsTest::SetUp();
    ASSERT_TRUE(AddDeclaration("GUARDADA", 2, 0x11));
    path = conn.Path();
  }
  // Saves `fill` as GUARDADA's block through the program's connection.
  bool Save(std::uint8_t fill) {
    db::CAdoRecordset rs;
    return rs.Open("DATOSDEC", &conn, db::Filter::Eq("CLAVE", "GUARDADA")) &&
           rs.SetBlob("DATOS", std::vector<std::uint8_t>(db::kForm100BlockBytes, fill));
  }
  std::string path;
};

// Another program switches the store to write-ahead mode while the program has it open and
// commits a block into the log: the program's next save fails, and the store is returned to the
// rollback journal with that block, the user told to try again, which stores the save; while that
// program still has the store open, the save fails and the store and its log are left as they
// are, the user told the store is in use.
TEST_F(WriteAheadTest, AStoreSwitchedWhileOpenIsReturnedOnceNobodyElseHasItOpen) {
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "the other program still has it open" : "the other program was killed");
    ASSERT_TRUE(Save(0x11));
    OtherProgram other(path);
    ASSERT_TRUE(other.Ready());
    ASSERT_TRUE(other.Write(Padded("GUARDADA"), 0x22));
    if (!held) other.Leave();
    ASSERT_EQ(Versions(path), std::make_pair(2, 2));
    const std::string store = Bytes(path), log = Bytes(path + "-wal");
    ASSERT_FALSE(log.empty());
    reporter = {};

    EXPECT_FALSE(Save(0x33));
    ASSERT_EQ(reporter.inTheWay, std::vector<std::string>{path});
    if (held) {
      EXPECT_EQ(reporter.why, std::vector<BesideFault>{BesideFault::LogInUse});
      EXPECT_TRUE(Bytes(path) == store) << "the store changed";
      EXPECT_TRUE(Bytes(path + "-wal") == log) << "its log changed";
      other.Leave();
      reporter = {};
      EXPECT_FALSE(Save(0x33));
      ASSERT_EQ(reporter.inTheWay, std::vector<std::string>{path});
    }
    EXPECT_EQ(reporter.why.back(), BesideFault::LogReturned);
    EXPECT_EQ(Versions(path), std::make_pair(1, 1));
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(path + "-shm"));
    EXPECT_EQ(ReadBlock(conn, "GUARDADA"), std::vector<std::uint8_t>(db::kForm100BlockBytes, 0x22));
    EXPECT_TRUE(Save(0x33));
    EXPECT_EQ(ReadBlock(conn, "GUARDADA"), std::vector<std::uint8_t>(db::kForm100BlockBytes, 0x33));
  }
}

// A store in write-ahead mode that a connection only reads, or that the user may only read, is
// not returned: the opening fails, the user is told why, and the store and its log stay as they
// are.
TEST_F(WriteAheadTest, AStoreTheProgramMayNotWriteIsLeftUnreadAndTheUserTold) {
  constexpr uid_t kReader = 61201;
  constexpr gid_t kGroup = 61200;
  conn.Close();
  {
    OtherProgram other(path);
    ASSERT_TRUE(other.Ready());
    ASSERT_TRUE(other.Write(Padded("GUARDADA"), 0x22));
  }
  const std::string store = Bytes(path), log = Bytes(path + "-wal");
  ASSERT_FALSE(log.empty());
  const struct {
    const char* what;
    std::function<bool()> refused;  // whether the opening failed, and said why
    bool root = false;              // another user: only root can set it up
  } cases[] = {
      {"a connection that only reads",
       [&] {
         dbtest::CapturingReporter told;
         db::CAdoConnection c;
         c.SetReporter(&told);
         return !c.Open(path, db::OpenMode::ReadOnly) && told.inTheWay == std::vector<std::string>{path} &&
                told.why == std::vector<BesideFault>{BesideFault::LogReadOnly};
       }},
      {"a member who may only read it",
       [&] {
         EXPECT_EQ(::chown(path.c_str(), 0, kGroup), 0);
         EXPECT_EQ(::chmod(path.c_str(), 0640), 0);
         return dbtest::AsUser(kReader, kGroup, [&] {
           dbtest::CapturingReporter told;
           db::CAdoConnection c;
           c.SetReporter(&told);
           return !c.Open(path) && told.inTheWay == std::vector<std::string>{path} &&
                  told.why == std::vector<BesideFault>{BesideFault::LogReadOnly};
         });
       },
       true},
  };
  qxtest::Untried untried;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (const char* why = c.root ? qxtest::NeedsRoot() : nullptr) {
      untried.Add(c.what, why);
      continue;
    }
    EXPECT_TRUE(c.refused());
    EXPECT_TRUE(Bytes(path) == store) << "the store changed";
    EXPECT_TRUE(Bytes(path + "-wal") == log) << "its log changed";
  }
  QX_SKIP_UNTRIED(untried);
}

}  // namespace
