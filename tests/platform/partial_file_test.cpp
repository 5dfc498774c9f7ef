// Files written beside their name and moved into place, and the leftovers of killed runs: only
// the program's own partial files whose process has ended go, never a file of the user's.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/partial_file.h"
#include "support/failing_renames.h"
#include "support/untried.h"

namespace {

namespace fs = std::filesystem;

// A process number that was in use and has ended.
long EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

class PartialFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("qx_partial_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path Make(const std::string& name, bool old = true) {
    const fs::path p = dir / name;
    std::ofstream(p) << "x";
    if (old) fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(2));
    return p;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir;
};

TEST_F(PartialFiles, NamesOfTheProgramsOwnPartialFiles) {
  struct Case {
    const char* name;
    long pid;
  };
  for (const Case& c : {Case{".qx-4242-1.tmp", 4242}, Case{".qx-filing-4242-17.tmp", 4242}, Case{".qx-4242-0.tmp", 0},
                        Case{".qx-04242-1.tmp", 0}, Case{".qx-4242.tmp", 0}, Case{".qx--1.tmp", 0}, Case{".qx-4242-1.tmp.bak", 0},
                        Case{"qx-4242-1.tmp", 0}, Case{".qx-4242-1-x.tmp", 0}, Case{".qx-filing-x-1.tmp", 0},
                        Case{".qx-notes.tmp", 0}, Case{"copia.ren.tmp12345678904242", 0}, Case{".qx-+42-1.tmp", 0},
                        Case{".qx-4242-9f0c2ab4e1d3.tmp", 4242}, Case{".qx-4242-000000.tmp", 0}, Case{".qx-4242-9F0C.tmp", 0},
                        Case{".qx-4242-9f0g.tmp", 0}}) {
    EXPECT_EQ(platform::LeftoverProcess(c.name), c.pid) << c.name;
  }
}

TEST_F(PartialFiles, LeftoversOfEndedRunsGoAndNothingElse) {
  const std::string ended = std::to_string(EndedProcess());
  const std::string alive = std::to_string(::getpid());
  Make(".qx-" + ended + "-1.tmp");                           // a killed export or print: goes
  Make(".qx-filing-" + ended + "-3.tmp");                    // a killed filing of an earlier version: goes
  Make(".qx-" + ended + "-2.tmp", false);                    // written to a moment ago: a copy elsewhere may be at it
  Make(".qx-" + alive + "-1.tmp");                           // its process still runs
  Make(".qx-notes.tmp");                                     // the user's
  Make("qx-" + ended + "-1.tmp");                            // the user's: not hidden
  Make("copia.ren.tmp1234" + ended);                         // the user's, whatever wrote it
  Make(".qx-" + ended + "-1.tmp.txt");                       // the user's
  fs::create_directory(dir / (".qx-" + ended + "-4.tmp"));   // a folder
  fs::create_symlink(dir / ".qx-notes.tmp", dir / (".qx-" + ended + "-5.tmp"));  // a link
  std::vector<std::string> kept = Names();
  std::erase(kept, ".qx-" + ended + "-1.tmp");
  std::erase(kept, ".qx-filing-" + ended + "-3.tmp");

  // A write in the folder clears them first.
  const std::string partial = platform::PartialPathFor((dir / "declaracion.pdf").string());
  EXPECT_EQ(Names(), kept);
  EXPECT_EQ(fs::path(partial).parent_path(), dir);
  EXPECT_EQ(platform::LeftoverProcess(fs::path(partial).filename().string()), ::getpid());
  EXPECT_LE(fs::path(partial).filename().string().size(), 32u) << "short, whatever the name chosen";
  EXPECT_EQ(platform::RemoveLeftovers(dir.string()), 0);
}

TEST_F(PartialFiles, AWholeFileTakesItsNameAndAFailureLeavesTheOldOne) {
  const std::string name = (dir / std::string(250, 'n')).string();  // as long as a name may nearly be
  std::ofstream(name) << "old";
  const std::string partial = platform::PartialPathFor(name);
  std::ofstream(partial) << "new";
  ASSERT_TRUE(platform::MoveIntoPlace(partial, name));
  EXPECT_EQ(Names(), std::vector<std::string>{std::string(250, 'n')});
  std::ifstream in(name);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "new");

  int error = 0;
  EXPECT_FALSE(platform::MoveIntoPlace((dir / ".qx-1-1.tmp").string(), name, &error)) << "nothing written";
  EXPECT_NE(error, 0);
  EXPECT_EQ(Names(), std::vector<std::string>{std::string(250, 'n')});
}

