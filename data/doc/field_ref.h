// A typed reference to a field: the bytes that hold it (the declaration's model or a named working
// copy), where it starts, its kind and width, and the stride between the values of the members
// when it holds one per member. Made from the blocks' field descriptors, so that no page works out
// an offset by hand and no box holds an address into a block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "blocks/field.h"
#include "data/doc/byte_target.h"

namespace doc {

enum class FieldKind : std::uint8_t { Bytes, Text, F64, I32, U8 };

struct FieldRef {
  ByteTarget* target = nullptr;
  std::size_t offset = 0;  // from the start of the target's bytes
  std::size_t width = 0;   // bytes of one value
  std::size_t stride = 0;  // bytes between the values of consecutive members (0: one value)
  FieldKind kind = FieldKind::Bytes;

  explicit operator bool() const { return target != nullptr; }
  bool operator==(const FieldRef&) const = default;

  // The field's bytes from its start to the end of the target (a box reads its members' values
  // past the first); empty when unbound or out of range.
  std::span<const std::uint8_t> Bytes() const {
    if (!target) return {};
    const std::span<const std::uint8_t> all = target->Bytes();
    return offset < all.size() ? all.subspan(offset) : std::span<const std::uint8_t>{};
  }
  // The first byte, for the descriptors of blocks/field.h (which read through memcpy); null when
  // unbound or out of range.
  const std::uint8_t* Read() const {
    const std::span<const std::uint8_t> b = Bytes();
    return b.empty() ? nullptr : b.data();
  }
  // Writes `bytes` at `at` bytes from the field's start.
  bool Store(std::span<const std::uint8_t> bytes, std::size_t at = 0) const {
    return target && target->Store(offset + at, bytes);
  }
  bool Derive(std::span<const std::uint8_t> bytes, std::size_t at = 0) const {
    return target && target->Derive(offset + at, bytes);
  }
  // The value of the member in `slot` (0-based) of a field with a stride.
  FieldRef Slot(std::size_t slot) const {
    FieldRef r = *this;
    r.offset += slot * stride;
    r.stride = 0;
    return r;
  }
};

namespace field_kind {
template <typename F> constexpr FieldKind Of() {
  if constexpr (std::is_same_v<F, blocks::F64> || std::is_same_v<F, blocks::Vec5>) return FieldKind::F64;
  else if constexpr (std::is_same_v<F, blocks::I32>) return FieldKind::I32;
  else if constexpr (std::is_same_v<F, blocks::U8>) return FieldKind::U8;
  else if constexpr (std::is_same_v<F, blocks::Text>) return FieldKind::Text;
  else return FieldKind::Bytes;
}
template <typename F> constexpr std::size_t WidthOf(const F& f) {
  if constexpr (std::is_same_v<F, blocks::Vec5>) return 8;
  else if constexpr (std::is_same_v<F, blocks::Area>) return f.size;
  else if constexpr (requires { f.width + 0; }) return f.width;
  else return F::width;
}
}  // namespace field_kind

// `field` of the record that starts `recordOffset` bytes into `target`. A Vec5 is five members'
// doubles, eight bytes apart.
template <typename F>
FieldRef Bind(ByteTarget& target, std::size_t recordOffset, const F& field) {
  FieldRef r;
  r.target = &target;
  r.offset = recordOffset + field.off;
  r.width = field_kind::WidthOf(field);
  r.kind = field_kind::Of<F>();
  if constexpr (std::is_same_v<F, blocks::Vec5>) r.stride = 8;
  return r;
}
template <typename F>
FieldRef Bind(ByteTarget& target, const blocks::RecordDef& record, const F& field) {
  return Bind(target, record.offset, field);
}
// `width` raw bytes at `offset` (a whole record, an annex area).
inline FieldRef BindBytes(ByteTarget& target, std::size_t offset, std::size_t width) {
  return FieldRef{&target, offset, width, 0, FieldKind::Bytes};
}

}  // namespace doc
