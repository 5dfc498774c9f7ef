// Connections and recordsets over SQLite with the shape the declaration store, the page tables
// and the lookup lists use: open a table with a filter and a sort, walk its rows, read and write
// typed fields, find forward or backward, delete, and add rows in two steps.
//
// Filters are built from conditions (column, operator, value); every value is a bound
// parameter, so a key holding an apostrophe or a percent sign is stored and found as typed.
// Database errors go to an ErrorReporter and make the operation fail; nothing here ends the
// program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "data/db/beside_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// Column kinds by the type codes of the original provider, derived from the declared type of
// each column (INTEGER, DOUBLE, BOOLEAN, BIGINT, TEXT/VARCHAR, LONGTEXT, BLOB).
enum class FieldType {
  Unknown = 0,
  Integer = 3,
  Double = 5,
  Boolean = 11,
  BigInt = 20,
  VarWChar = 202,
  LongVarWChar = 203,
  LongVarBinary = 205,
};
FieldType FieldTypeFromDeclared(std::string_view declared);

// One error of a failed operation. Engine errors carry a negative number (serious); errors
// found by this layer itself (unknown column, short buffer ...) a positive one.
struct DbError {
  std::string source;
  long number = 0;
  std::string description;
  bool Serious() const { return number < 0; }
  // "%s\nError : %ld\nDescripcion: %s"
  std::string Text() const;
};

// The number of the error a recordset reports for a column the table does not have.
inline constexpr long kUnknownColumn = 7;

class ErrorReporter {
 public:
  virtual ~ErrorReporter() = default;
  // One call per error, in order; the user interface shows each in its own message box. A failure
  // whose cause the program knows (FileInTheWay) is told there alone, never here as well.
  virtual void Report(const DbError& error) = 0;
  // A serious error while writing or deleting a row. The store's transaction has taken the
  // half-written change back; the open declaration keeps its edits for another try.
  virtual void SeriousWriteFailure() {}
  // A file at the name of the store's journal or log (not the store's own, not to be opened by
  // this user, gone meanwhile, or not to be made there: see GuardedVfs), or the store itself in
  // write-ahead mode, stopped an operation (the one just reported, or an opening); what is not the
  // store's own was left as it is.
  virtual void FileInTheWay(const std::string& /*path*/, BesideFault /*why*/) {}
  // The definition of the tables `tables` (their names, comma-separated) of the store at `store`
  // holds what the program never puts there, and refused what was just asked (a constraint, a
  // collation or a computed column the engine lacks); said once at the start as well.
  virtual void DefinitionRefuses(const std::string& store, const std::string& tables) {
    Report({store, 1, "La definición de " + tables + " no es la del programa y rechaza lo que se escribe"});
  }
  // The program's tables of the store at `store` lack the columns `columns` ("TABLE.COLUMN",
  // comma-separated): nothing the program reads or writes there can be.
  virtual void ColumnsMissing(const std::string& store, const std::string& columns) {
    Report({store, 7, "Faltan columnas de la base de datos: " + columns});
  }
};

// Writes every report to standard error; the default until the user interface sets its own.
ErrorReporter& StderrReporter();

// Foreign: a database file the user picked that this program may not have written (last year's
// store): only a regular file of at most kForeignFileBytes, read from a private copy (nothing is
// written beside the user's file; a journal of an unfinished transaction left there is played
// back into the copy, never into the file, so that what was last committed is read), its views
// and triggers never run, the engine's limits tightened, each statement's work
// bounded (kForeignWorkLimit) and the work of all statements together too (kForeignWorkBudget),
// so that a hostile file can neither hang the program nor fill the disk.
enum class OpenMode { ReadWrite, ReadOnly, Create, Foreign };

// Steps of the engine's virtual machine that one statement on a foreign file may run: thousands
// of times what reading a store of declarations takes.
inline constexpr std::uint64_t kForeignWorkLimit = 20'000'000;
// Steps that all statements on a foreign file may run together, from its opening; every
// statement counts at least kStepsPerStatement, and comparing texts one step per byte looked at.
inline constexpr std::uint64_t kForeignWorkBudget = 10 * kForeignWorkLimit;
inline constexpr std::uint64_t kStepsPerStatement = 1000;
// Bytes of a foreign file (and of its write-ahead log) that are read at all.
inline constexpr std::uint64_t kForeignFileBytes = std::uint64_t{256} << 20;

