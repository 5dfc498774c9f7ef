// Files moved together and a run killed between their moves: the record the group keeps beside
// them reads back as it was written, and the next run sets back what a run that has ended left
// half moved, never a run still going, never a name someone has changed since.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "platform/moved_together.h"
#include "platform/partial_file.h"
#include "support/failing_renames.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class MovedTogether : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("qx_together_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    if (child > 0) {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
    }
    fs::remove_all(dir);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // A process that moves "new declarant" and "new spouse" to `first` and `second` together and
  // stops at the first rename `at` picks (by the name it gives): it waits there, a run still going,
  // until it is killed. False when it did not get there.
  bool StopAt(const fs::path& first, const fs::path& second, std::function<bool(std::string_view to)> at) {
    int ready[2];
    if (::pipe(ready) != 0) return false;
    child = ::fork();
    if (child == 0) {
      ::close(ready[0]);
      const int told = ready[1];
      const qxtest::FailingRenames stop([told, &at](std::string_view to) {
        if (at(to)) {
          const char there = 't';
          if (::write(told, &there, 1) == 1)
            for (;;) ::pause();
        }
        return false;
      });
      platform::PartialFile a(first.string()), b(second.string());
      std::ofstream(a.OpenName()) << "new declarant";
      std::ofstream(b.OpenName()) << "new spouse";
      const platform::Placement files[] = {{&a, first.string()}, {&b, second.string()}};
      platform::MoveIntoPlaceTogether(files);
      ::_exit(3);
    }
    ::close(ready[1]);
    char there = 0;
    const bool stopped = child > 0 && ::read(ready[0], &there, 1) == 1 && there == 't';
    ::close(ready[0]);
    return stopped;
  }
  // Stopped as its second file is about to take its name.
  bool StopBetweenTheMoves(const fs::path& first, const fs::path& second) {
    return StopAt(first, second, [onto = second.string()](std::string_view to) { return to == onto; });
  }
  // Stopped once what stood at both names is set aside, as the group's record naming where it is
  // kept is written.
  bool StopOnceSetAside(const fs::path& first, const fs::path& second) {
    return StopAt(first, second, [folder = dir](std::string_view to) {
      std::size_t kept = 0;
      for (const auto& e : fs::directory_iterator(folder)) kept += e.path().extension() == ".kept";
      return to.ends_with(".group") && kept == 2;
    });
  }
  void Kill() {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    child = -1;
  }

  fs::path dir;
  pid_t child = -1;
};

// A record reads back as it was written, whatever bytes its names hold; a record cut short, with
// more after it, with a number spelt otherwise or with too many files is none.
TEST_F(MovedTogether, AGroupsRecordReadsBackAsItWasWritten) {
  platform::GroupRecord record;
  record.process = 4321;
  record.started = 98765;
  record.boot = "0c1d2e3f-aaaa-bbbb-cccc-0123456789ab";
  record.members = {{"/home/ana/renta 2003/12345678.100", "/home/ana/renta 2003/.qx-4321-0a0b0c0d0e0f.tmp", {2049, 77, 4096, 1070000000, 5},
                     {2049, 76, 10, 1069999999, 999999999}, "/home/ana/renta 2003/.qx-4321-1a1b1c1d1e1f.kept",
                     {2049, 78, 10, 1069999999, 999999999}},
                    {"/tmp/a\nb:c 9:x\xd1.100", "", {1, 2, 0, 0, 0}, {}, "", {}}};
  const std::string text = platform::EncodeGroupRecord(record);
  const auto back = platform::DecodeGroupRecord(text);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->process, record.process);
  EXPECT_EQ(back->started, record.started);
  EXPECT_EQ(back->boot, record.boot);
  ASSERT_EQ(back->members.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const platform::GroupMember &a = back->members[i], &b = record.members[i];
    EXPECT_EQ(std::tie(a.finalPath, a.partialPath, a.placed, a.stood, a.keptPath, a.kept),
              std::tie(b.finalPath, b.partialPath, b.placed, b.stood, b.keptPath, b.kept));
  }
  platform::GroupRecord many = record;
  many.members.assign(platform::kMaxGroupMembers + 1, record.members[0]);
  std::string spelt = text;
  spelt.replace(spelt.find("4321"), 4, "04321");
  for (const std::string& bad : {text.substr(0, text.size() - 1), text + "end\n", spelt, std::string(),
                                 platform::EncodeGroupRecord(many)})
    EXPECT_FALSE(platform::DecodeGroupRecord(bad).has_value()) << bad;
}

