#include "data/db/databases.h"

#include "data/db/beside_store.h"
#include "platform/new_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace db {

namespace fs = std::filesystem;

namespace {

std::string WithSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

std::string XdgDir(const char* variable, const char* fallback) {
  std::string base;
  if (const char* v = std::getenv(variable); v && *v) base = v;
  else if (const char* home = std::getenv("HOME"); home && *home) base = std::string(home) + "/" + fallback;
  else base = fs::temp_directory_path().string();
  std::string dir = WithSlash(base) + "quildexan/";
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

// Numbers are INTEGER; the key is compared case-insensitively.
constexpr const char* kDeclarationsSchema = R"sql(
CREATE TABLE IF NOT EXISTS DATOSDEC (
  CLAVE VARCHAR(50) NOT NULL COLLATE NOCASE,
  TIPODEC INTEGER,
  MODALIDAD VARCHAR(1),
  DATOS BLOB
);
CREATE INDEX IF NOT EXISTS DATOSDEC_CLAVE ON DATOSDEC (CLAVE);
CREATE TABLE IF NOT EXISTS DATOSFISC (
  CLAVE VARCHAR(50) NOT NULL COLLATE NOCASE,
  SUJETODECLA INTEGER,
  TAMANOFICHEROSI INTEGER,
  TAMANOFICHERONO INTEGER,
  FICHEROSI BLOB,
  FICHERONO BLOB
);
CREATE INDEX IF NOT EXISTS DATOSFISC_CLAVE ON DATOSFISC (CLAVE);
CREATE TABLE IF NOT EXISTS CORREGIX (
  CLAVE VARCHAR(50) NOT NULL COLLATE NOCASE,
  CODERROR VARCHAR(7),
  TIPDECLA INTEGER,
  VISTA INTEGER,
  SEVERIDAD INTEGER,
  NUMCONTR INTEGER,
  SUJETODECL INTEGER
);
CREATE INDEX IF NOT EXISTS CORREGIX_CLAVE ON CORREGIX (CLAVE);
CREATE TABLE IF NOT EXISTS CONTADORES (
  MODELO INTEGER,
  IMPRESOS INTEGER,
  INTERNET INTEGER,
  INMEDIATA INTEGER
);
)sql";

// The stamps of the blocks local copies may hold (DeclarationStore::BlockStamp, 16 hex digits),
// with the key of the row that held each and the copy that holds it (COPIA, empty or null for
// the rows an earlier version wrote, which no copy claims): a store an earlier version made lacks
// the table, or its COPIA, until a copy of the program that may write it opens it.
constexpr const char* kVersionsTable = R"sql(CREATE TABLE VERSIONES (
  CLAVE VARCHAR(50) NOT NULL COLLATE NOCASE,
  SELLO VARCHAR(16) NOT NULL,
  COPIA VARCHAR(16)
))sql";
// The table as the version that made it first wrote it, and the column that version lacks.
constexpr const char* kEarlierVersionsTable = R"sql(CREATE TABLE VERSIONES (
  CLAVE VARCHAR(50) NOT NULL COLLATE NOCASE,
  SELLO VARCHAR(16) NOT NULL
))sql";
constexpr const char* kAddCopyColumn = "ALTER TABLE VERSIONES ADD COLUMN COPIA VARCHAR(16)";
// A stamp is looked up by itself (is it known?) and by its copy (what does a copy hold?).
constexpr const char* kVersionsIndexes[][2] = {
    {"VERSIONES_SELLO", "CREATE INDEX IF NOT EXISTS VERSIONES_SELLO ON VERSIONES (SELLO)"},
    {"VERSIONES_COPIA", "CREATE INDEX IF NOT EXISTS VERSIONES_COPIA ON VERSIONES (COPIA, SELLO)"},
};
// The name a record the program cannot use is kept under, with a number after the first.
constexpr const char* kSetAsideName = "VERSIONES_APARTADA";
// The table that keeps the definitions of the indexes an opening sets aside (SetIndexesAside).
constexpr const char* kIndexesSetAside = "INDICES_APARTADOS";
// Whether the name in `column` is the record's or one it was set aside under: the objects of
// those names an opening sets aside and the program never reads nor writes otherwise.
std::string IsRecordName(const std::string& column) {
  return "(upper(" + column + ") IN ('VERSIONES', 'VERSIONES_APARTADA') OR (upper(" + column +
         ") GLOB 'VERSIONES_APARTADA_[0-9]*' AND NOT substr(" + column + ", 20) GLOB '*[^0-9]*'))";
}

// One text of a statement's first column, or nothing.
std::optional<std::string> TextOf(sqlite3* db, const std::string& sql, std::string_view bind = {}) {
  sqlite3_stmt* st = nullptr;
  std::optional<std::string> out;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
      (bind.empty() || sqlite3_bind_text(st, 1, bind.data(), static_cast<int>(bind.size()), SQLITE_TRANSIENT) == SQLITE_OK) &&
      sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
    out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  return out;
}

