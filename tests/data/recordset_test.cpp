#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <grp.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string_view>
#include <tuple>

#include "db_fixture.h"
#include "support/table_definition.h"

using db::CAdoRecordset;
using db::Filter;
using dbtest::DeclarationsTest;

using dbtest::ReadBlock;

// Names with an apostrophe, a percent sign, an underscore and accented letters are stored, found
// (whatever their case and padding), renamed and deleted as typed; none acts as SQL or wildcard.
TEST_F(DeclarationsTest, KeysWithQuotesPercentAndAccentsRoundTrip) {
  const std::string key = "O'BRIEN 100% ÁNGEL_ñ";
  ASSERT_TRUE(AddDeclaration(key, 2, 0x11));
  ASSERT_TRUE(AddDeclaration("OTRA", 3, 0x22));
  ASSERT_TRUE(AddDeclaration("O'BRIEN 1000 ANGELXñ", 2, 0x33));  // what wildcards would match

  for (const std::string& typed : {Padded(key), key, std::string("o'brien 100% ángel_Ñ")}) {
    CAdoRecordset rs;
    ASSERT_TRUE(rs.Open("DATOSDEC", &conn, Filter::Eq("CLAVE", typed))) << typed;
    EXPECT_EQ(rs.GetRecordCount(), 1);
    std::string stored;
    ASSERT_TRUE(rs.GetText("CLAVE", stored));
    EXPECT_EQ(stored, Padded(key));
    EXPECT_EQ(rs.GetFieldSize("DATOS"), static_cast<long>(db::kForm100BlockBytes));
  }

  // Find forward over the whole table, as the document does.
  CAdoRecordset all;
  ASSERT_TRUE(all.Open("DATOSDEC", &conn));
  EXPECT_EQ(all.GetRecordCount(), 3);
  ASSERT_TRUE(all.Find(Filter::Eq("CLAVE", Padded(key))));
  std::int32_t kind = 0;
  ASSERT_TRUE(all.GetInt("TIPODEC", kind));
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(all.AbsolutePosition(), 1);

  // Rename.
  const std::string renamed = "D'ARTAGNAN & 50% ÉLITE";
  ASSERT_TRUE(all.SetText("CLAVE", Padded(renamed), true));
  all.Close();
  CAdoRecordset check;
  EXPECT_FALSE(check.Open("DATOSDEC", &conn, Filter::Eq("CLAVE", key)));
  check.Close();
  EXPECT_EQ(ReadBlock(conn, renamed), std::vector<std::uint8_t>(db::kForm100BlockBytes, 0x11));

  // Delete.
  CAdoRecordset del;
  ASSERT_TRUE(del.Open("DATOSDEC", &conn, Filter::Eq("CLAVE", renamed)));
  ASSERT_TRUE(del.DeleteCurrent());
  del.Close();
  CAdoRecordset rest;
  ASSERT_TRUE(rest.Open("DATOSDEC", &conn));
  EXPECT_EQ(rest.GetRecordCount(), 2);
  EXPECT_TRUE(reporter.errors.empty());
}

TEST_F(DeclarationsTest, LikeMapsStarAndKeepsPercentLiteral) {
  ASSERT_TRUE(AddDeclaration("PÉREZ GARCÍA", 2, 0));
  ASSERT_TRUE(AddDeclaration("PEREZ%", 2, 0));
  ASSERT_TRUE(AddDeclaration("PERAL", 3, 0));
  auto count = [&](const Filter& f) {
    CAdoRecordset rs;
    rs.Open("DATOSDEC", &conn, f);
    return rs.GetRecordCount();
  };
  EXPECT_EQ(count(Filter::Like("CLAVE", "PER*")), 3);
  EXPECT_EQ(count(Filter::Like("CLAVE", "perez*")), 2);  // case and accents ignored
  EXPECT_EQ(count(Filter::StartsWith("CLAVE", "PEREZ%")), 1);
  EXPECT_EQ(count(Filter::Like("CLAVE", "PER?L*")), 1);
  EXPECT_EQ(count(Filter::Lt("TIPODEC", std::int64_t{3})), 2);
  EXPECT_EQ(count(Filter::Eq("TIPODEC", std::int64_t{3}) || Filter::Like("CLAVE", "*GARC*")), 2);
  EXPECT_EQ(count(Filter::Eq("TIPODEC", std::int64_t{2}) && Filter::Like("CLAVE", "*%*")), 1);
}

// A failing query is reported once in the fixed format and the recordset is left closed; the
// connection goes on working.
TEST_F(DeclarationsTest, FailingQueryReportsAndCarriesOn) {
  CAdoRecordset rs;
  EXPECT_FALSE(rs.Open("NO_SUCH_TABLE", &conn));
  EXPECT_FALSE(rs.IsOpen());
  ASSERT_EQ(reporter.errors.size(), 1u);
  EXPECT_EQ(reporter.errors[0].Text(),
            "DatRed\nError : " + std::to_string(reporter.errors[0].number) + "\nDescripcion: " +
                reporter.errors[0].description);
  EXPECT_NE(reporter.errors[0].description.find("NO_SUCH_TABLE"), std::string::npos);

  EXPECT_FALSE(rs.Open("DATOSDEC", &conn, Filter::Eq("CLAVE; DROP TABLE DATOSDEC", "x")));
  EXPECT_FALSE(rs.Open("DATOSDEC", &conn, {}, "CLAVE; DROP"));
  EXPECT_FALSE(rs.Open("DATOSDEC\"", &conn));
  EXPECT_EQ(reporter.errors.size(), 4u);

  EXPECT_FALSE(rs.Open("DATOSDEC", &conn));  // open and empty
  EXPECT_TRUE(rs.IsOpen());
  EXPECT_TRUE(rs.MoveFirst());
  EXPECT_FALSE(rs.IsNotAtEnd());
  std::int32_t v = 7;
  EXPECT_FALSE(rs.GetInt("TIPODEC", v));  // no current row: reported, not fatal
  EXPECT_FALSE(rs.MoveNext());
  ASSERT_TRUE(rs.PrepareNewRow());
  ASSERT_TRUE(rs.AddPendingValue("CLAVE", "NUEVA"));
  ASSERT_TRUE(rs.AppendPendingRow());
  EXPECT_EQ(rs.GetRecordCount(), 1);
  EXPECT_TRUE(rs.IsNotAtEnd());
}

