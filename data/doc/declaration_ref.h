// A window's way to the declaration it works on, handed in by its opener or found through its
// parents (ui/declaration_of.h). It answers as no declaration when it holds none, and the form-100
// questions (member, household, joint filing) as no declaration for a form-714 one.
#pragma once

#include <cstdint>

#include "data/doc/declaration_model.h"

namespace doc {

class DeclarationRef {
 public:
  DeclarationRef() = default;
  DeclarationRef(DeclarationModel* model, bool form100) : model_(model), form100_(model && form100) {}

  explicit operator bool() const { return model_ != nullptr; }
  DeclarationModel* Model() const { return model_; }
  // The model when it is a form-100 declaration's, else null.
  DeclarationModel* Form100() const { return form100_ ? model_ : nullptr; }
  bool IsForm100() const { return form100_; }

  // The form-100 block (f100::kBlockSize bytes), null without one.
  const std::uint8_t* Form100Block() const { return form100_ ? model_->Block().data() : nullptr; }
  // Being taken apart with DeclarationModel::MutableBlock.
  std::uint8_t* MutableForm100Block() const { return form100_ ? model_->MutableBlock().data() : nullptr; }
  bool Form100Joint() const { return form100_ && model_->Joint(); }
  // The member shown (1..5), kNoDeclaration without a form-100 declaration.
  int ShownMember() const { return form100_ ? model_->ShownMember() : kNoDeclaration; }
  bool HouseholdHas(int member) const { return form100_ && model_->HasMember(member); }
  bool HouseholdHasSeveralHolders() const { return form100_ && model_->HasSeveralHolders(); }
  bool FamilyUnitCopy() const { return form100_ && model_->FamilyUnitCopy(); }
  // A value was stored: the printed references are renewed.
  void MarkEditedSincePrinted() const {
    if (model_) model_->SetEditedSincePrinted(true);
  }

 private:
  DeclarationModel* model_ = nullptr;
  bool form100_ = false;
};

}  // namespace doc