// Why the last Open of a foreign file refused it (Unreadable: the engine could not read it).
enum class ForeignRefusal {
  None,
  NotAFile,  // a folder, a pipe, a device: nothing was read from it
  TooLarge,  // a foreign file over kForeignFileBytes (or the bound set for it)
  Unreadable,
  Unsafe,  // left with a journal that names other files: refused unread
  Changed,  // the file at the name is not the one the caller judged: nothing was read or written
};

// Removes the private copies of foreign files (in the temporary folder) that runs of this user
// left when they were killed; a copy another running copy of the program is reading stays.
// Returns how many went.
int RemoveStaleForeignCopies();

class CAdoConnection {
 public:
  // `name` is the source shown in error reports (for example "DatRed").
  explicit CAdoConnection(std::string name = {});
  virtual ~CAdoConnection();
  CAdoConnection(const CAdoConnection&) = delete;
  CAdoConnection& operator=(const CAdoConnection&) = delete;

  bool Open(const std::string& path, OpenMode mode = OpenMode::ReadWrite);
  // Opens only the file `judged`: anything else found at the name (put there since it was
  // judged, or a link to another file) fails the opening as Changed, before the engine reads or
  // writes a byte of it.
  bool Open(const std::string& path, OpenMode mode, const platform::FileId& judged);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  // Open, but the engine can only read it (the file or its folder is write-protected).
  bool ReadOnly() const;
  // Whether the open database has a table of that name (nothing is reported either way).
  bool HasTable(const std::string& table) const;
  // Whether a transaction is open on it (a Transaction of some caller not yet committed).
  bool InTransaction() const;
  const std::string& Path() const { return path_; }
  const std::string& Name() const { return name_; }
  // The tables whose definition the opening found damaged (comma-separated; empty when none): what
  // the engine refuses for their definition is told as such (ErrorReporter::DefinitionRefuses),
  // never in the engine's words. Forgotten at the next opening.
  void SetDamagedDefinitions(std::string tables) { damagedDefinitions_ = std::move(tables); }
  const std::string& DamagedDefinitions() const { return damagedDefinitions_; }
  // The columns the opening found missing ("TABLE.COLUMN", comma-separated; empty when none): a
  // column unknown to the store is told as their lack (TellMissingColumns), never in the engine's
  // words. Forgotten at the next opening.
  void SetMissingColumns(std::string columns) { missingColumns_ = std::move(columns); }
  const std::string& MissingColumns() const { return missingColumns_; }
  // Tells the missing columns (ErrorReporter::ColumnsMissing); whether any are missing.
  bool TellMissingColumns();
  sqlite3* Handle() const { return db_; }

  // Bounds the work of every statement run from now on: one that runs more than `steps` steps
  // of the engine's virtual machine is stopped and fails (SQLITE_INTERRUPT). Counted in steps,
  // not time, so that the bound holds alike on a fast and a busy machine. 0: no bound.
  void SetWorkLimit(std::uint64_t steps);
  // Bounds the work of all statements from now on together; once spent, every statement stops
  // (SQLITE_INTERRUPT). 0: no bound.
  void SetWorkBudget(std::uint64_t steps);
  // Steps counted against the budget so far.
  std::uint64_t WorkSpent() const { return work_.spent; }
  // Whether a statement was stopped by either bound, or the budget is spent.
  bool WorkLimitReached() const { return work_.stopped; }
  ForeignRefusal LastOpenRefusal() const { return failure_; }
  // The most bytes of a foreign file (with its log and journal) that the next Open reads:
  // kForeignFileBytes unless a caller that expects larger files sets more.
  void SetForeignFileBytes(std::uint64_t bytes) { foreignBytes_ = bytes; }

  void SetReporter(ErrorReporter* reporter) { reporter_ = reporter; }
  ErrorReporter& Reporter() const { return reporter_ ? *reporter_ : StderrReporter(); }

  // Statements written by the program itself (schemas, pragmas); never user text.
  bool Execute(const std::string& sql);

  // Rewrites the open database without its free space, in place: the file keeps its owner, group,
  // mode and links, and the engine's journal makes the rewrite all or nothing. No other file is
  // made beside it but that journal (never through a link), so a folder shared with others is
  // safe; a process that keeps the file open meanwhile reads the rewritten file. One that is
  // reading or writing it at that moment makes it InUse: nothing is changed. The database stays
  // open whatever the outcome.
  enum class CompactResult { Compacted, InUse, Failed };
  CompactResult Compact();