TEST(DbErrorText, HasTheFixedLayout) {
  db::DbError e{"DatRed", -2147467259, "Disco lleno"};
  EXPECT_EQ(e.Text(), "DatRed\nError : -2147467259\nDescripcion: Disco lleno");
  EXPECT_TRUE(e.Serious());
}

// Field reading rules: empty texts, nulls, booleans, long texts and the size of blocks.
TEST_F(DeclarationsTest, FieldReadAndWriteRules) {
  ASSERT_TRUE(conn.Execute(
      "CREATE TABLE T (A INTEGER, B BIGINT, C BOOLEAN, D DOUBLE, E VARCHAR(10), F LONGTEXT, G BLOB)"));
  ASSERT_TRUE(conn.Execute("INSERT INTO T VALUES (NULL, 4294967297, 1, 2.5, '', 'largo', x'0102030405')"));
  CAdoRecordset rs;
  ASSERT_TRUE(rs.Open("T", &conn));
  std::int32_t i = 9;
  ASSERT_TRUE(rs.GetInt("a", i));  // names without regard to case
  EXPECT_EQ(i, 0);
  ASSERT_TRUE(rs.GetInt("B", i));
  EXPECT_EQ(i, 1);  // low 32 bits
  EXPECT_EQ(rs.GetFieldText("C"), "-1");
  EXPECT_EQ(rs.GetFieldText("D"), "2.500000");
  std::string text = "x";
  EXPECT_FALSE(rs.GetText("E", text));
  EXPECT_EQ(text, "");
  EXPECT_EQ(rs.GetFieldText("E"), "");
  EXPECT_EQ(rs.GetFieldText("F"), "largo");
  EXPECT_FALSE(rs.SetText("F", "otro"));  // long texts are never written
  EXPECT_EQ(rs.GetFieldText("F"), "largo");

  // A block is written at the size the stored value has; a shorter one is refused.
  std::vector<std::uint8_t> big(100, 0xEE);
  ASSERT_TRUE(rs.SetBlob("G", big, true));
  EXPECT_EQ(rs.GetFieldSize("G"), 5);
  std::vector<std::uint8_t> small(3, 1);
  EXPECT_FALSE(rs.SetBlob("G", small, true));
  std::array<std::uint8_t, 4> tooSmall{};
  EXPECT_FALSE(rs.GetBlob("G", std::span<std::uint8_t>(tooSmall)));
  std::array<std::uint8_t, 8> fits{};
  ASSERT_TRUE(rs.GetBlob("G", std::span<std::uint8_t>(fits)));
  EXPECT_EQ(fits[4], 0xEE);
  EXPECT_EQ(fits[5], 0);
}

// A new row of a form-714 declaration given three pairs keeps the defaults of the rest.
TEST_F(DeclarationsTest, NewRowKeepsDefaults) {
  CAdoRecordset rs;
  EXPECT_FALSE(rs.Open("DATOSDEC", &conn, Filter::Eq("CLAVE", "NADA")));
  rs.SetDefaultBlockSize(db::kForm714BlockBytes);
  ASSERT_TRUE(rs.PrepareNewRow());
  ASSERT_TRUE(rs.AddPendingValue("tipodec", "3"));
  ASSERT_TRUE(rs.AddPendingValue("clave", Padded("PATRIMONIO")));
  ASSERT_TRUE(rs.AddPendingValue("MODALIDAD", "0"));
  EXPECT_FALSE(rs.AddPendingValue("TIPODEC", "tres"));  // not a number: refused, reported
  ASSERT_TRUE(rs.AppendPendingRow());
  std::vector<std::uint8_t> block;
  ASSERT_TRUE(rs.GetBlob("DATOS", block));
  EXPECT_EQ(block, std::vector<std::uint8_t>(db::kForm714BlockBytes, 0));
  std::int32_t kind = 0;
  ASSERT_TRUE(rs.GetInt("TIPODEC", kind));
  EXPECT_EQ(kind, 3);
}

// Navigation, sorting, backward search and the delete loop of the corrections table.
TEST_F(DeclarationsTest, NavigateSortFindAndDeleteLoop) {
  for (const char* code : {"100R042", "WIN019", "100R001", "714R005"}) {
    CAdoRecordset rs;
    rs.Open("CORREGIX", &conn);
    ASSERT_TRUE(rs.PrepareNewRow());
    rs.AddPendingValue("CLAVE", Padded("A"));
    rs.AddPendingValue("CODERROR", code);
    rs.AddPendingInt("SUJETODECL", 2);
    ASSERT_TRUE(rs.AppendPendingRow());
  }
  CAdoRecordset rs;
  ASSERT_TRUE(rs.Open("CORREGIX", &conn, Filter::Eq("clave", Padded("A")), "[CODERROR] ASC"));
  std::vector<std::string> codes;
  for (rs.MoveFirst(); rs.IsNotAtEnd(); rs.MoveNext()) codes.push_back(rs.GetFieldText("CODERROR"));
  EXPECT_EQ(codes, (std::vector<std::string>{"100R001", "100R042", "714R005", "WIN019"}));
  EXPECT_TRUE(rs.IsEOF());
  ASSERT_TRUE(rs.MoveLast());
  EXPECT_EQ(rs.GetFieldText("CODERROR"), "WIN019");
  ASSERT_TRUE(rs.Find(Filter::Like("CODERROR", "100*"), false, false));
  EXPECT_EQ(rs.GetFieldText("CODERROR"), "100R042");
  EXPECT_FALSE(rs.Find(Filter::Eq("CODERROR", "NADA"), false, true));
  EXPECT_TRUE(rs.IsBOF());

  for (rs.MoveFirst(); rs.IsNotAtEnd(); rs.MoveNext()) ASSERT_TRUE(rs.DeleteCurrent());
  EXPECT_EQ(rs.GetRecordCount(), 0);
  rs.Close();
  CAdoRecordset again;
  EXPECT_FALSE(again.Open("CORREGIX", &conn));
  EXPECT_TRUE(reporter.errors.empty());
}

