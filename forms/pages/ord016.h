// Form 100, page 16 (216): annex C, the deductions for business investment incentives and the
// Canary Islands investment reserve. The claimed amounts come from the annex dialogs their boxes
// open; a value stored recalculates the declaration. The page has no continuation sheet: printing
// and filing take it as bound.
#pragma once

#include "forms/pages/page_rules.h"

namespace forms {

class ORD016 : public CPageRules {
 public:
  static constexpr int kCode = 216;
  ORD016() : CPageRules(kCode, {.selectsSheets = false}) {}
  // A cleared box repaints every view.
  std::optional<int> OnBoxValueCleared(int /*position*/) override { return 1; }
};

}  // namespace forms
