// Form 100, page 1 (201): the identification of the member shown and of the other spouse, the
// kind of declaration, the descendants and ascendants living with the member, the tax assignment,
// the representative, and the place and date. Whatever is typed for one spouse reappears in the
// matching boxes of the other views; which boxes can be typed depends on the member shown and on
// the household.
#pragma once

#include "forms/pages/family_tables.h"
#include "forms/pages/page_rules.h"
#include "ui/sub_dialog_edit.h"

namespace forms {

namespace ord001 {
// The spouse's NIF that stands for a spouse without one.
inline constexpr char kNoNif[] = "X00000000";
// Numbered field checks.
inline constexpr int kNifCheck = 21, kYearCheck = 101, kRepresentativeNifCheck = 1;
// Starting pages of the family wizard: descendants, ascendants.
inline constexpr int kWizardDescendants = 1, kWizardAscendants = 2;
}  // namespace ord001

class ORD001 : public CPageRules {
 public:
  static constexpr int kCode = 201;
  // A change of member binds the page again; only its first sheet is printed and filed. Its locks
  // (which boxes the member shown can type, by the household and the kind of declaration) are a
  // table beside its boxes.
  ORD001();
  void Bound(int rebind) override;
  void HolderModeApplied() override { SetDeclarationMarks(); }
  // The common-address mark is for the screen only.
  void SheetSelected(int sheet, int printing) override;
  // Before the view's refresh: bound again (the member's locks with it), the header filled.
  void Refreshing() override;
  // Beside the locks of its table: the identification and the representative typed in the member's
  // own view, the civil status in no member's view, a child shown single.
  void ApplyLocks() override;
  std::optional<int> OnBoxEdited(int position) override;
  std::optional<int> OnBoxSubDialogValue(int position) override;
  std::optional<int> OnBoxValueCleared(int) override { return 1; }
  std::optional<int> OnBoxValueChanged(int position) override;

  // The member the boxes show (1 family unit .. 5 child 2).
  int Shown() const;

  family_tables::Descendants descendants{};
  family_tables::Ascendants ascendants{};

 private:
  // The descendants and ascendants of the member shown, copied into the page's buffers.
  void FilterTables();
  void BindTableRows();
  // The individual and joint declaration marks of the member shown.
  void SetDeclarationMarks();
  void RefreshHeader();
  // The child shown (4 or 5): its names into its record of the descendants table.
  void CopyChildName(doc::DeclarationModel& model, int member);
  // The view's document; null without a view.
  doc::CProg32Doc* Document() const;

  // The page's own boxes of a filing: the barcode and receipt texts (blanks), a zero amount.
  doc::WorkingCopy barcodeText_{"page 1 barcode text", 21};
  doc::WorkingCopy receiptText_{"page 1 receipt number", 14};
  doc::WorkingCopy zero_{"page 1 zero amount", blocks::F64::width};
  ui::FieldPair addressMarks_;
};

// The descendants and ascendants boxes open the family wizard on their page.
void RegisterFamilyTableOpeners();

}  // namespace forms
