// Form 100, page 15 (215): the deductions of the autonomous communities. Only the boxes of the
// communities the member shown lives in can be typed (every member's community for the family
// unit); a value stored by an annex dialog recalculates the declaration.
#pragma once

#include "forms/pages/page_rules.h"

namespace forms {

class ORD015 : public CPageRules {
 public:
  static constexpr int kCode = 215;
  // Its locks: each community's boxes, by the member's community.
  ORD015();
  // After the refresh the editor goes to the first box that can be typed, or closes when none can.
  void Refreshed() override;
  std::optional<int> OnBoxSubDialogValue(int position) override;
  std::optional<int> OnBoxValueChanged(int position) override;
};

}  // namespace forms
