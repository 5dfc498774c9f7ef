// A temporary folder with a fresh declarations database and a reporter that keeps what it is
// told, for the database tests.
#pragma once

#include <gtest/gtest.h>

#include <grp.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "data/db/ado.h"
#include "data/db/databases.h"

namespace db {
// Why a file stopped the engine, by name in a test's messages. A switch, not a list by place: a
// value added to the enumeration without its name here fails the build (-Wswitch).
inline const char* NameOf(BesideFault why) {
  switch (why) {
    case BesideFault::NotItsOwn: return "NotItsOwn";
    case BesideFault::Unusable: return "Unusable";
    case BesideFault::Gone: return "Gone";
    case BesideFault::NotMade: return "NotMade";
    case BesideFault::NotPlayed: return "NotPlayed";
    case BesideFault::OtherStore: return "OtherStore";
    case BesideFault::NoRoom: return "NoRoom";
    case BesideFault::IoFailed: return "IoFailed";
    case BesideFault::LogInUse: return "LogInUse";
    case BesideFault::LogReadOnly: return "LogReadOnly";
    case BesideFault::LogReturned: return "LogReturned";
  }
  return "an unknown fault";
}
inline void PrintTo(BesideFault why, std::ostream* out) { *out << NameOf(why); }
}  // namespace db

namespace dbtest {

struct CapturingReporter : db::ErrorReporter {
  std::vector<db::DbError> errors;
  int seriousWrites = 0;
  std::vector<std::string> inTheWay;
  std::vector<db::BesideFault> why;  // of each file in the way
  void Report(const db::DbError& e) override { errors.push_back(e); }
  void SeriousWriteFailure() override { ++seriousWrites; }
  void FileInTheWay(const std::string& path, db::BesideFault fault) override {
    inTheWay.push_back(path);
    why.push_back(fault);
  }
};

class TempDir {
 public:
  TempDir() {
    std::random_device r;
    path_ = std::filesystem::temp_directory_path() / ("qx_db_test_" + std::to_string(r()) + std::to_string(r()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  std::string Str() const { return path_.string() + "/"; }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Another process in the middle of reading the database file `path` (a read transaction left
// open), until Finish or the end of this object.
class ReaderElsewhere {
 public:
  explicit ReaderElsewhere(const std::string& path) {
    int go[2];
    if (::pipe(go) != 0 || ::pipe(done_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      sqlite3* db = nullptr;
      char byte = 0;
      const bool reading = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                           sqlite3_exec(db, "BEGIN; SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
      if (::write(go[1], reading ? "r" : "x", 1) != 1 || ::read(done_[0], &byte, 1) < 0) ::_exit(2);
      ::_exit(0);
    }
    char state = 0;
    reading_ = pid_ > 0 && ::read(go[0], &state, 1) == 1 && state == 'r';
    ::close(go[0]);
    ::close(go[1]);
  }
  ~ReaderElsewhere() { Finish(); }
  ReaderElsewhere(const ReaderElsewhere&) = delete;
  ReaderElsewhere& operator=(const ReaderElsewhere&) = delete;
  bool Reading() const { return reading_; }
  void Finish() {
    if (pid_ <= 0) return;
    [[maybe_unused]] const ssize_t n = ::write(done_[1], "d", 1);
    ::waitpid(pid_, nullptr, 0);
    ::close(done_[0]);
    ::close(done_[1]);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int done_[2] = {-1, -1};
  bool reading_ = false;
};

// Runs `work` in a process of user `uid` whose only group is `gid` (root only); whether it
// succeeded.
inline bool AsUser(uid_t uid, gid_t gid, const std::function<bool()>& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    const bool ok = ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0 && work();
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The block stored under `key` (as given), empty when there is none.
inline std::vector<std::uint8_t> ReadBlock(db::CAdoConnection& conn, const std::string& key) {
  db::CAdoRecordset rs;
  std::vector<std::uint8_t> block;
  if (rs.Open("DATOSDEC", &conn, db::Filter::Eq("CLAVE", key))) rs.GetBlob("DATOS", block);
  return block;
}

class DeclarationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    conn.SetReporter(&reporter);
    ASSERT_TRUE(conn.Open(dir.Str() + db::kDeclarationsFile, db::OpenMode::Create));
    ASSERT_TRUE(db::CreateDeclarationsSchema(conn));
  }

  // A declaration row as the store dialogs write it: key padded to 50, kind, modality, block.
  bool AddDeclaration(const std::string& key, int kind, std::uint8_t fill) {
    db::CAdoRecordset rs;
    rs.Open("DATOSDEC", &conn, db::Filter::Eq("CLAVE", Padded(key)));
    if (!rs.IsOpen() || !rs.PrepareNewRow()) return false;
    std::vector<std::uint8_t> block(kind == 3 ? db::kForm714BlockBytes : db::kForm100BlockBytes, fill);
    return rs.AddPendingValue("CLAVE", Padded(key)) && rs.AddPendingValue("TIPODEC", std::to_string(kind)) &&
           rs.AddPendingValue("MODALIDAD", "I") && rs.AddPendingBlob("DATOS", block) && rs.AppendPendingRow();
  }

  static std::string Padded(const std::string& key) {
    // Fifty characters, not bytes: UTF-8 letters take more than one byte.
    std::size_t chars = 0;
    for (char c : key) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return chars >= 50 ? key : key + std::string(50 - chars, ' ');
  }

  TempDir dir;
  CapturingReporter reporter;
  db::CAdoConnection conn{"DatRed"};
};

}  // namespace dbtest