// A write that fails part-way (the disk is full) is reported as serious, leaves the stored
// declaration as it was, and the transaction takes back what was already written.
TEST_F(DeclarationsTest, FullDiskWriteLosesNothing) {
  ASSERT_TRUE(AddDeclaration("GUARDADA", 2, 0x5A));
  ASSERT_TRUE(AddDeclaration("OTRA", 2, 0x01));
  // The limit cannot go below the current size: it becomes that size and no page can be added.
  ASSERT_TRUE(conn.Execute("PRAGMA max_page_count = 1"));
  {
    db::Transaction t(conn);
    CAdoRecordset rs;
    ASSERT_TRUE(rs.Open("DATOSDEC", &conn, Filter::Eq("CLAVE", "GUARDADA")));
    ASSERT_TRUE(rs.SetInt("TIPODEC", 3, true));  // fits in place
    EXPECT_FALSE(AddDeclaration("NUEVA", 2, 0x77));   // needs new pages: disk full
    // The transaction is not committed.
  }
  EXPECT_FALSE(reporter.errors.empty());
  EXPECT_TRUE(reporter.errors.back().Serious());
  CAdoRecordset rs;
  ASSERT_TRUE(rs.Open("DATOSDEC", &conn, Filter::Eq("CLAVE", "GUARDADA")));
  std::int32_t kind = 0;
  rs.GetInt("TIPODEC", kind);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(ReadBlock(conn, "GUARDADA"), std::vector<std::uint8_t>(db::kForm100BlockBytes, 0x5A));
  CAdoRecordset all;
  all.Open("DATOSDEC", &conn);
  EXPECT_EQ(all.GetRecordCount(), 2);
}

// A write to a store opened read-only fails as a serious error; the stored row is unchanged.
// The connection knows it can only read.
TEST_F(DeclarationsTest, ReadOnlyStoreRefusesWrites) {
  ASSERT_TRUE(AddDeclaration("FIJA", 2, 0x42));
  EXPECT_FALSE(conn.ReadOnly());
  conn.Close();
  ASSERT_TRUE(conn.Open(dir.Str() + db::kDeclarationsFile, db::OpenMode::ReadOnly));
  EXPECT_TRUE(conn.ReadOnly());
  CAdoRecordset rs;
  ASSERT_TRUE(rs.Open("DATOSDEC", &conn));
  std::vector<std::uint8_t> block(db::kForm100BlockBytes, 0);
  EXPECT_FALSE(rs.SetBlob("DATOS", block, true));
  EXPECT_EQ(reporter.seriousWrites, 1);
  EXPECT_FALSE(rs.DeleteCurrent());
  EXPECT_EQ(reporter.seriousWrites, 2);
  EXPECT_EQ(ReadBlock(conn, "FIJA"), std::vector<std::uint8_t>(db::kForm100BlockBytes, 0x42));
}

class CompactTest : public DeclarationsTest {
 protected:
  using Result = db::CAdoConnection::CompactResult;
  void ExpectIntact() {
    ASSERT_TRUE(conn.IsOpen());
    EXPECT_EQ(ReadBlock(conn, "CONSERVAR"), std::vector<std::uint8_t>(db::kForm100BlockBytes, 0x6B));
  }
  void SetUp() override {
    DeclarationsTest::SetUp();
    ASSERT_TRUE(AddDeclaration("CONSERVAR", 2, 0x6B));
    ASSERT_TRUE(AddDeclaration("BORRAR", 2, 0x01));
    CAdoRecordset rs;
    ASSERT_TRUE(rs.Open("DATOSDEC", &conn, Filter::Eq("CLAVE", "BORRAR")));
    ASSERT_TRUE(rs.DeleteCurrent());
  }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// The file is rewritten where it is: smaller, and the same file with its owner, group, mode and
// links, still open; nothing is left beside it, and a file at the name a copy once took is
// neither used nor touched.
TEST_F(CompactTest, CompactsInPlaceAndStaysOpen) {
  const std::string old = (dir.Path() / "cmpctd.db").string();
  std::ofstream(old) << "old";
  ASSERT_EQ(::chmod(conn.Path().c_str(), 0640), 0);
  ASSERT_EQ(::link(conn.Path().c_str(), (dir.Path() / "enlace.db").c_str()), 0);
  struct stat before {}, after {};
  ASSERT_EQ(::stat(conn.Path().c_str(), &before), 0);
  ASSERT_EQ(conn.Compact(), Result::Compacted);
  ASSERT_EQ(::stat(conn.Path().c_str(), &after), 0);
  EXPECT_LT(after.st_size, before.st_size);
  EXPECT_EQ(std::tie(after.st_dev, after.st_ino, after.st_mode, after.st_uid, after.st_gid, after.st_nlink),
            std::tie(before.st_dev, before.st_ino, before.st_mode, before.st_uid, before.st_gid, before.st_nlink));
  ExpectIntact();
  EXPECT_TRUE(reporter.errors.empty());
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"DatRed.db", "cmpctd.db", "enlace.db"}));
  EXPECT_EQ(Bytes(old), "old");
}

