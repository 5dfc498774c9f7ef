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