// The texts the engine keeps for the program's own record: as first made, as made now, and as
// made first and then given its COPIA; and for its indexes.
struct RecordTexts {
  std::string earlier, current, extended;
  std::vector<std::pair<std::string, std::string>> indexes;
  // The indexes the program makes on its other tables.
  std::vector<std::pair<std::string, std::string>> tableIndexes;
};
const RecordTexts& OwnRecordTexts() {
  static const RecordTexts texts = [] {
    RecordTexts t;
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) == SQLITE_OK) {
      const std::string sqlOf = "SELECT sql FROM sqlite_master WHERE name = ?";
      sqlite3_exec(db, kEarlierVersionsTable, nullptr, nullptr, nullptr);
      t.earlier = TextOf(db, sqlOf, "VERSIONES").value_or(std::string());
      sqlite3_exec(db, kAddCopyColumn, nullptr, nullptr, nullptr);
      t.extended = TextOf(db, sqlOf, "VERSIONES").value_or(std::string());
      sqlite3_exec(db, "DROP TABLE VERSIONES", nullptr, nullptr, nullptr);
      sqlite3_exec(db, kVersionsTable, nullptr, nullptr, nullptr);
      t.current = TextOf(db, sqlOf, "VERSIONES").value_or(std::string());
      for (const auto& [name, create] : kVersionsIndexes) {
        sqlite3_exec(db, create, nullptr, nullptr, nullptr);
        t.indexes.emplace_back(name, TextOf(db, sqlOf, name).value_or(std::string()));
      }
      sqlite3_exec(db, kDeclarationsSchema, nullptr, nullptr, nullptr);
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND "
                             "upper(tbl_name) <> 'VERSIONES'", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
          t.tableIndexes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                      reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return t;
  }();
  return texts;
}

// A store of declarations without rows, as its file holds it.
std::vector<std::uint8_t> EmptyStoreImage() {
  CAdoConnection memory;
  if (!memory.Open(":memory:", OpenMode::Create) || !CreateDeclarationsSchema(memory)) return {};
  sqlite3_int64 size = 0;
  unsigned char* bytes = sqlite3_serialize(memory.Handle(), "main", &size, 0);
  std::vector<std::uint8_t> image;
  if (bytes && size > 0) image.assign(bytes, bytes + size);
  sqlite3_free(bytes);
  return image;
}

}  // namespace

std::string ShippedDataDir() {
  if (const char* v = std::getenv("QX_RESOURCES_DIR"); v && *v) return WithSlash(v);
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "resources/";
  // A build runs beside <build>/resources; an installed copy reads <prefix>/share/quildexan.
  const fs::path prefix = exe.parent_path().parent_path();
  const fs::path built = (prefix / "resources").lexically_normal();
  const fs::path installed = (prefix / "share" / "quildexan").lexically_normal();
  return WithSlash((!fs::is_directory(built, ec) && fs::is_directory(installed, ec) ? installed : built).string());
}

std::string UserDataDir() { return XdgDir("XDG_DATA_HOME", ".local/share"); }
std::string UserConfigDir() { return XdgDir("XDG_CONFIG_HOME", ".config"); }

