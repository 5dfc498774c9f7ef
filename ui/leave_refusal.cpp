#include "ui/leave_refusal.h"

#include <algorithm>

#include "ui/edit_ex.h"

namespace ui {

namespace {
// A field emptied shows no letter and no figure but zeros: a date its mask alone, an amount none
// or zero.
bool ShowsNothing(const QString& shown) {
  return std::none_of(shown.begin(), shown.end(), [](QChar c) { return c.isLetter() || (c.isDigit() && c != u'0'); });
}

// The innermost leave in progress.
LeaveRefusal*& Innermost() {
  static LeaveRefusal* innermost = nullptr;
  return innermost;
}
}  // namespace

LeaveRefusal::LeaveRefusal(CEditEx& field)
    : field_(&field), held_(field.HeldWhenKeyboardCame()), typed_(field.ShownValue()), outer_(Innermost()) {
  Innermost() = this;
}

LeaveRefusal::~LeaveRefusal() { Innermost() = outer_; }

void LeaveRefusal::Take(Answer a) { answer_ = std::max(answer_, a); }

bool LeaveRefusal::Refused() const {
  if (answer_ == Answer::Refused) return true;
  if (answer_ != Answer::Said || !field_ || !field_->Box() || !field_->Box()->IsBound()) return false;
  // Told, and taken back: emptied, or what the field held before it was typed into.
  const QString shown = field_->ShownValue();
  return shown != typed_ && (ShowsNothing(shown) || shown == held_);
}

CEditEx* RefuseLeftValue() {
  LeaveRefusal* l = Innermost();
  if (!l) return nullptr;
  l->Take(LeaveRefusal::Answer::Refused);
  return l->field_;
}

void LetLeftValuePass() {
  if (LeaveRefusal* l = Innermost()) l->Take(LeaveRefusal::Answer::Passed);
}

void SayOfLeftValue() {
  if (LeaveRefusal* l = Innermost()) l->Take(LeaveRefusal::Answer::Said);
}

}  // namespace ui
