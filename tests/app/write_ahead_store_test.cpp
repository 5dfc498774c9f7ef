// The declarations store as another program may leave it: switched to write-ahead mode, with
// committed transactions still in its log. The program returns it to the rollback journal when it
// opens it, or, while that program has it open, refuses it untouched and says so.
#include "wiring_fixture.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>

#include "app/app_texts.h"
#include "blocks/form100.h"
#include "blocks/form714.h"
#include "data/db_fixture.h"
#include "support/focus_typist.h"

namespace apptest::wiring {
namespace {

namespace fs = std::filesystem;

const std::string kKey = "PATRIMONIO";
const std::string kOthers = "OTRO PROGRAMA";

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Bytes 18 and 19 of a store's header: 2 and 2 in write-ahead mode, 1 and 1 with the rollback
// journal.
std::pair<int, int> Versions(const std::string& path) {
  const std::string head = Bytes(path).substr(0, 20);
  return head.size() < 20 ? std::pair{0, 0}
                          : std::pair{int{static_cast<unsigned char>(head[18])}, int{static_cast<unsigned char>(head[19])}};
}

bool Exec(sqlite3* db, const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

// Another program, on the engine's own file layer, switches the store at `path` to write-ahead mode,
// adds a declaration of its own and rewrites it `rounds` times (the last with `last`), each a
// transaction of its own, and is killed before it writes its log back into the store: the log and
// the log's index stay beside it.
void AnotherProgramKilledInWriteAheadMode(const std::string& path, int rounds, std::uint8_t last) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  sqlite3_db_config(other, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  ASSERT_TRUE(Exec(other, "PRAGMA journal_mode = WAL") && Exec(other, "PRAGMA wal_autocheckpoint = 0"));
  ASSERT_TRUE(Exec(other, "INSERT INTO DATOSDEC (CLAVE, TIPODEC, MODALIDAD, DATOS) VALUES ('" + kOthers + "', 2, 'I', zeroblob(" +
                             std::to_string(f100::kBlockSize) + "))"));
  for (int round = 1; round <= rounds; ++round) {
    const std::vector<std::uint8_t> block(f100::kBlockSize, round == rounds ? last : static_cast<std::uint8_t>(round));
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "UPDATE DATOSDEC SET DATOS = ? WHERE CLAVE = ?", -1, &st, nullptr), SQLITE_OK);
    sqlite3_bind_blob(st, 1, block.data(), static_cast<int>(block.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 2, kOthers.c_str(), -1, SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
  }
  sqlite3_close(other);
}

// Whether the engine finds the store at `path` whole, read on its own file layer.
bool Intact(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result;
  const bool checked = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                       sqlite3_exec(
                           db, "PRAGMA integrity_check",
                           [](void* out, int, char** values, char**) {
                             *static_cast<std::string*>(out) = values[0] ? values[0] : "";
                             return 0;
                           },
                           &result, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return checked && result == "ok";
}

// A store another program switched to write-ahead mode and was killed writing into, its log
// holding committed transactions and the log's index past its first 32 KiB, in a folder of a
// group, with a second name: the program opens it returned to the rollback journal with every
// transaction of the log in it, says nothing of a store cut short, keeps it the same file of the
// same owner, group, mode and names, leaves neither log nor index beside it, and saves an edit
// typed into the declaration.
TEST_F(WiringTest, AStoreLeftInWriteAheadModeOpensReturnedWithItsLogAndTakesATypedEdit) {
  const std::string path = data.Str() + db::kDeclarationsFile, second = data.Str() + "DatRed-enlace.db";
  ASSERT_TRUE(Run({NewWealthTax(kKey)}));
  Trigger(ID_FILE_SAVE);
  program->ExitInstance(0);
  assembly.reset();
  program.reset();
  IndexDlg::ResetLocalCopiesLoaded();
  // A group nobody is in where the test may give one.
  const gid_t group = ::geteuid() == 0 ? 62100 : ::getegid();
  ASSERT_EQ(::chown(path.c_str(), static_cast<uid_t>(-1), group), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
  ASSERT_EQ(::link(path.c_str(), second.c_str()), 0);
  AnotherProgramKilledInWriteAheadMode(path, 200, 0x5C);
  ASSERT_EQ(Versions(path), std::make_pair(2, 2));
  ASSERT_GT(fs::file_size(path + "-wal"), 0u);
  ASSERT_GT(fs::file_size(path + "-shm"), 32768u) << "the log's index within its first 32 KiB";
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);

  messages.clear();
  script.push_back(Choose(kKey));
  Start();
  ASSERT_NE(Current(), nullptr);
  for (const ShellMessage& m : messages)
    EXPECT_TRUE(m.code != QLatin1String("ALM005") && m.icon != kIconStop && m.icon != kIconWarning)
        << m.code.toStdString() << " " << m.text.toStdString();
  EXPECT_EQ(Versions(path), std::make_pair(1, 1));
  EXPECT_FALSE(fs::exists(path + "-wal"));
  EXPECT_FALSE(fs::exists(path + "-shm"));
  EXPECT_FALSE(fs::exists(path + "-journal"));
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(std::tie(after.st_ino, after.st_uid, after.st_gid, after.st_mode, after.st_nlink),
            std::tie(before.st_ino, before.st_uid, before.st_gid, before.st_mode, before.st_nlink));
  EXPECT_EQ(StoredBlock(kOthers), std::vector<std::uint8_t>(f100::kBlockSize, 0x5C));

  // The declaration's first box marked as the user marks it, and saved.
  ASSERT_TRUE(Run({EditBox(0)}));
  qxtest::FocusTypist typist(QStringLiteral("X"));
  ASSERT_TRUE(typist.Finish());
  Trigger(ID_FILE_SAVE);
  EXPECT_FALSE(Current()->IsModified());
  const std::vector<std::uint8_t> stored = StoredBlock(kKey);
  ASSERT_EQ(stored.size(), f714::kBlockSize);
  EXPECT_EQ(f714::personal::RealObligation.get(f714::record(stored.data(), f714::Personal)), 1);
  EXPECT_EQ(StoredBlock(kOthers), std::vector<std::uint8_t>(f100::kBlockSize, 0x5C));
  EXPECT_TRUE(Intact(path));
  EXPECT_TRUE(Bytes(second) == Bytes(path)) << "the second name no longer leads to the store";
}

// While another program has the store open in write-ahead mode, the start stops before the store
// is read or changed, naming it and saying why; once that program is done, the program starts on
// the store, returned, with that program's declaration.
TEST_F(WiringTest, AStoreInWriteAheadModeAnotherProgramHasOpenStopsTheStartUntouched) {
  const std::string path = data.Str() + db::kDeclarationsFile;
  script.push_back(Cancel());
  Start();
  program->ExitInstance(0);
  assembly.reset();
  program.reset();
  IndexDlg::ResetLocalCopiesLoaded();
  AnotherProgramKilledInWriteAheadMode(path, 3, 0x5C);
  const std::string store = Bytes(path), log = Bytes(path + "-wal");
  dbtest::ReaderElsewhere reader(path);
  ASSERT_TRUE(reader.Reading());

  messages.clear();
  app::CRentaApp& refused = MakeApp(Options());
  EXPECT_EQ(refused.InitInstance(), app::CRentaApp::Start::Failed);
  const QString named = app::Text(app::kStrStoreLogInUse, 'e').arg(QString::fromStdString(path));
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                          [&](const ShellMessage& m) { return m.text == named && m.icon == kIconStop; }));
  EXPECT_FALSE(refused.Databases().Declarations().IsOpen());
  EXPECT_TRUE(Bytes(path) == store) << "the store changed";
  EXPECT_TRUE(Bytes(path + "-wal") == log) << "its log changed";
  for (auto& started : apps) started->ExitInstance(0);
  apps.clear();

  reader.Finish();
  script.push_back(Cancel());
  Start();
  EXPECT_EQ(Versions(path), std::make_pair(1, 1));
  EXPECT_EQ(StoredKeys(), std::vector<std::string>{kOthers});
  EXPECT_EQ(StoredBlock(kOthers), std::vector<std::uint8_t>(f100::kBlockSize, 0x5C));
}

}  // namespace
}  // namespace apptest::wiring
