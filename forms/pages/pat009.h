// Form 714, page 9 (309): the summary of assets, debts and bases, computed only.
#pragma once

#include "forms/pages/page_rules.h"

namespace forms {

class PAT009 : public CPageRules {
 public:
  static constexpr int kCode = 309;
  static constexpr int kEditedHelp = 723;
  // In context-help mode the box under the point opens: the page's context when an editor opened,
  // the program's first topic otherwise.
  PAT009() : CPageRules(kCode, {.helpWithoutBox = 1, .editedBoxHelp = kEditedHelp}) {}
  // Nothing typed here recalculates.
  std::optional<int> OnBoxEdited(int) override { return 1; }
};

}  // namespace forms
