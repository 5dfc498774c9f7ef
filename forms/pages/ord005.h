// Form 100, page 5 (205): the agricultural, livestock and forestry activities in objective
// estimation, two of the six rows of section E5 at a time. The activity's key decides which of
// its product groups and reductions take input; a row's information dialog (icon button or F7)
// recalculates the section and the declaration. A member with more than two activities gets
// continuation sheets.
#pragma once

#include <array>
#include <memory>

#include "forms/page_positions.h"
#include "forms/pages/activity_rows.h"

namespace forms {

// The six activity records: a delete drops a record without key (the emptied records keep their
// unanswered yes/no bytes).
class CRowTableORD005 : public CActivityRowTable {
 public:
  explicit CRowTableORD005(std::span<const std::uint8_t> block);

 protected:
  void Delete(int working) override;
  void ClearStoredTotals(std::uint8_t* rec) override;
  void ClearActivity(std::uint8_t* rec) override;
  bool RowCountsAsFilled(int working) const override;
};

using RowsORD005 = ActivityRowPositions<boxes::ORD005::E5J00R1, boxes::ORD005::E5J00R2 - boxes::ORD005::E5J00R1>;

class ORD005 : public CActivityRowsRules, public RowsORD005 {
 public:
  static constexpr int kCode = 205;
  static constexpr int kSheetBox = boxes::ORD005::HOJA, kTotals = boxes::ORD005::E5INGRE,
                       kNetYields = boxes::ORD005::E5RENDI, kSheetTitle = boxes::ORD005::HOJACOMP;
  static constexpr int kLinkKinds = 13;
  // Row boxes (offset in the row).
  enum : int { kHolderBox = 0, kKeyBox = 1, kDescriptionBox = 2, kDeductions1Box = 44, kDeductions2Box = 45,
               kReducedNetBox = 57, kFirstReductionBox = 55, kSecondReductionBox = 58 };

  // The second pointer of a product-group box.
  // The group's cell in the working copy, the document record, the kind (1-13).
  using RowValueLink = ui::ModuleBinding;

  ORD005();

  // The table cell a row box shows.
  static int CellOf(int box);
  CRowTableORD005* Rows() const { return static_cast<CRowTableORD005*>(table_.get()); }

  std::optional<int> OnBoxEdited(int position) override;
  std::optional<int> OnBoxValueChanged(int position) override;
  std::optional<int> OnBoxValueCleared(int position) override;
  std::optional<int> OnBoxSubDialogValue(int position) override;
  // The rows scroll the page's own way.
  bool RowButtonsMade(CRowTableButtons* buttons) override;
  void ScrollRows(int direction);

 protected:
  void InformationTaken(int row) override;

 private:
  std::unique_ptr<CActivityRowTable> MakeTable() override;
  void BindLinks(int row) override;
  void EnableRows(int from) override;
  int OpenInformation(int row) override;
  int KeyValue(int row) const;
  void Reload(int first);
  // The declaration recalculated, the rows reloaded from `row` on and the scroll buttons updated.
  void Settle(int row);
  // A changed holder: the record's data reset (asked), its information dialog, the section
  // recalculated.
  void HolderStep(int row);

  std::array<std::array<RowValueLink, kLinkKinds + 1>, kVisibleRows> links_{};
};

}  // namespace forms
