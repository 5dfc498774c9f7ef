#include "data/db/beside_store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace db {

namespace {

// The system's own layer, under ours.
sqlite3_vfs* systemVfs = nullptr;

thread_local std::string fileInTheWay;

enum class Kind { Journal, Log, LogIndex };

// How the engine begins a rollback journal and a write-ahead log.
constexpr unsigned char kJournalHead[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr unsigned char kLogHead[2][4] = {{0x37, 0x7f, 0x06, 0x82}, {0x37, 0x7f, 0x06, 0x83}};
constexpr unsigned char kZeros[8] = {};

// Whether `head`, the first `n` bytes of a file (all of them when fewer than 8), begin as a file of
// `kind` the engine writes. An empty file is one of every kind; a journal's header has its magic
// zeroed until its first sync, and again once the engine is done with it in some modes. The
// log's index holds nothing to tell it by.
bool BeginsAs(Kind kind, const unsigned char* head, std::size_t n) {
  if (n == 0 || kind == Kind::LogIndex) return true;
  auto prefix = [&](const unsigned char* magic, std::size_t size) {
    return std::memcmp(head, magic, std::min(n, size)) == 0;
  };
  if (kind == Kind::Journal) return prefix(kJournalHead, 8) || prefix(kZeros, 8);
  return prefix(kLogHead[0], 4) || prefix(kLogHead[1], 4);
}

enum class Found {
  Nothing,   // no file at the name
  Own,       // the store's own file of its kind
  InTheWay,  // anything else: never used, removed or emptied
  Unknown,   // cannot be looked into (another member's, unreadable): left to the engine
};

// What the file open as `fd`, which `named` (its entry's lstat) describes, is beside `store`.
Found Judge(int fd, const struct stat& named, const char* store, Kind kind) {
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
    return Found::Unknown;  // replaced while looked at
  // A second name (of the store itself, of another member's file) would make the engine write
  // into, or cut, what the other name holds.
  if (!S_ISREG(opened.st_mode) || opened.st_nlink != 1) return Found::InTheWay;
  struct stat of {};
  if (store && ::stat(store, &of) == 0 && of.st_dev == opened.st_dev && of.st_ino == opened.st_ino)
    return Found::InTheWay;
  unsigned char head[8] = {};
  const ssize_t n = ::pread(fd, head, sizeof head, 0);
  if (n < 0) return Found::Unknown;
  return BeginsAs(kind, head, static_cast<std::size_t>(n)) ? Found::Own : Found::InTheWay;
}

Found Inspect(const std::string& name, const char* store, Kind kind) {
  struct stat named {};
  if (::lstat(name.c_str(), &named) != 0) return errno == ENOENT ? Found::Nothing : Found::Unknown;
  if (!S_ISREG(named.st_mode) || named.st_nlink != 1) return Found::InTheWay;
  const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Found::Unknown;
  const Found found = Judge(fd, named, store, kind);
  ::close(fd);
  return found;
}

// The kind of file the engine names `name`, and its store's name; false for any other file.
bool BesideStore(std::string_view name, Kind& kind, std::string& store) {
  for (const auto& [suffix, k] : {std::pair{std::string_view("-journal"), Kind::Journal},
                                  std::pair{std::string_view("-wal"), Kind::Log}}) {
    if (name.size() > suffix.size() && name.ends_with(suffix)) {
      kind = k;
      store.assign(name.substr(0, name.size() - suffix.size()));
      return true;
    }
  }
  return false;
}

// Makes the file `name` beside the store `store` for the engine, of the store's group and mode: in
// a shared folder without the set-group bit a file the engine makes would be of its maker's own
// group, and a journal a killed writer leaves there would lock out every other member of the
// store's group (their open must play it back, so they must read and write it). A file made
// meanwhile by another is left to the engine, as is one that cannot be made.
void MakeBesideStore(const std::string& name, const char* store) {
  struct stat of {};
  if (!store || ::stat(store, &of) != 0 || !S_ISREG(of.st_mode)) return;
  PlaceNewFile(name, {}, {of.st_gid, static_cast<mode_t>(of.st_mode & 0666), false});
}

int GuardedOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  if (flags & SQLITE_OPEN_SUPER_JOURNAL) return SQLITE_CANTOPEN;
  // The files the engine keeps beside a store: its rollback journal, its write-ahead log and that
  // log's index (mapped later by the system's layer, not opened here, so judged and made with the
  // log).
  if (name && (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL))) {
    const char* store = sqlite3_filename_database(name);
    const bool log = (flags & SQLITE_OPEN_WAL) != 0;
    const std::pair<std::string, Kind> beside[] = {{name, log ? Kind::Log : Kind::Journal},
                                                    {log && store ? std::string(store) + "-shm" : std::string(),
                                                     Kind::LogIndex}};
    Found found[2] = {Found::Unknown, Found::Unknown};
    for (int i = 0; i < 2; ++i) {
      if (beside[i].first.empty()) continue;
      found[i] = Inspect(beside[i].first, store, beside[i].second);
      if (found[i] == Found::InTheWay) {
        fileInTheWay = beside[i].first;
        return SQLITE_CANTOPEN;
      }
    }
    for (int i = 0; i < 2; ++i)
      if (found[i] == Found::Nothing && (flags & SQLITE_OPEN_CREATE)) MakeBesideStore(beside[i].first, store);
  }
  return systemVfs->xOpen(systemVfs, name, file, flags, outFlags);
}

