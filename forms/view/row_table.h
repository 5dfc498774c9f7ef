// Row tables: the model between a fixed array of records in the form-100 block and the few rows
// of a page that show it. The table keeps a working copy of the whole array (the row boxes edit
// it), a window of visible rows over it that scrolls by one record or advances by one sheet, and
// a filter by the shown member (a spouse also sees the records common to both, at half amounts).
// Rows go back to the block only through the row events the page sends.
//
// Every table is one `CScrollRowTable` over a `RowTableModel`: the record, its cells, which
// amounts are halved, and the row events, all as data. A page whose table needs more than the
// shared event kinds derives from `CScrollRowTable` and overrides `OnCellChange`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "data/doc/byte_target.h"
#include "data/doc/declaration_ref.h"
#include "data/doc/field_ref.h"

namespace forms {

// Cell ids first .. first + count - 1 lie at offset, offset + step, ...
struct RowCellRange {
  int first;
  int count;
  int offset;
  int step = 8;
  // A text cell: the characters it holds, as many as the box that shows it takes (0: no text).
  int width = 0;
  // The commit strips the text's leading blanks, within its width.
  bool trimmed = false;
};
// The text cell `id` at `offset`, of `width` characters.
constexpr RowCellRange TextCell(int id, int offset, int width) { return {id, 1, offset, 1, width}; }
// ... whose leading blanks the commit strips.
constexpr RowCellRange TrimmedTextCell(int id, int offset, int width) { return {id, 1, offset, 1, width, true}; }

// `count` amounts (doubles) 8 bytes apart from `offset`.
struct RowAmountRange {
  int offset;
  int count = 1;
};

// The shared kinds of row event.
enum class RowEventKind : std::uint8_t {
  kCommit,  // write the working record over the stored one
  kReload,  // undo the row's edits from the stored record
  kDelete,  // when the condition holds: drop the record and pack the array up to its last record
  kClear,   // when the condition holds: zero the record but its holder byte
};

// When a delete or clear applies.
enum class RowCondition : std::uint8_t {
  kAlways,
  kHolderZero,
  kHolderSet,
  kHolderBlank,            // holder byte 0 or a blank
  kHolderBlankOrTextEmpty, // holder blank, or the text at `textOffset` empty
  kTextEmpty,              // the text at `textOffset` empty (0 or a blank first character)
};

struct RowEventDef {
  int code;
  RowEventKind kind;
  RowCondition when = RowCondition::kAlways;
  bool commit = true;  // a clear also writes the record
};

struct RowTableModel {
  std::string_view name;  // "ORD006A" ...
  int tableId;            // how the page addresses this table among its tables
  std::size_t area;       // offset of record 0 in the form-100 block
  int recordSize;
  int capacity;
  int visibleRows;
  std::span<const RowCellRange> cells;
  std::span<const RowAmountRange> halved;  // amounts halved in a spouse's view of a common record
  bool roundHalved = false;                // ... then rounded to 2 decimals
  bool commonRows = true;                  // false: a common record leaves an empty working row
  int textOffset = 0;                      // the key text of the delete/clear conditions
  std::span<const RowEventDef> events;
};

class CScrollRowTable {
 public:
  // `area`: the block the table works on (from offset 0); the model's area lies inside it.
  CScrollRowTable(const RowTableModel& model, std::span<const std::uint8_t> block);
  virtual ~CScrollRowTable() = default;
  CScrollRowTable(const CScrollRowTable&) = delete;
  CScrollRowTable& operator=(const CScrollRowTable&) = delete;

  const RowTableModel& Model() const { return model_; }
  int Capacity() const { return model_.capacity; }
  int VisibleRows() const { return model_.visibleRows; }
  int Count() const { return count_; }
  int FirstVisible() const { return first_; }
  std::uint8_t Filter() const { return filter_; }

