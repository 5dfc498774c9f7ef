// What a member meets while another keeps linking and unlinking things at the name of the store's
// journal: a save that cannot open the journal names it to the user, saying that it went away or
// could not be made, and the store stays whole.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/db/beside_store.h"
#include "db_fixture.h"

namespace {

using db::BesideFault;
using dbtest::DeclarationsTest;
using dbtest::ReadBlock;

bool Intact(db::CAdoConnection& c) {
  std::string result;
  return sqlite3_exec(
             c.Handle(), "PRAGMA integrity_check",
             [](void* out, int, char** values, char**) {
               *static_cast<std::string*>(out) = values[0] ? values[0] : "";
               return 0;
             },
             &result, nullptr) == SQLITE_OK &&
         result == "ok";
}

bool Save(db::CAdoConnection& c, std::uint8_t fill) {
  db::CAdoRecordset rs;
  return rs.Open("DATOSDEC", &c, db::Filter::Eq("CLAVE", "GUARDADA")) &&
         rs.SetBlob("DATOS", std::vector<std::uint8_t>(db::kForm100BlockBytes, fill));
}

// Each time the program's layer names the file `name` (the `n`-th time, from 1), `step` runs: what
// another member does at that moment.
class AtNaming {
 public:
  AtNaming(const std::string& name, std::function<void(int n)> step) {
    db::OnBesideFileNamed([name, step, n = 0](const std::string& named) mutable {
      if (named == name) step(++n);
    });
  }
  ~AtNaming() { db::OnBesideFileNamed({}); }
  AtNaming(const AtNaming&) = delete;
  AtNaming& operator=(const AtNaming&) = delete;
};

// A member saves while the name of the store's journal keeps changing under it: the save fails,
// the user is told which file and why (it went away, or the folder would not let it be made),
// nothing else is told of it, and the store keeps its rows and its integrity; once the other
// member stops, the save goes through.
TEST_F(DeclarationsTest, AFailedOpeningBesideTheStoreNamesTheFileAndWhy) {
  ASSERT_TRUE(AddDeclaration("GUARDADA", 2, 0x11));
  const std::string path = conn.Path(), journal = path + "-journal", aside = path + ".aparte";
  const std::vector<std::uint8_t> kept(db::kForm100BlockBytes, 0x11);
  const struct {
    const char* what;
    std::function<void()> before;       // what stands at the name when the save begins
    std::function<void(int n)> step;    // at each naming of the journal
    std::function<void()> after;        // the other member done
    BesideFault why;
  } cases[] = {
      {"whatever is made at the name removed each time", [] {},
       [&](int) { ::unlink(journal.c_str()); }, [] {}, BesideFault::Gone},
      {"a second name of the store found there removed before the engine opens it to play it back",
       [&] { ASSERT_EQ(::link(path.c_str(), journal.c_str()), 0); },
       [&](int n) {
         if (n == 2) ::unlink(journal.c_str());
       },
       [] {}, BesideFault::Gone},
      {"the store moved away as its journal is made", [] {},
       [&](int n) {
         if (n == 1) {
           ASSERT_EQ(std::rename(path.c_str(), aside.c_str()), 0);
         }
       },
       [&] { ASSERT_EQ(std::rename(aside.c_str(), path.c_str()), 0); }, BesideFault::Gone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    reporter = {};
    {
      AtNaming other(journal, c.step);
      EXPECT_FALSE(Save(conn, 0x22));
    }
    c.after();
    EXPECT_EQ(reporter.inTheWay, std::vector<std::string>{journal});
    EXPECT_EQ(reporter.why, std::vector<BesideFault>{c.why});
    std::filesystem::remove(journal);
    EXPECT_TRUE(Intact(conn));
    EXPECT_EQ(ReadBlock(conn, "GUARDADA"), kept);
  }
  EXPECT_TRUE(Save(conn, 0x33));
  EXPECT_EQ(ReadBlock(conn, "GUARDADA"), std::vector<std::uint8_t>(db::kForm100BlockBytes, 0x33));
}

// Another member removes the store's journal just as a save or a compaction, its store written
// whole, removes it: what the removal was for is done (nothing is left at the name to be played
// back), so the save and the compaction are done and told as done, with no message, and the store
// holds what was saved. Never a failure told for what was written.
TEST_F(DeclarationsTest, AJournalAnotherMemberRemovesAsTheSaveEndsLeavesTheSaveDoneAndToldDone) {
  ASSERT_TRUE(AddDeclaration("GUARDADA", 2, 0x11));
  const std::string journal = conn.Path() + "-journal";
  const struct {
    const char* what;
    std::function<bool()> run;
    std::uint8_t stored;
  } cases[] = {
      {"a save", [&] { return Save(conn, 0x22); }, 0x22},
      {"a compaction", [&] { return conn.Compact() == db::CAdoConnection::CompactResult::Compacted; }, 0x22},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reporter = {};
    bool removed = false;
    {
      // The journal holds the transaction once it is to be removed; made and opened, it is empty.
      AtNaming other(journal, [&](int) {
        std::error_code ec;
        if (std::filesystem::file_size(journal, ec) > 0 && !ec) removed = ::unlink(journal.c_str()) == 0;
      });
      EXPECT_TRUE(c.run());
    }
    EXPECT_TRUE(removed) << "the other member removed it";
    EXPECT_TRUE(reporter.errors.empty()) << reporter.errors.front().Text();
    EXPECT_TRUE(reporter.inTheWay.empty());
    EXPECT_FALSE(std::filesystem::exists(journal));
    EXPECT_TRUE(Intact(conn));
    EXPECT_EQ(ReadBlock(conn, "GUARDADA"), std::vector<std::uint8_t>(db::kForm100BlockBytes, c.stored));
  }
}

// A folder closed to the member (by its owner, the member itself in another window) as the save
// makes the journal: the save fails and the user is told the journal could not be made there.
TEST_F(DeclarationsTest, AJournalTheFolderWillNotTakeIsNamed) {
  if (::geteuid() != 0) GTEST_SKIP() << "a user the folder can refuse needs root to be set up";
  constexpr uid_t kMember = 61301;
  constexpr gid_t kGroup = 61300;
  ASSERT_TRUE(AddDeclaration("GUARDADA", 2, 0x11));
  conn.Close();
  const std::filesystem::path folder = dir.Path() / "compartida";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / db::kDeclarationsFile).string(), journal = path + "-journal";
  std::filesystem::copy_file(dir.Str() + db::kDeclarationsFile, path);
  for (const std::string& p : {folder.string(), path}) ASSERT_EQ(::chown(p.c_str(), kMember, kGroup), 0);
  EXPECT_TRUE(dbtest::AsUser(kMember, kGroup, [&] {
    dbtest::CapturingReporter told;
    db::CAdoConnection c;
    c.SetReporter(&told);
    if (!c.Open(path)) return false;
    bool saved = true;
    {
      AtNaming owner(journal, [&](int n) {
        if (n == 1) ::chmod(folder.c_str(), 0555);
      });
      saved = Save(c, 0x22);
    }
    ::chmod(folder.c_str(), 0755);
    return !saved && told.inTheWay == std::vector<std::string>{journal} &&
           told.why == std::vector<BesideFault>{BesideFault::NotMade} && Intact(c) &&
           ReadBlock(c, "GUARDADA") == std::vector<std::uint8_t>(db::kForm100BlockBytes, 0x11) && Save(c, 0x33);
  }));
}

}  // namespace
