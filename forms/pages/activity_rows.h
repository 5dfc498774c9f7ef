// The base of the two pages of activities in objective estimation (page 4, section E4; page 5,
// section E5): six activity records shown two at a time, a sheet box marked when the member has
// more than two activities, continuation sheets that show the next two under the continuation
// title, an information button per row (icon or F7) and the rows' scroll buttons. What sets the
// pages apart is data (ActivitySection) and each page's own rules class.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "data/message_service.h"
#include "forms/pages/page_rules.h"
#include "forms/pages/row_table_buttons.h"
#include "platform/icons.h"

namespace forms {

// The six records of an activity section behind the page's two rows: the row events both pages
// send, and the reset of a record's activity data when its activity or holder changes.
class CActivityRowTable : public CScrollRowTable {
 public:
  enum : int { kCommit = 77, kDelete, kReload, kReset };
  using CScrollRowTable::CScrollRowTable;
  int OnCellChange(int row, int event, int flag) override;
  // `ask`: the working record's data is cleared after "100P001" (declined: the row is reloaded);
  // otherwise the stored record's totals are cleared without a question.
  void ResetActivityData(int working, bool ask);
  // Asks a coded question; answers the button (1 when nobody is there to ask).
  std::function<int(std::string_view code)> question;

 protected:
  virtual void Commit(int working) { CommitRow(working); }
  virtual void Delete(int working) = 0;
  // What a reset clears: without a question in the stored record, after it in the working one.
  virtual void ClearStoredTotals(std::uint8_t* rec) = 0;
  virtual void ClearActivity(std::uint8_t* rec) = 0;

 private:
  void Store(int index, std::span<const std::uint8_t> record);
};

// The title of an activity page's continuation sheets.
inline constexpr int kActivityContinuationTitle = 96800;

struct ActivitySection {
  int pageCode;
  int firstRowBox, boxesPerRow;
  // The continuation sheets, two more activities each.
  SheetLayout sheets;
  // The section, its records and where a record keeps its activity (nonzero: the record is used).
  blocks::RecordDef area;
  std::size_t rowSize;
  int rows;
  std::size_t activityAt;
  // The cell of a row that is its whole working record.
  int recordCell;
  // Row box offsets: the holder (its F7 and information button) and the activity (where the
  // editor goes after the information dialog or a scroll).
  int holderBox, activityBox;
  // The table cell a row box shows (-1: none).
  int (*cellOf)(int box);
  // The rows' scroll buttons: how far above the second row's holder box they stand.
  int buttonsAbove;
  // The section's own calculation, over the section's bytes.
  void (*calculate)(void* section);

  constexpr int PositionOf(int row, int box) const { return firstRowBox + boxesPerRow * row + box; }
};

// The rules of an activity page: the row table of its section, made at every bind, behind the two
// rows' boxes; the rows' scroll buttons, an information button right of each row's holder box and
// continuation sheets of two more activities each.
class CActivityRowsRules : public CPageRules {
 public:
  static constexpr int kTableId = 997, kVisibleRows = 2;
  // The rules' events besides the table's: a row's information dialog, a changed holder.
  enum : int { kInformation = 90, kHolderChanged };
  // What the page shows beside its boxes: its row buttons and its rows' information buttons.
  struct Controls {
    CRowTableButtons::Pair buttons[1];
    PageIconButton information[kVisibleRows];
  };
  static constexpr int kInformationTip = 96803;
  static constexpr Controls ControlsOf(const ActivitySection& s) {
    return {{{kTableId, s.PositionOf(1, s.holderBox), -45, -s.buttonsAbove, s.PositionOf(0, 0),
              s.PositionOf(1, s.boxesPerRow - 1)}},
            {{s.PositionOf(0, s.holderBox), platform::kIconInformation, kInformationTip},
             {s.PositionOf(1, s.holderBox), platform::kIconInformation, kInformationTip}}};
  }

  CActivityRowsRules(const ActivitySection& section, const Controls& controls);