// Both spouses' files moved over earlier ones by a run killed between the moves: while that run
// is still going nothing of its group is touched; once it has ended, each name holds again what
// stood there (a file's permissions and times too), and nothing of the group is left in the folder.
// A name someone has changed since keeps what it holds: the earlier file kept for it stays where
// it was kept and is named. A group that had nothing to put back (a first filing) frees its names.
TEST_F(MovedTogether, AGroupKilledBetweenItsMovesIsSetBackOnceItsRunHasEnded) {
  const fs::path first = dir / "declarante.100", second = dir / "conyuge.100";
  struct Case {
    const char* what;
    bool earlier;                             // earlier files stood at both names
    std::function<void()> meanwhile;          // done after the kill, before the next run looks
    std::vector<std::string> left;            // the folder's names then, kept files aside
    std::string firstHolds;
    bool setBack;                             // the declarant's name, the one the group took, set back
    bool firstKept;                           // the earlier declarant's file stays where it was kept
    bool secondKept = false;                  // the earlier spouse's copy stays where it was kept
  } const cases[] = {
      {"earlier files at both names", true, {}, {"conyuge.100", "declarante.100"}, "earlier declarant", true, false},
      {"a first filing", false, {}, {}, "", true, false},
      {"the declarant's name written since", true,
       [&] {
         std::ofstream(dir / "nuevo") << "written since";
         fs::rename(dir / "nuevo", first);
       },
       {"conyuge.100", "declarante.100"}, "written since", false, true},
      // The spouse's name, which the group never took, is no name it sets back.
      {"the spouse's earlier file deleted since", true, [&] { fs::remove(second); }, {"declarante.100"},
       "earlier declarant", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (c.earlier) {
      std::ofstream(first) << "earlier declarant";
      std::ofstream(second) << "earlier spouse";
      ::chmod(first.c_str(), 0640);
      fs::last_write_time(first, fs::file_time_type::clock::now() - std::chrono::hours(30));
    }
    struct stat before {};
    ::lstat(first.c_str(), &before);
    ASSERT_TRUE(StopBetweenTheMoves(first, second));
    EXPECT_EQ(Read(first), "new declarant");
    const std::vector<std::string> between = Names();
    const platform::UnendedGroups whileGoing = platform::FinishUnendedGroups(dir.string());
    EXPECT_TRUE(whileGoing.setBack.empty() && whileGoing.kept.empty());
    EXPECT_EQ(Names(), between) << "a run still going is left alone";
    EXPECT_EQ(Read(first), "new declarant");

    Kill();
    if (c.meanwhile) c.meanwhile();
    const platform::UnendedGroups done = platform::FinishUnendedGroups(dir.string());
    const std::vector<std::string> setBack = c.setBack ? std::vector<std::string>{first.string()} : std::vector<std::string>{};
    EXPECT_EQ(done.setBack, setBack);
    std::vector<std::string> left = Names();
    if (c.firstKept || c.secondKept) {
      ASSERT_EQ(done.kept.size(), 1u);
      EXPECT_EQ(done.kept[0].finalPath, (c.firstKept ? first : second).string());
      EXPECT_EQ(Read(done.kept[0].keptPath), c.firstKept ? "earlier declarant" : "earlier spouse");
      std::erase(left, fs::path(done.kept[0].keptPath).filename().string());
    } else {
      EXPECT_TRUE(done.kept.empty());
    }
    EXPECT_EQ(left, c.left);
    if (!c.firstHolds.empty()) {
      EXPECT_EQ(Read(first), c.firstHolds);
    }
    if (c.earlier && !c.secondKept) {
      EXPECT_EQ(Read(second), "earlier spouse");
    }
    if (c.setBack && c.earlier) {
      struct stat now {};
      ASSERT_EQ(::lstat(first.c_str(), &now), 0);
      EXPECT_EQ(now.st_mode, before.st_mode);
      EXPECT_EQ(now.st_mtim.tv_sec, before.st_mtim.tv_sec);
    }
    const std::vector<std::string> settled = Names();
    const platform::UnendedGroups again = platform::FinishUnendedGroups(dir.string());
    EXPECT_TRUE(again.setBack.empty() && again.kept.empty());
    EXPECT_EQ(Names(), settled) << "done once";
  }
}

// A run killed once it has set aside what stood at both names, before any moves: the next run
// finds what it set aside and clears it (the names still hold the earlier files), with the
// partial files; nothing of that group is left and nothing is set back. A name changed since keeps
// its new file, and what was set aside for it stays, named.
TEST_F(MovedTogether, WhatARunKilledWhileSettingFilesAsideKeptIsFoundAndCleared) {
  const fs::path first = dir / "declarante.100", second = dir / "conyuge.100";
  for (const bool changedSince : {false, true}) {
    SCOPED_TRACE(changedSince ? "the spouse's name written since" : "names as they were");
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(first) << "earlier declarant";
    std::ofstream(second) << "earlier spouse";
    ASSERT_TRUE(StopOnceSetAside(first, second));
    const long killed = child;
    Kill();
    if (changedSince) {
      std::ofstream(dir / "nuevo") << "written since";
      fs::rename(dir / "nuevo", second);
    }
    const platform::UnendedGroups done = platform::FinishUnendedGroups(dir.string());
    EXPECT_TRUE(done.setBack.empty());
    std::vector<std::string> left = Names();
    // The record the run was writing again, a partial file the clearing of leftovers removes once
    // nobody has written it for a while.
    std::erase_if(left, [killed](const std::string& name) { return platform::LeftoverProcess(name) == killed; });
    if (changedSince) {
      ASSERT_EQ(done.kept.size(), 1u);
      EXPECT_EQ(done.kept[0].finalPath, second.string());
      EXPECT_EQ(Read(done.kept[0].keptPath), "earlier spouse");
      std::erase(left, fs::path(done.kept[0].keptPath).filename().string());
    } else {
      EXPECT_TRUE(done.kept.empty());
    }
    EXPECT_EQ(left, (std::vector<std::string>{"conyuge.100", "declarante.100"})) << "nothing hidden is left";
    EXPECT_EQ(Read(first), "earlier declarant");
    EXPECT_EQ(Read(second), changedSince ? "written since" : "earlier spouse");
  }
}

// A group that moved whole and was killed before it cleared what it kept aside: the next run clears
// it and changes nothing else.
TEST_F(MovedTogether, WhatAGroupMovedWholeLeftAsideIsClearedAndItsFilesStay) {
  const fs::path first = dir / "declarante.100", second = dir / "conyuge.100";
  std::ofstream(first) << "earlier declarant";
  const fs::path kept = dir / ".qx-999999999-a1b2c3d4e5f6.kept";
  fs::copy_file(first, kept);
  std::ofstream(dir / "n1") << "new declarant";
  std::ofstream(dir / "n2") << "new spouse";
  struct stat earlier {}, keptSt {};
  ::lstat(first.c_str(), &earlier);
  ::lstat(kept.c_str(), &keptSt);
  fs::rename(dir / "n1", first);
  fs::rename(dir / "n2", second);
  platform::GroupRecord record;
  record.process = 999999999;  // no such process
  record.boot = "";            // read as another machine's: looked at once quiet
  record.members = {{first.string(), (dir / ".qx-999999999-0a0b0c0d0e0f.tmp").string(),
                     platform::IdentityAt(first.string()), platform::IdentityOf(earlier), kept.string(),
                     platform::IdentityOf(keptSt)},
                    {second.string(), (dir / ".qx-999999999-0a0b0c0d0e1f.tmp").string(),
                     platform::IdentityAt(second.string()), {}, "", {}}};
  const fs::path path = dir / ".qx-999999999-abcdefabcdef.group";
  std::ofstream(path, std::ios::binary) << platform::EncodeGroupRecord(record);
  // Written by another machine a minute ago: it may still be moving.
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(1));
  platform::FinishUnendedGroups(dir.string());
  EXPECT_TRUE(fs::exists(path));
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
  const platform::UnendedGroups done = platform::FinishUnendedGroups(dir.string());
  EXPECT_TRUE(done.setBack.empty() && done.kept.empty());
  EXPECT_EQ(Names(), (std::vector<std::string>{"conyuge.100", "declarante.100"}));
  EXPECT_EQ(Read(first), "new declarant");
  EXPECT_EQ(Read(second), "new spouse");
}

}  // namespace
