// The launch table: every dialog name that a box or a launcher edit may carry, with its dialog id,
// the class that opens it (made by name through the annex registry), the constructor arguments,
// whether the launcher's variant index is handed on, the bytes copied in and back, and what a
// pointer-list annex pointer carries besides the block. Lookup is by exact name, in table order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace ui {

enum class LaunchArgs : unsigned char {
  Parent,     // parent
  ParentM,    // parent, holder mode
  ParentM0,   // parent, holder mode, 0
  Parent0,    // parent, 0
  NoParentM,  // no parent, holder mode
  NoParent,   // no parent
  None,       // the entry builds nothing
};

// What a pointer-list annex pointer holds besides the block (item 0).
enum class LaunchList : unsigned char {
  None,           // the annex pointer is the block itself
  RowIndex,       // a 4-byte row index
  ByteAndAmount,  // the address of a byte and of an 8-byte amount
  Holder,         // the holder code of the activity row
  ItemIndex,      // a 4-byte item index 0-14
  Byte,           // the address of a byte
  Value,          // a 4-byte value
  Amount,         // the address of an 8-byte amount
};

enum class LaunchKind : unsigned char {
  Standard,  // the common sequence
  Nothing,   // opens nothing, ends without message or notification
  Wizard,    // the housing wizard on two records of the declaration
};

// What the boxes that open a dialog show of it, which says where a figure typed into one of them (or
// the calculator's result copied there) lands: ui::FigurePlace (ui/figure_place.h) reads it with
// the box's own word.
struct BoxesShow {
  static constexpr std::size_t kNoAmount = SIZE_MAX;
  enum class Kind : std::uint8_t {
    // Each box its own field: the one its page's table names (forms::ShownField), else the one it
    // lies at in the record it hands, else `amount` (the dialog's only amount; in a dialog of rows,
    // that column), where the dialog has one; none where it has several and the box names none.
    Own,
    // What the dialog works out from marks, counts or several amounts: no figure has a field in it.
    WorkedOut,
    // What the dialog works out from its amount at `amount` (a value less its expenses, a sum of
    // its columns): every box's figure goes to that amount.
    From,
  } kind = Kind::Own;
  std::size_t amount = kNoAmount;  // its place in the dialog's copy (in the first row of rows)
};
constexpr BoxesShow kBoxesOwn{};
constexpr BoxesShow kWorkedOut{BoxesShow::Kind::WorkedOut};
constexpr BoxesShow OwnElse(std::size_t amount) { return {BoxesShow::Kind::Own, amount}; }
constexpr BoxesShow From(std::size_t amount) { return {BoxesShow::Kind::From, amount}; }

struct LaunchEntry {
  const char* name;
  int id;
  const char* className;
  LaunchArgs args;
  bool variant;
  int bytes;
  LaunchList list = LaunchList::None;
  LaunchKind kind = LaunchKind::Standard;
  // What the boxes that open it show of it.
  BoxesShow boxesShow = kBoxesOwn;
};

// The 99 entries in lookup order.
std::span<const LaunchEntry> LaunchTable();
// The id of the first entry named exactly `name`, or -1.
int FindDialogId(std::string_view name);
// The entry of a dialog id, or null.
const LaunchEntry* FindLaunchEntry(int id);

}  // namespace ui
