// Form 714, page 10 (310): the liquidation. Two amounts cannot be typed while the declarant has no
// exempt minimum; the amounts that feed the liquidation run it again as they are left, and the
// amount of the assets in Ceuta and Melilla may not exceed the taxable base.
#pragma once

#include "forms/page_positions.h"
#include "forms/pages/page714.h"
#include "ui/annex_dlg.h"

namespace forms {

// The liquidation's box list: the tax paid abroad opens its dialog on the three pairs of tax paid
// and value, handing the net wealth along as the base; the income-tax base opens the quota limit on
// the liquidation's income-tax inputs (+296 .. +367), with the net wealth too.
class CBoxesPAT010 : public CBindingTableList {
 public:
  static constexpr int kQuotaLimit = boxes::PAT010::LIQ11;
  static constexpr int kTaxPaidAbroad = boxes::PAT010::LIQ21;
  static constexpr int kIncomeTaxQuota = boxes::PAT010::LIQ14, kCeutaMelilla = boxes::PAT010::LIQ24;
  static constexpr int kCode = 310;
  explicit CBoxesPAT010(std::span<const std::uint8_t> block) : CBindingTableList(kCode, block) {}
  void BindPageData(int rebind) override;
  void ReleasePageData() override;

 private:
  ui::AnnexPointerList taxPaid_{};
  ui::AnnexPointerList quotaLimit_{};
};

class PAT010 : public CPage714 {
  Q_OBJECT
 public:
  static constexpr int kCode = CBoxesPAT010::kCode;
  explicit PAT010(IPageHost& host, QWidget* parent = nullptr)
      : CPage714(host, kCode, std::make_unique<CBoxesPAT010>(DocumentBlock714(host)), parent) {}
  void RepaintBoxes() override;
  int OnBoxEdited(int position) override;
  int OnBoxSubDialogValue(int position) override;

 private:
  // The liquidation and the declaration's calculation, then the page repainted.
  void Liquidate(int pass);
};

}  // namespace forms
