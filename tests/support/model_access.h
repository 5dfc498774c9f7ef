// Tests set up their fixtures by writing a declaration's bytes directly, as the program never does:
// the program writes only through the model's transactions.
#pragma once

#include <cstdint>
#include <span>

#include "data/doc/declaration_model.h"
#include "data/doc/document.h"

namespace doc {
struct ModelTestAccess {
  static std::span<std::uint8_t> Block(DeclarationModel& model) { return model.MutableBlock(); }
  static void WrittenAll(DeclarationModel& model) { model.WrittenAll(); }
};
}  // namespace doc

namespace testfix {
// The block of a declaration, to write a fixture's bytes into.
inline std::span<std::uint8_t> RawBlock(doc::DeclarationModel& model) { return doc::ModelTestAccess::Block(model); }
inline std::span<std::uint8_t> RawBlock(doc::CProg32Doc& document) { return RawBlock(document.Model()); }
// The fixture's bytes written directly are told to the model's listeners as a change of the whole block.
inline void AnnounceAll(doc::DeclarationModel& model) { doc::ModelTestAccess::WrittenAll(model); }
}  // namespace testfix
