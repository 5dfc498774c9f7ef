#include "forms/pages/family_tables.h"

#include <cstring>

namespace forms::family_tables {

namespace {

bool Blank(std::uint8_t c) { return c == 0 || c == ' '; }

// A descendant counts for a spouse when born by 1981 in a situation other than '2', or with
// neither exclusion mark, and when the spouse's flag does not deny him.
bool SpouseDescendant(const std::uint8_t* r, std::uint8_t flag) {
  const bool considered = (r[132] != '2' && FourDigitYear(r + 112) <= 1981) || (r[134] == 0 && r[135] == 0);
  return considered && (Blank(flag) || flag == '1');
}

bool SpouseAscendant(const std::uint8_t* /*record*/, std::uint8_t flag) { return flag == '1'; }

template <std::size_t N>
void Copy(const std::uint8_t* block, const Table& table, int m, bool all, std::array<std::uint8_t, N>& out,
          bool (*keep)(const std::uint8_t*, std::uint8_t)) {
  out.fill(0);
  if (!all && m != 2 && m != 3) return;
  std::size_t n = 0;
  for (int j = 0; j < table.rows; ++j) {
    const std::uint8_t* r = block + table.area + table.size * static_cast<std::size_t>(j);
    if (all || keep(r, r[table.flags + static_cast<std::size_t>(m - 1)]))
      std::memcpy(out.data() + table.size * n++, r, table.size);
  }
}

}  // namespace

int FourDigitYear(const std::uint8_t* digits) {
  int year = 0;
  for (int i = 0; i < 4; ++i) {
    if (digits[i] < '0' || digits[i] > '9') return 0;
    year = year * 10 + (digits[i] - '0');
  }
  return year;
}

void Filter(const std::uint8_t* block, int m, bool severalHolders, Descendants& descendants, Ascendants& ascendants) {
  const bool all = m == 1 || (m == 2 && !severalHolders);
  Copy(block, kDescendants, m, all, descendants, SpouseDescendant);
  Copy(block, kAscendants, m, all, ascendants, SpouseAscendant);
}

int RecordOfRow(const std::uint8_t* block, const Table& table, int m, bool severalHolders, int row) {
  if (row < 0 || row >= table.rows) return -1;
  if (m == 1 || (m == 2 && !severalHolders)) return row;
  if (m != 2 && m != 3) return -1;
  const auto keep = table.area == kDescendants.area ? SpouseDescendant : SpouseAscendant;
  int n = 0;
  for (int j = 0; j < table.rows; ++j) {
    const std::uint8_t* r = block + table.area + table.size * static_cast<std::size_t>(j);
    if (keep(r, r[table.flags + static_cast<std::size_t>(m - 1)]) && n++ == row) return j;
  }
  return -1;
}

}  // namespace forms::family_tables
