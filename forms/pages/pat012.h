// Form 714, page 12 (312): the second payment sheet, printed only. It shows the amount, the way of
// payment and the account as page 11 left them; nothing on it is typed, derived or checked, except
// the mark of a declaration without payment, which follows the result at every bind.
#pragma once

#include "forms/pages/page714.h"

namespace forms {

class CBoxesPAT012 : public CBindingTableList {
 public:
  static constexpr int kCode = 312;
  explicit CBoxesPAT012(std::span<const std::uint8_t> block) : CBindingTableList(kCode, block) {}
  void BindPageData(int rebind) override;
};

class PAT012 : public CPage714 {
  Q_OBJECT
 public:
  static constexpr int kCode = CBoxesPAT012::kCode;
  explicit PAT012(IPageHost& host, QWidget* parent = nullptr)
      : CPage714(host, kCode, std::make_unique<CBoxesPAT012>(DocumentBlock714(host)), parent) {}
  // Nothing on the sheet can be typed: an edit is accepted as it is and nothing is recalculated.
  int OnBoxEdited(int) override { return 1; }
  void RecalculateAndRefresh() override {}
};

}  // namespace forms
