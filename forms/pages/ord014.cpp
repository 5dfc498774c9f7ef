#include "forms/pages/ord014.h"

#include "blocks/form100.h"
#include "forms/page_positions.h"

namespace forms {

namespace {

namespace ord014_box = boxes::ORD014;
// The account keys: housing accounts 1 and 2, then the company-savings accounts 1 and 2, and the
// key byte of each inside section O.
constexpr int kKeyPositions[] = {ord014_box::CV1C, ord014_box::CV2C, ord014_box::CA1C, ord014_box::CA2C};
constexpr std::size_t kKeyOffsets[] = {1196, 1341, 2304, 2449};
// The checks that carry the housing accounts and the savings accounts over.
constexpr int kHousingCarryOver = 207, kDepositCarryOver = 208;

}  // namespace

void ORD014::HolderModeApplied() {
  const int shown = Declaration().ShownMember();
  if (shown < 1 || Block().size() < f100::SectionO.offset + f100::SectionO.size) return;
  for (std::size_t g = 0; g < std::size(kKeyPositions); ++g)
    if (CBoxField* box = Position(kKeyPositions[g]))
      BindToBlock(box, Model(), f100::SectionO, blocks::U8{kKeyOffsets[g]}(static_cast<std::size_t>(shown - 1)));
}

void ORD014::ShownBy(IPageHost& host) { BindCopyLabel(host, ord014_box::EJEMPLAR); }

std::optional<int> ORD014::OnBoxSubDialogValue(int /*position*/) {
  RecalculateAndCheck({kHousingCarryOver, kDepositCarryOver}, f100::SectionO);
  return 0;
}

}  // namespace forms