// A folder others can write to: whatever they put at names the program might pick is never
// opened, and what they put at the chosen name is replaced unless it is the user's own link.
TEST_F(PartialFiles, APartialFileIsMadeNewAndNeverThroughALink) {
  const fs::path own = dir / "own";
  const fs::path shared = dir / "shared";
  fs::create_directories(own);
  fs::create_directories(shared);
  const fs::path victim = own / "notas.txt";
  std::ofstream(victim) << "kept";
  // Every name the earlier scheme (process and count) could give.
  for (int n = 1; n <= 256; ++n)
    fs::create_symlink(victim, shared / (".qx-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp"));
  const std::string chosen = (shared / "x.ren").string();
  std::vector<std::string> names;
  for (int i = 0; i < 2; ++i) {
    platform::PartialFile partial(chosen);
    ASSERT_TRUE(partial.IsOpen()) << partial.Error();
    names.push_back(partial.Path());
    EXPECT_EQ(fs::path(partial.Path()).parent_path(), shared);
    EXPECT_EQ(platform::LeftoverProcess(fs::path(partial.Path()).filename().string()), ::getpid());
    // Written through the name a writer that opens files itself is given.
    std::ofstream(partial.OpenName(), std::ios::trunc) << "new";
    ASSERT_TRUE(partial.MoveTo(chosen));
  }
  EXPECT_NE(names[0], names[1]) << "drawn afresh";
  std::ifstream in(victim);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "kept");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(chosen)));
  std::ifstream written(chosen);
  written >> text;
  EXPECT_EQ(text, "new");

  // A partial file that is not moved into place goes.
  std::string dropped;
  {
    platform::PartialFile partial(chosen);
    dropped = partial.Path();
    EXPECT_TRUE(fs::exists(dropped));
  }
  EXPECT_FALSE(fs::exists(fs::symlink_status(dropped)));

  // The file a write replaces: the target of the user's own link, the name itself otherwise.
  fs::create_symlink(victim, shared / "mine.ren");
  EXPECT_EQ(platform::ReplacedPath((shared / "mine.ren").string()), victim.string());
  EXPECT_EQ(platform::ReplacedPath(chosen), chosen);
  fs::create_symlink("round.ren", shared / "round.ren");
  EXPECT_EQ(platform::ReplacedPath((shared / "round.ren").string()), "");
  if (const char* why = qxtest::NeedsRoot()) GTEST_SKIP() << "not tried here: another user's link (" << why << ")";
  fs::create_symlink(victim, shared / "theirs.ren");
  ASSERT_EQ(::lchown((shared / "theirs.ren").c_str(), 65534, 65534), 0);
  EXPECT_EQ(platform::ReplacedPath((shared / "theirs.ren").string()), (shared / "theirs.ren").string());
}

// A folder the user cannot write to: nothing is made, and why is told.
TEST_F(PartialFiles, APartialFileThatCannotBeMadeSaysWhy) {
  platform::PartialFile partial((dir / "missing" / "x.ren").string());
  EXPECT_FALSE(partial.IsOpen());
  EXPECT_EQ(partial.Error(), ENOENT);
  int error = 0;
  EXPECT_FALSE(partial.MoveTo((dir / "missing" / "x.ren").string(), &error));
  EXPECT_NE(error, 0);
}

// Two files that belong together take their names together or not at all: when the second cannot
// (a folder stands at its name), the first name holds again what stood there (nothing, a file
// with its permissions and times, a link), and nothing of the attempt is left in the folder.
TEST_F(PartialFiles, FilesMovedTogetherTakeTheirNamesAllOrNone) {
  enum class Before { Nothing, File, Link };
  const auto read = [](const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (const Before before : {Before::Nothing, Before::File, Before::Link}) {
    for (const bool secondFails : {true, false}) {
      SCOPED_TRACE(testing::Message() << "before " << static_cast<int>(before) << (secondFails ? ", second fails" : ""));
      fs::remove_all(dir);
      fs::create_directories(dir);
      const fs::path first = dir / "declarante.100", second = dir / "conyuge.100", other = dir / "otro.txt";
      std::ofstream(other) << "the link's";
      struct stat earlier {};
      if (before == Before::File) {
        std::ofstream(first) << "earlier";
        ::chmod(first.c_str(), 0640);
        fs::last_write_time(first, fs::file_time_type::clock::now() - std::chrono::hours(30));
      }
      if (before == Before::Link) fs::create_symlink("otro.txt", first);
      ::lstat(first.c_str(), &earlier);
      if (secondFails) fs::create_directory(second);
      const std::vector<std::string> names = Names();
      {
        platform::PartialFile a(first.string()), b(second.string());
        ASSERT_TRUE(a.IsOpen() && b.IsOpen());
        std::ofstream(a.OpenName()) << "new first";
        std::ofstream(b.OpenName()) << "new second";
        const platform::Placement files[] = {{&a, first.string()}, {&b, second.string()}};
        int error = 0;
        EXPECT_EQ(platform::MoveIntoPlaceTogether(files, &error), !secondFails);
        if (secondFails) {
          EXPECT_EQ(error, EISDIR);
        }
      }
      if (!secondFails) {
        EXPECT_EQ(read(first), "new first");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(first)));
        EXPECT_EQ(read(second), "new second");
        EXPECT_EQ(read(other), "the link's") << "a link replaced, not written through";
        std::vector<std::string> placed = {"conyuge.100", "declarante.100", "otro.txt"};
        EXPECT_EQ(Names(), placed) << "nothing kept aside is left";
        continue;
      }
      EXPECT_EQ(Names(), names) << "nothing of the attempt left";
      struct stat now {};
      if (before == Before::Nothing) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(first)));
        continue;
      }
      ASSERT_EQ(::lstat(first.c_str(), &now), 0);
      EXPECT_EQ(now.st_mode, earlier.st_mode);
      if (before == Before::File) {
        EXPECT_EQ(read(first), "earlier");
        EXPECT_EQ(now.st_mtim.tv_sec, earlier.st_mtim.tv_sec);
        EXPECT_EQ(now.st_mtim.tv_nsec, earlier.st_mtim.tv_nsec);
      } else {
        EXPECT_EQ(fs::read_symlink(first), "otro.txt");
      }
    }
  }
}

