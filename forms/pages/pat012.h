// Form 714, page 12 (312): the second payment sheet, printed only. It shows the amount, the way of
// payment and the account as the calculation settled them (the same as filed); nothing on it is
// typed, derived or checked.
#pragma once

#include "forms/pages/page_rules.h"

namespace forms {

class PAT012 : public CPageRules {
 public:
  static constexpr int kCode = 312;
  // A change of page recalculates nothing.
  PAT012() : CPageRules(kCode, {.refreshes = false}) {}
  void Bound(int rebind) override;
  // Nothing on the sheet can be typed: an edit is accepted as it is and nothing is recalculated.
  std::optional<int> OnBoxEdited(int) override { return 1; }
};

}  // namespace forms
