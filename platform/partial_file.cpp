#include "platform/partial_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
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
  if (dash == std::string_view::npos || Number(middle.substr(dash + 1)) == 0) return 0;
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
  static std::atomic<unsigned> serial{0};
  const std::string folder = FolderOf(finalPath);
  RemoveLeftovers(folder);
  const std::string name = std::string(kPrefix) + std::to_string(::getpid()) + "-" + std::to_string(++serial) + std::string(kSuffix);
  return (fs::path(folder) / name).string();
}

bool MoveIntoPlace(const std::string& partial, const std::string& finalPath, int* error) {
  int e = 0;
  if (!Flush(partial, O_RDONLY)) e = errno ? errno : EIO;
  if (!e && std::rename(partial.c_str(), finalPath.c_str()) != 0) e = errno;
  if (e) {
    std::remove(partial.c_str());
    if (error) *error = e;
    return false;
  }
  Flush(FolderOf(finalPath), O_RDONLY | O_DIRECTORY);  // the rename itself
  return true;
}

}  // namespace platform
