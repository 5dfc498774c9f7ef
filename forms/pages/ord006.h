// Form 100, page 6 (206): the income attributed by entities, the bases imputed under fiscal
// transparency and three smaller imputation lists. Five row areas: the entity rows (their activity
// income opens the activity-type annex with the row's holder), the transparency rows (their other
// imputations open one annex over the row's block, type and amount; their partners' button opens
// the partners' mark), and the three lists; four of them scroll three rows at a time and go on
// continuation sheets.
#pragma once

#include <array>

#include "forms/pages/linked_rows.h"

namespace forms {

class ORD006 : public CLinkedRowsRules {
 public:
  static constexpr int kCode = 206;
  static constexpr int kEntityNifCheck = 23;
  static constexpr int kEntities = 167, kTransparency = 168, kInternational = 169, kImage = 170, kFunds = 171;
  // The page's own row event: a transparency row's imputed base was edited.
  static constexpr int kBaseEdited = 29;
  ORD006();

  // The double at the cell of a visible row; 0.0 for another table or an unknown cell.
  double GetTableValue(int table, int row, int cell) const;
  // The transparency record that the open editor's imputation box edits (0 with none).
  int GetFocusedTableRow() const;
  // The partners' mark of transparency row `row`: the dialog, then the row's amounts; 1 on OK.
  int ShowTransparency(int row);
  void TransparencyCommand(int row);

  void Releasing() override;
  std::optional<int> OnBoxEdited(int position) override;
  std::optional<int> OnBoxSubDialogValue(int position) override;
  std::optional<int> OnBoxValueCleared(int position) override;
  std::optional<int> OnBoxValueChanged(int position) override;
  std::optional<bool> OnNavigationKey(int key, Qt::KeyboardModifiers mods) override;
  // The editor goes to the holder of the list's last row.
  void RowsScrolled(int table, int position) override;
  // A transparency row's partners' button.
  void IconPressed(int index) override { TransparencyCommand(index); }

 protected:
  void LinkRows() override;
  // A transparency row without an imputed base loses the amounts that hang on it.
  int RowEvent(CScrollRowTable& t, int table, int row, int event, int extra) override;

 private:
  void SyncHolderAmount(std::uint8_t holder, int record);
  std::array<ui::AnnexPointerList, 3> activityLinks_{};
  std::array<ui::AnnexPointerList, 3> imputationLinks_{};
};

}  // namespace forms
