// Form 100, page 9 (209): the totals of the tax bases, the personal and family minimum and the
// reductions. No row area and no rules of its own: an amount an annex dialog stores recalculates
// the declaration.
#pragma once

#include "forms/page_positions.h"
#include "forms/pages/page_rules.h"

namespace forms {

class ORD009 : public CPageRules {
 public:
  static constexpr int kCode = 209;
  ORD009() : CPageRules(kCode) {}
  void ShownBy(IPageHost& host) override { BindCopyLabel(host, boxes::ORD009::EJEMPLAR); }
};

}  // namespace forms
