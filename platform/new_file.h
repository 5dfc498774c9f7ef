// A new file that appears at its name whole and already of its group and mode: a lock beside the
// store, a store made in a shared folder, the files the engine keeps beside a store. A kill while
// it is made leaves nothing at its name, and nothing at the name is ever replaced.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>

namespace platform {

// How a file made by PlaceNewFile is to be: its group (-1: the one it is made with) and mode.
// With `widen`, the mode is what the user's file-creation mask gives, with `mode`'s bits added.
struct NewFileShape {
  gid_t group = static_cast<gid_t>(-1);
  mode_t mode = 0600;
  bool widen = false;
};

enum class Placed { Made, Exists, Failed };

// Which file a file is, whatever its names.
struct FileId {
  dev_t dev = 0;
  ino_t ino = 0;
  bool operator==(const FileId&) const = default;
};

// Makes the file `path`, holding `content`, so that it appears at its name whole and already of
// its group and mode: it is written under a name of its own (none where the file system allows)
// and linked in place only if nothing has that name yet (Exists then, and nothing is changed).
// A group the user is not a member of is not given (the file keeps the one it was made with).
// `*made`, when Made: the file placed. Failed leaves errno's code of the step that failed.
Placed PlaceNewFile(const std::string& path, std::span<const std::uint8_t> content, const NewFileShape& shape,
                    FileId* made = nullptr);

}  // namespace platform