namespace {

enum class Look { Ours, NotOurs, Changed };

// Whether the name `path` still leads to the file `id`.
bool StillAt(const std::string& path, const platform::FileId& id) {
  struct stat at {};
  return ::stat(path.c_str(), &at) == 0 && platform::FileId{at.st_dev, at.st_ino} == id;
}

std::function<void(const std::string&)>& JudgedStep() {
  static std::function<void(const std::string&)> step;
  return step;
}

// Whether the store at `path` may be opened as the declarations store (see
// LooksLikeDeclarationsStore); Changed when `judged` is given and the file looked into is another.
Look LookInto(const std::string& path, const std::optional<platform::FileId>& judged) {
  // Looked at through a descriptor of its own, opened without waiting: a pipe put at the name
  // would hold an opening for reading until someone writes it, and the start with it, lock and
  // all. What is looked into is the file judged, and only a regular one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Look::Ours;  // the opening says why
  struct stat seen {};
  const bool stated = ::fstat(fd, &seen) == 0;
  const platform::FileId looked{seen.st_dev, seen.st_ino};
  char header[16] = {};
  const ssize_t headRead = stated && S_ISREG(seen.st_mode) ? ::pread(fd, header, sizeof header, 0) : -1;
  ::close(fd);
  if (!stated) return Look::Ours;
  if (judged && looked != *judged) return Look::Changed;
  if (!S_ISREG(seen.st_mode)) return Look::Ours;  // the opening names it
  if (headRead != static_cast<ssize_t>(sizeof header)) return Look::NotOurs;
  if (std::string_view(header, sizeof header) != std::string_view("SQLite format 3\0", 16)) return Look::NotOurs;
  // Read only: looking must not change the file. One in write-ahead mode is read from a private
  // copy, its log written into the copy: only a connection holding the file alone could read it,
  // and the file is not yet known to be ours to change.
  // A file that cannot be looked into now (busy, unreadable) is left to the opening and its
  // own messages.
  struct Quiet final : ErrorReporter {
    void Report(const DbError&) override {}
  } quiet;
  CAdoConnection copy;
  copy.SetReporter(&quiet);
  sqlite3* db = nullptr;
  if (InWriteAheadMode(path)) {
    if (!copy.Open(path, OpenMode::Foreign)) return Look::Ours;
    db = copy.Handle();
  } else if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, GuardedVfs()) != SQLITE_OK) {
    sqlite3_close(db);
    TakeFileInTheWay();
    // Refused because another file took the name (a pipe, a link the engine does not follow).
    return judged && !StillAt(path, *judged) ? Look::Changed : Look::Ours;
  } else if (OpenedStore(db) != looked) {
    // What is read here must be the file the opening writes: another one put at the name since
    // says nothing of it.
    sqlite3_close(db);
    TakeFileInTheWay();
    return judged ? Look::Changed : Look::Ours;
  }
  bool ours = true;
  sqlite3_stmt* st = nullptr;
  // The program makes plain tables only: a view (which may run a query without end in place of
  // a table), a trigger, a virtual table or one without row ids is no store of ours. The record of
  // blocks is the exception: one that is a view or a virtual table (with the tables its module
  // keeps for it, which the engine knows as the module's only while it has the module, and
  // which may lack row ids), has triggers or has no row ids is damage the opening sets aside
  // before anything reads or writes it (CreateDeclarationsSchema), as it sets aside any record it
  // cannot use, and the store's declarations stay within reach. Those tables are never read.
  const std::string objects =
      "SELECT (SELECT COUNT(*) FROM sqlite_master), "
      "(SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'DATOSDEC' COLLATE NOCASE), "
      "(SELECT COUNT(*) FROM sqlite_master WHERE type IN ('view', 'trigger') AND NOT " + IsRecordName("tbl_name") +
      ") + (SELECT COUNT(*) FROM pragma_table_list WHERE schema = 'main' AND (type <> 'table' OR wr <> 0) AND "
      "NOT (type IN ('table', 'view', 'virtual') AND " + IsRecordName("name") + ") AND "
      "NOT (upper(name) GLOB 'VERSIONES_*' AND (type = 'shadow' OR (type = 'table' AND EXISTS (SELECT 1 FROM "
      "sqlite_master WHERE type = 'table' AND rootpage = 0 AND " + IsRecordName("name") + ")))))";
  const int rc = sqlite3_prepare_v2(db, objects.c_str(), -1, &st, nullptr);
  if (rc == SQLITE_NOTADB) {
    ours = false;
  } else if (rc == SQLITE_OK) {
    const int step = sqlite3_step(st);
    if (step == SQLITE_ROW)
      ours = sqlite3_column_int(st, 0) == 0 || (sqlite3_column_int(st, 1) > 0 && sqlite3_column_int(st, 2) == 0);
    else if ((step & 0xFF) != SQLITE_BUSY && (step & 0xFF) != SQLITE_LOCKED)
      ours = false;  // objects the engine cannot even list
  }
  sqlite3_finalize(st);
  if (db != copy.Handle()) sqlite3_close(db);
  // What stood in the look's way is told by the opening, if it stands in its way too.
  TakeFileInTheWay();
  return ours ? Look::Ours : Look::NotOurs;
}

}  // namespace

bool LooksLikeDeclarationsStore(const std::string& path) { return LookInto(path, std::nullopt) != Look::NotOurs; }

void OnStoreNameJudged(std::function<void(const std::string& path)> step) { JudgedStep() = std::move(step); }

RecordState VersionsRecord(const CAdoConnection& connection) {
  sqlite3* db = connection.Handle();
  if (!db) return RecordState::Absent;
  const RecordTexts& own = OwnRecordTexts();
  const auto table =
      TextOf(db, "SELECT type || ':' || ifnull(sql, '') FROM sqlite_master WHERE name = 'VERSIONES' COLLATE NOCASE");
  if (!table) return RecordState::Absent;
  const std::string sql = table->starts_with("table:") ? table->substr(6) : std::string();
  const RecordState state = sql == own.current || sql == own.extended ? RecordState::Ours
                            : sql == own.earlier                      ? RecordState::Earlier
                                                                      : RecordState::Foreign;
  if (state == RecordState::Foreign) return state;
  // A trigger would run its own statements with every stamp the program writes.
  if (TextOf(db, "SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'VERSIONES' COLLATE NOCASE"))
    return RecordState::Foreign;
  // Another index (a unique one) can refuse what the program writes.
  sqlite3_stmt* st = nullptr;
  bool onlyOurs = sqlite3_prepare_v2(db,
                                     "SELECT name, ifnull(sql, '') FROM sqlite_master WHERE type = 'index' AND "
                                     "tbl_name = 'VERSIONES' COLLATE NOCASE",
                                     -1, &st, nullptr) == SQLITE_OK;
  while (onlyOurs && sqlite3_step(st) == SQLITE_ROW) {
    const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    const std::string text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    onlyOurs = std::any_of(own.indexes.begin(), own.indexes.end(),
                           [&](const auto& index) { return index.first == name && index.second == text; });
  }
  sqlite3_finalize(st);
  return onlyOurs ? state : RecordState::Foreign;
}

