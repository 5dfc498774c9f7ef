// The base of the two pages of activities in objective estimation (page 4, section E4; page 5,
// section E5): six activity records shown two at a time, a sheet box marked when the member has
// more than two activities, continuation sheets that show the next two under the continuation
// title, an information button per row (icon or F7) and the rows' scroll buttons. What sets the
// pages apart is data (ActivitySection) and each page's own rules.
#pragma once

#include <QToolButton>

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "data/message_service.h"
#include "forms/pages/page100.h"
#include "forms/pages/row_table_buttons.h"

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
  // editor goes after the information dialog or a scroll onto a read-only box).
  int holderBox, activityBox;
  // The table cell a row box shows (-1: none).
  int (*cellOf)(int box);
  // The rows' scroll buttons: how far above the second row's holder box they stand.
  int buttonsAbove;
  // The section's own calculation, over the section's bytes.
  void (*calculate)(void* section);

  constexpr int PositionOf(int row, int box) const { return firstRowBox + boxesPerRow * row + box; }
};

class CActivityRowsList : public CBindingTableList {
 public:
  static constexpr int kTableId = 997, kVisibleRows = 2;
  // The list's events besides the table's: a row's information dialog, a changed holder.
  enum : int { kInformation = 90, kHolderChanged };

  CActivityRowsList(const ActivitySection& section, std::span<const std::uint8_t> block, int memberIndex);
  void BindPageData(int rebind) override;
  void ReleasePageData() override;
  void ApplyHolderMode() override;
  // The scroll events (-1, -2), the table's row events, the information dialog and a changed
  // holder of visible row `row`; the sheets recounted. A member's filtered rows are for display:
  // they are never stored, as storing one would overwrite another record.
  int OnRowTableEvent(int table, int row, int event, int extra) override;

  const ActivitySection& Section() const { return section_; }
  std::uint8_t* Cell(int row, int cell) const { return table_ ? table_->GetCell(row, cell) : nullptr; }
  // The working record visible row `row` shows; null without one.
  std::uint8_t* Record(int row) const { return Cell(row, section_.recordCell); }
  // The same cell, and the record, as references into the table's working records, for a box to
  // hand to its dialog; unbound without a table.
  doc::FieldRef CellRef(int row, int cell) const { return table_ ? table_->CellRef(row, cell) : doc::FieldRef{}; }
  doc::FieldRef RecordRef(int row) const { return CellRef(row, section_.recordCell); }
  // The list asks through this (1 when nobody is there to ask).
  std::function<int(std::string_view code, MessageIcon icon)> question;
  // What the list does when a row's information dialog changed a record.
  std::function<void()> onModified;
  // The section calculated over a copy, what changed stored through the declaration.
  void CalculateSection();

 protected:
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
  void SetReadOnly(int position, bool readOnly);
  // The activity box of visible row `row`: the second row's opened when `open`, the first's as loaded.
  void OpenActivityBox(int row, bool open);
  int Ask(std::string_view code, MessageIcon icon) { return question ? question(code, icon) : 1; }
  void CountSheets() { continuationSheets = CountContinuationSheets(); }
  // The member's activities, two to a sheet.
  int CountContinuationSheets() const override;
  void TurnRows(int sheets) override;

  std::unique_ptr<CActivityRowTable> table_;

 private:
  int RowEvent(int row, int event, int extra);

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
    return position >= First && position < First + CActivityRowsList::kVisibleRows * PerRow;
  }
};

// A row's information button: a square button with the information icon right of a box of the
// row, kept there while the page scrolls.
class CRowIconButton {
 public:
  static constexpr int kTip = 96803;
  CRowIconButton(CProg32View& view, int id);
  bool Create();
  // Over the square right of `anchor` (page pixels), as high as the box.
  void Place(const QRect& anchor);
  void Reposition();
  QToolButton* Button() const { return button_; }
  std::function<void()> onPress;

 private:
  CProg32View& view_;
  int id_;
  QToolButton* button_ = nullptr;
  QRect at_;
};

class CActivityPage : public CRowsPage {
  Q_OBJECT
 public:
  static constexpr int kInfoRow0 = 1002, kInfoRow1 = 1003;
  // The page of `section`, whose rows `list` shows.
  CActivityPage(IPageHost& host, const ActivitySection& section, std::unique_ptr<CActivityRowsList> list,
                QWidget* parent);

  bool InitPageControls() override;
  void RepositionPageControls() override;
  bool HandleNavigationKey(int key, Qt::KeyboardModifiers mods) override;

  // The information command of visible row `row` (buttons 1002 / 1003, F7).
  void ShowInformation(int row);
  const CRowIconButton& InfoButton(int row) const { return row == 0 ? info0_ : info1_; }

 protected:
  CActivityRowsList* Activities() const { return static_cast<CActivityRowsList*>(BoxList()); }
  int Event(int row, int event);
  // The declaration recalculated (the page repaints from it).
  void Ending();
  // After an accepted information dialog: the page's recalculation and the rows reloaded.
  virtual void InformationTaken(int row) = 0;

  CRowIconButton info0_, info1_;
};

}  // namespace forms
