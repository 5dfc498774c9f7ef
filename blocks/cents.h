// Amounts as the user reads them: whole cents, rounded by the one rounding of amounts. Every check
// that compares amounts (a sum with its limit, a part with its whole), in a dialog or in the
// findings, compares these, a sum as the sum of its terms' cents: the binary fractions of
// 0,10 + 0,20 never make it differ from 0,30.
#pragma once

#include <cmath>
#include <cstdint>

#include "blocks/rounding.h"

namespace blocks {

inline std::int64_t Cents(double amount) { return std::llround(RoundToDecimals(amount, 2) * 100.0); }

template <class... More>
  requires(sizeof...(More) > 0)
std::int64_t Cents(double amount, More... more) {
  return (Cents(amount) + ... + Cents(static_cast<double>(more)));
}

}  // namespace blocks
