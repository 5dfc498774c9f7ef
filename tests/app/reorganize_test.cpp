// "Herramientas › Reorganizar datos" on a store the users of a group share: the file is rewritten
// where it is, nothing is made or changed through the links others may put in its folder, it stays
// its owner's and its group's, and a store another program is reading is left alone.
#include "wiring_fixture.h"

#include <sys/stat.h>

#include "app/app_texts.h"

namespace apptest::wiring {
namespace {

namespace fs = std::filesystem;

// Each entry of a folder: a file's bytes, a link's target.
std::map<std::string, std::string> Entries(const fs::path& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& e : fs::directory_iterator(folder)) {
    std::string& what = entries[e.path().filename().string()];
    if (e.is_symlink()) {
      what = "-> " + fs::read_symlink(e.path()).string();
    } else if (e.is_regular_file()) {
      std::ifstream in(e.path(), std::ios::binary);
      what.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  return entries;
}

// A store holding a declaration and the free pages of a deleted one.
void StoreWithFreePages(store::DeclarationStore& s) {
  ASSERT_TRUE(s.Create(kIncome, store::kKindForm100));
  ASSERT_TRUE(s.Create(kRenamed, store::kKindForm100));
  ASSERT_TRUE(s.Delete(kRenamed, false));
}

// The store of a shared folder, another user's, of the group, holding the free pages of a
// deleted declaration. Links to a file elsewhere (and links that lead nowhere yet) put at every
// name the compaction might make beside the store: where one stands at the journal's name, the
// compaction says it could not be done; at the others, it is done. Nothing outside the folder is
// made or changed, the store is the same file of the same owner, group and mode, and another user
// of the group saves into it afterwards.
TEST_F(WiringTest, ReorganizingASharedStoreFollowsNoLinkAndKeepsItForItsGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "the store's owner, group and other users need root to be set up";
  constexpr uid_t kOwner = 62001, kOther = 62002;
  constexpr gid_t kGroup = 62000;
  script.push_back(Cancel());
  Start();
  StoreWithFreePages(assembly->Store());
  const fs::path folder = data.Path();
  const std::string path = (folder / "DatRed.db").string();
  ASSERT_EQ(::chown(folder.c_str(), 0, kGroup), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 02770), 0);
  ASSERT_EQ(::chown(path.c_str(), kOwner, kGroup), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
  struct stat before {};
  ASSERT_EQ(::lstat(path.c_str(), &before), 0);

  TempDir outside;
  const fs::path victim = outside.Path() / "authorized_keys";
  std::ofstream(victim) << "ssh-ed25519 AAAA la clave de quien reorganiza\n";
  const auto untouched = Entries(outside.Path());
  const std::vector<std::string> beside = {"DatRed.db-journal", "DatRed.db-wal", "DatRed.db-shm", "cmpctd.db"};
  struct Round {
    const char* what;
    std::vector<std::string> names;
    bool existing;  // links to the file outside, else to names there that lead nowhere
    const char* said;
  } rounds[] = {
      {"links that lead nowhere at every name", beside, false, "WIN024"},
      {"links to a file at every name", beside, true, "WIN024"},
      {"links that lead nowhere at the old copy's name", {"cmpctd.db"}, false, "WIN033"},
      {"a link to a file at the old copy's name", {"cmpctd.db"}, true, "WIN033"},
  };
  for (const Round& r : rounds) {
    SCOPED_TRACE(r.what);
    for (const std::string& name : r.names)
      fs::create_symlink(r.existing ? victim : outside.Path() / ("nuevo-" + name), folder / name);
    const auto planted = Entries(folder);
    messages.clear();
    Trigger(ID_REORGANIZE);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().code.toStdString(), r.said);
    EXPECT_EQ(Entries(outside.Path()), untouched);
    for (const std::string& name : r.names) {
      EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / name))) << name;
      EXPECT_EQ(Entries(folder)[name], planted.at(name)) << name;
      fs::remove(folder / name);
    }
    struct stat after {};
    ASSERT_EQ(::lstat(path.c_str(), &after), 0);
    EXPECT_TRUE(S_ISREG(after.st_mode));
    EXPECT_EQ(std::tie(after.st_ino, after.st_mode, after.st_uid, after.st_gid),
              std::tie(before.st_ino, before.st_mode, before.st_uid, before.st_gid));
    if (std::string_view(r.said) == "WIN033") {
      EXPECT_LT(after.st_size, before.st_size);
    }
    EXPECT_EQ(StoredKeys(), std::vector<std::string>{kIncome});
  }

  const std::vector<std::uint8_t> saved(db::kForm100BlockBytes, 0x5A);
  EXPECT_TRUE(dbtest::AsUser(kOther, kGroup, [&] {
    db::CAdoConnection c;
    db::CAdoRecordset rs;
    return c.Open(path) && rs.Open("DATOSDEC", &c, db::Filter::Eq("CLAVE", kIncome)) && rs.SetBlob("DATOS", saved);
  }));
  EXPECT_EQ(StoredBlock(kIncome), saved);
}

// Another program in the middle of reading the store: the compaction waits a moment, then says
// the store is in use and leaves it as it was; once that program is done, it compacts.
TEST_F(WiringTest, ReorganizingAStoreAnotherProgramIsReadingLeavesItAsItWas) {
  script.push_back(Cancel());
  Start();
  StoreWithFreePages(assembly->Store());
  const std::string path = data.Str() + "DatRed.db";
  dbtest::ReaderElsewhere reader(path);
  ASSERT_TRUE(reader.Reading());
  const auto before = Entries(data.Path());
  messages.clear();
  Trigger(ID_REORGANIZE);
  reader.Finish();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, app::Text(app::kStrStoreInUse));
  EXPECT_EQ(Entries(data.Path()), before);

  const auto size = fs::file_size(path);
  messages.clear();
  Trigger(ID_REORGANIZE);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].code, QStringLiteral("WIN033"));
  EXPECT_LT(fs::file_size(path), size);
  EXPECT_EQ(StoredKeys(), std::vector<std::string>{kIncome});
}

}  // namespace
}  // namespace apptest::wiring
