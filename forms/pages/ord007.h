// Form 100, page 7 (207): capital gains and losses. Four row areas: the two amounts still to be
// offset (one per holder), funds and shares (with the entity's NIF), the gains and losses that do
// not come from a transfer, and the transfers, whose value boxes open the valuation annex that the
// row's class names. The last three scroll three rows at a time and go on continuation sheets.
#pragma once

#include <array>

#include "forms/pages/linked_rows.h"

namespace forms {

class CBoxesORD007 : public CLinkedRowsList {
 public:
  static constexpr int kOffsets = 996, kFunds = 997, kOther = 998, kTransfers = 999;
  explicit CBoxesORD007(std::span<const std::uint8_t> block, int memberIndex = -1);
  // Each visible transfer row's value boxes name the annex of its class ('1', '2': listed assets).
  void ChooseValueDialogs();

 protected:
  void LinkRows() override;
  // An offset row is emptied only once its holder is cleared.
  int RowEvent(CScrollRowTable& t, int table, int row, int event, int extra) override;

 private:
  std::array<ValuedRowLinks, 3> links_{};
};

class ORD007 : public CLinkedRowsPage {
  Q_OBJECT
 public:
  static constexpr int kCode = 207;
  explicit ORD007(IPageHost& host, QWidget* parent = nullptr);
  CBoxesORD007* List() const { return static_cast<CBoxesORD007*>(BoxList()); }

  int OnBoxEdited(int position) override;
  int OnBoxSubDialogValue(int position) override;
  int OnBoxValueCleared(int position) override;
  int OnBoxValueChanged(int position) override;
  int OnBoxSetFocus(int position) override;
  bool HandleNavigationKey(int key, Qt::KeyboardModifiers mods) override;

 private:
  // A class chosen for a transfer: values that the new class cannot keep are dropped on consent.
  void ClassChanged(int row, std::uint8_t before);
};

}  // namespace forms
