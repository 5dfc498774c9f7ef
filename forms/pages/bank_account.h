// A bank account as the pages take it: four parts typed in four boxes (entity 4, office 4,
// control digits 2, number 10), each part at its own place in the block. The account's field
// check reads the parts joined into one text of 20 characters.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "forms/view/page_view.h"

namespace forms {

inline constexpr std::size_t kAccountPartWidth[] = {4, 4, 2, 10};
// Where the four parts of one account lie.
using AccountParts = std::array<std::uint8_t*, 4>;

// Whether the account is there whole: its 20 characters are digits (an account to debit).
inline bool AccountComplete(const AccountParts& parts) {
  for (std::size_t i = 0; i < parts.size(); ++i)
    for (std::size_t k = 0; k < kAccountPartWidth[i]; ++k)
      if (parts[i][k] < '0' || parts[i][k] > '9') return false;
  return true;
}

// The field check of an account whose parts may be empty, on the parts joined: 0 refused.
inline int CheckBankAccount(IPageHost& host, const AccountParts& parts) {
  constexpr int kBankAccountCheck = 10;
  std::array<char, 21> text{};
  std::size_t at = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::memcpy(text.data() + at, parts[i], kAccountPartWidth[i]);
    at += kAccountPartWidth[i];
  }
  return host.RunFieldCheck(kBankAccountCheck, text.data());
}

}  // namespace forms
