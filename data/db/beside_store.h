// The files beside a store: the engine's rollback journal, its write-ahead log and that log's
// index, in a folder a group of users may share. Every connection of the program opens through
// GuardedVfs, which makes those files for the engine, opens them itself and judges what it opened.
#pragma once

#include <functional>
#include <string>

#include "platform/new_file.h"

namespace db {

// The name of the engine's file layer every connection of the program opens through: the
// system's own, with these differences.
// - It never opens a journal of several databases ("super-journal"), which the program never
//   writes and which a rollback journal left beside a file could name to make the engine read and
//   remove any file.
// - The files the engine keeps beside a store (its journal, its write-ahead log and that log's
//   index) appear at their names already of the store's group and mode, whatever the folder and
//   the user's file-creation mask: every member of the group can play back what a killed writer
//   left, and a kill while one is made leaves nothing at its name.
// - It opens those files itself, never through a link, and judges what it has open before the
//   engine reads or writes a byte of it, the log's index where the engine maps it: a regular file
//   of one name, not the store, the one it made there or one a member made (the user's, or of the
//   store's group or owner, with the store's mode), of the kind the engine writes there (empty, or
//   starting as a journal or a log does). A name found taken is looked at again, never taken for
//   made. Anything else (a second name of the store or of another file, put there before or while
//   the engine works; someone's file of another kind; one this user may not open) is left as it
//   is, the engine's operation fails, and the file is kept for TakeFileInTheWay.
// - A journal it is done with that another member owns, in a folder that keeps entries for their
//   owners, is emptied where it cannot be removed.
// Null when the engine has no file layer.
const char* GuardedVfs();

// Why a file beside a store stopped the engine.
enum class BesideFault {
  NotItsOwn,  // it is not the store's own (another name of a file, another kind of file)
  Unusable,   // this user may not open it (another member's, made for its owner alone)
};
struct StoppingFile {
  std::string path;
  BesideFault why = BesideFault::NotItsOwn;
};

// The last file this thread's connections found in the way beside a store (see GuardedVfs), and
// forgets it; an empty path when none.
StoppingFile TakeFileInTheWay();

// Runs `step` with a file's path each time the layer has looked at the name of a file beside a
// store and is about to make or open the file there: a test puts something at the name at that
// moment. Nothing runs while it is empty.
void OnBesideFileNamed(std::function<void(const std::string& path)> step);

// The shape of a store made in `folder`: where the folder's group may write it, the folder's group
// and read and write for that group, as the lock beside the store gets; elsewhere what the mask
// gives.
platform::NewFileShape StoreShapeIn(const std::string& folder);

}  // namespace db