namespace {

constexpr std::string_view kViewHead = "CREATE VIEW ";
constexpr std::string_view kVirtualHead = "CREATE VIRTUAL TABLE ";

// The statement `sql` that makes a view or a virtual table (as the engine keeps it: `head`, its
// name, the rest) under the name `name`; nothing when its name cannot be told from the rest.
std::optional<std::string> Renamed(const std::string& sql, std::string_view head, const std::string& name) {
  if (!sql.starts_with(head)) return std::nullopt;
  std::size_t end = head.size();
  if (end >= sql.size()) return std::nullopt;
  const char open = sql[end];
  if (open == '"' || open == '`' || open == '\'' || open == '[') {
    // Quoted: up to its closing mark, a doubled one standing for the mark itself (never in brackets).
    const char close = open == '[' ? ']' : open;
    for (++end;; end += 2) {
      end = sql.find(close, end);
      if (end == std::string::npos) return std::nullopt;
      if (close == ']' || end + 1 >= sql.size() || sql[end + 1] != close) break;
    }
    ++end;
  } else {
    while (end < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[end])) || sql[end] == '_' ||
                                sql[end] == '$' || static_cast<unsigned char>(sql[end]) >= 0x80))
      ++end;
    if (end == head.size()) return std::nullopt;
  }
  return std::string(head) + name + sql.substr(end);
}

// Drops every schema object `select` names (its first column), `kind` being its kind in a DROP
// statement ("TRIGGER", "INDEX"). Names are quoted, never pasted: a stored record is anyone's.
bool DropNamed(CAdoConnection& connection, const std::string& select, const char* kind) {
  std::vector<std::string> names;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(connection.Handle(), select.c_str(), -1, &st, nullptr) != SQLITE_OK) return false;
  while (sqlite3_step(st) == SQLITE_ROW)
    if (const unsigned char* name = sqlite3_column_text(st, 0)) names.emplace_back(reinterpret_cast<const char*>(name));
  sqlite3_finalize(st);
  for (const std::string& name : names) {
    std::string quoted = "\"";
    for (const char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    if (!connection.Execute(std::string("DROP ") + kind + " " + quoted + "\"")) return false;
  }
  return true;
}

// Drops the triggers of the record and of the records set aside before it. Nothing written to a
// record set aside runs them any more, and one that names what the store lacks (a table, a
// column) stops the engine from renaming any table of the store.
bool DropRecordTriggers(CAdoConnection& connection) {
  return DropNamed(connection,
                   "SELECT name FROM sqlite_master WHERE type = 'trigger' AND " + IsRecordName("tbl_name"), "TRIGGER");
}

// Drops the record's own indexes (never those its constraints make): what they index stays in
// the table, and one the engine cannot use (on a collation it does not know) stops it from renaming
// or writing the table.
bool DropRecordIndexes(CAdoConnection& connection) {
  return DropNamed(connection,
                   "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND "
                   "tbl_name = 'VERSIONES' COLLATE NOCASE",
                   "INDEX");
}

