// The record a group of files moved together (MoveIntoPlaceTogether) keeps while it moves them,
// and what a later run makes of a record whose run ended before it was done.
//
// Before anything is set aside, the group writes beside its first file a record of its own, whole,
// under a hidden name (".qx-<process>-<random>.group"): for each file, the name it takes, the
// partial file it moves there, what stands at the name and where that will be kept; once all is
// kept, the record is written again with the files kept. The record goes once the group is done
// (moved whole, or put back). A run killed before it is done leaves it behind; the next filing
// into that folder finds it and, once it knows the run has ended, sets the group back: each name
// the group took holds again what stood there, what was kept aside for a name left as it was goes
// (so does what a run killed while it set files aside had kept), and the partial files not moved
// go. A name changed by someone since is never overwritten: what was kept for it stays where it is
// and is named to the user.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/partial_file.h"

namespace platform {

// Which file a file is, whatever its names: its device and number, and its size and the time it
// was last written, which a move leaves as they are; so a number the system gives again to a file
// made since is not taken for the one recorded. All 0 for none.
struct FileIdentity {
  std::uint64_t dev = 0;
  std::uint64_t ino = 0;
  std::uint64_t size = 0;
  std::uint64_t written = 0;  // seconds, as the system counts them
  std::uint64_t writtenNs = 0;
  bool None() const { return dev == 0 && ino == 0; }
  bool operator==(const FileIdentity&) const = default;
};
FileIdentity IdentityOf(const struct stat& st);
// What stands at `path` (never through a link); none when nothing does.
FileIdentity IdentityAt(const std::string& path);

// One file of a group.
struct GroupMember {
  std::string finalPath;    // the name it takes
  std::string partialPath;  // where it is written before it takes the name
  FileIdentity placed;      // the file written
  FileIdentity stood;       // what stood at the name (none: nothing, or a folder)
  std::string keptPath;     // where that was kept while the group moves (empty: nothing kept)
  FileIdentity kept;        // the file kept there (a copy, or a second name of what stood)
};

// The run that moves a group: its process, when that process started (clock ticks after the
// system's start) and which start of the system it ran in.
struct GroupRecord {
  long process = 0;
  std::uint64_t started = 0;
  std::string boot;
  std::vector<GroupMember> members;
};

// A record is text: a heading line "QX-GROUP 1", "process <pid> <started>", "boot <text>", then per
// member "member", "final <text>", "partial <text>", "placed <id>", "stood <id>", "kept <text>",
// "keptfile <id>", "end", an <id> being "<dev> <ino> <size> <written> <writtenNs>"; each line ends with "\n". A <text> is its length
// in bytes, ":" and the bytes themselves, so that a name may hold any byte. Bounded: a record of
// more bytes or members than these is none of ours.
inline constexpr std::size_t kMaxGroupRecordBytes = 64 * 1024;
inline constexpr std::size_t kMaxGroupMembers = 16;
inline constexpr std::string_view kGroupRecordSuffix = ".group";

std::string EncodeGroupRecord(const GroupRecord& record);
std::optional<GroupRecord> DecodeGroupRecord(std::string_view text);

// This run, as a record names it (no members).
GroupRecord ThisRun();

// Writes `record` whole beside its first member's name (made new under a name no one can guess,
// flushed, then given its own name), or in place of the record at `replacing`; that path, or empty
// with errno's code in `*error`.
std::string WriteGroupRecord(const GroupRecord& record, int* error, const std::string& replacing = {});

// What FinishUnendedGroups did in a folder.
struct UnendedGroups {
  // The names set back: each holds again what stood there before its group (nothing, where
  // nothing stood). A name its group never took is not among them.
  std::vector<std::string> setBack;
  // What stood at a name that has changed since, kept where the group had put it aside.
  std::vector<KeptAt> kept;
};

// Sets back what groups whose runs have ended left half moved in `folder`, and clears what groups
// that ended whole left behind. Only records of the user's own are read; a run still going (of
// this system, by its process; of another machine sharing the folder, while its record was
// written less than ten minutes ago) is left alone.
UnendedGroups FinishUnendedGroups(const std::string& folder);

}  // namespace platform
