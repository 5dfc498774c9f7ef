#include "platform/partial_file.h"

#include "platform/moved_together.h"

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
#include <optional>
#include <utility>
#include <vector>

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = ".qx-";
constexpr std::string_view kOldFilingPrefix = ".qx-filing-";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::string_view kKeptSuffix = ".kept";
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

// A name beside `finalPath` for what stood there while a group of files replaces it. Not one of
// the partial files' names: what is kept there may be the only copy of that file, which no
// clearing of leftovers removes.
std::string KeptPathFor(const std::string& finalPath) { return OwnNameBeside(finalPath, kKeptSuffix); }

// The folder `path` lies in and its name there: two paths lead to one entry when both agree,
// whatever folders, links or relative roads spell them.
struct Entry {
  dev_t dev = 0;
  ino_t ino = 0;
  std::string name;
  bool operator==(const Entry&) const = default;
};
std::optional<Entry> EntryOf(const std::string& path) {
  struct stat folder {};
  const fs::path p(path);
  if (p.filename().empty() || ::stat(FolderOf(path).c_str(), &folder) != 0) return std::nullopt;
  return Entry{folder.st_dev, folder.st_ino, p.filename().string()};
}

bool Same(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// What stood at a name while a group of files replaces it, to be put back when the group cannot
// be moved whole.
class KeptAside {
 public:
  KeptAside() = default;
  KeptAside(const KeptAside&) = delete;
  KeptAside& operator=(const KeptAside&) = delete;
  ~KeptAside() {
    if (!link_.empty()) ::unlink(link_.c_str());
    if (copy_ >= 0) {
      ::close(copy_);
      ::unlink(copyPath_.c_str());
    }
  }

  // FALSE (errno's code in `*error`) when what stands at `finalPath` cannot be kept. With `named`,
  // it is kept there and nowhere else (a name a group's record has given it already).
  bool Take(const std::string& finalPath, int* error, const std::string& named = {}) {
    struct stat st {};
    if (::lstat(finalPath.c_str(), &st) != 0) {
      if (errno == ENOENT) return true;
      *error = errno;
      return false;
    }
    if (S_ISDIR(st.st_mode)) return true;
    stood_ = IdentityOf(st);
    // A file is copied rather than given a second name, which a folder on a removable disk does
    // not take; one the user may not read still gets one.
    if (S_ISREG(st.st_mode)) {
      if (Copy(finalPath, error, named)) return true;
      if (*error != EACCES) return false;
    }
    for (int attempt = 0; attempt < (named.empty() ? 16 : 1); ++attempt) {
      const std::string name = named.empty() ? KeptPathFor(finalPath) : named;
      if (name.empty()) break;
      // A link stays a link: the second name is the link's own, not its target's.
      if (::linkat(AT_FDCWD, finalPath.c_str(), AT_FDCWD, name.c_str(), 0) == 0) {
        link_ = name;
        return true;
      }
      if (errno != EEXIST) {
        *error = errno;
        return false;
      }
    }
    *error = EIO;
    return false;
  }

  // What stood at the name, where it is kept and the file kept there (none: nothing kept).
  FileIdentity Stood() const { return stood_; }
  const std::string& KeptPath() const { return copy_ >= 0 ? copyPath_ : link_; }
  FileIdentity Kept() const {
    struct stat st {};
    if (copy_ >= 0) return ::fstat(copy_, &st) == 0 ? IdentityOf(st) : FileIdentity{};
    return !link_.empty() && ::lstat(link_.c_str(), &st) == 0 ? IdentityOf(st) : FileIdentity{};
  }

  // Puts what was kept back at `finalPath`, in place of the file `placed` moved there; that file
  // just goes where nothing stood. FALSE when what was kept cannot take its name again: it then
  // stays where it was kept (`*keptAt`), and the file placed goes, so that the name holds nothing
  // of the group.
  bool PutBack(const std::string& finalPath, const struct stat& placed, std::string* keptAt) {
    const auto dropPlaced = [&] {
      struct stat now {};
      if (::lstat(finalPath.c_str(), &now) == 0 && Same(now, placed)) ::unlink(finalPath.c_str());
    };
    if (copy_ >= 0) {
      // Renamed only while the name still holds the copy made: a folder others write to may have
      // something else there by now.
      struct stat mine {}, named {};
      bool back = ::fsync(copy_) == 0 && ::fstat(copy_, &mine) == 0 && ::lstat(copyPath_.c_str(), &named) == 0 &&
                  Same(mine, named) && std::rename(copyPath_.c_str(), finalPath.c_str()) == 0;
      ::close(copy_);
      copy_ = -1;
      if (back) {
        Flush(FolderOf(finalPath), O_RDONLY | O_DIRECTORY);
        return true;
      }
      // The only copy of that file now: never removed.
      *keptAt = std::exchange(copyPath_, {});
      dropPlaced();
      return false;
    }
    if (!link_.empty()) {
      if (std::rename(link_.c_str(), finalPath.c_str()) == 0) {
        link_.clear();
        Flush(FolderOf(finalPath), O_RDONLY | O_DIRECTORY);
        return true;
      }
      *keptAt = std::exchange(link_, {});
      dropPlaced();
      return false;
    }
    dropPlaced();
    return true;
  }

 private:
  bool Copy(const std::string& finalPath, int* error, const std::string& named) {
    const int in = ::open(finalPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (in < 0 || ::fstat(in, &st) != 0) {
      *error = errno;
      if (in >= 0) ::close(in);
      return false;
    }
    // Made new, never through a link, under a name no one can guess.
    int out = -1;
    int e = EIO;
    for (int attempt = 0; out < 0 && attempt < (named.empty() ? 16 : 1); ++attempt) {
      copyPath_ = named.empty() ? KeptPathFor(finalPath) : named;
      if (copyPath_.empty()) break;
      out = ::open(copyPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   static_cast<mode_t>(st.st_mode & 07777));
      e = out < 0 ? errno : 0;
      if (out < 0 && e != EEXIST) break;
    }
    char buffer[1 << 16];
    while (!e) {
      const ssize_t n = ::read(in, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) e = errno;
      if (n <= 0) break;
      for (ssize_t done = 0; !e && done < n;) {
        const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) e = errno;
        else done += w;
      }
    }
    ::close(in);
    // Put back as it was: its permissions (the creation mask had its say on the copy) and times.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (!e && (::fchmod(out, st.st_mode & 07777) != 0 || ::futimens(out, times) != 0)) e = errno;
    // On the disk before any name is taken: it may become the only copy of that file.
    if (!e && ::fsync(out) != 0) e = errno;
    if (e) {
      if (out >= 0) {
        ::close(out);
        ::unlink(copyPath_.c_str());
      }
      copyPath_.clear();
      *error = e;
      return false;
    }
    copy_ = out;
    return true;
  }

  int copy_ = -1;  // the copy of a file, open
  std::string copyPath_;
  std::string link_;
  FileIdentity stood_;
};

}  // namespace

