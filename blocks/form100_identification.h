// Fields of Form100Family that the identification page binds, derives and hands to its dialogs,
// offsets within the record. Member m: 1 family unit .. 5 child 2.
#pragma once

#include <cstddef>

#include "blocks/field.h"

namespace f100::identification {

// One mark per member, five in a row: the member's address and first-declaration marks, and the
// same marks in the spouse's area.
inline constexpr blocks::Area AddressMarks{755, 5};
inline constexpr blocks::Area FirstDeclarationMarks{760, 5};
inline constexpr blocks::Area SpouseAddressMarks{1545, 5};
inline constexpr blocks::Area SpouseFirstDeclarationMarks{1550, 5};
// (m-1): the single and married marks, which exclude each other.
inline constexpr blocks::U8 SingleMark{465};
inline constexpr blocks::U8 MarriedMark{475};
// The address common to the household.
inline constexpr blocks::U8 CommonAddress{1555};
// (m): the spouse lives elsewhere, one byte per member found by the member itself.
inline constexpr blocks::U8 SpouseApart{2069};
// (m-1): the individual and joint declaration marks, derived from the member shown.
inline constexpr blocks::U8 IndividualMark{2075};
inline constexpr blocks::U8 JointMark{2080};
// The disagreement block its dialog edits, and the ten complementary-declaration marks (a) then b)).
inline constexpr blocks::Area Disagreement{4356, 368};
inline constexpr blocks::Area Complementary{5274, 10};

}  // namespace f100::identification
