// Form100SectionF5: a list of imputed amounts, laid out as section F3 but for its wider description.
#pragma once

#include "blocks/form100_f3.h"

namespace f100::sec_f5 {
using namespace f100::sec_f3;
// Row fields at row 0: the fund's description runs up to its amount.
inline constexpr blocks::Text Description{1, 23};
static_assert(Description.off + Description.width == Amount.off);
static_assert(SectionF5.size == SectionF3.size);
}  // namespace f100::sec_f5

