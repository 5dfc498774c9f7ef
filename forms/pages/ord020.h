// Form 100, page 20 (220): page 1 as printed. It prints the identification and family data that
// page 1 edits, with the descendants and ascendants of the member whose declaration is printed.
#pragma once

#include "forms/pages/family_tables.h"
#include "forms/pages/print_page_list.h"

namespace forms {

class ORD020 : public CPrintRules {
 public:
  static constexpr int kCode = 220;
  explicit ORD020(doc::CRentaDoc* document = nullptr) : CPrintRules(kCode, PageTraits::kRebind, document) {}
  void Bound(int rebind) override;
  // The fields of the block, by position (the first member's slot and the member stride).
  static std::span<const FieldBinding> Fields();

  // The descendants and ascendants of the member printed, in table order.
  const family_tables::Descendants& DescendantRows() const { return descendants_; }
  const family_tables::Ascendants& AscendantRows() const { return ascendants_; }

 private:
  family_tables::Descendants descendants_{};
  family_tables::Ascendants ascendants_{};
};

}  // namespace forms
