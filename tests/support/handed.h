// Where what a box hands its dialog begins, for a test to compare with its fixture's bytes.
#pragma once

#include <cstdint>

#include "ui/box_field.h"

namespace qxtest {

// The handed record's first byte, or the handed declaration's block; null when the box hands
// neither (or hands a page's record of links, read through Handed<T>).
inline const std::uint8_t* HandedAt(const CBoxField& box) {
  if (const ui::HandedRef r = box.HandedRecord()) return r.Bytes().data();
  if (const doc::DeclarationRef d = box.HandedDeclaration()) return d.Model()->Block().data();
  return nullptr;
}

}  // namespace qxtest

namespace qxtest {
// The first byte of a handed reference; null when it hands nothing.
inline const std::uint8_t* At(const ui::HandedRef& r) { return r.Bytes().empty() ? nullptr : r.Bytes().data(); }
}  // namespace qxtest
