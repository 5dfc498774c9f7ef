// The C library's names are defined here as they are exported, whatever size of file offsets or
// checks of buffers the build asks for.
#undef _FILE_OFFSET_BITS
#undef _FORTIFY_SOURCE
#include "support/file_calls.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string_view>
#include <thread>
#include <utility>

namespace qxtest {
namespace {

// The installed step and the thread whose calls it sees, owned through the pointer in `seam`.
struct Seam {
  std::function<bool(const FileCall&)> step;
  std::thread::id thread;
};
// Null while no step is installed. It is atomic because file calls on other threads read it too,
// if only to find that the step is not theirs.
std::atomic<Seam*> seam{nullptr};
// Set while the step runs, so that a file call made inside it passes straight through instead of
// calling the step again without end.
thread_local bool stepping = false;

// Whether the call `name` on `path` is to be made: the seam's step, on the seam's thread.
bool Made(std::string_view name, const char* path, int flags) {
  Seam* s = seam.load();
  // A null path is let through here because FileCall's string_view cannot be built from a null
  // pointer.
  if (!s || !path || stepping || s->thread != std::this_thread::get_id()) return true;
  stepping = true;
  const bool made = s->step(FileCall{name, path, flags});
  stepping = false;
  // Set only after the step has returned, since the step's own file calls may change errno.
  if (!made) errno = ENXIO;
  return made;
}

}  // namespace

FileCallSeam::FileCallSeam(std::function<bool(const FileCall& call)> step) {
  // Seams do not nest: a new one frees the step installed before it, and the end of either leaves
  // none.
  delete seam.exchange(new Seam{std::move(step), std::this_thread::get_id()});
}
FileCallSeam::~FileCallSeam() { delete seam.exchange(nullptr); }

}  // namespace qxtest

namespace {

template <typename Call>
Call Next(const char* name) {
  // Finds the next definition after this program's own, so forwarding does not recurse. A null
  // result makes the callers fail with ENOSYS.
  return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

// Gives the step an fopen's mode as open flags; the real fopen still gets the mode string. The '+'
// counts wherever it stands: "rb+" gives O_RDWR, "ab" gives O_WRONLY | O_CREAT | O_APPEND.
int OpenFlags(const char* mode) {
  if (!mode || !*mode) return O_RDONLY;
  const bool both = std::string_view(mode).find('+') != std::string_view::npos;
  switch (*mode) {
    case 'w': return (both ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a': return (both ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default: return both ? O_RDWR : O_RDONLY;
  }
}

}  // namespace

// Each call goes to the C library's own once the seam has let it be made.
#define QX_STEPPED_STAT(name, type)                                                      \
  extern "C" int name(const char* path, struct type* out) noexcept {                    \
    static const auto next = Next<int (*)(const char*, struct type*)>(#name);            \
    if (!qxtest::Made(#name[0] == 'l' ? "lstat" : "stat", path, 0)) return -1;           \
    return next ? next(path, out) : (errno = ENOSYS, -1);                                \
  }
// The 64 names are symbols of their own, so each needs a definition to be caught. The step sees
// one name for both: lstat64 starts with 'l' and is reported as "lstat".
QX_STEPPED_STAT(stat, stat)
QX_STEPPED_STAT(stat64, stat64)
QX_STEPPED_STAT(lstat, stat)
QX_STEPPED_STAT(lstat64, stat64)
#undef QX_STEPPED_STAT

#define QX_STEPPED_OPEN(name)                                                            \
  extern "C" int name(const char* path, int flags, ...) {                                \
    static const auto next = Next<int (*)(const char*, int, ...)>(#name);                \
    mode_t mode = 0;                                                                     \
    if (flags & (O_CREAT | O_TMPFILE)) {                                                 \
      va_list rest;                                                                      \
      va_start(rest, flags);                                                             \
      mode = static_cast<mode_t>(va_arg(rest, unsigned));                                \
      va_end(rest);                                                                      \
    }                                                                                    \
    if (!qxtest::Made("open", path, flags)) return -1;                                   \
    return next ? next(path, flags, mode) : (errno = ENOSYS, -1);                        \
  }
QX_STEPPED_OPEN(open)
QX_STEPPED_OPEN(open64)
#undef QX_STEPPED_OPEN

#define QX_STEPPED_FOPEN(name)                                                           \
  extern "C" FILE* name(const char* path, const char* mode) {                            \
    static const auto next = Next<FILE* (*)(const char*, const char*)>(#name);           \
    if (!qxtest::Made("fopen", path, OpenFlags(mode))) return nullptr;                   \
    return next ? next(path, mode) : (errno = ENOSYS, nullptr);                          \
  }
QX_STEPPED_FOPEN(fopen)
QX_STEPPED_FOPEN(fopen64)
#undef QX_STEPPED_FOPEN
