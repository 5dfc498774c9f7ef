// A window's way to the declaration it works on, handed in by its opener or found through its
// parents (ui/declaration_of.h). It answers as no declaration when it holds none, and the form-100
// questions (member, household, joint filing) as no declaration for a form-714 one. Every copy
// sees the declaration close: from then on it answers as no declaration.
#pragma once

#include <cstdint>
#include <memory>

#include "data/doc/declaration_model.h"

namespace doc {

class DeclarationRef {
 public:
  DeclarationRef() = default;
  DeclarationRef(DeclarationModel* model, bool form100)
      : model_(model ? model->Liveness() : nullptr), form100_(model && form100) {}

  explicit operator bool() const { return Model() != nullptr; }
  // Null without a declaration or once it closed.
  DeclarationModel* Model() const { return model_ ? *model_ : nullptr; }
  // The model when it is a form-100 declaration's, else null.
  DeclarationModel* Form100() const { return form100_ ? Model() : nullptr; }
  bool IsForm100() const { return Form100() != nullptr; }

  // The form-100 block (f100::kBlockSize bytes), null without one.
  const std::uint8_t* Form100Block() const {
    const DeclarationModel* m = Form100();
    return m ? m->Block().data() : nullptr;
  }
  bool Form100Joint() const { return Form100() && Form100()->Joint(); }
  // The member shown (1..5), kNoDeclaration without a form-100 declaration.
  int ShownMember() const { return Form100() ? Form100()->ShownMember() : kNoDeclaration; }
  bool HouseholdHas(int member) const { return Form100() && Form100()->HasMember(member); }
  bool HouseholdHasSeveralHolders() const { return Form100() && Form100()->HasSeveralHolders(); }
  bool FamilyUnitCopy() const { return Form100() && Form100()->FamilyUnitCopy(); }

 private:
  std::shared_ptr<DeclarationModel* const> model_;
  bool form100_ = false;
};

}  // namespace doc
