// Form 100, page 11 (211): the settlement (gross quotas, deductions, net quotas and their
// increases). The calculation writes every box; a value an annex dialog or the editor stores
// recalculates the declaration.
#pragma once

#include "forms/page_positions.h"
#include "forms/pages/page_rules.h"

namespace forms {

class ORD011 : public CPageRules {
 public:
  static constexpr int kCode = 211;
  ORD011() : CPageRules(kCode) {}
  void ShownBy(IPageHost& host) override { BindCopyLabel(host, boxes::ORD011::EJEMPLAR); }
  std::optional<int> OnBoxValueChanged(int /*position*/) override {
    Page().Calculate(1);
    return 0;
  }
};

}  // namespace forms