  // Whether the file holds every page its header counts (page_size * page_count bytes): a
  // file cut short reads zeros in place of what it lost. True when the size cannot be known.
  bool FileMatchesPageCount();

  // Reports the engine's current error for `rc`; returns the error reported.
  DbError ReportEngineError(int rc, std::string_view context = {});
  DbError ReportOwnError(long number, const std::string& description);

  // A prepared statement of `sql`, from the connection's cache when one is idle: the same few
  // queries (a row by its key, a page's boxes) run thousands of times, and preparing costs
  // more than running them. Give it back with ReleaseStatement, which resets it and drops its
  // bindings. SQLITE_OK or the engine's code; null on failure.
  int AcquireStatement(const std::string& sql, sqlite3_stmt** statement);
  void ReleaseStatement(sqlite3_stmt* statement);

  // What the program derives from the tables and reads over and over (a page's box definitions,
  // a filing layout), kept under `key`. Every slot is emptied once a write through this
  // connection or another one, or a reopening, may have changed the tables.
  std::shared_ptr<void>& DerivedData(const std::string& key);
  // Counts the writes through this connection that the engine does not count (statements run
  // by Execute); the recordsets' own writes are counted by the engine.
  void NoteWrite() { ++writes_; }
  // The bytes of the values (texts, blocks) the recordsets have read through this connection: what
  // a command costs in reading the file, which may lie across a network.
  std::uint64_t BytesRead() const { return bytesRead_; }
  void NoteRead(std::uint64_t bytes) { bytesRead_ += bytes; }

 private:
  void FinalizeCachedStatements();

  std::string name_;
  std::string path_;
  std::string damagedDefinitions_;
  std::string missingColumns_;
  OpenMode mode_ = OpenMode::ReadWrite;
  sqlite3* db_ = nullptr;
  ErrorReporter* reporter_ = nullptr;
  std::unordered_map<std::string, std::vector<sqlite3_stmt*>> idleStatements_;
  std::size_t idleCount_ = 0;
  std::unordered_map<std::string, std::shared_ptr<void>> derived_;
  struct Stamp {
    sqlite3* handle = nullptr;
    std::uint64_t writes = 0;
    std::int64_t changes = -1;
    std::int64_t dataVersion = -1;
    bool operator==(const Stamp&) const = default;
  } derivedStamp_;
  std::uint64_t writes_ = 0;
  std::uint64_t bytesRead_ = 0;
  struct Work {
    sqlite3* handle = nullptr;
    std::uint64_t limitTicks = 0;  // progress-handler calls allowed per statement; 0: none
    std::uint64_t ticks = 0;
    std::uint64_t budget = 0;  // steps of all statements together; 0: none
    std::uint64_t spent = 0;
    bool stopped = false;
    bool Charge(std::uint64_t steps);
  } work_;
  ForeignRefusal failure_ = ForeignRefusal::None;
  std::optional<platform::FileId> judged_;  // during an Open that names the file it must find
  std::string copyFolder_;  // a foreign file's private copy, removed on Close
  int copyLock_ = -1;       // the copy's folder, held locked while the copy is in use
  std::uint64_t foreignBytes_ = kForeignFileBytes;
  bool CopyForeign(const std::string& path, std::string& copy);
  void RemoveCopy();
  void InstallWorkLimit(sqlite3* handle, std::uint64_t steps);
  void InstallWatch(sqlite3* handle);
  // Passes on the file the layer found in the way beside the store of `handle`, if any; without
  // one, a store another program switched to write-ahead mode, which failed the engine with `rc`,
  // is returned to the rollback journal, and the user told. Whether the user was told anything.
  bool TellFileInTheWay(sqlite3* handle, int rc);
  // Passes on the file the layer found in the way beside `store` (or the store itself); whether
  // there was one.
  bool TellRecordedFile(const std::string& store);
  // Returns the store at `path`, in write-ahead mode, to the rollback journal, and tells what
  // stopped it; `tellReturned`: a store returned is told too (what met it was not done). A
  // connection that only reads leaves it so. Whether it was returned.
  bool CheckInLog(const std::string& path, bool tellReturned);
  // Tells the journal or log beside the store at `path` that may not be played into it
  // (NotToBePlayed); false when there is none.
  bool TellNotToBePlayed(const std::string& path);
  static int OnProgress(void* work);
  static int OnStatementStart(unsigned type, void* work, void* statement, void* sql);
  static int CountedCollation(void* work, int n1, const void* a, int n2, const void* b);
};

