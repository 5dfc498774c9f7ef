// Values a page's list derives from others and writes into the declaration's block. While the page
// binds they are derived (the declaration does not become modified by merely showing a page);
// after an edit they are stored, as the edit was, in the run of the rules that made them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "forms/pages/page_declaration.h"

namespace forms {

class DerivedWrites {
 public:
  enum Mode { kWhileShowing, kAfterEdit };
  DerivedWrites(const CHolderPageBoxList& list, Mode mode) : model_(DeclarationOf(list).Model()), mode_(mode) {}

  void Bytes(std::size_t offset, std::span<const std::uint8_t> bytes) const {
    if (!model_) return;
    if (mode_ == kAfterEdit) model_->Store(offset, bytes);
    else model_->Derive(offset, bytes);
  }
  void Fill(std::size_t offset, std::uint8_t value, std::size_t count) const {
    Bytes(offset, std::vector<std::uint8_t>(count, value));
  }
  void Fill(const blocks::RecordDef& record, const blocks::Text& field, std::uint8_t value) const {
    Fill(record.offset + field.off, value, field.width);
  }
  // A typed field of `record`.
  template <typename Field, typename Value>
  void Set(const blocks::RecordDef& record, const Field& field, const Value& value) const {
    if (!model_) return;
    const std::span<const std::uint8_t> block = model_->Block();
    const std::size_t at = record.offset + field.off;
    if (at + field.width > block.size()) return;
    std::vector<std::uint8_t> bytes(block.begin() + static_cast<std::ptrdiff_t>(at),
                                    block.begin() + static_cast<std::ptrdiff_t>(at + field.width));
    Field local = field;
    local.off = 0;
    local.set(bytes.data(), value);
    Bytes(at, bytes);
  }

 private:
  doc::DeclarationModel* model_;
  Mode mode_;
};

}  // namespace forms
