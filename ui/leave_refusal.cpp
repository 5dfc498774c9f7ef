#include "ui/leave_refusal.h"

#include "ui/box_field.h"
#include "ui/edit_ex.h"

namespace ui {

namespace {
unsigned g_said = 0;

// What the field's box shows of its bound value; empty for a field bound to nothing.
QString Shown(const CEditEx& field) {
  CBoxField* box = field.Box();
  if (!box || !box->IsBound()) return {};
  box->UpdateText();
  return box->displayText;
}
}  // namespace

void NoteCodedMessage() { ++g_said; }

LeaveRefusal::LeaveRefusal(CEditEx& field) : field_(&field), typed_(Shown(field)), said_(g_said) {}

bool LeaveRefusal::Said() const { return g_said != said_; }

bool LeaveRefusal::Refused() const {
  if (!field_ || !Said() || !field_->Box() || !field_->Box()->IsBound()) return false;
  return Shown(*field_) != typed_;
}

}  // namespace ui
