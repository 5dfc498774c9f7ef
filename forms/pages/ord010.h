// Form 100, page 10 (210): the reductions of the tax base. Four row areas: the two holders'
// contributions to social-provision schemes (their amounts open the contribution annexes with the
// row's holder), the schemes in favour of disabled persons (four rows shown two at a time, with row
// buttons and a continuation sheet for the third and fourth), the compensatory pensions and the
// contributions carried forward. Two rows of the first area never share a holder.
#pragma once

#include <array>

#include "forms/pages/linked_rows.h"

namespace forms {

class ORD010 : public CLinkedRowsRules {
 public:
  static constexpr int kCode = 210;
  static constexpr int kPensions = 996, kDisabled = 997, kCompensatory = 998, kCarried = 999;
  static constexpr int kPensionHoldersCheck = 203, kDisabledHoldersCheck = 204, kNifCheck = 21;
  ORD010();
  void Bound(int rebind) override;

  std::optional<int> OnBoxEdited(int position) override;
  std::optional<int> OnBoxSubDialogValue(int position) override;
  // A cleared value stands as it is.
  std::optional<int> OnBoxValueCleared(int /*position*/) override { return 1; }
  std::optional<int> OnBoxValueChanged(int position) override;
  std::optional<bool> OnNavigationKey(int key, Qt::KeyboardModifiers mods) override;
  // A scroll that leaves the editor on a read-only box moves it up to the previous editable one.
  void RowsScrolled(int /*table*/, int /*position*/) override { Page().MoveToAdjacentBox(0); }

 protected:
  void LinkRows() override;
  // A commit reloads the row from what it wrote.
  int RowEvent(CScrollRowTable& t, int table, int row, int event, int extra) override;

 private:
  // Row links of the contribution boxes: own and promoter's per pension row, one per disabled row.
  std::array<ui::AnnexPointerList, 6> links_{};
};

}  // namespace forms
