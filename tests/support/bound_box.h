// What a box's field holds, read as a test checks it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "blocks/field.h"
#include "data/doc/byte_target.h"
#include "ui/box_field.h"

namespace qxtest {
// Bytes a test owns, reached by a box as a dialog's copy is: what the test, or a dialog handed the
// same bytes, writes into them the box shows at once.
class TestBytes final : public doc::ByteTarget {
 public:
  explicit TestBytes(std::span<std::uint8_t> bytes) : bytes_(bytes) {}
  std::span<const std::uint8_t> Bytes() const override { return bytes_; }
  bool Store(std::size_t offset, std::span<const std::uint8_t> bytes) override {
    if (!Fits(bytes_.size(), offset, bytes.size())) return false;
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
  }
  bool Derive(std::size_t offset, std::span<const std::uint8_t> bytes) override { return Store(offset, bytes); }

 private:
  std::span<std::uint8_t> bytes_;
};

// The bytes of `box`'s field from its start, up to `width` of them or the first zero byte; empty
// when the box is unbound.
inline std::string BoundText(const CBoxField& box, std::size_t width = std::string::npos) {
  const std::span<const std::uint8_t> bytes = box.field.Bytes();
  std::string text;
  for (std::size_t i = 0; i < bytes.size() && i < width && bytes[i] != 0; ++i) text.push_back(static_cast<char>(bytes[i]));
  return text;
}
// Stores a value into `box`'s field, `at` bytes from its start, as the box's editor does.
inline bool StoreByte(const CBoxField& box, std::uint8_t value, std::size_t at = 0) {
  return box.Store(at, std::span<const std::uint8_t>(&value, 1));
}
inline bool StoreInt(const CBoxField& box, std::int32_t value, std::size_t at = 0) {
  std::uint8_t bytes[4];
  blocks::I32{0}.set(bytes, value);
  return box.Store(at, bytes);
}
inline bool StoreAmount(const CBoxField& box, double value, std::size_t at = 0) {
  std::uint8_t bytes[8];
  blocks::F64{0}.set(bytes, value);
  return box.Store(at, bytes);
}
}  // namespace qxtest
