// A bank account as the pages take it: four parts typed in four boxes (entity 4, office 4,
// control digits 2, number 10), each part a field of its record. The account's field check
// (CPageRules::CheckAccount) reads the parts joined into one text of 20 characters.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "blocks/field.h"

namespace forms {

struct BankAccount {
  blocks::RecordDef record;
  std::array<blocks::Text, 4> parts;  // entity, office, control digits, number
  // Where part `part` lies in the block.
  std::size_t Offset(std::size_t part) const { return record.offset + parts[part].off; }
  // The 20 characters of the parts joined; empty when the record lies outside `block`.
  std::string Joined(std::span<const std::uint8_t> block) const {
    if (record.offset + record.size > block.size()) return {};
    std::string text;
    for (const blocks::Text& part : parts) text.append(part.raw(blocks::at(block.data(), record.offset)));
    return text;
  }
};

// Whether the account is there whole: its 20 characters are digits (an account to debit).
inline bool AccountComplete(std::span<const std::uint8_t> block, const BankAccount& account) {
  const std::string text = account.Joined(block);
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace forms