// A journal (or log) the engine is done with that is not the store's own is left where it is: the
// engine's operation fails and the user is told. One that cannot be removed (another member's, in
// a folder whose sticky bit keeps its entry for its owner) is emptied instead: an empty one is
// never played back, so the transaction it guarded is as committed, or as rolled back, as if
// removed.
int GuardedDelete(sqlite3_vfs*, const char* name, int syncFolder) {
  Kind kind = Kind::Journal;
  std::string store;
  const bool beside = name && BesideStore(name, kind, store);
  if (beside && Inspect(name, store.c_str(), kind) == Found::InTheWay) {
    fileInTheWay = name;
    return SQLITE_IOERR_DELETE;
  }
  const int rc = systemVfs->xDelete(systemVfs, name, syncFolder);
  if (rc == SQLITE_OK || rc == SQLITE_IOERR_DELETE_NOENT || !beside) return rc;
  struct stat entry {};
  if (::lstat(name, &entry) != 0 || !S_ISREG(entry.st_mode) || entry.st_uid == ::geteuid()) return rc;
  const int fd = ::open(name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return rc;
  // Judged again on what is cut: the name may lead elsewhere by now.
  const Found found = Judge(fd, entry, store.c_str(), kind);
  const bool emptied = found == Found::Own && ::ftruncate(fd, 0) == 0 && ::fsync(fd) == 0;
  ::close(fd);
  if (found == Found::InTheWay) fileInTheWay = name;
  return emptied ? SQLITE_OK : rc;
}

// A name beside `path` for a file to be moved onto it, when the file system has no nameless files.
std::string SpareName(const std::string& path) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::minstd_rand pick{std::random_device{}()};
  std::string name = path + ".qx-";
  for (int i = 0; i < 8; ++i) name += kLetters[pick() % (sizeof kLetters - 1)];
  return name;
}

bool WriteAll(int fd, std::span<const std::uint8_t> content) {
  for (std::size_t done = 0; done < content.size();) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return content.empty() || ::fsync(fd) == 0;
}

// Gives the file made at `from` (a name of its own) the name `to`, unless `to` is taken.
Placed MoveInPlace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return Placed::Made;
  if (errno != EINVAL && errno != ENOSYS) {
    const Placed placed = errno == EEXIST ? Placed::Exists : Placed::Failed;
    ::unlink(from.c_str());
    return placed;
  }
  // A file system that cannot rename without replacing: a second name, then the first goes.
  const bool linked = ::link(from.c_str(), to.c_str()) == 0;
  const int error = errno;
  ::unlink(from.c_str());
  return linked ? Placed::Made : error == EEXIST ? Placed::Exists : Placed::Failed;
}

}  // namespace

std::string TakeFileInTheWay() { return std::exchange(fileInTheWay, {}); }

namespace {

// PlaceNewFile, with a file made `nameless` or under a spare name beside the path.
Placed Place(const std::string& path, std::span<const std::uint8_t> content, const NewFileShape& shape, bool nameless) {
  const mode_t made = shape.widen ? 0666 : 0600;
  int fd = -1;
  std::string spare;
  if (nameless) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, made);
  } else {
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
      spare = SpareName(path);
      fd = ::open(spare.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, made);
      if (fd < 0 && errno != EEXIST) break;
    }
  }
  if (fd < 0) return Placed::Failed;
  struct stat st {};
  bool ok = WriteAll(fd, content) && ::fstat(fd, &st) == 0;
  if (ok && shape.group != static_cast<gid_t>(-1) && st.st_gid != shape.group &&
      ::fchown(fd, static_cast<uid_t>(-1), shape.group) != 0) {
    // Not a member of that group: the file keeps the one it was made with.
  }
  ok = ok && ::fchmod(fd, shape.widen ? (st.st_mode & 0666) | shape.mode : shape.mode) == 0;
  Placed placed = Placed::Failed;
  if (!ok) {
    if (!spare.empty()) ::unlink(spare.c_str());
  } else if (!nameless) {
    placed = MoveInPlace(spare, path);
  } else {
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    int linked = ::linkat(AT_FDCWD, self, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
    // Without /proc: the descriptor itself, where the system lets this user link it.
    if (linked != 0 && errno != EEXIST) linked = ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH);
    placed = linked == 0 ? Placed::Made : errno == EEXIST ? Placed::Exists : Placed::Failed;
  }
  ::close(fd);
  return placed;
}

}  // namespace

Placed PlaceNewFile(const std::string& path, std::span<const std::uint8_t> content, const NewFileShape& shape) {
  // Nameless until it is whole and shaped, where the file system has such files and lets them be
  // linked: a kill before leaves nothing anywhere.
  const Placed placed = Place(path, content, shape, true);
  return placed == Placed::Failed ? Place(path, content, shape, false) : placed;
}

NewFileShape StoreShapeIn(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.empty() ? "." : folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_IWGRP))
    return {st.st_gid, S_IRGRP | S_IWGRP, true};
  return {static_cast<gid_t>(-1), 0, true};
}

const char* GuardedVfs() {
  static const char* const name = [] {
    static sqlite3_vfs guarded;
    sqlite3_initialize();
    systemVfs = sqlite3_vfs_find(nullptr);
    if (!systemVfs) return static_cast<const char*>(nullptr);
    // Everything else as the system's own: its methods read nothing of the layer but the data
    // and sizes copied with them.
    guarded = *systemVfs;
    guarded.zName = "qx-guarded";
    guarded.pNext = nullptr;
    guarded.xOpen = GuardedOpen;
    guarded.xDelete = GuardedDelete;
    sqlite3_vfs_register(&guarded, 0);
    return guarded.zName;
  }();
  return name;
}

}  // namespace db
