// The signature page (290) of form 100: the declaration summed up in up to 14 text lines (the
// identification numbers, the result, how it is paid or refunded and into which accounts),
// composed from the block for the member of the printed form or of the filing file.
#pragma once

#include <array>
#include <string>

#include "forms/pages/page_rules.h"

namespace forms {

class CFirma : public CPageRules {
 public:
  static constexpr int kCode = 290;
  static constexpr int kLines = 14;
  static constexpr std::size_t kWidth = 52;
  // A change of member composes the lines anew; every sheet shows them: the page never limits the
  // continuation sheets itself.
  CFirma() : CPageRules(kCode, {.holderMode = PageTraits::kRebind, .bindsBoxes = true, .everySheet = true}) {}
  void Bound(int rebind) override;
  // Nothing on the page can be typed: an edit is accepted as it is, a stored value recalculates
  // nothing.
  std::optional<int> OnBoxEdited(int) override { return 1; }
  std::optional<int> OnBoxSubDialogValue(int) override { return 0; }
  // The lines composed for `member` (1 family unit .. 5 child 2) from `block`.
  static std::array<std::string, kLines> ComposeLines(std::span<const std::uint8_t> block, int member);

 private:
  // The lines the boxes show, each kWidth bytes and a terminating zero (cp1252, the boxes' encoding).
  static constexpr std::size_t kLineBytes = kWidth + 1;
  doc::WorkingCopy lines_{"signature page lines", kLines * kLineBytes};
};

}  // namespace forms
