// The files beside a store: the engine's rollback journal, its write-ahead log and that log's
// index, in a folder a group of users may share. Every connection of the program opens through
// GuardedVfs, which makes the journal and the log for the engine, opens them itself and judges what
// it opened; the log's index it never opens, maps nor locks.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/new_file.h"

struct sqlite3;

namespace db {

// The name of the engine's file layer every connection of the program opens through: the
// system's own, with these differences.
// - It never opens a journal of several databases ("super-journal"), which the program never
//   writes and which a rollback journal left beside a file could name to make the engine read and
//   remove any file.
// - The files the engine keeps beside a store (its journal and its write-ahead log) appear at
//   their names already of the store's group and mode, whatever the folder and the user's
//   file-creation mask: every member of the group can play back what a killed writer left, and a
//   kill while one is made leaves nothing at its name.
// - It opens those files itself, never through a link, and judges what it has open before the
//   engine reads or writes a byte of it: a regular file of one name, not the store, the one it
//   made there or one a member made (the user's, or of the store's group or owner, with the
//   store's mode), of the kind the engine writes there (empty, or starting as a journal or a log
//   does). What it found there is played into the store only when made by someone who may write
//   the store, a log only beside a store whose header says it is kept with one, and a journal
//   only when what it holds can be the store's (its page size, and the store's first page as the
//   journal saved it or left it). A name found taken is looked at again, never taken for made. Anything else (a second
//   name of the store or of another file, put there before or while the engine works; someone's
//   file of another kind; one this user may not open) is left as it is, the engine's operation
//   fails, and the file is kept for TakeFileInTheWay. So is every other way an opening fails.
// - It offers the engine no shared memory: a store in write-ahead mode is read only by a
//   connection that holds it alone (see ReturnToRollbackJournal in the connections), whose
//   engine keeps the log's index in its own memory; any other connection fails on it.
// - A journal it is done with that another member owns, in a folder that keeps entries for their
//   owners, is emptied where it cannot be removed.
// Null when the engine has no file layer.
const char* GuardedVfs();

// Which file the connection `db`, opened through GuardedVfs, has open as its database: the file of
// the descriptor the engine reads and writes. Nothing for another connection or layer.
std::optional<platform::FileId> OpenedStore(sqlite3* db);

// Why a file beside a store, or the store itself, stopped the engine.
enum class BesideFault {
  NotItsOwn,  // it is not the store's own (another name of a file, another kind of file)
  Unusable,   // this user may not open it (another member's, made for its owner alone)
  Gone,       // what stood at its name (or the store) went away or changed while it was opened
  NotMade,    // it could not be made or removed there (a folder closed to the user, a full disk)
  NotPlayed,  // a journal or log made by someone who may not write the store, or a log beside a store
              // its header keeps with the rollback journal: never played into it
  OtherStore,  // a journal whose pages cannot be the store's (another store's, or cut short): never
               // played into it
  // Opened and judged, the system would not read or write it (the store's own file included):
  NoRoom,    // the disk, or the user's quota, had no room for what was written
  IoFailed,  // the disk or the network failed, or the share lost the file (another client removed it)
  // The store itself, which another program switched to write-ahead mode:
  LogInUse,     // another program has it open, so it was not returned to the rollback journal
  LogReadOnly,  // the program may not (or does not) write it or its folder: left so, unread
  LogReturned,  // returned to the rollback journal just now; what met it was not done
};
struct StoppingFile {
  std::string path;
  BesideFault why = BesideFault::NotItsOwn;
};

// The last file this thread's connections found in the way beside a store (see GuardedVfs), and
// forgets it; an empty path when none.
StoppingFile TakeFileInTheWay();

// Runs `step` with a file's path each time the layer has looked at the name of a file beside a
// store and is about to make, open or remove the file there: a test puts something at the name at
// that moment. Nothing runs while it is empty.
void OnBesideFileNamed(std::function<void(const std::string& path)> step);

// The journal or log beside the store at `path` that may not be played into it (see GuardedVfs:
// BesideFault::NotPlayed), looked at before the engine opens the store; an empty path when none.
StoppingFile NotToBePlayed(const std::string& path);

// Whether the store at `path` is in write-ahead mode, as its header says (the engine reads its
// log's index for it), or anything but an empty file stands at its log's name (the engine would
// read that as its log).
bool InWriteAheadMode(const std::string& path);

// Removes the log's index left beside the store at `path` when it is the store's own (a regular
// file of one name, the user's or a member's with the store's mode); anything else stays. Only
// while this process holds the store alone: nobody else is using an index then.
void RemoveLeftIndex(const std::string& path);

// The shape of a store made in `folder`: where the folder's group may write it, the folder's group
// and read and write for that group, as the lock beside the store gets; elsewhere what the mask
// gives.
platform::NewFileShape StoreShapeIn(const std::string& folder);

}  // namespace db
