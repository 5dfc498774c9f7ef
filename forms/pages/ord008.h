// Form 100, page 8 (208): capital gains and losses of transfers. Six row areas scrolled three rows
// at a time and continued on further sheets: five lists of amounts by holder (the computable amount
// never above the total) and the dated asset items, whose values open the valuation annex of the
// item's kind and whose two dates are kept consistent with each other, with the year and with the
// dated entries of the acquisition valuation.
#pragma once

#include <array>

#include "forms/pages/linked_rows.h"

namespace forms {

class ORD008 : public CLinkedRowsRules {
 public:
  static constexpr int kCode = 208;
  static constexpr int kDateCheck = 5;
  static constexpr int kShortGains = 984, kShortLosses = 985, kOtherShort = 986, kItems = 987, kLongGains = 988,
                       kLongLosses = 989;
  ORD008();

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
  // A list's commit refuses a computable amount above the row's total.
  int RowEvent(CScrollRowTable& t, int table, int row, int event, int extra) override;

 private:
  // Each visible item's value boxes name the annex of its kind.
  void ChooseValueDialogs();
  // The computable amount of a list's row above its total: said, zeroed, the editor sent there.
  void ValidateRow(int table, int row);
  // The rules of an item's two dates after one (at `typed` in the item) was typed into visible row
  // `row`; each date's own rules say whether the declaration is recalculated after them.
  void DateRules(int row, std::size_t typed);
  bool TransmissionDateRules(const StoredRecord& stored, const std::uint8_t* old);
  bool AcquisitionDateRules(const StoredRecord& stored, const std::uint8_t* old);
  // The date at `date` in the item through the host's date check (a refused one is blanked).
  bool CheckDate(const StoredRecord& stored, std::size_t date);
  // The date typed at `typed` in an item refused with `code`: the old one back when the user
  // corrects it, else the item emptied from that date.
  void RestoreOrEmpty(const StoredRecord& stored, std::size_t typed, const std::uint8_t* old, const char* code,
                      MessageIcon icon = MessageIcon::Stop);
  // Whether the item's dates are in order and over a year apart; if not, the typed one is refused
  // (restored or emptied with values, cleared without).
  bool DatesAgree(const StoredRecord& stored, std::size_t typed, const std::uint8_t* old);

  std::array<ValuedRowLinks, 3> links_{};
};

}  // namespace forms
