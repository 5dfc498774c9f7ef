// Bytes a box hands to the dialog it opens: a field reference into the declaration's model, a row
// table's working copy or a dialog's own working copy. Readers see them const; a dialog's OK writes
// them back through the reference, so the model's bytes change in its transaction and a working
// copy's in the copy, with no comparing of addresses to tell which. A reference into the model
// keeps the declaration's liveness: once the declaration closed it hands nothing. A working copy
// lives as long as the window that owns both it and the box.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "data/doc/declaration_model.h"
#include "data/doc/field_ref.h"

namespace ui {

class HandedRef {
 public:
  HandedRef() = default;
  // Implicit: every place that hands bytes names them by a field reference.
  HandedRef(const doc::FieldRef& ref) : ref_(ref) {  // NOLINT(google-explicit-constructor)
    if (auto* model = dynamic_cast<doc::DeclarationModel*>(ref.target)) model_ = model->Liveness();
  }

  // The reference; unbound when nothing was handed or the declaration it lies in closed.
  doc::FieldRef Ref() const { return Live() ? ref_ : doc::FieldRef{}; }
  explicit operator bool() const { return Live() && ref_.target != nullptr; }
  // The handed bytes: `Width()` of them, fewer where the target ends; empty likewise.
  std::span<const std::uint8_t> Bytes() const {
    const std::span<const std::uint8_t> b = Ref().Bytes();
    return b.first(std::min(b.size(), ref_.width));
  }
  std::size_t Width() const { return ref_.width; }
  // Writes `bytes` at `at` from the start, never past the handed width; false when nothing was
  // written.
  bool Store(std::span<const std::uint8_t> bytes, std::size_t at = 0) const {
    if (!*this || at > ref_.width || bytes.size() > ref_.width - at) return false;
    return ref_.Store(bytes, at);
  }
  // The `width` bytes `at` from the start (a field of a handed record), within what was handed.
  HandedRef Part(std::size_t at, std::size_t width) const {
    HandedRef r = *this;
    r.ref_.offset += std::min(at, ref_.width);
    r.ref_.width = at < ref_.width ? std::min(width, ref_.width - at) : 0;
    r.ref_.stride = 0;
    return r;
  }
  // Where the bytes lie: what holds them and how far in (for a page that compares two hand-overs).
  const doc::ByteTarget* Target() const { return Ref().target; }
  std::size_t Offset() const { return ref_.offset; }

 private:
  bool Live() const { return !model_ || *model_ != nullptr; }
  doc::FieldRef ref_;
  std::shared_ptr<doc::DeclarationModel* const> model_;
};

}  // namespace ui
