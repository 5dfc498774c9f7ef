// Form 100, page 12 (212): the deductions from the net quota, the withholdings and payments on
// account, and the result. Every accepted edit and every value an annex dialog stores recalculate
// the declaration and mark it modified.
#pragma once

#include "blocks/form100.h"
#include "forms/page_positions.h"
#include "forms/pages/page_rules.h"

namespace forms {

class ORD012 : public CPageRules {
 public:
  static constexpr int kCode = 212;
  static constexpr int kCarryOverCheck = 207;
  ORD012() : CPageRules(kCode) {}
  void ShownBy(IPageHost& host) override { BindCopyLabel(host, boxes::ORD012::EJEMPLAR); }
  std::optional<int> OnBoxEdited(int /*position*/) override {
    Page().Calculate(1);
    return 1;
  }
  // Section O's carry-over of the housing accounts follows the amounts the annex stored.
  std::optional<int> OnBoxSubDialogValue(int /*position*/) override {
    RecalculateAndCheck({kCarryOverCheck}, f100::SectionO);
    return 0;
  }
};

}  // namespace forms