// Renames a virtual record whose module the engine lacks (which alone could rename it) in the
// store's own list of tables: it is never read again, and the tables its module kept stay as
// they are.
bool RenameVirtualRecord(CAdoConnection& connection, const std::string& sql, const std::string& aside) {
  const std::optional<std::string> renamed = Renamed(sql, kVirtualHead, aside);
  if (!renamed) return false;
  sqlite3* db = connection.Handle();
  int defensive = 1;
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, -1, &defensive);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
  sqlite3_stmt* st = nullptr;
  bool ok = sqlite3_prepare_v2(db,
                               "UPDATE sqlite_master SET name = ?1, tbl_name = ?1, sql = ?2 WHERE type = 'table' AND "
                               "name = 'VERSIONES' COLLATE NOCASE AND rootpage = 0",
                               -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_bind_text(st, 1, aside.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
            sqlite3_bind_text(st, 2, renamed->c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_DONE && sqlite3_changes(db) == 1;
  sqlite3_finalize(st);
  // The engine reads its list of tables again, with the record under its new name.
  ok = connection.Execute("PRAGMA writable_schema = RESET") && ok;
  sqlite3_db_config(db, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, defensive, nullptr);
  return ok;
}

// Renames the record table alone: the engine reads nothing else of the store again, so a view
// or trigger set aside before that names what the store lacks does not stop it. A record the
// engine cannot rename with its indexes goes without them; a virtual one whose module it lacks,
// by its entry in the list of tables.
bool RenameRecord(CAdoConnection& connection, const std::string& aside) {
  sqlite3* db = connection.Handle();
  int before = 0;
  sqlite3_db_config(db, SQLITE_DBCONFIG_LEGACY_ALTER_TABLE, -1, &before);
  sqlite3_db_config(db, SQLITE_DBCONFIG_LEGACY_ALTER_TABLE, 1, nullptr);
  const std::string rename = "ALTER TABLE VERSIONES RENAME TO " + aside;
  bool renamed = connection.Execute(rename);
  if (!renamed) {
    const std::optional<std::string> sql =
        TextOf(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'VERSIONES' COLLATE NOCASE");
    if (sql && sql->starts_with(kVirtualHead))
      renamed = RenameVirtualRecord(connection, *sql, aside);
    else
      renamed = DropRecordIndexes(connection) && connection.Execute(rename);
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_LEGACY_ALTER_TABLE, before, nullptr);
  return renamed;
}

// The engine's reports on `connection` silenced while it lives; the reporter it had is given back.
class QuietEngine {
 public:
  explicit QuietEngine(CAdoConnection& connection) : connection_(connection), told_(&connection.Reporter()) {
    connection.SetReporter(&quiet_);
  }
  ~QuietEngine() { connection_.SetReporter(told_); }
  QuietEngine(const QuietEngine&) = delete;
  QuietEngine& operator=(const QuietEngine&) = delete;

 private:
  struct Quiet final : ErrorReporter {
    void Report(const DbError&) override {}
  };
  CAdoConnection& connection_;
  ErrorReporter* const told_;
  Quiet quiet_;
};

// Sets a record the program cannot use aside under a name of its own and makes the program's in
// its place, with every stamp the old one holds in the program's two columns; the name it now
// has. Nothing changes when that cannot be done. A table goes with its indexes, without its
// triggers; a view is made anew under that name from its own definition, and is never read: it may
// run a query without end.
std::optional<std::string> SetRecordAside(CAdoConnection& connection) {
  sqlite3* db = connection.Handle();
  std::string aside = kSetAsideName;
  for (int n = 2; TextOf(db, "SELECT name FROM sqlite_master WHERE name = ? COLLATE NOCASE", aside); ++n)
    aside = std::string(kSetAsideName) + "_" + std::to_string(n);
  // What the engine says about a record that is not the program's is no news for the user.
  const QuietEngine quiet(connection);
  Transaction t(connection);
  const std::optional<std::string> view =
      TextOf(db, "SELECT sql FROM sqlite_master WHERE type = 'view' AND name = 'VERSIONES' COLLATE NOCASE");
  const std::optional<std::string> viewAside = view ? Renamed(*view, kViewHead, aside) : std::nullopt;
  bool ok = t.Active() && DropRecordTriggers(connection) &&
            (view ? viewAside && connection.Execute(*viewAside) && connection.Execute("DROP VIEW VERSIONES")
                  : RenameRecord(connection, aside)) &&
            connection.Execute(kVersionsTable);
  // An index of the old record under one of the program's names went with it, and makes way.
  for (const auto& [name, create] : kVersionsIndexes)
    if (ok && TextOf(db, "SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = ?", name) == aside)
      ok = connection.Execute(std::string("DROP INDEX ") + name);
  // Its stamps, where it keeps them as the program does.
  const auto hasColumn = [&](const char* column) {
    return TextOf(db, "SELECT name FROM pragma_table_info('" + aside + "') WHERE name = ? COLLATE NOCASE", column)
        .has_value();
  };
  if (ok && !view && hasColumn("CLAVE") && hasColumn("SELLO"))
    ok = connection.Execute("INSERT INTO VERSIONES (CLAVE, SELLO) SELECT CAST(CLAVE AS TEXT), lower(SELLO) FROM " +
                            aside +
                            " WHERE CLAVE IS NOT NULL AND typeof(SELLO) = 'text' AND length(SELLO) = 16 AND "
                            "NOT SELLO GLOB '*[^0-9A-Fa-f]*'");
  if (!(ok && t.Commit())) return std::nullopt;
  return aside;
}

// Sets aside every index of the program's tables but the program's own, as the engine keeps their
// texts, and says which: another program's, or one a damaged store holds (on a collation or a
// function the engine does not know, or unique where the program writes the same twice), would
// refuse what the program writes. Its definition is kept in kIndexesSetAside, and what it indexed
// stays in its table; one of the program's names is made anew as the program makes it. The
// indexes a table's own constraints make stay with the table. Nothing changes when that cannot be
// done.
bool SetIndexesAside(CAdoConnection& connection, std::vector<std::string>* setAside) {
  sqlite3* db = connection.Handle();
  const RecordTexts& own = OwnRecordTexts();
  std::vector<std::array<std::string, 3>> foreign;  // name, table, definition
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db,
                         "SELECT name, tbl_name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND "
                         "upper(tbl_name) IN ('DATOSDEC', 'DATOSFISC', 'CORREGIX', 'CONTADORES')",
                         -1, &st, nullptr) != SQLITE_OK)
    return false;
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::array<std::string, 3> index;
    for (int c = 0; c < 3; ++c)
      if (const unsigned char* text = sqlite3_column_text(st, c)) index[c] = reinterpret_cast<const char*>(text);
    if (std::none_of(own.tableIndexes.begin(), own.tableIndexes.end(),
                     [&](const auto& o) { return o.first == index[0] && o.second == index[2]; }))
      foreign.push_back(std::move(index));
  }
  sqlite3_finalize(st);
  if (foreign.empty()) return true;
  const QuietEngine quiet(connection);
  Transaction t(connection);
  bool ok = t.Active() && connection.Execute(std::string("CREATE TABLE IF NOT EXISTS ") + kIndexesSetAside +
                                             " (NOMBRE TEXT, TABLA TEXT, DEFINICION TEXT)");
  for (const auto& [name, table, definition] : foreign) {
    if (!ok) break;
    sqlite3_stmt* keep = nullptr;
    ok = sqlite3_prepare_v2(db, (std::string("INSERT INTO ") + kIndexesSetAside + " VALUES (?, ?, ?)").c_str(), -1,
                            &keep, nullptr) == SQLITE_OK &&
         sqlite3_bind_text(keep, 1, name.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
         sqlite3_bind_text(keep, 2, table.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
         sqlite3_bind_text(keep, 3, definition.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
         sqlite3_step(keep) == SQLITE_DONE;
    sqlite3_finalize(keep);
    // Quoted, never pasted: the name is anyone's.
    std::string quoted = "\"";
    for (const char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    ok = ok && connection.Execute("DROP INDEX " + quoted + "\"");
  }
  ok = ok && connection.Execute(kDeclarationsSchema) && t.Commit();
  if (ok && setAside)
    for (const auto& index : foreign) setAside->push_back(index[0]);
  return ok;
}

// Whether the table definition `sql` holds a CHECK constraint, read as the engine reads it: words
// within quotes and comments are none.
bool DefinesCheck(std::string_view sql) {
  const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; };
  for (std::size_t i = 0; i < sql.size();) {
    const char c = sql[i];
    if (c == '\'' || c == '"' || c == '`' || c == '[') {
      const std::size_t end = sql.find(c == '[' ? ']' : c, i + 1);
      if (end == std::string_view::npos) return false;
      i = end + 1;
    } else if (sql.substr(i, 2) == "--") {
      i = sql.find('\n', i);
    } else if (sql.substr(i, 2) == "/*") {
      const std::size_t end = sql.find("*/", i + 2);
      if (end == std::string_view::npos) return false;
      i = end + 2;
    } else if (word(c)) {
      std::size_t end = i;
      while (end < sql.size() && word(sql[end])) ++end;
      std::string upper(sql.substr(i, end - i));
      for (char& u : upper) u = static_cast<char>(std::toupper(static_cast<unsigned char>(u)));
      if (upper == "CHECK") return true;
      i = end;
    } else {
      ++i;
    }
  }
  return false;
}

// The tables the program makes in a store, by name.
const std::vector<std::string>& OwnTableNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open(":memory:", &db) == SQLITE_OK && sqlite3_exec(db, kDeclarationsSchema, nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid", -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
  }();
  return names;
}

// The columns of each table the program makes in a store, by table.
const std::vector<std::pair<std::string, std::vector<std::string>>>& OwnColumns() {
  static const std::vector<std::pair<std::string, std::vector<std::string>>> columns = [] {
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) == SQLITE_OK && sqlite3_exec(db, kDeclarationsSchema, nullptr, nullptr, nullptr) == SQLITE_OK)
      for (const std::string& table : OwnTableNames()) {
        out.push_back({table, {}});
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?)", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK)
          while (sqlite3_step(st) == SQLITE_ROW)
            out.back().second.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
      }
    sqlite3_close(db);
    return out;
  }();
  return columns;
}

}  // namespace

