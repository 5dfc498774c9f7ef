// Bytes a test owns (a record of no declaration), as a target a box can hand to its dialog: the
// dialog reads them through the reference and its OK writes them there.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "data/doc/byte_target.h"

namespace qxtest {

class TestBytes final : public doc::ByteTarget {
 public:
  explicit TestBytes(std::span<std::uint8_t> bytes) : bytes_(bytes) {}
  std::span<const std::uint8_t> Bytes() const override { return bytes_; }
  bool Store(std::size_t offset, std::span<const std::uint8_t> bytes) override {
    if (!Fits(bytes_.size(), offset, bytes.size())) return false;
    std::ranges::copy(bytes, bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
  }
  bool Derive(std::size_t offset, std::span<const std::uint8_t> bytes) override { return Store(offset, bytes); }

 private:
  std::span<std::uint8_t> bytes_;
};

}  // namespace qxtest