  // A row event of the page on visible row `row`; 0.
  virtual int OnCellChange(int row, int event, int flag);
  std::uint8_t GetRecordOwner(int record) const;
  std::uint8_t GetRowOwnerInput(int working) const;
  // The cell `id` of the record visible row `row` shows; null for an unknown id or row.
  std::uint8_t* GetCell(int row, int id);
  // The same cell as a field of the table's working records, for a box to bind (unbound for an
  // unknown id or row).
  doc::FieldRef CellRef(int row, int id);
  // Copies stored record `record` over working record `working`; 0 when out of range.
  int ShowRecord(int working, int record);
  void ShowCommonRecord(int working, int record);
  // Stores working record `working` over its stored record, through the declaration's model (a
  // table over bytes no declaration holds only reads them).
  void CommitRow(int working);
  // The stored records changed by someone else than the table since it last read or wrote them
  // (a whole block replaced, a dialog's or a rule's write) shown anew where the window shows
  // them, the member's filter applied again when they change what it shows; the records nobody
  // else changed keep their working edits. Whether anything was shown anew.
  bool FollowStored();
  void ClearVisibleRows();

  void Reload();
  // The declaration whose household the filter and the scrolling ask about (none: no other member),
  // and whether the table's block is that declaration's, its rows stored through its model (else
  // the table only reads the bytes it was given).
  void SetDeclaration(const doc::DeclarationRef& declaration, bool itsBlock) {
    declaration_ = declaration;
    itsBlock_ = itsBlock;
  }
  // Shows the member's records (1: all of them); 1.
  int SetOwnerFilter(std::uint8_t holder);
  int SetOwnerFilterAndRefresh(std::uint8_t holder) { return SetOwnerFilter(holder); }
  // 0 moves to later records, 1 back; 0.
  int Scroll(int direction);
  bool CanScroll(int direction) const;
  // The next sheet of rows; the window never passes the last record.
  int PageDown();
  // Back to the first sheet.
  // Whether records follow the window (a continuation sheet has something to show).
  bool HasRowsAfterWindow() const;

 protected:
  // Whether a visible row without holder still counts as filled for CanScroll.
  virtual bool RowCountsAsFilled(int /*working*/) const { return false; }
  virtual void AfterFilter();
  std::uint8_t* Working(int index) { return working_.Edit().data() + static_cast<std::size_t>(index) * Size(); }
  const std::uint8_t* Working(int index) const {
    return working_.Bytes().data() + static_cast<std::size_t>(index) * Size();
  }
  const std::uint8_t* Stored(int index) const {
    return block_.data() + model_.area + static_cast<std::size_t>(index) * Size();
  }
  std::size_t Size() const { return static_cast<std::size_t>(model_.recordSize); }
  bool Holds(RowCondition when, int working) const;
  // Drops working record `working`, packing the array and writing every moved record (one change).
  void DeleteRecord(int working);
  // Stored record `index` is about to hold `record` by the table's own doing, not someone else's.
  void NoteStored(int index, std::span<const std::uint8_t> record);
  // Where the cell `id` lies in its record; -1 for an unknown id.
  int CellOffset(int id) const;

  const RowTableModel& model_;
  std::span<const std::uint8_t> block_;
  // The records the row boxes edit until a row event stores them.
  doc::WorkingCopy working_;
  int count_ = 0;
  int first_ = 0;
  std::uint8_t filter_ = 1;
  doc::DeclarationRef declaration_;
  bool itsBlock_ = false;

 private:
  // What a member's filter shows in working row w: stored record `record`, halved as a common one.
  struct ShownRow {
    int record;
    bool common;
    bool operator==(const ShownRow&) const = default;
  };
  // Every record in the working copy at its own index (no member's filter applies).
  bool ShowsAll(std::uint8_t holder) const;
  std::vector<ShownRow> RowsOf(std::uint8_t holder) const;
  // The stored records as the table last read or wrote them.
  void RememberStored();
  std::vector<std::uint8_t> seen_;
  // The rows the member's filter shows, in order; empty while every record shows at its index.
  std::vector<ShownRow> shown_;

  // The model the rows are stored through; null when the block is no declaration's.
  doc::DeclarationModel* WritesTo() const { return itsBlock_ && !block_.empty() ? declaration_.Model() : nullptr; }
};

// The models of the form-100 pages; null for an unknown name.
const RowTableModel* FindRowTableModel(std::string_view name);
std::span<const RowTableModel> RowTableModels();

}  // namespace forms
