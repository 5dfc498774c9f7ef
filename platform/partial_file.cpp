#include "platform/partial_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = ".qx-";
constexpr std::string_view kOldFilingPrefix = ".qx-filing-";
constexpr std::string_view kSuffix = ".tmp";
// A partial file written to within this time may belong to a copy running elsewhere (a shared
// folder) whose process this machine cannot see.
constexpr auto kQuietFor = std::chrono::minutes(10);

// Digits only, no sign, no leading zero; 0 otherwise.
long Number(std::string_view digits) {
  long value = 0;
  if (digits.empty() || digits.front() == '0') return 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return ec == std::errc() && end == digits.data() + digits.size() ? value : 0;
}

// The part after the process: hex digits, not all zeros (earlier versions wrote a count).
bool Drawn(std::string_view digits) {
  if (digits.empty() || digits.size() > 16) return false;
  bool nonzero = false;
  for (char c : digits) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    nonzero = nonzero || c != '0';
  }
  return nonzero;
}

// 48 bits from the system's random source, as hex; empty when it has none to give.
std::string RandomPart() {
  unsigned char bytes[6];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return {};
    got += static_cast<std::size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (unsigned char b : bytes) {
    text += kHex[b >> 4];
    text += kHex[b & 15];
  }
  return text;
}

bool Alive(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

bool Flush(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool flushed = ::fsync(fd) == 0;
  ::close(fd);
  return flushed;
}

std::string FolderOf(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  return folder.empty() ? std::string(".") : folder.string();
}

}  // namespace

long LeftoverProcess(std::string_view name) {
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return 0;
  std::string_view middle = name.substr(0, name.size() - kSuffix.size());
  middle.remove_prefix(name.starts_with(kOldFilingPrefix) ? kOldFilingPrefix.size() : kPrefix.size());
  const std::size_t dash = middle.find('-');
  if (dash == std::string_view::npos || !Drawn(middle.substr(dash + 1))) return 0;
  return Number(middle.substr(0, dash));
}

int RemoveLeftovers(const std::string& folder) {
  int removed = 0;
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const long pid = LeftoverProcess(name);
    if (pid <= 0 || Alive(pid)) continue;
    struct stat st {};
    // Never through a link, never another user's file.
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    std::error_code timeError;
    const auto written = fs::last_write_time(it->path(), timeError);
    if (timeError || now - written < kQuietFor) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

std::string PartialPathFor(const std::string& finalPath) {
  const std::string folder = FolderOf(finalPath);
  RemoveLeftovers(folder);
  std::string random = RandomPart();
  if (!Drawn(random)) return {};
  const std::string name = std::string(kPrefix) + std::to_string(::getpid()) + "-" + random + std::string(kSuffix);
  return (fs::path(folder) / name).string();
}

PartialFile::PartialFile(const std::string& finalPath, unsigned mode) {
  // A name taken (by chance or by someone who put a link there) is never opened: another is drawn.
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string path = PartialPathFor(finalPath);
    if (path.empty()) {
      error_ = EIO;
      return;
    }
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd_ >= 0) {
      path_ = std::move(path);
      error_ = 0;
      return;
    }
    error_ = errno;
    if (error_ != EEXIST) return;
  }
}

PartialFile::~PartialFile() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(path_.c_str());
}

std::string PartialFile::OpenName() const {
  if (fd_ < 0) return path_;
  const std::string own = "/proc/self/fd/" + std::to_string(fd_);
  struct stat mine {}, named {};
  if (::fstat(fd_, &mine) == 0 && ::stat(own.c_str(), &named) == 0 && mine.st_dev == named.st_dev &&
      mine.st_ino == named.st_ino)
    return own;
  return path_;
}

bool PartialFile::MoveTo(const std::string& finalPath, int* error, Flush flush) {
  if (fd_ < 0) {
    if (error) *error = error_ ? error_ : EBADF;
    return false;
  }
  int e = 0;
  if (flush == Flush::Yes && ::fsync(fd_) != 0) e = errno;
  // What is renamed is the file at the name: it must still be the one made here.
  struct stat mine {}, named {};
  if (!e && (::fstat(fd_, &mine) != 0 || ::lstat(path_.c_str(), &named) != 0 || !S_ISREG(named.st_mode) ||
             mine.st_dev != named.st_dev || mine.st_ino != named.st_ino))
    e = EEXIST;
  if (::close(fd_) != 0 && !e) e = errno;
  fd_ = -1;
  if (e) {
    if (error) *error = e;
    ::unlink(path_.c_str());
    return false;
  }
  return MoveIntoPlace(path_, finalPath, error, flush);
}

std::string ReplacedPath(const std::string& chosen) {
  fs::path p(chosen);
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || st.st_uid != ::geteuid()) return p.string();
    std::error_code ec;
    const fs::path target = fs::read_symlink(p, ec);
    if (ec) return {};
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  return {};
}

bool MoveIntoPlace(const std::string& partial, const std::string& finalPath, int* error, PartialFile::Flush flush) {
  const bool durable = flush == PartialFile::Flush::Yes;
  int e = 0;
  if (durable && !Flush(partial, O_RDONLY | O_NOFOLLOW)) e = errno ? errno : EIO;
  if (!e && std::rename(partial.c_str(), finalPath.c_str()) != 0) e = errno;
  if (e) {
    std::remove(partial.c_str());
    if (error) *error = e;
    return false;
  }
  if (durable) Flush(FolderOf(finalPath), O_RDONLY | O_DIRECTORY);  // the rename itself
  return true;
}

}  // namespace platform
