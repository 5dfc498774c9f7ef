#include "platform/moved_together.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeading = "QX-GROUP 1\n";
// A run on another machine that shares the folder cannot be seen from here: its record is taken
// for left behind once nobody has written it for this long (a group moves in moments).
constexpr auto kQuietFor = std::chrono::minutes(10);

void Text(std::string& out, std::string_view key, std::string_view value) {
  out.append(key).append(" ").append(std::to_string(value.size())).append(":").append(value).append("\n");
}
void Identity(std::string& out, std::string_view key, const FileIdentity& id) {
  out.append(key);
  for (const std::uint64_t n : {id.dev, id.ino, id.size, id.written, id.writtenNs}) out.append(" ").append(std::to_string(n));
  out.append("\n");
}

// Reads a record's lines in their order; any step that does not find what it expects fails the
// whole reading.
class Reader {
 public:
  explicit Reader(std::string_view text) : rest_(text) {}
  bool ok() const { return ok_; }
  bool AtEnd() const { return rest_.empty(); }
  bool Next(std::string_view literal) {
    if (!rest_.starts_with(literal)) return false;
    rest_.remove_prefix(literal.size());
    return true;
  }
  void Expect(std::string_view literal) { ok_ = ok_ && Next(literal); }
  std::uint64_t Number() {
    std::uint64_t value = 0;
    if (!ok_) return 0;
    const auto [end, ec] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value);
    const std::size_t used = static_cast<std::size_t>(end - rest_.data());
    // Plain digits: no sign, no leading zero but for 0 itself.
    if (ec != std::errc() || used == 0 || (used > 1 && rest_.front() == '0')) ok_ = false;
    rest_.remove_prefix(used);
    return value;
  }
  std::string Bytes(std::string_view key) {
    Expect(key);
    Expect(" ");
    const std::uint64_t size = Number();
    Expect(":");
    if (!ok_ || size > rest_.size()) {
      ok_ = false;
      return {};
    }
    std::string value(rest_.substr(0, size));
    rest_.remove_prefix(size);
    Expect("\n");
    return value;
  }
  FileIdentity Id(std::string_view key) {
    FileIdentity id;
    Expect(key);
    for (std::uint64_t* n : {&id.dev, &id.ino, &id.size, &id.written, &id.writtenNs}) {
      Expect(" ");
      *n = Number();
    }
    Expect("\n");
    return id;
  }

 private:
  std::string_view rest_;
  bool ok_ = true;
};

// The system's boot id: another after every start of the system. Empty where it cannot be read.
std::string BootId() {
  std::ifstream in("/proc/sys/kernel/random/boot_id");
  std::string id;
  std::getline(in, id);
  return id.size() <= 64 ? id : std::string();
}

// When process `pid` of this system started, in clock ticks after the system's start; nullopt when
// there is no such process.
std::optional<std::uint64_t> StartOf(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string line(std::istreambuf_iterator<char>(in), {});
  // Its name, in parentheses, may hold anything: the fields after it are counted from its end.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::string_view rest = std::string_view(line).substr(close + 1);
  // After the name: state (field 3) ... start time (field 22).
  for (int field = 3; field < 22; ++field) {
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    rest.remove_prefix(std::min(rest.find(' '), rest.size()));
  }
  rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
  std::uint64_t started = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), started);
  if (ec != std::errc() || end == rest.data()) return std::nullopt;
  return started;
}

// Whether the run that wrote `record` (found as `st`) has ended.
bool Ended(const GroupRecord& record, const struct stat& st) {
  if (!record.boot.empty() && record.started != 0 && record.boot == BootId()) {
    const std::optional<std::uint64_t> started = StartOf(record.process);
    return !started || *started != record.started;
  }
  const auto written = std::chrono::system_clock::from_time_t(st.st_mtim.tv_sec);
  return std::chrono::system_clock::now() - written >= kQuietFor;
}

// Removes `path` while it is still `id`.
void RemoveIf(const std::string& path, const FileIdentity& id) {
  if (!id.None() && IdentityAt(path) == id) ::unlink(path.c_str());
}

// A name of the group's own in the folder of `beside`, of process `process`, ending in `suffix`.
bool OwnName(const std::string& path, const std::string& beside, long process, std::string_view suffix) {
  const fs::path p(path);
  return !path.empty() && p.parent_path() == fs::path(beside).parent_path() &&
         OwnNameProcess(p.filename().string(), suffix) == process;
}

// Clears what a group whose run ended while it set its files aside left: nothing has moved, so
// what it kept is a second copy of what stands at each name (the user's own, at the name the record
// gave it); one whose name someone has changed since is all that is left of the earlier file, and
// stays, named.
void FinishSettingAside(const GroupRecord& record, UnendedGroups& done) {
  for (const GroupMember& m : record.members) {
    struct stat st {};
    if (m.keptPath.empty() || ::lstat(m.keptPath.c_str(), &st) != 0) continue;
    // A copy (the user's, plain, of one name), or a second name of what stood.
    const bool copy = S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid();
    if (!copy && !(IdentityOf(st) == m.stood)) continue;
    if (IdentityAt(m.finalPath) == m.stood) ::unlink(m.keptPath.c_str());
    else done.kept.push_back({m.finalPath, m.keptPath});
  }
  for (const GroupMember& m : record.members)
    if (OwnName(m.partialPath, m.finalPath, record.process, ".tmp")) RemoveIf(m.partialPath, m.placed);
}

