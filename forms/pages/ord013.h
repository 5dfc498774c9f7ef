// Form 100, page 13 (213): the payment or refund of the member shown, its suspension or waiver
// against the other spouse's result, the member's bank account and the place and date. The
// account opens only for a spouse whose refund is waived in whole while the waiver is declared;
// the place and date sit on the payment side or the refund side, whichever the result has.
#pragma once

#include "forms/pages/page_rules.h"

namespace forms {

class ORD013 : public CPageRules {
 public:
  static constexpr int kCode = 213;
  // Its locks: the account, by the waiver.
  ORD013();
  void Bound(int rebind) override;
  void HolderModeApplied() override;
  void RefreshBoxStates(int position) override;
  void ShownBy(IPageHost& host) override;
  // The account's parts: the account is checked from the edited part on; a refused part is blanked.
  std::optional<int> OnBoxEdited(int position) override;
};

}  // namespace forms