  void Bound(int rebind) override;
  void HolderModeApplied() override;
  void Releasing() override;
  void RowsTurned(int sheets) override;
  void DeclarationFollowed(bool rowsMoved) override;
  std::optional<int> ContinuationSheets() const override;
  // The scroll events (-1, -2), the table's row events, the information dialog and a changed
  // holder of visible row `row`; the sheets recounted. A member's filtered rows are for display:
  // they are never stored, as storing one would overwrite another record.
  std::optional<int> OnRowTableEvent(int table, int row, int event, int extra) override;
  // F7 on a row's holder box is its information button; F3 / F4 scroll the rows.
  std::optional<bool> OnNavigationKey(int key, Qt::KeyboardModifiers mods) override;
  void IconPressed(int index) override { ShowInformation(index); }
  // Without the row buttons or the information icon the page is not shown (WIN025).
  bool RowButtonsMade(CRowTableButtons* buttons) override;
  // After every scroll of the rows (direction 0 on, 1 back) the editor, at `position`, goes to the
  // activity of the row the scroll brought in: the second row's going on, the first row's going
  // back.
  void RowsScrolledBy(int direction, int position);

  // The information command of visible row `row` (its button, F7).
  void ShowInformation(int row);

  const ActivitySection& Section() const { return section_; }
  std::uint8_t* Cell(int row, int cell) const { return table_ ? table_->GetCell(row, cell) : nullptr; }
  // The working record visible row `row` shows; null without one.
  std::uint8_t* Record(int row) const { return Cell(row, section_.recordCell); }
  // The same cell, and the record, as references into the table's working records, for a box to
  // hand to its dialog; unbound without a table.
  doc::FieldRef CellRef(int row, int cell) const { return table_ ? table_->CellRef(row, cell) : doc::FieldRef{}; }
  doc::FieldRef RecordRef(int row) const { return CellRef(row, section_.recordCell); }
  // The section calculated over a copy, what changed stored through the declaration.
  void CalculateSection();

 protected:
  // A row event through the page's boxes.
  int Event(int row, int event) { return Boxes().OnRowTableEvent(kTableId, row, event, 0); }
  // The declaration recalculated (the page repaints from it).
  void Calculate() { Page().Calculate(1); }
  virtual std::unique_ptr<CActivityRowTable> MakeTable() = 0;
  // The row's boxes pointed at their cells (at nothing without a table), the activity box handed its
  // record, then the page's links.
  void BindRow(int row);
  virtual void BindLinks(int row) = 0;
  virtual void EnableRows(int from) = 0;
  void BindRows() {
    BindRow(0);
    BindRow(1);
  }
  // The rows bound again and their boxes opened or locked.
  void Rebind() {
    BindRows();
    EnableRows(0);
  }
  // The row's information dialog, over the row just stored: 1 when it was accepted and the
  // page took what it changed into the row.
  virtual int OpenInformation(int row) = 0;
  // After an accepted information dialog: the page's recalculation and the rows reloaded.
  virtual void InformationTaken(int row) = 0;
  void SetReadOnly(int position, bool readOnly);
  // The activity box of visible row `row`: the second row's opened when `open`, the first's as loaded.
  void OpenActivityBox(int row, bool open);

  std::unique_ptr<CActivityRowTable> table_;

 private:
  int RowEvent(int row, int event, int extra);
  void CountSheets() const;

  const ActivitySection& section_;
};

// The positions of a page's two rows of `PerRow` boxes from `First`.
template <int First, int PerRow>
struct ActivityRowPositions {
  static constexpr int kFirstRowBox = First, kBoxesPerRow = PerRow;
  static constexpr int PositionOf(int row, int box) { return First + PerRow * row + box; }
  // The visible row of a position and its box in the row; -1 off the rows.
  static constexpr int RowOf(int position) { return OnRows(position) ? (position - First) / PerRow : -1; }
  static constexpr int BoxOf(int position) { return OnRows(position) ? (position - First) % PerRow : -1; }
  static constexpr bool OnRows(int position) {
    return position >= First && position < First + CActivityRowsRules::kVisibleRows * PerRow;
  }
};

}  // namespace forms
