// Form 714, page 11 (311): the payment. The amount to pay follows the result and the partial
// payment already made (when that may be typed); a payment is made in cash or by debit to an
// account, one of the two, and the account opens only for the debit; the date of the declaration
// is today's the first time the page is shown.
#pragma once

#include "forms/pages/derived_writes.h"
#include "forms/pages/page714.h"

namespace forms {

class CBoxesPAT011 : public CBindingTableList {
 public:
  using CBindingTableList::CBindingTableList;
  void BindPageData(int rebind) override;
  // The partial payment, the amount still to pay and the way of payment re-derived: in place as
  // the page binds or repaints, stored after an edit.
  void Derive(DerivedWrites::Mode mode);
  void RefreshBoxStates(int) override { Derive(DerivedWrites::kAfterEdit); }
  // The account can be typed exactly when the debit is chosen.
  void ApplyAccountRule();
  // Today, as the date of a declaration that has none ("%d%m%Y").
  std::function<std::string()> today;
  // Set while the taxpayer's paper copy of an internet filing prints: the printed reference code
  // is left unbound.
  const bool* internetCopy = nullptr;
};

class PAT011 : public CPage714 {
  Q_OBJECT
 public:
  static constexpr int kCode = 311;
  explicit PAT011(IPageHost& host, QWidget* parent = nullptr);
  // The payment re-derived, then the boxes repainted.
  void RepaintBoxes() override;
  int OnBoxEdited(int position) override;
  int OnBoxValueChanged(int position) override;
  int OnBoxValueCleared(int position) override;
  // The help context of the box under `point` (viewport coordinates), opened for editing: the
  // box's own, 667 when no editor opens.
  int OnHelpHitTest(QPoint point) override;

 private:
  CBoxesPAT011& List() const { return static_cast<CBoxesPAT011&>(Boxes()); }
  // Set while an edit's handler runs: a repaint then (the model's listeners repaint as the handler
  // stores) derives through the model, as the edit stored, instead of in place.
  bool inEdit_ = false;
};

}  // namespace forms
