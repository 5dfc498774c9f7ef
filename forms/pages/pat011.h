// Form 714, page 11 (311): the payment. The amount to pay follows the result and the partial
// payment already made (when that may be typed); a payment is made in cash or by debit to an
// account, one of the two, and the account opens only for the debit. The calculation settles the
// amounts, the way of payment a user did not choose and the date; the page opens what applies.
#pragma once

#include "forms/pages/page_rules.h"

namespace forms {

class PAT011 : public CPageRules {
 public:
  static constexpr int kCode = 311;
  // In context-help mode a point off the boxes answers this topic.
  static constexpr int kDefaultHelp = 667;
  PAT011() : CPageRules(kCode, {.helpWithoutBox = kDefaultHelp}) {}
  void Bound(int rebind) override;
  void RefreshBoxStates(int) override { ApplyLocks(); }
  void ShownBy(IPageHost& host) override;
  // The locks applied before the boxes are repainted; an editor left on a box that can no longer
  // be typed moves on after.
  void BeforeRepaint() override;
  void Repainted() override;
  std::optional<int> OnBoxEdited(int position) override;
  std::optional<int> OnBoxValueChanged(int position) override;
  std::optional<int> OnBoxValueCleared(int position) override;

 private:
  // What can be typed, from the payment as the calculation settled it.
  void ApplyLocks();
  // The account can be typed exactly when the debit is chosen.
  void ApplyAccountRule();
  // Set while the taxpayer's paper copy of an internet filing prints: the printed reference code
  // is left unbound.
  const bool* internetCopy_ = nullptr;
  // Set while a handler repaints the boxes as they stand: nothing derived, no editor moved.
  bool plainRepaint_ = false;
};

}  // namespace forms