// A compaction stopped half-way, and one whose journal cannot be made beside the store (a link
// at its name, which is not followed), leave the store as it was, open, and say why, once.
TEST_F(CompactTest, AFailedCompactionLeavesTheStoreAsItWas) {
  std::filesystem::create_directories(dir.Path() / "fuera");
  const std::filesystem::path through = dir.Path() / "fuera" / "x.db";
  struct Case {
    const char* what;
    std::function<void()> arrange, undo;
  } cases[] = {
      {"stopped half-way",
       [&] {
         static int calls;
         calls = 0;
         sqlite3_progress_handler(conn.Handle(), 10, [](void*) { return ++calls > 5 ? 1 : 0; }, nullptr);
       },
       [&] { sqlite3_progress_handler(conn.Handle(), 0, nullptr, nullptr); }},
      {"a link at the journal's name",
       [&] { std::filesystem::create_symlink(through, conn.Path() + "-journal"); },
       [&] { std::filesystem::remove(conn.Path() + "-journal"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = Bytes(conn.Path());
    reporter.errors.clear();
    reporter.inTheWay.clear();
    c.arrange();
    EXPECT_EQ(conn.Compact(), Result::Failed);
    c.undo();
    EXPECT_EQ(reporter.errors.size() + reporter.inTheWay.size(), 1u);
    EXPECT_EQ(Bytes(conn.Path()), bytes);
    EXPECT_FALSE(std::filesystem::exists(through));
    ExpectIntact();
  }
  EXPECT_EQ(conn.Compact(), Result::Compacted);
}

// Another process reading the store at that moment makes the compaction wait a moment and give
// up without a change or an error; once it has read, the store compacts.
TEST_F(CompactTest, AStoreAnotherProcessIsReadingIsNotCompacted) {
  // No connection is carried into the other process.
  const std::string path = conn.Path();
  conn.Close();
  dbtest::ReaderElsewhere reader(path);
  ASSERT_TRUE(reader.Reading());
  ASSERT_TRUE(conn.Open(path));
  const std::string bytes = Bytes(path);
  EXPECT_EQ(conn.Compact(), Result::InUse);
  EXPECT_TRUE(reporter.errors.empty());
  EXPECT_EQ(Bytes(path), bytes);
  ExpectIntact();
  reader.Finish();
  EXPECT_EQ(conn.Compact(), Result::Compacted);
}

// A user of the store's group compacts a store another user owns, in their shared folder: the
// store stays its owner's, of its group and mode, and a third user of the group writes it.
TEST_F(CompactTest, AnotherUserOfTheGroupCompactsAndEveryUserStillWrites) {
  if (::geteuid() != 0) GTEST_SKIP() << "setting up three users of one group needs root";
  constexpr uid_t kOwner = 61001, kCompactor = 61002, kWriter = 61003;
  constexpr gid_t kGroup = 61000;
  const std::string path = conn.Path();
  conn.Close();
  ASSERT_EQ(::chown(dir.Path().c_str(), 0, kGroup), 0);
  ASSERT_EQ(::chmod(dir.Path().c_str(), 02770), 0);
  ASSERT_EQ(::chown(path.c_str(), kOwner, kGroup), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
  struct stat before {}, after {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  EXPECT_TRUE(dbtest::AsUser(kCompactor, kGroup, [&] {
    db::CAdoConnection c;
    return c.Open(path) && c.Compact() == Result::Compacted;
  }));
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_LT(after.st_size, before.st_size);
  EXPECT_EQ(std::tie(after.st_ino, after.st_mode, after.st_uid, after.st_gid),
            std::tie(before.st_ino, before.st_mode, before.st_uid, before.st_gid));
  EXPECT_TRUE(dbtest::AsUser(kWriter, kGroup, [&] {
    db::CAdoConnection c;
    CAdoRecordset rs;
    return c.Open(path) && rs.Open("DATOSDEC", &c, Filter::Eq("CLAVE", "CONSERVAR")) &&
           rs.SetBlob("DATOS", std::vector<std::uint8_t>(db::kForm100BlockBytes, 0x5A));
  }));
  ASSERT_TRUE(conn.Open(path));
  EXPECT_EQ(ReadBlock(conn, "CONSERVAR"), std::vector<std::uint8_t>(db::kForm100BlockBytes, 0x5A));
}

namespace {

// The program's file layer as a process that is to be killed sees it: the process kills itself
// just before its `killAt`-th write to the store, its journal or its log (never when 0), and
// counts them.
// Installed only in that process.
namespace killed {
sqlite3_vfs* inner = nullptr;
sqlite3_vfs layer;
sqlite3_io_methods methods;
int writes = 0;
int killAt = 0;

struct File {
  sqlite3_file base;
  bool counted;
  sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->Real(); }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), b, n, at); }
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
  if (reinterpret_cast<File*>(f)->counted && ++writes == killAt) ::raise(SIGKILL);
  return Real(f)->pMethods->xWrite(Real(f), b, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); }
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* n) { return Real(f)->pMethods->xFileSize(Real(f), n); }
int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
int CheckReserved(sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); }
int Control(sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int Characteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** p) { return Real(f)->pMethods->xFetch(Real(f), at, n, p); }
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), at, p); }

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out) {
  auto* file = reinterpret_cast<File*>(f);
  const int rc = inner->xOpen(inner, name, file->Real(), flags, out);
  file->base.pMethods = rc == SQLITE_OK && file->Real()->pMethods ? &methods : nullptr;
  file->counted = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL)) != 0;
  return rc;
}

// Puts the layer in the place of the program's, under its name.
void Install(int at) {
  killAt = at;
  inner = sqlite3_vfs_find(db::GuardedVfs());
  static sqlite3_vfs original;
  original = *inner;
  inner = &original;
  // No shared memory, as the program's layer offers none.
  methods = {3,    Close,   Read,     Write,    Truncate, Sync,     FileSize, Lock,  Unlock,
             CheckReserved, Control, SectorSize, Characteristics, nullptr, nullptr, nullptr, nullptr,
             Fetch, Unfetch};
  layer = original;
  layer.szOsFile = static_cast<int>(sizeof(File)) + original.szOsFile;
  layer.xOpen = Open;
  sqlite3_vfs_unregister(sqlite3_vfs_find(db::GuardedVfs()));
  sqlite3_vfs_register(&layer, 0);
}
}  // namespace killed

struct Outcome {
  bool killed = false;
  int writes = -1;  // writes counted, when it was not killed
};

// Runs `work` as user `uid` of group `own`, also a member of `shared`, with a file-creation mask
// that keeps new files to their maker, killed just before its `killAt`-th write to the store or
// its journal (never when 0).
Outcome KilledAt(int killAt, uid_t uid, gid_t own, gid_t shared, const std::function<bool()>& work) {
  int pipe[2];
  if (::pipe(pipe) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    if (::setgroups(1, &shared) != 0 || ::setgid(own) != 0 || ::setuid(uid) != 0) ::_exit(2);
    ::umask(077);
    killed::Install(killAt);
    const bool ok = work();
    const int n = killed::writes;
    ::_exit(ok && ::write(pipe[1], &n, sizeof n) == sizeof n ? 0 : 1);
  }
  ::close(pipe[1]);
  Outcome o;
  int n = -1, status = 0;
  if (child > 0 && ::read(pipe[0], &n, sizeof n) == sizeof n) o.writes = n;
  ::close(pipe[0]);
  if (child > 0 && ::waitpid(child, &status, 0) == child)
    o.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  return o;
}

}  // namespace