// All or nothing over one connection: rolled back unless committed. Nests (savepoints).
class Transaction {
 public:
  explicit Transaction(CAdoConnection& connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  bool Active() const { return active_; }
  bool Commit();
  void Rollback();

 private:
  bool StillOpen() const;
  CAdoConnection& connection_;
  std::string name_;
  bool active_ = false;
};

using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

// Whether two texts are equal as a text condition of Filter::Eq compares them: without their
// trailing blanks and without regard to case.
bool SameText(std::string_view a, std::string_view b);
// The order of texts under that comparison: -1, 0 or 1.
int CompareText(std::string_view a, std::string_view b);

// A row condition. Text comparisons ignore case (including accented Latin letters) and
// trailing blanks, as keys padded to their column width compare equal to the typed name.
class Filter {
 public:
  enum class Op { Eq, Ne, Lt, Le, Gt, Ge, Like, IsNull, Exact, And, Or, True };

  Filter() = default;  // every row
  static Filter Eq(std::string column, Value value) { return Leaf(Op::Eq, std::move(column), std::move(value)); }
  static Filter Ne(std::string column, Value value) { return Leaf(Op::Ne, std::move(column), std::move(value)); }
  static Filter Lt(std::string column, Value value) { return Leaf(Op::Lt, std::move(column), std::move(value)); }
  static Filter Le(std::string column, Value value) { return Leaf(Op::Le, std::move(column), std::move(value)); }
  static Filter Gt(std::string column, Value value) { return Leaf(Op::Gt, std::move(column), std::move(value)); }
  static Filter Ge(std::string column, Value value) { return Leaf(Op::Ge, std::move(column), std::move(value)); }
  static Filter IsNull(std::string column) { return Leaf(Op::IsNull, std::move(column), {}); }
  // A text equal to `text` byte for byte (case and blanks count), as the program writes its own
  // codes: an index on the column serves it, where Eq's comparison reads every row.
  static Filter Exact(std::string column, std::string text) { return Leaf(Op::Exact, std::move(column), std::move(text)); }
  // A pattern in the original syntax: "*" any run of characters, "?" one character; every
  // other character, "%" and "_" included, stands for itself. Case and the accents of vowels
  // are ignored ("ALAVA" is like "Álava").
  static Filter Like(std::string column, std::string_view pattern);
  // Rows whose text begins with `prefix` taken literally ("DESCRIPC like '<name>*'").
  static Filter StartsWith(std::string column, std::string_view prefix);

  Filter operator&&(const Filter& other) const { return Join(Op::And, other); }
  Filter operator||(const Filter& other) const { return Join(Op::Or, other); }

  bool Empty() const { return op_ == Op::True; }
  // SQL text with "?" placeholders, values appended to `binds`; empty on an invalid column name.
  std::optional<std::string> Sql(std::vector<Value>& binds) const;

 private:
  static Filter Leaf(Op op, std::string column, Value value);
  Filter Join(Op op, const Filter& other) const;

  Op op_ = Op::True;
  std::string column_;
  Value value_;
  std::vector<Filter> children_;
};

// True for a plain identifier: letters, digits and "_", not starting with a digit.
bool IsIdentifier(std::string_view name);
// "name" quoted for SQL, or empty when it is not a plain identifier.
std::string QuoteIdentifier(std::string_view name);
// Name with its character at `index` (0-based) replaced by `letter`: "Paginasx" -> "Paginase".
std::string LanguageTableName(std::string_view name, std::size_t index, char letter);
// Message table of a language: "ERRORES" plus the upper-case letter.
std::string MessageTableName(char letter);

// Block sizes of a new row's long-binary default.
inline constexpr std::size_t kForm100BlockBytes = 95208;
inline constexpr std::size_t kForm714BlockBytes = 22024;

class CAdoRecordset {
 public:
  CAdoRecordset();
  virtual ~CAdoRecordset();
  CAdoRecordset(const CAdoRecordset&) = delete;
  CAdoRecordset& operator=(const CAdoRecordset&) = delete;