// Two files of one group named by two roads to one entry of a folder (a relative road, a link to
// the folder, a "./"): neither takes the name, whether a file stood there or not, and the folder
// keeps what it held.
TEST_F(PartialFiles, TwoNamesOfOneEntryAreRefusedAndWhatStoodThereStays) {
  const auto read = [](const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (const char* second : {"../alias/12345678.100", "alias/12345678.100", "out/./12345678.100"})
    for (const bool earlier : {false, true}) {
      SCOPED_TRACE(std::string(second) + (earlier ? ", an earlier file there" : ", a first filing"));
      fs::remove_all(dir);
      fs::create_directories(dir / "out");
      fs::create_directory_symlink("out", dir / "alias");
      const fs::path first = dir / "out" / "12345678.100";
      if (earlier) std::ofstream(first) << "earlier";
      const fs::path other = fs::path(second).begin()->string() == ".." ? dir / "out" / second : dir / second;
      {
        platform::PartialFile a(first.string()), b(other.string());
        ASSERT_TRUE(a.IsOpen() && b.IsOpen());
        std::ofstream(a.OpenName()) << "declarant";
        std::ofstream(b.OpenName()) << "spouse";
        const platform::Placement files[] = {{&a, first.string()}, {&b, other.string()}};
        int error = 0;
        EXPECT_FALSE(platform::MoveIntoPlaceTogether(files, &error));
        EXPECT_EQ(error, platform::kSameEntry);
      }
      std::vector<std::string> left;
      for (const auto& e : fs::directory_iterator(dir / "out")) left.push_back(e.path().filename().string());
      EXPECT_EQ(left, earlier ? std::vector<std::string>{"12345678.100"} : std::vector<std::string>{});
      if (earlier) {
        EXPECT_EQ(read(first), "earlier");
      }
    }
}

// A group that cannot be placed puts back what stood at the names it took; when that rename fails
// too (a network share gone), the earlier file is never removed: it stays where it was kept, and
// the caller learns where; the new file goes from its name, so that nothing of the group is left.
TEST_F(PartialFiles, AnEarlierFileThatCannotBePutBackStaysWhereItWasKept) {
  const fs::path first = dir / "declarante.100", second = dir / "conyuge.100";
  std::ofstream(first) << "earlier";
  ::chmod(first.c_str(), 0640);
  int ontoFirst = 0;
  // The first file takes its name; the second cannot, and neither can the earlier file again.
  const qxtest::FailingRenames failing([&](std::string_view to) {
    if (to == second.string()) return true;
    return to == first.string() && ++ontoFirst > 1;
  });
  std::vector<platform::KeptAt> kept;
  {
    platform::PartialFile a(first.string()), b(second.string());
    ASSERT_TRUE(a.IsOpen() && b.IsOpen());
    std::ofstream(a.OpenName()) << "new first";
    std::ofstream(b.OpenName()) << "new second";
    const platform::Placement files[] = {{&a, first.string()}, {&b, second.string()}};
    int error = 0;
    EXPECT_FALSE(platform::MoveIntoPlaceTogether(files, &error, &kept));
    EXPECT_EQ(error, EIO);
  }
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].finalPath, first.string());
  EXPECT_EQ(fs::path(kept[0].keptPath).parent_path(), dir);
  std::ifstream in(kept[0].keptPath);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier");
  struct stat st {};
  ASSERT_EQ(::stat(kept[0].keptPath.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_FALSE(fs::exists(fs::symlink_status(first))) << "the new file left alone at its name";
  EXPECT_EQ(Names(), std::vector<std::string>{fs::path(kept[0].keptPath).filename().string()});
  // No clearing of leftovers takes it, however long its process has ended.
  const std::string ended = std::to_string(EndedProcess());
  const fs::path killed = dir / (".qx-" + ended + "-9f0c2ab4e1d3.kept");
  fs::copy_file(kept[0].keptPath, killed);
  fs::last_write_time(killed, fs::file_time_type::clock::now() - std::chrono::hours(2));
  EXPECT_EQ(platform::RemoveLeftovers(dir.string()), 0);
  EXPECT_TRUE(fs::exists(killed));
}

}  // namespace