std::vector<std::string> MissingColumns(const CAdoConnection& connection) {
  std::vector<std::string> missing;
  sqlite3* db = connection.Handle();
  if (!db) return missing;
  for (const auto& [table, columns] : OwnColumns()) {
    std::vector<std::string> there;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?)", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW)
        if (const unsigned char* name = sqlite3_column_text(st, 0)) there.emplace_back(reinterpret_cast<const char*>(name));
    sqlite3_finalize(st);
    // A table that is not there is made by the opening; a column is compared as the engine names it.
    if (there.empty()) continue;
    for (const std::string& column : columns)
      if (std::none_of(there.begin(), there.end(), [&](const std::string& t) { return sqlite3_stricmp(t.c_str(), column.c_str()) == 0; }))
        missing.push_back(table + "." + column);
  }
  return missing;
}

std::vector<std::string> DamagedDefinitions(const CAdoConnection& connection) {
  std::vector<std::string> damaged;
  sqlite3* db = connection.Handle();
  if (!db) return damaged;
  // Quoted, never pasted: the names are anyone's.
  const auto QuotedName = [](std::string_view name) {
    std::string quoted = "\"";
    for (const char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
  };
  for (const std::string& table : OwnTableNames()) {
    const std::optional<std::string> sql =
        TextOf(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE", table);
    if (!sql) continue;
    bool bad = DefinesCheck(*sql);
    // A computed column; and a column whose comparison the engine cannot make (a collation or a
    // function it lacks), which its preparing tells without running anything.
    std::string compared;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, ("PRAGMA table_xinfo(" + QuotedName(table) + ")").c_str(), -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) {
        const int hidden = sqlite3_column_int(st, 6);
        if (hidden == 2 || hidden == 3) bad = true;
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const std::string column = QuotedName(name ? name : "");
        compared += (compared.empty() ? " WHERE " : " AND ") + column + " = " + column;
      }
    else
      bad = true;
    sqlite3_finalize(st);
    st = nullptr;
    if (!bad && sqlite3_prepare_v2(db, ("SELECT 1 FROM " + QuotedName(table) + compared).c_str(), -1, &st, nullptr) != SQLITE_OK)
      bad = true;
    sqlite3_finalize(st);
    if (bad) damaged.push_back(table);
  }
  return damaged;
}

namespace {

// Gives the store a number of its own where it has none: no transaction changes it, so a journal
// another store left (one copied here from another folder) is known not to be this store's (see
// GuardedVfs) by the first page it saved.
bool StampIdentity(CAdoConnection& connection) {
  sqlite3_stmt* st = nullptr;
  std::int64_t stamp = -1;
  if (sqlite3_prepare_v2(connection.Handle(), "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    stamp = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  if (stamp != 0) return true;
  std::random_device random;
  std::uniform_int_distribution<std::int32_t> pick(1, std::numeric_limits<std::int32_t>::max());
  return connection.Execute("PRAGMA user_version = " + std::to_string(pick(random)));
}

}  // namespace

bool CreateDeclarationsSchema(CAdoConnection& connection, std::string* setAsideAs,
                              std::vector<std::string>* indexesSetAside) {
  Transaction t(connection);
  if (!t.Active() || !connection.Execute(kDeclarationsSchema)) return false;
  if (!connection.ReadOnly() && !StampIdentity(connection)) return false;
  // Left as they are when they cannot be set aside: what they refuse is said as it happens.
  if (!connection.ReadOnly()) SetIndexesAside(connection, indexesSetAside);
  if (!connection.ReadOnly()) {
    switch (VersionsRecord(connection)) {
      case RecordState::Absent:
        if (!connection.Execute(kVersionsTable)) return false;
        break;
      case RecordState::Earlier:
        if (!connection.Execute(kAddCopyColumn)) return false;
        break;
      case RecordState::Foreign:
        // Left as it is when it cannot be set aside: the store then works without a record.
        if (auto aside = SetRecordAside(connection); aside && setAsideAs) *setAsideAs = *aside;
        break;
      case RecordState::Ours: break;
    }
    if (VersionsRecord(connection) == RecordState::Ours)
      for (const auto& [name, create] : kVersionsIndexes)
        if (!connection.Execute(create)) return false;
  }
  return t.Commit();
}

AppDatabases::AppDatabases() : declarations_("DatRed"), local_("DatLocal"), modules_("MODULO03") {}

void AppDatabases::SetReporter(ErrorReporter* reporter) {
  declarations_.SetReporter(reporter);
  local_.SetReporter(reporter);
  modules_.SetReporter(reporter);
}

NoStoreFound NoStoreAt(const std::string& path, bool toBeMade) {
  // The kind and the identity come from one look at the name: a file is judged by the look that
  // found it, and what a link leads to only while the name is still that link. Whatever is put at
  // the name between two looks would otherwise be judged by one and opened by the other.
  struct stat at {};
  if (::lstat(path.c_str(), &at) != 0) return {};
  if (S_ISREG(at.st_mode)) return {NoStore::None, {}, platform::FileId{at.st_dev, at.st_ino}};
  if (!S_ISLNK(at.st_mode)) return {S_ISDIR(at.st_mode) ? NoStore::Folder : NoStore::NotAFile, {}, {}};
  std::error_code ec;
  const std::string link = fs::read_symlink(path, ec).string();
  struct stat to {}, again {};
  const bool reached = ::stat(path.c_str(), &to) == 0;
  const int error = errno;
  if (::lstat(path.c_str(), &again) != 0 || !S_ISLNK(again.st_mode) || again.st_dev != at.st_dev ||
      again.st_ino != at.st_ino || ec) {
    std::error_code lec;
    return {NoStore::Changed, fs::is_symlink(path, lec) ? fs::read_symlink(path, lec).string() : std::string(), {}};
  }
  if (!reached) return error == ENOENT ? NoStoreFound{NoStore::LinkToNothing, link, {}} : NoStoreFound{};
  if (S_ISREG(to.st_mode)) {
    // A store another member made meanwhile is a file at the name; a link is someone's choice of
    // another file, which a later start may open as the store, but never on an answer about
    // making a new one.
    if (toBeMade) return {NoStore::LinkTookName, link, {}};
    return {NoStore::None, {}, platform::FileId{to.st_dev, to.st_ino}};
  }
  return {S_ISDIR(to.st_mode) ? NoStore::Folder : NoStore::NotAFile, {}, {}};
}

OpenFailure AppDatabases::Open(const std::string& declarationsDir, const std::string& localDir,
                               bool createDeclarations, bool agreedNew) {
  std::error_code ec;
  const std::string file = declarationsDir + kDeclarationsFile;
  recordSetAside_.clear();
  indexesSetAside_.clear();
  noStore_ = {};
  std::optional<platform::FileId> madeEmpty;
  struct stat at {};
  if (createDeclarations && ::lstat(file.c_str(), &at) != 0 && errno == ENOENT) {
    if (!declarationsDir.empty()) fs::create_directories(declarationsDir, ec);
    // A new store appears whole at its name, of the folder's group and writable by it where the
    // group shares the folder (as the lock beside it): a store of its maker's alone would leave
    // the other members unable to save. Where the file system cannot place it so, it is made
    // empty, exclusively, and the engine fills it. Either way it is made at the name or not at
    // all: what took the name meanwhile (a link above all, which the engine would follow to make
    // the store wherever it leads) is judged below as any start judges it.
    const std::vector<std::uint8_t> image = EmptyStoreImage();
    const platform::NewFileShape shape = StoreShapeIn(declarationsDir);
    if ((image.empty() ? platform::Placed::Failed : platform::PlaceNewFile(file, image, shape)) ==
        platform::Placed::Failed) {
      const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd >= 0) {
        struct stat made {};
        if (::fstat(fd, &made) == 0) {
          madeEmpty = platform::FileId{made.st_dev, made.st_ino};
          if (shape.group != static_cast<gid_t>(-1) && made.st_gid != shape.group &&
              ::fchown(fd, static_cast<uid_t>(-1), shape.group) != 0) {
            // Not a member of the folder's group: the file keeps the one it was made with.
          }
          if (::fchmod(fd, (made.st_mode & 0666) | shape.mode) != 0) {
            // Left as the file-creation mask made it.
          }
        }
        ::close(fd);
      }
    }
  }
  noStore_ = NoStoreAt(file, createDeclarations && agreedNew);
  if (noStore_.what != NoStore::None) return OpenFailure::NoStoreAtName;
  const std::optional<platform::FileId> judged = noStore_.file;
  // Whatever is put at the name from here on is not what was judged: the file looked into and the
  // file opened must each be the one found, or nothing is read as the store nor written.
  const auto changed = [&] {
    std::error_code lec;
    noStore_ = {NoStore::Changed, fs::is_symlink(file, lec) ? fs::read_symlink(file, lec).string() : std::string(), {}};
    return OpenFailure::NoStoreAtName;
  };
  // An empty file would open as a new, empty store and be written into; another program's file
  // would take our tables beside its own. The empty one made just now, still at its name, is the
  // store to fill.
  const bool fillMade = madeEmpty && judged == madeEmpty;
  if (!fillMade) {
    if (JudgedStep()) JudgedStep()(file);
    const Look look = LookInto(file, judged);
    if (look == Look::Changed) return changed();
    if (look == Look::NotOurs) return OpenFailure::NotAStore;
  }
  if (JudgedStep()) JudgedStep()(file);
  const bool opened =
      judged ? declarations_.Open(file, OpenMode::ReadWrite, *judged) : declarations_.Open(file, OpenMode::ReadWrite);
  if (!opened && declarations_.LastOpenRefusal() == ForeignRefusal::Changed) return changed();
  if (!opened || !CreateDeclarationsSchema(declarations_, &recordSetAside_, &indexesSetAside_)) {
    declarations_.Close();
    // The empty file made for the engine to fill, left so, would be refused as no store.
    if (fillMade && ::lstat(file.c_str(), &at) == 0 && S_ISREG(at.st_mode) && at.st_size == 0 &&
        platform::FileId{at.st_dev, at.st_ino} == *madeEmpty)
      ::unlink(file.c_str());
    return OpenFailure::Declarations;
  }
  std::string damaged;
  for (const std::string& table : DamagedDefinitions(declarations_)) damaged += (damaged.empty() ? "" : ", ") + table;
  declarations_.SetDamagedDefinitions(damaged);
  std::string missing;
  for (const std::string& column : MissingColumns(declarations_)) missing += (missing.empty() ? "" : ", ") + column;
  declarations_.SetMissingColumns(missing);
  if (!local_.Open(localDir + kLocalFile, OpenMode::ReadOnly)) return OpenFailure::Local;
  if (!modules_.Open(localDir + kModulesFile, OpenMode::ReadOnly)) return OpenFailure::Modules;
  return OpenFailure::None;
}

void AppDatabases::Close() {
  local_.Close();
  modules_.Close();
  declarations_.Close();
}

}  // namespace db
