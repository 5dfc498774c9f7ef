#include "platform/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <random>
#include <span>
#include <string>

namespace platform {

namespace {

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
    const int error = errno;
    ::unlink(from.c_str());
    errno = error;
    return error == EEXIST ? Placed::Exists : Placed::Failed;
  }
  // A file system that cannot rename without replacing: a second name, then the first goes.
  const bool linked = ::link(from.c_str(), to.c_str()) == 0;
  const int error = errno;
  ::unlink(from.c_str());
  errno = error;
  return linked ? Placed::Made : error == EEXIST ? Placed::Exists : Placed::Failed;
}

// PlaceNewFile, with a file made `nameless` or under a spare name beside the path.
Placed Place(const std::string& path, std::span<const std::uint8_t> content, const NewFileShape& shape, bool nameless,
             FileId* made) {
  const mode_t mode = shape.widen ? 0666 : 0600;
  int fd = -1;
  std::string spare;
  if (nameless) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
  } else {
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
      spare = SpareName(path);
      fd = ::open(spare.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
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
  int error = errno;
  if (!ok) {
    if (!spare.empty()) ::unlink(spare.c_str());
  } else if (!nameless) {
    placed = MoveInPlace(spare, path);
    error = errno;
  } else {
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    int linked = ::linkat(AT_FDCWD, self, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
    // Without /proc: the descriptor itself, where the system lets this user link it.
    if (linked != 0 && errno != EEXIST) linked = ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH);
    error = errno;
    placed = linked == 0 ? Placed::Made : error == EEXIST ? Placed::Exists : Placed::Failed;
  }
  if (placed == Placed::Made && made) *made = {st.st_dev, st.st_ino};
  ::close(fd);
  errno = error;
  return placed;
}

}  // namespace

Placed PlaceNewFile(const std::string& path, std::span<const std::uint8_t> content, const NewFileShape& shape,
                    FileId* made) {
  // Nameless until it is whole and shaped, where the file system has such files and lets them be
  // linked: a kill before leaves nothing anywhere.
  const Placed placed = Place(path, content, shape, true, made);
  return placed == Placed::Failed ? Place(path, content, shape, false, made) : placed;
}

}  // namespace platform
