// What a page hands a box's dialog, made by a test: bytes the test owns (a record of no
// declaration), or a record of the declaration the fixture attached.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "support/bound_box.h"
#include "data/doc/field_ref.h"
#include "ui/declaration_of.h"
#include "ui/handed_ref.h"

class QObject;

namespace qxtest {

// `width` bytes of bytes the test owns, as a page hands them.
inline ui::HandedRef Handed(TestBytes& bytes, std::size_t offset, std::size_t width) {
  return doc::BindBytes(bytes, offset, width);
}

// The record of the declaration attached to `over` that starts at `at` (where the fixture put it),
// `width` bytes of it (0: to the end of the block): the reference a page hands its box. Unbound for
// bytes the declaration does not hold.
inline ui::HandedRef InDeclaration(const QObject* over, const std::uint8_t* at, std::size_t width = 0) {
  doc::DeclarationModel* model = ui::DeclarationOf(over).Model();
  if (!model || !at) return {};
  const std::span<const std::uint8_t> block = model->Block();
  const std::less<const std::uint8_t*> before;
  if (before(at, block.data()) || !before(at, block.data() + block.size())) return {};
  const auto offset = static_cast<std::size_t>(at - block.data());
  return doc::BindBytes(*model, offset, width ? std::min(width, block.size() - offset) : block.size() - offset);
}

}  // namespace qxtest