  // TRUE when the query holds rows, FALSE when it is open and empty or when it failed (the
  // error is reported; IsOpen tells the two apart). `sort` is "COL [ASC|DESC], ..." (brackets
  // around a name allowed); `fields` is "*" or a comma-separated list of columns.
  bool Open(std::string_view table, CAdoConnection* connection, const Filter& filter = {},
            std::string_view sort = {}, std::string_view fields = "*");
  void Close();
  bool IsOpen() const { return open_; }

  bool MoveFirst();
  bool MoveNext();
  bool MovePrevious();
  bool MoveLast();
  bool IsNotAtEnd() const;
  bool IsEOF() const;
  bool IsBOF() const;
  int GetRecordCount() const;
  // 1-based position of the current row, or -1 when none is current.
  int AbsolutePosition() const;

  // From the current row (or from the first / last row with `restart`) in the direction given;
  // TRUE when a matching row became current, else the recordset is past its end (or before its
  // beginning when searching backward).
  bool Find(const Filter& criteria, bool forward = true, bool restart = false);

  FieldType GetFieldType(std::string_view column);
  // Integer, boolean (1/0) and big-integer (low 32 bits) columns; null reads as 0.
  bool GetInt(std::string_view column, std::int32_t& out);
  // Double columns; null reads as 0.0.
  bool GetDouble(std::string_view column, double& out);
  // Text columns (UTF-8): FALSE and an empty text when the value is empty or null.
  bool GetText(std::string_view column, std::string& out);
  // Long-binary columns: the whole value. FALSE when null; TRUE and empty when empty.
  bool GetBlob(std::string_view column, std::vector<std::uint8_t>& out);
  // The same into a caller's block; FALSE (reported) when the stored value does not fit.
  bool GetBlob(std::string_view column, std::span<std::uint8_t> out);
  // Size in bytes of the current row's value (UTF-8 bytes for texts); -1 on failure.
  long GetFieldSize(std::string_view column);
  // "%d", "%f", "-1"/"0" for booleans, the text itself; empty for binaries and on failure.
  std::string GetFieldText(std::string_view column);

  // Writes go to the current row and are saved by Update (or with `update`, at once). A
  // long-binary write takes exactly as many bytes as the stored value already has (the whole
  // given block when the stored value is empty) and fails when the given block is shorter.
  // Long texts are never written (FALSE).
  bool SetInt(std::string_view column, std::int32_t value, bool update = true);
  bool SetDouble(std::string_view column, double value, bool update = true);
  bool SetText(std::string_view column, std::string_view utf8, bool update = true);
  bool SetBlob(std::string_view column, std::span<const std::uint8_t> bytes, bool update = true);
  bool Update();
  bool DeleteCurrent();

  // New rows: PrepareNewRow gives every column its default (a zeroed block for long binaries,
  // empty text for texts, null for numbers); the pairs given replace the columns they name;
  // AppendPendingRow inserts the row, which becomes current.
  void SetDefaultBlockSize(std::size_t bytes) { defaultBlockBytes_ = bytes; }
  bool PrepareNewRow();
  bool AddPendingValue(std::string_view column, std::string_view utf8);
  bool AddPendingInt(std::string_view column, std::int64_t value);
  bool AddPendingBlob(std::string_view column, std::span<const std::uint8_t> bytes);
  bool AppendPendingRow();

 private:
  struct Column {
    std::string name;
    FieldType type = FieldType::Unknown;
  };
  using Cell = std::variant<std::monostate, std::int64_t, double, std::string, std::vector<std::uint8_t>>;

  int ColumnIndex(std::string_view column);
  bool LoadCurrent();
  const Cell* CurrentCell(std::string_view column, int* index = nullptr);
  bool HasCurrent() const;
  bool SetCell(std::string_view column, Cell value, bool update);
  bool FlushEdits();
  void Fail(long number, const std::string& description);
  DbError EngineFail(int rc, std::string_view context);
  void WriteFailed(const DbError& error);

  CAdoConnection* connection_ = nullptr;
  bool open_ = false;
  std::string table_;
  std::vector<Column> columns_;
  std::vector<std::int64_t> keys_;
  std::vector<bool> deleted_;
  long pos_ = 0;  // -1 before the first row, keys_.size() past the last
  bool rowLoaded_ = false;
  std::vector<Cell> row_;
  std::vector<std::pair<int, Cell>> edits_;
  std::size_t defaultBlockBytes_ = kForm100BlockBytes;
  std::optional<std::vector<std::pair<int, Cell>>> pending_;
};

}  // namespace db
