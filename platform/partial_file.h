// Files written beside their final name and moved into place only when whole (a filing file, an
// exported declaration, a printed PDF): an interrupted or failed write leaves the file that was
// there. The file being written has a short hidden name of the program's own in the same folder
// (".qx-<process>-<random>.tmp"), so that a chosen name of any legal length still has room beside
// it; what a killed run left is removed the next time the program writes in that folder.
//
// The folder may be one others can write to: the partial file is made new by the program itself
// (never an existing file, never through a link) under a name no one can guess, written through
// what made it, and renamed over the final name (a link put there is replaced, not followed).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A name to write in place of `finalPath`, in its folder, that no one can guess; the folder's
// leftovers go first. Nothing is made: PartialFile makes it.
std::string PartialPathFor(const std::string& finalPath);

// A partial file for `finalPath`, made new and exclusively (another name is drawn when one is
// taken). Removed again when destroyed unless moved into place.
class PartialFile {
 public:
  // `mode` as for open(2): the user's file-creation mask still applies.
  explicit PartialFile(const std::string& finalPath, unsigned mode = 0666);
  ~PartialFile();
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int Error() const { return error_; }  // errno's code when it could not be made
  int Descriptor() const { return fd_; }
  const std::string& Path() const { return path_; }
  // A name that opens this very file, whatever is put at Path() meanwhile: for writers that
  // open the file by name themselves. Path() where the system offers no such name.
  std::string OpenName() const;
  // As MoveIntoPlace, and only while Path() is still this file; closed either way.
  // `Flush::No`: renamed without waiting for the disk (a file rewritten often and cheaply
  // recovered, the settings profile).
  enum class Flush { Yes, No };
  bool MoveTo(const std::string& finalPath, int* error = nullptr, Flush flush = Flush::Yes);

 private:
  int fd_ = -1;
  int error_ = 0;
  std::string path_;
};

// The file a write to `chosen` replaces: through links of the user's own to what they lead to
// (the link stays); a link someone else made is itself replaced. Empty when the links go round.
std::string ReplacedPath(const std::string& chosen);

// Makes the whole file `partial` the one at `finalPath`: flushed to the disk, renamed over it,
// the rename flushed. FALSE (with errno's code in `*error`) when any step fails; `partial` is
// then removed and `finalPath` left as it was.
bool MoveIntoPlace(const std::string& partial, const std::string& finalPath, int* error = nullptr,
                   PartialFile::Flush flush = PartialFile::Flush::Yes);

// A partial file, whole, and the name it is to take.
struct Placement {
  PartialFile* partial;
  std::string finalPath;
};

// `*error` of MoveIntoPlaceTogether when two of its files lead to one entry of a folder (one name
// spelt two ways, through a link to a folder or a relative road, or told apart only by case where
// the file system does not): the later would take the earlier's place. Never one of errno's codes.
inline constexpr int kSameEntry = -1;

// Where the file that stood at `finalPath` was left when it could not be put back.
struct KeptAt {
  std::string finalPath;
  std::string keptPath;
};

// Moves every partial file of `files` into place, or none: files that belong together (a pair
// where one relies on the other) are never left half replaced, and two of them never take one
// entry. What stood at each name is kept aside first (a file copied, anything else given a second
// name; nothing for a folder, which no file replaces) under a name of its own beside it, and put
// back when a later file cannot take its name. FALSE (errno's code, or kSameEntry, in `*error`)
// when not all of them could; the partial files not moved stay their owners' to remove. What could
// not be put back (the folder refusing that rename too) is never removed: it stays where it was
// kept, listed in `*keptAt`, and the file moved to its name goes. While two or more move, a record
// of the group lies beside the first (platform/moved_together.h), so that a run killed between
// the moves leaves what the next run sets back (FinishUnendedGroups).
bool MoveIntoPlaceTogether(std::span<const Placement> files, int* error = nullptr,
                           std::vector<KeptAt>* keptAt = nullptr);

// Removes from `folder` what runs that were killed left: regular files of the user named as the
// program names its partial files (".qx-filing-<process>-<n>.tmp" of earlier versions too), whose
// process has ended and which nobody has written to for a while. Returns how many went. What a
// group of files kept aside (".qx-<process>-<random>.kept") is never among them: it may be the
// only copy of a file.
int RemoveLeftovers(const std::string& folder);

// The process that wrote a file named `name` as a partial file; 0 when the name is not one.
long LeftoverProcess(std::string_view name);

// A name no one can guess for a file of this process's own beside `path`, in its folder:
// ".qx-<process>-<random><suffix>". Empty when the system gives no random bytes.
std::string OwnNameBeside(const std::string& path, std::string_view suffix);
// The process in such a name ending in `suffix`; 0 when `name` is not one.
long OwnNameProcess(std::string_view name, std::string_view suffix);

}  // namespace platform
