// Files written beside their final name and moved into place only when whole (a filing file, an
// exported declaration, a printed PDF): an interrupted or failed write leaves the file that was
// there. The file being written has a short hidden name of the program's own in the same folder
// (".qx-<process>-<n>.tmp"), so that a chosen name of any legal length still has room beside it;
// what a killed run left is removed the next time the program writes in that folder.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The name to write in place of `finalPath`, in its folder; the folder's leftovers go first.
std::string PartialPathFor(const std::string& finalPath);

// Makes the whole file `partial` the one at `finalPath`: flushed to the disk, renamed over it,
// the rename flushed. FALSE (with errno's code in `*error`) when any step fails; `partial` is
// then removed and `finalPath` left as it was.
bool MoveIntoPlace(const std::string& partial, const std::string& finalPath, int* error = nullptr);

// Removes from `folder` what runs that were killed left: regular files of the user named as the
// program names its partial files (".qx-filing-<process>-<n>.tmp" of earlier versions too), whose
// process has ended and which nobody has written to for a while. Returns how many went.
int RemoveLeftovers(const std::string& folder);

// The process that wrote a file named `name` as a partial file; 0 when the name is not one.
long LeftoverProcess(std::string_view name);

}  // namespace platform
