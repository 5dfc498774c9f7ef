// Form 100, page 7 (207): capital gains and losses. Four row areas: the two amounts still to be
// offset (one per holder), funds and shares (with the entity's NIF), the gains and losses that do
// not come from a transfer, and the transfers, whose value boxes open the valuation annex that the
// row's class names. The last three scroll three rows at a time and go on continuation sheets.
#pragma once

#include <array>

#include "forms/pages/linked_rows.h"

namespace forms {

class ORD007 : public CLinkedRowsRules {
 public:
  static constexpr int kCode = 207;
  static constexpr int kOffsets = 996, kFunds = 997, kOther = 998, kTransfers = 999;
  ORD007();

  std::optional<int> OnBoxEdited(int position) override;
  std::optional<int> OnBoxSubDialogValue(int position) override;
  std::optional<int> OnBoxValueCleared(int position) override;
  std::optional<int> OnBoxValueChanged(int position) override;
  std::optional<int> OnBoxSetFocus(int position) override;
  std::optional<bool> OnNavigationKey(int key, Qt::KeyboardModifiers mods) override;
  // The editor goes to the holder of the list's last row.
  void RowsScrolled(int table, int position) override;

 protected:
  void LinkRows() override;
  // An offset row is emptied only once its holder is cleared.
  int RowEvent(CScrollRowTable& t, int table, int row, int event, int extra) override;

 private:
  // Each visible transfer row's value boxes name the annex of its class ('1', '2': listed assets).
  void ChooseValueDialogs();
  // A class chosen for a transfer: values that the new class cannot keep are dropped on consent.
  void ClassChanged(int row, std::uint8_t before);

  std::array<ValuedRowLinks, 3> links_{};
};

}  // namespace forms