// Sets back one group whose run ended (or clears what it left when it moved whole).
void Finish(const GroupRecord& record, UnendedGroups& done) {
  // Nothing in a record of ours is followed but the group's own names beside its files.
  for (const GroupMember& m : record.members)
    if (!m.keptPath.empty() && !OwnName(m.keptPath, m.finalPath, record.process, ".kept")) return;
  // Written before anything was set aside, and never again: nothing moved.
  if (std::any_of(record.members.begin(), record.members.end(),
                  [](const GroupMember& m) { return !m.keptPath.empty() && m.kept.None(); })) {
    FinishSettingAside(record, done);
    return;
  }
  bool whole = true;
  for (const GroupMember& m : record.members) whole = whole && IdentityAt(m.finalPath) == m.placed;
  if (whole) {
    for (const GroupMember& m : record.members) RemoveIf(m.keptPath, m.kept);
    return;
  }
  for (const GroupMember& m : record.members) {
    const FileIdentity now = IdentityAt(m.finalPath);
    const bool keptThere = !m.keptPath.empty() && IdentityAt(m.keptPath) == m.kept;
    if (now == m.placed) {
      // Taken by the group: what stood there goes back, or, where nothing stood, the name is freed.
      if (keptThere ? std::rename(m.keptPath.c_str(), m.finalPath.c_str()) == 0
                    : m.keptPath.empty() && ::unlink(m.finalPath.c_str()) == 0) {
        done.setBack.push_back(m.finalPath);
      } else if (keptThere) {
        done.kept.push_back({m.finalPath, m.keptPath});
      }
    } else if (keptThere) {
      // Never taken: what was kept is a second copy of what is still there. A name someone has
      // changed since keeps the new file, and what was kept is all that is left of the old one.
      if (now == m.stood || now == m.kept) {
        ::unlink(m.keptPath.c_str());
      } else {
        done.kept.push_back({m.finalPath, m.keptPath});
      }
    }
    if (OwnName(m.partialPath, m.finalPath, record.process, ".tmp")) RemoveIf(m.partialPath, m.placed);
  }
}

}  // namespace

FileIdentity IdentityOf(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
          static_cast<std::uint64_t>(st.st_size), static_cast<std::uint64_t>(st.st_mtim.tv_sec),
          static_cast<std::uint64_t>(st.st_mtim.tv_nsec)};
}

FileIdentity IdentityAt(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::lstat(path.c_str(), &st) == 0 ? IdentityOf(st) : FileIdentity{};
}

std::string EncodeGroupRecord(const GroupRecord& record) {
  std::string out(kHeading);
  out.append("process ")
      .append(std::to_string(record.process))
      .append(" ")
      .append(std::to_string(record.started))
      .append("\n");
  Text(out, "boot", record.boot);
  for (const GroupMember& m : record.members) {
    out.append("member\n");
    Text(out, "final", m.finalPath);
    Text(out, "partial", m.partialPath);
    Identity(out, "placed", m.placed);
    Identity(out, "stood", m.stood);
    Text(out, "kept", m.keptPath);
    Identity(out, "keptfile", m.kept);
    out.append("end\n");
  }
  return out;
}

std::optional<GroupRecord> DecodeGroupRecord(std::string_view text) {
  if (text.size() > kMaxGroupRecordBytes) return std::nullopt;
  Reader r(text);
  GroupRecord record;
  r.Expect(kHeading);
  r.Expect("process ");
  record.process = static_cast<long>(r.Number());
  r.Expect(" ");
  record.started = r.Number();
  r.Expect("\n");
  record.boot = r.Bytes("boot");
  while (r.ok() && r.Next("member\n")) {
    GroupMember m;
    m.finalPath = r.Bytes("final");
    m.partialPath = r.Bytes("partial");
    m.placed = r.Id("placed");
    m.stood = r.Id("stood");
    m.keptPath = r.Bytes("kept");
    m.kept = r.Id("keptfile");
    r.Expect("end\n");
    record.members.push_back(std::move(m));
    if (record.members.size() > kMaxGroupMembers) return std::nullopt;
  }
  if (!r.ok() || !r.AtEnd() || record.process <= 0) return std::nullopt;
  return record;
}

GroupRecord ThisRun() {
  GroupRecord run;
  run.process = static_cast<long>(::getpid());
  run.boot = BootId();
  run.started = StartOf(run.process).value_or(0);
  return run;
}

std::string WriteGroupRecord(const GroupRecord& record, int* error, const std::string& replacing) {
  if (record.members.empty()) {
    *error = EINVAL;
    return {};
  }
  const std::string path =
      replacing.empty() ? OwnNameBeside(record.members.front().finalPath, kGroupRecordSuffix) : replacing;
  if (path.empty()) {
    *error = EIO;
    return {};
  }
  PartialFile partial(path);
  if (!partial.IsOpen()) {
    *error = partial.Error();
    return {};
  }
  const std::string text = EncodeGroupRecord(record);
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(partial.Descriptor(), text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = n < 0 ? errno : EIO;
      return {};
    }
    done += static_cast<std::size_t>(n);
  }
  return partial.MoveTo(path, error) ? path : std::string();
}

UnendedGroups FinishUnendedGroups(const std::string& folder) {
  UnendedGroups done;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const long process = OwnNameProcess(name, kGroupRecordSuffix);
    if (process <= 0) continue;
    const std::string path = it->path().string();
    // The user's own record, a plain file of one name, of a size a record has.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    std::string text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid() &&
        static_cast<std::uint64_t>(st.st_size) <= kMaxGroupRecordBytes) {
      text.resize(static_cast<std::size_t>(st.st_size));
      std::size_t got = 0;
      while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
      }
      text.resize(got);
    }
    ::close(fd);
    const std::optional<GroupRecord> record = DecodeGroupRecord(text);
    if (!record || record->process != process || !Ended(*record, st)) continue;
    Finish(*record, done);
    RemoveIf(path, IdentityOf(st));
  }
  return done;
}

}  // namespace platform
