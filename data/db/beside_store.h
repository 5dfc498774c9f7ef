// The files beside a store: the engine's rollback journal, its write-ahead log and that log's
// index, in a folder a group of users may share. Every connection of the program opens through
// GuardedVfs, which makes those files for the engine and judges the ones it finds there.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>

namespace db {

// The name of the engine's file layer every connection of the program opens through: the
// system's own, with these differences.
// - It never opens a journal of several databases ("super-journal"), which the program never
//   writes and which a rollback journal left beside a file could name to make the engine read and
//   remove any file.
// - The files the engine makes beside a store (its journal, its write-ahead log and that log's
//   index) appear at their names already of the store's group and mode, whatever the folder and
//   the user's file-creation mask: every member of the group can play back what a killed writer
//   left, and a kill while one is made leaves nothing at its name.
// - A file found at one of those names is used, removed or emptied only when it is the store's
//   own: a regular file of one name, not the store itself, and of the kind the engine writes there
//   (empty, or starting as a journal or a log does). Anything else (a second name of the store or
//   of another file, someone's file of another kind) is left as it is, the engine's operation
//   fails, and the file is kept for TakeFileInTheWay.
// - A journal it is done with that another member owns, in a folder that keeps entries for their
//   owners, is emptied where it cannot be removed.
// Null when the engine has no file layer.
const char* GuardedVfs();

// The last file this thread's connections found in the way beside a store (see GuardedVfs), and
// forgets it; empty when none.
std::string TakeFileInTheWay();

// How a file made by PlaceNewFile is to be: its group (-1: the one it is made with) and mode.
// With `widen`, the mode is what the user's file-creation mask gives, with `mode`'s bits added.
struct NewFileShape {
  gid_t group = static_cast<gid_t>(-1);
  mode_t mode = 0600;
  bool widen = false;
};

enum class Placed { Made, Exists, Failed };

// Makes the file `path`, holding `content`, so that it appears at its name whole and already of
// its group and mode: it is written under a name of its own (none where the file system allows)
// and linked in place only if nothing has that name yet (Exists then, and nothing is changed).
// A group the user is not a member of is not given (the file keeps the one it was made with).
Placed PlaceNewFile(const std::string& path, std::span<const std::uint8_t> content, const NewFileShape& shape);

// The shape of a store made in `folder`: where the folder's group may write it, the folder's group
// and read and write for that group, as the lock beside the store gets; elsewhere what the mask
// gives.
NewFileShape StoreShapeIn(const std::string& folder);

}  // namespace db
