// Form 100, page 2 (202): income from work, from movable capital, imputed income from real estate
// with the holders of the property and their shares, and income from real estate. The amounts come
// from the annex dialogs their boxes open; a value stored by one recalculates its section and the
// declaration. The three rows of holders fill from the top: a row's share and amount open once its
// holder is typed.
#pragma once

#include "forms/page_positions.h"
#include "forms/pages/page_rules.h"

namespace forms {

class ORD002 : public CPageRules {
 public:
  static constexpr int kCode = 202;
  static constexpr int kTable = 999;
  static constexpr int kFirstRowBox = boxes::ORD002::TITC1TIT, kRows = 3;
  // Row events of the page: store the row, delete it, a holder was typed.
  enum RowEvent : int { kCommit = 3, kDelete = 4, kHolderTyped = 5 };
  ORD002();
  void Bound(int rebind) override;
  // The calculation lays the slots out again for the member shown before the page is shown anew.
  void HolderModeApplied() override;
  // The slot keys shown are the section's, whoever changed them.
  void DeclarationFollowed(bool /*rowsMoved*/) override { HolderModeApplied(); }
  std::optional<int> OnRowTableEvent(int table, int row, int event, int extra) override;
  std::optional<int> OnBoxSubDialogValue(int position) override;
  std::optional<int> OnBoxValueCleared(int position) override;
  std::optional<int> OnBoxValueChanged(int position) override;
  std::optional<int> OnBoxEdited(int position) override;

 private:
  // A row's share and amount, and the next row's holder, open only once the row has a holder.
  void RefreshRowStates();
  // The key of each imputed-income slot is a small number in one byte of the declaration; its box
  // shows it, and the filing record carries it, as its digit (blank for an empty slot).
  void ShowSlotKeys();
  // Each slot's key as its box shows it: the digit and a terminating zero.
  static constexpr std::size_t kSlotKeyBytes = 2;
  doc::WorkingCopy slotKeys_{"page 2 slot keys", 6 * kSlotKeyBytes};
};

}  // namespace forms