// A user of the store's group compacts (or saves) another user's store in their shared folder,
// which has no set-group bit, and is killed at moments from the journal's first write to the
// store's last: each time the store's owner opens the store afterwards (playing back what the
// killed user left), reads it whole, and saves into it. So it is with a folder whose sticky bit
// keeps the killed user's journal from being removed by the others, and with a store kept with a
// write-ahead log (which another program may have set).
TEST_F(CompactTest, AKilledCompactionOrSaveOfAnotherMembersStoreIsRolledBackByThem) {
  if (::geteuid() != 0) GTEST_SKIP() << "setting up two users of one group needs root";
  constexpr uid_t kKilled = 61101, kOwner = 61102;
  constexpr gid_t kShared = 61100, kKilledsOwn = 61101;
  const std::string path = conn.Path();
  conn.Close();
  const std::string original = CompactTest::Bytes(path);
  const std::vector<std::uint8_t> kept(db::kForm100BlockBytes, 0x6B), saved(db::kForm100BlockBytes, 0x33);
  const struct {
    const char* what;
    std::function<bool()> work;
  } operations[] = {
      {"compaction",
       [&] {
         db::CAdoConnection c;
         return c.Open(path) && c.Compact() == Result::Compacted;
       }},
      {"save",
       [&] {
         db::CAdoConnection c;
         CAdoRecordset rs;
         return c.Open(path) && rs.Open("DATOSDEC", &c, Filter::Eq("CLAVE", "CONSERVAR")) && rs.SetBlob("DATOS", saved);
       }},
  };
  const std::vector<std::string> beside = {path + "-journal", path + "-wal", path + "-shm"};
  auto restore = [&](bool wal) {
    for (const std::string& file : beside) std::filesystem::remove(file);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << original;
    if (wal) {
      sqlite3* h = nullptr;
      ASSERT_EQ(sqlite3_open(path.c_str(), &h), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(h, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(h);
      for (const std::string& file : beside) std::filesystem::remove(file);
    }
    ASSERT_EQ(::chown(path.c_str(), kOwner, kShared), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
  };
  for (const bool wal : {false, true})
    for (const mode_t folderMode : {mode_t{0770}, mode_t{01770}}) {
      ASSERT_EQ(::chown(dir.Path().c_str(), 0, kShared), 0);
      ASSERT_EQ(::chmod(dir.Path().c_str(), folderMode), 0);
      for (const auto& op : operations) {
        restore(wal);
        const Outcome whole = KilledAt(0, kKilled, kKilledsOwn, kShared, op.work);
        ASSERT_GT(whole.writes, 2) << op.what;
        for (const int at :
             {1, 2, whole.writes / 4, whole.writes / 2, whole.writes * 3 / 4, whole.writes - 1, whole.writes}) {
          SCOPED_TRACE(std::string(op.what) + (wal ? " with a write-ahead log" : "") +
                       (folderMode & S_ISVTX ? ", sticky folder" : ", folder") + ", killed before write " +
                       std::to_string(at) + " of " + std::to_string(whole.writes));
          restore(wal);
          ASSERT_TRUE(KilledAt(at, kKilled, kKilledsOwn, kShared, op.work).killed);
          for (const std::string& file : beside) {
            struct stat left {};
            if (::stat(file.c_str(), &left) != 0) continue;
            EXPECT_EQ(left.st_gid, kShared) << file;
            EXPECT_EQ(left.st_mode & 0777, 0660u) << file;
          }
          EXPECT_TRUE(dbtest::AsUser(kOwner, kShared, [&] {
            db::CAdoConnection c;
            CAdoRecordset rs;
            char* ok = nullptr;
            const bool intact = c.Open(path) &&
                                sqlite3_exec(
                                    c.Handle(), "PRAGMA integrity_check",
                                    [](void* out, int, char** values, char**) {
                                      *static_cast<char**>(out) = sqlite3_mprintf("%s", values[0]);
                                      return 0;
                                    },
                                    &ok, nullptr) == SQLITE_OK &&
                                ok && std::string_view(ok) == "ok";
            sqlite3_free(ok);
            // A save killed once its log held the commit is committed; nothing else is.
            const std::vector<std::uint8_t> block = intact ? ReadBlock(c, "CONSERVAR") : std::vector<std::uint8_t>{};
            return (block == kept || (wal && block == saved)) &&
                   rs.Open("DATOSDEC", &c, Filter::Eq("CLAVE", "CONSERVAR")) && rs.SetBlob("DATOS", saved);
          }));
          ASSERT_TRUE(conn.Open(path));
          EXPECT_EQ(ReadBlock(conn, "CONSERVAR"), saved);
          conn.Close();
        }
      }
    }
  restore(false);
  ASSERT_TRUE(conn.Open(path));
}

namespace {

// Runs `work` as user `uid` of group `own`, also a member of `shared`, with a file-creation mask
// that keeps new files to their maker, killed at its first change of a file's owner or mode (the
// change itself is never made): where a file it makes is still its own alone.
enum class Death { Killed, Lived, NoFilter };
Death KilledShapingAFile(uid_t uid, gid_t own, gid_t shared, const std::function<bool()>& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(1, &shared) != 0 || ::setgid(own) != 0 || ::setuid(uid) != 0) ::_exit(2);
    ::umask(077);
    static sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fchown, 4, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fchownat, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fchmod, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fchmodat, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
    };
    static sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
      ::_exit(3);
    ::_exit(work() ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return Death::Lived;
  if (WIFSIGNALED(status)) return Death::Killed;
  return WIFEXITED(status) && WEXITSTATUS(status) == 3 ? Death::NoFilter : Death::Lived;
}

// Whether the store open on `c` passes the engine's check of its integrity.
bool Intact(db::CAdoConnection& c) {
  char* ok = nullptr;
  const bool checked = sqlite3_exec(
                           c.Handle(), "PRAGMA integrity_check",
                           [](void* out, int, char** values, char**) {
                             *static_cast<char**>(out) = sqlite3_mprintf("%s", values[0]);
                             return 0;
                           },
                           &ok, nullptr) == SQLITE_OK &&
                       ok && std::string_view(ok) == "ok";
  sqlite3_free(ok);
  return checked;
}

}  // namespace

// A member killed as its save makes the store's journal, after making it and before giving it the
// store's group and mode, leaves nothing at the journal's name that keeps the others out: in a
// shared folder with and without the sticky bit, the store's owner then saves, and the store keeps
// its rows and its integrity.
TEST_F(CompactTest, AMemberKilledWhileMakingTheJournalLeavesNothingInTheOthersWay) {
  if (::geteuid() != 0) GTEST_SKIP() << "setting up two users of one group needs root";
  constexpr uid_t kKilled = 61121, kOwner = 61122;
  constexpr gid_t kShared = 61120, kKilledsOwn = 61121;
  const std::string path = conn.Path();
  conn.Close();
  const std::string original = CompactTest::Bytes(path);
  const std::vector<std::uint8_t> saved(db::kForm100BlockBytes, 0x33);
  auto save = [&] {
    db::CAdoConnection c;
    CAdoRecordset rs;
    return c.Open(path) && rs.Open("DATOSDEC", &c, Filter::Eq("CLAVE", "CONSERVAR")) && rs.SetBlob("DATOS", saved);
  };
  for (const mode_t folderMode : {mode_t{0770}, mode_t{01770}, mode_t{02770}}) {
    SCOPED_TRACE(folderMode);
    ASSERT_EQ(::chown(dir.Path().c_str(), 0, kShared), 0);
    ASSERT_EQ(::chmod(dir.Path().c_str(), folderMode), 0);
    std::filesystem::remove(path + "-journal");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << original;
    ASSERT_EQ(::chown(path.c_str(), kOwner, kShared), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
    const Death death = KilledShapingAFile(kKilled, kKilledsOwn, kShared, save);
    if (death == Death::NoFilter) GTEST_SKIP() << "no process here may set a filter on its system calls";
    ASSERT_EQ(death, Death::Killed);
    struct stat left {};
    if (::stat((path + "-journal").c_str(), &left) == 0) {
      EXPECT_EQ(left.st_gid, kShared);
      EXPECT_EQ(left.st_mode & 0777, 0660u);
    }
    EXPECT_TRUE(dbtest::AsUser(kOwner, kShared, save));
    ASSERT_TRUE(conn.Open(path));
    EXPECT_TRUE(Intact(conn));
    EXPECT_EQ(ReadBlock(conn, "CONSERVAR"), saved);
    conn.Close();
  }
  ASSERT_TRUE(conn.Open(path));
}

// A member of the store's group puts a second name of the store, or of a file of theirs, at the
// name of the store's journal, its log or (for a store kept with a write-ahead log) its log's
// index, in a shared folder with and without the sticky bit. Another member's opening and saving
// use none of it, remove none of it and cut none of it: at the journal's or the log's name, the
// store keeps its size, its rows and its integrity, the planted file stays as it was, and the
// member is told which file stands in the way; once it is gone the member saves. At the index's
// name, which no connection of the program opens, the member's save goes through and the planted
// name stays.
TEST_F(CompactTest, AFileNotTheStoresOwnAtTheNameOfItsJournalOrLogIsLeftAndTheMemberTold) {
  if (::geteuid() != 0) GTEST_SKIP() << "setting up three users of one group needs root";
  constexpr uid_t kPlanter = 61111, kOwner = 61112, kMember = 61113;
  constexpr gid_t kShared = 61110;
  ASSERT_TRUE(AddDeclaration("OTRA", 3, 0x2C));
  const std::string path = conn.Path();
  conn.Close();
  const std::string original = CompactTest::Bytes(path);
  const std::string notes = dir.Str() + "notas.txt";
  const std::vector<std::uint8_t> saved(db::kForm100BlockBytes, 0x33);
  auto save = [&](dbtest::CapturingReporter* told) {
    db::CAdoConnection c;
    c.SetReporter(told);
    CAdoRecordset rs;
    return c.Open(path) && rs.Open("DATOSDEC", &c, Filter::Eq("CLAVE", "CONSERVAR")) && rs.SetBlob("DATOS", saved);
  };
  const struct {
    const char* what;
    const char* suffix;
    bool wal;
    bool store;  // the store's second name, else the planter's notes
    bool stops;  // the member's save
  } cases[] = {
      {"the store at its journal's name", "-journal", false, true, true},
      {"the store at its log's name", "-wal", false, true, true},
      {"the store at its log index's name", "-shm", true, true, false},
      {"a member's notes at the journal's name", "-journal", false, false, true},
  };
  for (const mode_t folderMode : {mode_t{0770}, mode_t{01770}})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (folderMode & S_ISVTX ? ", sticky folder" : ", folder"));
      ASSERT_EQ(::chown(dir.Path().c_str(), 0, kShared), 0);
      ASSERT_EQ(::chmod(dir.Path().c_str(), folderMode), 0);
      for (const char* beside : {"-journal", "-wal", "-shm"}) std::filesystem::remove(path + beside);
      std::ofstream(path, std::ios::binary | std::ios::trunc) << original;
      if (c.wal) {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &h), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(h, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(h);
      }
      std::ofstream(notes, std::ios::trunc) << "apuntes del grupo";
      for (const std::string& file : {path, notes}) {
        ASSERT_EQ(::chown(file.c_str(), file == path ? kOwner : kPlanter, kShared), 0);
        ASSERT_EQ(::chmod(file.c_str(), 0660), 0);
      }
      const std::string target = c.store ? path : notes;
      const std::string planted = path + c.suffix;
      ASSERT_TRUE(dbtest::AsUser(kPlanter, kShared, [&] { return ::link(target.c_str(), planted.c_str()) == 0; }));
      const std::string before = CompactTest::Bytes(target);

      EXPECT_TRUE(dbtest::AsUser(kMember, kShared, [&] {
        dbtest::CapturingReporter told;
        if (!c.stops) return save(&told) && told.inTheWay.empty();
        return !save(&told) && told.inTheWay == std::vector<std::string>{planted};
      }));
      struct stat now {};
      EXPECT_EQ(::lstat(planted.c_str(), &now), 0) << "the planted name is gone";
      EXPECT_EQ(now.st_nlink, 2u);
      if (c.stops) {
        EXPECT_EQ(CompactTest::Bytes(target).size(), before.size());
        EXPECT_TRUE(CompactTest::Bytes(target) == before) << "its bytes changed";
      }

      std::filesystem::remove(planted);
      if (!conn.Open(path)) {
        ADD_FAILURE() << "the store no longer opens";
        continue;
      }
      EXPECT_TRUE(Intact(conn));
      EXPECT_EQ(ReadBlock(conn, "CONSERVAR"), c.stops ? std::vector<std::uint8_t>(db::kForm100BlockBytes, 0x6B) : saved);
      EXPECT_EQ(ReadBlock(conn, "OTRA"), std::vector<std::uint8_t>(db::kForm714BlockBytes, 0x2C));
      conn.Close();
      EXPECT_TRUE(dbtest::AsUser(kMember, kShared, [&] { return save(nullptr); }));
    }
  ASSERT_TRUE(conn.Open(path));
}

// A member of the store's group puts a second name of the store at the name of its journal, its log
// or its log's index at the moment another member's save makes or opens that file (before it
// makes it, or replacing what it made before it opens it), round after round, in shared folders
// with and without the set-group and sticky bits. The store stays whole every round: the save
// either goes through or fails naming the planted file, and the store keeps its rows and its
// integrity.
TEST_F(CompactTest, ASecondNameOfTheStorePlantedWhileAMemberSavesLeavesItWhole) {
  if (::geteuid() != 0) GTEST_SKIP() << "setting up three users of one group needs root";
  constexpr uid_t kPlanter = 61141, kOwner = 61142, kMember = 61143;
  constexpr gid_t kShared = 61140;
  const std::string path = conn.Path();
  conn.Close();
  const std::string original = CompactTest::Bytes(path);
  const std::vector<std::uint8_t> kept(db::kForm100BlockBytes, 0x6B), saved(db::kForm100BlockBytes, 0x33);
  const struct {
    const char* what;
    const char* suffix;
    bool wal;
  } kinds[] = {{"journal", "-journal", false}, {"log", "-wal", true}, {"log index", "-shm", true}};
  constexpr int kRounds = 6;
  for (const mode_t folderMode : {mode_t{0770}, mode_t{01770}, mode_t{02770}})
    for (const auto& k : kinds) {
      const std::string planted = path + k.suffix;
      int plantings = 0;
      for (int round = 0; round < kRounds; ++round) {
        char folder[8];
        std::snprintf(folder, sizeof folder, "%o", static_cast<unsigned>(folderMode));
        SCOPED_TRACE(std::string(k.what) + ", folder " + folder + ", round " + std::to_string(round));
        ASSERT_EQ(::chown(dir.Path().c_str(), 0, kShared), 0);
        ASSERT_EQ(::chmod(dir.Path().c_str(), folderMode), 0);
        for (const char* beside : {"-journal", "-wal", "-shm"}) std::filesystem::remove(path + beside);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << original;
        if (k.wal) {
          sqlite3* h = nullptr;
          ASSERT_EQ(sqlite3_open(path.c_str(), &h), SQLITE_OK);
          ASSERT_EQ(sqlite3_exec(h, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), SQLITE_OK);
          sqlite3_close(h);
        }
        ASSERT_EQ(::chown(path.c_str(), kOwner, kShared), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
        // The planter, a process of its own, plants when the member's save asks it to: each round
        // at another of the moments that save looks at the name.
        int ask[2], done[2];
        ASSERT_EQ(::pipe(ask), 0);
        ASSERT_EQ(::pipe(done), 0);
        const pid_t planter = ::fork();
        if (planter == 0) {  // system calls only
          ::close(ask[1]);
          ::close(done[0]);
          if (::setgroups(1, &kShared) != 0 || ::setgid(kShared) != 0 || ::setuid(kPlanter) != 0) ::_exit(2);
          char request = 0;
          while (::read(ask[0], &request, 1) == 1) {
            // Where the folder lets the planter, what the member made is replaced; elsewhere the
            // name is taken while it is free.
            const std::string aside = planted + ".aside";
            const bool made = ::link(path.c_str(), aside.c_str()) == 0 && ::rename(aside.c_str(), planted.c_str()) == 0;
            ::unlink(aside.c_str());
            const char answer = made || ::link(path.c_str(), planted.c_str()) == 0 ? 'p' : 'n';
            if (::write(done[1], &answer, 1) != 1) break;
          }
          ::_exit(0);
        }
        ::close(ask[0]);
        ::close(done[1]);
        int moment = 0;
        db::OnBesideFileNamed([&](const std::string& name) {
          if (name != planted || moment++ != round % 2) return;
          // Waits for the planter's answer: the save goes on once the name holds what it planted.
          char answer = 0;
          const bool answered = ::write(ask[1], "p", 1) == 1 && ::read(done[0], &answer, 1) == 1;
          static_cast<void>(answered);
        });
        // 0: saved; 1: refused, naming the planted file; anything else: neither.
        const pid_t member = ::fork();
        if (member == 0) {
          if (::setgroups(1, &kShared) != 0 || ::setgid(kShared) != 0 || ::setuid(kMember) != 0) ::_exit(3);
          dbtest::CapturingReporter told;
          db::CAdoConnection c;
          c.SetReporter(&told);
          CAdoRecordset rs;
          if (c.Open(path) && rs.Open("DATOSDEC", &c, Filter::Eq("CLAVE", "CONSERVAR")) && rs.SetBlob("DATOS", saved))
            ::_exit(0);
          ::_exit(std::find(told.inTheWay.begin(), told.inTheWay.end(), planted) != told.inTheWay.end() ? 1 : 4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(member, &status, 0), member);
        db::OnBesideFileNamed({});
        ::close(ask[1]);
        ::close(done[0]);
        ::waitpid(planter, nullptr, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1) << WEXITSTATUS(status);
        struct stat at {}, store {};
        ASSERT_EQ(::stat(path.c_str(), &store), 0);
        if (::lstat(planted.c_str(), &at) == 0 && at.st_ino == store.st_ino) {
          ++plantings;
          ASSERT_EQ(::unlink(planted.c_str()), 0);
        }
        ASSERT_TRUE(conn.Open(path));
        EXPECT_TRUE(Intact(conn));
        const std::vector<std::uint8_t> block = ReadBlock(conn, "CONSERVAR");
        EXPECT_TRUE(block == kept || (WEXITSTATUS(status) == 0 && block == saved)) << "the store lost its row";
        conn.Close();
      }
      EXPECT_GT(plantings, 0) << k.what << ": the planter never got the name";
    }
  for (const char* beside : {"-journal", "-wal", "-shm"}) std::filesystem::remove(path + beside);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << original;
  ASSERT_TRUE(conn.Open(path));
}

// A file at the journal's name this member may not read (another member's empty journal of an
// earlier version made for its owner alone, or one holding anything) stops the save: the store
// stays whole, and the member is told which file it is and that it cannot be opened.
TEST_F(CompactTest, AJournalTheMemberMayNotOpenIsNamed) {
  if (::geteuid() != 0) GTEST_SKIP() << "setting up two users of one group needs root";
  constexpr uid_t kEarlier = 61151, kMember = 61152;
  constexpr gid_t kShared = 61150, kEarliersOwn = 61151;
  const std::string path = conn.Path(), journal = path + "-journal";
  conn.Close();
  ASSERT_EQ(::chown(dir.Path().c_str(), 0, kShared), 0);
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0770), 0);
  ASSERT_EQ(::chown(path.c_str(), kMember, kShared), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
  const std::string before = CompactTest::Bytes(path);
  for (const char* content : {"", "\x13\x37 random bytes"}) {
    SCOPED_TRACE(std::string("a journal of ") + std::to_string(std::strlen(content)) + " bytes");
    std::ofstream(journal, std::ios::binary | std::ios::trunc) << content;
    ASSERT_EQ(::chown(journal.c_str(), kEarlier, kEarliersOwn), 0);
    ASSERT_EQ(::chmod(journal.c_str(), 0600), 0);
    EXPECT_TRUE(dbtest::AsUser(kMember, kShared, [&] {
      dbtest::CapturingReporter told;
      db::CAdoConnection c;
      c.SetReporter(&told);
      CAdoRecordset rs;
      const bool savedAnyway = c.Open(path) && rs.Open("DATOSDEC", &c, Filter::Eq("CLAVE", "CONSERVAR")) &&
                               rs.SetBlob("DATOS", std::vector<std::uint8_t>(db::kForm100BlockBytes, 0x33));
      return !savedAnyway && told.inTheWay == std::vector<std::string>{journal} &&
             told.why == std::vector<db::BesideFault>{db::BesideFault::Unusable};
    }));
    EXPECT_TRUE(CompactTest::Bytes(path) == before) << "the store changed";
    struct stat st {};
    ASSERT_EQ(::stat(journal.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kEarlier) << "the journal was left as it is";
    std::filesystem::remove(journal);
  }
  ASSERT_TRUE(conn.Open(path));
  ExpectIntact();
}

// The bytes of a foreign file read are bounded as its reader sets them: a file one byte over
// the bound is refused as too large, unread; one within it opens.
TEST_F(DeclarationsTest, AForeignFileIsReadWithinTheBoundItsReaderSets) {
  ASSERT_TRUE(AddDeclaration("ANA", 3, 0x11));
  conn.Close();
  const std::string path = dir.Str() + db::kDeclarationsFile;
  const auto size = static_cast<std::uint64_t>(std::filesystem::file_size(path));
  for (const std::uint64_t bound : {size - 1, size}) {
    SCOPED_TRACE(bound);
    db::CAdoConnection foreign("DatRed 2002");
    foreign.SetReporter(&reporter);
    foreign.SetForeignFileBytes(bound);
    EXPECT_EQ(foreign.Open(path, db::OpenMode::Foreign), bound == size);
    EXPECT_EQ(foreign.LastOpenRefusal(), bound == size ? db::ForeignRefusal::None : db::ForeignRefusal::TooLarge);
  }
}

// A foreign file (one the user picked) is read only and its views never run; a
// statement that runs past the work bound stops with an error, counted in the engine's steps,
// and the next statement gets a whole bound of its own.
TEST_F(DeclarationsTest, AForeignFileRunsNothingOfItsOwnAndEachStatementIsBounded) {
  ASSERT_TRUE(AddDeclaration("ANA", 3, 0x11));
  ASSERT_TRUE(conn.Execute("CREATE VIEW TODAS AS SELECT * FROM DATOSDEC"));
  conn.Close();

  db::CAdoConnection foreign("DatRed 2002");
  foreign.SetReporter(&reporter);
  ASSERT_TRUE(foreign.Open(dir.Str() + db::kDeclarationsFile, db::OpenMode::Foreign));
  EXPECT_TRUE(foreign.ReadOnly());
  CAdoRecordset table;
  EXPECT_TRUE(table.Open("DATOSDEC", &foreign));
  CAdoRecordset view;
  EXPECT_FALSE(view.Open("TODAS", &foreign));
  EXPECT_FALSE(view.IsOpen());
  EXPECT_FALSE(table.DeleteCurrent());
  EXPECT_FALSE(foreign.WorkLimitReached());

  const std::string endless = "WITH RECURSIVE n(i) AS (SELECT 1 UNION SELECT i + 1 FROM n) SELECT count(*) FROM n";
  foreign.SetWorkLimit(100'000);
  reporter.errors.clear();
  EXPECT_FALSE(foreign.Execute(endless));
  EXPECT_TRUE(foreign.WorkLimitReached());
  ASSERT_EQ(reporter.errors.size(), 1u);
  EXPECT_EQ(reporter.errors[0].number, -SQLITE_INTERRUPT);
  // Ten statements of half the bound each: every one runs whole.
  const std::string half = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                           "SELECT count(*) FROM n";
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(foreign.Execute(half)) << i;
  EXPECT_EQ(reporter.errors.size(), 1u);
}

// What the definition of one of the program's tables holds that the program never puts there, and
// that may refuse what it writes, is found: a CHECK constraint (not the word within a name, a text
// or a comment), a collation the engine lacks, a computed column. The program's own definition and
// the engine's own collations are no damage.
TEST(DamagedDefinitions, AreFoundWhereTheyMayRefuseWhatTheProgramWrites) {
  const std::string columns = "CLAVE VARCHAR(50) NOT NULL COLLATE NOCASE, TIPODEC INTEGER, MODALIDAD VARCHAR(1), DATOS BLOB";
  const struct {
    const char* what;
    std::string definition;
    bool damaged;
  } cases[] = {
      {"the program's own", "CREATE TABLE DATOSDEC (" + columns + ")", false},
      {"the word in a name, a text and comments",
       "CREATE TABLE DATOSDEC (" + columns + ", \"CHECK\" TEXT DEFAULT 'CHECK (1)', [check] INT, `Check` INT -- CHECK (0)\n"
       " /* CHECK (0) */)",
       false},
      {"a CHECK constraint", "CREATE TABLE DATOSDEC (" + columns + ", CHECK (CLAVE IS NULL))", true},
      {"a CHECK on a column", "CREATE TABLE DATOSDEC (CLAVE VARCHAR(50) NOT NULL, TIPODEC INTEGER check(TIPODEC>0), MODALIDAD, DATOS)",
       true},
      {"the engine's collation", "CREATE TABLE DATOSDEC (CLAVE VARCHAR(50) COLLATE RTRIM, TIPODEC, MODALIDAD, DATOS)", false},
      {"a collation the engine lacks", "CREATE TABLE DATOSDEC (CLAVE VARCHAR(50) COLLATE ZZCOLL, TIPODEC, MODALIDAD, DATOS)",
       true},
      {"a computed column", "CREATE TABLE DATOSDEC (" + columns + ", LARGO AS (length(CLAVE)))", true},
      {"a computed column on a function the engine lacks", "CREATE TABLE DATOSDEC (" + columns + ", EXTRA AS (zzfunc(CLAVE)))",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dbtest::TempDir dir;
    const std::string path = dir.Str() + "DatRed.db";
    {
      db::CAdoConnection made;
      ASSERT_TRUE(made.Open(path, db::OpenMode::Create));
      ASSERT_TRUE(db::CreateDeclarationsSchema(made));
    }
    qxtest::RedefineTable(path, "DATOSDEC", c.definition);
    if (HasFatalFailure()) return;
    db::CAdoConnection opened;
    ASSERT_TRUE(opened.Open(path));
    EXPECT_EQ(db::DamagedDefinitions(opened), c.damaged ? std::vector<std::string>{"DATOSDEC"} : std::vector<std::string>{});
  }
}
