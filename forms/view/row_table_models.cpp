// The row tables of the form-100 pages: where each array lies, its cells, the amounts a spouse's
// view halves in a common record, and the row events each page sends.
#include <algorithm>

#include "blocks/form100.h"
#include "forms/view/row_table.h"

namespace forms {

namespace {

using Ev = RowEventKind;
using W = RowCondition;

// Gives the position from the start of the block, as RowTableModel::area needs. ORD007B starts 32
// bytes into its section, right after ORD007A's two records of 16 bytes.
constexpr std::size_t At(const blocks::RecordDef& section, std::size_t offset) { return section.offset + offset; }

// Cells.
constexpr RowCellRange kCellsOrd002[] = {{0, 1, 0}, {1, 1, 8}, {2, 1, 16}};
// Ids 1 to 3 are single bytes at 1, 2 and 3. Ids 7 to 33 are 27 values from 72, ending at 72 + 27
// * 8 = 288, exactly the record size, so this range can't grow without a larger record.
constexpr RowCellRange kCellsOrd003[] = {{0, 1, 0},  {1, 3, 1, 1}, TextCell(4, 4, 5), TextCell(5, 9, 1),
                                         {6, 1, 16}, {7, 27, 72},  {34, 1, 24}};
// Ids 5 to 11 run from 56 to 104 and 12 to 18 from 128 to 176, the last ending at the record's 184
// bytes. Id 505 is a second id for the holder byte of cell 0.
constexpr RowCellRange kCellsOrd006A[] = {{0, 1, 0}, TextCell(1, 1, 9), {2, 1, 16}, {3, 1, 24}, {4, 1, 32},
                                          {5, 7, 56}, {12, 7, 128}, {505, 1, 0}};
// Cells 24 and 25 of ORD006B depend on the shown member: its page binds them.
constexpr RowCellRange kCellsOrd006B[] = {{10, 1, 0}, TextCell(11, 1, 9), TextCell(12, 10, 1), {13, 1, 12}, {14, 1, 16},
                                          {15, 1, 24}, {16, 1, 32}, {17, 1, 40}, {18, 1, 48}, {19, 1, 56},
                                          {20, 1, 72}, {21, 1, 80}, {22, 1, 88}, {23, 1, 176}, {505, 1, 0}};
// The trimmed text fills bytes 1 to 20, so stripping its blanks leaves the one-character cell at
// 21 in place.
constexpr RowCellRange kCellsOrd006C[] = {{20, 1, 0}, TrimmedTextCell(21, 1, 20), TextCell(22, 21, 1), {23, 1, 24}};
// Id 502 here is a cell; the 502 in kEvOrd006D is an event code. The two are looked up separately
// and don't clash.
constexpr RowCellRange kCellsOrd006D[] = {{10, 1, 0}, TextCell(11, 1, 25), TextCell(12, 26, 30), {13, 1, 56},
                                          {502, 1, 96}};
constexpr RowCellRange kCellsOrd006E[] = {{0, 1, 0}, TrimmedTextCell(1, 1, 23), {2, 1, 24}};
constexpr RowCellRange kCellsOrd007A[] = {{0, 1, 0}, {1, 1, 8}};
constexpr RowCellRange kCellsOrd007B[] = {{0, 1, 0}, TextCell(1, 1, 9), {2, 4, 16}, {9, 1, 48}};
// Ids don't follow storage order here: 3 lies at 40 and 4 at 32.
constexpr RowCellRange kCellsOrd007C[] = {{0, 1, 0},  TrimmedTextCell(1, 1, 20), {2, 1, 24}, {3, 1, 40},
                                          {4, 1, 32}, {5, 7, 320}};
// Ids 7 to 15 take the bytes from 128 up to the record's end at 200. Id 20 reaches the holder byte
// again.
constexpr RowCellRange kCellsOrd007D[] = {{0, 1, 0},  TrimmedTextCell(1, 1, 20), TextCell(2, 21, 1), {3, 1, 24},
                                          {4, 1, 32}, {5, 1, 96}, {6, 1, 104}, {7, 9, 128}, {20, 1, 0}};
// Shared by the five tables with 24-byte records of a holder and two values, so a change here
// reaches all of them.
constexpr RowCellRange kCellsThree[] = {{0, 1, 0}, {1, 1, 8}, {2, 1, 16}};
constexpr RowCellRange kCellsOrd008C[] = {{0, 1, 0}, {1, 3, 8}};
// The four texts lie back to back, at 1, 21, 22 and 30, and end at byte 37. Ids 7 to 17 start at
// 672 and end at 760, the record size.
constexpr RowCellRange kCellsOrd008D[] = {{0, 1, 0},  TrimmedTextCell(1, 1, 20), TextCell(2, 21, 1), TextCell(3, 22, 8),
                                          TextCell(4, 30, 8), {5, 1, 40}, {6, 1, 112}, {7, 11, 672}, {22, 1, 0}};
// The cells come in pairs 40 bytes apart: 1 and 2 at 8 and 48, 3 and 4 at 16 and 56, 5 and 6 at 40
// and 80, 10 and 11 at 24 and 64.
constexpr RowCellRange kCellsOrd010A[] = {{0, 1, 0}, {1, 1, 8},  {2, 1, 48},  {3, 1, 16}, {4, 1, 56},
                                          {5, 1, 40}, {6, 1, 80}, {10, 1, 24}, {11, 1, 64}};
constexpr RowCellRange kCellsOrd010B[] = {{0, 1, 0}, TextCell(1, 1, 9), {2, 1, 64}, {3, 1, 72}, {7, 1, 16}};
constexpr RowCellRange kCellsOrd010C[] = {{0, 1, 0}, TextCell(1, 1, 9), {2, 1, 16}};

// Halved amounts.
constexpr RowAmountRange kHalfOrd002[] = {{8}};
// Cell 34, at 24, is not listed and keeps its full value in a common record.
constexpr RowAmountRange kHalfOrd003[] = {{16}, {72, 27}};
// Six values from 56 end with the one at 96, so cell 11 at 104 stays whole, as do cells 2 and 4.
constexpr RowAmountRange kHalfOrd006A[] = {{24}, {56, 6}, {128, 7}};
constexpr RowAmountRange kHalfOrd006B[] = {{16, 5}, {72, 2}, {176}};
constexpr RowAmountRange kHalfAt24[] = {{24}};
constexpr RowAmountRange kHalfOrd007B[] = {{16, 4}};
// Covers 24 and 32, which are cells 2 and 4; cell 3 at 40 stays whole.
constexpr RowAmountRange kHalfOrd007C[] = {{24, 2}, {320, 7}};
constexpr RowAmountRange kHalfOrd007D[] = {{24}, {96}, {128, 9}};
// One range of two amounts, 8 and 16. ORD008C uses it too, and its third value at 24 is not
// halved.
constexpr RowAmountRange kHalf8And16[] = {{8, 2}};
// The eleven values from 672 are halved except the fourth, at 696, which is why they are split in
// two ranges.
constexpr RowAmountRange kHalfOrd008D[] = {{40}, {112}, {672, 3}, {704, 7}};
// Cells 10 and 11, at 24 and 64, are left out and stay whole.
constexpr RowAmountRange kHalfOrd010A[] = {{8, 2}, {40, 3}, {80}};
constexpr RowAmountRange kHalfOrd010B[] = {{64, 2}};
constexpr RowAmountRange kHalfAt16[] = {{16}};

// Row events: commit, reload, delete (when), clear (when).
constexpr RowEventDef kEvOrd002[] = {{3, Ev::kCommit}, {4, Ev::kDelete}};
// Code 500 has two outcomes. A row without holder is deleted and the array packed; a row with one
// is emptied in the working copy alone, and reaches the block when 501 commits it or is undone by
// 502.
constexpr RowEventDef kEvOrd003[] = {
    {500, Ev::kDelete, W::kHolderZero}, {500, Ev::kClear, W::kHolderSet, false}, {501, Ev::kCommit}, {502, Ev::kReload}};
// Both 20 and 21 need a blank holder, but 20 packs the array while 21 empties the record where it
// stands and stores it.
constexpr RowEventDef kEvOrd006A[] = {
    {19, Ev::kCommit}, {502, Ev::kReload}, {20, Ev::kDelete, W::kHolderBlank}, {21, Ev::kClear, W::kHolderBlank}};
// The text tested is the single character at 10, cell 12, through the model's textOffset. Code 27
// accepts a blank holder or an empty text; 26 looks at the text alone.
constexpr RowEventDef kEvOrd006B[] = {{28, Ev::kCommit},
                                      {502, Ev::kReload},
                                      {27, Ev::kDelete, W::kHolderBlankOrTextEmpty},
                                      {26, Ev::kClear, W::kTextEmpty}};
// Needs a holder byte of exactly 0; a blank character there doesn't allow the delete, unlike with
// kHolderBlank.
constexpr RowEventDef kEvOrd006C[] = {{24, Ev::kCommit}, {502, Ev::kReload}, {25, Ev::kDelete, W::kHolderZero}};
constexpr RowEventDef kEvOrd006D[] = {{15, Ev::kCommit}, {502, Ev::kReload}, {14, Ev::kDelete, W::kHolderZero}};
constexpr RowEventDef kEvOrd006E[] = {{3, Ev::kCommit}, {502, Ev::kReload}, {4, Ev::kDelete, W::kHolderZero}};
// No delete, so the two records never change places. Code 3 zeroes the row in both cases but
// stores it only when it has no holder.
constexpr RowEventDef kEvOrd007A[] = {
    {2, Ev::kCommit}, {0, Ev::kReload}, {3, Ev::kClear, W::kHolderZero}, {3, Ev::kClear, W::kHolderSet, false}};
constexpr RowEventDef kEvOrd007B[] = {{6, Ev::kCommit}, {10, Ev::kReload}, {7, Ev::kDelete, W::kHolderBlank}};
constexpr RowEventDef kEvOrd007C[] = {{12, Ev::kCommit}, {15, Ev::kReload}, {13, Ev::kDelete, W::kHolderBlank}};
constexpr RowEventDef kEvOrd007D[] = {{16, Ev::kCommit}, {19, Ev::kReload}, {17, Ev::kDelete, W::kHolderBlank}};
// Shared by the tables using kCellsThree and by ORD010C.
constexpr RowEventDef kEv3_6_4[] = {{3, Ev::kCommit}, {6, Ev::kReload}, {4, Ev::kDelete, W::kHolderBlank}};
constexpr RowEventDef kEvOrd008C[] = {{4, Ev::kCommit}, {7, Ev::kReload}, {5, Ev::kDelete, W::kHolderBlank}};
constexpr RowEventDef kEvOrd008D[] = {{18, Ev::kCommit}, {21, Ev::kReload}, {19, Ev::kDelete, W::kHolderBlank}};
constexpr RowEventDef kEvOrd010A[] = {{7, Ev::kCommit}, {12, Ev::kReload}, {8, Ev::kDelete, W::kHolderBlank}};
constexpr RowEventDef kEvOrd010B[] = {{4, Ev::kCommit}, {8, Ev::kReload}, {5, Ev::kDelete, W::kHolderBlank}};

using namespace f100;

// name, table id, area, record bytes, capacity, visible rows, cells, halved, round, common rows,
// key text, events.
constexpr RowTableModel kModels[] = {
    {"ORD002", 999, At(SectionC, 1560), 40, 3, 3, kCellsOrd002, kHalfOrd002, false, true, 0, kEvOrd002},
    {"ORD003", 995, At(SectionE1, 0), 288, 6, 3, kCellsOrd003, kHalfOrd003, false, true, 0, kEvOrd003},
    {"ORD006A", 167, At(SectionF1, 0), 184, 6, 3, kCellsOrd006A, kHalfOrd006A, false, true, 0, kEvOrd006A},
    {"ORD006B", 168, At(SectionF2, 0), 216, 6, 3, kCellsOrd006B, kHalfOrd006B, false, true, 10, kEvOrd006B},
    {"ORD006C", 169, At(SectionF3, 0), 32, 6, 3, kCellsOrd006C, kHalfAt24, false, true, 0, kEvOrd006C},
    {"ORD006D", 170, At(SectionF4, 0), 120, 1, 1, kCellsOrd006D, {}, false, true, 0, kEvOrd006D},
    {"ORD006E", 171, At(SectionF5, 0), 32, 6, 3, kCellsOrd006E, kHalfAt24, true, true, 0, kEvOrd006E},
    {"ORD007A", 996, At(SectionG1, 0), 16, 2, 2, kCellsOrd007A, {}, false, true, 0, kEvOrd007A},
    {"ORD007B", 997, At(SectionG1, 32), 88, 15, 3, kCellsOrd007B, kHalfOrd007B, false, true, 0, kEvOrd007B},
    {"ORD007C", 998, At(SectionG2, 0), 376, 15, 3, kCellsOrd007C, kHalfOrd007C, false, true, 0, kEvOrd007C},
    {"ORD007D", 999, At(SectionG3, 0), 200, 15, 3, kCellsOrd007D, kHalfOrd007D, false, true, 0, kEvOrd007D},
    {"ORD008A", 984, At(SectionG4, 0), 24, 15, 3, kCellsThree, kHalf8And16, false, true, 0, kEv3_6_4},
    {"ORD008B", 985, At(SectionG4, 400), 24, 15, 3, kCellsThree, kHalf8And16, false, true, 0, kEv3_6_4},
    {"ORD008C", 986, At(SectionG4, 800), 32, 15, 3, kCellsOrd008C, kHalf8And16, false, true, 0, kEvOrd008C},
    {"ORD008D", 987, At(SectionG4, 1320), 760, 15, 3, kCellsOrd008D, kHalfOrd008D, false, true, 0, kEvOrd008D},
    {"ORD008E", 988, At(SectionG4, 12840), 24, 15, 3, kCellsThree, kHalf8And16, false, true, 0, kEv3_6_4},
    {"ORD008F", 989, At(SectionG4, 13240), 24, 15, 3, kCellsThree, kHalf8And16, false, true, 0, kEv3_6_4},
    {"ORD010A", 996, At(SectionJ, 440), 88, 2, 2, kCellsOrd010A, kHalfOrd010A, false, true, 0, kEvOrd010A},
    {"ORD010B", 997, At(SectionJ, 720), 80, 4, 2, kCellsOrd010B, kHalfOrd010B, false, true, 0, kEvOrd010B},
    {"ORD010C", 998, At(SectionJ, 1080), 24, 3, 3, kCellsOrd010C, kHalfAt16, false, true, 0, kEv3_6_4},
    {"ORD010D", 999, At(SectionK, 784), 24, 2, 2, kCellsThree, kHalf8And16, false, true, 0, kEv3_6_4},
};

}  // namespace

std::span<const RowTableModel> RowTableModels() { return kModels; }

// The name is the key because table ids repeat: 999 belongs to ORD002, ORD007D and ORD010D. The
// pointer is into a constant table that lasts as long as the program, so a CScrollRowTable can
// keep a reference to it.
const RowTableModel* FindRowTableModel(std::string_view name) {
  auto it = std::find_if(std::begin(kModels), std::end(kModels), [&](const RowTableModel& m) { return m.name == name; });
  return it == std::end(kModels) ? nullptr : &*it;
}

}  // namespace forms
