// Form 100, page 3 (203): the activities in direct estimation, three of the six rows of section E1
// at a time. A row opens once it has a holder; its amounts once it has a kind and one of the two
// modalities, which exclude each other. Every change of a row is stored and the declaration
// recalculated; a member with more than three activities gets a continuation sheet.
#pragma once

#include <array>

#include "forms/page_positions.h"
#include "forms/pages/page100.h"
#include "forms/pages/page_rules.h"
#include "ui/annex_dlg.h"
#include "ui/lookup_catalogue.h"

namespace forms {

class ORD003 : public CPageRules {
 public:
  static constexpr int kCode = 203;
  static constexpr int kTableId = 995;
  static constexpr int kFirstRowBox = boxes::ORD003::E1C00R1, kCellsPerRow = boxes::ORD003::E1C00R2 - kFirstRowBox,
                       kVisibleRows = 3;
  static constexpr int kSheetBox = boxes::ORD003::HOJA, kNetYields = boxes::ORD003::E1SUMA,
                       kSheetTitle = boxes::ORD003::HOJACOMP;
  static constexpr int kSheetTitleText = 96800;
  // Row events of the table.
  enum : int { kOwnerChanged = 500, kCommitRow = 501, kReloadRow = 502 };
  // Cells of a row.
  enum : int { kOwner = 0, kKind = 1, kNormal = 2, kSimplified = 3, kHeading = 4, kMark = 5, kIncome1 = 6,
               kIncome3 = 8, kNormalProvisions = 26, kNetYield = 31, kReduction = 32 };
  ORD003();

  // The visible row (0-2) and cell of a row box; -1 for other positions.
  static int RowOf(int position);
  static int CellOf(int position);
  static constexpr int PositionOf(int row, int cell) { return kFirstRowBox + kCellsPerRow * row + cell; }
  CScrollRowTable* Rows() const;
  // The cell of a visible row in the working copy; null without table.
  std::uint8_t* Cell(int row, int cell) const;
  double Amount(int row, int cell) const;
  // The document record a visible row shows.
  int RecordOf(int row) const;

  void Bound(int rebind) override;
  void HolderModeApplied() override;
  void RowsTurned(int /*sheets*/) override { BindRowLinks(); }
  void DeclarationFollowed(bool rowsMoved) override {
    if (rowsMoved) HolderModeApplied();
  }
  std::optional<int> OnRowTableEvent(int table, int row, int event, int extra) override;
  std::optional<int> OnBoxEdited(int position) override;
  std::optional<int> OnBoxValueChanged(int position) override;
  std::optional<int> OnBoxValueCleared(int position) override;
  std::optional<int> OnBoxSubDialogValue(int position) override;
  std::optional<int> OnBoxSetFocus(int) override { return 1; }
  std::optional<bool> OnNavigationKey(int key, Qt::KeyboardModifiers mods) override;
  // An editor left on a box the new rows lock goes to the holder of the last row.
  void RowsScrolled(int table, int position) override;
  // The buttons stand one above the other left of the first row; the page needs them.
  bool RowButtonsMade(CRowTableButtons* buttons) override;

 private:
  void BindRowLinks();
  void ApplyRowRules();
  void SetReadOnly(int row, int cell, bool readOnly);
  int Event(int row, int event);
  void ReloadRows();
  void CalculateAndReload();
  // Record `index` of section E1; empty without a declaration.
  StoredRecord Activity(int index) const;

  std::array<ui::LookupLink, kVisibleRows> headingLinks_{};
  std::array<ui::AnnexPointerList, kVisibleRows> incomeLinks_{};
};

}  // namespace forms
