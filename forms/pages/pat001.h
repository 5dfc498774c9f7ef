// Form 714, page 1 (301): the declarant's identification. The two obligation marks decide the
// region code and whether the address is kept; the region code decides whether the regional mark
// can be set; the matrimonial regimes are one of three; the identification, name and date are
// checked as they are left, and the marks that enter the liquidation recalculate it.
#pragma once

#include <functional>

#include "forms/pages/page_rules.h"
#include "ui/annex_dlg.h"

namespace doc {
class C714Doc;
}

namespace forms {

class PAT001 : public CPageRules {
 public:
  static constexpr int kCode = 301;
  // Numbered field checks.
  static constexpr int kNifCheck = 21, kAnyNifCheck = 1, kProvinceCheck = 8;
  PAT001();
  void Bound(int rebind) override;
  void Releasing() override;
  // After an edit, stored: 1, 3: the region code follows the obligation marks; 34-36: one
  // matrimonial regime kept.
  void RefreshBoxStates(int position) override;
  void ShownBy(IPageHost& host) override;
  std::optional<int> OnBoxEdited(int position) override;
  std::optional<int> OnBoxValueChanged(int position) override;
  std::optional<int> OnBoxValueCleared(int position) override;
  std::optional<int> OnBoxSubDialogValue(int) override { return Recalculate(false); }

 private:
  // The country of residence can be typed only under the real obligation.
  void ApplyResidenceRule();
  // The personal data through the library, then the liquidation, the page and every view.
  int Recalculate(bool personal);
  // The region code left "09" while the regional mark is set: "100P077", and "C&orregir" keeps it.
  void RegionLeft(doc::DeclarationModel& model);
  // The residence after the real-obligation mark changed or was cleared.
  void ResidenceAfterMark(doc::DeclarationModel& model);
  // The regional mark cleared and locked (an obligation mark was set).
  void DropRegionalMark(doc::DeclarationModel& model);
  // "SURNAME1 SURNAME2, NAME" from the three name fields into the document's header name.
  void ComposeName(std::span<const std::uint8_t> block);
  // The form-714 document of the view; null without one.
  doc::C714Doc* Document() const;

  // The composed name of the document, rebuilt at every bind; null outside a form-714 document.
  std::function<void()> composeName_;
  // Set while the taxpayer's paper copy of an internet filing prints: the printed reference code
  // is left unbound.
  const bool* internetCopy_ = nullptr;
  ui::AnnexPointerList representativeProvince_;
};

}  // namespace forms
