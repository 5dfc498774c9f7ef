#include "data/db/beside_store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace db {

using platform::FileId;
using platform::Placed;

namespace {

// The system's own layer, under ours.
sqlite3_vfs* systemVfs = nullptr;

// The system layer's own "open", and which file the last one this thread made opened: the store's
// identity is that of the descriptor the engine reads and writes, not of whatever its name leads to
// a moment later.
using OpenCall = int (*)(const char*, int, int);
OpenCall systemOpen = nullptr;
thread_local std::optional<FileId> lastOpened;
// Set while the system's layer opens a store for this thread.
thread_local bool openingStore = false;

// Clears O_NONBLOCK on `fd` where the caller did not ask for it; false when that fails.
bool Blocking(int fd, int asked) {
  if (asked & O_NONBLOCK) return true;
  const int now = ::fcntl(fd, F_GETFL);
  return now != -1 && ::fcntl(fd, F_SETFL, now & ~O_NONBLOCK) == 0;
}

// Every file the engine opens itself: never waited on, and nothing but a regular file, or a folder
// it opens read only to flush it. A pipe put at a name would hold an opening for reading until
// someone writes it (the start, and the lock it holds, with it), and a device may act on being
// opened for reading or writing. The store itself is never opened through a link: the engine
// follows the links of its name before it opens it, so a link found now was put there since.
int GuardedSystemOpen(const char* path, int flags, int mode) {
  const bool store = openingStore;
  const int fd = systemOpen(path, flags | O_NONBLOCK | (store ? O_NOFOLLOW : 0), mode);
  if (fd < 0) return fd;
  struct stat st {};
  const bool stated = ::fstat(fd, &st) == 0;
  const bool usable =
      stated && (S_ISREG(st.st_mode) || (!store && S_ISDIR(st.st_mode) && (flags & O_ACCMODE) == O_RDONLY));
  if (!usable || !Blocking(fd, flags)) {
    const int error = usable ? errno : ENXIO;
    ::close(fd);
    errno = error;
    return -1;
  }
  if (store) lastOpened = FileId{st.st_dev, st.st_ino};
  return fd;
}

thread_local StoppingFile fileInTheWay;

std::function<void(const std::string&)>& NamedStep() {
  static std::function<void(const std::string&)> step;
  return step;
}

void Named(const std::string& path) {
  if (NamedStep()) NamedStep()(path);
}

void Block(const std::string& path, BesideFault why) { fileInTheWay = {path, why}; }

// Why the system would not read or write a file it had open, from the engine's code `rc` and
// errno's `error`; `rc` passed on as it is.
int Refused(const char* path, int rc, int error) {
  const bool full = (rc & 0xFF) == SQLITE_FULL || error == ENOSPC || error == EDQUOT || error == EFBIG;
  Block(path, full ? BesideFault::NoRoom : BesideFault::IoFailed);
  return rc;
}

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

bool Same(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The store a file lies beside: its name, and the file the engine opened under it (unknown where
// another layer stands between).
struct StoreRef {
  const char* path = nullptr;
  bool opened = false;
  FileId id;
  // The system's file the engine has open as the store, when known: the store's header is read
  // through it, as a descriptor of the layer's own on the store, closed, would let go of the
  // engine's locks on it.
  sqlite3_file* file = nullptr;
};

enum class Found {
  Nothing,   // no file at the name
  Own,       // the store's own file of its kind
  InTheWay,  // anything else: never used, removed or emptied
  NotPlayed, // of the kind, but not to be played into the store (BesideFault::NotPlayed)
  OtherStore,  // a journal whose pages cannot be the store's (BesideFault::OtherStore)
  Unusable,  // this user may not open it
};

// Whether the header of the store at `path` says it is kept with a write-ahead log (its versions for
// writing or reading are 2); the file is read as a regular file only, never waited on.
bool HeaderSaysLog(const char* path) {
  constexpr std::size_t kWriteVersion = 18, kReadVersion = 19;
  static constexpr char kMagic[] = "SQLite format 3";
  unsigned char head[kReadVersion + 1] = {};
  const int fd = path ? ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1;
  if (fd < 0) return false;
  struct stat st {};
  const bool read =
      ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::pread(fd, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head);
  ::close(fd);
  return read && std::memcmp(head, kMagic, sizeof kMagic) == 0 && (head[kWriteVersion] == 2 || head[kReadVersion] == 2);
}

// Whether `file`, found beside the store `of` (at `storePath`), is made by someone who may write
// the store: its owner, a member of its group where the group may write it (the file being of that
// group: nobody else can give it the group), anyone where everyone may, or this user where the
// system lets this user write it. A reader's file played into the store would write it.
bool WritersFile(const struct stat& file, const struct stat& of, const char* storePath) {
  if (file.st_uid == of.st_uid || (of.st_mode & S_IWOTH)) return true;
  if ((of.st_mode & S_IWGRP) && file.st_gid == of.st_gid) return true;
  return file.st_uid == ::geteuid() && ::faccessat(AT_FDCWD, storePath, W_OK, AT_EACCESS) == 0;
}

std::uint32_t Big32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// What a store's header (its first 100 bytes) holds that tells it.
constexpr std::size_t kHeaderBytes = 100;
constexpr char kStoreMagic[] = "SQLite format 3";
std::uint32_t PageSizeOf(const unsigned char* header) {
  const std::uint32_t size = (std::uint32_t{header[16]} << 8) | header[17];
  return size == 1 ? 65536 : size;
}

// The header of the store `store`, read through the engine's descriptor where it has one.
bool ReadStoreHeader(const StoreRef& store, unsigned char (&header)[kHeaderBytes]) {
  if (store.file && store.file->pMethods)
    return store.file->pMethods->xRead(store.file, header, kHeaderBytes, 0) == SQLITE_OK;
  const int fd = store.path ? ::open(store.path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1;
  if (fd < 0) return false;
  struct stat st {};
  const bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                    ::pread(fd, header, kHeaderBytes, 0) == static_cast<ssize_t>(kHeaderBytes);
  ::close(fd);
  return read;
}

// Whether the rollback journal open as `fd` (`size` bytes), which the engine would play into the
// store `store`, can be that store's: written as the engine writes it, of the store's page size,
// and from the store as it stood when the transaction began. A transaction writes the store's
// first page only once it has saved it in the journal, so a journal holding it holds the store's
// header of one commit before (or of the same one, not yet written back), and one without it left
// the store's header as it was, counting the pages the journal says the store had. Another store's
// journal would write its pages into this one and cut it to its size. A journal the engine would
// not play (empty, or its header not yet written) is no danger.
bool JournalFitsStore(int fd, off_t size, const StoreRef& store) {
  unsigned char head[28] = {};
  if (::pread(fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head)) return true;
  if (std::memcmp(head, kJournalHead, sizeof kJournalHead) != 0) return true;
  const std::uint32_t records = Big32(head + 8), pages = Big32(head + 16), sector = Big32(head + 20),
                      pageSize = Big32(head + 24);
  unsigned char store1[kHeaderBytes] = {};
  if (!ReadStoreHeader(store, store1) || std::memcmp(store1, kStoreMagic, sizeof kStoreMagic) != 0) return false;
  const auto power = [](std::uint32_t n, std::uint32_t low, std::uint32_t high) {
    return n >= low && n <= high && (n & (n - 1)) == 0;
  };
  if (!power(pageSize, 512, 65536) || !power(sector, 32, 65536) || pageSize != PageSizeOf(store1) || pages == 0)
    return false;
  const off_t record = static_cast<off_t>(pageSize) + 8;
  const off_t whole = size > static_cast<off_t>(sector) ? (size - static_cast<off_t>(sector)) / record : 0;
  const off_t count = records == 0xFFFFFFFFu ? whole : std::min<off_t>(records, whole);
  for (off_t i = 0; i < count; ++i) {
    const off_t at = static_cast<off_t>(sector) + i * record;
    unsigned char number[4] = {};
    if (::pread(fd, number, sizeof number, at) != static_cast<ssize_t>(sizeof number)) return false;
    if (Big32(number) != 1) continue;
    unsigned char saved[kHeaderBytes] = {};
    if (::pread(fd, saved, sizeof saved, at + 4) != static_cast<ssize_t>(sizeof saved)) return false;
    // What no transaction changes: the format, the page size, the room kept per page, the text
    // encoding, the store's own number (see CreateDeclarationsSchema), the maker's mark. The
    // versions of writing and reading change with the mode.
    for (const auto& [from, to] : {std::pair{0, 18}, std::pair{20, 24}, std::pair{44, 48}, std::pair{56, 64},
                                   std::pair{68, 72}})
      if (std::memcmp(saved + from, store1 + from, static_cast<std::size_t>(to - from)) != 0) return false;
    const std::uint32_t before = Big32(saved + 24), now = Big32(store1 + 24);
    if (now != before && now != before + 1) return false;
    // The pages the journal says the store had are those its saved header counted.
    return Big32(saved + 92) != before || Big32(saved + 28) == pages;
  }
  return Big32(store1 + 92) == Big32(store1 + 24) && Big32(store1 + 28) == pages;
}

// What the file open as `fd` is beside `store`: `made` is the file the program made at its name,
// when it did. `toBePlayed`: the engine may play what it holds into the store (not so for a file
// it removes).
Found Judge(int fd, const StoreRef& store, Kind kind, const FileId* made, bool toBePlayed = true) {
  struct stat opened {};
  if (::fstat(fd, &opened) != 0) return Found::Unusable;
  // A second name (of the store itself, of another member's file) would make the engine write
  // into, or cut, what the other name holds.
  if (!S_ISREG(opened.st_mode) || opened.st_nlink != 1) return Found::InTheWay;
  if (store.opened && store.id == FileId{opened.st_dev, opened.st_ino}) return Found::InTheWay;
  struct stat of {};
  const bool storeThere = store.path && ::stat(store.path, &of) == 0;
  if (storeThere && Same(of, opened)) return Found::InTheWay;
  if (made && *made == FileId{opened.st_dev, opened.st_ino}) return Found::Own;
  // Found there: the user's own, or a member's as this layer makes them (of the store's group, or
  // its owner's, with the store's mode).
  const bool member = storeThere && (opened.st_gid == of.st_gid || opened.st_uid == of.st_uid) &&
                      (opened.st_mode & 0666) == (of.st_mode & 0666);
  if (opened.st_uid != ::geteuid() && !member) return Found::InTheWay;
  unsigned char head[8] = {};
  const ssize_t n = ::pread(fd, head, sizeof head, 0);
  if (n < 0) return Found::Unusable;
  if (!BeginsAs(kind, head, static_cast<std::size_t>(n))) return Found::InTheWay;
  // A log beside a store kept with the rollback journal is another store's, or someone's making:
  // the engine would read the store's pages from it.
  if ((storeThere && !WritersFile(opened, of, store.path)) || (kind == Kind::Log && !HeaderSaysLog(store.path)))
    return Found::NotPlayed;
  if (kind == Kind::Journal && toBePlayed && !JournalFitsStore(fd, opened.st_size, store)) return Found::OtherStore;
  return Found::Own;
}

// Why a file judged `found` stops the engine.
BesideFault FaultOfFound(Found found) {
  return found == Found::Unusable     ? BesideFault::Unusable
         : found == Found::NotPlayed  ? BesideFault::NotPlayed
         : found == Found::OtherStore ? BesideFault::OtherStore
                                      : BesideFault::NotItsOwn;
}

// What stands at `name` now, looked at through a descriptor of its own.
Found Inspect(const std::string& name, const StoreRef& store, Kind kind, bool toBePlayed) {
  struct stat named {};
  if (::lstat(name.c_str(), &named) != 0) return errno == ENOENT ? Found::Nothing : Found::Unusable;
  if (!S_ISREG(named.st_mode) || named.st_nlink != 1) return Found::InTheWay;
  const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? Found::Nothing : Found::Unusable;
  struct stat opened {};
  Found found = ::fstat(fd, &opened) == 0 && Same(opened, named) ? Judge(fd, store, kind, nullptr, toBePlayed) : Found::InTheWay;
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
// store's group (their open must play it back, so they must read and write it).
Placed MakeBesideStore(const std::string& name, const char* store, FileId* made) {
  struct stat of {};
  if (!store || ::stat(store, &of) != 0 || !S_ISREG(of.st_mode)) {
    errno = ENOENT;
    return Placed::Failed;
  }
  return platform::PlaceNewFile(name, {}, {of.st_gid, static_cast<mode_t>(of.st_mode & 0666), false}, made);
}

// Opens `name`, beside `store`, as `kind` asks, never through a link: the descriptor, or -1 with
// errno's code. Read only where the user may not write it (`*readOnly`), as the system's layer does.
int OpenNamed(const std::string& name, bool write, bool* readOnly) {
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  *readOnly = !write;
  int fd = ::open(name.c_str(), (write ? O_RDWR : O_RDONLY) | kFlags);
  if (fd < 0 && write && (errno == EACCES || errno == EROFS)) {
    const int refused = errno;
    fd = ::open(name.c_str(), O_RDONLY | kFlags);
    if (fd >= 0) *readOnly = true;
    else errno = refused;
  }
  return fd;
}

// Why making or removing a file failed with errno's `error`: a name or a folder that went away,
// else the folder's or the disk's refusal.
BesideFault WhyNot(int error) { return error == ENOENT || error == ENOTDIR ? BesideFault::Gone : BesideFault::NotMade; }

// A file beside a store opened by `Open`: the one it judged, whatever is put at its name later.
// Made new or found, it is looked at again after each making: a name found taken is no file made.
// The descriptor, or -1 with the engine's code in `*rc` and what stopped it kept for
// TakeFileInTheWay.
int Open(const std::string& name, const StoreRef& store, Kind kind, bool write, bool create, bool* readOnly, int* rc) {
  *rc = SQLITE_CANTOPEN;
  FileId made;
  bool madeHere = false;
  for (int attempt = 0; attempt < 8; ++attempt) {
    Named(name);
    // Nothing but a plain file is opened at all (a device may act on being opened).
    struct stat named {};
    if (::lstat(name.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
      Block(name, BesideFault::NotItsOwn);
      return -1;
    }
    const int fd = OpenNamed(name, write, readOnly);
    if (fd < 0) {
      const int error = errno;
      if (error == ENOENT && create) {
        const Placed placed = MakeBesideStore(name, store.path, &made);
        if (placed == Placed::Failed) {
          // As the system's layer says it: a folder the user may not write keeps the store read
          // only.
          if (errno == EACCES) *rc = SQLITE_READONLY_DIRECTORY;
          Block(name, WhyNot(errno));
          return -1;
        }
        madeHere = placed == Placed::Made;
        continue;
      }
      // Nothing at the name where the engine had just found a file: it went away meanwhile.
      Block(name, error == ENOENT             ? BesideFault::Gone
                  : error == EACCES || error == EPERM ? BesideFault::Unusable
                                                      : BesideFault::NotItsOwn);
      return -1;
    }
    const Found found = Judge(fd, store, kind, madeHere ? &made : nullptr);
    // Opened without waiting on what stood there; judged a regular file, it is read and written
    // as the engine does its own.
    if (found == Found::Own && Blocking(fd, 0)) return fd;
    ::close(fd);
    Block(name, FaultOfFound(found));
    return -1;
  }
  // Whatever stood at the name, or was made there, was gone each time it was to be opened.
  Block(name, BesideFault::Gone);
  return -1;
}

// ---- The journal and the log, read and written through the descriptor judged ----

// Its path follows it, with its terminator, in the room the engine gives a file: a failure on it
// names it.
struct BesideFile {
  sqlite3_file base;
  int fd;
  // Made by this opening: its folder is flushed with its first sync, so that the file's name
  // lasts as long as what it holds.
  bool flushFolder;
};

BesideFile* Beside(sqlite3_file* f) { return reinterpret_cast<BesideFile*>(f); }
char* PathOf(BesideFile* b) { return reinterpret_cast<char*>(b + 1); }
char* PathOf(sqlite3_file* f) { return PathOf(Beside(f)); }

// The longest ending the engine puts after a store's name for a file beside it.
constexpr std::size_t kLongestSuffix = sizeof("-journal") - 1;

int BesideClose(sqlite3_file* f) {
  ::close(Beside(f)->fd);
  f->pMethods = nullptr;
  return SQLITE_OK;
}

int BesideRead(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
  auto* bytes = static_cast<char*>(out);
  int got = 0;
  while (got < n) {
    const ssize_t r = ::pread(Beside(f)->fd, bytes + got, static_cast<std::size_t>(n - got), at + got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return Refused(PathOf(f), SQLITE_IOERR_READ, errno);
    if (r == 0) break;
    got += static_cast<int>(r);
  }
  if (got == n) return SQLITE_OK;
  // A file shorter than asked for is no failure: the engine reads past a journal's end as its end.
  std::memset(bytes + got, 0, static_cast<std::size_t>(n - got));
  return SQLITE_IOERR_SHORT_READ;
}

int BesideWrite(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
  const auto* bytes = static_cast<const char*>(in);
  int done = 0;
  while (done < n) {
    const ssize_t w = ::pwrite(Beside(f)->fd, bytes + done, static_cast<std::size_t>(n - done), at + done);
    if (w < 0 && errno == EINTR) continue;
    // A disk or a quota without room, or a file grown past what the process may write.
    if (w <= 0) {
      const int error = w == 0 ? ENOSPC : errno;
      return Refused(PathOf(f), error == ENOSPC || error == EDQUOT || error == EFBIG ? SQLITE_FULL : SQLITE_IOERR_WRITE,
                     error);
    }
    done += static_cast<int>(w);
  }
  return SQLITE_OK;
}

int BesideTruncate(sqlite3_file* f, sqlite3_int64 size) {
  return ::ftruncate(Beside(f)->fd, static_cast<off_t>(size)) == 0 ? SQLITE_OK
                                                                     : Refused(PathOf(f), SQLITE_IOERR_TRUNCATE, errno);
}

int BesideSync(sqlite3_file* f, int flags) {
  BesideFile* b = Beside(f);
  const int synced = (flags & SQLITE_SYNC_DATAONLY) ? ::fdatasync(b->fd) : ::fsync(b->fd);
  if (synced != 0) return Refused(PathOf(b), SQLITE_IOERR_FSYNC, errno);
  if (b->flushFolder) {
    b->flushFolder = false;
    const std::string_view path(PathOf(b));
    const std::size_t slash = path.rfind('/');
    const std::string folder(slash == std::string_view::npos ? "." : slash == 0 ? "/" : path.substr(0, slash));
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  return SQLITE_OK;
}

int BesideFileSize(sqlite3_file* f, sqlite3_int64* size) {
  struct stat st {};
  if (::fstat(Beside(f)->fd, &st) != 0) return Refused(PathOf(f), SQLITE_IOERR_FSTAT, errno);
  *size = st.st_size;
  return SQLITE_OK;
}

// No locks on a journal or a log: the engine locks the store.
int BesideLock(sqlite3_file*, int) { return SQLITE_OK; }
int BesideCheckReserved(sqlite3_file*, int* out) {
  *out = 0;
  return SQLITE_OK;
}
int BesideControl(sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; }
// As the system's layer answers for a file on an ordinary disk.
int BesideSectorSize(sqlite3_file*) { return 4096; }
int BesideCharacteristics(sqlite3_file*) { return SQLITE_IOCAP_POWERSAFE_OVERWRITE; }

const sqlite3_io_methods kBesideMethods = {
    1,          BesideClose, BesideRead,          BesideWrite,       BesideTruncate, BesideSync, BesideFileSize,
    BesideLock, BesideLock,  BesideCheckReserved, BesideControl,     BesideSectorSize, BesideCharacteristics,
    nullptr,    nullptr,     nullptr,             nullptr,           nullptr,        nullptr};

// ---- The store: the system's file, known by the layer ----

struct MainFile {
  sqlite3_file base;
  sqlite3_file* system;  // the system's file, after this one
  const char* name = nullptr;  // the engine's, kept until the file is closed
  bool known = false;
  FileId id;
};

constexpr std::size_t kSystemOffset = (sizeof(MainFile) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                                      alignof(std::max_align_t);

MainFile* Main(sqlite3_file* f) { return reinterpret_cast<MainFile*>(f); }
sqlite3_file* System(sqlite3_file* f) { return Main(f)->system; }

int MainClose(sqlite3_file* f) {
  MainFile* m = Main(f);
  sqlite3_file* system = m->system;
  const int rc = system->pMethods ? system->pMethods->xClose(system) : SQLITE_OK;
  m->~MainFile();
  f->pMethods = nullptr;
  return rc;
}

// The store's own file refusing a read or a write names the store; reading past its end (a new
// store) is no failure.
int Checked(sqlite3_file* f, int rc) {
  const int error = errno;
  if (rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ || !Main(f)->name) return rc;
  if ((rc & 0xFF) != SQLITE_FULL && (rc & 0xFF) != SQLITE_IOERR) return rc;
  return Refused(Main(f)->name, rc, error);
}

int MainRead(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
  return Checked(f, System(f)->pMethods->xRead(System(f), out, n, at));
}
int MainWrite(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
  return Checked(f, System(f)->pMethods->xWrite(System(f), in, n, at));
}
int MainTruncate(sqlite3_file* f, sqlite3_int64 size) {
  return Checked(f, System(f)->pMethods->xTruncate(System(f), size));
}
int MainSync(sqlite3_file* f, int flags) { return Checked(f, System(f)->pMethods->xSync(System(f), flags)); }
int MainFileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Checked(f, System(f)->pMethods->xFileSize(System(f), size));
}
int MainLock(sqlite3_file* f, int level) { return System(f)->pMethods->xLock(System(f), level); }
int MainUnlock(sqlite3_file* f, int level) { return System(f)->pMethods->xUnlock(System(f), level); }
int MainCheckReserved(sqlite3_file* f, int* out) { return System(f)->pMethods->xCheckReservedLock(System(f), out); }
int MainControl(sqlite3_file* f, int op, void* arg) { return System(f)->pMethods->xFileControl(System(f), op, arg); }
int MainSectorSize(sqlite3_file* f) { return System(f)->pMethods->xSectorSize(System(f)); }
int MainCharacteristics(sqlite3_file* f) { return System(f)->pMethods->xDeviceCharacteristics(System(f)); }
int MainFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
  const sqlite3_io_methods* s = System(f)->pMethods;
  if (s->iVersion < 3 || !s->xFetch) {
    *out = nullptr;
    return SQLITE_OK;
  }
  return s->xFetch(System(f), at, n, out);
}
int MainUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
  const sqlite3_io_methods* s = System(f)->pMethods;
  return s->iVersion < 3 || !s->xUnfetch ? SQLITE_OK : s->xUnfetch(System(f), at, p);
}

// No shared memory: the engine reads a log only where it holds the store alone, its index then in
// its own memory (a connection sharing the store fails on a log rather than read it unguarded).
const sqlite3_io_methods kMainMethods = {
    3,           MainClose,     MainRead,       MainWrite,     MainTruncate,     MainSync,
    MainFileSize, MainLock,     MainUnlock,     MainCheckReserved, MainControl,  MainSectorSize,
    MainCharacteristics, nullptr, nullptr,      nullptr,       nullptr,          MainFetch,
    MainUnfetch};

// The store the journal or log `name` (as the engine hands it to the layer) lies beside.
StoreRef StoreOf(const char* name) {
  StoreRef store;
  store.path = sqlite3_filename_database(name);
  if (sqlite3_file* main = sqlite3_database_file_object(name); main && main->pMethods == &kMainMethods) {
    store.opened = Main(main)->known;
    store.id = Main(main)->id;
    store.file = System(main);
  }
  return store;
}

int GuardedOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  file->pMethods = nullptr;
  if (flags & SQLITE_OPEN_SUPER_JOURNAL) return SQLITE_CANTOPEN;
  // The files the engine keeps beside a store: its rollback journal and its write-ahead log are
  // opened here.
  if (name && (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL))) {
    const StoreRef store = StoreOf(name);
    const std::string path(name);
    const bool write = (flags & SQLITE_OPEN_READWRITE) != 0;
    bool readOnly = false;
    int rc = SQLITE_CANTOPEN;
    const int fd = Open(path, store, (flags & SQLITE_OPEN_WAL) ? Kind::Log : Kind::Journal, write,
                        write && (flags & SQLITE_OPEN_CREATE), &readOnly, &rc);
    if (fd < 0) return rc;
    if (path.size() > static_cast<std::size_t>(systemVfs->mxPathname) + kLongestSuffix) {
      ::close(fd);
      Block(path, BesideFault::NotMade);
      return SQLITE_CANTOPEN;
    }
    auto* b = Beside(file);
    b->fd = fd;
    b->flushFolder = (flags & SQLITE_OPEN_CREATE) != 0;
    std::memcpy(PathOf(b), path.c_str(), path.size() + 1);
    file->pMethods = &kBesideMethods;
    if (outFlags)
      *outFlags = readOnly ? (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY : flags;
    return SQLITE_OK;
  }
  if (!name || !(flags & SQLITE_OPEN_MAIN_DB)) return systemVfs->xOpen(systemVfs, name, file, flags, outFlags);
  auto* m = new (file) MainFile();
  m->system = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kSystemOffset);
  m->system->pMethods = nullptr;
  lastOpened.reset();
  openingStore = true;
  const int rc = systemVfs->xOpen(systemVfs, name, m->system, flags, outFlags);
  openingStore = false;
  if (rc != SQLITE_OK || !m->system->pMethods) {
    if (m->system->pMethods) m->system->pMethods->xClose(m->system);
    m->~MainFile();
    file->pMethods = nullptr;
    return rc == SQLITE_OK ? SQLITE_CANTOPEN : rc;
  }
  m->name = name;
  struct stat st {};
  if (lastOpened) {
    m->known = true;
    m->id = *lastOpened;
  } else if (::stat(name, &st) == 0) {
    // The system layer reused a descriptor it had open on the file its name leads to.
    m->known = true;
    m->id = {st.st_dev, st.st_ino};
  }
  file->pMethods = &kMainMethods;
  return SQLITE_OK;
}

// A journal (or log) the engine is done with that is not the store's own is left where it is: the
// engine's operation fails and the user is told. One that cannot be removed (another member's, in
// a folder whose sticky bit keeps its entry for its owner) is emptied instead: an empty one is
// never played back, so the transaction it guarded is as committed, or as rolled back, as if
// removed. One someone else removed meanwhile is removed: the engine has read and written it
// through what it had open, and nothing is left at its name to be played back, as the removal
// wants (a save, a compaction, whose store was written whole, is done, and said so).
int GuardedDelete(sqlite3_vfs*, const char* name, int syncFolder) {
  Kind kind = Kind::Journal;
  std::string storeName;
  const bool beside = name && BesideStore(name, kind, storeName);
  const StoreRef store{storeName.c_str(), false, {}, nullptr};
  if (beside) {
    Named(name);
    const Found found = Inspect(name, store, kind, false);
    if (found == Found::InTheWay || found == Found::Unusable || found == Found::NotPlayed) {
      Block(name, FaultOfFound(found));
      return SQLITE_IOERR_DELETE;
    }
  }
  const int rc = systemVfs->xDelete(systemVfs, name, syncFolder);
  const int error = errno;
  if (beside && rc == SQLITE_IOERR_DELETE_NOENT) return SQLITE_OK;
  if (rc == SQLITE_OK || rc == SQLITE_IOERR_DELETE_NOENT || !beside) return rc;
  struct stat entry {};
  if (::lstat(name, &entry) != 0 || !S_ISREG(entry.st_mode)) {
    // What was judged at the name is not there any more.
    Block(name, BesideFault::Gone);
    return rc;
  }
  if (entry.st_uid == ::geteuid()) {
    // The user's own: the folder keeps it.
    Block(name, WhyNot(error));
    return rc;
  }
  const int fd = ::open(name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    Block(name, errno == ENOENT ? BesideFault::Gone : BesideFault::Unusable);
    return rc;
  }
  // Judged again on what is cut: the name may lead elsewhere by now.
  struct stat opened {};
  const Found found = ::fstat(fd, &opened) == 0 && Same(opened, entry) ? Judge(fd, store, kind, nullptr, false) : Found::InTheWay;
  const bool emptied = found == Found::Own && ::ftruncate(fd, 0) == 0 && ::fsync(fd) == 0;
  ::close(fd);
  if (found != Found::Own) Block(name, FaultOfFound(found));
  else if (!emptied) Block(name, BesideFault::NotMade);
  return emptied ? SQLITE_OK : rc;
}

}  // namespace

StoppingFile TakeFileInTheWay() { return std::exchange(fileInTheWay, {}); }

void OnBesideFileNamed(std::function<void(const std::string& path)> step) { NamedStep() = std::move(step); }

StoppingFile NotToBePlayed(const std::string& path) {
  const StoreRef store{path.c_str(), false, {}, nullptr};
  for (const auto& [suffix, kind] : {std::pair{"-journal", Kind::Journal}, std::pair{"-wal", Kind::Log}}) {
    const std::string name = path + suffix;
    // An empty log is never read (the engine takes it for none).
    struct stat named {};
    if (::lstat(name.c_str(), &named) != 0 || (kind == Kind::Log && S_ISREG(named.st_mode) && named.st_size == 0)) continue;
    const Found found = Inspect(name, store, kind, true);
    if (found == Found::NotPlayed || found == Found::OtherStore) return {name, FaultOfFound(found)};
  }
  return {};
}

bool InWriteAheadMode(const std::string& path) {
  if (HeaderSaysLog(path.c_str())) return true;
  struct stat log {};
  return ::lstat((path + "-wal").c_str(), &log) == 0 && !(S_ISREG(log.st_mode) && log.st_size == 0);
}

void RemoveLeftIndex(const std::string& path) {
  const std::string name = path + "-shm";
  Named(name);
  struct stat named {};
  if (::lstat(name.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return;
  const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  // Removed only while its name still leads to the file judged.
  struct stat opened {}, again {};
  if (::fstat(fd, &opened) == 0 && Same(opened, named) &&
      Judge(fd, StoreRef{path.c_str(), false, {}, nullptr}, Kind::LogIndex, nullptr) == Found::Own &&
      ::lstat(name.c_str(), &again) == 0 && Same(again, opened))
    ::unlink(name.c_str());
  ::close(fd);
}

platform::NewFileShape StoreShapeIn(const std::string& folder) {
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
    // and sizes copied with them. A file of the layer is the store's (with the system's after
    // it), or a journal's or a log's (with its path after it).
    guarded = *systemVfs;
    guarded.zName = "qx-guarded";
    guarded.pNext = nullptr;
    guarded.szOsFile = static_cast<int>(
        std::max(kSystemOffset + static_cast<std::size_t>(systemVfs->szOsFile),
                 sizeof(BesideFile) + static_cast<std::size_t>(systemVfs->mxPathname) + kLongestSuffix + 1));
    guarded.xOpen = GuardedOpen;
    guarded.xDelete = GuardedDelete;
    if (systemVfs->iVersion >= 3 && systemVfs->xGetSystemCall && systemVfs->xSetSystemCall) {
      systemOpen = reinterpret_cast<OpenCall>(systemVfs->xGetSystemCall(systemVfs, "open"));
      if (systemOpen &&
          systemVfs->xSetSystemCall(systemVfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(GuardedSystemOpen)) != SQLITE_OK)
        systemOpen = nullptr;
    }
    sqlite3_vfs_register(&guarded, 0);
    return guarded.zName;
  }();
  return name;
}

std::optional<FileId> OpenedStore(sqlite3* db) {
  sqlite3_file* file = nullptr;
  if (!db || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      file->pMethods != &kMainMethods || !Main(file)->known)
    return std::nullopt;
  return Main(file)->id;
}

}  // namespace db
