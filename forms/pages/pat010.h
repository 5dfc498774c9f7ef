// Form 714, page 10 (310): the liquidation. Three amounts cannot be entered while the declarant has
// no exempt minimum; the amounts that feed the liquidation run it again as they are left, and the
// amount of the assets in Ceuta and Melilla may not exceed the taxable base.
#pragma once

#include "forms/page_positions.h"
#include "forms/pages/page_rules.h"
#include "ui/annex_dlg.h"

namespace forms {

// The liquidation's rules. The tax paid abroad opens its dialog on the three pairs of tax paid and
// value, handing the net wealth along as the base; the income-tax base and the income-tax quota
// open the quota limit on the liquidation's income-tax inputs (+296 .. +367), with the net wealth
// too: the liquidation copies both boxes from those inputs.
class PAT010 : public CPageRules {
 public:
  static constexpr int kCode = 310;
  static constexpr int kQuotaLimit = boxes::PAT010::LIQ11;
  static constexpr int kTaxPaidAbroad = boxes::PAT010::LIQ21;
  static constexpr int kIncomeTaxQuota = boxes::PAT010::LIQ14, kCeutaMelilla = boxes::PAT010::LIQ24;
  // The marginal rate of the scale and the average rate, in percent.
  static constexpr int kMarginalRate = boxes::PAT010::LIQ07, kAverageRate = boxes::PAT010::LIQ20;
  // Its locks: the quota limit and the tax paid abroad, by the exempt minimum.
  PAT010();
  void Bound(int rebind) override;
  void Releasing() override;
  void BeforeRepaint() override;
  std::optional<int> OnBoxEdited(int position) override;
  std::optional<int> OnBoxSubDialogValue(int position) override;

 private:
  // The liquidation and the declaration's calculation.
  void Liquidate(int pass);

  ui::AnnexPointerList taxPaid_{};
  ui::AnnexPointerList quotaLimit_{};
};

}  // namespace forms
