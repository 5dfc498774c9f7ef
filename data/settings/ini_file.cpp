#include "data/settings/ini_file.h"

#include "data/util/text.h"
#include "platform/partial_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace settings {

using qxtext::SameName;
using qxtext::Trim;

int LeadingInt(std::string_view text) {
  std::string t(text);
  // strtol stops at the largest long; past an int's range the nearest end is taken, never the
  // low bits (4294967306 would be 10).
  const long value = std::strtol(t.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

IniFile::ReadResult IniFile::ReadFromDisk(const std::string& path, std::string& text) {
  // Through links of the user's own, as the save writes; a link someone else put at the name is
  // no profile of the user's (the save replaces it). Opened without waiting for a writer: a pipe
  // is refused before anything reads from it.
  const std::string target = platform::ReplacedPath(path);
  if (target.empty()) return ReadResult::Failed;
  const int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR || errno == ELOOP ? ReadResult::Missing : ReadResult::Failed;
  struct stat st {};
  ReadResult result = ReadResult::Failed;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    result = ReadResult::Read;
    // As many bytes as the file holds and one more, so that a file that grew after its size was
    // asked is caught as well; more room only while it keeps growing, up to one byte past the
    // bound.
    const std::size_t bound = static_cast<std::size_t>(kMaxBytes) + 1;
    std::string all(std::min(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)), bound - 1) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
      if (got == all.size()) {
        if (all.size() >= bound) break;
        all.resize(std::min(bound, all.size() * 2));
      }
      const ssize_t n = ::read(fd, all.data() + got, all.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) result = ReadResult::Failed;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    all.resize(got);
    if (result == ReadResult::Read && got > kMaxBytes) result = ReadResult::TooLarge;
    if (result == ReadResult::Read) text = std::move(all);
  }
  ::close(fd);
  return result;
}

bool IniFile::Load() {
  lines_.clear();
  crlf_ = false;
  readText_.clear();
  std::string& text = readText_;
  const ReadResult read = reader_(path_, text);
  tooLarge_ = read == ReadResult::TooLarge;
  readFailed_ = read == ReadResult::Failed || tooLarge_;
  read_ = read == ReadResult::Read;
  if (!read_) {
    text.clear();
    return read == ReadResult::Missing;
  }
  std::string section;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    std::string raw = text.substr(pos, end - pos);
    // The first line's end is the file's.
    if (!raw.empty() && raw.back() == '\r') {
      raw.pop_back();
      if (pos == 0) crlf_ = true;
    }
    pos = end + 1;
    std::string t = Trim(raw);
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
      section = Trim(std::string_view(t).substr(1, t.size() - 2));
      lines_.push_back({section, {}, raw, raw});
      continue;
    }
    std::size_t eq = t.find('=');
    if (t.empty() || t[0] == ';' || t[0] == '#' || eq == std::string::npos) {
      lines_.push_back({section, {}, raw, raw});
      continue;
    }
    lines_.push_back(
        {section, Trim(std::string_view(t).substr(0, eq)), Trim(std::string_view(t).substr(eq + 1)), raw});
  }
  return true;
}

bool IniFile::Save() const {
  namespace fs = std::filesystem;
  // What could not be read must not be replaced by what little was.
  if (readFailed_) return false;
  // A link of the user's own stays one and its target is written; a link someone else put there
  // is replaced, never written through.
  const std::string target = platform::ReplacedPath(path_);
  if (target.empty()) return false;
  std::error_code ec;
  if (fs::path(target).has_parent_path()) fs::create_directories(fs::path(target).parent_path(), ec);
  const char* eol = crlf_ ? "\r\n" : "\n";
  std::string text;
  for (const Line& l : lines_) text += (!l.raw.empty() ? l.raw : l.key.empty() ? l.text : l.key + "=" + l.text) + eol;
  struct stat before {};
  const bool existed = ::lstat(target.c_str(), &before) == 0 && S_ISREG(before.st_mode);
  // Every start and end saves the profile; nothing changed is nothing to write.
  if (read_ && text == readText_ && existed) return true;
  // Written beside it under a name of its own, made new (never through a link), and renamed over
  // it with the profile's permissions.
  platform::PartialFile out(target, existed ? (before.st_mode & 07777) : 0666);
  if (!out.IsOpen()) return false;
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(out.Descriptor(), text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  if (existed && ::fchmod(out.Descriptor(), before.st_mode & 07777) != 0) return false;
  return out.MoveTo(target, nullptr, platform::PartialFile::Flush::No);
}

const IniFile::Line* IniFile::Find(std::string_view section, std::string_view key) const {
  for (const Line& l : lines_)
    if (!l.key.empty() && SameName(l.section, section) && SameName(l.key, key)) return &l;
  return nullptr;
}

bool IniFile::Has(std::string_view section, std::string_view key) const { return Find(section, key) != nullptr; }

std::string IniFile::GetString(std::string_view section, std::string_view key, std::string_view fallback) const {
  const Line* l = Find(section, key);
  return l ? l->text : std::string(fallback);
}

int IniFile::GetInt(std::string_view section, std::string_view key, int fallback) const {
  const Line* l = Find(section, key);
  return l ? LeadingInt(l->text) : fallback;
}

void IniFile::SetString(std::string_view section, std::string_view key, std::string_view value) {
  for (Line& l : lines_)
    if (!l.key.empty() && SameName(l.section, section) && SameName(l.key, key)) {
      // An unchanged value keeps its line as the user wrote it.
      if (l.text != value) {
        l.text = std::string(value);
        l.raw.clear();
      }
      return;
    }
  // After the last line of the section, or a new section at the end.
  auto last = lines_.end();
  for (auto it = lines_.begin(); it != lines_.end(); ++it)
    if (SameName(it->section, section)) last = it;
  if (last == lines_.end()) {
    lines_.push_back({std::string(section), {}, std::string("[").append(section).append("]"), {}});
    lines_.push_back({std::string(section), std::string(key), std::string(value), {}});
    return;
  }
  // Keep blank lines that end the section after the new key.
  while (last != lines_.begin() && last->key.empty() && Trim(last->text).empty()) --last;
  lines_.insert(last + 1, {std::string(section), std::string(key), std::string(value), {}});
}

void IniFile::SetInt(std::string_view section, std::string_view key, int value) {
  SetString(section, key, std::to_string(value));
}

}  // namespace settings
