// The descendants and ascendants of the family record that belong to a member's declaration, as
// page 1 shows them and page 20 prints them: copied, in table order, into buffers of the page's
// list, whose row boxes show a few bytes of each record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "blocks/form100.h"

namespace forms::family_tables {

// One of the two tables: where it lies in the block, its records, the member flags of a record
// (one byte per member from the family unit on) and the record bytes its row boxes show, in box
// order (kOwnFlag: the flag of the member shown).
struct Table {
  std::size_t area;
  std::size_t size;
  int rows;
  std::size_t flags;
  std::span<const int> cells;
};
inline constexpr int kOwnFlag = -1;
inline constexpr int kDescendantCells[] = {0, 9, 108, 117, 125, kOwnFlag, 132};
inline constexpr int kAscendantCells[] = {0, 9, 46, 60, kOwnFlag, 72};
inline constexpr Table kDescendants{f100::Family.offset + f100::family::kDescendants, f100::family::kDescendantSize,
                                    f100::family::kDescendantCount, 127, kDescendantCells};
inline constexpr Table kAscendants{f100::Family.offset + f100::family::FurtherPersons.off, 80, 4, 62, kAscendantCells};
static_assert(kDescendants.area == 2376 && kAscendants.area == 4152);

using Descendants = std::array<std::uint8_t, f100::family::kDescendantSize * f100::family::kDescendantCount>;
using Ascendants = std::array<std::uint8_t, 80 * 4>;

// The year written in four digits at `digits` (a birth date's last four); 0 when they are not
// four digits.
int FourDigitYear(const std::uint8_t* digits);

// Member m's records of the block's tables: all of them for the family unit and for a declarant
// alone in the household; for a declarant with other members and for the spouse those the member
// is entitled to; none for a child.
void Filter(const std::uint8_t* block, int m, bool severalHolders, Descendants& descendants, Ascendants& ascendants);

// The record of the block's `table` that row `row` of member m's rows shows (record `row` itself
// where they are all the records, filled or not); -1 when the row shows none.
int RecordOfRow(const std::uint8_t* block, const Table& table, int m, bool severalHolders, int row);

// Calls bind(position, byte) for every row box of `table`, the first at `firstBox`, over the
// filtered `rows`, for member m.
template <class Bind>
void ForEachCell(const Table& table, int firstBox, std::uint8_t* rows, int m, Bind bind) {
  const std::size_t own = table.flags + (m >= 1 && m <= 5 ? static_cast<std::size_t>(m - 1) : 0);
  const auto columns = static_cast<int>(table.cells.size());
  for (int j = 0; j < table.rows; ++j)
    for (int c = 0; c < columns; ++c) {
      const int cell = table.cells[static_cast<std::size_t>(c)];
      const std::size_t at = cell == kOwnFlag ? own : static_cast<std::size_t>(cell);
      bind(firstBox + columns * j + c, rows + table.size * static_cast<std::size_t>(j) + at);
    }
}

}  // namespace forms::family_tables
