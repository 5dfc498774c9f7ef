#include "forms/pages/pat012.h"

#include "blocks/field.h"
#include "blocks/form714.h"
#include "ui/box_field.h"

namespace forms {

namespace {

constexpr std::size_t kS = f714::Summary.offset;
constexpr blocks::F64 SummaryResult{kS + 536};
constexpr blocks::U8 NothingToPay{kS + 552};

}  // namespace

void CBoxesPAT012::BindPageData(int rebind) {
  CBindingTableList::BindPageData(rebind);
  for (int i = 0; i < GetSize(); ++i) GetAt(i)->SoloLectur = 1;
  const std::span<std::uint8_t> block = Block();
  if (block.size() < f714::kBlockSize) return;
  NothingToPay.set(block.data(), SummaryResult.get(block.data()) > 0 ? 0 : 1);
}

}  // namespace forms
