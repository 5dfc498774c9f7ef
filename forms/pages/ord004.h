// Form 100, page 4 (204): the business activities in objective estimation, two of the six rows of
// section E4 at a time. A row names its activity (chosen from the modules database), its holder,
// the seven modules with their units and yields and the activity's totals; the holder and the
// activity decide which units and reductions take input. Every accepted change recomputes the
// section and the declaration. A member with more than two activities gets continuation sheets.
#pragma once

#include <array>
#include <memory>

#include "forms/page_positions.h"
#include "forms/pages/activity_rows.h"

namespace forms {

// The six activity records: a delete drops a record without activity text, and another activity
// over a stored one resets the modules' values after a question.
class CRowTableORD004 : public CActivityRowTable {
 public:
  explicit CRowTableORD004(std::span<const std::uint8_t> block);

 protected:
  void Commit(int working) override;
  void Delete(int working) override;
  void ClearStoredTotals(std::uint8_t* rec) override;
  void ClearActivity(std::uint8_t* rec) override;
  bool RowCountsAsFilled(int working) const override;
  void AfterFilter() override;
};

using RowsORD004 = ActivityRowPositions<boxes::ORD004::E4J00R1, boxes::ORD004::E4J00R2 - boxes::ORD004::E4J00R1>;

class ORD004 : public CActivityRowsRules, public RowsORD004 {
 public:
  static constexpr int kCode = 204;
  static constexpr int kSheetBox = boxes::ORD004::HOJA, kNetYields = boxes::ORD004::E4RENDI,
                       kSheetTitle = boxes::ORD004::HOJACOMP;
  static constexpr int kBlocks = 7;
  // Row boxes (offset in the row). Module b: text 3 + 3b, units 4 + 3b, yield 5 + 3b (module 7's
  // yield is box 23).
  enum : int {
    kCodeBox = 0, kLabelBox = 1, kHolderBox = 2, kFirstModuleBox = 3, kFurtherReductionBox = 26,
    kExtraordinaryBox = 34, kOtherReceiptsBox = 35, kNetBeforeBox = 36, kIrregularReductionBox = 37,
    kReducedNetBox = 38
  };
  static constexpr int UnitsBox(int block) { return kFirstModuleBox + 1 + 3 * block; }
  // A box of the modules' units (typed or valued in the module's dialog).
  static constexpr bool IsUnitsBox(int box) {
    return box >= UnitsBox(0) && box <= UnitsBox(kBlocks - 1) && (box - UnitsBox(0)) % 3 == 0;
  }

  // The second pointer of a module's units box.
  // The module's first byte in the working copy, the document record, 0.
  using ModuleLink = ui::ModuleBinding;

  ORD004();

  // The table cell a row box shows.
  static int CellOf(int box);
  CRowTableORD004* Rows() const { return static_cast<CRowTableORD004*>(table_.get()); }
  // Whether two records of the same activity have the same holder; a duplicate is refused
  // ("100R035") and the row's activity emptied. FALSE for a duplicate.
  bool CheckDuplicate(int row);
  // "100R090" when the maximum staff (+72) and the staff modules disagree.
  void CheckStaffConsistency(int row);

  std::optional<int> OnBoxEdited(int position) override;
  std::optional<int> OnBoxValueChanged(int position) override;
  std::optional<int> OnBoxValueCleared(int position) override;
  std::optional<int> OnBoxSubDialogValue(int position) override;

 protected:
  void InformationTaken(int row) override;

 private:
  std::unique_ptr<CActivityRowTable> MakeTable() override;
  void BindLinks(int row) override;
  void EnableRows(int from) override;
  // A missing dialog is named in WIN1102.
  int OpenInformation(int row) override;
  int ApplyActivityInformation(int row, const std::uint8_t* info);
  // Commit, the section's calculation, reload: after every change of a row's values.
  void SectionStep(int row);

  // Set by the duplicate test when the refused row lost its holder.
  bool rowEmptied_ = false;
  std::array<std::array<ModuleLink, kBlocks>, kVisibleRows> links_{};
};

}  // namespace forms
