// Form 100, page 14 (214): section O's state deductions and the accounts they rest on. A value an
// annex dialog stores recalculates the declaration and carries the housing accounts and the
// savings accounts over; the one-byte account keys always show the shown member's.
#pragma once

#include "forms/pages/page_rules.h"

namespace forms {

class ORD014 : public CPageRules {
 public:
  static constexpr int kCode = 214;
  ORD014() : CPageRules(kCode) {}
  void HolderModeApplied() override;
  void ShownBy(IPageHost& host) override;
  std::optional<int> OnBoxSubDialogValue(int position) override;
};

}  // namespace forms
