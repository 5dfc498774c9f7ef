#include "forms/pages/pat012.h"

#include "blocks/field.h"
#include "blocks/form714.h"
#include "forms/pages/derived_writes.h"
#include "ui/box_field.h"

namespace forms {

void PAT012::Bound(int /*rebind*/) {
  for (int i = 0; i < Boxes().GetSize(); ++i) Boxes().GetAt(i)->SoloLectur = 1;
  const std::span<const std::uint8_t> block = Block();
  if (block.size() < f714::kBlockSize) return;
  const double result = f714::summary::Result.get(f714::record(block.data(), f714::Summary));
  Derived(DerivedWrites::kWhileShowing).Set(f714::Summary, f714::summary::NothingToPay, result > 0 ? 0 : 1);
}

}  // namespace forms
