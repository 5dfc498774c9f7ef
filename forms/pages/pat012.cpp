#include "forms/pages/pat012.h"

#include "blocks/field.h"
#include "blocks/form714.h"
#include "ui/box_field.h"

namespace forms {

void CBoxesPAT012::BindPageData(int rebind) {
  CBindingTableList::BindPageData(rebind);
  for (int i = 0; i < GetSize(); ++i) GetAt(i)->SoloLectur = 1;
  const std::span<std::uint8_t> block = Block();
  if (block.size() < f714::kBlockSize) return;
  std::uint8_t* summary = block.data() + f714::Summary.offset;
  f714::summary::NothingToPay.set(summary, f714::summary::Result.get(summary) > 0 ? 0 : 1);
}

}  // namespace forms