long OwnNameProcess(std::string_view name, std::string_view suffix) {
  if (!name.starts_with(kPrefix) || !name.ends_with(suffix) || name.size() < kPrefix.size() + suffix.size()) return 0;
  std::string_view middle = name.substr(kPrefix.size(), name.size() - kPrefix.size() - suffix.size());
  const std::size_t dash = middle.find('-');
  if (dash == std::string_view::npos || !Drawn(middle.substr(dash + 1))) return 0;
  return Number(middle.substr(0, dash));
}

std::string OwnNameBeside(const std::string& path, std::string_view suffix) {
  std::string random = RandomPart();
  if (!Drawn(random)) return {};
  const std::string name = std::string(kPrefix) + std::to_string(::getpid()) + "-" + random + std::string(suffix);
  return (fs::path(FolderOf(path)) / name).string();
}

long LeftoverProcess(std::string_view name) {
  // Earlier versions named them ".qx-filing-<process>-<count>.tmp".
  if (name.starts_with(kOldFilingPrefix) && name.size() > kOldFilingPrefix.size())
    return OwnNameProcess(std::string(kPrefix) + std::string(name.substr(kOldFilingPrefix.size())), kSuffix);
  return OwnNameProcess(name, kSuffix);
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
  RemoveLeftovers(FolderOf(finalPath));
  return OwnNameBeside(finalPath, kSuffix);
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

bool MoveIntoPlaceTogether(std::span<const Placement> files, int* error, std::vector<KeptAt>* keptAt) {
  int e = 0;
  const auto fail = [&](int why) {
    if (error) *error = why;
    return false;
  };
  // Two of them at one entry, by whatever spelling: the later would take the earlier's place.
  std::vector<std::optional<Entry>> entries;
  for (const Placement& p : files) entries.push_back(EntryOf(p.finalPath));
  for (std::size_t i = 0; i < entries.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (entries[i] && entries[i] == entries[j]) return fail(kSameEntry);
  std::vector<struct stat> placed(files.size());
  for (std::size_t i = 0; i < files.size(); ++i)
    if (files[i].partial->IsOpen()) ::fstat(files[i].partial->Descriptor(), &placed[i]);
  // Two or more files move one after another: a record of the group lies beside them meanwhile,
  // so that a run killed between the moves is set back by the next. It is written before anything
  // is set aside, naming where each file will be kept, so that a run killed while it sets them
  // aside leaves nothing that a later run does not find; once all are kept it is written again
  // with the files kept.
  std::string record;
  GroupRecord group = ThisRun();
  if (files.size() > 1) {
    for (std::size_t i = 0; i < files.size(); ++i) {
      struct stat st {};
      const bool stands = ::lstat(files[i].finalPath.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
      const std::string keptPath = stands ? KeptPathFor(files[i].finalPath) : std::string();
      if (stands && keptPath.empty()) return fail(EIO);
      group.members.push_back({files[i].finalPath, files[i].partial->Path(),
                               files[i].partial->IsOpen() ? IdentityOf(placed[i]) : FileIdentity{},
                               stands ? IdentityOf(st) : FileIdentity{}, keptPath, FileIdentity{}});
    }
    record = WriteGroupRecord(group, &e);
    if (record.empty()) return fail(e);
  }
  const auto dropRecord = [&] {
    if (!record.empty()) ::unlink(record.c_str());
  };
  std::vector<KeptAside> kept(files.size());
  for (std::size_t i = 0; i < files.size(); ++i)
    if (!kept[i].Take(files[i].finalPath, &e, record.empty() ? std::string() : group.members[i].keptPath)) {
      kept.clear();
      dropRecord();
      return fail(e);
    }
  if (!record.empty()) {
    for (std::size_t i = 0; i < files.size(); ++i) {
      group.members[i].stood = kept[i].Stood();
      group.members[i].keptPath = kept[i].KeptPath();
      group.members[i].kept = kept[i].Kept();
    }
    if (WriteGroupRecord(group, &e, record).empty()) {
      kept.clear();
      dropRecord();
      return fail(e);
    }
  }
  // Puts back what stood at the first `moved` names.
  const auto putBack = [&](std::size_t moved) {
    for (std::size_t j = moved; j-- > 0;) {
      std::string where;
      if (!kept[j].PutBack(files[j].finalPath, placed[j], &where) && keptAt)
        keptAt->push_back({files[j].finalPath, where});
    }
    dropRecord();
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    PartialFile& partial = *files[i].partial;
    if (!partial.MoveTo(files[i].finalPath, &e)) {
      putBack(i);
      return fail(e);
    }
    // A name that only the file system takes for another (one that ignores case) shows now: an
    // earlier file's name no longer leads to it.
    for (std::size_t j = 0; j < i; ++j) {
      struct stat now {};
      if (::lstat(files[j].finalPath.c_str(), &now) != 0 || !Same(now, placed[j])) {
        putBack(i + 1);
        return fail(kSameEntry);
      }
    }
  }
  // Done: what was kept aside goes, then the record (a run killed in between leaves a record of
  // a group moved whole, which the next run only clears).
  kept.clear();
  dropRecord();
  return true;
}

}  // namespace platform
