// Values a page's list derives from others and writes into the block it is bound to. While the page
// binds they are written in place, so that merely showing a page never marks its declaration
// modified; after an edit they go through the declaration's model, as the edit did, so that the
// revision moves and the listeners hear of them.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "forms/pages/page_declaration.h"

namespace forms {

class DerivedWrites {
 public:
  enum Mode { kInPlace, kThroughModel };
  DerivedWrites(const CHolderPageBoxList& list, Mode mode) : declaration_(DeclarationOf(list)), mode_(mode) {}

  void Bytes(std::uint8_t* at, std::span<const std::uint8_t> bytes) const {
    if (mode_ == kThroughModel) ui::StoreBytes(declaration_, at, bytes);
    else std::memmove(at, bytes.data(), bytes.size());
  }
  void Byte(std::uint8_t* at, std::uint8_t value) const { Bytes(at, {&value, 1}); }
  void Fill(std::uint8_t* at, std::uint8_t value, std::size_t count) const {
    Bytes(at, std::vector<std::uint8_t>(count, value));
  }
  // A typed field of the record that starts at `record`.
  template <typename Field, typename Value>
  void Set(std::uint8_t* record, const Field& field, const Value& value) const {
    std::vector<std::uint8_t> bytes(record + field.off, record + field.off + field.width);
    Field local = field;
    local.off = 0;
    local.set(bytes.data(), value);
    Bytes(record + field.off, bytes);
  }

 private:
  doc::DeclarationRef declaration_;
  Mode mode_;
};

}  // namespace forms
