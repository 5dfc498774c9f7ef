// The program's three databases and where their files live.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/db/ado.h"
#include "platform/new_file.h"

namespace db {

// Folder of the shipped data (databases, pictures, help): $QX_RESOURCES_DIR when set, else
// ../resources next to the running executable (a build), else ../share/quildexan (an installed
// copy). Ends with "/".
std::string ShippedDataDir();
// The user's data folder ($XDG_DATA_HOME/quildexan or ~/.local/share/quildexan), created on
// demand. Ends with "/".
std::string UserDataDir();
// The user's configuration folder ($XDG_CONFIG_HOME/quildexan or ~/.config/quildexan), created
// on demand. Ends with "/".
std::string UserConfigDir();

inline constexpr const char* kDeclarationsFile = "DatRed.db";
inline constexpr const char* kLocalFile = "DatLocal.db";
inline constexpr const char* kModulesFile = "MODULO03.db";

// The most declarations the store holds.
inline constexpr int kMaxDeclarations = 50;

// The record of the blocks local copies may hold (VERSIONES) as the program finds it: none; the
// program's own (of an earlier version, without the column naming each stamp's copy, or as made
// now); or one the program cannot use (other columns, constraints or indexes: a damaged store,
// another program's), which would refuse or garble what the program writes.
enum class RecordState { Absent, Earlier, Ours, Foreign };
RecordState VersionsRecord(const CAdoConnection& connection);

// Creates the tables of the declarations database that are missing (DATOSDEC, DATOSFISC,
// CORREGIX, CONTADORES, and VERSIONES where the connection may write); existing tables and rows
// are left alone, but for the record of blocks: an earlier version's gets its new column and
// indexes, and one the program cannot use is set aside under a name of its own (given in
// `setAsideAs`) and made anew with the stamps it held. One that cannot be set aside stays, and
// the store works without a record. Where the connection may write, an index of the program's
// tables that is not the program's own is set aside (its definition kept in the table
// INDICES_APARTADOS, its name given in `indexesSetAside`): it may refuse what the program writes.
bool CreateDeclarationsSchema(CAdoConnection& connection, std::string* setAsideAs = nullptr,
                              std::vector<std::string>* indexesSetAside = nullptr);

// The program's tables of the store open on `connection` whose definition holds what the program
// never puts there and may refuse what it writes: a CHECK constraint, a computed column, or a
// column compared by a collation (or a function) the engine lacks. Nothing is run or written.
std::vector<std::string> DamagedDefinitions(const CAdoConnection& connection);

// The columns ("TABLE.COLUMN") of the program's tables that the store open on `connection` lacks:
// what the program reads and writes there cannot be. Nothing is run or written.
std::vector<std::string> MissingColumns(const CAdoConnection& connection);

// Which of the three failed to open, for the start-up message.
// NotAStore: the declarations file exists but is empty or no store of this program; it is
// left as it was. NoStoreAtName: what stands at the store's name can be no store (see
// NoStoreAt); nothing was made nor opened there.
enum class OpenFailure { None, Declarations, NotAStore, NoStoreAtName, Local, Modules };

// What stands at a store's name that can be no store: a folder; a pipe, a device or a socket; a
// link to nothing, through which no store is ever made; a link to a file that took the name while
// a new store was to be made there (LinkTookName). None: nothing, a file or a link to one.
// Changed: what stands at the name is no longer the file the opening judged there (a file put in
// its place, or a link, between the look and the opening).
enum class NoStore { None, Folder, NotAFile, LinkToNothing, LinkTookName, Changed };
struct NoStoreFound {
  NoStore what = NoStore::None;
  std::string link;  // where a link leads
  // None: the file found at the name (where a link allowed there leads), the one the opening
  // judges and opens.
  std::optional<platform::FileId> file;
};
// The one look at a store's name, before a start asks to make a store there and as it opens or
// makes it. `toBeMade`: the name held nothing when the user agreed to a new store there, so a link
// found now took it meanwhile and leads to what nobody agreed to open as the store.
NoStoreFound NoStoreAt(const std::string& path, bool toBeMade = false);

// Whether an existing file may be opened as the declarations store: not empty, a database of
// the engine, and either without tables yet or holding DATOSDEC. A missing file answers true.
bool LooksLikeDeclarationsStore(const std::string& path);

// Runs `step` with the store's path once its name has been looked at, each time the opening is
// about to read the file found there (to judge it, then to open it): a test puts something at the
// name at that moment. Nothing runs while it is empty.
void OnStoreNameJudged(std::function<void(const std::string& path)> step);

// The three connections the application owns from start-up to shutdown.
class AppDatabases {
 public:
  AppDatabases();
  void SetReporter(ErrorReporter* reporter);

  // Opens `declarationsDir`/DatRed.db, then `localDir`/DatLocal.db and `localDir`/MODULO03.db
  // read-only, in that order; the first failure stops the sequence. With `createDeclarations`
  // a missing DatRed.db (and its folder) is created, and its missing tables in any case;
  // without it a missing file is a failure and nothing is created. The store is made only at its
  // name, as a new file: never through a link nor in place of whatever took the name meanwhile,
  // which is opened as a store or refused as any start would. `agreedNew`: the user agreed to a
  // new store because nothing stood at its name, so a link there now is refused whatever it leads
  // to. Folders end with a separator (they are joined directly).
  OpenFailure Open(const std::string& declarationsDir, const std::string& localDir, bool createDeclarations,
                   bool agreedNew = false);
  // What the last Open found at the store's name when it failed with NoStoreAtName.
  const NoStoreFound& NoStoreFoundAtName() const { return noStore_; }
  // Local, then modules, then declarations.
  void Close();

  // The name the last Open gave a record of blocks it set aside (see CreateDeclarationsSchema);
  // empty when it set none aside.
  const std::string& RecordSetAside() const { return recordSetAside_; }
  // The indexes the last Open set aside (see CreateDeclarationsSchema).
  const std::vector<std::string>& IndexesSetAside() const { return indexesSetAside_; }

  CAdoConnection& Declarations() { return declarations_; }  // DatRed
  CAdoConnection& Local() { return local_; }                // DatLocal
  CAdoConnection& Modules() { return modules_; }            // MODULO03

 private:
  CAdoConnection declarations_;
  CAdoConnection local_;
  CAdoConnection modules_;
  std::string recordSetAside_;
  std::vector<std::string> indexesSetAside_;
  NoStoreFound noStore_;
};

}  // namespace db
