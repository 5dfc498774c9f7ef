// Form 100, page 6 (206): the income attributed by entities, the bases imputed under fiscal
// transparency and three smaller imputation lists. Five row areas: the entity rows (their activity
// income opens the activity-type annex with the row's holder), the transparency rows (their other
// imputations open one annex over the row's block, type and amount), and the three lists; four
// of them scroll three rows at a time and go on continuation sheets.
#pragma once

#include <QPointer>
#include <QToolButton>

#include <array>

#include "forms/pages/linked_rows.h"

namespace forms {

class CBoxesORD006 : public CLinkedRowsList {
 public:
  static constexpr int kEntities = 167, kTransparency = 168, kInternational = 169, kImage = 170, kFunds = 171;
  // The page's own row event: a transparency row's imputed base was edited.
  static constexpr int kBaseEdited = 29;
  explicit CBoxesORD006(std::span<const std::uint8_t> block, int memberIndex = -1);
  void ReleasePageData() override;
  // The double at the cell of a visible row; 0.0 for another table or an unknown cell.
  double GetTableValue(int table, int row, int cell);

 protected:
  void LinkRows() override;
  // A transparency row without an imputed base loses the amounts that hang on it.
  int RowEvent(CScrollRowTable& t, int table, int row, int event, int extra) override;

 private:
  std::array<ui::AnnexPointerList, 3> activityLinks_{};
  std::array<ui::AnnexPointerList, 3> imputationLinks_{};
};

class ORD006 : public CLinkedRowsPage {
  Q_OBJECT
 public:
  static constexpr int kCode = 206;
  static constexpr int kEntityNifCheck = 23;
  explicit ORD006(IPageHost& host, QWidget* parent = nullptr);
  CBoxesORD006* List() const { return static_cast<CBoxesORD006*>(BoxList()); }
  // The transparency record that the open editor's imputation box edits (0 with none).
  int GetFocusedTableRow() const;

  int OnBoxEdited(int position) override;
  int OnBoxSubDialogValue(int position) override;
  int OnBoxValueCleared(int position) override;
  int OnBoxValueChanged(int position) override;
  bool InitPageControls() override;
  void RepositionPageControls() override;
  bool HandleNavigationKey(int key, Qt::KeyboardModifiers mods) override;
  // The partners' mark of transparency row `row`: the dialog, then the row's amounts; 1 on OK.
  int ShowTransparency(int row);
  void TransparencyCommand(int row);

 private:
  void SyncHolderAmount(std::uint8_t holder, int record);
  std::array<QPointer<QToolButton>, 3> icons_;
};

}  // namespace forms
