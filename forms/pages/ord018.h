// Form 100, page 18 (218): the second sheet of the payment or refund document, printed only. It
// shows what page 17 shows and derives, as stored, without the mark of payment in two instalments.
#pragma once

#include "forms/pages/print_page_list.h"

namespace forms {

class ORD018 : public CPrintRules {
 public:
  static constexpr int kCode = 218;
  explicit ORD018(doc::CRentaDoc* document = nullptr) : CPrintRules(kCode, PageTraits::kNothing, document) {}
  void Bound(int rebind) override;
  // The fields of the block, by position (the first member's slot and the member stride).
  static std::span<const FieldBinding> Fields();
};

}  // namespace forms
