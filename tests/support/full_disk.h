// A full disk for the test process, while a qxtest::FullDisk lives: every file the process writes
// stops growing as on a disk without room (at once, or past the room the FullDisk leaves). The database engine's writes fail as its own layer
// fails them on such a disk (SQLITE_FULL), through a layer over the system's files that the
// engine is given before any database opens; any other file (a PDF, a filing file) meets the
// system's own limit on the size of a process's files (EFBIG from write; SIGXFSZ ignored). The
// layer passes everything through while no FullDisk lives.
#pragma once

#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>
#include <cstddef>

namespace qxtest {

namespace full_disk {

// How many bytes a file may hold: none while a FullDisk lives, without bound otherwise.
inline rlim_t& Room() {
  static rlim_t room = RLIM_INFINITY;
  return room;
}

// A file of the layer: the system's file after it.
struct File {
  sqlite3_file base;
  sqlite3_file* real;
};

inline sqlite3_vfs*& System() {
  static sqlite3_vfs* system = nullptr;
  return system;
}

inline sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

inline int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
inline int Read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), out, n, at); }
// What the system's layer answers when write(2) finds no room.
inline int Write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
  return at < 0 || n < 0 || static_cast<rlim_t>(at) + static_cast<rlim_t>(n) > Room()
             ? SQLITE_FULL
             : Real(f)->pMethods->xWrite(Real(f), in, n, at);
}
inline int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
inline int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
inline int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
inline int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
inline int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
inline int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
inline int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
inline int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
inline int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
// The shared-memory and mapping methods of a file whose system methods lack them are never
// called: the engine reads the version of the system's methods (below).
inline int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
inline int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
inline void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
inline int ShmUnmap(sqlite3_file* f, int remove) { return Real(f)->pMethods->xShmUnmap(Real(f), remove); }
// No memory mapping through the layer: every write goes through Write.
inline int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
  *out = nullptr;
  return SQLITE_OK;
}
inline int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

inline const sqlite3_io_methods* Methods(int version) {
  static sqlite3_io_methods methods[3];
  static bool made = false;
  if (!made) {
    for (int v = 1; v <= 3; ++v) {
      sqlite3_io_methods& m = methods[v - 1];
      m = {v, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl,
           SectorSize, DeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
      if (v >= 2) m.xShmMap = ShmMap, m.xShmLock = ShmLock, m.xShmBarrier = ShmBarrier, m.xShmUnmap = ShmUnmap;
      if (v >= 3) m.xFetch = Fetch, m.xUnfetch = Unfetch;
    }
    made = true;
  }
  return &methods[version < 1 ? 0 : version > 3 ? 2 : version - 1];
}

inline int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* f = reinterpret_cast<File*>(file);
  f->base.pMethods = nullptr;
  f->real = reinterpret_cast<sqlite3_file*>(f + 1);
  const int rc = System()->xOpen(System(), name, f->real, flags, outFlags);
  if (f->real->pMethods) f->base.pMethods = Methods(f->real->pMethods->iVersion);
  return rc;
}

// Put in front of the system's layer as the engine's default, before any database opens.
inline bool Install() {
  static sqlite3_vfs layer;
  sqlite3_initialize();
  System() = sqlite3_vfs_find(nullptr);
  if (!System()) return false;
  layer = *System();
  layer.zName = "qx-test-full-disk";
  layer.pNext = nullptr;
  layer.szOsFile = static_cast<int>(sizeof(File)) + System()->szOsFile;
  layer.xOpen = Open;
  return sqlite3_vfs_register(&layer, 1) == SQLITE_OK;
}
inline const bool kInstalled = Install();

}  // namespace full_disk

class FullDisk {
 public:
  FullDisk() : FullDisk(0) {}
  // Room for files of up to `room` bytes: a write past it fails as on a full disk.
  explicit FullDisk(rlim_t room) {
    full_disk::Room() = room;
    previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previousLimit_);
    rlimit limited = previousLimit_;
    limited.rlim_cur = room;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &previousLimit_);
    std::signal(SIGXFSZ, previousSignal_);
    full_disk::Room() = RLIM_INFINITY;
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
  // Whether the engine's files go through the layer (installed before the first database opened).
  static bool Ready() { return full_disk::kInstalled; }

 private:
  rlimit previousLimit_{};
  void (*previousSignal_)(int) = SIG_DFL;
};

}  // namespace qxtest
